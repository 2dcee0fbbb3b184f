// Dialog_ImgProc_Adjust: every value change recomputes the after view through the image-processing
// library and, with "Apply to image" ticked, hands the result to the caller at once.
#include "edit/dialog_imgproc_adjust.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ZtImgProc.h"
#include "edit/widget_imgproc_base.h"
#include "frame/app_cfg.h"
#include "frame/app_log.h"
#include "ui_dialog_imgproc_adjust.h"

// Lets the user tune brightness, contrast and gamma of one page and compare it with the original.
// A control's signal stores its value and runs process(), which computes from the before view and
// puts a good result into the after view. The two views are also the sources of the images sent
// with applyToImage. setupUi connects the on_cbtn_* and on_buttonBox_* slots by name, so the
// constructor fills both views before it sets controls and check boxes whose slots read them.
Dialog_ImgProc_Adjust::Dialog_ImgProc_Adjust(ZtImage image, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_ImgProc_Adjust), m_base(nullptr) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

  m_base = new Widget_Imgproc_Base(this);
  ui->verticalLayout->insertWidget(2, m_base, 0);
  connect(m_base, &Widget_Imgproc_Base::brightness_change, this, &Dialog_ImgProc_Adjust::on_brightness_change);
  connect(m_base, &Widget_Imgproc_Base::contrast_change, this, &Dialog_ImgProc_Adjust::on_contrast_change);
  connect(m_base, &Widget_Imgproc_Base::gamma_change, this, &Dialog_ImgProc_Adjust::on_gamma_change);

  ui->view_before->addImage(image);
  ui->view_after->addImage(image);

  m_brightness = 0;
  m_base->setBrightness(0);
  m_contrast = 0;
  m_base->setContrast(0);
  m_gamma = 1.0;
  m_base->setGamma(1.0);

  ui->cbtn_preview->setChecked(getCfgValue("adjust", "preview", false));
  ui->cbtn_applyImg->setChecked(getCfgValue("adjust", "applyImg", false));
  // toggled comes only with a change, so a stored value equal to the box's present state would
  // leave the groups as the form made them. They are therefore set directly.
  ui->gbox_before->setVisible(ui->cbtn_preview->isChecked());
  ui->gbox_after->setVisible(ui->cbtn_preview->isChecked());

  ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("ok"));
  ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("cancel"));
  ui->buttonBox->button(QDialogButtonBox::RestoreDefaults)->setText(tr("restore default"));
}

Dialog_ImgProc_Adjust::~Dialog_ImgProc_Adjust() { delete ui; }

ZtImage Dialog_ImgProc_Adjust::getBeforeImage() const {
  ZtImage image = nullptr;
  ui->view_before->getImage(&image);
  return image;
}

ZtImage Dialog_ImgProc_Adjust::getAfterImage() const {
  ZtImage image = nullptr;
  ui->view_after->getImage(&image);
  return image;
}

void Dialog_ImgProc_Adjust::on_brightness_change(int value) {
  m_brightness = value;
  process();
}

void Dialog_ImgProc_Adjust::on_contrast_change(int value) {
  m_contrast = value;
  process();
}

void Dialog_ImgProc_Adjust::on_gamma_change(double value) {
  m_gamma = value;
  process();
}

void Dialog_ImgProc_Adjust::process() {
  // Starting from the untouched page keeps edits from piling up: brightness 40 followed by
  // contrast 5 is one adjustment with both values, not a second pass over the first result.
  ZtImage before = getBeforeImage();
  Q_ASSERT(before);
  ZtImageInfo info{};
  if (ZtBase_GetImageInfo(before, &info) != ZTBASE_ERR_OK) return;
  ZtImage adjusted = nullptr;
  if (ZtBase_CreateImage(info.width, info.height, info.type, info.origin, &adjusted) != ZTBASE_ERR_OK) return;
  // A failed adjustment leaves the destination undefined: keep the previous result and send nothing.
  const ZtResult result =
      ZtImgProc_ImageAdjustColors(before, adjusted, m_brightness, m_contrast, static_cast<float>(m_gamma));
  if (result == ZTBASE_ERR_OK) ui->view_after->addImage(adjusted);
  // The view holds its own copy by now. Destroying comes before the result is tested, so a failed
  // adjustment releases its image too.
  ZT_LOGGED(ZtBase_DestroyImage(adjusted));
  if (result != ZTBASE_ERR_OK) return;
  if (ui->cbtn_applyImg->isChecked()) {
    ZtImage after = getAfterImage();
    Q_ASSERT(after);
    emit applyToImage(after);
  }
}

void Dialog_ImgProc_Adjust::on_cbtn_preview_toggled(bool checked) {
  ui->verticalLayout->setStretch(1, checked ? 1 : 0);
  ui->gbox_before->setVisible(checked);
  ui->gbox_after->setVisible(checked);
}

void Dialog_ImgProc_Adjust::on_cbtn_applyImg_toggled(bool checked) {
  // Unticking hands the receiver the untouched page in place of the adjusted one.
  ZtImage image = checked ? getAfterImage() : getBeforeImage();
  Q_ASSERT(image);
  emit applyToImage(image);
}

void Dialog_ImgProc_Adjust::on_buttonBox_clicked(QAbstractButton* button) {
  if (button != ui->buttonBox->button(QDialogButtonBox::RestoreDefaults)) return;
  // Controls that change here signal one by one, and those recomputes can mix old and default
  // values. The last process() runs with all three defaults, even if nothing changed.
  m_base->setDefault();
  m_brightness = 0;
  m_contrast = 0;
  m_gamma = 1.0;
  process();
}

void Dialog_ImgProc_Adjust::on_buttonBox_accepted() {
  saveCfgValue("adjust", "preview", ui->cbtn_preview->isChecked());
  saveCfgValue("adjust", "applyImg", ui->cbtn_applyImg->isChecked());
}
