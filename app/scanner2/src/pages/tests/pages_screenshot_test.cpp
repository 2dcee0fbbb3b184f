// Screenshots of the page dialogs as they open (export, insert position, move to, open page, rotation,
// export progress, image information). Set PAGES_SHOT_DIR to keep the PNG files.
#include <gtest/gtest.h>

#include <QDir>
#include <QProgressBar>

#include "pages/dialog_export.h"
#include "pages/dialog_exportimagefile.h"
#include "pages/dialog_imageinfo.h"
#include "pages/dialog_insertindex.h"
#include "pages/dialog_multirotate.h"
#include "pages/dialog_pageindex.h"
#include "pages_test_util.h"

namespace {

// Events are processed between show and grab so that pending layout and paint requests are handled
// first. The picture is checked on each call but written only when PAGES_SHOT_DIR is set, with the
// name taken inside that folder.
void Shoot(QWidget& dialog, const char* name) {
  dialog.show();
  QCoreApplication::processEvents();
  const QImage shot = dialog.grab().toImage();
  EXPECT_FALSE(shot.isNull()) << name;
  const QByteArray dir = qgetenv("PAGES_SHOT_DIR");
  if (!dir.isEmpty()) shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
  dialog.hide();
}

TEST(PagesScreenshot, Dialogs) {
  Dialog_Export exportDialog(12, {0, 2});
  exportDialog.resize(760, 560);
  Shoot(exportDialog, "export.png");
  Dialog_InsertIndex insert;
  Shoot(insert, "insert_index.png");
  Dialog_MoveTo move(12, 3);
  Shoot(move, "move_to.png");
  Dialog_OpenImageIndex open(12, 3);
  Shoot(open, "open_page.png");
  Dialog_MultiRotate rotate;
  Shoot(rotate, "multi_rotate.png");

  const QString folder = pages_test::Folder("shot");
  const QString page = pages_test::WritePage(folder, "scan_0001.jpg", 2480, 3508);
  // Same size as the file just written: 2480 x 3508 pixels at the default 300 dpi is about 8.27 x
  // 11.69 inches, an A4 page.
  ZtImage image = pages_test::MakePage(2480, 3508, ZTBASE_IMGTYPE_RGB);
  QStringList fn, fv, in, iv;
  Dialog_ImageInfo::collectRows(page, image, 0, &fn, &fv, &in, &iv);
  // The dialog is built from the four string lists alone, so the page, owned here, can be freed
  // before it opens.
  ZtBase_DestroyImage(image);
  Dialog_ImageInfo info(fn, fv, in, iv);
  Shoot(info, "image_info.png");
}

}  // namespace
