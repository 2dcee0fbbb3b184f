// Dialog_InsertIndex: where pages scanned in are inserted; kept in config.ini [insertScan] insertType.
#ifndef DIALOG_INSERTINDEX_H
#define DIALOG_INSERTINDEX_H

#include <QDialog>

namespace Ui {
class Dialog_InsertIndex;
}
class QButtonGroup;

// 0 before the first page, 1 before the current page, 2 after it, anything else after the last page.
class Dialog_InsertIndex : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog_InsertIndex(QWidget* parent = nullptr);
  ~Dialog_InsertIndex() override;

  int m_insertType = 3;

 private slots:
  void onRbtnClicked(int id);
  void on_buttonBox_accepted();

 private:
  Ui::Dialog_InsertIndex* ui;
  QButtonGroup* m_group;
};

#endif
