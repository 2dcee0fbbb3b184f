// Batch rotation: pixels against ImageMagick's convert -rotate, the resolution after a quarter turn,
// skipped multi-page files, a missing file and a failing write.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "pages/dialog_multirotateimagefile.h"
#include "pages_test_util.h"

namespace {

using pages_test::BoxAnswerer;
using pages_test::Bytes;
using pages_test::Folder;
using pages_test::RunTool;
using pages_test::WritePage;

// What one run left to check: the message box texts in order, and the file names sent through
// refreshImageFile. An extra box or an extra signal therefore fails a test too.
struct Result {
  QStringList texts;
  QStringList refreshed;
};

// The answerer must exist before exec: its timer keeps firing inside the dialog's event loop and
// clicks the result box, which would otherwise wait for a user. The spy is connected first as
// well, so no signal is missed.
Result RunRotation(const QStringList& files, int rotation) {
  BoxAnswerer boxes;
  Dialog_MultiRotateImageFile dialog(files, rotation);
  QSignalSpy refreshed(&dialog, &Dialog_MultiRotateImageFile::refreshImageFile);
  dialog.exec();
  Result r{boxes.m_texts, {}};
  for (const QList<QVariant>& args : refreshed) r.refreshed << args.at(0).toString();
  return r;
}

void Dpi(const QString& file, ZtUInt* x, ZtUInt* y) {
  ZtImgFmtImageInfo info{};
  ZtImgFmt_LoadImage(file.toUtf8().constData(), 0, &info, 0, 1, nullptr);
  *x = info.xDpi;
  *y = info.yDpi;
}

TEST(PagesRotate, MatchesConvertPixelForPixel) {
  // The dialog's rotation code is paired with the same turn for convert: 0 is a clockwise quarter,
  // 1 a half turn, 2 a counter-clockwise quarter.
  struct Case {
    int rotation;
    const char* degrees;
    ZtUInt type;
    const char* ext;
  } const cases[] = {
      {0, "90", ZTBASE_IMGTYPE_RGB, "png"},   {2, "-90", ZTBASE_IMGTYPE_RGB, "png"},
      {1, "180", ZTBASE_IMGTYPE_GRAY, "png"}, {0, "90", ZTBASE_IMGTYPE_RGB, "bmp"},
      {0, "90", ZTBASE_IMGTYPE_BINARY, "png"},
  };
  for (const Case& c : cases) {
    const QString folder = Folder("rotate");
    const QString page = WritePage(folder, QString("page.") + c.ext, 37, 23, c.type, 200, 100);
    const QString expected = folder + "expected.png";
    // The reference is made first because the dialog rewrites the page in place.
    ASSERT_EQ(RunTool("convert", {page, "-rotate", c.degrees, expected}).exit, 0);
    const Result r = RunRotation({page}, c.rotation);
    EXPECT_EQ(r.texts, QStringList({"operation success"}));
    EXPECT_EQ(r.refreshed, QStringList({page}));
    // AE counts differing pixels, so 0 means identical. compare prints it on stderr, which RunTool
    // merges into out; null: discards the difference picture.
    const pages_test::Run diff = RunTool("compare", {"-metric", "AE", page, expected, "null:"});
    EXPECT_EQ(diff.out.trimmed(), "0") << c.degrees << " " << c.ext << ": " << diff.out.toStdString();
    // A quarter turn carries the resolutions with their sides, so the page keeps its physical size.
    ZtUInt x = 0, y = 0;
    Dpi(page, &x, &y);
    // The 37-pixel side at 200 dpi measures 0.185 inch; a quarter turn makes it vertical, so y
    // must then read 200.
    if (c.rotation == 1) {
      EXPECT_EQ(x, 200u);
      EXPECT_EQ(y, 100u);
    } else {
      EXPECT_EQ(x, 100u) << c.ext;
      EXPECT_EQ(y, 200u) << c.ext;
    }
  }
}

TEST(PagesRotate, SkipsMultiPageAndStopsAtMissingFile) {
  const QString folder = Folder("rotate");
  const QString a = WritePage(folder, "a.png", 30, 20);
  const QString tif = pages_test::WriteMultiPage(folder, "three.tif", 3);
  const QByteArray tifBytes = Bytes(tif);
  Result r = RunRotation({a, tif}, 0);
  EXPECT_EQ(r.texts, QStringList({"operation success"}));
  EXPECT_EQ(r.refreshed, QStringList({a}));
  EXPECT_EQ(Bytes(tif), tifBytes);

  const QString c = WritePage(folder, "c.png", 30, 20);
  const QByteArray cBytes = Bytes(c);
  // Read again because the first run already turned this page. The page after the missing file
  // must keep its bytes, which shows that the run stopped there.
  const QByteArray aBytes = Bytes(a);
  r = RunRotation({a, folder + "gone.png", c}, 1);
  ASSERT_EQ(r.texts.size(), 1);
  EXPECT_TRUE(r.texts[0].startsWith("multirotate operation failed: ")) << r.texts[0].toStdString();
  EXPECT_EQ(r.refreshed, QStringList({a}));
  EXPECT_NE(Bytes(a), aBytes);
  EXPECT_EQ(Bytes(c), cBytes);

  r = RunRotation({}, 0);
  EXPECT_EQ(r.texts, QStringList({"multirotate operation failed: Failed"}));
}

ZtResult FailingSave(ZtImage, const char* fileName) {
  // Writes half a file and fails, as a full disk would.
  QFile f(QString::fromUtf8(fileName));
  if (f.open(QIODevice::WriteOnly)) f.write("partial");
  return 0x2001;
}

TEST(PagesRotate, FailedWriteLeavesTheOriginal) {
  const QString folder = Folder("rotate");
  const QString a = WritePage(folder, "a.png", 30, 20);
  const QByteArray before = Bytes(a);
  Dialog_MultiRotateImageFile::SaveFunc saved = Dialog_MultiRotateImageFile::s_save;
  // The save function is static, shared by later dialogs, so it is restored before the first
  // ASSERT, which leaves the test on failure.
  Dialog_MultiRotateImageFile::s_save = &FailingSave;
  const Result r = RunRotation({a}, 0);
  Dialog_MultiRotateImageFile::s_save = saved;
  ASSERT_EQ(r.texts.size(), 1);
  EXPECT_TRUE(r.texts[0].startsWith("multirotate operation failed: "));
  EXPECT_TRUE(r.refreshed.isEmpty());
  EXPECT_EQ(Bytes(a), before);
  // Hidden files are listed too, so a half-written file left beside the page would show.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"a.png"}));
}

}  // namespace
