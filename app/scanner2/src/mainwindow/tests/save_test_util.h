// Helpers of the save and page-list tests: a driver of modal windows, test pages, TIFF files read back by
// tiffinfo, and a file-size limit that makes a write fail part way.
#ifndef SAVE_TEST_UTIL_H
#define SAVE_TEST_UTIL_H

#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <cstring>
#include <functional>
#include <string>

#include "ZtImage.h"
#include "ZtImgFmt.h"
#include "app_test_sandbox.h"
#include "frame/app_cfg.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"

namespace save_test {

// While it lives: message boxes are answered with `button` (their texts and titles recorded); every other
// modal dialog is counted and handed to `onDialog` once, from the event loop (so that boxes it opens are
// answered too); without `onDialog` it is rejected.
class ModalDriver : public QObject {
 public:
  explicit ModalDriver(QMessageBox::StandardButton button, std::function<void(QDialog*)> onDialog = {})
      : boxes_(button), onDialog_(std::move(onDialog)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start();
  }

 private:
  mw_test::BoxAnswerer boxes_;

 public:
  QStringList& texts = boxes_.texts;
  QStringList& titles = boxes_.titles;
  QStringList& informativeTexts = boxes_.informativeTexts;
  QList<QMessageBox::Icon>& icons = boxes_.icons;
  int dialogs = 0;

 private:
  void answer() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || qobject_cast<QMessageBox*>(dialog) || dialog->property("save_test_driven").toBool()) return;
    dialog->setProperty("save_test_driven", true);
    ++dialogs;
    QTimer::singleShot(0, dialog, [this, dialog] {
      if (onDialog_) onDialog_(dialog);
      else dialog->reject();
    });
  }
  std::function<void(QDialog*)> onDialog_;
  QTimer timer_;
};

// An English main window with auto-save off and the JPG row in the Save form, and a fresh test folder.
class WindowTest : public ::testing::Test {
 protected:
  explicit WindowTest(const char* folder) : folderName_(folder) {}
  void SetUp() override {
    ASSERT_TRUE(english_.load(":translation/Scanner_zh_EN.qm"));
    QCoreApplication::installTranslator(&english_);
    saveCfgValue("save", "autoSave", false);
    saveCfgValue("saveAs", "suffix", 0);
    mw_test::BoxAnswerer answerer;  // a missing scanner is told in a box at start
    window_ = new MainWindow("english", nullptr);
    folder_ = QString::fromStdString(app_test::freshFolder(folderName_));
  }
  void TearDown() override {
    delete window_;
    QCoreApplication::removeTranslator(&english_);
  }
  QTranslator english_;
  MainWindow* window_ = nullptr;
  QString folder_;

 private:
  const char* folderName_;
};

// A new page and where its rows are; the caller frees it.
inline ZtImage newPage(unsigned width, unsigned height, unsigned type, ZtImageInfo* info, ZtByte** data) {
  ZtImage image = nullptr;
  ZtBase_CreateImage(width, height, type, ZTBASE_IMGORIGIN_TOP, &image);
  ZtBase_GetImageInfo(image, info);
  ZtBase_GetImageData(image, data);
  return image;
}

// A page of horizontal stripes 4 rows high, moved down by `shift` rows; the caller frees it.
inline ZtImage stripedPage(unsigned width, unsigned height, unsigned type, unsigned shift) {
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  ZtImage image = newPage(width, height, type, &info, &data);
  for (unsigned y = 0; y < height; ++y)
    memset(data + static_cast<size_t>(y) * info.widthStep, ((y + shift) / 4) % 2 ? 0x00 : 0xFF, info.widthStep);
  ZtBase_SetImageDpi(image, 300, 300);
  return image;
}

// An RGB page of noise that no codec makes small; the caller frees it.
inline ZtImage noisePage(unsigned width, unsigned height) {
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  ZtImage image = newPage(width, height, ZTBASE_IMGTYPE_RGB, &info, &data);
  const size_t bytes = static_cast<size_t>(info.widthStep) * height;
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<ZtByte>((i * 2654435761u) >> 13);
  return image;
}

// A one-page TIFF whose resolution is stored per centimetre (118 dots), so that a kept inch unit shows.
inline void writeTiffPerCentimetre(const QString& file, ZtImage page, ZtUInt compression) {
  ZtImgFmtTiffWriter__* writer = nullptr;
  ASSERT_EQ(ZtImgFmt_OpenTiffWriter(file.toUtf8().constData(), &writer), 0u);
  const ZtImgFmtTiffOptions options{compression, 80, 3, 118.0f, 118.0f};
  ASSERT_EQ(ZtImgFmt_SaveImageToTiffWriter(writer, page, &options), 0u);
  ASSERT_EQ(ZtImgFmt_CloseTiffWriter(writer), 0u);
}

// What Debian's tiffinfo says about the file.
inline std::string tiffInfo(const QString& file) {
  std::string out;
  FILE* pipe = popen(("tiffinfo '" + file.toStdString() + "' 2>/dev/null").c_str(), "r");
  char line[512];
  while (pipe && fgets(line, sizeof line, pipe)) out += line;
  if (pipe) pclose(pipe);
  return out;
}

// True when the first page of the file has the size, type and pixel rows of `image`.
inline bool samePixels(const QString& file, ZtImage image) {
  ZtImage loaded = nullptr;
  if (ZtImgFmt_LoadImage(file.toUtf8().constData(), 0, nullptr, 0, 1, &loaded) != 0 || !loaded) return false;
  ZtImageInfo a{}, b{};
  ZtBase_GetImageInfo(image, &a);
  ZtBase_GetImageInfo(loaded, &b);
  bool same = a.width == b.width && a.height == b.height && a.type == b.type;
  ZtByte* pa = nullptr;
  ZtByte* pb = nullptr;
  ZtBase_GetImageData(image, &pa);
  ZtBase_GetImageData(loaded, &pb);
  const unsigned bits = a.type == ZTBASE_IMGTYPE_BINARY ? 1 : a.type == ZTBASE_IMGTYPE_GRAY ? 8 : a.type <= 4 ? 24 : 32;
  const size_t rowBytes = (static_cast<size_t>(a.width) * bits + 7) / 8;
  for (unsigned y = 0; same && y < a.height; ++y)
    same = memcmp(pa + static_cast<size_t>(y) * a.widthStep, pb + static_cast<size_t>(y) * b.widthStep, rowBytes) == 0;
  ZtBase_DestroyImage(loaded);
  return same;
}

// While it lives, files of this process cannot grow beyond `bytes` (a write past it fails instead of
// raising SIGXFSZ); RLIM_INFINITY leaves the limit alone.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    if (bytes == RLIM_INFINITY) return;
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (!set_) return;
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, previous_);
  }
  // False when the limit could not be set (the test then cannot force the failure).
  bool active() const { return set_; }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  bool set_ = false;
  void (*previous_)(int) = SIG_DFL;
};

}  // namespace save_test

#endif
