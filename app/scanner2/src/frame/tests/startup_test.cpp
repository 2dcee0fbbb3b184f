// Start-up: language from configuration and command line, translations and code pages, centring.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include "frame/app_startup.h"

namespace {

// Checks the start-up decisions that can be computed without a window: which language applies,
// which translation files and code page belong to it, and where a window of a given size is
// placed. Each test feeds a table or a few fixed values to one function and compares the result.
// The translation test also loads the named resources and looks up texts in them, so a wrong path
// or a missing entry fails here.
TEST(AppStartup, LanguageFromStoredValueAndArguments) {
  // The last argument starting with exactly "-language=" wins over the stored value. An empty or
  // unknown language, from either source, gives chinese and not the other source's value; the
  // comparison is case-sensitive, so "English" is unknown.
  struct Case {
    QString stored;
    QStringList args;
    QString expected;
  } cases[] = {
      {"chinese", {"WexaScan", "-language=english"}, "english"},
      {"english", {"WexaScan"}, "english"},
      {"english", {"WexaScan", "-language="}, "chinese"},
      {"english", {"WexaScan", "-language=french"}, "chinese"},
      {"chinese", {"WexaScan", "-language=vietnam", "-language=chinese-trad"}, "chinese-trad"},
      {"english", {"WexaScan", "--language=vietnam"}, "english"},
      {"english", {"WexaScan", "x-language=vietnam"}, "english"},
      {"English", {"WexaScan"}, "chinese"},
      {"", {"WexaScan"}, "chinese"},
      {"vietnam", {"-language=english"}, "vietnam"},  // the program's own name is not an argument
  };
  for (const Case& c : cases)
    EXPECT_EQ(resolveLanguage(c.stored, c.args), c.expected) << c.stored.toStdString() << " " << c.args.join(' ').toStdString();
}

TEST(AppStartup, TranslationsAndCodePages) {
  struct Case {
    QString language;
    QString qtFile;
    QString appFile;
    int codePage;
    QString openText;
  } cases[] = {
      {"chinese", ":translation/qt_zh_CN.qm", ":translation/Scanner_zh_CN.qm", 936, QString::fromUtf8("打开...")},
      {"chinese-trad", ":translation/qt_zh_TW.qm", ":translation/Scanner_zh_TW.qm", 950, QString::fromUtf8("開啟...")},
      {"english", "", ":translation/Scanner_zh_EN.qm", 20127, "Open..."},
      {"vietnam", "", ":translation/Scanner_zh_VN.qm", 1258, QString::fromUtf8("Mở...")},
  };
  for (const Case& c : cases) {
    const LanguageResources resources = languageResources(c.language);
    EXPECT_EQ(resources.qtFile, c.qtFile);
    EXPECT_EQ(resources.appFile, c.appFile);
    EXPECT_EQ(resources.codePage, c.codePage);
    // An empty name means that the language has no Qt translation file of its own, as for english
    // and vietnam.
    if (!c.qtFile.isEmpty()) {
      QTranslator qt;
      EXPECT_TRUE(qt.load(c.qtFile)) << c.qtFile.toStdString();
    }
    QTranslator app;
    // Fatal, unlike the check of the Qt file, because the lookups below need this translation.
    ASSERT_TRUE(app.load(c.appFile)) << c.appFile.toStdString();
    EXPECT_EQ(app.translate("MainWindow", "act_open"), c.openText);
    // QTranslator gives an empty text for an entry it does not have, so this catches a missing
    // one.
    EXPECT_FALSE(app.translate("Widget_StatusBar", "zoom").isEmpty());
  }
  QTranslator english;
  ASSERT_TRUE(english.load(":translation/Scanner_zh_EN.qm"));
  EXPECT_EQ(english.translate("MainWindow", "act_simpCN"), QString::fromUtf8("简体中文"));
  EXPECT_EQ(english.translate("MainWindow", "Scan"), "Scanning software");
}

TEST(AppStartup, CentredOnTheFullScreen) {
  // Half of the space left over on each axis: (1920 - 950) / 2 = 485 and (1080 - 720) / 2 = 180.
  EXPECT_EQ(centredPosition(QSize(1920, 1080), QSize(950, 720)), QPoint(485, 180));
  EXPECT_EQ(centredPosition(QSize(1024, 768), QSize(800, 600)), QPoint(112, 84));
  EXPECT_EQ(centredPosition(QSize(801, 601), QSize(800, 600)), QPoint(0, 0));  // integer division
}

}  // namespace
