// The program's one logging category: its debug lines stay off unless QT_LOGGING_RULES turns them on.
#pragma once

#include <QLoggingCategory>

// Defined inline here rather than by Q_LOGGING_CATEGORY in a source so that every library of the program
// (the app library, its tests) shares one category without a source of its own. Debug lines are off by
// default so that a normal scan prints nothing; "QT_LOGGING_RULES=wexa.*=true" brings them back.
inline const QLoggingCategory &lcWexaScan() {
  static const QLoggingCategory category("wexa.scan", QtWarningMsg);
  return category;
}
