// Feedback form: required fields, and a failed submission that keeps the dialog and its texts.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "admin/dialog_feedback.h"
#include "admin_test_util.h"
#include "frame/version_dll.h"

namespace {

// Drives the feedback dialog by clicking its real buttons, once without a bound library and once
// with the test library. The dialog is shown with open(), which returns at once, while each
// message box blocks inside click() until the Answerer's timer confirms it. The messages are
// therefore complete and in order when they are compared.
TEST(AdminFeedback, RequiredFieldsAndAFailedSubmission) {
  VersionDll unbound;  // no library beside the test program
  ASSERT_FALSE(unbound.IsValid());
  Dialog_Feedback dialog(&unbound);
  dialog.open();
  admin_test::Answerer answer;
  dialog.findChild<QPushButton*>("pbtn_submit")->click();
  // A blank and a line break are enough to pass the comment check, so the second click stops at
  // the missing contact.
  dialog.findChild<QTextEdit*>("textEdit")->setPlainText(" \n");
  dialog.findChild<QPushButton*>("pbtn_submit")->click();
  dialog.findChild<QLineEdit*>("lineEdit")->setText("office@example.org");
  dialog.findChild<QPushButton*>("pbtn_submit")->click();
  EXPECT_EQ(answer.messages, (QStringList{"Comments and suggestions cannot be empty.",
                                          "The contact information column cannot be empty.", "submit failed."}));
  // The failed submission must leave the window open with both texts unchanged.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.findChild<QTextEdit*>("textEdit")->toPlainText(), " \n");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("lineEdit")->text(), "office@example.org");
}

TEST(AdminFeedback, SentThroughTheLibrary) {
  VersionDll service;
  ASSERT_EQ(service.LoadFrom(WEXA_TEST_VERSION_LIBRARY), 0);
  Dialog_Feedback dialog(&service);
  dialog.open();
  admin_test::Answerer answer;
  dialog.findChild<QTextEdit*>("textEdit")->setPlainText("Scanner works well");
  // A single blank is accepted as a contact.
  dialog.findChild<QLineEdit*>("lineEdit")->setText(" ");
  dialog.findChild<QPushButton*>("pbtn_submit")->click();
  EXPECT_EQ(answer.messages, QStringList{"submit succeed."});
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
