// Start-up of WexaScan: the language of the run, its translations and code page, the window's place.
#ifndef APP_STARTUP_H
#define APP_STARTUP_H

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// The four language codes; any other text falls back to "chinese".
struct LanguageResources {
  QString qtFile;   // Qt's own translation, empty when none
  QString appFile;  // the program's translation
  int codePage;
};

// Stored language, overridden by the last argument that starts with "-language=" (arguments[0] is the
// program), then checked against the four codes (exact, case-sensitive).
QString resolveLanguage(const QString& stored, const QStringList& arguments);
LanguageResources languageResources(const QString& language);
// Top-left corner that centres a window on a screen of the given full size (integer division).
QPoint centredPosition(const QSize& screen, const QSize& window);

// The program: application, log, language pack, language, translators, main window, event loop.
int wexaScanMain(int argc, char** argv);

#endif
