// Widget_Imgproc_Base: brightness, contrast and gamma as slider and spin box pairs, one signal a change.
#ifndef WIDGET_IMGPROC_BASE_H
#define WIDGET_IMGPROC_BASE_H

#include <QWidget>

namespace Ui {
class Widget_Imgproc_Base;
}

class Widget_Imgproc_Base : public QWidget {
  Q_OBJECT

 public:
  explicit Widget_Imgproc_Base(QWidget* parent = nullptr);
  ~Widget_Imgproc_Base() override;

  // Set through the spin boxes (clamped to their ranges); a real change signals as user input does.
  void setBrightness(int value);
  void setContrast(int value);
  void setGamma(double value);
  // Brightness 0, contrast 0, gamma 1.0, in this order.
  void setDefault();

 signals:
  void brightness_change(int value);
  void contrast_change(int value);
  void gamma_change(double value);

 private slots:
  void on_spin_brightness_valueChanged(int arg1);
  void on_spin_contrast_valueChanged(int arg1);
  void on_slider_gamma_valueChanged(int position);
  void on_dspin_gamma_valueChanged(double arg1);

 private:
  Ui::Widget_Imgproc_Base* ui;
};

#endif
