// Dialog_ImgProc_AutoCrop: loads and stores the autoCrop options and picks the example to show.
#include "edit/dialog_imgproc_autocrop.h"

#include <QButtonGroup>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include "frame/app_cfg.h"
#include "ui_dialog_imgproc_autocrop.h"

namespace {

// Edits the crop options and illustrates the one under the pointer. Stored values go from the
// configuration into the controls when the dialog is built; OK copies the controls to the public
// fields and back to the configuration, while Restore Defaults touches the controls alone.
// Independently of that, mouseMoveEvent turns the pointer position into an index from 0 to 6 and
// updateExample loads that pair of pictures. The order of the table and the indices in
// mouseMoveEvent must therefore change together.
struct Example {
  const char* before;
  const char* after;
};

// Index = the control that shows it: crop, deskew, fill box, convex, concave, auto colour, white.
const Example kExamples[] = {
    {"example_black_before", "example_crop_after"},
    {"example_deskew_before", "example_deskew_after"},
    {"example_black_before", "example_black_after"},
    {"example_fillblack_before", "example_fillblack_convex"},
    {"example_fillblack_before", "example_fillblack_concave"},
    {"example_fillcolor_before", "example_fillcolor_auto"},
    {"example_fillcolor_before", "example_fillcolor_default"},
};

QPixmap examplePicture(const char* name) {
  return QPixmap::fromImage(QImage(QString(":images/image_rsc/example/%1.png").arg(name)));
}

// Controls may sit inside group boxes, where their own position is relative to the box. A control
// at (10, 20) in a box at (30, 40) of the dialog gives (40, 60), which can be compared with the
// event's position.
QRect rectIn(const QWidget* dialog, const QWidget* control) {
  return QRect(control->mapTo(dialog, QPoint(0, 0)), control->size());
}

}  // namespace

Dialog_ImgProc_AutoCrop::Dialog_ImgProc_AutoCrop(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_ImgProc_AutoCrop) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  setWindowTitle(tr("Image crop"));
  // Must precede loading the value: a stored noise of 0 is then raised to 2 by the spin box.
  ui->spin_noise->setMinimum(2);
  // Radio buttons under one parent exclude one another by default. A group for each pair lets
  // outline and colour be chosen separately.
  m_outline = new QButtonGroup(this);
  m_outline->addButton(ui->rbtn_convex);
  m_outline->addButton(ui->rbtn_concave);
  m_colour = new QButtonGroup(this);
  m_colour->addButton(ui->rbtn_autoColor);
  m_colour->addButton(ui->rbtn_defaultColor);

  ui->cbtn_crop->setChecked(getCfgValue("autoCrop", "crop", false));
  ui->cbtn_corrSkew->setChecked(getCfgValue("autoCrop", "deskew", false));
  ui->gbox_fillBlank->setChecked(getCfgValue("autoCrop", "fillBlank", false));
  (getCfgValue("autoCrop", "convex", true) ? ui->rbtn_convex : ui->rbtn_concave)->setChecked(true);
  (getCfgValue("autoCrop", "autoColor", true) ? ui->rbtn_autoColor : ui->rbtn_defaultColor)->setChecked(true);
  ui->gbox_param->setChecked(getCfgValue("autoCrop", "useAdvancedParam", false));
  ui->spin_threshold->setValue(getCfgValue("autoCrop", "threshold", 40));
  ui->spin_noise->setValue(getCfgValue("autoCrop", "noise", 8));
  ui->spin_indent->setValue(getCfgValue("autoCrop", "indent", 5));

  ui->lab_imgBefore->setPixmap(QPixmap());
  ui->lab_arrow->setPixmap(QPixmap());
  ui->lab_imgAfter->setPixmap(QPixmap());
  ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("ok"));
  ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("cancel"));
  ui->buttonBox->button(QDialogButtonBox::RestoreDefaults)->setText(tr("restore default"));
  // Without tracking, move events would arrive only while a mouse button is held down.
  setMouseTracking(true);
}

Dialog_ImgProc_AutoCrop::~Dialog_ImgProc_AutoCrop() { delete ui; }

void Dialog_ImgProc_AutoCrop::updateExample(int index) {
  // Index -1 means that no example has been shown yet, so the arrow is loaded once, with the first
  // pair.
  if (m_exampleIndex == -1) ui->lab_arrow->setPixmap(examplePicture("example_arrow"));
  m_exampleIndex = index;
  if (index < 0 || index > 6) return;
  ui->lab_imgBefore->setPixmap(examplePicture(kExamples[index].before));
  ui->lab_imgAfter->setPixmap(examplePicture(kExamples[index].after));
}

void Dialog_ImgProc_AutoCrop::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->pos();
  // Loads pictures only when the index changes, not on each move within the same control.
  auto show = [&](int index) {
    if (m_exampleIndex != index) updateExample(index);
  };
  if (rectIn(this, ui->cbtn_crop).contains(p)) {
    show(0);
  } else if (rectIn(this, ui->cbtn_corrSkew).contains(p)) {
    show(1);
  } else if (rectIn(this, ui->gbox_fillBlank).contains(p)) {
    if (!ui->gbox_fillBlank->isChecked()) {
      show(2);
    } else {
      // The order follows entries 3 to 6 of kExamples: a hit on rbtn_concave has i = 1 and gives
      // index 4.
      const QWidget* radios[] = {ui->rbtn_convex, ui->rbtn_concave, ui->rbtn_autoColor, ui->rbtn_defaultColor};
      int hit = -1;
      for (int i = 0; i < 4 && hit < 0; ++i)
        if (rectIn(this, radios[i]).contains(p)) hit = 3 + i;
      if (hit >= 0)
        show(hit);
      else if (m_exampleIndex < 2 || m_exampleIndex > 6)
        show(2);
    }
  }
  QDialog::mouseMoveEvent(event);
}

void Dialog_ImgProc_AutoCrop::on_buttonBox_clicked(QAbstractButton* button) {
  if (ui->buttonBox->standardButton(button) != QDialogButtonBox::RestoreDefaults) return;
  // These values repeat the fallbacks of the constructor and the initial values of the fields;
  // change them together. Fields and configuration keep their old values until OK.
  ui->cbtn_crop->setChecked(false);
  ui->cbtn_corrSkew->setChecked(false);
  ui->gbox_fillBlank->setChecked(false);
  ui->gbox_param->setChecked(false);
  // Checking one button unchecks its partner through the group, so one call settles the pair.
  ui->rbtn_convex->setChecked(true);
  ui->rbtn_autoColor->setChecked(true);
  ui->spin_threshold->setValue(40);
  ui->spin_noise->setValue(8);
  ui->spin_indent->setValue(5);
}

void Dialog_ImgProc_AutoCrop::on_buttonBox_accepted() {
  crop = ui->cbtn_crop->isChecked();
  saveCfgValue("autoCrop", "crop", crop);
  deskew = ui->cbtn_corrSkew->isChecked();
  saveCfgValue("autoCrop", "deskew", deskew);
  fillBlank = ui->gbox_fillBlank->isChecked();
  saveCfgValue("autoCrop", "fillBlank", fillBlank);
  // One flag stands for the pair: false means concave.
  convex = ui->rbtn_convex->isChecked();
  saveCfgValue("autoCrop", "convex", convex);
  autoColor = ui->rbtn_autoColor->isChecked();
  saveCfgValue("autoCrop", "autoColor", autoColor);
  useAdvancedParam = ui->gbox_param->isChecked();
  saveCfgValue("autoCrop", "useAdvancedParam", useAdvancedParam);
  threshold = ui->spin_threshold->value();
  saveCfgValue("autoCrop", "threshold", threshold);
  noise = ui->spin_noise->value();
  saveCfgValue("autoCrop", "noise", noise);
  indent = ui->spin_indent->value();
  saveCfgValue("autoCrop", "indent", indent);
}
