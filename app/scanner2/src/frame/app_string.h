// Text carried between QString and the UTF-8 byte-string interfaces of the libraries, and the one
// standard form of a file name.
#ifndef APP_STRING_H
#define APP_STRING_H

#include <string>

#include <QString>

// Standard form of a path: every run of '/' collapsed into one; nothing else changes ("." and "..",
// a trailing '/', case and links stay). The standard form must fit 511 UTF-8 bytes: a longer one
// gives an empty text, `*ok` false (when given) and a log line, never a shortened path. Callers
// that go on to write or match files check `ok` (or the empty result) and treat it as a failure.
// Reentrant; touches no file system.
QString getStdFileName(const QString& path, bool* ok = nullptr);

// The UTF-8 bytes of the whole text; an embedded zero character stays in the result.
std::string getStdString(const QString& text);

// The program's texts are UTF-8 already: an unchanged copy.
std::string StdStringToUtf8(const std::string& text);

// A new uuid for the name of a new file or folder: the base library's, or Qt's where that call fails
// (the failure is logged), so that no two names made with it are alike.
QString newUuidText();

#endif
