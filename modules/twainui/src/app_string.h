// Text helpers shared with the scan application: Qt strings to UTF-8 standard strings and back.
#ifndef APP_STRING_H
#define APP_STRING_H

#include <string>

#include <QByteArray>
#include <QString>

// The UTF-8 bytes of `text`.
inline std::string getStdString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

// The suite's texts are UTF-8 already: an unchanged copy.
inline std::string StdStringToUtf8(const std::string& text) { return text; }

#endif
