// Dialog_Admin: the administrator's sign-in.
#ifndef DIALOG_ADMIN_H
#define DIALOG_ADMIN_H

#include <functional>

#include <QDialog>

namespace Ui {
class Dialog_Admin;
}

// exec() answers 1 only after `check` accepted the typed text, 0 after Cancel or closing.
class Dialog_Admin : public QDialog {
  Q_OBJECT

 public:
  Dialog_Admin(std::function<bool(const QString&)> check, QWidget* parent = nullptr);
  ~Dialog_Admin() override;

 private slots:
  void on_btn_signIn_clicked();
  void on_btn_cancel_clicked();
  void on_cbtn_showPassword_toggled(bool checked);
  void on_lineEdit_textChanged(const QString& text);

 private:
  Ui::Dialog_Admin* ui;
  std::function<bool(const QString&)> m_check;
};

#endif
