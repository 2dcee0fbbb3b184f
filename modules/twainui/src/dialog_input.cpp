// One-line text input dialog: line edit, OK that refuses an empty text, Cancel.
#include "dialog_input.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the dialog in code and routes OK through acceptIfNotEmpty() instead of straight to
// accept(), so the text is checked before exec() can return as accepted; Cancel goes directly to
// reject().
Dialog_Input::Dialog_Input(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this)) {
  m_edit->setObjectName("lineEdit");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("ok"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &Dialog_Input::acceptIfNotEmpty);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addWidget(buttons);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  resize(300, sizeHint().height());
}

void Dialog_Input::setEditText(const QString& text) {
  m_edit->setText(text);
  // With the whole text selected, the user's first keystroke replaces the suggestion.
  m_edit->selectAll();
}

QString Dialog_Input::getText() const { return QString::fromUtf8(m_edit->text().toUtf8()); }

void Dialog_Input::acceptIfNotEmpty() {
  // Only a text of length zero is refused; one made of spaces passes.
  if (m_edit->text().isEmpty()) {
    QMessageBox box(QMessageBox::Information, tr("tips"), tr("The content can not be empty"), QMessageBox::Ok, this);
    box.exec();
    // Returning without accept() keeps the dialog open for another try.
    return;
  }
  accept();
}
