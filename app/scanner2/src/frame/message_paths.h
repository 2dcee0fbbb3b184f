// Message boxes that name files and folders: the labels are widened so that a path stays on one line.
#ifndef MESSAGE_PATHS_H
#define MESSAGE_PATHS_H

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextLayout>
#include <QVector>
#include <algorithm>

// Widest a label is made for a path (pixels); a line that needs more wraps.
constexpr int kWholePathWidth = 800;

// Where the paths of `text` stand: each run between blanks that holds a slash, as (start, length).
inline QVector<QPair<int, int>> pathsIn(const QString& text) {
  QVector<QPair<int, int>> paths;
  QRegularExpressionMatchIterator words = QRegularExpression("\\S+").globalMatch(text);
  while (words.hasNext()) {
    const QRegularExpressionMatch word = words.next();
    if (word.captured().contains('/')) paths.append({word.capturedStart(), word.capturedLength()});
  }
  return paths;
}

// The width a label needs so that no path of `text` is broken: the line breaker fills a line up to its
// width and then breaks at the last chance, a slash or a hyphen inside a path as readily as a blank, so
// the line must hold everything from its start to the end of the path. Where that is wider than
// kWholePathWidth, the path alone on a line (it then follows a break). 0 without a path.
inline int widthForPaths(const QString& text, const QFontMetrics& metrics) {
  int needed = 0;
  for (const QPair<int, int>& path : pathsIn(text)) {
    const int lineStart = text.lastIndexOf('\n', path.first) + 1;
    // The breaker wants a little more than the glyphs' advance (the last glyph's overhang, rounding).
    const int margin = metrics.averageCharWidth();
    const int whole = metrics.horizontalAdvance(text.mid(lineStart, path.first + path.second - lineStart)) + margin;
    const int alone = metrics.horizontalAdvance(text.mid(path.first, path.second)) + margin;
    needed = std::max(needed, whole <= kWholePathWidth ? whole : alone);
  }
  return std::min(needed, kWholePathWidth);
}

// A box's text wraps at a narrow width that breaks a path after a slash ("/tmp/" above "out/scan.pdf"
// reads as two names): its labels get a minimum width that keeps the paths of its texts whole.
inline void keepPathsWhole(QMessageBox& box) {
  const QFontMetrics metrics(box.font());
  const int width = std::max(widthForPaths(box.text(), metrics), widthForPaths(box.informativeText(), metrics));
  if (width == 0) return;
  box.setStyleSheet(QString("QLabel#qt_msgbox_label, QLabel#qt_msgbox_informativelabel{min-width: %1px;}").arg(width));
}

// Whether the label, laid out at its width as it breaks its lines, keeps every path of its text on one
// line (a path too wide for the widest label is left out).
inline bool pathsStayWhole(const QLabel& label) {
  QString text = label.text();
  text.replace('\n', QChar::LineSeparator);
  QTextLayout layout(text, label.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QVector<int> lineStarts;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(label.width());
    lineStarts.append(line.textStart());
  }
  layout.endLayout();
  const QFontMetrics metrics = label.fontMetrics();
  for (const QPair<int, int>& path : pathsIn(label.text())) {
    if (metrics.horizontalAdvance(label.text().mid(path.first, path.second)) >= kWholePathWidth) continue;
    for (int start : lineStarts)
      if (start > path.first && start < path.first + path.second) return false;
  }
  return true;
}

inline bool pathsStayWhole(const QMessageBox& box) {
  for (const QLabel* label : box.findChildren<QLabel*>())
    if (label->isVisible() && !pathsStayWhole(*label)) return false;
  return true;
}

#endif
