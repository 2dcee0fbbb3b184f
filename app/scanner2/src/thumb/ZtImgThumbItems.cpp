// ZtImgThumb: construction and destruction, settings, item queries, the thumbnail loader thread and the
// scaling rule of thumbnails.
#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <climits>
#include <utility>

#include "ZtImgFmt.h"
#include "ZtImgThumb.h"
#include "ZtImgThumbLock.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "wexascan_log.h"

namespace {

// A page is decoded at least this many times the thumbnail's size: Qt's smooth scaling then still averages
// whole boxes of pixels, as it does from the whole page (at factors below about two it interpolates).
constexpr ZtUInt kReducedMargin = 3;

// Removes the first entry equal to name; true when there was one.
bool RemoveFirst(std::list<QString>& queue, const QString& name) {
  const auto it = std::find(queue.begin(), queue.end(), name);
  if (it == queue.end()) return false;
  queue.erase(it);
  return true;
}

}  // namespace

// The thread is opened only after the locks and the event exist, because ThreadFunc uses them from
// its first pass.
ZtImgThumb::ZtImgThumb(QWidget* parent) : QWidget(parent) {
  ZT_LOGGED(ZtBase_CreateLock(&m_itemsLock));
  ZT_LOGGED(ZtBase_CreateLock(&m_queueLock));
  ZT_LOGGED(ZtBase_CreateLock(&m_sizeLock));
  ZT_LOGGED(ZtBase_CreateEvent(0, 0, &m_loadEvent));
  // Without the locks and the event the loader could not run safely; the list then shows no thumbnails.
  if (m_itemsLock && m_queueLock && m_sizeLock && m_loadEvent) ZT_LOGGED(ZtBase_OpenThread(&ZtImgThumb::ThreadFunc, this, &m_thread));
  setFocusPolicy(Qt::ClickFocus);
  // With tracking on, move events arrive without a held button, which hovering depends on.
  setAttribute(Qt::WA_MouseTracking, true);
  setAcceptDrops(true);
  // The loader thread emits updateItem(). The queued connection moves the repaint to the widget's
  // own thread, the only one allowed to paint.
  connect(this, SIGNAL(updateItem()), this, SLOT(on_updateItem()), Qt::QueuedConnection);
}

ZtImgThumb::~ZtImgThumb() {
  removeAllItems(RemoveFromList);
  for (Preview& preview : m_previews) ZT_LOGGED(ZtBase_DestroyImage(preview.reduced));
  m_previews.clear();
  // The flag is set before the event. In the other order a waiting loader could wake, still read
  // false and go back to waiting.
  m_stop = true;
  if (m_thread) {
    ZT_LOGGED(ZtBase_SetEvent(m_loadEvent));
    ZT_LOGGED(ZtBase_CloseThread(m_thread));
    m_thread = nullptr;
  }
  delete m_itemImage;
  delete m_defItemImage;
  // The event and locks go after the thread is closed, since the loader uses them on each pass.
  if (m_loadEvent) ZT_LOGGED(ZtBase_DestroyEvent(m_loadEvent));
  if (m_sizeLock) ZT_LOGGED(ZtBase_DestroyLock(m_sizeLock));
  if (m_queueLock) ZT_LOGGED(ZtBase_DestroyLock(m_queueLock));
  if (m_itemsLock) ZT_LOGGED(ZtBase_DestroyLock(m_itemsLock));
  qCDebug(lcWexaScan, "~ZtImgThumb");
  m_loadQueue.clear();
  m_frontItems.clear();
}

// True while a scroll bar press, left press, drag-over or band is in progress. Setters and item
// updates then return ZTBASE_ERR_FAIL, which keeps indices remembered by the gesture, such as
// m_pressIndex, from going stale.
bool ZtImgThumb::busy() const {
  return m_scroll.m_pressStatus != ZtScrollBars::None || m_pressState != 0 || m_dragOver || m_bandActive;
}

// Forgets the press only. A drag or band that grows out of a press calls this and goes on with its
// own state, so scroll bar and band fields must not be touched here.
void ZtImgThumb::clearPress() {
  m_pressButton = 0;
  m_pressModifiers = Qt::NoModifier;
  m_pressIndex = -1;
  m_pressState = 0;
  m_pressPoint = QPoint(-1, -1);
  m_pressItem = -1;
}

// Ends every gesture that busy() tests, so busy() is false afterwards.
void ZtImgThumb::reset() {
  m_scroll.m_pressStatus = ZtScrollBars::None;
  m_scroll.m_pressPos = QPoint(-1, -1);
  clearPress();
  m_dragOver = false;
  m_insertValid = false;
  m_insertPos = -1;
  m_bandActive = false;
  m_bandShown = false;
}

void ZtImgThumb::Show() { repaint(); }

void ZtImgThumb::on_updateItem() { repaint(); }

// ---- settings ----

ZtResult ZtImgThumb::refuseSetting() const {
  // Settings may change only while the list is idle and empty. Callers test the result directly in
  // an if, which relies on ZTBASE_ERR_OK being zero.
  return (busy() || !m_frontItems.empty()) ? ZTBASE_ERR_FAIL : ZTBASE_ERR_OK;
}

// The range is tested before the list's contents, so a bad value gives ZTBASE_ERR_INVALIDARG even
// when items exist. The other size setters keep this order.
ZtResult ZtImgThumb::setGapSize(int size) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (size < 0 || size > kMaxGapSize) return ZTBASE_ERR_INVALIDARG;
  if (!m_frontItems.empty()) return ZTBASE_ERR_FAIL;
  m_gapSize = size;
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::setItemTextHeight(int height) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (height < 0 || height > kMaxItemTextHeight) return ZTBASE_ERR_INVALIDARG;
  if (!m_frontItems.empty()) return ZTBASE_ERR_FAIL;
  m_itemTextHeight = height;
  return ZTBASE_ERR_OK;
}

void ZtImgThumb::rescaleItemImage() {
  if (!m_defItemImage) return;
  // Scaling starts from the kept original, not from the previous scaled image, so repeated size
  // changes do not add up to a blurred picture.
  QImage* scaled = createItemImage(m_defItemImage, m_itemSize);
  delete m_itemImage;
  // A default image of an extreme ratio has no scaled form at this size; its cells then stay empty.
  m_itemImage = scaled;
}

ZtResult ZtImgThumb::setItemSize(int size) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (size < kMinItemSize || size > kMaxItemSize) return ZTBASE_ERR_INVALIDARG;
  if (!m_frontItems.empty()) return ZTBASE_ERR_FAIL;
  if (size == m_itemSize) return ZTBASE_ERR_OK;
  {
    // loadOne() reads the size on the loader thread under this same lock.
    ZtImgThumbLock lock(m_sizeLock);
    m_itemSize = size;
  }
  rescaleItemImage();
  return ZTBASE_ERR_OK;
}

// Keeps its own copy of the image plus a version scaled to the cell, and replaces both together.
// Null removes both.
ZtResult ZtImgThumb::setDefItemImage(const QImage* image) {
  if (const ZtResult r = refuseSetting()) return r;
  if (!image) {
    delete m_itemImage;
    delete m_defItemImage;
    m_itemImage = nullptr;
    m_defItemImage = nullptr;
    return ZTBASE_ERR_OK;
  }
  auto* copy = new QImage(*image);
  if (copy->isNull()) {
    delete copy;
    return ZTBASE_ERR_FAIL;
  }
  QImage* scaled = createItemImage(copy, m_itemSize);
  if (!scaled) {
    // The image has no scaled form at the current size: refuse it rather than keep a half pair.
    delete copy;
    return ZTBASE_ERR_INVALIDARG;
  }
  // The old pair is deleted only once the new one is complete, so a refused image leaves the
  // previous default in use.
  delete m_itemImage;
  delete m_defItemImage;
  m_defItemImage = copy;
  m_itemImage = scaled;
  return ZTBASE_ERR_OK;
}

// ---- skin ----

ZtResult ZtImgThumb::setScrollSize(int size) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (size < ZtScrollBars::kMinScrollSize || size > ZtScrollBars::kMaxScrollSize) return ZTBASE_ERR_INVALIDARG;
  if (!m_frontItems.empty()) return ZTBASE_ERR_FAIL;
  m_scroll.m_scrollSize = size;
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::setMinScrollSliderSize(int size) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (size < ZtScrollBars::kMinSliderSize || size > ZtScrollBars::kMaxSliderSize) return ZTBASE_ERR_INVALIDARG;
  if (!m_frontItems.empty()) return ZTBASE_ERR_FAIL;
  m_scroll.m_minScrollSliderSize = size;
  return ZTBASE_ERR_OK;
}

// Each use defines one setter that checks refuseSetting() and forwards to the m_scroll method of
// the same name. The parameter and argument lists are passed in their own parentheses, so that
// their commas do not split them into separate macro arguments.
#define ZTIMGTHUMB_SKIN_SETTER(name, params, args)   \
  ZtResult ZtImgThumb::name params {                \
    if (const ZtResult r = refuseSetting()) return r; \
    m_scroll.name args;                             \
    return ZTBASE_ERR_OK;                           \
  }

ZTIMGTHUMB_SKIN_SETTER(setHScrollLeftImage, (const QImage* n, const QImage* h, const QImage* p), (n, h, p))
ZTIMGTHUMB_SKIN_SETTER(setHScrollRightImage, (const QImage* n, const QImage* h, const QImage* p), (n, h, p))
ZTIMGTHUMB_SKIN_SETTER(setVScrollTopImage, (const QImage* n, const QImage* h, const QImage* p), (n, h, p))
ZTIMGTHUMB_SKIN_SETTER(setVScrollBottomImage, (const QImage* n, const QImage* h, const QImage* p), (n, h, p))
ZTIMGTHUMB_SKIN_SETTER(setHScrollImage, (const QImage* image, const ZtRect* centre), (image, centre))
ZTIMGTHUMB_SKIN_SETTER(setVScrollImage, (const QImage* image, const ZtRect* centre), (image, centre))
ZTIMGTHUMB_SKIN_SETTER(setHScrollSliderImage,
                       (const QImage* n, const ZtRect* nc, const QImage* h, const ZtRect* hc, const QImage* p,
                        const ZtRect* pc),
                       (n, nc, h, hc, p, pc))
ZTIMGTHUMB_SKIN_SETTER(setVScrollSliderImage,
                       (const QImage* n, const ZtRect* nc, const QImage* h, const ZtRect* hc, const QImage* p,
                        const ZtRect* pc),
                       (n, nc, h, hc, p, pc))
ZTIMGTHUMB_SKIN_SETTER(setNullScrollImage, (const QImage* image), (image))

#undef ZTIMGTHUMB_SKIN_SETTER

// ---- queries ----

ZtResult ZtImgThumb::getItemCount(int* count) const {
  if (!count) return ZTBASE_ERR_INVALIDARG;
  *count = static_cast<int>(m_frontItems.size());
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::getItemFileName(int index, QString& fileName) const {
  if (index < 0 || index >= static_cast<int>(m_frontItems.size())) return ZTBASE_ERR_INVALIDARG;
  fileName = m_frontItems[index]->fileName;
  return ZTBASE_ERR_OK;
}

// A successful call can still deliver a negative index, which means that there is no current item.
ZtResult ZtImgThumb::getCurrItem(int* index) const {
  if (!index) return ZTBASE_ERR_INVALIDARG;
  *index = m_currItem;
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::itemIsSelect(int index, bool* select) const {
  if (!select || index < 0 || index >= static_cast<int>(m_frontItems.size())) return ZTBASE_ERR_INVALIDARG;
  *select = m_frontItems[index]->select;
  return ZTBASE_ERR_OK;
}

// Names are compared exactly, so callers first bring theirs into the form getStdFileName() gives.
// The -1 for an unknown name is passed on to the overloads that take an index, and they answer it
// with ZTBASE_ERR_INVALIDARG. The first match wins.
int ZtImgThumb::findIndex(const QString& fileName) const {
  for (size_t i = 0; i < m_frontItems.size(); ++i)
    if (m_frontItems[i]->fileName == fileName) return static_cast<int>(i);
  return -1;
}

// ---- loader and refresh ----

void ZtImgThumb::queueFront(const QString& remove, const QString& name) {
  {
    ZtImgThumbLock lock(m_queueLock);
    // Removing first keeps a refreshed file from being queued twice, as refreshItem() passes the
    // same name for both arguments. At the front it is the next one loaded.
    RemoveFirst(m_loadQueue, remove);
    m_loadQueue.push_front(name);
  }
  ZT_LOGGED(ZtBase_SetEvent(m_loadEvent));
}

// The queue is rebuilt in list order, dropping whatever was pending. A single event is enough,
// because the loader keeps going until the queue is empty.
void ZtImgThumb::requeueAll() {
  {
    ZtImgThumbLock lock(m_queueLock);
    m_loadQueue.clear();
    for (const ZtImgThumbItem* item : m_frontItems) m_loadQueue.push_back(item->fileName);
  }
  ZT_LOGGED(ZtBase_SetEvent(m_loadEvent));
}

ZtResult ZtImgThumb::refreshItem(int index) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (index < 0 || index >= static_cast<int>(m_frontItems.size())) return ZTBASE_ERR_INVALIDARG;
  const QString name = m_frontItems[index]->fileName;
  // The present thumbnail stays visible until storeThumbnail() replaces it.
  queueFront(name, name);
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::refreshItem(const QString& fileName) {
  if (fileName.isEmpty()) return ZTBASE_ERR_INVALIDARG;
  return refreshItem(findIndex(getStdFileName(fileName)));
}

ZtResult ZtImgThumb::refreshAllItems() {
  if (busy()) return ZTBASE_ERR_FAIL;
  requeueAll();
  return ZTBASE_ERR_OK;
}

// Points an item at another file. With reload the new file is loaded next; without it the item
// keeps its present picture, and only a load still waiting in the queue is switched to the new
// name.
ZtResult ZtImgThumb::updateItem(int index, const QString& fileName, bool reload) {
  if (busy()) return ZTBASE_ERR_FAIL;
  if (index < 0 || index >= static_cast<int>(m_frontItems.size())) return ZTBASE_ERR_INVALIDARG;
  const QString name = getStdFileName(fileName);
  if (!QFileInfo(name).isFile()) return ZTBASE_ERR_FAIL;
  // A file name identifies its item when a finished thumbnail comes back, so no two items may
  // share one. The item's own present name is refused too.
  if (findIndex(name) >= 0) return ZTBASE_ERR_FAIL;
  QString oldName;
  {
    // The loader compares file names under this lock. If it is just loading the old name, it will
    // find no such item afterwards and discard the result.
    ZtImgThumbLock lock(m_itemsLock);
    oldName = m_frontItems[index]->fileName;
    m_frontItems[index]->fileName = name;
  }
  if (reload) {
    queueFront(oldName, name);
  } else {
    ZtImgThumbLock lock(m_queueLock);
    // The entry is renamed in place and keeps its turn. Left under the old name, the load would
    // end with no item to store into.
    const auto it = std::find(m_loadQueue.begin(), m_loadQueue.end(), oldName);
    if (it != m_loadQueue.end()) *it = name;
  }
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgThumb::updateItem(const QString& oldFileName, const QString& newFileName, bool reload) {
  if (oldFileName.isEmpty()) return ZTBASE_ERR_INVALIDARG;
  return updateItem(findIndex(getStdFileName(oldFileName)), newFileName, reload);
}

// Works out the thumbnail's size and never enlarges. At size 100 a 3000 x 2000 page becomes 100 x
// 66, and a 50 x 40 one stays as it is. A 10 x 5000 page would be 0 wide after truncation, so the
// result is false and the outputs are not written. The 64-bit type keeps the products from
// overflowing.
bool ZtImgThumb::itemImageSize(qint64 w, qint64 h, int size, int* tw, int* th) {
  if (w <= 0 || h <= 0 || size <= 0) return false;
  qint64 x = w;
  qint64 y = h;
  if (w > size || h > size) {
    // The side that is longer than the cell fills it; the other keeps the ratio, truncated.
    if (w < h) {
      x = w * size / h;
      y = size;
    } else {
      x = size;
      y = h * size / w;
    }
  }
  if (x <= 0 || y <= 0) return false;
  *tw = static_cast<int>(x);
  *th = static_cast<int>(y);
  return true;
}

namespace {

// The image at exactly tw x th: a copy when it has that size, else smoothly scaled; null when none.
QImage* ScaledItemImage(const QImage& image, int tw, int th) {
  // The result must own its pixels: the source may only wrap a page's memory, which is released
  // once the thumbnail is made. That is why the equal-size case uses copy() and not plain
  // assignment, which would share the data.
  QImage* result = new QImage(tw == image.width() && th == image.height()
                                  ? image.copy()
                                  : image.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  if (result->isNull()) {
    delete result;
    return nullptr;
  }
  return result;
}

}  // namespace

QImage* ZtImgThumb::createItemImage(const QImage* image, int size) {
  if (!image) return nullptr;
  int tw = 0, th = 0;
  if (!itemImageSize(image->width(), image->height(), size, &tw, &th)) return nullptr;
  return ScaledItemImage(*image, tw, th);
}

QImage* ZtImgThumb::createItemImage(ZtImage image, int size) {
  return createItemImageOf(image, [size](const QImage& page) { return createItemImage(&page, size); });
}

// The target size comes from the full page's width and height, not from the reduced copy, whose
// rounded sides could give a slightly different ratio.
QImage* ZtImgThumb::createReducedItemImage(ZtImage reduced, qint64 width, qint64 height, int size) {
  int tw = 0, th = 0;
  if (!itemImageSize(width, height, size, &tw, &th)) return nullptr;
  return createItemImageOf(reduced, [tw, th](const QImage& page) { return ScaledItemImage(page, tw, th); });
}

// Wraps the page's pixels in a QImage without copying them and hands that to make. The wrapper is
// valid only as long as the page is, so make must return an image with its own data. Null stands
// for every failure, including a page type not listed below.
QImage* ZtImgThumb::createItemImageOf(ZtImage image, const std::function<QImage*(const QImage&)>& make) {
  if (!image) return nullptr;
  ZtImageInfo info;
  ZtByte* data = nullptr;
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK || ZtBase_GetImageData(image, &data) != ZTBASE_ERR_OK ||
      !data)
    return nullptr;
  QImage::Format format = QImage::Format_Invalid;
  switch (info.type) {
    case ZTBASE_IMGTYPE_BINARY: format = QImage::Format_Mono; break;
    case ZTBASE_IMGTYPE_GRAY: format = QImage::Format_Grayscale8; break;
    case ZTBASE_IMGTYPE_RGB: format = QImage::Format_RGB888; break;
    case ZTBASE_IMGTYPE_RGBA: format = QImage::Format_RGBA8888; break;
    default: return nullptr;
  }
  // QImage addresses rows and sizes with int; anything larger cannot be wrapped.
  if (info.width == 0 || info.height == 0 || info.width > INT_MAX || info.height > INT_MAX ||
      info.widthStep > INT_MAX || static_cast<ZtUInt64>(info.widthStep) * info.height > INT_MAX)
    return nullptr;
  // This constructor neither copies nor frees data. The row length is passed because rows may be
  // padded beyond the visible width.
  QImage wrapped(data, static_cast<int>(info.width), static_cast<int>(info.height), static_cast<int>(info.widthStep),
                 format);
  if (wrapped.isNull()) return nullptr;
  if (format == QImage::Format_Mono) {
    // Bit 1 is white in the base library's binary pages.
    wrapped.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // In eight-bit grey, scaling can produce shades between black and white, which keeps thin
    // strokes readable in a small thumbnail.
    QImage grey = wrapped.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull()) return nullptr;
    return make(grey);
  }
  return make(wrapped);
}

// Stores a reduced copy of a page already in memory, so that the loader need not decode its file.
// The page itself is not released here. If anything fails no preview is kept, and the loader reads
// the file as usual.
void ZtImgThumb::offerPreview(const QString& fileName, ZtImage page) {
  ZtImageInfo info{};
  if (!page || ZtBase_GetImageInfo(page, &info) != ZTBASE_ERR_OK) return;
  int size = 0;
  {
    ZtImgThumbLock lock(m_sizeLock);
    size = m_itemSize;
  }
  int tw = 0, th = 0;
  if (!itemImageSize(info.width, info.height, size, &tw, &th)) return;
  ZtImage reduced = nullptr;
  // For a 3000 x 2000 page at size 100 the thumbnail is 100 x 66, so a copy of 300 x 198 is asked
  // for.
  if (ZtImgFmt_ReduceImage(page, static_cast<ZtUInt>(tw) * kReducedMargin, static_cast<ZtUInt>(th) * kReducedMargin,
                           &reduced) != ZTBASE_ERR_OK)
    return;
  Preview dropped{QString(), nullptr, 0, 0};
  {
    ZtImgThumbLock lock(m_queueLock);
    m_previews.push_back(Preview{getStdFileName(fileName), reduced, static_cast<int>(std::min<ZtUInt>(info.width, INT_MAX)),
                                 static_cast<int>(std::min<ZtUInt>(info.height, INT_MAX))});
    // Previews nobody collects must not pile up, so the oldest gives way. It is only unlinked here
    // and destroyed after the lock is released, so that the loader is not held up.
    if (m_previews.size() > kMaxPreviews) {
      dropped = m_previews.front();
      m_previews.pop_front();
    }
  }
  if (dropped.reduced) ZT_LOGGED(ZtBase_DestroyImage(dropped.reduced));
}

// Hands over the first preview with this name and removes its entry. The caller then owns the
// reduced image and must destroy it.
bool ZtImgThumb::takePreview(const QString& fileName, Preview* preview) {
  ZtImgThumbLock lock(m_queueLock);
  for (auto it = m_previews.begin(); it != m_previews.end(); ++it) {
    if (it->fileName != fileName) continue;
    *preview = *it;
    m_previews.erase(it);
    return true;
  }
  return false;
}

void ZtImgThumb::loadOne(const QString& fileName) {
  const std::string name = getStdString(fileName);
  int size = 0;
  {
    ZtImgThumbLock lock(m_sizeLock);
    // The size is read once, so the whole load works to one cell size even if the setting changes
    // meanwhile.
    size = m_itemSize;
  }
  ZtImage image = nullptr;
  QImage* thumb = nullptr;
  Preview preview{QString(), nullptr, 0, 0};
  // A preview saves opening the file. If no thumbnail can be made from it, the code carries on
  // with the file below.
  if (takePreview(fileName, &preview)) {
    // The page was in memory when its file was written: its reduced copy is the page's preview.
    thumb = createReducedItemImage(preview.reduced, preview.width, preview.height, size);
    ZT_LOGGED(ZtBase_DestroyImage(preview.reduced));
    if (thumb) {
      storeThumbnail(fileName, thumb, preview.width, preview.height);
      return;
    }
  }
  // The size is read first, so that a page too large for the list is never decoded; the page is then
  // decoded only as large as its thumbnail needs, and scaled from there as the whole page would be.
  ZtImgFmtReader__* reader = nullptr;
  ZtImgFmtImageInfo head{};
  int tw = 0, th = 0;
  // Each step runs only if the one before succeeded. The first load passes no image pointer and
  // fills just the header. The byte estimate counts four bytes per pixel and is done in 64 bits,
  // since 40000 x 40000 x 4 would overflow 32.
  if (ZtImgFmt_OpenImageReader(name.c_str(), 0, &reader) == ZTBASE_ERR_OK && reader &&
      ZtImgFmt_LoadImageFromReader(reader, 0, &head, 0, 1, nullptr) == ZTBASE_ERR_OK &&
      static_cast<ZtUInt64>(head.width) * head.height * 4u <= kMaxSourceBytes &&
      itemImageSize(head.width, head.height, size, &tw, &th) &&
      ZtImgFmt_LoadReducedImageFromReader(reader, 0, static_cast<ZtUInt>(tw) * kReducedMargin,
                                          static_cast<ZtUInt>(th) * kReducedMargin, nullptr, 1,
                                          &image) == ZTBASE_ERR_OK) {
    thumb = createReducedItemImage(image, head.width, head.height, size);
  }
  if (reader) ZtImgFmt_CloseImageReader(reader);
  if (image) ZT_LOGGED(ZtBase_DestroyImage(image));
  // If no thumbnail came out, nothing is stored and the item keeps the picture it had.
  if (thumb)
    storeThumbnail(fileName, thumb, static_cast<int>(std::min<ZtUInt>(head.width, INT_MAX)),
                   static_cast<int>(std::min<ZtUInt>(head.height, INT_MAX)));
}

// Takes ownership of thumb: it either goes to the item or is deleted. The item is looked up by
// name, because the list may have changed during the load and an index from before could point at
// another page.
void ZtImgThumb::storeThumbnail(const QString& fileName, QImage* thumb, int width, int height) {
  {
    ZtImgThumbLock lock(m_itemsLock);
    const int index = findIndex(fileName);
    if (index >= 0) {
      ZtImgThumbItem* item = m_frontItems[index];
      item->width = width;
      item->height = height;
      // The old picture is deleted under the lock, as createDrag() may be reading it on the
      // widget's thread.
      delete item->image;
      item->image = thumb;
    } else {
      delete thumb;
    }
  }
  // Emitted after the lock is released, and also when the item is gone, which costs just one extra
  // repaint.
  emit updateItem();
}

// The loader takes one name at a time and holds the queue lock only for that, so the widget can
// queue more while a page is being decoded. m_stop is checked between pages, so a load in progress
// is finished first.
void ZtImgThumb::ThreadFunc(ZtThread__*, ZtPointer param) {
  auto* self = static_cast<ZtImgThumb*>(param);
  while (!self->m_stop) {
    QString name;
    size_t remaining = 0;
    {
      ZtImgThumbLock lock(self->m_queueLock);
      if (!self->m_loadQueue.empty()) {
        name = std::move(self->m_loadQueue.front());
        self->m_loadQueue.pop_front();
        remaining = self->m_loadQueue.size();
      }
    }
    if (!name.isEmpty()) self->loadOne(name);
    // With three names queued, remaining is 2, 1 and 0, and the thread waits only after the third.
    // A name added during that last load has already set the event, so this relies on the event
    // staying set until it is waited for.
    if (remaining == 0) ZT_LOGGED(ZtBase_WaitEvent(self->m_loadEvent));
  }
}
