// Widget_Imgproc_Base: keeps each slider and its spin box on one value; the spin box signals.
#include "edit/widget_imgproc_base.h"

#include <QDebug>
#include <cmath>

#include "ui_widget_imgproc_base.h"
#include "wexascan_log.h"

Widget_Imgproc_Base::Widget_Imgproc_Base(QWidget* parent) : QWidget(parent), ui(new Ui::Widget_Imgproc_Base) {
  ui->setupUi(this);
  connect(ui->slider_brightness, &QSlider::valueChanged, ui->spin_brightness, &QSpinBox::setValue);
  connect(ui->slider_contrast, &QSlider::valueChanged, ui->spin_contrast, &QSpinBox::setValue);
}

Widget_Imgproc_Base::~Widget_Imgproc_Base() {
  qCDebug(lcWexaScan) << "~Widget_Imgproc_Base";
  delete ui;
}

void Widget_Imgproc_Base::setBrightness(int value) { ui->spin_brightness->setValue(value); }
void Widget_Imgproc_Base::setContrast(int value) { ui->spin_contrast->setValue(value); }
void Widget_Imgproc_Base::setGamma(double value) { ui->dspin_gamma->setValue(value); }

void Widget_Imgproc_Base::setDefault() {
  setBrightness(0);
  setContrast(0);
  setGamma(1.0);
}

void Widget_Imgproc_Base::on_spin_brightness_valueChanged(int arg1) {
  ui->slider_brightness->setValue(arg1);
  emit brightness_change(arg1);
}

void Widget_Imgproc_Base::on_spin_contrast_valueChanged(int arg1) {
  ui->slider_contrast->setValue(arg1);
  emit contrast_change(arg1);
}

// Slider positions are hundredths of the gamma value; the spin box is the one that signals.
void Widget_Imgproc_Base::on_slider_gamma_valueChanged(int position) { ui->dspin_gamma->setValue(position / 100.0); }

void Widget_Imgproc_Base::on_dspin_gamma_valueChanged(double arg1) {
  ui->slider_gamma->setValue(static_cast<int>(std::lround(arg1 * 100)));
  emit gamma_change(arg1);
}
