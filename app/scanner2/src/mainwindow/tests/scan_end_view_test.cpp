// The end of a scan reads the last page's file behind the view: the window answers meanwhile, the stored
// page replaces the scan's copy when it is read, an edit or save started before then works on the stored
// page, and a page chosen or scanned meanwhile is not replaced by the late one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow_test_util.h"
#include "scan_test_util.h"
#include "ui_mainwindow.h"

namespace {

// Holds the window's page reads until it is opened, and tells how many have returned.
struct ReadGate {
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  std::atomic<int> returned{0};
  void openNow() {
    {
      std::lock_guard<std::mutex> hold(lock);
      open = true;
    }
    opened.notify_all();
  }
};

bool samePixels(ZtImage a, ZtImage b) {
  ZtImageInfo ia{}, ib{};
  ZtByte* pa = nullptr;
  ZtByte* pb = nullptr;
  if (!a || !b || ZtBase_GetImageInfo(a, &ia) != ZTBASE_ERR_OK || ZtBase_GetImageInfo(b, &ib) != ZTBASE_ERR_OK ||
      ZtBase_GetImageData(a, &pa) != ZTBASE_ERR_OK || ZtBase_GetImageData(b, &pb) != ZTBASE_ERR_OK)
    return false;
  if (ia.width != ib.width || ia.height != ib.height || ia.type != ib.type || ia.widthStep != ib.widthStep) return false;
  return memcmp(pa, pb, static_cast<size_t>(ia.widthStep) * ia.height) == 0;
}

class AppScanEndView : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = mw_test::newAcquireWindow();
    auto gate = gate_;
    window_->setPageLoader([gate](const QString& file, int page) {
      {
        std::unique_lock<std::mutex> hold(gate->lock);
        gate->opened.wait(hold, [&] { return gate->open; });
      }
      ZtImage image = MainWindow::loadPage(file, page);
      ++gate->returned;
      return image;
    });
  }
  void TearDown() override {
    gate_->openNow();
    delete window_;
    window_ = nullptr;
    for (ZtImage page : pages_) ZtBase_DestroyImage(page);
    pages_.clear();
  }
  // A fresh window for the next case of a table.
  void restart() {
    TearDown();
    gate_ = std::make_shared<ReadGate>();
    SetUp();
  }
  // A noise page scanned: stored as a JPEG (which does not keep noise exactly), listed and shown.
  void arrive(unsigned seed) {
    pages_.push_back(mw_test::makeNoiseImage(120, 90, ZTBASE_IMGTYPE_RGB, seed));
    window_->on_newImage(pages_.back());
  }
  void endScan() {
    mw_test::BoxAnswerer answerer(QMessageBox::No);
    window_->on_scanFinishEvent();
  }
  ZtImage shown() const {
    ZtImage image = nullptr;
    return window_->imageView()->getImage(&image) == ZTBASE_ERR_OK ? image : nullptr;
  }
  // The stored page of list item `index`, owned by the caller.
  ZtImage stored(int index) const { return MainWindow::loadPage(thumbFileName(window_->imageThumb(), index), 0); }

  MainWindow* window_ = nullptr;
  std::shared_ptr<ReadGate> gate_ = std::make_shared<ReadGate>();
  std::vector<ZtImage> pages_;
};

TEST_F(AppScanEndView, TheLastPageIsReadBehindTheViewAndThenShownAsStored) {
  arrive(1);
  arrive(2);
  endScan();
  // The handler returned with the file still unread: the view shows the page as it was scanned.
  EXPECT_EQ(window_->currentIndex(), 1);
  EXPECT_TRUE(window_->pageLoadPending());
  EXPECT_TRUE(samePixels(shown(), pages_[1]));
  EXPECT_FALSE(window_->isScanning());

  gate_->openNow();
  ASSERT_TRUE(mw_test::waitFor([&] { return !window_->pageLoadPending(); }, 10000));
  ZtImage file = stored(1);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(samePixels(file, pages_[1])) << "the JPEG kept the noise exactly: the test cannot tell them apart";
  EXPECT_TRUE(samePixels(shown(), file));
  EXPECT_FALSE(window_->isModified());
  ZtBase_DestroyImage(file);
}

// An edit or a save asked for while the file is still being read waits for it and starts from the
// stored page, not from the scan's copy.
TEST_F(AppScanEndView, AnEditOrSaveBeforeTheStoredPageIsReadStartsFromIt) {
  struct Case {
    const char* name;
    std::function<void(MainWindow*)> use;
    std::function<void(MainWindow*, ZtImage)> check;
  };
  const Case cases[] = {
      {"turned right and back",
       [](MainWindow* w) {
         w->form()->act_90Right->trigger();
         w->form()->act_90Left->trigger();
       },
       [](MainWindow* w, ZtImage file) {
         ZtImage image = nullptr;
         w->imageView()->getImage(&image);
         EXPECT_TRUE(samePixels(image, file));
         EXPECT_TRUE(w->isModified());
       }},
      {"saved",
       [](MainWindow* w) {
         // Auto-save writes the page back without a question.
         w->setAutoSave(true);
         w->setModified(true);
         EXPECT_TRUE(w->saveCurrentPage());
       },
       [](MainWindow* w, ZtImage file) {
         ZtImage image = nullptr;
         w->imageView()->getImage(&image);
         EXPECT_TRUE(samePixels(image, file));
         EXPECT_FALSE(w->isModified());
       }},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    arrive(seed++);
    ZtImage file = stored(0);
    ASSERT_NE(file, nullptr);
    endScan();
    ASSERT_TRUE(window_->pageLoadPending());
    std::thread opener([gate = gate_] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      gate->openNow();
    });
    c.use(window_);
    opener.join();
    EXPECT_FALSE(window_->pageLoadPending());
    c.check(window_, file);
    ZtBase_DestroyImage(file);
  }
}

// What happens before the stored page is read decides what is shown: a page chosen in the list, or a page
// of a scan that went on, is not replaced by the late one.
TEST_F(AppScanEndView, APageShownBeforeTheStoredOneIsReadStaysShown) {
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    int current;   // list item current afterwards
    int expected;  // -1: the stored page of that item; else the scanned page of that number
  };
  const Case cases[] = {
      {"the first page chosen", [this] { thumbSetCurrItem(window_->imageThumb(), 0); }, 0, -1},
      {"a further page scanned",
       [this] {
         window_->setScanning(true);
         arrive(9);
       },
       1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    arrive(1);
    arrive(2);
    endScan();
    ASSERT_TRUE(window_->pageLoadPending());
    c.meanwhile();
    EXPECT_FALSE(window_->pageLoadPending());
    gate_->openNow();
    ASSERT_TRUE(mw_test::waitFor([&] { return gate_->returned.load() >= 1; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->currentIndex(), c.current);
    if (c.expected < 0) {
      ZtImage file = stored(c.current);
      EXPECT_TRUE(samePixels(shown(), file));
      ZtBase_DestroyImage(file);
    } else {
      EXPECT_TRUE(samePixels(shown(), pages_[c.expected]));
    }
  }
}

// Closing the window while the file is read waits for the read and frees its page.
TEST_F(AppScanEndView, ClosingTheWindowWhileThePageIsReadFreesIt) {
  arrive(1);
  endScan();
  ASSERT_TRUE(window_->pageLoadPending());
  std::thread opener([gate = gate_] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    gate->openNow();
  });
  delete window_;
  window_ = nullptr;
  opener.join();
  EXPECT_EQ(gate_->returned.load(), 1);
}

}  // namespace
