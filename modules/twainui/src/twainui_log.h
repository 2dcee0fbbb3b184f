// The user-interface library's one logging category: its debug lines stay off unless QT_LOGGING_RULES turns them on.
#pragma once

#include <QLoggingCategory>

// Inline so that the library's parts (dialogs, tools, the abnormal-page picker) share one category without
// a source of their own. Debug lines are off by default; "QT_LOGGING_RULES=wexa.*=true" brings them back.
inline const QLoggingCategory &lcWexaTwainUi() {
  static const QLoggingCategory category("wexa.twainui", QtWarningMsg);
  return category;
}
