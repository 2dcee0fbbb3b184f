// Helpers of the thumbnail list tests: white-box access, page files, a signal log and a message-box answerer.
#ifndef THUMB_TEST_UTIL_H
#define THUMB_TEST_UTIL_H

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>

#include "thumb/ZtImgThumb.h"
#include "thumb/ZtImgThumbLock.h"
#include "app_test_sandbox.h"

// Reads and sets private state that no public operation exposes.
struct ZtImgThumbProbe {
  static ZtImgThumb::ThumbRect rect(const ZtImgThumb& t) { return t.m_showRect; }
  static void setRect(ZtImgThumb& t, const ZtImgThumb::ThumbRect& r) { t.m_showRect = r; }
  static bool showThumb(const ZtImgThumb& t) { return t.m_showThumb; }
  static bool hScroll(const ZtImgThumb& t) { return t.m_scroll.m_hScroll; }
  static bool vScroll(const ZtImgThumb& t) { return t.m_scroll.m_vScroll; }
  static int anchor(const ZtImgThumb& t) { return t.m_anchorItem; }
  static void setAnchor(ZtImgThumb& t, int anchor) { t.m_anchorItem = anchor; }
  static int itemSize(const ZtImgThumb& t) { return t.m_itemSize; }
  static int moveItem(const ZtImgThumb& t) { return t.m_moveItem; }
  static int pressItem(const ZtImgThumb& t) { return t.m_pressItem; }
  static bool busy(const ZtImgThumb& t) { return t.busy(); }
  static void setMouseIn(ZtImgThumb& t, bool in) { t.m_mouseIn = in; }
  static void setDragOver(ZtImgThumb& t, bool over) { t.m_dragOver = over; }
  static void setPressState(ZtImgThumb& t, int state) { t.m_pressState = state; }
  static ZtImgThumb::MouseStatus moveStatus(const ZtImgThumb& t) { return t.m_scroll.m_moveStatus; }
  static ZtImgThumb::MouseStatus pressStatus(const ZtImgThumb& t) { return t.m_scroll.m_pressStatus; }
  static const QImage* itemImage(const ZtImgThumb& t) { return t.m_itemImage; }
  static const QImage* defItemImage(const ZtImgThumb& t) { return t.m_defItemImage; }
  static bool insertValid(const ZtImgThumb& t) { return t.m_insertValid; }
  static int insertPos(const ZtImgThumb& t) { return t.m_insertPos; }
  static bool bandShown(const ZtImgThumb& t) { return t.m_bandShown; }
  // The thumbnail of an item (a copy, taken under the items lock), null QImage when none.
  static QImage thumbnail(const ZtImgThumb& t, int index) {
    ZtImgThumbLock lock(t.m_itemsLock);
    const auto* item = t.m_frontItems.at(index);
    return item->image ? *item->image : QImage();
  }
  static QSize sourceSize(const ZtImgThumb& t, int index) {
    ZtImgThumbLock lock(t.m_itemsLock);
    return QSize(t.m_frontItems.at(index)->width, t.m_frontItems.at(index)->height);
  }
  static void setSourceSize(ZtImgThumb& t, int index, int w, int h) {
    ZtImgThumbLock lock(t.m_itemsLock);
    t.m_frontItems.at(index)->width = w;
    t.m_frontItems.at(index)->height = h;
  }
  static void setThumbnail(ZtImgThumb& t, int index, const QImage& image) {
    ZtImgThumbLock lock(t.m_itemsLock);
    delete t.m_frontItems.at(index)->image;
    t.m_frontItems.at(index)->image = new QImage(image);
  }
  static void clearThumbnail(ZtImgThumb& t, int index) {
    ZtImgThumbLock lock(t.m_itemsLock);
    delete t.m_frontItems.at(index)->image;
    t.m_frontItems.at(index)->image = nullptr;
  }
  // Items without a thumbnail; the caller holds the items lock.
  static int unloadedHeld(const ZtImgThumb& t) {
    int unloaded = 0;
    for (const auto* item : t.m_frontItems) unloaded += item->image ? 0 : 1;
    return unloaded;
  }
  static QStringList queue(const ZtImgThumb& t) {
    ZtImgThumbLock lock(t.m_queueLock);
    QStringList names;
    for (const QString& name : t.m_loadQueue) names.append(name);
    return names;
  }
  // Puts names in the load queue without waking the loader: a loader that waits for names keeps waiting.
  static void setQueue(ZtImgThumb& t, const QStringList& names) {
    ZtImgThumbLock lock(t.m_queueLock);
    t.m_loadQueue.clear();
    for (const QString& name : names) t.m_loadQueue.push_back(name);
  }
  // Holds the queue lock, so that the loader cannot take a name while a test arranges the queue.
  static ZtLock__* queueLock(const ZtImgThumb& t) { return t.m_queueLock; }
  static ZtLock__* itemsLock(const ZtImgThumb& t) { return t.m_itemsLock; }
  static QDrag* createDrag(ZtImgThumb& t) { return t.createDrag(); }
};

namespace thumb_test {

// A fresh folder of this test process.
inline QString Folder(const char* name) { return QString::fromStdString(app_test::freshFolder(name)); }

// Writes a w x h PNG (RGB, a colour that depends on `seed`) and answers its path.
inline QString WritePage(const QString& folder, const QString& name, int w, int h, int seed = 0) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(QColor((seed * 53) % 256, (seed * 97) % 256, (seed * 29 + 80) % 256));
  const QString path = QDir(folder).filePath(name);
  image.save(path, "PNG");
  return path;
}

// n pages p0.png, p1.png, ... of w x h.
inline QStringList WritePages(const QString& folder, int n, int w = 40, int h = 30) {
  QStringList names;
  for (int i = 0; i < n; ++i) names.append(WritePage(folder, QString("p%1.png").arg(i), w, h, i));
  return names;
}

// Records the list's signals in emission order, e.g. "count 2", "curr 1", "select".
class SignalLog : public QObject {
 public:
  explicit SignalLog(ZtImgThumb& thumb) {
    connect(&thumb, &ZtImgThumb::itemCountChanged, this, [this](int n) { m_log << QString("count %1").arg(n); });
    connect(&thumb, &ZtImgThumb::currItemChanged, this, [this](int i) { m_log << QString("curr %1").arg(i); });
    connect(&thumb, &ZtImgThumb::itemSelectingChanged, this, [this] { m_log << "select"; });
    connect(&thumb, &ZtImgThumb::keyDeleteDown, this, [this] { m_log << "delete"; });
    connect(&thumb, &ZtImgThumb::itemDoubleClicked, this, [this](int i) { m_log << QString("double %1").arg(i); });
    connect(&thumb, qOverload<int>(&ZtImgThumb::contextMenuEvent), this,
            [this](int i) { m_log << QString("menu %1").arg(i); });
    connect(&thumb, &ZtImgThumb::drop, this, [this](const QObject* source, const QStringList& names, int pos) {
      m_log << QString("drop %1 %2 %3").arg(source ? "list" : "outside").arg(names.size()).arg(pos);
      m_dropNames = names;
    });
  }
  QStringList take() {
    QStringList log = m_log;
    m_log.clear();
    return log;
  }
  QStringList m_dropNames;

 private:
  QStringList m_log;
};

// Answers every modal message box that opens while it lives with the given button, and keeps the
// texts of the boxes it answered.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer) {
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      m_texts << box->text();
      QAbstractButton* button = box->button(m_answer);
      if (!button) button = box->button(QMessageBox::Ok);
      if (button)
        button->click();
      else
        box->reject();
    });
    m_timer.start();
  }
  QStringList m_texts;

 private:
  QMessageBox::StandardButton m_answer;
  QTimer m_timer;
};

// Processes events until cond holds or the time is up; answers cond.
inline bool WaitFor(const std::function<bool()>& cond, int ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!cond()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The list's names in order, by their file names only ("p0.png", ...).
inline QStringList Order(const ZtImgThumb& thumb) {
  int n = 0;
  thumb.getItemCount(&n);
  QStringList names;
  for (int i = 0; i < n; ++i) {
    QString name;
    thumb.getItemFileName(i, name);
    names << name.section('/', -1);
  }
  return names;
}

inline QStringList Selected(const ZtImgThumb& thumb) {
  int n = 0;
  thumb.getItemCount(&n);
  QStringList names;
  for (int i = 0; i < n; ++i) {
    bool s = false;
    thumb.itemIsSelect(i, &s);
    if (s) names << QString::number(i);
  }
  return names;
}

}  // namespace thumb_test

#endif
