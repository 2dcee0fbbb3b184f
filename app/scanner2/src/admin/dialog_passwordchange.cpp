// Dialog_PasswordChange: 8 to 20 characters of letters, digits and !@#%^&*()_, typed twice.
#include "admin/dialog_passwordchange.h"

#include <QMessageBox>
#include <QRegExpValidator>
#include <QToolTip>

#include "ui_dialog_passwordchange.h"

// Takes the old password and the new one twice, and hands the new one out only after the caller's
// check has accepted the old one. Every edit runs updateOk(), which enables OK by length; a
// rejected key shows the rule as a tooltip. OK then checks the old password first and the match of
// the two new ones second, and either failure keeps the dialog open with its texts.
Dialog_PasswordChange::Dialog_PasswordChange(std::function<bool(const QString&)> checkOld, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_PasswordChange), m_checkOld(std::move(checkOld)) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  // The validator limits the characters only. The upper length of 20 comes from setMaxLength
  // below, the lower one of 8 from updateOk().
  m_validator = new QRegExpValidator(QRegExp("[a-zA-Z0-9!@#%^&*()_]+$"), this);
  m_lineEdits = {ui->lineEdit_oldPassword, ui->lineEdit_newPassword, ui->lineEdit_confirmPassword};
  for (QLineEdit* field : m_lineEdits) {
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(20);
    field->setValidator(m_validator);
  }
}

Dialog_PasswordChange::~Dialog_PasswordChange() {
  // The fields are children of the dialog and outlive this body, so they let go of the validator
  // before it is deleted. Deleting it here also takes it off the dialog's child list, so it is not
  // deleted twice.
  for (QLineEdit* field : m_lineEdits) field->setValidator(nullptr);
  delete m_validator;
  delete ui;
}

void Dialog_PasswordChange::updateOk(const QString& changed) {
  ui->btn_ok->setEnabled(changed.size() >= 8 && ui->lineEdit_newPassword->text().size() >= 8 &&
                         ui->lineEdit_confirmPassword->text().size() >= 8);
}

void Dialog_PasswordChange::on_lineEdit_oldPassword_textChanged(const QString& text) { updateOk(text); }
void Dialog_PasswordChange::on_lineEdit_newPassword_textChanged(const QString& text) { updateOk(text); }
void Dialog_PasswordChange::on_lineEdit_confirmPassword_textChanged(const QString& text) { updateOk(text); }

void Dialog_PasswordChange::on_btn_ok_clicked() {
  // A missing check counts as a wrong old password, so nothing can be changed without one.
  if (!m_checkOld || !m_checkOld(ui->lineEdit_oldPassword->text())) {
    QMessageBox::warning(this, tr("Warning"), tr("Old password incorrect.\nPlease try again."));
    return;
  }
  if (ui->lineEdit_newPassword->text() != ui->lineEdit_confirmPassword->text()) {
    QMessageBox::warning(this, tr("Warning"),
                         tr("New password and confirm password are not matched.\nPlease make sure the two "
                            "passwords are the same."));
    return;
  }
  // Set before done(), so it is ready when exec() returns. This is the only assignment: after
  // Cancel, getNewPassword() is still empty.
  m_newPassword = ui->lineEdit_newPassword->text();
  done(1);
}

void Dialog_PasswordChange::on_btn_cancel_clicked() { done(0); }

void Dialog_PasswordChange::on_cbtn_showPassword_toggled(bool checked) {
  for (QLineEdit* field : m_lineEdits) field->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::PasswordEchoOnEdit);
}

void Dialog_PasswordChange::showRule(QLineEdit* field) {
  // showText() expects screen coordinates, so the field's top left corner is converted first.
  QToolTip::showText(field->mapToGlobal(QPoint(0, 0)),
                     tr("Password only allowed to use numbers, English and special characters."), this);
}

void Dialog_PasswordChange::on_lineEdit_oldPassword_inputRejected() { showRule(ui->lineEdit_oldPassword); }
void Dialog_PasswordChange::on_lineEdit_newPassword_inputRejected() { showRule(ui->lineEdit_newPassword); }
void Dialog_PasswordChange::on_lineEdit_confirmPassword_inputRejected() { showRule(ui->lineEdit_confirmPassword); }
