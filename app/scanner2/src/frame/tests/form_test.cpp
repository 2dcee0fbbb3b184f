// The main window's form: 57 actions in order with icons and check states, menus, containers, page box.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFocusEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QRegExpValidator>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QtTest/QTest>

#include "frame/ZtLineEdit.h"
#include "ui_mainwindow.h"

namespace {

// Builds the main window's form on a bare QMainWindow and compares it with tables of what it must
// contain. This list is the expected creation order of the named actions and also drives the icon
// check, so an action added to the form has to be entered here at the same position. The fixture
// installs the English translation before it builds the form, and the tests then compare English
// texts. The page box cases create their own ZtLineEdit and need no form.
const char* const kActions[] = {
    "act_open", "act_insert", "act_save", "act_saveAs", "act_Export", "act_closeFile", "act_closeAll",
    "act_imageInfo", "act_exit", "act_scannerSettings", "act_acquire", "act_acquireSingle", "act_acquireInto",
    "act_fullscreen", "act_fitWindowSize", "act_fitWindowWidth", "act_realSize", "act_zoomIn", "act_zoomOut",
    "act_toolBar", "act_statusBar", "act_thumbnailBar", "act_colorInfo", "act_previous", "act_next", "act_first",
    "act_last", "act_openPageNum", "act_previousPage", "act_nextPage", "act_firstPage", "act_lastPage",
    "act_adjust", "act_90Left", "act_90Right", "act_180", "act_multiRotate", "act_autoCrop", "act_signIn",
    "act_passwordChange", "act_signOut", "act_log", "act_clrCache", "act_consume", "act_help", "act_about",
    "act_insertFromScanner", "act_clearRoller", "act_imageEdit", "act_sortPages", "act_autoSave",
    "actionact_update", "act_feedback", "act_device_log", "act_driver_log", "act_deleteFile",
    "act_selectDevice"};

class AppForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here ends SetUp, and the test body is then skipped, so no test runs on a
    // form that was not built.
    ASSERT_TRUE(english_.load(":translation/Scanner_zh_EN.qm"));
    QCoreApplication::installTranslator(&english_);
    // The translator has to be installed by now, since the texts set here are looked up at this
    // moment.
    ui_.setupUi(&window_);
  }
  // The application object outlives the test, so the translator is taken out again and later tests
  // start without it.
  void TearDown() override { QCoreApplication::removeTranslator(&english_); }
  QTranslator english_;
  QMainWindow window_;
  Ui::MainWindow ui_;
};

TEST_F(AppForm, ActionsInOrderWithIconsChecksAndNoShortcuts) {
  // Direct children come back in the order of their creation. Actions that belong to the menus
  // themselves, such as separators and a menu's own title action, are children of the menu and
  // stay out.
  const QList<QAction*> actions = window_.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
  QStringList named;
  for (QAction* action : actions)
    if (!action->objectName().isEmpty()) named << action->objectName();
  // Must be fatal: with fewer names the index loop below would read past the end of the list.
  ASSERT_EQ(named.size(), 57);
  for (int i = 0; i < 57; ++i) EXPECT_EQ(named[i], kActions[i]);
  // Runs over all direct actions, including those without an object name that the list above
  // leaves out.
  for (QAction* action : actions) {
    EXPECT_TRUE(action->shortcut().isEmpty()) << action->objectName().toStdString();
    EXPECT_TRUE(action->isEnabled());
  }
  const QStringList withIcon = {"act_open", "act_save", "act_saveAs", "act_closeFile", "act_closeAll",
                                "act_deleteFile", "act_scannerSettings", "act_acquire", "act_acquireInto",
                                "act_fullscreen", "act_fitWindowSize", "act_fitWindowWidth", "act_realSize",
                                "act_zoomIn", "act_zoomOut", "act_previous", "act_next", "act_previousPage",
                                "act_nextPage", "act_adjust", "act_90Left", "act_90Right", "act_autoCrop",
                                "act_imageEdit", "act_sortPages", "act_signIn", "act_help"};
  for (const char* name : kActions) {
    QAction* action = window_.findChild<QAction*>(name);
    ASSERT_TRUE(action);
    // Works both ways: a listed action must have an icon, and an action that is not listed must
    // have none.
    EXPECT_EQ(!action->icon().isNull(), withIcon.contains(name)) << name;
    if (withIcon.contains(name)) {
      // A QIcon made from a file name is not null even when the file cannot be read, so only a
      // rendered pixmap proves that the picture is there.
      EXPECT_FALSE(action->icon().pixmap(24).isNull()) << name;
    }
  }
  // QPixmap has no comparison of its own; as QImage the pictures are compared pixel by pixel. The
  // three closing and deleting actions must show the same one.
  const QImage close = ui_.act_closeFile->icon().pixmap(24).toImage();
  EXPECT_EQ(ui_.act_closeAll->icon().pixmap(24).toImage(), close);
  EXPECT_EQ(ui_.act_deleteFile->icon().pixmap(24).toImage(), close);
  struct Check {
    QAction* action;
    bool checked;
  } checks[] = {{ui_.act_toolBar, true}, {ui_.act_statusBar, true}, {ui_.act_thumbnailBar, true},
                {ui_.act_colorInfo, false}, {ui_.act_autoSave, false}};
  for (const Check& c : checks) {
    EXPECT_TRUE(c.action->isCheckable());
    EXPECT_EQ(c.action->isChecked(), c.checked);
  }
  EXPECT_FALSE(ui_.act_open->isCheckable());
  EXPECT_EQ(ui_.act_open->text(), "Open...");
  EXPECT_EQ(ui_.actionact_update->text(), "Check for updates...");
}

TEST_F(AppForm, MenusAndContainers) {
  QStringList titles;
  for (QAction* entry : ui_.menubar->actions()) titles << entry->text();
  EXPECT_EQ(titles, QStringList({"File", "Scan", "View", "Page", "Image", "User", "Information"}));
  QStringList user;
  // Separators have no object name to compare, so each is written as "-" and the grouping of the
  // menu is checked along with its order.
  for (QAction* entry : ui_.menu_user->actions()) user << (entry->isSeparator() ? "-" : entry->objectName());
  EXPECT_EQ(user, QStringList({"act_signIn", "act_passwordChange", "act_signOut", "-", "act_log", "act_device_log",
                               "act_driver_log", "-", "act_clrCache", "-", "act_consume", "act_clearRoller"}));
  EXPECT_EQ(ui_.menu_Rotate->title(), "Rotate");
  // Rotate is a submenu of the image menu, which is why it is missing from the menu bar titles
  // above.
  EXPECT_EQ(ui_.menu_Rotate->parent(), ui_.menu_image);
  EXPECT_TRUE(ui_.menu_file->toolTipsVisible());
  EXPECT_EQ(window_.size(), QSize(800, 600));
  EXPECT_EQ(window_.contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_EQ(ui_.dockWidget->features(), QDockWidget::NoDockWidgetFeatures);
  EXPECT_EQ(window_.dockWidgetArea(ui_.dockWidget), Qt::LeftDockWidgetArea);
  EXPECT_EQ(window_.toolBarArea(ui_.toolBar), Qt::TopToolBarArea);
  EXPECT_TRUE(ui_.toolBar->actions().isEmpty());
  EXPECT_EQ(ui_.toolBar->windowTitle(), "Toolbar");
  EXPECT_EQ(ui_.verticalLayout->contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST(AppPageBox, FocusKeepsThePageNumberSelected) {
  // On focus the box keeps what stands before the slash and selects it: "3/12" becomes "3", a text
  // without a slash stays whole, and "/4" leaves nothing.
  struct Case {
    QString before;
    QString after;
  } cases[] = {{"3/12", "3"}, {"7", "7"}, {"", ""}, {"/4", ""}};
  for (const Case& c : cases) {
    ZtLineEdit box;
    box.setText(c.before);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    // The event is delivered directly and handled before the call returns, so the box needs
    // neither a visible window nor real keyboard focus.
    QCoreApplication::sendEvent(&box, &focus);
    EXPECT_EQ(box.text(), c.after);
    EXPECT_EQ(box.selectedText(), c.after);
  }
}

TEST(AppPageBox, ValidatorTakesDigitsCommasAndDashes) {
  // The pattern needs no leading "^", because QRegExpValidator matches the whole input anyway.
  QRegExpValidator validator(QRegExp("[0-9,-]+$", Qt::CaseSensitive, QRegExp::RegExp));
  ZtLineEdit box;
  box.setValidator(&validator);
  // The keys arrive one at a time, so only the rejected "a" is dropped and typing goes on after
  // it.
  QTest::keyClicks(&box, "12a,3-4");
  EXPECT_EQ(box.text(), "12,3-4");
}

}  // namespace
