// Shared bits of the page dialogs: OK and Cancel texts, and the closing message of the worker dialogs.
#ifndef PAGE_DIALOG_BUTTONS_H
#define PAGE_DIALOG_BUTTONS_H

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "frame/message_paths.h"

// Sets the texts of the box's OK and Cancel buttons (each dialog translates them in its own context).
inline void setOkCancelTexts(QDialogButtonBox* box, const QString& ok, const QString& cancel) {
  if (QPushButton* button = box->button(QDialogButtonBox::Ok)) button->setText(ok);
  if (QPushButton* button = box->button(QDialogButtonBox::Cancel)) button->setText(cancel);
}

// Closes the worker dialog, then shows the result modally with the dialog as parent, so that the dialog's
// exec() returns once the user has read it.
inline void closeWithMessage(QDialog* dialog, const QString& title, const QString& text,
                             QMessageBox::Icon icon = QMessageBox::Information, const QString& details = QString()) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, dialog);
  box.setInformativeText(details);
  keepPathsWhole(box);  // the details name the file or folder written
  dialog->close();
  box.exec();
}

#endif
