// ZtImgThumb: painting of the list: cells with their pictures, page numbers, cache marks and names, the
// selection, hover, pressed and current marks, the insertion line, the rubber band and the scrollbars.
#include <QFont>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstring>

#include "ZtImgThumb.h"
#include "ZtUtility.h"
#include "dialogs/dialog_clrcache.h"
#include "frame/app_log.h"
#include "frame/app_string.h"

namespace {

const char* const kFontFamily = "微软雅黑";

QFont TextFont(int pointSize) {
  QFont font(QString::fromUtf8(kFontFamily));
  font.setPointSize(pointSize > 0 ? pointSize : 1);
  return font;
}

// Where a picture of nominal size w x h goes in the square of side s at (x, y): centred at its own
// size when it fits, else filling the longer side with the ratio kept. 64-bit, so that the size of a
// huge source page cannot overflow the ratio.
QRectF TargetRect(int x, int y, int s, qint64 w, qint64 h) {
  qint64 left, right, top, bottom;
  if (w <= s && h <= s) {
    left = (2 * qint64(x) + s - w) / 2;
    right = (2 * qint64(x) + s + w) / 2;
    top = (2 * qint64(y) + s - h) / 2;
    bottom = (2 * qint64(y) + s + h) / 2;
  } else if (w >= h) {
    const qint64 d = w > 0 ? s * h / w : 0;
    left = x;
    right = qint64(x) + s;
    top = (2 * qint64(y) + s - d) / 2;
    bottom = (2 * qint64(y) + s + d) / 2;
  } else {
    const qint64 d = h > 0 ? s * w / h : 0;
    top = y;
    bottom = qint64(y) + s;
    left = (2 * qint64(x) + s - d) / 2;
    right = (2 * qint64(x) + s + d) / 2;
  }
  return QRectF(left, top, right - left, bottom - top);
}

// The name part of a path, or empty when it has none or it does not fit 255 bytes.
QString NamePart(const QString& path) {
  char buffer[256];
  std::memset(buffer, 0, sizeof buffer);
  const std::string utf8 = getStdString(path);
  ZT_LOGGED(ZtBase_GetFileName(utf8.c_str(), buffer, sizeof buffer));
  return QString::fromUtf8(buffer);
}

}  // namespace

void ZtImgThumb::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(250, 250, 250));
  const int s = m_itemSize;
  const int t = m_itemTextHeight;
  const int n = static_cast<int>(m_frontItems.size());
  // The cache folder is read once per paint: painting runs on every mouse move.
  const QString cachePath = n > 0 ? Dialog_ClrCache::getCachePath() : QString();
  const QRect widgetRect = rect();
  const QFont numberFont = TextFont(s / 4);
  const QFont markFont = TextFont(10);
  const QFont nameFont = TextFont(8);
  auto cellOf = [&](int i) { return m_showThumb && i >= 0 && i < n ? cellRect(i) : QRect(); };

  for (int i = 0; m_showThumb && i < n; ++i) {
    const QRect cell = cellRect(i);
    if (!cell.intersects(widgetRect)) continue;
    const int x = cell.x();
    const int y = cell.y();
    const ZtImgThumbItem* item = m_frontItems[i];
    ZT_LOGGED(ZtBase_EnterLock(m_itemsLock));
    const QImage* picture = nullptr;
    qint64 w = 0;
    qint64 h = 0;
    if (item->image) {
      picture = item->image;
      w = item->width;
      h = item->height;
    } else if (m_itemImage && m_defItemImage) {
      picture = m_itemImage;
      w = m_defItemImage->width();
      h = m_defItemImage->height();
    }
    if (picture && !picture->isNull())
      painter.drawImage(TargetRect(x, y, s, w, h), *picture, QRectF(0, 0, picture->width(), picture->height()));
    ZT_LOGGED(ZtBase_LeaveLock(m_itemsLock));

    const QRect square(x, y, s, s);
    painter.setFont(numberFont);
    painter.setPen(QColor(0, 0, 0, 100));
    painter.drawText(square, Qt::AlignCenter, QString::asprintf("%d", i + 1));
    painter.setPen(QColor(0, 0, 0));
    if (!cachePath.isEmpty() && item->fileName.indexOf(cachePath) == 0) {
      painter.setFont(markFont);
      painter.drawText(QRect(x, y, 20, 20), Qt::AlignCenter, QStringLiteral("*"));
    }
    if (t > 0) {
      painter.setFont(nameFont);
      painter.drawText(QRect(x, y + s, s, t), Qt::AlignCenter, NamePart(item->fileName));
    }
    if (item->select) painter.fillRect(cell, QColor(0, 0, 0, 128));
  }

  if (m_moveItem >= 0 && m_moveItem < n && !m_frontItems[m_moveItem]->select)
    painter.fillRect(cellOf(m_moveItem), QColor(0, 0, 0, 64));
  if (m_pressItem >= 0 && m_pressItem < n && !m_frontItems[m_pressItem]->select)
    painter.fillRect(cellOf(m_pressItem), QColor(0, 0, 0, 96));
  if (m_currItem >= 0 && m_currItem < n && m_showThumb) {
    const QRect cell = cellOf(m_currItem);
    painter.setPen(QPen(QColor(0, 0, 0, 128)));
    painter.setBrush(Qt::NoBrush);
    const QRect outline(cell.x(), cell.y(), s - 1, s + t - 1);
    painter.drawRects(&outline, 1);
  }
  const int left = Round(m_showRect.left);
  const int top = Round(m_showRect.top);
  if (m_insertValid) {
    painter.setPen(QPen(QBrush(QColor(0, 0, 0, 128), Qt::SolidPattern), 3.0, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin));
    painter.drawLine(QLine(m_insertP1 + QPoint(left, top), m_insertP2 + QPoint(left, top)));
  }
  if (m_bandShown)
    painter.fillRect(QRect(m_bandLeft + left, m_bandTop + top, m_bandRight - m_bandLeft, m_bandBottom - m_bandTop),
                     QColor(0, 0, 0, 128));
  m_scroll.DrawScroll(painter, size(), content());
}
