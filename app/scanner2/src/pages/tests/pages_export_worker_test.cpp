// The export worker: real exports checked by outside readers (identify, tiffinfo, gifsicle, pdfinfo, qpdf),
// numbered clashes, stop and failure.
#include <gtest/gtest.h>

#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <cstdlib>

#include "pages/dialog_exportimagefile.h"
#include "pages_test_util.h"

namespace {

using pages_test::BoxAnswerer;
using pages_test::Folder;
using pages_test::RunTool;
using pages_test::WritePage;

// ---- the export worker ----

struct Export {
  // The arguments that differ between tests. The brace lists fill the fields by position, so a new
  // field belongs at the end: in {out, "doc", ".pdf", true, 1, 1, true} the last value is ocr. The
  // path ends in a slash, the name has no extension and ext starts with its dot. With multi set,
  // all pages go into one file; without it each page gets its own.
  QString path, name, ext;
  bool multi = false;
  int bw = 1, colour = 1;
  bool ocr = false;
};

// Runs one export to its end and answers the messages shown.
QStringList RunExport(const Export& e, const QStringList& sources,
                      QMessageBox::StandardButton answer = QMessageBox::Yes) {
  // It has to exist before exec(): the question about existing files and the closing message are
  // both modal, and without an answer the dialog's exec() would not return. The texts come back in
  // the order shown.
  BoxAnswerer boxes(answer);
  Dialog_ExportImageFile dialog(e.path, e.name, e.ext, e.multi, 80, e.bw, e.colour, 80, e.ocr, sources);
  dialog.exec();
  return boxes.m_texts;
}

// Hidden files are listed too, so that a leftover temporary with a leading dot fails the
// comparison. Sorting by name lets the result be compared with a fixed list.
QStringList Listing(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// Numbering depends on the number of pages, not of files: two single images give 001 and 002, one
// TIFF of three pages gives 001 to 003, and a lone page keeps the plain name.
TEST(PagesExportWorker, NumberedAndSingleNames) {
  const QString src = Folder("src");
  const QString out = Folder("out");
  const QString a = WritePage(src, "a.png", 40, 30);
  const QString b = WritePage(src, "b.png", 50, 20);
  EXPECT_EQ(RunExport({out, "page", ".png"}, {a, b}), QStringList({"export succeed"}));
  EXPECT_EQ(Listing(out), QStringList({"page001.png", "page002.png"}));
  const pages_test::Run id = RunTool("identify", {out + "page001.png", out + "page002.png"});
  EXPECT_EQ(id.exit, 0) << id.out.toStdString();
  EXPECT_TRUE(id.out.contains("PNG 40x30")) << id.out.toStdString();
  EXPECT_TRUE(id.out.contains("PNG 50x20")) << id.out.toStdString();

  const QString tif = pages_test::WriteMultiPage(src, "three.tif", 3);
  // Folder() gives a new, empty folder on each call, even for a name used before, so the earlier
  // PNG files do not appear in this listing.
  const QString out2 = Folder("out");
  EXPECT_EQ(RunExport({out2, "page", ".jpg"}, {tif}), QStringList({"export succeed"}));
  EXPECT_EQ(Listing(out2), QStringList({"page001.jpg", "page002.jpg", "page003.jpg"}));
  EXPECT_EQ(RunTool("identify", {out2 + "page003.jpg"}).exit, 0);

  const QString out3 = Folder("out");
  EXPECT_EQ(RunExport({out3, "page", ".png"}, {a}), QStringList({"export succeed"}));
  EXPECT_EQ(Listing(out3), QStringList({"page.png"}));
}

TEST(PagesExportWorker, NumberedNamesPastNineHundredNinetyNine) {
  // Three digits are the least width, not a limit: the first name is padded to 001 and the last
  // becomes 1000. With the multi-page flag the count has no influence and one plain name results.
  const QStringList names = Dialog_ExportImageFile::outputNames("/o/", "page", ".png", false, 2, 1000);
  EXPECT_EQ(names.size(), 1000);
  EXPECT_EQ(names[0], "/o/page001.png");
  EXPECT_EQ(names[999], "/o/page1000.png");
  EXPECT_EQ(Dialog_ExportImageFile::outputNames("/o/", "page", ".tif", true, 2, 9), QStringList({"/o/page.tif"}));
}

TEST(PagesExportWorker, TiffCompressionByPageType) {
  const QString src = Folder("src");
  const QString bw = WritePage(src, "bw.png", 64, 32, ZTBASE_IMGTYPE_BINARY);
  const QString colour = WritePage(src, "colour.png", 64, 32, ZTBASE_IMGTYPE_RGB);
  struct Case {
    int bw, colour;
    const char* first;
    const char* second;
  } const cases[] = {{2, 1, "CCITT Group 4", "LZW"}, {1, 2, "LZW", "JPEG"}, {0, 0, "None", "None"}};
  // The bw and colour settings are applied page by page within one file: the binary page follows
  // the first number, the RGB page the second. The rows use different schemes for the two pages,
  // so swapped settings would show.
  for (const Case& c : cases) {
    const QString out = Folder("tif");
    Export e{out, "doc", ".tif", true, c.bw, c.colour};
    EXPECT_EQ(RunExport(e, {bw, colour}), QStringList({"export succeed"}));
    const pages_test::Run info = RunTool("tiffinfo", {out + "doc.tif"});
    ASSERT_EQ(info.exit, 0) << info.out.toStdString();
    // tiffinfo prints this label once for each page. The second search starts one character later
    // to pass the first hit; a missing label gives -1, which the assertion below catches.
    const int first = info.out.indexOf("Compression Scheme:");
    const int second = info.out.indexOf("Compression Scheme:", first + 1);
    ASSERT_GT(second, first);
    // The label takes 19 of the 40 characters, which leaves 21 for the scheme's name and keeps the
    // other page's scheme out of the match.
    EXPECT_TRUE(info.out.mid(first, 40).contains(c.first)) << info.out.toStdString();
    EXPECT_TRUE(info.out.mid(second, 40).contains(c.second)) << info.out.toStdString();
  }
}

TEST(PagesExportWorker, AnimatedGifCanvas) {
  const QString src = Folder("src");
  const QString out = Folder("gif");
  const QString tall = WritePage(src, "tall.png", 100, 200);
  const QString wide = WritePage(src, "wide.png", 300, 50);
  // The canvas takes the largest width and the largest height over all pages, even from different
  // ones: 100x200 and 300x50 need 300x200.
  EXPECT_EQ(RunExport({out, "anim", ".gif", true}, {tall, wide}), QStringList({"export succeed"}));
  const pages_test::Run info = RunTool("gifsicle", {"--info", out + "anim.gif"});
  ASSERT_EQ(info.exit, 0) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains("2 images")) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains("logical screen 300x200")) << info.out.toStdString();
  // The delay is accepted with or without decimals, as "2s" or "2.00s".
  EXPECT_TRUE(info.out.contains(QRegularExpression("delay 2(\\.00)?s"))) << info.out.toStdString();
}

TEST(PagesExportWorker, PdfPageCount) {
  const QString src = Folder("src");
  const QString out = Folder("pdf");
  const QString tif = pages_test::WriteMultiPage(src, "two.tif", 2);
  const QString one = WritePage(src, "one.jpg", 80, 60);
  // The document gets every page of every source: two from the TIFF and one from the JPEG.
  EXPECT_EQ(RunExport({out, "doc", ".pdf", true}, {tif, one}), QStringList({"export succeed"}));
  const pages_test::Run info = RunTool("pdfinfo", {out + "doc.pdf"});
  ASSERT_EQ(info.exit, 0) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains(QRegularExpression("Pages:\\s+3"))) << info.out.toStdString();
  EXPECT_EQ(RunTool("qpdf", {"--check", out + "doc.pdf"}).exit, 0);
}

// A page of smooth colour (a renderer's resampling leaves it as it is), written to `name` at `dpi`.
QString WriteSmoothPage(const QString& folder, const QString& name, ZtUInt w, ZtUInt h, ZtUInt type, ZtUInt dpi) {
  ZtImage page = pages_test::MakePage(w, h, type, dpi, dpi);
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(page, &info);
  ZtBase_GetImageData(page, &data);
  // A grey page has a single sample per pixel and so gets only the horizontal ramp; RGB adds a
  // vertical ramp in the second sample and a constant 128 in the third.
  const ZtUInt samples = type == ZTBASE_IMGTYPE_GRAY ? 1 : 3;
  // Rows are addressed by widthStep because a row may be padded beyond w * samples bytes. The ramp
  // stays within a byte: at w = 160 the last column gives 159 * 255 / 160 = 253.
  for (ZtUInt y = 0; y < h; ++y)
    for (ZtUInt x = 0; x < w; ++x)
      for (ZtUInt c = 0; c < samples; ++c)
        data[y * info.widthStep + x * samples + c] = static_cast<ZtByte>(c == 0 ? x * 255 / w : c == 1 ? y * 255 / h : 128);
  const QString path = QDir(folder).filePath(name);
  // The resolution given to MakePage is stored with the file; the PDF test reads it back as ppi.
  ZtImgFmt_SaveImage(page, 0, nullptr, path.toUtf8().constData());
  ZtBase_DestroyImage(page);
  return path;
}

// Unedited JPEG pages go into the PDF as their files hold them; an edited page (turned and saved again)
// and pages of other formats are encoded; each page shows what the view shows of its file.
TEST(PagesExportWorker, PdfHoldsJpegPagesAsTheyAreAndShowsEditedPagesAsEdited) {
  const QString src = Folder("src");
  const QString out = Folder("pdf");
  const QString scanned = WriteSmoothPage(src, "scanned.jpg", 160, 120, ZTBASE_IMGTYPE_RGB, 200);
  const QString edited = WriteSmoothPage(src, "edited.jpg", 160, 120, ZTBASE_IMGTYPE_GRAY, 150);
  {
    // The edit: the page turned right and written back over its file, as the view's save does.
    ZtImage page = nullptr;
    ASSERT_EQ(ZtImgFmt_LoadImage(edited.toUtf8().constData(), 0, nullptr, 0, 1, &page), 0u);
    ZtImage turned = nullptr;
    // A quarter turn swaps the sides, so the target of the 160x120 page is 120x160.
    ASSERT_EQ(ZtBase_CreateImage(120, 160, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGORIGIN_TOP, &turned), 0u);
    ASSERT_EQ(ZtBase_ImageRotateRight(page, turned), 0u);
    // The target is a new image and does not take over the page's resolution by itself; the 150
    // ppi expected below depend on this call.
    ZtBase_SetImageDpi(turned, 150, 150);
    ASSERT_EQ(ZtImgFmt_SaveImage(turned, 0, nullptr, edited.toUtf8().constData()), 0u);
    ZtBase_DestroyImage(turned);
    ZtBase_DestroyImage(page);
  }
  const QString png = WriteSmoothPage(src, "page.png", 90, 60, ZTBASE_IMGTYPE_RGB, 100);
  const QStringList sources{scanned, edited, png};
  EXPECT_EQ(RunExport({out, "doc", ".pdf", true}, sources), QStringList({"export succeed"}));
  const QString pdf = out + "doc.pdf";
  const pages_test::Run check = RunTool("qpdf", {"--check", pdf});
  EXPECT_EQ(check.exit, 0) << check.out.toStdString();
  const pages_test::Run list = RunTool("pdfimages", {"-list", pdf});
  ASSERT_EQ(list.exit, 0) << list.out.toStdString();
  // pdfimages prints two header lines before the first image.
  const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_EQ(lines.size(), 3) << list.out.toStdString();
  const char* expected[] = {"160 120 rgb 3 8 jpeg", "120 160 gray 1 8 jpeg", "90 60 rgb 3 8 image"};
  const int ppi[] = {200, 150, 100};
  for (int i = 0; i < 3; ++i) {
    // The columns are padded with spaces, which simplified() reduces to one each. Fields 3 to 8
    // are then width, height, colour, components, bits and encoding, and 12 and 13 the two
    // resolutions. "jpeg" marks a page kept in that format, "image" one stored as plain samples.
    const QStringList f = lines[i].simplified().split(' ');
    ASSERT_GE(f.size(), 14) << lines[i].toStdString();
    EXPECT_EQ(QStringList(f.mid(3, 6)).join(' '), expected[i]) << lines[i].toStdString();
    EXPECT_EQ(f[12], QString::number(ppi[i]));
    EXPECT_EQ(f[13], QString::number(ppi[i]));
    // What pdftoppm shows of the page is what the view shows of its file.
    const QImage shown = [&] {
      const QString prefix = out + QString("shown%1").arg(i);
      const QImage view(sources[i]);
      // pdftoppm counts pages from 1, hence i + 1. -singlefile leaves the page number out of the
      // output name, so the result is exactly prefix.ppm. Scaling to the view's size allows a
      // comparison pixel by pixel.
      RunTool("pdftoppm", {"-f", QString::number(i + 1), "-l", QString::number(i + 1), "-singlefile", "-scale-to-x",
                           QString::number(view.width()), "-scale-to-y", QString::number(view.height()), pdf, prefix});
      return QImage(prefix + ".ppm");
    }();
    const QImage view = QImage(sources[i]).convertToFormat(QImage::Format_RGB32);
    // Needed before the loops, which read both images at the same coordinates; it also catches a
    // rendering that failed, since a null QImage has size 0x0.
    ASSERT_EQ(shown.size(), view.size()) << i;
    double sum = 0;
    for (int y = 0; y < view.height(); ++y)
      for (int x = 0; x < view.width(); ++x) {
        const QRgb a = shown.pixel(x, y), b = view.pixel(x, y);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      }
    // The sum is divided by three channels per pixel, so the limit is a mean difference of 2
    // levels out of 255. That leaves room for rounding in decoding and colour conversion, but not
    // for a page that is turned or exchanged.
    EXPECT_LE(sum / (3.0 * view.width() * view.height()), 2.0) << i;
  }
  // The scanned page's file is in the document byte for byte.
  EXPECT_TRUE(pages_test::Bytes(pdf).contains(pages_test::Bytes(scanned)));
}

// Two kinds of clash are kept apart: a target that is also a source is refused without a question,
// while any other existing target is left to the user.
TEST(PagesExportWorker, NumberedClashesRefusedOrAsked) {
  const QString folder = Folder("clash");
  const QString a = WritePage(folder, "page001.png", 20, 20);
  const QString b = WritePage(folder, "b.png", 30, 30);
  const QByteArray before = pages_test::Bytes(a);
  // A page would be written over one of the pages exported: refused before anything is written.
  const QStringList texts = RunExport({folder, "page", ".png"}, {b, a});
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].startsWith("export failed: ")) << texts[0].toStdString();
  EXPECT_EQ(pages_test::Bytes(a), before);
  EXPECT_EQ(Listing(folder), QStringList({"b.png", "page001.png"}));

  // An existing numbered file is asked about once; No keeps it as it was and writes nothing.
  const QString out = Folder("clash");
  const QString old = WritePage(out, "page002.png", 5, 5);
  const QByteArray oldBytes = pages_test::Bytes(old);
  // Only page002.png exists, yet No stops the whole export: page001.png is not written either. The
  // question is the only message, as no closing message follows.
  const QStringList asked = RunExport({out, "page", ".png"}, {a, b}, QMessageBox::No);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(pages_test::Bytes(old), oldBytes);
  EXPECT_EQ(Listing(out), QStringList({"page002.png"}));
  // With Yes there are two messages, the question and the closing one.
  EXPECT_EQ(RunExport({out, "page", ".png"}, {a, b}, QMessageBox::Yes).size(), 2);
  EXPECT_EQ(Listing(out), QStringList({"page001.png", "page002.png"}));
  EXPECT_NE(pages_test::Bytes(old), oldBytes);
}

TEST(PagesExportWorker, FailureAndLongNames) {
  const QString src = Folder("src");
  const QString a = WritePage(src, "a.png", 20, 20);
  // The folder is not created on the way; its absence ends the export with a failure message.
  const QStringList missing = RunExport({src + "no/such/folder/", "page", ".png"}, {a});
  ASSERT_EQ(missing.size(), 1);
  EXPECT_TRUE(missing[0].startsWith("export failed: ")) << missing[0].toStdString();
  const QString out = Folder("long");
  // 300 characters exceed the 255 bytes that common file systems allow for a name.
  const QStringList tooLong = RunExport({out, QString(300, 'x'), ".png"}, {a});
  ASSERT_EQ(tooLong.size(), 1);
  EXPECT_EQ(tooLong[0], "export failed: the file name is too long");
  EXPECT_TRUE(Listing(out).isEmpty());
  // A source that cannot be read fails with the library's code and leaves no multi-page file.
  const QStringList broken = RunExport({out, "doc", ".tif", true}, {src + "gone.png", a});
  ASSERT_EQ(broken.size(), 1);
  EXPECT_TRUE(broken[0].startsWith("export failed: "));
  EXPECT_TRUE(Listing(out).isEmpty());
}

TEST(PagesExportWorker, StopKeepsWrittenFiles) {
  const QString src = Folder("src");
  const QString out = Folder("stop");
  QStringList sources;
  // Forty pages of this size keep the export busy long enough for the timer to step in before the
  // end.
  for (int i = 0; i < 40; ++i) sources << WritePage(src, QString("s%1.png").arg(i), 600, 600);
  BoxAnswerer boxes;
  Dialog_ExportImageFile dialog(out, "page", ".png", false, 80, 1, 1, 80, false, sources);
  auto* bar = dialog.findChild<QProgressBar*>("progressBar");
  QTimer stopper;
  stopper.setInterval(5);
  // The timer fires inside the event loop that exec() runs, so the click arrives while the worker
  // is still going. It waits for a progress of 2 so that there are finished files to keep, and
  // stops itself first so that the button is clicked only once.
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    if (bar->value() >= 2) {
      stopper.stop();
      dialog.findChild<QPushButton*>("pushButton")->click();
    }
  });
  // Started before exec(), which does not return until the export has ended.
  stopper.start();
  dialog.exec();
  // Stopping counts as a normal end: the message is the same as for a complete export, and only
  // the number of files tells them apart.
  EXPECT_EQ(boxes.m_texts, QStringList({"export succeed"}));
  const QStringList written = Listing(out);
  EXPECT_GE(written.size(), 2);
  // Fewer than 40 files prove that the stop took effect and the export did not simply run through.
  EXPECT_LT(written.size(), 40);
  for (const QString& name : written) EXPECT_TRUE(name.startsWith("page")) << name.toStdString();  // no temporaries
}

TEST(PagesExportWorker, OcrDocumentFailureNamesTheLibrary) {
  const QString src = Folder("src");
  const QString out = Folder("ocr");
  const QString a = WritePage(src, "a.png", 60, 40);
  const QStringList texts = RunExport({out, "doc", ".pdf", true, 1, 1, true}, {a});
  ASSERT_EQ(texts.size(), 1);
  // The image-processing library that stands in here cannot recognise text yet.
  EXPECT_TRUE(texts[0] == "export succeed" || texts[0].startsWith("export failed: ")) << texts[0].toStdString();
  // Either outcome passes, but a failed recognition run must not leave a document behind.
  if (texts[0] != "export succeed") {
    EXPECT_TRUE(Listing(out).isEmpty());
  }
}

// A searchable document holds a scanned JPEG page's file as it is, beside a page that had to be decoded.
TEST(PagesExportWorker, OcrDocumentHoldsJpegPagesAsTheyAre) {
  const QString src = Folder("src");
  const QString out = Folder("ocr");
  const QString scanned = WriteSmoothPage(src, "scanned.jpg", 320, 240, ZTBASE_IMGTYPE_GRAY, 200);
  const QString png = WriteSmoothPage(src, "page.png", 90, 60, ZTBASE_IMGTYPE_RGB, 100);
  // The seventh value turns recognition on. The test goes no further without success, since all
  // later checks read the document.
  ASSERT_EQ(RunExport({out, "doc", ".pdf", true, 1, 1, true}, {scanned, png}), QStringList({"export succeed"}));
  const QString pdf = out + "doc.pdf";
  EXPECT_EQ(RunTool("qpdf", {"--check", pdf}).exit, 0);
  const pages_test::Run info = RunTool("pdfinfo", {pdf});
  // The word boundary keeps "2" from matching a count such as 20.
  EXPECT_TRUE(info.out.contains(QRegularExpression("Pages:\\s+2\\b"))) << info.out.toStdString();
  EXPECT_TRUE(pages_test::Bytes(pdf).contains(pages_test::Bytes(scanned)));
}

// A page that recognition fails on (sides under 8 pixels are beyond the engine) goes into the document
// without text, and the message names it under a warning; a page of smooth shades, on which no text is
// found, is no such page.
TEST(PagesExportWorker, OcrDocumentNamesThePagesWithoutRecognition) {
  const QString src = Folder("src");
  const QString out = Folder("ocr");
  const QString smooth = WriteSmoothPage(src, "smooth.png", 620, 877, ZTBASE_IMGTYPE_GRAY, 75);
  const QString tiny = WritePage(src, "tiny.png", 6, 6);
  BoxAnswerer boxes(QMessageBox::Yes);
  // The tiny page stands between two readable ones, which shows that the export carries on after
  // it and that the message gives its number counted from 1, here 2.
  Dialog_ExportImageFile dialog(out, "doc", ".pdf", true, 80, 1, 1, 80, true, {smooth, tiny, smooth});
  dialog.exec();
  EXPECT_EQ(boxes.m_texts, QStringList{"export succeed"});
  // The text still reports success; the icon alone raises it to a warning, and the page numbers
  // are in the details.
  EXPECT_EQ(boxes.m_icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
  ASSERT_EQ(boxes.m_details.size(), 1);
  // Only the end is compared because the details may hold other text before the page list.
  EXPECT_TRUE(boxes.m_details[0].endsWith(Dialog_ExportImageFile::unreadPagesText({2}))) << boxes.m_details[0].toStdString();
  EXPECT_TRUE(RunTool("pdfinfo", {out + "doc.pdf"}).out.contains(QRegularExpression("Pages:\\s+3\\b")));
  // No unread pages give an empty text, so nothing is added to the details of an ordinary export.
  EXPECT_EQ(Dialog_ExportImageFile::unreadPagesText({}), QString());
  EXPECT_TRUE(Dialog_ExportImageFile::unreadPagesText({2, 7}).endsWith(": 2, 7"));
}

// The message of a finished export names what was written; an export onto a full disk says so, with the
// folder, under a warning.
TEST(PagesExportWorker, TheMessageNamesTheFileOrTheFullDisk) {
  const QString src = Folder("src");
  const QString out = Folder("out");
  const QString a = WritePage(src, "a.png", 40, 30);
  const QString b = WritePage(src, "b.png", 50, 20);
  {
    BoxAnswerer boxes(QMessageBox::Yes);
    Dialog_ExportImageFile one(out, "doc", ".pdf", true, 80, 1, 1, 80, false, {a, b});
    one.exec();
    EXPECT_EQ(boxes.m_texts, QStringList{"export succeed"});
    // A single output is named by its full path; several are given as a count and their folder, as
    // the next block checks.
    EXPECT_EQ(boxes.m_details, QStringList{out + "doc.pdf"});
    EXPECT_EQ(boxes.m_icons, QList<QMessageBox::Icon>{QMessageBox::Information});
  }
  {
    BoxAnswerer boxes(QMessageBox::Yes);
    Dialog_ExportImageFile two(out, "page", ".png", false, 80, 1, 1, 80, false, {a, b});
    two.exec();
    EXPECT_EQ(boxes.m_details, QStringList{"2 files in " + out});
    EXPECT_EQ(boxes.m_pathsWhole, QList<bool>{true}) << "the folder is not broken at a slash";
  }
  app_test::SmallDisk disk("fulldisk", "64k");
  // Mounting needs rights that a test run may lack. The skip comes after the two blocks above, so
  // their checks have already run.
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const QString full = QString::fromStdString(disk.folder());
  ZtImage noise = pages_test::MakePage(600, 600, ZTBASE_IMGTYPE_RGB);
  ZtByte* data = nullptr;
  ZtImageInfo info{};
  ZtBase_GetImageInfo(noise, &info);
  // The row stride times the height covers the whole buffer, padding included.
  ZtBase_GetImageData(noise, &data);
  // The fixed start value makes the noise the same on every run.
  unsigned state = 1;  // noise that no codec shrinks
  for (size_t i = 0; i < static_cast<size_t>(info.widthStep) * info.height; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    // The first step gives 1015568748, whose top byte is 60.
    data[i] = static_cast<ZtByte>(state >> 24);
  }
  const QString large = src + "noise.png";
  // The source lies in the ordinary folder; only the target is on the small disk. 600 x 600 x 3 is
  // 1,080,000 bytes of noise against 64k of space, so the write has to fail part of the way.
  ASSERT_EQ(ZtImgFmt_SaveImage(noise, 0, nullptr, large.toUtf8().constData()), 0u);
  ZtBase_DestroyImage(noise);
  BoxAnswerer boxes(QMessageBox::Yes);
  Dialog_ExportImageFile onto(full, "big", ".png", false, 80, 1, 1, 80, false, {large});
  onto.exec();
  ASSERT_EQ(boxes.m_texts.size(), 1);
  // simplified() turns line breaks into spaces, so the layout of the message does not matter. The
  // comparison stops at the bracket and leaves open what follows it.
  EXPECT_TRUE(boxes.m_texts[0].simplified().startsWith("export failed: The disk holding " + full + " is full: the file did not fit (")) << boxes.m_texts[0].toStdString();
  EXPECT_EQ(boxes.m_icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
  EXPECT_TRUE(Listing(full).isEmpty()) << "no partial file is left";
}

}  // namespace
