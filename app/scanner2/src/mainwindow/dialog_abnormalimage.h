// Dialog_AbnormalImage: shows a page the scanner flagged (double feed) and asks whether to keep it.
#ifndef DIALOG_ABNORMALIMAGE_H
#define DIALOG_ABNORMALIMAGE_H

#include <QDialog>

#include "ZtImage.h"

class ZtImgView;
namespace Ui {
class Dialog_AbnormalImage;
}

class Dialog_AbnormalImage : public QDialog {
  Q_OBJECT
 public:
  // The view keeps its own copy of `image`; the caller keeps the image.
  Dialog_AbnormalImage(ZtImage image, QWidget* parent);
  ~Dialog_AbnormalImage() override;
  // Names the double-fed sheet (counted from 1 in this scan; 0 when the scanner did not say) in the
  // question above the page.
  void setSheet(unsigned sheet);
  // 0x4006 after "Reserve"; 0x4007 after "Discard" or a close without a button.
  int getResult() const { return m_result; }

 private slots:
  void on_pushButton_reserve_clicked();
  void on_pushButton_discard_clicked();

 private:
  Ui::Dialog_AbnormalImage* ui;
  int m_result;
  ZtImgView* m_imgView;
};

#endif
