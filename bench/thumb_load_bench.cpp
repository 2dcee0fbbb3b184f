// Loads 500 A4 300 dpi colour JPEG pages into the thumbnail list and reports thumbnails a second, the
// longest stall of the GUI thread (a 10 ms heartbeat timer) and the memory per item; beside it, Qt's
// own JPEG reader making the same thumbnails with its reduced-size decode on one thread.
//
// Usage: thumb_load_bench [pages (default 500)] [work folder (default: a temporary folder)]
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen thumb_load_bench
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "ZtImgFmt.h"
#include "bench_pages.h"
#include "thumb/ZtImgThumb.h"

using bench_pages::RssKiB;
using bench_pages::WritePage;

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  QTemporaryDir temp;
  const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
  QDir().mkpath(folder);

  // One page written once; every other page is a hard link to it, so the disk holds one page's bytes
  // and each load still opens and decodes a whole file.
  const QString first = QDir(folder).filePath("page0000.jpg");
  if (!QFile::exists(first) && !WritePage(first.toStdString())) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(first));
    return 1;
  }
  QStringList names;
  for (int i = 0; i < pages; ++i) {
    const QString name = QDir(folder).filePath(QString::asprintf("page%04d.jpg", i));
    if (i > 0 && !QFile::exists(name) && ::link(first.toLocal8Bit().constData(), name.toLocal8Bit().constData()) != 0)
      QFile::copy(first, name);
    names << name;
  }
  const qint64 fileBytes = QFileInfo(first).size();

  ZtImgThumb thumb;
  const QImage def(261, 196, QImage::Format_RGB32);
  thumb.setDefItemImage(&def);
  thumb.setType(ZtImgThumb::VerticalStrip);
  thumb.setItemTextHeight(0);
  thumb.resize(170, 800);
  thumb.show();
  QCoreApplication::processEvents();

  std::atomic<int> stored{0};
  QObject::connect(&thumb, qOverload<>(&ZtImgThumb::updateItem), &thumb, [&stored] { ++stored; },
                   Qt::DirectConnection);
  // The wait sleeps on the event loop; each repaint the loader asks for ends it once all are stored.
  QEventLoop waiting;
  QObject::connect(&thumb, qOverload<>(&ZtImgThumb::updateItem), &waiting, [&] {
    if (stored.load() >= pages) waiting.quit();
  }, Qt::QueuedConnection);
  QElapsedTimer beat;
  qint64 last = 0;
  qint64 longest = 0;
  QTimer heartbeat;
  heartbeat.setInterval(10);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = beat.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  const long rssBefore = RssKiB();
  QElapsedTimer clock;
  clock.start();
  beat.start();
  heartbeat.start();
  QCoreApplication::processEvents();
  // The insertion itself runs on the GUI thread and counts as a stall like any other.
  qint64 insertMs = 0;
  QTimer::singleShot(0, [&] {
    QElapsedTimer insert;
    insert.start();
    thumb.addItems(names, false);
    insertMs = insert.elapsed();
  });
  if (stored.load() < pages) waiting.exec();
  const qint64 loadMs = clock.elapsed();
  heartbeat.stop();
  const long rssAfter = RssKiB();

  // Every item holds one thumbnail made by the list's rule from the same page: its size in bytes.
  const QImage page(first);
  std::unique_ptr<QImage> sample(ZtImgThumb::createItemImage(&page, 120));
  const qint64 thumbBytes = sample ? sample->sizeInBytes() : 0;
  const int largest = sample ? std::max(sample->width(), sample->height()) : 0;

  // Beside it: Qt's JPEG reader with the decode scaled to the thumbnail size, one file at a time.
  QElapsedTimer peerClock;
  peerClock.start();
  const int peerPages = std::min(pages, 100);
  for (int i = 0; i < peerPages; ++i) {
    QImageReader reader(names[i]);
    const QSize size = reader.size();
    reader.setScaledSize(size.scaled(120, 120, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) return 1;
  }
  const qint64 peerMs = peerClock.elapsed();

  std::printf("pages: %d A4 300 dpi colour JPEG (%lld bytes each), item size 120, %ld cores online\n", pages,
              static_cast<long long>(fileBytes), sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("ZtImgThumb loader: %.1f thumbnails/s (%lld ms for %d)\n", pages * 1000.0 / std::max<qint64>(1, loadMs),
              static_cast<long long>(loadMs), pages);
  std::printf("longest GUI-thread stall (10 ms heartbeat): %lld ms; the insertion of the %d names took %lld ms\n",
              static_cast<long long>(longest), pages, static_cast<long long>(insertMs));
  std::printf("thumbnail bytes per item: %lld (largest side %d; bound 240 x 240 x 4 = %d)\n",
              static_cast<long long>(thumbBytes), largest, 240 * 240 * 4);
  std::printf("resident memory growth per item: %.1f KiB\n", (rssAfter - rssBefore) / static_cast<double>(pages));
  std::printf("peer, Qt QImageReader scaled decode: %.1f thumbnails/s (%d files)\n",
              peerPages * 1000.0 / std::max<qint64>(1, peerMs), peerPages);
  return 0;
}
