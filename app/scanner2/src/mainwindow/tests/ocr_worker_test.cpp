// The OCR worker: files posted in order, each rewritten once as a document of the kind its name says,
// the waiting dialog closed by the worker's end, and files without a text layer reported.
#include <gtest/gtest.h>

#include <QFile>

#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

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

int pdfPages(const std::string& file) {
  const std::string command = "qpdf --check '" + file + "' > /dev/null 2>&1 && qpdf --show-npages '" + file + "'";
  FILE* pipe = popen(command.c_str(), "r");
  int pages = -1;
  if (pipe && fscanf(pipe, "%d", &pages) != 1) pages = -1;
  if (pipe) pclose(pipe);
  return pages;
}

TEST(AppOcrWorker, WithoutRecognitionAFileBecomesAnImageOnlyPdf) {
  const std::string file = app_test::freshFolder("ocr") + "Scan001.pdf";
  storeTiffPages(file, 2);
  EXPECT_FALSE(MainWindow::recogniseFile(QString::fromStdString(file)));  // no text layer
  EXPECT_EQ(pdfPages(file), 2);
  EXPECT_EQ(app_test::readFile(file).substr(0, 5), "%PDF-");
}

TEST(AppOcrWorker, AFileThatCannotBeReadStaysAsItWas) {
  const std::string file = app_test::freshFolder("ocr") + "broken.pdf";
  app_test::writeFile(file, "not a page");
  EXPECT_FALSE(MainWindow::recogniseFile(QString::fromStdString(file)));
  EXPECT_EQ(app_test::readFile(file), "not a page");
  EXPECT_FALSE(MainWindow::recogniseFile(QString::fromStdString(file + ".missing")));
}

TEST(AppOcrWorker, PostedFilesAreHandledInOrderAndTheDialogCloses) {
  mw_test::BoxAnswerer answerer;
  MainWindow window("english", nullptr);
  const std::string folder = app_test::freshFolder("ocrscan");
  window.m_scanType = MainWindow::ScanType_AcquireInto;
  window.startOcrWorker(true);
  ASSERT_NE(window.m_ocrMsgPump, nullptr);
  for (int i = 1; i <= 3; ++i) {
    const std::string file = folder + "Scan00" + std::to_string(i) + ".pdf";
    storeTiffPages(file, i);
    window.postToOcrWorker(QString::fromStdString(file));
  }
  window.stopOcrWorker();  // waits in the dialog until the worker ends
  EXPECT_EQ(window.m_ocrMsgPump, nullptr);
  EXPECT_EQ(window.m_ocrThread, nullptr);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(pdfPages(folder + "Scan00" + std::to_string(i) + ".pdf"), i);
  EXPECT_EQ(window.takeFilesWithoutText().size(), 3);

  window.startOcrWorker(true);  // a scan that brings no page: the dialog opens and closes at once
  window.stopOcrWorker();
  EXPECT_TRUE(window.takeFilesWithoutText().isEmpty());

  window.m_scanType = MainWindow::ScanType_Acquire;  // no worker for a plain scan; posts are freed
  window.startOcrWorker(true);
  EXPECT_EQ(window.m_ocrMsgPump, nullptr);
  window.postToOcrWorker("x.pdf");
}

}  // namespace
