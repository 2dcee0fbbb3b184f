// Thumbnail list: settings, queries, the scaling rule, the loader thread and its queue.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "ZtImgFmt.h"
#include "thumb_test_util.h"

namespace {

using thumb_test::Folder;
using thumb_test::WritePage;
using thumb_test::WritePages;

TEST(ThumbSettings, RangesBusyAndItemsPresent) {
  ZtImgThumb thumb;
  struct Case {
    const char* what;
    std::function<ZtResult()> call;
    ZtResult empty;
  };
  const Case cases[] = {
      {"size 60", [&] { return thumb.setItemSize(60); }, 0},
      {"size 240", [&] { return thumb.setItemSize(240); }, 0},
      {"size 59", [&] { return thumb.setItemSize(59); }, 3},
      {"size 241", [&] { return thumb.setItemSize(241); }, 3},
      {"size -1", [&] { return thumb.setItemSize(-1); }, 3},
      {"gap 40", [&] { return thumb.setGapSize(40); }, 0},
      {"gap 41", [&] { return thumb.setGapSize(41); }, 3},
      {"text 0", [&] { return thumb.setItemTextHeight(0); }, 0},
      {"text 41", [&] { return thumb.setItemTextHeight(41); }, 3},
      {"scroll 9", [&] { return thumb.setScrollSize(9); }, 3},
      {"scroll 20", [&] { return thumb.setScrollSize(20); }, 0},
      {"slider 65", [&] { return thumb.setMinScrollSliderSize(65); }, 3},
      {"slider 8", [&] { return thumb.setMinScrollSliderSize(8); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.empty) << c.what;

  // With an item present every size in range is refused; out of range is still 3 (tested first).
  const QString folder = Folder("settings");
  ASSERT_EQ(thumb.addItem(WritePage(folder, "a.png", 20, 20), false), 0u);
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.empty == 3 ? 3u : 1u) << c.what << " with an item";
  const QImage image(10, 10, QImage::Format_RGB32);
  EXPECT_EQ(thumb.setDefItemImage(&image), 1u);
  EXPECT_EQ(thumb.setDefItemImage(nullptr), 1u);
  EXPECT_EQ(thumb.setNullScrollImage(&image), 1u);
}

TEST(ThumbSettings, SameItemSizeKeepsScaledImage) {
  ZtImgThumb thumb;
  const QImage image(261, 196, QImage::Format_RGB32);
  ASSERT_EQ(thumb.setDefItemImage(&image), 0u);
  const QImage* scaled = ZtImgThumbProbe::itemImage(thumb);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->size(), QSize(120, 90));
  EXPECT_EQ(thumb.setItemSize(120), 0u);
  EXPECT_EQ(ZtImgThumbProbe::itemImage(thumb), scaled);
  EXPECT_EQ(thumb.setItemSize(240), 0u);
  EXPECT_EQ(ZtImgThumbProbe::itemImage(thumb)->size(), QSize(240, 180));
}

TEST(ThumbSettings, DefaultItemImageRules) {
  ZtImgThumb thumb;
  const QImage first(100, 50, QImage::Format_RGB32);
  ASSERT_EQ(thumb.setDefItemImage(&first), 0u);
  const QImage empty;
  EXPECT_EQ(thumb.setDefItemImage(&empty), 1u);
  ASSERT_NE(ZtImgThumbProbe::defItemImage(thumb), nullptr);
  EXPECT_EQ(ZtImgThumbProbe::defItemImage(thumb)->size(), QSize(100, 50));
  // A ratio so extreme that no scaled form exists: refused, the old pair kept.
  const QImage thin(1000, 1, QImage::Format_RGB32);
  EXPECT_EQ(thumb.setDefItemImage(&thin), 3u);
  EXPECT_EQ(ZtImgThumbProbe::defItemImage(thumb)->size(), QSize(100, 50));
  EXPECT_EQ(thumb.setDefItemImage(nullptr), 0u);
  EXPECT_EQ(ZtImgThumbProbe::defItemImage(thumb), nullptr);
  EXPECT_EQ(ZtImgThumbProbe::itemImage(thumb), nullptr);
}

TEST(ThumbImage, ScalingRule) {
  struct Case {
    int w, h;
    QSize expected;  // empty: no thumbnail
  } const cases[] = {
      {100, 30, {100, 30}}, {300, 100, {120, 40}}, {100, 300, {40, 120}}, {120, 120, {120, 120}},
      {121, 121, {120, 120}}, {1000, 1, {}}, {2480, 3508, {84, 120}}, {1, 1, {1, 1}},
  };
  for (const Case& c : cases) {
    const QImage source(c.w, c.h, QImage::Format_RGB888);
    std::unique_ptr<QImage> thumb(ZtImgThumb::createItemImage(&source, 120));
    if (c.expected.isEmpty()) {
      EXPECT_EQ(thumb, nullptr) << c.w << "x" << c.h;
    } else {
      ASSERT_NE(thumb, nullptr) << c.w << "x" << c.h;
      EXPECT_EQ(thumb->size(), c.expected) << c.w << "x" << c.h;
    }
  }
}

TEST(ThumbImage, BaseImageTypes) {
  struct Case {
    ZtUInt type;
    bool made;
    QImage::Format format;
  } const cases[] = {
      {ZTBASE_IMGTYPE_BINARY, true, QImage::Format_Grayscale8},
      {ZTBASE_IMGTYPE_GRAY, true, QImage::Format_Grayscale8},
      {3, false, QImage::Format_Invalid},  // BGR
      {ZTBASE_IMGTYPE_RGB, true, QImage::Format_RGB888},
      {5, false, QImage::Format_Invalid},  // BGRA
      {ZTBASE_IMGTYPE_RGBA, true, QImage::Format_RGBA8888},
  };
  for (const Case& c : cases) {
    ZtImage image = nullptr;
    ASSERT_EQ(ZtBase_CreateImage(30, 20, c.type, ZTBASE_IMGORIGIN_TOP, &image), 0u);
    ZtByte* data = nullptr;
    ZtImageInfo info;
    ZtBase_GetImageInfo(image, &info);
    ZtBase_GetImageData(image, &data);
    // 1-bit: left half black (0 bits), right half white.
    for (ZtUInt y = 0; y < 20; ++y)
      for (ZtUInt b = 0; b < info.widthStep; ++b) data[y * info.widthStep + b] = c.type == 1 ? (b == 0 ? 0x00 : 0xff) : 0x40;
    std::unique_ptr<QImage> thumb(ZtImgThumb::createItemImage(image, 120));
    ZtBase_DestroyImage(image);  // the thumbnail owns its pixels
    if (!c.made) {
      EXPECT_EQ(thumb, nullptr) << c.type;
      continue;
    }
    ASSERT_NE(thumb, nullptr) << c.type;
    EXPECT_EQ(thumb->format(), c.format) << c.type;
    EXPECT_EQ(thumb->size(), QSize(30, 20));
    if (c.type == 1) {
      EXPECT_EQ(qGray(thumb->pixel(2, 5)), 0);
      EXPECT_EQ(qGray(thumb->pixel(20, 5)), 255);
    }
  }
}

TEST(ThumbQueries, BadArguments) {
  ZtImgThumb thumb;
  const QString folder = Folder("queries");
  ASSERT_EQ(thumb.addItems(WritePages(folder, 2), false), 0u);
  QString name = "unchanged";
  EXPECT_EQ(thumb.getItemFileName(2, name), 3u);
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(thumb.itemIsSelect(0, nullptr), 3u);
  EXPECT_EQ(thumb.getItemCount(nullptr), 3u);
  EXPECT_EQ(thumb.getCurrItem(nullptr), 3u);
  int curr = 5;
  EXPECT_EQ(thumb.getCurrItem(&curr), 0u);
  EXPECT_EQ(curr, -1);
  EXPECT_EQ(thumb.findIndex(folder + "p1.png"), 1);
  EXPECT_EQ(thumb.findIndex(folder + "P1.png"), -1);
}

TEST(ThumbLoader, LoadsThumbnailsAndSourceSizes) {
  ZtImgThumb thumb;
  const QString folder = Folder("load");
  ASSERT_EQ(thumb.addItem(WritePage(folder, "big.png", 300, 100), false), 0u);
  ASSERT_TRUE(thumb_test::WaitFor([&] { return !ZtImgThumbProbe::thumbnail(thumb, 0).isNull(); }));
  EXPECT_EQ(ZtImgThumbProbe::thumbnail(thumb, 0).size(), QSize(120, 40));
  EXPECT_EQ(ZtImgThumbProbe::sourceSize(thumb, 0), QSize(300, 100));
}

// Thumbnails come from a page decoded or reduced only as far as the thumbnail needs; they must look like
// those made from the whole page (the scaling rule applied to the page as loaded).
TEST(ThumbLoader, ReducedPagesGiveTheThumbnailsOfWholePages) {
  const QString folder = Folder("reduced");
  struct Page {
    const char* name;
    ZtUInt type;
    ZtUInt width, height;
  } pages[] = {{"colour.jpg", ZTBASE_IMGTYPE_RGB, 2480, 3508},  {"grey.jpg", ZTBASE_IMGTYPE_GRAY, 1754, 1240},
               {"colour.png", ZTBASE_IMGTYPE_RGB, 1240, 1754},  {"bw.bmp", ZTBASE_IMGTYPE_BINARY, 1240, 1754},
               {"small.jpg", ZTBASE_IMGTYPE_RGB, 150, 100},     {"tall.tif", ZTBASE_IMGTYPE_GRAY, 300, 2000}};
  QStringList names;
  for (const Page& p : pages) {
    ZtImage image = nullptr;
    ASSERT_EQ(ZtBase_CreateImage(p.width, p.height, p.type, ZTBASE_IMGORIGIN_TOP, &image), 0u);
    ZtImageInfo info{};
    ZtByte* data = nullptr;
    ZtBase_GetImageInfo(image, &info);
    ZtBase_GetImageData(image, &data);
    // Paper, lines of strokes, a gradient block: detail that any difference in averaging would show.
    for (ZtUInt y = 0; y < p.height; ++y) {
      ZtByte* row = data + static_cast<size_t>(y) * info.widthStep;
      for (ZtUInt x = 0; x < p.width; ++x) {
        const bool ink = (y % 40) < 18 && ((x / 3 + y / 5) % 9) < 3;
        const bool block = y > p.height / 2 && x > p.width / 4 && x < p.width * 3 / 4;
        const int v = ink ? 30 : block ? static_cast<int>(x * 255 / p.width) : 240;
        if (p.type == ZTBASE_IMGTYPE_BINARY) {
          if (x % 8 == 0) row[x / 8] = 0;
          if (v > 128) row[x / 8] |= static_cast<ZtByte>(0x80 >> (x % 8));
        } else if (p.type == ZTBASE_IMGTYPE_GRAY) {
          row[x] = static_cast<ZtByte>(v);
        } else {
          row[3 * x] = static_cast<ZtByte>(v);
          row[3 * x + 1] = static_cast<ZtByte>(block ? (y * 255 / p.height) : v);
          row[3 * x + 2] = static_cast<ZtByte>(255 - v);
        }
      }
    }
    const QString path = folder + p.name;
    const ZtImgFmtSaveInfo save{90, 5, 90};
    ASSERT_EQ(ZtImgFmt_SaveImage(image, 0, &save, path.toUtf8().constData()), 0u);
    ZtBase_DestroyImage(image);
    names << path;
  }
  ZtImgThumb thumb;
  ASSERT_EQ(thumb.addItems(names, false), 0u);
  for (int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(pages[i].name);
    ASSERT_TRUE(thumb_test::WaitFor([&] { return !ZtImgThumbProbe::thumbnail(thumb, i).isNull(); }));
    ZtImage whole = nullptr;
    ASSERT_EQ(ZtImgFmt_LoadImage(names[i].toUtf8().constData(), 0, nullptr, 0, 1, &whole), 0u);
    std::unique_ptr<QImage> expected(ZtImgThumb::createItemImage(whole, 120));
    ZtBase_DestroyImage(whole);
    ASSERT_TRUE(expected);
    const QImage got = ZtImgThumbProbe::thumbnail(thumb, i).convertToFormat(QImage::Format_RGB32);
    const QImage want = expected->convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(ZtImgThumbProbe::sourceSize(thumb, i), QSize(pages[i].width, pages[i].height));
    ASSERT_EQ(got.size(), want.size());
    double sum = 0;
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x) {
        const QRgb a = got.pixel(x, y), b = want.pixel(x, y);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      }
    EXPECT_LE(sum / (3.0 * got.width() * got.height()), 4.5);  // of 255 levels: the same picture
  }
}

// A page offered from memory gives its file's first thumbnail (the file is not read for it); a refresh
// reads the file.
TEST(ThumbLoader, AnOfferedPageGivesTheFirstThumbnailOfItsFile) {
  ZtImgThumb thumb;
  const QString folder = Folder("offered");
  const QString file = WritePage(folder, "page.png", 600, 400, 1);  // the file's colour
  ZtImage page = nullptr;
  ASSERT_EQ(ZtBase_CreateImage(600, 400, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &page), 0u);
  ZtImageInfo info{};
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(page, &info);
  ZtBase_GetImageData(page, &data);
  for (ZtUInt y = 0; y < info.height; ++y)
    for (ZtUInt x = 0; x < info.width; ++x) {
      ZtByte* p = data + y * info.widthStep + 3 * x;
      p[0] = 10, p[1] = 200, p[2] = 30;
    }
  thumb.offerPreview(folder + "//page.png", page);  // the name is compared in its standard form
  ZtBase_DestroyImage(page);  // the list keeps its own reduced copy
  ASSERT_EQ(thumb.addItem(file, false), 0u);
  ASSERT_TRUE(thumb_test::WaitFor([&] { return !ZtImgThumbProbe::thumbnail(thumb, 0).isNull(); }));
  EXPECT_EQ(ZtImgThumbProbe::thumbnail(thumb, 0).size(), QSize(120, 80));
  EXPECT_EQ(ZtImgThumbProbe::sourceSize(thumb, 0), QSize(600, 400));
  EXPECT_EQ(ZtImgThumbProbe::thumbnail(thumb, 0).pixelColor(60, 40), QColor(10, 200, 30));
  const QColor fileColour = QImage(file).pixelColor(0, 0);
  ASSERT_EQ(thumb.refreshItem(0), 0u);
  EXPECT_TRUE(thumb_test::WaitFor([&] { return ZtImgThumbProbe::thumbnail(thumb, 0).pixelColor(60, 40) == fileColour; }));
}

// While the test holds the items lock the loader stops at its next store; it may take one more name
// first. Every item without a thumbnail is either queued or the one name the loader holds: once one
// such item is not queued, the loader has taken its last name and waits at the store, and the queue
// stays as the GUI thread leaves it (the queue edits of refreshItem take only the queue lock). With
// no name left the loader waits for names instead.
struct HeldLoader {
  ZtLock__* lock;
  explicit HeldLoader(const ZtImgThumb& thumb) : lock(ZtImgThumbProbe::itemsLock(thumb)) {
    ZtBase_EnterLock(lock);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      const int queued = ZtImgThumbProbe::queue(thumb).size();
      if (queued == 0 || ZtImgThumbProbe::unloadedHeld(thumb) - queued >= 1 || clock.elapsed() > 30000) break;
      QThread::yieldCurrentThread();
    }
  }
  HeldLoader(const HeldLoader&) = delete;
  HeldLoader& operator=(const HeldLoader&) = delete;
  ~HeldLoader() { Release(); }
  void Release() {
    if (lock) ZtBase_LeaveLock(lock);
    lock = nullptr;
  }
};

TEST(ThumbLoader, RefreshMovesQueuedNameToFrontOnce) {
  ZtImgThumb thumb;
  const QString folder = Folder("refresh");
  ASSERT_EQ(thumb.addItems(WritePages(folder, 6, 800, 600), false), 0u);
  HeldLoader held(thumb);
  ASSERT_GE(ZtImgThumbProbe::queue(thumb).size(), 1) << "the loader ran ahead of the test";
  EXPECT_EQ(thumb.refreshItem(4), 0u);
  QStringList queue = ZtImgThumbProbe::queue(thumb);
  EXPECT_EQ(queue.front(), folder + "p4.png");
  EXPECT_EQ(queue.count(folder + "p4.png"), 1);
  EXPECT_EQ(thumb.refreshItem(folder + "p2.png"), 0u);
  queue = ZtImgThumbProbe::queue(thumb);
  EXPECT_EQ(queue.mid(0, 2), QStringList({folder + "p2.png", folder + "p4.png"}));
  EXPECT_EQ(queue.count(folder + "p2.png"), 1);
  EXPECT_EQ(thumb.refreshAllItems(), 0u);
  queue = ZtImgThumbProbe::queue(thumb);
  EXPECT_EQ(queue.size(), 6);
  EXPECT_EQ(queue.front(), folder + "p0.png");
  held.Release();
  EXPECT_EQ(thumb.refreshItem(""), 3u);
  EXPECT_EQ(thumb.refreshItem(folder + "none.png"), 3u);
  EXPECT_EQ(thumb.refreshItem(6), 3u);
}

TEST(ThumbLoader, UpdateItemEditsTheQueue) {
  ZtImgThumb thumb;
  const QString folder = Folder("queue");
  const QString renamed = WritePage(folder, "renamed.png", 10, 10);
  const QString again = WritePage(folder, "again.png", 10, 10);
  ASSERT_EQ(thumb.addItems(WritePages(folder, 5, 800, 600), false), 0u);
  // The loader is held waiting for names: every page is loaded, and names put in the queue without
  // waking it stay there. (The items lock cannot hold it here: updateItem renames under that lock.)
  ASSERT_TRUE(thumb_test::WaitFor([&] {
    for (int i = 0; i < 5; ++i)
      if (ZtImgThumbProbe::thumbnail(thumb, i).isNull()) return false;
    return ZtImgThumbProbe::queue(thumb).isEmpty();
  }));
  QThread::msleep(200);
  const QStringList rest = {folder + "p1.png", folder + "p2.png", folder + "p3.png"};
  ZtImgThumbProbe::setQueue(thumb, rest + QStringList{folder + "p4.png"});
  // Without reload a queued old name is replaced in place and nothing else moves (nor is woken).
  ASSERT_EQ(thumb.updateItem(folder + "p4.png", renamed, false), 0u);
  EXPECT_EQ(ZtImgThumbProbe::queue(thumb), rest + QStringList{renamed});
  // With reload the new name goes to the front, once, and the old one leaves the queue. The reload
  // wakes the loader, which takes names from the front only: what is left is the end of that order.
  ASSERT_EQ(thumb.updateItem(4, again, true), 0u);
  const QStringList expected = QStringList{again} + rest;
  const QStringList queue = ZtImgThumbProbe::queue(thumb);
  EXPECT_EQ(queue, expected.mid(expected.size() - queue.size())) << queue.join(", ").toStdString();
  EXPECT_FALSE(queue.isEmpty()) << "the loader ran ahead of the test";
  EXPECT_EQ(thumb.findIndex(again), 4);
  ASSERT_TRUE(thumb_test::WaitFor([&] { return !ZtImgThumbProbe::thumbnail(thumb, 4).isNull(); }));
}

TEST(ThumbLoader, UpdateItemRefusals) {
  ZtImgThumb thumb;
  const QString folder = Folder("update");
  ASSERT_EQ(thumb.addItems(WritePages(folder, 2), false), 0u);
  EXPECT_EQ(thumb.updateItem(0, folder + "p1.png", false), 1u);  // another item's name
  EXPECT_EQ(thumb.updateItem(0, folder + "p0.png", false), 1u);  // its own name
  EXPECT_EQ(thumb.updateItem(0, folder, false), 1u);             // a folder
  EXPECT_EQ(thumb.updateItem(0, folder + "gone.png", false), 1u);
  EXPECT_EQ(thumb.updateItem(2, folder + "p1.png", false), 3u);
  EXPECT_EQ(thumb.updateItem("", folder + "p1.png", false), 3u);
  EXPECT_EQ(thumb.updateItem(folder + "none.png", folder + "p1.png", false), 3u);
  const QString fresh = WritePage(folder, "fresh.png", 10, 10);
  EXPECT_EQ(thumb.updateItem(folder + "//p0.png", fresh, false), 0u);
  EXPECT_EQ(thumb.findIndex(folder + "fresh.png"), 0);
}

TEST(ThumbLoader, ItemRemovedWhileLoadingStillSignals) {
  ZtImgThumb thumb;
  std::atomic<int> updates{0};
  QObject::connect(
      &thumb, qOverload<>(&ZtImgThumb::updateItem), &thumb, [&updates] { ++updates; }, Qt::DirectConnection);
  const QString folder = Folder("removed");
  const QString name = WritePage(folder, "a.png", 2400, 2400);
  ASSERT_EQ(thumb.addItem(name, false), 0u);
  // Wait until the loader has taken the name off the queue; it is then decoding the file.
  ASSERT_TRUE(thumb_test::WaitFor([&] { return ZtImgThumbProbe::queue(thumb).isEmpty(); }));
  if (!ZtImgThumbProbe::thumbnail(thumb, 0).isNull()) GTEST_SKIP() << "the loader was faster than the test";
  ASSERT_EQ(thumb.removeAllItems(ZtImgThumb::RemoveFromList), 0u);
  // The loader finds no item for its thumbnail, deletes it and still signals.
  ASSERT_TRUE(thumb_test::WaitFor([&] { return updates.load() >= 1; }));
}

TEST(ThumbLoader, DestroyWithManyQueuedFilesEndsAfterOneMore) {
  const QString folder = Folder("destroy");
  const QString page = WritePage(folder, "page.png", 1200, 1600, 3);
  QStringList names;
  for (int i = 0; i < 200; ++i) {
    const QString copy = folder + QString("c%1.png").arg(i);
    QFile::copy(page, copy);
    names << copy;
  }
  auto thumb = std::make_unique<ZtImgThumb>();
  std::atomic<int> updates{0};
  QObject::connect(
      thumb.get(), qOverload<>(&ZtImgThumb::updateItem), thumb.get(), [&updates] { ++updates; }, Qt::DirectConnection);
  QSignalSpy counts(thumb.get(), &ZtImgThumb::itemCountChanged);
  ASSERT_EQ(thumb->addItems(names, false), 0u);
  const int before = updates.load();
  thumb.reset();
  // The loader finishes at most the file it was loading; the rest of the queue is dropped.
  EXPECT_LE(updates.load() - before, 1);
  EXPECT_LT(updates.load(), 200);
  ASSERT_EQ(counts.count(), 2);  // the insertion, then itemCountChanged(0) during destruction
  EXPECT_EQ(counts.last().at(0).toInt(), 0);
}

}  // namespace
