// The page box: "3/12" becomes "3", fully selected, when the box gets the focus, ready for a new number.
#include "frame/ZtLineEdit.h"

#include <QStringList>

ZtLineEdit::ZtLineEdit(QWidget* parent) : QLineEdit(parent) {}

void ZtLineEdit::focusInEvent(QFocusEvent* event) {
  const QStringList parts = text().split("/", Qt::KeepEmptyParts, Qt::CaseSensitive);
  setText(parts.isEmpty() ? QString() : parts.first());
  selectAll();
  QLineEdit::focusInEvent(event);
}
