// Dialog_ImgProc_Adjust: brightness, contrast and gamma of a page, with before and after views.
#ifndef DIALOG_IMGPROC_ADJUST_H
#define DIALOG_IMGPROC_ADJUST_H

#include <QDialog>

#include "ZtImage.h"

class QAbstractButton;
class Widget_Imgproc_Base;

namespace Ui {
class Dialog_ImgProc_Adjust;
}

// `image` is copied into both views and never changed. The before and after images are the views'
// own: valid until the view's image is replaced or the dialog is destroyed; receivers of
// applyToImage copy what they keep.
class Dialog_ImgProc_Adjust : public QDialog {
  Q_OBJECT

 public:
  Dialog_ImgProc_Adjust(ZtImage image, QWidget* parent = nullptr);
  ~Dialog_ImgProc_Adjust() override;

  ZtImage getBeforeImage() const;
  ZtImage getAfterImage() const;
  Widget_Imgproc_Base* controls() const { return m_base; }

 signals:
  void applyToImage(ZtImage img);

 private:
  // Connected to the controls' signals by the constructor (not by object name).
  void on_brightness_change(int value);
  void on_contrast_change(int value);
  void on_gamma_change(double value);

 private slots:
  void on_cbtn_preview_toggled(bool checked);
  void on_cbtn_applyImg_toggled(bool checked);
  void on_buttonBox_clicked(QAbstractButton* button);
  void on_buttonBox_accepted();

 private:
  // Recomputes the after view from the before view; a failed step keeps the previous after image.
  void process();

  Ui::Dialog_ImgProc_Adjust* ui;
  Widget_Imgproc_Base* m_base;
  int m_brightness = 0;
  int m_contrast = 0;
  double m_gamma = 1.0;
};

#endif
