// Dialog_WriteSettings: shows the controls of one output format and keeps the four saveParam values.
#include "dialog_writesettings.h"

#include "dialogs/frame_services.h"
#include "dialogs/output_formats.h"
#include "ui_dialog_writesettings.h"

// Loads the four saveParam values into the controls, shows only the group that fits the output
// format, and writes everything back when OK is pressed. The on_... slots are connected by object
// name inside setupUi(), so they already run while the constructor sets the values. Between
// loading and OK the widgets are the only place where the values live.
Dialog_WriteSettings::Dialog_WriteSettings(int format, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_WriteSettings) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

  const bool jpeg = format == kFormatJpeg || format == kFormatPdf || format == kFormatOfd;
  const bool tiff = format == kFormatTiff;
  // The casts give the braced list one element type; a range-for cannot deduce it from differing
  // widget pointers.
  for (QWidget* w : {static_cast<QWidget*>(ui->lab_slider_jpg_low), static_cast<QWidget*>(ui->lab_slider_jpg_high),
                     static_cast<QWidget*>(ui->slider_jpg_quality), static_cast<QWidget*>(ui->lab_spin_jpgQuality),
                     static_cast<QWidget*>(ui->spin_jpg_quality)})
    w->setVisible(jpeg);
  for (QWidget* w : {static_cast<QWidget*>(ui->lab_tif_bw), static_cast<QWidget*>(ui->cbox_tif_bw),
                     static_cast<QWidget*>(ui->lab_tif_color), static_cast<QWidget*>(ui->cbox_tif_color),
                     static_cast<QWidget*>(ui->lab_spin_tif_jpgQuality), static_cast<QWidget*>(ui->spin_tif_quality)})
    w->setVisible(tiff);

  const int quality = getCfgValue("saveParam", "jpegQuality", 80);
  ui->slider_jpg_quality->setValue(quality);
  ui->spin_jpg_quality->setValue(quality);
  // An index outside the rows leaves the box without a current entry, as stored.
  ui->cbox_tif_bw->setCurrentIndex(getCfgValue("saveParam", "tiffCompBW", 1));
  ui->cbox_tif_color->setCurrentIndex(getCfgValue("saveParam", "tiffCompClr", 1));
  ui->spin_tif_quality->setValue(getCfgValue("saveParam", "tiffQuality", 80));
  // Set here as well, because the slot runs only when the index changes, and the stored index may
  // be the one the box already shows.
  ui->spin_tif_quality->setEnabled(ui->cbox_tif_color->currentIndex() == 2);
}

Dialog_WriteSettings::~Dialog_WriteSettings() { delete ui; }

// This slot and the next call each other, yet the chain ends: setValue() emits valueChanged only
// for a new value. Slider 35 sets the spin box to 35, which finds the slider already at 35.
void Dialog_WriteSettings::on_slider_jpg_quality_valueChanged(int value) { ui->spin_jpg_quality->setValue(value); }

void Dialog_WriteSettings::on_spin_jpg_quality_valueChanged(int value) { ui->slider_jpg_quality->setValue(value); }

void Dialog_WriteSettings::on_cbox_tif_color_currentIndexChanged(int index) {
  ui->spin_tif_quality->setEnabled(index == 2);
}

void Dialog_WriteSettings::on_buttonBox_accepted() {
  // Hidden controls still hold what was loaded, so values of other formats are written back unchanged.
  saveCfgValue("saveParam", "jpegQuality", ui->spin_jpg_quality->value());
  saveCfgValue("saveParam", "tiffCompBW", ui->cbox_tif_bw->currentIndex());
  saveCfgValue("saveParam", "tiffCompClr", ui->cbox_tif_color->currentIndex());
  saveCfgValue("saveParam", "tiffQuality", ui->spin_tif_quality->value());
}
