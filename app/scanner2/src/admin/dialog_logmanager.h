// Dialog_LogManager: the program's log modules, opened, exported or cleared through the log library.
#ifndef DIALOG_LOGMANAGER_H
#define DIALOG_LOGMANAGER_H

#include <QDialog>
#include <QString>

class QListWidgetItem;

namespace Ui {
class Dialog_LogManager;
}

class Dialog_LogManager : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog_LogManager(QWidget* parent = nullptr);
  ~Dialog_LogManager() override;

 private slots:
  void on_btn_clear_clicked();
  void on_btn_export_clicked();
  void on_btn_cancel_clicked();
  void on_listWidget_itemDoubleClicked(QListWidgetItem* item);

 private:
  Ui::Dialog_LogManager* ui;
  QString m_logDir;
  QString m_logSuffix;
};

#endif
