// Dialog_Feedback: both fields are required; the submission's outcome is shown.
#include "admin/dialog_feedback.h"

#include <QMessageBox>

#include "frame/app_string.h"
#include "frame/version_dll.h"
#include "ui_dialog_feedback.h"

// Collects a comment and a contact, sends both through the version library and reports the outcome
// in a message box. The submit slot checks the fields in order and stops at the first empty one,
// so the user sees one message at a time. Only a result of 0 closes the dialog.
Dialog_Feedback::Dialog_Feedback(VersionDll* versionDll, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_Feedback), m_versionDll(versionDll) {
  ui->setupUi(this);
  ui->textEdit->setPlaceholderText(tr("Please leave your valuable comments and suggestions (required field)."));
  ui->lineEdit->setPlaceholderText(tr("Please leave your phone number, QQ or email address (required field)."));
  setWindowTitle(tr("feedback"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
}

Dialog_Feedback::~Dialog_Feedback() { delete ui; }

void Dialog_Feedback::on_pbtn_submit_clicked() {
  const QString feedback = ui->textEdit->toPlainText();
  const QString contact = ui->lineEdit->text();
  // Only a document without content counts as empty. Blanks or line breaks pass, and so does a
  // blank contact below.
  if (ui->textEdit->document()->isEmpty()) {
    QMessageBox::critical(this, tr("error"), tr("Comments and suggestions cannot be empty."));
    return;
  }
  if (contact.isEmpty()) {
    QMessageBox::critical(this, tr("error"), tr("The contact information column cannot be empty."));
    return;
  }
  // Without a library the result is 1, which takes the same failure path as a refused submission.
  // The converted texts are temporaries that last until the call returns, so the pointers must not
  // be kept beyond it.
  const int result = m_versionDll ? m_versionDll->PostUserFeedback("Scanner", "Neutral", "feedback",
                                                                   getStdString(feedback).c_str(),
                                                                   getStdString(contact).c_str())
                                  : 1;
  if (result != 0) {
    // The texts stay, so the user can try again or copy them elsewhere.
    QMessageBox::critical(this, tr("error"), tr("submit failed."));
    return;
  }
  QMessageBox::information(this, tr("tip"), tr("submit succeed."));
  close();
}

void Dialog_Feedback::on_pbtn_cancel_clicked() { close(); }
