// Administrator password: hashed storage, the old scrambled form and its migration, and both dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "admin/admin_password.h"
#include "admin/dialog_admin.h"
#include "admin/dialog_passwordchange.h"
#include "admin_test_util.h"
#include "app_test_sandbox.h"
#include "frame/app_cfg.h"

namespace {

// Exercises the administrator password from the stored text up to the two dialogs. The store tests
// write the login/password entry and look at it both through getCfgValue and as the raw text of
// the configuration file, which shows what a reader of that file would see. The dialog tests do
// not touch the store: each dialog gets a lambda as its password check, and the test finds the
// widgets by object name and drives them with key strokes, setText and clicks.
std::string configText() { return app_test::readFile(getCfgFilePath().toStdString()); }

TEST(AdminPasswordLegacy, ScrambledFormTable) {
  struct Case {
    const char* password;
    // The lengths follow (n / 4 + 1) * 4: 8 characters give 12, 9 also give 12, 12 give 16 and the
    // empty password gives 4.
    int storedLength;
  } cases[] = {{"abcdefgh", 12}, {"abcdefghi", 12}, {"abcdefghijkl", 16}, {"x0x1x2", 8}, {"", 4}};
  for (const Case& c : cases) {
    const QString stored = AdminPassword::legacyEncrypt(c.password);
    EXPECT_EQ(stored.size(), c.storedLength) << c.password;
    EXPECT_EQ(AdminPassword::legacyDecrypt(stored), c.password);
  }
  // The text fills rows of four, x0x1 and x2~~, with ~ as filler; the columns are then xx, 02, x~
  // and 1~.
  EXPECT_EQ(AdminPassword::legacyEncrypt("x0x1x2"), "xx02x~1~");  // rows read column by column
  EXPECT_EQ(AdminPassword::legacyDecrypt(""), "");
  EXPECT_EQ(AdminPassword::legacyDecrypt(AdminPassword::legacyEncrypt("abcdefgh") + "xy").size(), 8);
}

TEST(AdminPasswordStore, ChangedPasswordIsNotReadableFromTheFile) {
  EXPECT_TRUE(AdminPassword::verify("mirt", "mirt"));  // nothing stored: the installation's default
  EXPECT_FALSE(AdminPassword::verify("", ""));
  AdminPassword::store("Secret_2024");
  const std::string text = configText();
  EXPECT_EQ(text.find("Secret_2024"), std::string::npos);
  // The old form can be turned back with legacyDecrypt, so finding it in the file would reveal the
  // password as well.
  EXPECT_EQ(text.find(AdminPassword::legacyEncrypt("Secret_2024").toStdString()), std::string::npos);
  const QString stored = getCfgValue("login", "password", QString());
  EXPECT_TRUE(stored.startsWith(QString("pbkdf2$%1$").arg(AdminPassword::kIterations)));
  EXPECT_TRUE(AdminPassword::verify("Secret_2024", "mirt"));
  // Once a password is stored, the default passed as second argument no longer opens anything.
  EXPECT_FALSE(AdminPassword::verify("mirt", "mirt"));
  EXPECT_FALSE(AdminPassword::verify("Secret_2025", "mirt"));
  // Two stores of one password give different salts.
  AdminPassword::store("Secret_2024");
  EXPECT_NE(getCfgValue("login", "password", QString()), stored);
}

TEST(AdminPasswordStore, OldFormIsAcceptedOnceAndRewritten) {
  saveCfgValue("login", "password", AdminPassword::legacyEncrypt("Office_1234"));
  EXPECT_FALSE(AdminPassword::verify("wrong_pass", "mirt"));
  // A failed attempt must leave the entry as it was; only a successful one may rewrite it.
  EXPECT_EQ(getCfgValue("login", "password", QString()), AdminPassword::legacyEncrypt("Office_1234"));
  EXPECT_TRUE(AdminPassword::verify("Office_1234", "mirt"));
  // No store call was made here: verify itself replaced the entry, and the last check below runs
  // against the new hash.
  EXPECT_TRUE(getCfgValue("login", "password", QString()).startsWith("pbkdf2$"));
  EXPECT_EQ(configText().find("Office_1234"), std::string::npos);
  EXPECT_TRUE(AdminPassword::verify("Office_1234", "mirt"));
}

TEST(AdminPasswordStore, DamagedOrWeakHashesAreRefused) {
  // The iteration field is 10, then no number at all, then 999999999; each entry must be refused.
  for (const char* stored : {"pbkdf2$10$AAAAAAAAAAAAAAAAAAAAAA==$AAAA", "pbkdf2$x$y$z", "pbkdf2$999999999$a$b"}) {
    saveCfgValue("login", "password", QString(stored));
    EXPECT_FALSE(AdminPassword::verify("anything", "mirt")) << stored;
  }
}

TEST(AdminSignIn, DialogRules) {
  Dialog_Admin dialog([](const QString& t) { return t == "mirt"; });
  auto* edit = dialog.findChild<QLineEdit*>("lineEdit");
  auto* signIn = dialog.findChild<QPushButton*>("btn_signIn");
  EXPECT_FALSE(signIn->isEnabled());
  QTest::keyClicks(edit, QString(25, 'a'));
  EXPECT_EQ(edit->text().size(), 20);
  EXPECT_TRUE(signIn->isEnabled());
  dialog.findChild<QCheckBox*>("cbtn_showPassword")->setChecked(true);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  // open() returns at once, unlike exec(), so the test can go on clicking while the dialog is
  // shown.
  dialog.open();
  {
    admin_test::Answerer answer;
    signIn->click();  // wrong: a warning, the dialog stays
    EXPECT_EQ(answer.messages, QStringList{"Password incorrect. Please try again."});
  }
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(edit->text().size(), 20);
  edit->setText("mirt");
  signIn->click();
  EXPECT_EQ(dialog.result(), 1);
}

TEST(AdminPasswordChange, DialogRules) {
  Dialog_PasswordChange dialog([](const QString& t) { return t == "mirt"; });
  auto* old = dialog.findChild<QLineEdit*>("lineEdit_oldPassword");
  auto* fresh = dialog.findChild<QLineEdit*>("lineEdit_newPassword");
  auto* confirm = dialog.findChild<QLineEdit*>("lineEdit_confirmPassword");
  auto* ok = dialog.findChild<QPushButton*>("btn_ok");
  QTest::keyClicks(old, "mirt");
  QTest::keyClicks(fresh, "New pass$1");  // blank and $ refused
  EXPECT_EQ(fresh->text(), "Newpass1");
  QTest::keyClicks(confirm, "Newpass1");
  EXPECT_TRUE(ok->isEnabled());  // the old one is shorter than 8, but was not the field just changed
  old->setText("mir");
  // Now the old password is the field just changed, and its 3 characters disable the button.
  EXPECT_FALSE(ok->isEnabled());
  old->setText("mirt");
  // The confirm field is changed last, so its 8 characters decide about the button and not the 4
  // of the old password.
  confirm->setText("Newpass2");
  dialog.open();
  {
    admin_test::Answerer answer;
    old->setText("wrong");
    // This must differ from the text already there, because setText with an equal text emits no
    // change and the button would stay as "wrong" left it.
    confirm->setText("Newpass2x");
    ok->click();
    old->setText("mirt");
    confirm->setText("Newpass2");
    ok->click();
    ASSERT_EQ(answer.messages.size(), 2);
    EXPECT_EQ(answer.messages[0], "Old password incorrect.\nPlease try again.");
    EXPECT_TRUE(answer.messages[1].startsWith("New password and confirm password are not matched."));
  }
  confirm->setText("Newpass1");
  ok->click();
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.getNewPassword(), "Newpass1");
  dialog.findChild<QCheckBox*>("cbtn_showPassword")->setChecked(true);
  dialog.findChild<QCheckBox*>("cbtn_showPassword")->setChecked(false);
  EXPECT_EQ(fresh->echoMode(), QLineEdit::PasswordEchoOnEdit);
}

}  // namespace
