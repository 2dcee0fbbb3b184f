// Message boxes that name files and folders: the labels are widened so that a path stays on one line.
#ifndef MESSAGE_PATHS_H
#define MESSAGE_PATHS_H

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QTextLayout>
#include <QVector>
#include <algorithm>

// Widest a label is made for a path (pixels); a line that needs more wraps.
constexpr int kWholePathWidth = 800;

// Where the paths of `text` stand: each run between blanks that holds a slash, as (start, length). Rich
// text (the About box's) names no path: its slashes close tags.
inline QVector<QPair<int, int>> pathsIn(const QString& text) {
  QVector<QPair<int, int>> paths;
  if (Qt::mightBeRichText(text)) return paths;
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
// `limit`, the widest the label may be, the path alone on a line (it then follows a break). 0 without a
// path.
inline int widthForPaths(const QString& text, const QFontMetrics& metrics, int limit = kWholePathWidth) {
  int needed = 0;
  for (const QPair<int, int>& path : pathsIn(text)) {
    const int lineStart = text.lastIndexOf('\n', path.first) + 1;
    // The breaker wants a little more than the glyphs' advance (the last glyph's overhang, rounding).
    const int margin = metrics.averageCharWidth();
    const int whole = metrics.horizontalAdvance(text.mid(lineStart, path.first + path.second - lineStart)) + margin;
    const int alone = metrics.horizontalAdvance(text.mid(path.first, path.second)) + margin;
    needed = std::max(needed, whole <= limit ? whole : alone);
  }
  return std::min(needed, limit);
}

// `text` with a line break in place of the blank before each path that would not fit, with everything
// before it on its line, within `limit`: the line breaker breaks after any slash of a path that runs past
// the label's edge, so such a path must begin a line of its own to stay whole.
inline QString breakBeforeLongPaths(const QString& text, const QFontMetrics& metrics, int limit) {
  QString broken = text;
  const QVector<QPair<int, int>> paths = pathsIn(text);
  for (auto path = paths.rbegin(); path != paths.rend(); ++path) {
    const int lineStart = text.lastIndexOf('\n', path->first) + 1;
    if (path->first == lineStart) continue;
    const int margin = metrics.averageCharWidth();
    const int whole = metrics.horizontalAdvance(text.mid(lineStart, path->first + path->second - lineStart)) + margin;
    if (whole > limit && text.at(path->first - 1) == ' ') broken[path->first - 1] = '\n';
  }
  return broken;
}

// The widest line of `text` as it stands, unwrapped.
inline int widestLine(const QString& text, const QFontMetrics& metrics) {
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// A box's texts wrap at widths that break a path after a slash ("/tmp/" above "out/scan.pdf" reads as
// two names): its labels get minimum widths that keep the paths whole. The informative text always
// wraps, at the box's width, which a minimum width widens. The text wraps only when a line of it with
// the icon is wider than the box's soft limit (half the screen, at most 500 pixels), and then at its
// minimum width; a minimum below that limit would keep it from wrapping at all and cut it, so the width
// given is above the limit. Both stay within Qt's hard limit (the screen less 480 pixels, or all of a
// small screen) and kWholePathWidth.
inline int screenWidthOf(const QWidget& widget) {
  const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().width() : 1024;
}

// The widest a message box's label may be made on the widget's screen.
inline int widestLabelFor(const QWidget& widget) {
  const int screenWidth = screenWidthOf(widget);
  const int hardLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
  return std::min(hardLimit - 100, kWholePathWidth);
}

inline void keepPathsWhole(QMessageBox& box) {
  const QFontMetrics metrics(box.font());
  const int softLimit = std::min(screenWidthOf(box) / 2, 500);
  const int widest = widestLabelFor(box);
  constexpr int kAroundText = 100;  // the icon and the margins beside the text
  QString sheet;
  // On a narrow screen the label cannot grow to hold a long line up to the end of its path: the path
  // then goes to a line of its own.
  box.setText(breakBeforeLongPaths(box.text(), metrics, widest));
  if (!box.informativeText().isEmpty()) box.setInformativeText(breakBeforeLongPaths(box.informativeText(), metrics, widest));
  const int text = widthForPaths(box.text(), metrics, widest);
  if (text > 0 && widestLine(box.text(), metrics) + kAroundText > softLimit) {
    const int width = std::min(std::max(text, softLimit + 1), widest);
    if (width > softLimit) sheet += QString("QLabel#qt_msgbox_label{min-width: %1px;}").arg(width);
  }
  const int informative = widthForPaths(box.informativeText(), metrics, widest);
  if (informative > 0) sheet += QString("QLabel#qt_msgbox_informativelabel{min-width: %1px;}").arg(informative);
  if (!sheet.isEmpty()) box.setStyleSheet(sheet);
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
    if (metrics.horizontalAdvance(label.text().mid(path.first, path.second)) + metrics.averageCharWidth() >
        widestLabelFor(label))
      continue;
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
