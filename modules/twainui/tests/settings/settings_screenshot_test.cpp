// The settings dialog in the four languages: translated texts, and screenshots for a look by eye.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>

#include "settings_fixture.h"
#include "tarlumo.h"

namespace settings_test {
namespace {


TEST_F(SettingsTest, FourLanguagesShowTranslatedTextsAndAreGrabbed) {
  struct Case {
    int codePage;
    const char* language;
    const char* about;
    const char* schemes;
  };
  const std::vector<Case> cases = {
      {LANG_CODE_PAGE_ZH_CN, "zh_CN", "关于...", "配置方案管理"},
      {LANG_CODE_PAGE_ZH_TW, "zh_TW", "關於...", "配置方案管理"},
      {LANG_CODE_PAGE_VI, "zh_VN", "Giới thiệu...", "Quản lý cấu hình"},
      {LANG_CODE_PAGE_EN, "zh_EN", "About...", "Configuration schemes"},
  };
  QDir().mkpath(SETTINGS_SHOT_DIR);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    QTranslator translator;
    ASSERT_NO_FATAL_FAILURE(openInLanguage(c.codePage, c.language, translator));
    zt_settingdialog* dialog = openDialog(true);
    dialog->resize(740, 620);
    waitFor([] { return false; }, 100);
    bool about = false;
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) about = about || b->text() == QString::fromUtf8(c.about);
    EXPECT_TRUE(about);
    bool schemes = false;
    for (QGroupBox* g : dialog->findChildren<QGroupBox*>()) schemes = schemes || g->title() == QString::fromUtf8(c.schemes);
    EXPECT_TRUE(schemes);
    const QString file = QString("%1/settings_%2.png").arg(SETTINGS_SHOT_DIR, c.language);
    EXPECT_TRUE(dialog->grab().save(file));
    delete dialog;
    QCoreApplication::removeTranslator(&translator);
  }
  lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
}

// At its own size the dialog shows every widget whole in the language of the longest texts as in
// Chinese: no page needs a horizontal scroll bar and the tab bar needs no scroll buttons.
TEST_F(SettingsTest, EveryPageFitsTheDialogInEnglishAndChinese) {
  const struct {
    int codePage;
    const char* language;
  } cases[] = {{LANG_CODE_PAGE_EN, "zh_EN"}, {LANG_CODE_PAGE_ZH_CN, "zh_CN"}, {LANG_CODE_PAGE_VI, "zh_VN"}};
  QDir().mkpath(SETTINGS_SHOT_DIR);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    QTranslator translator;
    ASSERT_NO_FATAL_FAILURE(openInLanguage(c.codePage, c.language, translator));
    zt_settingdialog* dialog = openDialog(true);
    waitFor([] { return false; }, 100);
    EXPECT_GE(dialog->width(), 740);
    // Nothing was changed: the notice that the settings differ from the default scheme stays hidden.
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == QCoreApplication::translate("zt_settingdialog", "Restore")) {
        EXPECT_FALSE(b->isVisible());
      }
    auto* tabs = dialog->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // A screen narrower than the texts need gets a dialog as wide as the screen with its frame (the
    // offscreen one is 800).
    const int screenWidth = dialog->screen()->availableGeometry().width();
    if (dialog->frameGeometry().width() >= screenWidth) {
      EXPECT_EQ(dialog->frameGeometry().width(), std::max(740, screenWidth));
      delete dialog;
      QCoreApplication::removeTranslator(&translator);
      continue;
    }
    EXPECT_GE(tabs->tabBar()->width(), tabs->tabBar()->sizeHint().width());
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      waitFor([] { return false; }, 50);
      auto* area = qobject_cast<QScrollArea*>(tabs->widget(i));
      ASSERT_NE(area, nullptr);
      EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << tabs->tabText(i).toStdString();
      EXPECT_GE(area->viewport()->width(), area->widget()->sizeHint().width()) << tabs->tabText(i).toStdString();
    }
    tabs->setCurrentIndex(0);
    waitFor([] { return false; }, 50);
    EXPECT_TRUE(dialog->grab().save(QString("%1/settings_fit_%2.png").arg(SETTINGS_SHOT_DIR, c.language)));
    delete dialog;
    QCoreApplication::removeTranslator(&translator);
  }
  lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
}

// On a screen smaller than the texts need (the offscreen screen is 800 by 600) the dialog stays inside the
// screen's free area and the scheme column shows its texts whole; where the screen leaves room for every
// tab, the tab bar needs no scroll buttons.
TEST_F(SettingsTest, DialogStaysOnTheScreenWithItsTextsWhole) {
  const struct {
    int codePage;
    const char* language;
  } cases[] = {{LANG_CODE_PAGE_EN, "zh_EN"}, {LANG_CODE_PAGE_ZH_CN, "zh_CN"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    QTranslator translator;
    ASSERT_NO_FATAL_FAILURE(openInLanguage(c.codePage, c.language, translator));
    zt_settingdialog* dialog = openDialog(true);
    waitFor([] { return false; }, 100);
    const QRect room = dialog->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(dialog->frameGeometry())) << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y()
                                                        << " " << dialog->frameGeometry().width() << "x"
                                                        << dialog->frameGeometry().height();
    auto* box = dialog->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    for (QComboBox* b : dialog->findChildren<QComboBox*>())
      if (b->parentWidget() && qobject_cast<QGroupBox*>(b->parentWidget())) box = b;
    EXPECT_GE(box->width(), box->sizeHint().width()) << box->currentText().toStdString();
    for (QLabel* label : box->parentWidget()->findChildren<QLabel*>())
      if (!label->wordWrap()) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
      }
    for (QPushButton* b : box->parentWidget()->findChildren<QPushButton*>())
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    auto* tabs = dialog->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    if (dialog->frameGeometry().width() < room.width()) {
      EXPECT_GE(tabs->tabBar()->width(), tabs->tabBar()->sizeHint().width());
    }
    EXPECT_TRUE(dialog->grab().save(QString("%1/settings_screen_%2.png").arg(SETTINGS_SHOT_DIR, c.language)));
    delete dialog;
    QCoreApplication::removeTranslator(&translator);
  }
  lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
}

}  // namespace
}  // namespace settings_test
