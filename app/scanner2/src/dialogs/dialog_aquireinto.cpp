// Dialog_AquireInto: construction and the rules that tie the folder, name, index and format controls.
#include "dialogs/dialog_aquireinto.h"

#include <QFileDialog>
#include <QRegExpValidator>

#include "dialogs/dialog_writesettings.h"
#include "dialogs/frame_services.h"
#include "dialogs/output_formats.h"
#include "ui_dialog_aquireinto.h"

namespace {
// What a file name cannot hold on the systems that read the scans: \ / : * ? " < > |
const char kFileNamePattern[] = "[^\\\\/:*?\"<>|]+$";
}  // namespace

// Sets up the batch scanning dialog and keeps its controls in step with one another. The
// constructor loads the current scheme, lets a passed file index win over the scheme's own, then
// works out the example text and the enabled states once. After that the slots redo single parts
// of this as the user changes a control. setupUi connects them by their on_object_signal names, so
// renaming a slot alone breaks its link without a compile error.
Dialog_AquireInto::Dialog_AquireInto(int startIndex, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_AquireInto) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  ui->lineEdit_fileName->setValidator(new QRegExpValidator(QRegExp(kFileNamePattern), this));

  // Scheme steps: the box (its first entry loads a scheme as it is selected), the current scheme, the index.
  AquireIntoSchemes::fillSchemeBox(ui->comboBox_cfgScheme);
  setCfgBaseOnSection(getCurrentCfgName());
  // Comes after the scheme is loaded so that the passed index has the last word. It is stored only
  // under the default scheme; a named scheme keeps its stored index.
  if (startIndex != -1) {
    ui->spin_index->setValue(startIndex);
    if (getCurrentCfgName() == defaultSchemeName())
      saveCfgValue(defaultSchemeName().toLocal8Bit().constData(), "startIndex", startIndex);
  }

  // Qt sends no change signal when a control is set to the value it already has, so loading may
  // not have run the slots; the states are therefore computed here directly.
  updateExample();
  const int format = ui->cbox_format->currentIndex();
  ui->btn_option->setEnabled(formatHasCompression(format));
  ui->cbtn_multiFile->setEnabled(format >= kFormatTiff && format <= kFormatOcrOfd);
  ui->radio_multiAll->setEnabled(ui->cbtn_multiFile->isChecked());
  ui->radio_multiCustom->setEnabled(ui->cbtn_multiFile->isChecked());
  ui->spinBox_multiPages->setEnabled(ui->cbtn_multiFile->isChecked() && ui->radio_multiCustom->isChecked());
  ui->pushButton_okAndScan->setEnabled(!ui->lineEdit_directory->text().isEmpty());
  ui->spin_index->setFixedWidth(160);
  ui->cbox_digit->setFixedWidth(80);
}

Dialog_AquireInto::~Dialog_AquireInto() { delete ui; }

// The width is a minimum: prefix Scan, index 7 and row 2 give Scan007, while index 1234 stays
// whole as Scan1234.
QString Dialog_AquireInto::exampleText(const QString& prefix, int index, int digitRow) {
  return tr("e.g. '%1%2'").arg(prefix).arg(index, digitRow + 1, 10, QChar('0'));
}

// The field's validator judges typing, not text set by the program, so a stored prefix needs this
// test of its own. An empty one is let through first, as the pattern asks for at least one
// character.
QString Dialog_AquireInto::usablePrefix(const QString& stored) {
  static const QRegExp allowed(kFileNamePattern);
  if (stored.isEmpty() || allowed.exactMatch(stored)) return stored;
  return "Scan";
}

void Dialog_AquireInto::updateExample() {
  ui->lab_digitExp->setText(
      exampleText(ui->lineEdit_fileName->text(), ui->spin_index->value(), ui->cbox_digit->currentIndex()));
}

void Dialog_AquireInto::on_btn_directory_clicked() {
  QString folder = QFileDialog::getExistingDirectory(this, tr("Browse directory"), QString(),
                                                     QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return;
  if (!folder.endsWith('/')) folder += '/';
  ui->lineEdit_directory->setText(getStdFileName(folder));
}

void Dialog_AquireInto::on_lineEdit_directory_textChanged(const QString& text) {
  ui->pushButton_okAndScan->setEnabled(!text.isEmpty());
}

void Dialog_AquireInto::on_lineEdit_fileName_textChanged(const QString&) { updateExample(); }

void Dialog_AquireInto::on_spin_index_valueChanged(int) { updateExample(); }

void Dialog_AquireInto::on_cbox_digit_currentIndexChanged(int) { updateExample(); }

void Dialog_AquireInto::on_cbox_format_currentIndexChanged(int row) {
  const bool multiPage = row >= kFormatTiff && row <= kFormatOcrOfd;
  ui->cbtn_multiFile->setEnabled(multiPage);
  // Unticking emits toggled, and that slot then disables the page choices. Returning to a
  // multi-page format does not bring the tick back.
  if (!multiPage) ui->cbtn_multiFile->setChecked(false);
  ui->btn_option->setEnabled(formatHasCompression(row));
}

void Dialog_AquireInto::on_cbtn_multiFile_toggled(bool checked) {
  ui->radio_multiAll->setEnabled(checked);
  ui->radio_multiCustom->setEnabled(checked);
  ui->spinBox_multiPages->setEnabled(checked && ui->radio_multiCustom->isChecked());
}

void Dialog_AquireInto::on_radio_multiCustom_toggled(bool checked) {
  ui->spinBox_multiPages->setEnabled(checked && ui->cbtn_multiFile->isEnabled());
}

void Dialog_AquireInto::on_btn_option_clicked() {
  Dialog_WriteSettings settings(ui->cbox_format->currentIndex(), this);
  settings.exec();
}

void Dialog_AquireInto::on_pushButton_Cancel_clicked() { reject(); }
