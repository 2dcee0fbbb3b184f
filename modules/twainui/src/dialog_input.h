// One-line text input dialog that asks for a name (used for new scheme names).
#ifndef DIALOG_INPUT_H
#define DIALOG_INPUT_H

#include <QDialog>
#include <QString>

class QLineEdit;

// exec() is non-zero when the user confirms a non-empty text; OK with an empty text shows the
// information box "tips" / "The content can not be empty" and stays open.
class Dialog_Input : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog_Input(QWidget* parent = nullptr);

  // Puts `text` into the line edit, all of it selected.
  void setEditText(const QString& text);
  QString getText() const;

 private slots:
  void acceptIfNotEmpty();

 private:
  QLineEdit* m_edit;
};

#endif
