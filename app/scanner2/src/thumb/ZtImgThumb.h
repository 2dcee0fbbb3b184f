// ZtImgThumb: the thumbnail list of the scanned and opened pages, with its loader thread and skinned scrollbars.
#ifndef ZTIMGTHUMB_H
#define ZTIMGTHUMB_H

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <functional>
#include <list>
#include <vector>

#include "ZtBaseDef.h"
#include "ZtEvent.h"
#include "ZtImage.h"
#include "ZtLock.h"
#include "ZtScrollBars.h"
#include "ZtThread.h"

class QDrag;

// One item per page file, in page order; one current item, any number of selected items. A loader
// thread of the widget's own turns each queued file into a thumbnail of at most the item size while
// the list stays usable; until then a cell shows the default item image.
//
// Ownership: the widget owns its records, their thumbnails, the default item image and the skin
// (every image handed to a setter is copied). Everything runs on the GUI thread except ThreadFunc.
// Operations return ZtResult: 0 done, 1 refused (a mouse operation in progress, or items present
// for the setters), 3 bad argument.
class ZtImgThumb : public QWidget {
  Q_OBJECT

 public:
  using MouseStatus = ZtScrollBars::MouseStatus;

  // 0 one row left to right, 1 one column top to bottom, 2 rows filled left to right.
  enum ThumbType { HorizontalStrip = 0, VerticalStrip = 1, Grid = 2 };
  // 0 takes items out of the list only; 2 also deletes their files. Other values act as 0.
  enum ThumbRemoveFlag { RemoveFromList = 0, RemoveAndDeleteFile = 2 };

  // Where the whole content lies in widget pixels (right and bottom exclusive); left and top are 0
  // when not scrolled and negative while scrolled.
  struct ThumbRect {
    double left;
    double top;
    double right;
    double bottom;
  };

  struct ZtImgThumbItem {
    QString fileName;  // standardised; unique within the list
    int width = 0;     // source pixels, 0 until loaded
    int height = 0;
    QImage* image = nullptr;  // thumbnail, owned; null until loaded
    bool select = false;
  };

  // Ranges of the settings, in pixels.
  static constexpr int kMinItemSize = 60;
  static constexpr int kMaxItemSize = 240;
  static constexpr int kMaxGapSize = 40;
  static constexpr int kMaxItemTextHeight = 40;
  // A file whose decoded page would need more bytes than this (4 bytes a pixel) keeps the default
  // item image: the loader reads its size first and never decodes it.
  static constexpr ZtUInt64 kMaxSourceBytes = ZtUInt64(1) << 30;

  explicit ZtImgThumb(QWidget* parent = nullptr);
  ~ZtImgThumb() override;

  // Settings; refused while busy or while the list holds items.
  ZtResult setGapSize(int size);
  ZtResult setItemTextHeight(int height);
  ZtResult setItemSize(int size);
  ZtResult setDefItemImage(const QImage* image);
  ZtResult setType(ThumbType type);

  // Scrollbar skin and sizes (same rules as the image view's).
  ZtResult setScrollSize(int size);
  ZtResult setMinScrollSliderSize(int size);
  ZtResult setHScrollLeftImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  ZtResult setHScrollRightImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  ZtResult setVScrollTopImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  ZtResult setVScrollBottomImage(const QImage* normal, const QImage* hover, const QImage* pressed);
  ZtResult setHScrollImage(const QImage* image, const ZtRect* centre);
  ZtResult setVScrollImage(const QImage* image, const ZtRect* centre);
  ZtResult setHScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                                 const ZtRect* hoverCentre, const QImage* pressed, const ZtRect* pressedCentre);
  ZtResult setVScrollSliderImage(const QImage* normal, const ZtRect* normalCentre, const QImage* hover,
                                 const ZtRect* hoverCentre, const QImage* pressed, const ZtRect* pressedCentre);
  ZtResult setNullScrollImage(const QImage* image);

  // Queries.
  ZtResult getItemCount(int* count) const;
  ZtResult getItemFileName(int index, QString& fileName) const;
  ZtResult getCurrItem(int* index) const;
  ZtResult itemIsSelect(int index, bool* select) const;
  // Index of the item with exactly this (standardised) name, or -1.
  int findIndex(const QString& fileName) const;

  // Loader: queue files again (to the front) or point an item at another file.
  ZtResult refreshItem(int index);
  ZtResult refreshItem(const QString& fileName);
  ZtResult refreshAllItems();
  ZtResult updateItem(int index, const QString& fileName, bool reload);
  ZtResult updateItem(const QString& oldFileName, const QString& newFileName, bool reload);
  // From any thread: the page that `fileName` holds (or is about to hold) is in memory; a copy of it reduced
  // for the thumbnail is kept, and the loader makes the file's next thumbnail from that copy instead of
  // reading the file back. The page stays the caller's. Copies not used within kMaxPreviews offers are dropped.
  void offerPreview(const QString& fileName, ZtImage page);

  // List operations.
  ZtResult insertItems(const QStringList& fileNames, int pos, bool appendWording, bool makeCurrent);
  ZtResult addItems(const QStringList& fileNames, bool makeCurrent);
  ZtResult addItem(const QString& fileName, bool makeCurrent);
  ZtResult insertItem(const QString& fileName, int pos, bool makeCurrent);
  ZtResult moveItems(const QStringList& fileNames, int pos);
  ZtResult moveItemsTo(const QStringList& fileNames, int target);
  ZtResult removeItems(const std::vector<int>& indices, ThumbRemoveFlag flag);
  ZtResult removeItem(int index, ThumbRemoveFlag flag);
  ZtResult removeAllItems(ThumbRemoveFlag flag);
  ZtResult reloadAllItems();
  ZtResult bookSort();
  ZtResult setCurrItem(int index);
  ZtResult resetCurrItem();
  ZtResult selectItem(int index, bool select);
  ZtResult zoomIn();
  ZtResult zoomOut();

  // Thumbnails at most size x size (never enlarged), owned by the caller; null when none can be made.
  static QImage* createItemImage(const QImage* image, int size);
  static QImage* createItemImage(ZtImage image, int size);
  // The thumbnail of a page of width x height pixels from a reduced copy of it (ZtImgFmt_LoadReducedImage):
  // the size createItemImage gives the whole page, scaled from the copy.
  static QImage* createReducedItemImage(ZtImage reduced, qint64 width, qint64 height, int size);
  // The thumbnail's size for a page of w x h pixels; false when it has none (a side would be 0).
  static bool itemImageSize(qint64 w, qint64 h, int size, int* tw, int* th);
  // The loader's body; the parameter is the widget.
  static void ThreadFunc(ZtThread__* thread, ZtPointer param);

  // Layout (content sizes and the scroll position).
  static void calcShowSize(int width, int height, int gapSize, int scrollSize, int itemSize, int itemTextHeight,
                           ThumbType type, int itemCount, int& showWidth, int& showHeight, bool& hScroll,
                           bool& vScroll);
  static void recalcShowRect(int width, int height, int scrollSize, ThumbType type, bool hScroll, bool vScroll,
                             bool showThumb, ThumbRect& rect);
  QPoint getItemPos(int index) const;
  int getItemRow(int index) const;
  int getItemCol(int index) const;
  int getTotalRows() const;
  int getTotalCols() const;
  int getRowCount(int row) const;
  void locateItem(int index);
  void locateInsert(const QPoint& p1, const QPoint& p2);
  int getItemIndex(const QPoint& pos, MouseStatus& status) const;
  int getInsertPos(const QPoint& pos, bool& valid, QPoint& p1, QPoint& p2) const;

  // Scrollbar part rectangles of the shown bars.
  QRect getHScrollLeftPos() const;
  QRect getHScrollRightPos() const;
  QRect getHScrollPos() const;
  QRect getHScrollSliderPos() const;
  QRect getVScrollTopPos() const;
  QRect getVScrollBottomPos() const;
  QRect getVScrollPos() const;
  QRect getVScrollSliderPos() const;
  QRect getNullScrollPos() const;

  void Show();
  // Returns the mouse state to nothing pressed, no drag over the list, no rubber band.
  void reset();
  // The main window's save action ends every mouse operation through this.
  void notify_mouse_leave();

 signals:
  void keyDeleteDown();
  void currItemChanged(int index);
  void itemDoubleClicked(int index);
  void itemCountChanged(int count);
  void itemSelectingChanged();
  void contextMenuEvent(int index);
  void drop(const QObject* source, const QStringList& fileNames, int pos);
  // Emitted on the loader thread after a thumbnail was stored or a file turned out to be gone.
  void updateItem();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private slots:
  void on_updateItem();

 private:
  friend struct ZtImgThumbProbe;  // white-box access for the tests

  // Rounding of the layout's double coordinates to pixels: to the nearest integer, halves away from zero.
  static int Round(double v) { return static_cast<int>(std::lround(v)); }

  // A page's reduced copy offered for its file (offerPreview), and the page's own size.
  struct Preview {
    QString fileName;
    ZtImage reduced;
    int width, height;
  };
  static constexpr size_t kMaxPreviews = 16;

  // What an operation remembers before it changes the list, to emit the signals of what changed.
  struct Snapshot {
    int count;
    int curr;
    QString currName;
    QString anchorName;
    std::vector<int> selected;
  };

  bool busy() const;
  // Forgets a press on an item or on empty space (button, modifiers, index, state, point, pressed item).
  void clearPress();
  // Takes the item at `from` out and puts it at `to` (an index of the list without it), under the items lock.
  void moveItem(int from, int to);
  ZtResult refuseSetting() const;
  ZtScrollBars::Content content() const;
  std::vector<int> selectedIndices() const;
  Snapshot snapshot() const;
  void emitChanges(const Snapshot& before, bool countSignal);
  QString itemName(int index) const;
  void followByName(const Snapshot& before);
  void bringIntoView(int index);
  void recalcContent();
  void refreshHover();
  void refreshHoverAt(const QPoint& pos);
  void rescaleItemImage();
  ZtResult zoomBy(bool in);
  void deleteItemFile(const QString& fileName);
  void requeueAll();
  void queueFront(const QString& remove, const QString& name);
  bool askMove(const QStringList& accepted, int pos, bool appendWording);
  void loadOne(const QString& fileName);
  // Takes the preview offered for the name, if any (under the queue lock); the caller destroys it.
  bool takePreview(const QString& fileName, Preview* preview);
  // Stores a new thumbnail (taken) and the page's size in the item of that name, or drops it; then asks for a repaint.
  void storeThumbnail(const QString& fileName, QImage* thumb, int width, int height);
  // `image` wrapped as a QImage (1-bit pages as grey) and handed to `make`; null for types without thumbnails.
  static QImage* createItemImageOf(ZtImage image, const std::function<QImage*(const QImage&)>& make);
  QDrag* createDrag();
  void startDrag();
  void scrollBy(double dx, double dy);
  bool selectOnly(int index);
  bool selectRange(int from, int to);
  QRect cellRect(int index) const;

  // Locks of the item list, the load queue and the item size, and the load event (automatic reset).
  ZtLock__* m_itemsLock = nullptr;
  ZtLock__* m_queueLock = nullptr;
  ZtLock__* m_sizeLock = nullptr;
  ZtEvent__* m_loadEvent = nullptr;

  int m_gapSize = 10;
  int m_itemSize = 120;
  int m_itemTextHeight = 20;
  QImage* m_defItemImage = nullptr;
  QImage* m_itemImage = nullptr;
  ZtScrollBars m_scroll;  // thickness, slider length, skin, shown bars, pressed and hovered part
  ThumbType m_type = Grid;

  bool m_mouseIn = false;
  int m_currItem = -1;
  int m_moveItem = -1;
  int m_pressItem = -1;
  int m_anchorItem = -1;

  std::atomic<bool> m_stop{false};
  ZtThread__* m_thread = nullptr;

  std::vector<ZtImgThumbItem*> m_frontItems;
  std::list<QString> m_loadQueue;
  // Reduced pages offered for files not loaded yet, newest last; guarded by the queue lock.
  std::list<Preview> m_previews;

  bool m_showThumb = false;
  ThumbRect m_showRect{0, 0, 0, 0};

  // Mouse state of a press on an item or on empty space, of a drag over the list and of the band.
  int m_pressButton = 0;
  Qt::KeyboardModifiers m_pressModifiers;
  int m_pressIndex = -1;
  int m_pressState = 0;  // 1 a drag may start, 2 a rubber band may start
  QPoint m_pressPoint{-1, -1};
  bool m_dragOver = false;
  bool m_insertValid = false;
  QPoint m_insertP1;
  QPoint m_insertP2;
  int m_insertPos = -1;
  bool m_bandActive = false;
  bool m_bandShown = false;
  QPoint m_bandStart;
  int m_bandLeft = 0;
  int m_bandTop = 0;
  int m_bandRight = 0;
  int m_bandBottom = 0;
};

#endif
