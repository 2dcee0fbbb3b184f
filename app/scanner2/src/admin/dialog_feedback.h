// Dialog_Feedback: the user's comments and contact, sent through the version library.
#ifndef DIALOG_FEEDBACK_H
#define DIALOG_FEEDBACK_H

#include <QDialog>

class VersionDll;

namespace Ui {
class Dialog_Feedback;
}

// A successful submission closes the dialog; a failed one keeps it open with the texts.
class Dialog_Feedback : public QDialog {
  Q_OBJECT

 public:
  Dialog_Feedback(VersionDll* versionDll, QWidget* parent = nullptr);
  ~Dialog_Feedback() override;

 private slots:
  void on_pbtn_submit_clicked();
  void on_pbtn_cancel_clicked();

 private:
  Ui::Dialog_Feedback* ui;
  VersionDll* m_versionDll;
};

#endif
