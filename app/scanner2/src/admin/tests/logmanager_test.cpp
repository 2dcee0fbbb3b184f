// Log manager over the log library: the module list, export and clear with honest results.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QListWidget>
#include <QPushButton>

#include "admin/dialog_logmanager.h"
#include "admin_test_util.h"
#include "app_test_sandbox.h"

namespace {

std::string logFolder() {
  std::string folder = getenv("WEXA_LOG_DIR");
  if (folder.back() != '/') folder += '/';
  return folder;
}

// Answers the save-file dialog with `path`, message boxes with OK.
admin_test::Answerer exportTo(const QString& path) {
  return admin_test::Answerer([path](QWidget* w) {
    auto* files = qobject_cast<QFileDialog*>(w);
    if (!files) return;
    files->selectFile(path);
    // selectFile leaves the name alone while its field has the focus, which the dialog may have
    // taken by then: the name is typed into the field itself.
    if (auto* name = files->findChild<QLineEdit*>("fileNameEdit")) name->setText(QFileInfo(path).fileName());
    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
  });
}

TEST(AdminLogManager, ListsExportsAndClears) {
  const std::string logs = logFolder();
  app_test::writeFile(logs + "app.log", "second\n");
  app_test::writeFile(logs + "app.0.log", "first\n");
  app_test::writeFile(logs + "backend.log", "b\n");
  Dialog_LogManager dialog;
  auto* list = dialog.findChild<QListWidget*>("listWidget");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "app");
  EXPECT_TRUE(dialog.findChild<QPushButton*>("btn_export")->isEnabled());

  {
    admin_test::Answerer answer;
    dialog.findChild<QPushButton*>("btn_export")->click();  // nothing selected
    EXPECT_EQ(answer.messages, QStringList{"Please select file in the list."});
  }
  list->setCurrentRow(0);
  const std::string target = app_test::freshFolder("export") + "app-export.log";
  {
    auto answer = exportTo(QString::fromStdString(target));
    dialog.findChild<QPushButton*>("btn_export")->click();
    EXPECT_EQ(answer.messages, QStringList{"Log files export finished."});
  }
  EXPECT_EQ(app_test::readFile(target), "first\nsecond\n");

  // A module file the library cannot read (a folder with a log name): the failure is shown.
  mkdir((logs + "app.9.log").c_str(), 0700);
  {
    auto answer = exportTo(QString::fromStdString(target + ".2"));
    dialog.findChild<QPushButton*>("btn_export")->click();
    ASSERT_EQ(answer.messages.size(), 1);
    EXPECT_TRUE(answer.messages[0].startsWith("Log files export failed")) << answer.messages[0].toStdString();
  }
  {
    admin_test::Answerer answer;
    answer.answerBoxesWith(QMessageBox::Yes);
    dialog.findChild<QPushButton*>("btn_clear")->click();
    ASSERT_EQ(answer.messages.size(), 2);
    EXPECT_EQ(answer.messages[1], "Some log files could not be cleared.");
  }
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(dialog.findChild<QPushButton*>("btn_export")->isEnabled());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(logs + "backend.log")));
  rmdir((logs + "app.9.log").c_str());
  {
    admin_test::Answerer answer;
    answer.answerBoxesWith(QMessageBox::Yes);
    dialog.findChild<QPushButton*>("btn_clear")->click();
    EXPECT_EQ(answer.messages.value(1), "All log files cleared.");
  }
}

TEST(AdminLogManager, NoModules) {
  QDir(QString::fromStdString(logFolder())).removeRecursively();
  Dialog_LogManager dialog;
  EXPECT_EQ(dialog.findChild<QListWidget*>("listWidget")->count(), 0);
  EXPECT_FALSE(dialog.findChild<QPushButton*>("btn_export")->isEnabled());
}

// The log folder is shown whole (as far as half the screen allows), a long home folder included.
TEST(AdminLogManager, TheLogFolderIsShownWhole) {
  Dialog_LogManager dialog;
  dialog.show();
  QCoreApplication::processEvents();
  auto* folder = dialog.findChild<QLineEdit*>("lineEdit_directory");
  ASSERT_NE(folder, nullptr);
  const int text = folder->fontMetrics().horizontalAdvance(folder->text());
  const int most = dialog.screen()->availableGeometry().width() / 2;
  EXPECT_GE(folder->width(), std::min(text + 16, most)) << folder->text().toStdString();
  EXPECT_EQ(folder->toolTip(), folder->text());
}

}  // namespace
