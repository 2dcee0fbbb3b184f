// Dialog_Admin: Sign In is enabled while something is typed; a wrong password keeps the dialog open.
#include "admin/dialog_admin.h"

#include <QMessageBox>
#include <QPixmap>

#include "ui_dialog_admin.h"

// Asks for a password and leaves the decision to the function passed in, so the dialog itself
// knows nothing of how passwords are stored. The slots are connected by setupUi through their
// on_<object>_<signal> names, so renaming a widget in the form silently disconnects its slot.
Dialog_Admin::Dialog_Admin(std::function<bool(const QString&)> check, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_Admin), m_check(std::move(check)) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  const QPixmap icon(":images/image_rsc/statusbar/statusBar_admin.png");
  ui->lab_adminIcon->setPixmap(icon.scaled(ui->lab_adminIcon->size(), Qt::IgnoreAspectRatio));
}

Dialog_Admin::~Dialog_Admin() { delete ui; }

void Dialog_Admin::on_btn_signIn_clicked() {
  // Calling an empty std::function would throw, so a missing check counts as a wrong password.
  if (m_check && m_check(ui->lineEdit->text())) {
    done(1);
    return;
  }
  QMessageBox::warning(this, tr("Warning"), tr("Password incorrect. Please try again."));
}

void Dialog_Admin::on_btn_cancel_clicked() { done(0); }

void Dialog_Admin::on_cbtn_showPassword_toggled(bool checked) {
  ui->lineEdit->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
}

void Dialog_Admin::on_lineEdit_textChanged(const QString& text) { ui->btn_signIn->setEnabled(!text.isEmpty()); }
