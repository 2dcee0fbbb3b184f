// Dialog_abnormal_img_select: shows a page the scanner flagged as abnormal and asks to keep or drop it.
#ifndef DIALOG_ABNORMAL_IMG_SELECT_H
#define DIALOG_ABNORMAL_IMG_SELECT_H

#include <QDialog>

#include "ZtImage.h"

class ZtImgView;

namespace Ui {
class Dialog_abnormal_img_select;
}

// Run modally with exec(); getUserSelect() then answers 1 for "Reserve", 0 for "Discard" or the
// close button. The page stays the caller's: the dialog's view shows its own copy, and the page is
// neither changed nor freed here.
class Dialog_abnormal_img_select : public QDialog {
  Q_OBJECT

 public:
  Dialog_abnormal_img_select(ZtImage__* image, QWidget* parent);
  ~Dialog_abnormal_img_select() override;

  int getUserSelect();

 private slots:
  void on_pushButton_reserve_clicked();
  void on_pushButton_discard_clicked();

 private:
  Ui::Dialog_abnormal_img_select* ui;
  int m_userSelect;
  ZtImgView* m_view;  // child of the dialog, deleted with it
};

#endif
