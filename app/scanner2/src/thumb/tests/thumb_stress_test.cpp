// The list's operations racing its loader thread: insert, remove, refresh, rename and zoom while pages
// load. Run under ThreadSanitizer as well (see the closing notes); here it must finish clean and fast.
#include <gtest/gtest.h>

#include <QFile>

#include "thumb_test_util.h"

namespace {

TEST(ThumbStress, OperationsWhileLoading) {
  const QString folder = thumb_test::Folder("stress");
  const QStringList pages = thumb_test::WritePages(folder, 12, 600, 400);
  QStringList spare;
  for (int i = 0; i < 4; ++i) spare << thumb_test::WritePage(folder, QString("spare%1.png").arg(i), 300, 500, i);
  ZtImgThumb thumb;
  thumb.resize(300, 400);
  thumb.show();
  // Pages still listed from the round before are moved to the end when asked.
  thumb_test::BoxAnswerer boxes(QMessageBox::Yes);
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(thumb.addItems(pages, false), 0u);
    thumb.refreshItem(round % 12);
    thumb.zoomIn();
    QCoreApplication::processEvents();
    thumb.removeItems({round % 12, (round + 5) % 12}, ZtImgThumb::RemoveFromList);
    thumb.updateItem(0, spare[round % 4], round % 2 == 0);
    thumb.refreshAllItems();
    thumb.zoomOut();
    thumb.bookSort();
    QCoreApplication::processEvents();
    if (round % 3 == 0) {
      ASSERT_EQ(thumb.removeAllItems(ZtImgThumb::RemoveFromList), 0u);
    }
  }
  int count = 0;
  thumb.getItemCount(&count);
  EXPECT_GT(count, 0);
  // Whatever raced, every item ends with its thumbnail once the queue is worked off.
  ASSERT_TRUE(thumb_test::WaitFor([&] {
    for (int i = 0; i < count; ++i)
      if (ZtImgThumbProbe::thumbnail(thumb, i).isNull()) return false;
    return true;
  }, 20000));
}

}  // namespace
