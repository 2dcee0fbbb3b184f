// Widget_Imgproc_SideBar: brightness, contrast, gamma and enhance-text controls that preview on the
// main window's page; the owner does the processing.
#ifndef WIDGET_IMGPROC_SIDEBAR_H
#define WIDGET_IMGPROC_SIDEBAR_H

#include <QWidget>

#include "ZtImage.h"

namespace Ui {
class Widget_Imgproc_SideBar;
}

class Widget_Imgproc_SideBar : public QWidget {
  Q_OBJECT

 public:
  explicit Widget_Imgproc_SideBar(QWidget* parent = nullptr);
  ~Widget_Imgproc_SideBar() override;

  // Keeps a clone of `image` (the caller keeps its own) as the working copy and resets the controls.
  void setImage(ZtImage image);
  void enableUI(bool enable);
  ZtImage workingCopy() const { return m_image; }

 signals:
  // `img` is the side bar's working copy, still its own; nothing is sent while there is none.
  void applyToImage(ZtImage img, int brightness, int contrast, double gamma, bool enhanceText);
  void finish(bool ok);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private slots:
  void on_spin_brightness_valueChanged(int arg1);
  void on_spin_contrast_valueChanged(int arg1);
  void on_dspin_gamma_valueChanged(double arg1);
  void on_slider_gamma_valueChanged(int value);
  void on_pbtn_restoreDefault_clicked();
  void on_pbtn_ok_clicked();
  void on_pbtn_cancel_clicked();
  void on_checkBox_enhanceText_toggled(bool checked);

 private:
  void send();

  Ui::Widget_Imgproc_SideBar* ui;
  bool m_emitApply = true;
  ZtImage m_image = nullptr;
};

#endif
