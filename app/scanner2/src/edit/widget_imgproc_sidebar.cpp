// Widget_Imgproc_SideBar: every control change sends the working copy with all current values.
#include "edit/widget_imgproc_sidebar.h"

#include <QPainter>
#include <cmath>

#include "frame/app_log.h"
#include "ui_widget_imgproc_sidebar.h"

// setupUi connects the on_ slots to the controls by object name, so renaming either side breaks
// the connection without a compile error. The gamma slider counts hundredths and therefore has its
// own slot instead of a direct connection here.
Widget_Imgproc_SideBar::Widget_Imgproc_SideBar(QWidget* parent)
    : QWidget(parent), ui(new Ui::Widget_Imgproc_SideBar) {
  ui->setupUi(this);
  ui->pbtn_ok->setEnabled(false);
  connect(ui->slider_brightness, &QSlider::valueChanged, ui->spin_brightness, &QSpinBox::setValue);
  connect(ui->slider_contrast, &QSlider::valueChanged, ui->spin_contrast, &QSpinBox::setValue);
}

Widget_Imgproc_SideBar::~Widget_Imgproc_SideBar() {
  if (m_image) ZT_LOGGED(ZtBase_DestroyImage(m_image));
  delete ui;
}

void Widget_Imgproc_SideBar::setImage(ZtImage image) {
  // Clone first: the old copy may be what the caller handed back, and a failed clone must not
  // leave a freed image behind.
  ZtImage copy = nullptr;
  if (image && ZtBase_CloneImage(image, 0, 0, &copy) != ZTBASE_ERR_OK) copy = nullptr;
  if (m_image) ZT_LOGGED(ZtBase_DestroyImage(m_image));
  m_image = copy;
  // The new copy is in place before the reset, so sends caused by it carry the new image. With the
  // controls already at their defaults nothing changes and nothing is sent.
  on_pbtn_restoreDefault_clicked();
}

void Widget_Imgproc_SideBar::enableUI(bool enable) { ui->pbtn_ok->setEnabled(enable); }

// The receiver gets the bar's own handle, which the next setImage() or the destructor destroys.
void Widget_Imgproc_SideBar::send() {
  if (!m_emitApply || !m_image) return;
  emit applyToImage(m_image, ui->spin_brightness->value(), ui->spin_contrast->value(), ui->dspin_gamma->value(),
                    ui->checkBox_enhanceText->isChecked());
}

void Widget_Imgproc_SideBar::on_spin_brightness_valueChanged(int arg1) {
  ui->slider_brightness->setValue(arg1);
  send();
}

void Widget_Imgproc_SideBar::on_spin_contrast_valueChanged(int arg1) {
  ui->slider_contrast->setValue(arg1);
  send();
}

void Widget_Imgproc_SideBar::on_dspin_gamma_valueChanged(double arg1) {
  ui->slider_gamma->setValue(static_cast<int>(std::lround(arg1 * 100)));
  send();
}

void Widget_Imgproc_SideBar::on_slider_gamma_valueChanged(int value) {
  ui->dspin_gamma->setValue(value / 100.0);
  send();
}

void Widget_Imgproc_SideBar::on_checkBox_enhanceText_toggled(bool) { send(); }

// Each control that changes sends by itself, so earlier sends can mix default and old values.
void Widget_Imgproc_SideBar::on_pbtn_restoreDefault_clicked() {
  ui->spin_brightness->setValue(0);
  ui->spin_contrast->setValue(0);
  ui->dspin_gamma->setValue(1.0);
  ui->checkBox_enhanceText->setChecked(false);
}

void Widget_Imgproc_SideBar::on_pbtn_ok_clicked() {
  // Muted so that resetting the controls sends no default values after the user has accepted.
  m_emitApply = false;
  on_pbtn_restoreDefault_clicked();
  m_emitApply = true;
  emit finish(true);
}

void Widget_Imgproc_SideBar::on_pbtn_cancel_clicked() {
  // Sending stays on here, so changed controls send their defaults before finish(false).
  on_pbtn_restoreDefault_clicked();
  emit finish(false);
}

void Widget_Imgproc_SideBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(240, 240, 240));
  painter.setPen(QColor("gray"));
  // A one pixel outline reaches one pixel beyond the given size, hence the - 1 to keep the right
  // and bottom edges inside.
  painter.drawRect(0, 0, width() - 1, height() - 1);
}
