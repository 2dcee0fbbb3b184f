// The OCR worker: files posted in order, each rewritten once as a document of the kind its name says,
// the waiting dialog closed by the worker's end; the worker reports nothing to the user.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <memory>

#include "ZtImgFmt.h"
#include "ZtImgProc.h"
#include "app_test_sandbox.h"
#include "mainwindow/dialog_waitingocr.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

namespace {

// The add that fails (counted from 1 over the whole program; 0: none), and the adds so far.
std::atomic<int> g_failingAdd{0};
std::atomic<int> g_adds{0};

}  // namespace

// Stands in front of the image-processing library's add, so that a test can make one add fail; every
// other add goes to the library.
extern "C" ZtResult ZtImgProc_AddToImageOCRList(ZtImgProcOCRMgr__* manager, ZtImage image) {
  using Add = ZtResult (*)(ZtImgProcOCRMgr__*, ZtImage);
  static const Add library = reinterpret_cast<Add>(dlsym(RTLD_NEXT, "ZtImgProc_AddToImageOCRList"));
  if (++g_adds == g_failingAdd) return ZTBASE_ERR_OUTOFMEMORY;
  return library ? library(manager, image) : ZTBASE_ERR_FAIL;
}

namespace {

// A TIFF of `pages` grey pages stored under `name` (as a scan into an OCR format stores them).
void storeTiffPages(const std::string& name, int pages) {
  ZtImgFmtWriter__* writer = nullptr;
  ASSERT_EQ(ZtImgFmt_OpenImageWriter(name.c_str(), 4, &writer), 0u);
  for (int i = 0; i < pages; ++i) {
    ZtImage page = mw_test::makeImage(200, 100);
    const ZtImgFmtSaveInfo options{100, 1, 100};
    EXPECT_EQ(ZtImgFmt_SaveImageToWriter(writer, page, &options), 0u);
    ZtBase_DestroyImage(page);
  }
  ASSERT_EQ(ZtImgFmt_CloseImageWriter(writer), 0u);
}


TEST(AppOcrWorker, AStoredFileBecomesAPdfOfItsPages) {
  const std::string file = app_test::freshFolder("ocr") + "Scan001.pdf";
  storeTiffPages(file, 2);
  // Searchable or, where recognition cannot read the pages, image-only: a PDF of both pages either way.
  MainWindow::recogniseFile(QString::fromStdString(file));
  EXPECT_EQ(mw_test::outsidePageCount(file), 2);
  EXPECT_EQ(app_test::readFile(file).substr(0, 5), "%PDF-");
}

TEST(AppOcrWorker, AFileThatCannotBeReadStaysAsItWas) {
  const std::string file = app_test::freshFolder("ocr") + "broken.pdf";
  app_test::writeFile(file, "not a page");
  EXPECT_FALSE(MainWindow::recogniseFile(QString::fromStdString(file)));
  EXPECT_EQ(app_test::readFile(file), "not a page");
  EXPECT_FALSE(MainWindow::recogniseFile(QString::fromStdString(file + ".missing")));
}

// A page that cannot be handed over (here: one whose coded data is damaged) stops the document: the
// stored pages are not replaced by a shorter document, with or without text.
TEST(AppOcrWorker, AFileWithAPageThatCannotBeReadStaysAsItWas) {
  const std::string file = app_test::freshFolder("ocr") + "Scan002.pdf";
  ZtImgFmtWriter__* writer = nullptr;
  ASSERT_EQ(ZtImgFmt_OpenImageWriter(file.c_str(), 4, &writer), 0u);
  for (unsigned i = 0; i < 3; ++i) {
    ZtImage page = mw_test::makeNoiseImage(400, 300, ZTBASE_IMGTYPE_GRAY, i + 1);
    const ZtImgFmtSaveInfo options{100, 5, 100};  // LZW
    EXPECT_EQ(ZtImgFmt_SaveImageToWriter(writer, page, &options), 0u);
    ZtBase_DestroyImage(page);
  }
  ASSERT_EQ(ZtImgFmt_CloseImageWriter(writer), 0u);
  // The second directory's first strip is overwritten with codes LZW cannot decode.
  const int offset = mw_test::numberFromCommand("tiffinfo -s '" + file +
                                                "' 2>/dev/null | sed -n 's/^ *0: \\[ *\\([0-9]*\\),.*/\\1/p' | sed -n 2p");
  ASSERT_GT(offset, 0);
  std::string bytes = app_test::readFile(file);
  for (int i = 0; i < 256; ++i) bytes[static_cast<std::size_t>(offset + i)] = static_cast<char>(0xFF);
  app_test::writeFile(file, bytes);
  ASSERT_EQ(mw_test::numberFromCommand("tiffinfo '" + file + "' 2>/dev/null | grep -c '^TIFF Directory'"), 3);

  EXPECT_FALSE(MainWindow::recogniseFile(QString::fromStdString(file)));
  EXPECT_EQ(app_test::readFile(file), bytes);
  EXPECT_EQ(QFileInfo(QString::fromStdString(file)).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary
}

// The OCR list refuses the second page: the document stops there, the stored pages stay as they were
// and no temporary file is left.
TEST(AppOcrWorker, APageTheListRefusesStopsTheDocument) {
  const std::string file = app_test::freshFolder("ocr") + "Scan003.pdf";
  storeTiffPages(file, 3);
  const std::string stored = app_test::readFile(file);
  g_adds = 0;
  g_failingAdd = 2;
  EXPECT_FALSE(MainWindow::recogniseFile(QString::fromStdString(file)));
  g_failingAdd = 0;
  EXPECT_EQ(g_adds.load(), 2);  // nothing after the refused page was handed over
  EXPECT_EQ(app_test::readFile(file), stored);
  EXPECT_EQ(QFileInfo(QString::fromStdString(file)).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(AppOcrWorker, PostedFilesAreHandledInOrderAndTheDialogCloses) {
  mw_test::BoxAnswerer answerer;
  MainWindow window("english", nullptr);
  const std::string folder = app_test::freshFolder("ocrscan");
  window.prepareScan(MainWindow::ScanType_AcquireInto, window.scanCachePath());
  window.startOcrWorker(true);
  ASSERT_TRUE(window.ocrWorkerRunning());
  for (int i = 1; i <= 3; ++i) {
    const std::string file = folder + "Scan00" + std::to_string(i) + ".pdf";
    storeTiffPages(file, i);
    window.postToOcrWorker(QString::fromStdString(file));
  }
  window.stopOcrWorker();  // waits in the dialog until the worker ends
  EXPECT_FALSE(window.ocrWorkerRunning());
  EXPECT_FALSE(window.ocrThreadRunning());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(mw_test::outsidePageCount(folder + "Scan00" + std::to_string(i) + ".pdf"), i);

  {
    Dialog_WaitingOcr waiting(&window);
    const QImage shot = mw_test::shoot(waiting, "waiting_ocr.png");
    EXPECT_EQ(shot.size(), QSize(430, 135));
    EXPECT_EQ(waiting.windowTitle(), "Processing ocr...");
  }
  window.startOcrWorker(true);  // a scan that brings no page: the dialog opens and closes at once
  window.stopOcrWorker();

  window.prepareScan(MainWindow::ScanType_Acquire,
                     window.scanCachePath());  // no worker for a plain scan; posts are freed
  window.startOcrWorker(true);
  EXPECT_FALSE(window.ocrWorkerRunning());
  window.postToOcrWorker("x.pdf");
}

// A scan into an OCR-to-PDF scheme: pages arrive on a scan thread while the worker runs; the end of the
// scan waits for it, and every file became a valid PDF, handled in the order the pages came.
TEST(AppOcrWorker, PagesOfAnOcrScanReachTheWorkerInOrder) {
  auto setup = std::make_unique<mw_test::BoxAnswerer>();
  MainWindow window("english", nullptr);
  setup.reset();  // the boxes of the scan's end are answered and recorded below
  const QString folder = QString::fromStdString(app_test::freshFolder("ocrpages"));
  AquireIntoSaveParam p;
  p.aquireIntoPath = folder;
  p.namePrefix = "Scan";
  p.digits = 3;
  p.startIndex = 1;
  p.suffix = "pdf";
  p.ocr = true;
  window.prepareScan(MainWindow::ScanType_AcquireInto, window.scanCachePath());
  window.takeSchemeParam(p);
  window.on_scanWorkingEvent();
  ASSERT_TRUE(window.ocrWorkerRunning());
  const int pages = 6;
  QThread* scan = QThread::create([&window] {
    for (int i = 0; i < pages; ++i) {
      ZtImage page = mw_test::makeNoiseImage(160, 120, i % 2 ? ZTBASE_IMGTYPE_RGB : ZTBASE_IMGTYPE_GRAY, i + 1);
      window.on_newImage(page);
      ZtBase_DestroyImage(page);
    }
  });
  scan->start();
  while (!scan->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  scan->wait();
  delete scan;
  QCoreApplication::processEvents();  // the queued pages reach the list and the worker
  QStringList expected;
  for (int i = 1; i <= pages; ++i) expected << folder + QString("Scan%1.pdf").arg(i, 3, 10, QChar('0'));
  mw_test::BoxAnswerer answerer(QMessageBox::No);
  window.on_scanFinishEvent();
  EXPECT_FALSE(window.ocrWorkerRunning());
  EXPECT_FALSE(window.isScanning());
  // The worker tells the user nothing about the documents, whatever recognition made of them.
  EXPECT_FALSE(answerer.texts.join("|").contains("text layer")) << answerer.texts.join("|").toStdString();
  for (const QString& file : expected) EXPECT_EQ(mw_test::outsidePageCount(file.toStdString()), 1) << file.toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), pages);  // no temporary left
}

}  // namespace
