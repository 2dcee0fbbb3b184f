// The main window: construction (tool bar, menus, hidden actions), action states as data, close policy,
// housekeeping, language switching, about text, help paths and result messages.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QUuid>
#include <QWidgetAction>
#include <memory>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "admin/admin_password.h"
#include "app_test_sandbox.h"
#include "dialogs/dialog_clrcache.h"
#include "frame/ZtLineEdit.h"
#include "frame/app_cfg.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow/os_name.h"
#include "mainwindow_test_util.h"
#include "ui_mainwindow.h"

namespace {

// Builds real main windows in the sandbox and checks what they show, allow, ask and leave on the
// disk. The fixture's tests set the window's state through its setters, let it refresh or send it
// an event, and read back actions, boxes and texts; the plain tests call static rules or build
// windows over prepared settings and cache folders. Modal boxes block the calling code, so an
// answerer or a polling timer must be in place before the step that opens one. Settings are shared
// by all windows, so a test stores what it depends on before it builds its window.
class AppMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(english_.load(":translation/Scanner_zh_EN.qm"));
    QCoreApplication::installTranslator(&english_);
    mw_test::BoxAnswerer answerer;  // a missing scanner is told in a box at start
    window_ = new MainWindow("english", nullptr);
  }
  void TearDown() override {
    delete window_;
    QCoreApplication::removeTranslator(&english_);
  }
  QTranslator english_;
  MainWindow* window_ = nullptr;
};

TEST_F(AppMainWindow, ConstructionBuildsTheToolBarMenusAndTitle) {
  EXPECT_EQ(window_->windowTitle(), "Scanning software");
  EXPECT_FALSE(window_->windowIcon().isNull());
  const QList<QAction*> entries = window_->form()->toolBar->actions();
  // Stops here on another count, as the entries are looked up by position below and would
  // otherwise be read past the end or mistaken for each other.
  ASSERT_EQ(entries.size(), 23);
  auto* pageBox = qobject_cast<QWidgetAction*>(entries[18]);
  // Accepts an entry that is no QWidgetAction; the next check settles which widget the tool bar
  // shows there.
  EXPECT_TRUE(pageBox == nullptr || pageBox->defaultWidget() == window_->pageBox());
  EXPECT_EQ(window_->form()->toolBar->widgetForAction(entries[18]), window_->pageBox());
  EXPECT_EQ(entries[19], window_->form()->act_nextPage);
  EXPECT_EQ(entries[2], window_->acquireIntoAction());
  EXPECT_EQ(window_->acquireIntoAction()->text(), "Scan to...");
  EXPECT_EQ(window_->form()->toolBar->widgetForAction(entries[4]), window_->acquireIntoCfgBox());
  // A lower limit only, since the width follows the names of the schemes.
  EXPECT_GE(window_->acquireIntoCfgBox()->width(), 150);  // wider where a scheme's name needs it
  for (QAction* hidden : {window_->form()->act_clearRoller, window_->form()->actionact_update,
                          window_->form()->act_feedback, window_->form()->act_consume})
    EXPECT_FALSE(hidden->isVisible());
  QMenu* language = window_->languageMenu();
  EXPECT_EQ(language->title(), "Language");
  ASSERT_EQ(language->actions().size(), 2);
  EXPECT_EQ(language->actions()[0]->text(), QString::fromUtf8("简体中文"));
  EXPECT_EQ(language->actions()[1]->text(), "English");
  // The language handed to the constructor gets the check mark, and it alone.
  EXPECT_TRUE(language->actions()[1]->isChecked());
  EXPECT_FALSE(language->actions()[0]->isChecked());
  // The language menu is made in code, not in the form, so its place at the end of the info menu
  // is checked here.
  EXPECT_EQ(window_->form()->menu_info->actions().last()->menu(), language);
  EXPECT_EQ(window_->form()->act_autoSave->text(), "Auto save");
  EXPECT_EQ(window_->form()->act_autoSave->toolTip(),
            "Do not show prompt and save the edited images directly when switching images.");
  EXPECT_EQ(window_->pageBox()->width(), 100);
  // The run's cache folder is named after this id, and removeRunCacheFolder takes only names that
  // are UUIDs, so another format would leave the folders behind.
  EXPECT_EQ(QUuid::fromString(window_->runId()).isNull(), false);
}

// Rows of the action-state table, by situation, with an empty page list (mainwindow_thumb_test.cpp has the
// cases with listed pages).
TEST_F(AppMainWindow, ActionStatesFollowTheWindowsState) {
  Ui::MainWindow* ui = window_->form();
  // The window's own device object, kept to be put back after the loop.
  DeviceUser* opened = window_->deviceUser();
  // Never opened: the action states depend on whether the window has a device object at all, so
  // this one is enough to play a connected scanner.
  DeviceUser stand(window_, nullptr, QString());
  struct Case {
    const char* name;
    bool image;
    // The entry in the list, the number of pages in its file and the page shown, which counts from
    // 0: 3 pages at page 1 read "2/3", and 0 pages at -1 read "0/0".
    int index, pages, page;
    bool scanning, admin, device;
    // Only the actions that matter for the situation are listed; others are not checked in that
    // row.
    std::vector<std::pair<QAction*, bool>> expect;
    bool pageBoxShown;
    QString pageBoxText;
  } cases[] = {
      {"nothing", false, -1, 0, -1, false, false, false,
       {{ui->act_open, true}, {ui->act_insert, true}, {ui->act_signIn, true}, {ui->act_save, false},
        {ui->act_saveAs, false}, {ui->act_acquire, false}, {ui->act_log, false}, {ui->act_zoomIn, false},
        {ui->act_previous, false}, {ui->act_fullscreen, false}},
       false, "0/0"},
      {"device open", false, -1, 0, -1, false, false, true,
       {{ui->act_acquire, true}, {ui->act_acquireSingle, true}, {ui->act_acquireInto, true},
        {ui->act_scannerSettings, true}, {ui->act_insertFromScanner, true}, {ui->act_device_log, false},
        {ui->act_driver_log, false}, {ui->act_save, false}, {ui->act_saveAs, false}},
       false, "0/0"},
      {"single page shown", true, 0, 1, 0, false, false, true,
       {{ui->act_save, true}, {ui->act_90Left, true}, {ui->act_180, true}, {ui->act_imageEdit, true},
        {ui->act_autoCrop, true}, {ui->act_adjust, true}, {ui->act_first, false}, {ui->act_previousPage, false},
        {ui->act_acquire, true}, {ui->act_scannerSettings, true}, {ui->act_driver_log, false}},
       false, "1/1"},
      {"three pages at the second", true, 0, 3, 1, false, false, false,
       {{ui->act_previousPage, true}, {ui->act_nextPage, true}, {ui->act_firstPage, true},
        {ui->act_lastPage, true}, {ui->act_save, false}, {ui->act_90Left, false}, {ui->act_imageEdit, false}},
       true, "2/3"},
      {"scanning", true, 0, 1, 0, true, true, true,
       {{ui->act_open, false}, {ui->act_save, false}, {ui->act_saveAs, true}, {ui->act_zoomIn, true},
        {ui->act_acquire, false}, {ui->act_device_log, false}, {ui->act_driver_log, true},
        {ui->act_log, true}, {ui->act_signIn, false}},
       false, "1/1"},
      {"signed in with a device", false, -1, 0, -1, false, true, true,
       {{ui->act_passwordChange, true}, {ui->act_signOut, true}, {ui->act_device_log, true},
        {ui->act_driver_log, true}, {ui->act_signIn, false}, {ui->act_insertFromScanner, true}},
       false, "0/0"},
  };
  // Each row sets all the inputs anew, so no row depends on the one before it and rows can be
  // added or moved freely.
  for (const Case& c : cases) {
    ZtImage image = c.image ? mw_test::makeImage(40, 30) : nullptr;
    // Cleared explicitly for rows without an image, or the page of an earlier row would still be
    // in the view.
    if (image) window_->imageView()->addImage(image); else window_->imageView()->clearImage();
    if (image) ZtBase_DestroyImage(image);
    window_->setCurrentPage(c.index, window_->currentFile(), c.pages, c.page);
    window_->setScanning(c.scanning);
    window_->setAdmin(c.admin);
    window_->swapDeviceUser(c.device ? &stand : nullptr);
    // Called after all the setters, so that the states read below belong to the whole row and not
    // to a mixture with the last one.
    window_->updateActionStatus();
    for (const auto& row : c.expect)
      EXPECT_EQ(row.first->isEnabled(), row.second) << c.name << ": " << row.first->objectName().toStdString();
    EXPECT_EQ(ui->menu_scan->isEnabled(), !c.scanning) << c.name;
    EXPECT_EQ(window_->acquireIntoCfgBox()->isEnabled(), !c.scanning) << c.name;
    // Needs both conditions, unlike the scheme box beside it, which can be set with no scanner
    // connected.
    EXPECT_EQ(window_->acquireIntoAction()->isEnabled(), !c.scanning && c.device) << c.name;
    // The page box is hidden through its tool bar entry, as a tool bar manages the visibility of
    // its widgets by their actions. It is shown only for a file of several pages.
    EXPECT_EQ(ui->toolBar->actions()[18]->isVisible(), c.pageBoxShown) << c.name;
    EXPECT_EQ(window_->pageBox()->text(), c.pageBoxText) << c.name;
  }
  // `stand` is a local of this test, so the window must not be left pointing to it when TearDown
  // deletes the window.
  window_->swapDeviceUser(opened);
  window_->setScanning(false);
}

TEST_F(AppMainWindow, ClosePolicy) {
  {
    // No answerer is set up here: this refusal must come without a box, and one that did open
    // would hang the test.
    window_->setCanClose(false);
    QCloseEvent event;
    // sendEvent delivers at once and leaves the event on the stack, so the window's answer can be
    // read from it. The window is not really closed, which lets the same one serve all four steps.
    QCoreApplication::sendEvent(window_, &event);
    EXPECT_FALSE(event.isAccepted());
    window_->setCanClose(true);
  }
  {
    window_->setScanning(true);
    // Asks for a close without a question. A running scan must refuse even that, and must turn the
    // question on again so that the next attempt asks.
    window_->setAskOnClose(false);
    mw_test::BoxAnswerer answerer(QMessageBox::Ok);
    QCloseEvent event;
    QCoreApplication::sendEvent(window_, &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_TRUE(window_->asksOnClose());
    EXPECT_EQ(answerer.texts, QStringList({"Device is Running!\nPlease finish scanning first."}));
    // Has to be off for the next steps, which would otherwise get the message about the running
    // device.
    window_->setScanning(false);
  }
  {
    mw_test::BoxAnswerer answerer(QMessageBox::No);
    QCloseEvent event;
    QCoreApplication::sendEvent(window_, &event);
    EXPECT_FALSE(event.isAccepted());
    // Nothing is unsaved yet, so the short question is expected; the last step marks the page and
    // gets the longer one.
    EXPECT_EQ(answerer.texts, QStringList({"Are you sure to close?"}));
  }
  {
    window_->setModified(true);
    mw_test::BoxAnswerer answerer(QMessageBox::Yes);
    QCloseEvent event;
    QCoreApplication::sendEvent(window_, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(answerer.texts, QStringList({"There are pictures that have not been saved.\nAre you sure to close?"}));
    EXPECT_EQ(answerer.titles, QStringList({"Question"}));
  }
}

// Enter on the close question: with unsaved pictures it keeps the window (No is the default), with
// nothing unsaved it closes (Yes).
TEST_F(AppMainWindow, EnterOnTheCloseQuestionKeepsUnsavedPictures) {
  struct Case {
    bool modified;
    bool closes;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    window_->setModified(c.modified);
    bool asked = false;
    // Polls from inside the box's own event loop, since sendEvent below does not return until the
    // question is answered.
    QTimer enter;
    enter.setInterval(20);
    QObject::connect(&enter, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      asked = true;
      if (c.modified) {
        // The default is checked only for the case where a careless Enter would lose pictures; the
        // other case is judged by its outcome.
        EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No);
      }
      // Sent to the box and not to a button, so the key reaches whichever button is the default,
      // as it does for a user.
      QTest::keyClick(box, Qt::Key_Return);
    });
    enter.start();
    QCloseEvent event;
    QCoreApplication::sendEvent(window_, &event);
    // Without this check, a window that closed with no question at all would pass the second case.
    EXPECT_TRUE(asked) << c.modified;
    EXPECT_EQ(event.isAccepted(), c.closes) << c.modified;
  }
  window_->setModified(false);
}

TEST_F(AppMainWindow, LanguageSwitchStoresTheCodeForTheNextStart) {
  // Stored to match the running window, so that the first click below really is a choice of the
  // current language.
  saveCfgValue("global", "language", QString("english"));
  {
    mw_test::BoxAnswerer answerer;
    window_->onActEnglishTriggered();  // already the language: only the check marks
    EXPECT_TRUE(answerer.texts.isEmpty());
  }
  {
    mw_test::BoxAnswerer answerer;
    window_->onActVietnamTriggered();
    // The setting changes at once, while the running window keeps its texts.
    EXPECT_EQ(getCfgValue("global", "language", QString()), "vietnam");
    EXPECT_EQ(answerer.texts.size(), 1);
  }
  // The menu has no entry for the language just chosen, so neither mark may stay.
  EXPECT_FALSE(window_->languageMenu()->actions()[0]->isChecked());
  EXPECT_FALSE(window_->languageMenu()->actions()[1]->isChecked());
  EXPECT_EQ(window_->windowTitle(), "Scanning software");  // nothing changes until the next start
}

// The built-in password comes from the installation's settings beside the program; a password stored by an
// earlier version in its scrambled form is kept only as a hash once the window is built.
TEST(AppMainWindowPassword, InstallationDefaultAndAnOldStoredPasswordBecomesAHash) {
  // The test program runs from its sandbox folder: the installation's settings are written beside it.
  const QString settings = QCoreApplication::applicationDirPath() + "/WexaScan.ini";
  // Differs from the password stored below, so that the checks can tell which of the two was
  // taken.
  const QString builtIn = "Install_42";
  app_test::writeFile(settings.toStdString(), "[login]\ndefaultPassword=" + builtIn.toStdString() + "\n");
  {
    mw_test::BoxAnswerer answerer;
    MainWindow window("english", nullptr);
    EXPECT_EQ(window.builtInPassword(), builtIn);
  }
  // Stored between two windows: the one built next finds the old form and replaces it while it
  // starts.
  saveCfgValue("login", "password", AdminPassword::legacyEncrypt("Office_1234"));
  {
    mw_test::BoxAnswerer answerer;
    MainWindow window("english", nullptr);
    EXPECT_EQ(window.builtInPassword(), builtIn);  // still the device login's password
  }
  const QString stored = getCfgValue("login", "password", QString());
  // Read after that window is gone, so this is what really went into the settings.
  EXPECT_TRUE(stored.startsWith("pbkdf2$")) << stored.toStdString();
  // Searches the raw settings file, as the password could also be left under another key than the
  // one read above.
  EXPECT_EQ(app_test::readFile(getCfgFilePath().toStdString()).find("Office_1234"), std::string::npos);
  EXPECT_TRUE(AdminPassword::verify("Office_1234", builtIn));
  // Once a password of its own is stored, the built-in one no longer signs the administrator in;
  // it goes on serving the device login only.
  EXPECT_FALSE(AdminPassword::verify(builtIn, builtIn));
  {
    mw_test::BoxAnswerer answerer;
    MainWindow window("english", nullptr);  // a hash stays as it is
  }
  // The same text as before: a start that took the hash for an old password would hash it again
  // and lock the administrator out.
  EXPECT_EQ(getCfgValue("login", "password", QString()), stored);
  // Lies beside the test program, so if it stayed, windows built by later tests would get this
  // default password too.
  QFile::remove(settings);
}

TEST(AppMainWindowRules, HousekeepingKeepsAllButItsOwnOldFiles) {
  const QString folder = QString::fromStdString(app_test::freshFolder("log"));
  // The capital endings are there because both cleanings compare the name's ending with its case.
  for (const char* name : {"old.log", "old.LOG", "keep.txt", "pkg.exe", "pkg.EXE"})
    app_test::writeFile((folder + name).toStdString(), "x");
  // A folder and a link whose names end like a log, neither of which may be taken for a log file.
  QDir(folder).mkdir("sub.log");
  QFile::link(folder + "keep.txt", folder + "link.log");
  // The age is simulated by moving `now` forward, so no file times need to be changed.
  const QDateTime now = QDateTime::currentDateTime();
  MainWindow::deleteOverdueLogFile(folder, now.addDays(14));
  EXPECT_TRUE(QFile::exists(folder + "old.log"));  // 14 days: kept
  // One day more and the file is gone: 15 is the first age at which a log is deleted.
  MainWindow::deleteOverdueLogFile(folder, now.addDays(15));
  EXPECT_FALSE(QFile::exists(folder + "old.log"));
  for (const char* kept : {"old.LOG", "keep.txt", "sub.log", "pkg.exe"}) EXPECT_TRUE(QFileInfo::exists(folder + kept)) << kept;
  // Asked of the link itself, because exists() follows a link and would tell about keep.txt
  // instead.
  EXPECT_TRUE(QFileInfo(folder + "link.log").isSymLink());
  MainWindow::deleteUpgradePkg(folder);
  EXPECT_FALSE(QFile::exists(folder + "pkg.exe"));
  EXPECT_TRUE(QFile::exists(folder + "pkg.EXE"));
  // A folder that is not there must be passed over without an error, as on a first start.
  MainWindow::deleteOverdueLogFile(folder + "missing/", now);  // nothing to do
}

TEST(AppMainWindowRules, AboutVersionText) {
  struct Case {
    // The system decides the third number: 26320 for UnionTech and UOS, 26321 for Kylin and 26310
    // for any other name in the table, the empty one included.
    const char* os;
    // The last number is the two-digit year times 1000 plus the day of the year: October 15, 2024
    // is day 289 of a leap year, giving 24289. It is not padded, so March 1, 2000 gives 0 * 1000 +
    // 61 = 61.
    QDate date;
    const char* text;
  } cases[] = {{"UnionTech", QDate(2024, 10, 15), "4.52.26320.24289"},
               {"UOS", QDate(2024, 12, 31), "4.52.26320.24366"},
               {"Kylin", QDate(2023, 12, 31), "4.52.26321.23365"},
               {"Debian", QDate(2025, 1, 1), "4.52.26310.25001"},
               {"", QDate(2000, 3, 1), "4.52.26310.61"}};
  for (const Case& c : cases) EXPECT_EQ(MainWindow::versionText(c.os, c.date), c.text) << c.os;
  EXPECT_TRUE(MainWindow::buildDate().isValid());
}

// Help with no program for PDF files (none is set up under the test's platform): the user is told, with
// the manual's path; a missing manual keeps its own message.
TEST_F(AppMainWindow, AManualThatNothingOpensIsReported) {
  const QString manual = QString::fromStdString(app_test::freshFolder("doc")) + "WexaScan_App_Help_manual_EN.pdf";
  // Has to exist: a missing file takes the other branch, with its own message, and is the second
  // case.
  app_test::writeFile(manual.toStdString(), "%PDF-1.4\n");
  struct Case {
    QString file;
    QString message;
  } cases[] = {
      {manual, "The manual could not be opened; no program for PDF files may be set up.\n" + manual},
      {manual + ".gone", "Document missing! It would be deleted or renamed."},
  };
  for (const Case& c : cases) {
    mw_test::BoxAnswerer answerer;
    window_->openManual(c.file);
    EXPECT_EQ(answerer.texts, QStringList{c.message});
    // A single entry, for the single box shown; the second case has no path in its message and
    // must still report true.
    EXPECT_EQ(answerer.pathsWhole, QList<bool>{true}) << "the manual's path is not broken at a slash";
  }
}

// Whether a program takes PDF files is asked of the desktop (xdg-mime) before the manual is handed to
// the opener, which starts even when nothing takes the file; no answer means none, and without the tool
// the opener is left to try.
TEST(AppMainWindowRules, APdfProgramIsAskedForBeforeTheManualIsOpened) {
  const QString bin = QString::fromStdString(app_test::freshFolder("bin"));
  // Kept because the loop replaces the PATH of the whole test process.
  const QByteArray path = qgetenv("PATH");
  const struct {
    const char* answer;  // null: no xdg-mime at all
    bool viewer;
  } cases[] = {{"", false}, {"org.gnome.Evince.desktop", true}, {nullptr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "(no xdg-mime)");
    // Removes the script of the case before, so that the null case really runs without the tool.
    QFile::remove(bin + "xdg-mime");
    if (c.answer) {
      // The script prints the case's answer whatever it is asked. For the empty answer that is a
      // bare line break, which must count as no program.
      app_test::writeFile((bin + "xdg-mime").toStdString(), std::string("#!/bin/sh\necho '") + c.answer + "'\n");
      // Without the execute permission the script could not be started, and the case would turn
      // into the one without the tool.
      QFile::setPermissions(bin + "xdg-mime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The test's folder alone, so an xdg-mime installed on the machine is not found. The script
    // still runs, as /bin/sh is named by its full path and echo is built into the shell.
    qputenv("PATH", bin.toUtf8());
    EXPECT_EQ(MainWindow::hasPdfViewer(), c.viewer);
    // Put back after each case, before anything else in the process looks for a program.
    qputenv("PATH", path);
  }
}

// Texts that sized boxes would cut: the tool bar's scheme box fits its longest name (150 pixels at least),
// the About box is as wide as its title needs.
TEST_F(AppMainWindow, BoxesAreSizedToTheirTexts) {
  QComboBox* box = window_->acquireIntoCfgBox();
  // Long enough to need more than 150 pixels; otherwise the minimum alone would satisfy the first
  // check.
  const QString longName = "Default configuration of the second shift";
  box->addItem(longName);
  window_->fitSchemeBoxWidth();
  // 16 pixels more than the text is the least room asked for beside the name.
  EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(longName) + 16);
  box->removeItem(box->count() - 1);
  // The fit must shrink as well as grow: with the long name gone, the width has to fall below that
  // name's length again.
  window_->fitSchemeBoxWidth();
  EXPECT_GE(box->width(), 150);
  EXPECT_LT(box->width(), box->fontMetrics().horizontalAdvance(longName));
  for (int i = 0; i < box->count(); ++i)
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->itemText(i)) + 16) << box->itemText(i).toStdString();
  QString title;
  int width = 0;
  QTimer probe;
  probe.setInterval(20);
  // on_act_about_triggered blocks until the box closes, so the box is measured and closed from
  // this timer.
  QObject::connect(&probe, &QTimer::timeout, [&] {
    auto* about = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!about) return;
    title = about->windowTitle();
    // Copied out while the box is open, as it cannot be relied on once it has been closed.
    width = about->width();
    about->button(QMessageBox::Ok)->click();
  });
  probe.start();
  window_->on_act_about_triggered();
  EXPECT_EQ(title, "About Scanning software");
  // Measured with the application's font, so the limit moves with the font of the machine that
  // runs the test.
  EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(title) + 160);
}

TEST(AppMainWindowRules, HelpManualsAndSystemName) {
  // Two rules meet here: UnionTech and UOS look under entries/help and other systems under doc,
  // and only English has a manual of its own, so the Vietnamese choice gets the general one.
  EXPECT_EQ(MainWindow::helpManualPath("UnionTech", "vietnam"), "/../../entries/help/WexaScan_App_Help_manual.pdf");
  EXPECT_EQ(MainWindow::helpManualPath("UOS", "english"), "/../../entries/help/WexaScan_App_Help_manual_EN.pdf");
  EXPECT_EQ(MainWindow::helpManualPath("", "english"), "/../doc/WexaScan_App_Help_manual_EN.pdf");
  EXPECT_EQ(MainWindow::helpManualPath("Debian", "chinese"), "/../doc/WexaScan_App_Help_manual.pdf");
  // The double backslashes make \n and \l literal characters, the escapes used in /etc/issue, and
  // only the last \n is a real line break. The first word is the name.
  EXPECT_EQ(osNameFromIssue("Debian GNU/Linux 12 \\n \\l\n"), "Debian");
  EXPECT_EQ(osNameFromIssue(""), "");
  // Depends on the machine, so only the form is checked: a line break left in the name would spoil
  // comparisons such as those for the manual's path.
  EXPECT_FALSE(GetOSName().find('\n') != std::string::npos);
}

TEST(AppMainWindowRules, ResultMessages) {
  QTranslator english;
  // getLogInfo is static and needs no window, but its texts go through translation, so the
  // translator is installed by hand.
  ASSERT_TRUE(english.load(":translation/Scanner_zh_EN.qm"));
  QCoreApplication::installTranslator(&english);
  struct Case {
    ZtResult code;
    const char* text;
  } cases[] = {{2, "Insufficient memory"}, {4, "Insufficient file access permissions"}, {9, "File does not exist"},
               {10, "Failed to load dynamic library"}, {11, "File data error"},
               {0x2001, "Image format processing error"}, {0x3001, "Image processing failed"},
               {0x3002, "OCR initialization error"}, {0x3003, "OCR failed"}, {3, "Failed"}, {1, "Failed"}};
  // Codes without a text of their own, here 1 and 3, fall back to "Failed".
  for (const Case& c : cases) EXPECT_EQ(MainWindow::getLogInfo(c.code), c.text) << c.code;
  // Taken out again so that the tests that follow do not run with this translation.
  QCoreApplication::removeTranslator(&english);
}

TEST(AppMainWindowRules, OnlyThisRunsUuidFolderLeavesTheCache) {
  const QString cache = QString::fromStdString(app_test::freshFolder("Cache"));
  const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // The inner folder makes the run's folder non-empty, so a removal that handles only empty
  // folders would fail.
  QDir(cache).mkpath(run + "/inner");
  QDir(cache).mkpath("other");
  MainWindow::removeRunCacheFolder(cache, "not-a-uuid");
  // An empty name joined to the cache path is the cache folder itself, so it has to be refused or
  // all runs would lose their pages.
  MainWindow::removeRunCacheFolder(cache, "");
  EXPECT_TRUE(QFileInfo::exists(cache + run));
  MainWindow::removeRunCacheFolder(cache, run);
  EXPECT_FALSE(QFileInfo::exists(cache + run));
  // Only the named run goes; what else lies in the cache stays.
  EXPECT_TRUE(QFileInfo::exists(cache + "other"));
  MainWindow::removeRunCacheFolder(QString(), run);  // no cache folder named: nothing
}

// Folders of runs that ended without closing are found at the next start: a live window's folder is
// left alone, an abandoned one without pages goes, and the pages of the others are offered: "Open them"
// takes them into the new window's list (and its folder), "Delete them" removes them, "Keep them for
// later" leaves them for the next start.
TEST(AppMainWindowRules, CacheFoldersOfRunsThatDidNotCloseAreFoundAtStart) {
  const QString cache = QString::fromStdString(app_test::freshFolder("runs")) + "Cache/";
  saveCfgValue("save", "cachePath", cache);
  // Stops if the setting is not in effect, since the windows below would then clean another cache
  // folder than the one prepared here.
  ASSERT_EQ(Dialog_ClrCache::getCachePath(), cache);
  // Makes the folder of a run that ended without closing, with that many pages, and returns its
  // path with a slash at the end.
  auto abandon = [&cache](int pages) {
    const QString folder = cache + QUuid::createUuid().toString(QUuid::WithoutBraces) + "/";
    QDir().mkpath(folder);
    // Written in the order p1, p0 (the names of scanned pages are random).
    const QDateTime written = QDateTime::currentDateTime().addSecs(-60);
    // Counts down, so that the order of writing is the reverse of the order of names: with two
    // pages p1 is dated 59 seconds ago and p0 58.
    for (int i = pages - 1; i >= 0; --i) {
      const QString name = folder + QString("p%1.jpg").arg(i);
      ZtImage page = mw_test::makeImage(40, 30);
      EXPECT_EQ(ZtImgFmt_SaveImage(page, 0, nullptr, name.toUtf8().constData()), 0u);
      ZtBase_DestroyImage(page);
      QFile file(name);
      // The times are set explicitly, a second apart, because files written in quick succession
      // could carry the same time. setFileTime works only on an open file.
      EXPECT_TRUE(file.open(QIODevice::ReadWrite) &&
                  file.setFileTime(written.addSecs(pages - i), QFileDevice::FileModificationTime));
    }
    return folder;
  };
  const struct {
    const char* button;
    int listed;
    // Whether the old folder is still there afterwards. It is gone after "Open them" too, as its
    // pages have moved into the new window's folder.
    bool kept;
  } cases[] = {{"Keep them for later", 0, true}, {"Delete them", 0, false}, {"Open them", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Lives until the end of the case, so its folder is held by a running window while the next
    // one starts.
    std::unique_ptr<MainWindow> live;
    {
      // Ends with this block, before `next` is built, or it would answer the question about old
      // pages in place of the timer.
      mw_test::BoxAnswerer first;  // a missing scanner is told in a box at start
      live = std::make_unique<MainWindow>("english", nullptr);
    }
    const QString liveFolder = cache + live->runId() + "/";
    const QString empty = abandon(0);
    const QString withPages = abandon(2);
    // A folder without an owner file that has not rested long may be a running older program's.
    const QString ownerless = cache + QUuid::createUuid().toString(QUuid::WithoutBraces) + "/";
    QDir().mkpath(ownerless);
    // The abandoned ones have an owner file that no run holds.
    for (const QString& folder : {empty, withPages}) app_test::writeFile((folder + ".owner").toStdString(), "");
    QStringList asked;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&asked, &c] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      // Told apart by its text: any other box is closed and not counted, so the test runs alike
      // with and without a scanner.
      if (!box->text().contains("earlier sessions")) {  // a missing scanner is told too
        box->close();
        return;
      }
      asked << box->text();
      for (QAbstractButton* button : box->buttons())
        if (button->text() == c.button) button->click();
    });
    // The question comes up inside the constructor of `next`, so the timer has to be running
    // before it.
    answering.start(20);
    MainWindow next("english", nullptr);
    answering.stop();
    // One question for the whole start. Asserted, because asked[0] is read next.
    ASSERT_EQ(asked.size(), 1);
    // Two, not three: the owner file beside the pages is not counted as a page. simplified() turns
    // the message's line breaks into spaces, so the check does not depend on where it is wrapped.
    EXPECT_TRUE(asked[0].simplified().startsWith("2 page(s) of earlier sessions that ended without closing are in the cache folder "))
        << asked[0].toStdString();
    EXPECT_TRUE(QFileInfo(liveFolder).isDir()) << "the live window's folder stays";
    EXPECT_FALSE(QFileInfo::exists(empty)) << "nothing of the user's was in it";
    EXPECT_TRUE(QFileInfo(ownerless).isDir()) << "a folder without owner that has not rested stays";
    EXPECT_EQ(QFileInfo::exists(withPages), c.kept);
    const QStringList listed = thumbFileNames(next.imageThumb());
    EXPECT_EQ(listed.size(), c.listed);
    // Guards the indexes; a wrong size has already been reported above.
    if (listed.size() == 2) {  // in the order they were written
      // p1 comes first, which neither sorting by name nor by the random folder would ensure.
      EXPECT_TRUE(listed[0].endsWith("/p1.jpg")) << listed[0].toStdString();
      EXPECT_TRUE(listed[1].endsWith("/p0.jpg")) << listed[1].toStdString();
    }
    // The pages must lie in the new window's own folder, since the old one is removed and the list
    // would otherwise point to files that are gone.
    for (const QString& file : listed) EXPECT_TRUE(file.startsWith(cache + next.runId() + "/")) << file.toStdString();
    // Left in place, these pages would be found again in the next case, which would then be told
    // of 4 pages instead of 2.
    if (c.kept) QDir(withPages).removeRecursively();
  }
}

}  // namespace
