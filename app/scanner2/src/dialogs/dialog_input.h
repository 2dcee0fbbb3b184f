// Dialog_Input: one line of text with OK and Cancel, used to name scan-to-folder schemes.
#ifndef DIALOG_INPUT_H
#define DIALOG_INPUT_H

#include <QDialog>
#include <QString>

namespace Ui {
class Dialog_Input;
}

// exec() accepts only through OK with a non-empty field; the accepted value has its white space removed.
class Dialog_Input : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog_Input(QWidget* parent = nullptr);
  ~Dialog_Input() override;

  // Shows `text` (cut to the field's 20 characters, not judged by the validator), all of it selected.
  void setEditText(const QString& text);
  // The field's text as shown.
  QString getText() const;
  void init_value(const QString& text);
  QString get_inputting_value() const { return m_value; }

 private slots:
  void on_pushButton_clicked();
  void on_pushButton_2_clicked();

 private:
  QString m_value;
  Ui::Dialog_Input* ui;
};

#endif
