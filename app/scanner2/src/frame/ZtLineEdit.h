// ZtLineEdit: the page box of the tool bar; on focus it keeps the page number before the "/" and selects it.
#ifndef ZTLINEEDIT_H
#define ZTLINEEDIT_H

#include <QLineEdit>

class ZtLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit ZtLineEdit(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

#endif
