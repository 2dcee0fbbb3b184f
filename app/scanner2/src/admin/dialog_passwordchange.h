// Dialog_PasswordChange: the administrator's new password, checked against the old one.
#ifndef DIALOG_PASSWORDCHANGE_H
#define DIALOG_PASSWORDCHANGE_H

#include <functional>

#include <QDialog>
#include <QList>

class QLineEdit;
class QRegExpValidator;

namespace Ui {
class Dialog_PasswordChange;
}

// `checkOld` tells whether a text is the current password. exec() answers 1 after a successful OK;
// getNewPassword() then holds the new password.
class Dialog_PasswordChange : public QDialog {
  Q_OBJECT

 public:
  Dialog_PasswordChange(std::function<bool(const QString&)> checkOld, QWidget* parent = nullptr);
  ~Dialog_PasswordChange() override;

  QString getNewPassword() const { return m_newPassword; }

 private slots:
  void on_btn_ok_clicked();
  void on_btn_cancel_clicked();
  void on_cbtn_showPassword_toggled(bool checked);
  void on_lineEdit_oldPassword_textChanged(const QString& text);
  void on_lineEdit_newPassword_textChanged(const QString& text);
  void on_lineEdit_confirmPassword_textChanged(const QString& text);
  void on_lineEdit_oldPassword_inputRejected();
  void on_lineEdit_newPassword_inputRejected();
  void on_lineEdit_confirmPassword_inputRejected();

 private:
  void updateOk(const QString& changed);
  void showRule(QLineEdit* field);

  Ui::Dialog_PasswordChange* ui;
  std::function<bool(const QString&)> m_checkOld;
  QString m_newPassword;
  QList<QLineEdit*> m_lineEdits;
  QRegExpValidator* m_validator;
};

#endif
