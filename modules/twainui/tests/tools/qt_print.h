// Readable GoogleTest output for the Qt values the tools' tests compare.
#ifndef TWAINUI_TOOLS_QT_PRINT_H
#define TWAINUI_TOOLS_QT_PRINT_H

#include <ostream>

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// GoogleTest finds these PrintTo overloads by argument-dependent lookup, so failures show readable
// values; they therefore sit in the global namespace beside the Qt types and must be declared
// before the assertions that use them.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[' << l.join("|").toStdString() << ']';
}
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << '(' << p.x() << ',' << p.y() << ')'; }
inline void PrintTo(const QList<QPoint>& l, std::ostream* os) {
  *os << '{';
  for (const QPoint& p : l) PrintTo(p, os);
  *os << '}';
}

#endif
