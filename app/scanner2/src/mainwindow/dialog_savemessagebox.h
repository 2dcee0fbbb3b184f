// Dialog_SaveMessageBox: "modified, save it?" with Yes, save without asking again, and No.
#ifndef DIALOG_SAVEMESSAGEBOX_H
#define DIALOG_SAVEMESSAGEBOX_H

#include <QDialog>

namespace Ui {
class Dialog_SaveMessageBox;
}

// Asked when the shown page was edited and another page is about to replace it. exec() answers
// non-zero for the two saving buttons; m_choice then tells which (0 Yes, 1 save and switch auto-save
// on). No and the window's close button answer 0 (m_choice is then not to be read).
class Dialog_SaveMessageBox : public QDialog {
  Q_OBJECT

 public:
  enum Choice { Yes = 0, YesToAll = 1, No = 2 };

  explicit Dialog_SaveMessageBox(QWidget* parent = nullptr);
  ~Dialog_SaveMessageBox() override;

  int m_choice = No;

 private slots:
  void on_pbtn_yes_clicked();
  void on_pbtn_yesToAll_clicked();
  void on_pbtn_No_clicked();

 private:
  Ui::Dialog_SaveMessageBox* ui;
};

#endif
