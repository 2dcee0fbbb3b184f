// Start-up of WexaScan in the order the program relies on: log, language pack, language, translators, window.
#include "frame/app_startup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTranslator>
#include <memory>

#include "frame/app_cfg.h"
#include "frame/app_log.h"
#include "mainwindow/mainwindow.h"
#include "tarlumo.h"

namespace {
const QString kLanguageArgument = "-language=";
}

QString resolveLanguage(const QString& stored, const QStringList& arguments) {
  QString language = stored;
  // Each match replaces the one before, and the check below sees only the survivor: with "english"
  // stored and "-language=french" given, the result is "chinese", not the stored "english".
  for (int i = 1; i < arguments.size(); ++i)
    if (arguments[i].startsWith(kLanguageArgument, Qt::CaseSensitive)) language = arguments[i].mid(kLanguageArgument.size());
  if (language != "english" && language != "chinese-trad" && language != "vietnam") language = "chinese";
  return language;
}

LanguageResources languageResources(const QString& language) {
  if (language == "english") return {QString(), ":translation/Scanner_zh_EN.qm", LANG_CODE_PAGE_EN};
  if (language == "chinese-trad") return {":translation/qt_zh_TW.qm", ":translation/Scanner_zh_TW.qm", LANG_CODE_PAGE_ZH_TW};
  if (language == "vietnam") return {QString(), ":translation/Scanner_zh_VN.qm", LANG_CODE_PAGE_VI};
  return {":translation/qt_zh_CN.qm", ":translation/Scanner_zh_CN.qm", LANG_CODE_PAGE_ZH_CN};
}

// A 1000x700 window on a 1920x1080 screen lands at (460, 190). A window larger than the screen
// gets negative coordinates, so it overhangs equally on both sides.
QPoint centredPosition(const QSize& screen, const QSize& window) {
  return QPoint((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

int wexaScanMain(int argc, char** argv) {
  auto app = std::make_unique<QApplication>(argc, argv);
  g_hLog = EnableLog(0, g_productName, kAppLogModule);
  lang_initialize(nullptr);

  const QString language = resolveLanguage(getCfgValue("global", "language", QString("chinese")), app->arguments());
  // Writing the checked language back makes a command-line choice the stored one for the next run,
  // and replaces an unknown stored text with "chinese".
  saveCfgValue("global", "language", language);

  auto qtTranslator = std::make_unique<QTranslator>();
  auto appTranslator = std::make_unique<QTranslator>();
  const LanguageResources resources = languageResources(language);
  // Qt searches the translator installed last first, so the program's texts win over Qt's own.
  // Both are installed before the window is built, because tr() looks a text up at the moment it
  // is called. installTranslator takes no ownership.
  if (!resources.qtFile.isEmpty() && qtTranslator->load(resources.qtFile)) app->installTranslator(qtTranslator.get());
  if (appTranslator->load(resources.appFile)) app->installTranslator(appTranslator.get());
  lang_set_code_page(resources.codePage);

  auto window = std::make_unique<MainWindow>(language, nullptr, true);
  if (QScreen* screen = QGuiApplication::primaryScreen()) window->move(centredPosition(screen->size(), window->size()));
  window->show();
  const int result = app->exec();

  // The handle is zeroed before the window goes, so log calls made during its destruction write
  // nothing. The application object goes last, since widgets must not outlive it.
  DisableLog(g_hLog);
  g_hLog = nullptr;
  window.reset();
  appTranslator.reset();
  qtTranslator.reset();
  app.reset();
  return result;
}
