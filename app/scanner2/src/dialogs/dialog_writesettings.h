// Dialog_WriteSettings: JPEG quality and TIFF compression of saved files (config.ini section saveParam).
#ifndef DIALOG_WRITESETTINGS_H
#define DIALOG_WRITESETTINGS_H

#include <QDialog>

namespace Ui {
class Dialog_WriteSettings;
}

// `format` is the row of the callers' common output-format list (0 JPEG, 6 TIFF, 7 PDF, 8 OFD show
// controls; other rows show none). OK writes all four values; Cancel writes nothing. Callers read the
// values back from config.ini, never from this object.
class Dialog_WriteSettings : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog_WriteSettings(int format, QWidget* parent = nullptr);
  ~Dialog_WriteSettings() override;

 private slots:
  void on_slider_jpg_quality_valueChanged(int value);
  void on_spin_jpg_quality_valueChanged(int value);
  void on_cbox_tif_color_currentIndexChanged(int index);
  void on_buttonBox_accepted();

 private:
  Ui::Dialog_WriteSettings* ui;
};

#endif
