// The three-button question before an edited page is replaced by another one.
#include "mainwindow/dialog_savemessagebox.h"

#include "ui_dialog_savemessagebox.h"

Dialog_SaveMessageBox::Dialog_SaveMessageBox(QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_SaveMessageBox) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  ui->pbtn_yesToAll->setText(tr("save, do not remind again"));
  ui->label->setText(tr("modified, save it?"));
}

Dialog_SaveMessageBox::~Dialog_SaveMessageBox() { delete ui; }

void Dialog_SaveMessageBox::on_pbtn_yes_clicked() {
  // Set before accept(), which ends exec() with a non-zero answer; YesToAll does the same, so only
  // m_choice separates them.
  m_choice = Yes;
  accept();
}

void Dialog_SaveMessageBox::on_pbtn_yesToAll_clicked() {
  m_choice = YesToAll;
  accept();
}

void Dialog_SaveMessageBox::on_pbtn_No_clicked() {
  m_choice = No;
  // Makes exec() answer 0, just as the window's close button does, so callers handle both as not
  // saving.
  reject();
}
