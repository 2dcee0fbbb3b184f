// Dialog_Export: the embedded save chooser, the output type, the page range and the multi-page choice.
#include "pages/dialog_export.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>

#include "dialogs/dialog_saveas.h"
#include "dialogs/dialog_writesettings.h"
#include "frame/app_cfg.h"
#include "frame/app_string.h"
#include "pages/page_list.h"
#include "ui_dialog_export.h"

namespace {

// The table of output types drives this dialog: the current row decides the extension, which
// controls are enabled and whether text recognition is wanted. Choosing a filter switches the row
// and brings the controls in line with it. On acceptance the typed or chosen path is checked and
// split into folder, name and extension, the page range becomes a list of indexes, and the choices
// are stored for the next time. A failed check returns early and leaves the dialog open.
constexpr unsigned int kCompression = 1;
// Each flag is a bit of its own so that a row can combine them: TIF carries 1 | 2 = 3.
constexpr unsigned int kMultiPage = 2;
constexpr unsigned int kOcr = 4;

}  // namespace

// The row number is stored in the settings and handed to the write settings dialog, so reordering
// or inserting rows changes what a stored number means. The extension does not identify a row, as
// .pdf and .ofd occur twice, with and without text recognition.
const std::vector<SupportType>& exportSupportTypes() {
  static const std::vector<SupportType> types = {
      {".jpg", "JPG - JPEG / JFIF", kCompression},
      {".bmp", "BMP - Windows Bitmap", 0},
      {".png", "PNG - Portable Network Graphics", 0},
      {".ppm", "PPM - Portable PixMap", 0},
      {".pgm", "PGM - Portable GreyMap", 0},
      {".pbm", "PBM - Portable BitMap", 0},
      {".tif", "TIF - TIFF Revision 6", kCompression | kMultiPage},
      {".pdf", "PDF - Portable Document Format", kCompression | kMultiPage},
      {".ofd", "OFD - Open Fixed-layout Document", kCompression | kMultiPage},
      {".gif", "GIF - Graphics Interchange Format", kMultiPage},
      {".pdf", "OCR->PDF - Portable Document Format", kMultiPage | kOcr},
      {".ofd", "OCR->OFD - Open Fixed-layout Document", kMultiPage | kOcr},
      {".rtf", "OCR->RTF - Rich Text Format", kMultiPage | kOcr},
  };
  return types;
}

// Also serves as the key by which on_filterSelected finds the row again, so both sides have to
// build the text here. The first row gives "JPG - JPEG / JFIF(*.jpg)" before translation.
QString Dialog_Export::filterText(const SupportType& type) {
  // Shown in the user's language: the kind described, the pattern kept.
  return tr((type.description + "(*" + type.ext + ")").toUtf8().constData());
}

Dialog_Export::Dialog_Export(int count, const std::vector<int>& selected, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_Export), m_types(exportSupportTypes()), m_count(count), m_selected(selected) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

  QFileDialog* chooser = ui->fileDialog;
  // As a plain widget the file dialog stays embedded in this form and does not open as a window of
  // its own.
  chooser->setWindowFlags(Qt::Widget);
  // A native dialog has no Qt child widgets, and the name box is looked up as a child below.
  chooser->setOption(QFileDialog::DontUseNativeDialog, true);
  chooser->setOption(QFileDialog::ReadOnly, false);
  chooser->setAcceptMode(QFileDialog::AcceptSave);
  chooser->setSizeGripEnabled(false);
  QStringList filters;
  for (const SupportType& type : m_types) filters << filterText(type);
  chooser->setNameFilters(filters);
  connect(chooser, &QFileDialog::accepted, this, &Dialog_Export::onDialogAccepted);
  connect(chooser, &QFileDialog::rejected, this, &Dialog_Export::close);
  connect(chooser, &QFileDialog::filterSelected, this, &Dialog_Export::on_filterSelected);
  connect(chooser, &QFileDialog::currentChanged, this, &Dialog_Export::on_currentChanged);
  // The name box takes a whole path, as the Save As form does: a refused character is reported when the
  // dialog is accepted, never dropped while typing (a dropped slash names another file in another folder).
  if (auto* nameEdit = chooser->findChild<QLineEdit*>("fileNameEdit"))
    connect(nameEdit, &QLineEdit::editingFinished, this, &Dialog_Export::on_editingFinished);

  m_rangeGroup = new QButtonGroup(this);
  // These ids are what gets stored as exportType and compared with 0 and 1 further down.
  m_rangeGroup->addButton(ui->radio_chosenPages, 0);
  m_rangeGroup->addButton(ui->radio_allPages, 1);
  m_rangeGroup->addButton(ui->radio_nominatedPages, 2);
  // Limits only which characters can be typed; whether the range makes sense is decided by
  // isNominatedPagesLegal.
  ui->lineEdit_nominatePages->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9,-]+$"), ui->lineEdit_nominatePages));

  int row = getCfgValue("export", "suffix", 0);
  // The stored number may lie outside the table, and the row is used as an index without further
  // checks.
  if (row < 0 || row >= static_cast<int>(m_types.size())) row = 0;
  chooser->selectNameFilter(filterText(m_types[row]));
  // The multi-page check is not cleared here, because the next line sets it from the settings.
  applyRow(row, false);
  ui->check_saveAsMulti->setChecked(getCfgValue("export", "saveAsMulti", false));

  const int exportType = getCfgValue("export", "exportType", 0);
  if (exportType == 0 || exportType == 1) {
    (exportType == 0 ? ui->radio_chosenPages : ui->radio_allPages)->setChecked(true);
    ui->lab_nominatePages->setEnabled(false);
    ui->lineEdit_nominatePages->setEnabled(false);
    ui->lab_warning->hide();
  } else {
    ui->radio_nominatedPages->setChecked(true);
    ui->lab_nominatePages->setEnabled(true);
    ui->lineEdit_nominatePages->setEnabled(true);
    updateWarning();
  }
  ui->label_ocrType->hide();
  ui->comboBox_ocrType->hide();
}

Dialog_Export::~Dialog_Export() { delete ui; }

// Makes a row current; the row must be a valid index. With uncheckMulti, a type that holds one
// page per file also loses the check mark; otherwise the box is only disabled.
void Dialog_Export::applyRow(int row, bool uncheckMulti) {
  m_currentRow = row;
  const SupportType& type = m_types[row];
  ui->check_saveAsMulti->setEnabled(type.flags & kMultiPage);
  if (uncheckMulti && !(type.flags & kMultiPage)) ui->check_saveAsMulti->setChecked(false);
  ui->btn_option->setEnabled(type.flags & kCompression);
  m_saveExt = type.ext;
}

// A disabled box can still be checked, for instance when the stored choice meets JPG at start, so
// both conditions are needed.
bool Dialog_Export::isSaveAsMultiPage() const {
  return ui->check_saveAsMulti->isEnabled() && ui->check_saveAsMulti->isChecked();
}

bool Dialog_Export::isOcr() const { return m_types[m_currentRow].flags & kOcr; }

int Dialog_Export::getJpegQuality() const { return getCfgValue("saveParam", "jpegQuality", 80); }
int Dialog_Export::getTiffCompressionBW() const { return getCfgValue("saveParam", "tiffCompBW", 1); }
int Dialog_Export::getTiffCompression() const { return getCfgValue("saveParam", "tiffCompClr", 1); }
int Dialog_Export::getTiffQuality() const { return getCfgValue("saveParam", "tiffQuality", 80); }

// Takes the whole filter text and not the extension, which keeps the two PDF rows apart.
void Dialog_Export::on_filterSelected(QString filterName) {
  for (size_t row = 0; row < m_types.size(); ++row)
    if (filterText(m_types[row]) == filterName) applyRow(static_cast<int>(row), true);
}

// Works only as a slot, since it finds the edit through sender(). With JPG current, "page" becomes
// "page.jpg"; the comparison is case-sensitive, so "page.JPG" becomes "page.JPG.jpg".
void Dialog_Export::on_editingFinished() {
  auto* edit = qobject_cast<QLineEdit*>(sender());
  if (!edit) return;
  const QString ext = m_types[m_currentRow].ext;
  const QString text = edit->text();
  // A folder is entered on acceptance, so it gets no extension.
  if (!text.isEmpty() && (text.endsWith('/') ||
                           QFileInfo(Dialog_SaveAs::typedPath(ui->fileDialog->directory().absolutePath(), text)).isDir()))
    return;
  if (!text.endsWith(ext, Qt::CaseSensitive)) edit->setText(text + ext);
}

void Dialog_Export::on_currentChanged(QString filePath) {
  // The accept button enters a chosen folder and saves on a file name.
  QFileDialog* chooser = ui->fileDialog;
  if (QFileInfo(filePath).isDir()) {
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    chooser->setLabelText(QFileDialog::Accept, QCoreApplication::translate("QFileDialog", "&Open"));
    // With the name box empty, acceptance falls back to the file view's choice, which is the
    // folder.
    if (auto* nameEdit = chooser->findChild<QLineEdit*>("fileNameEdit")) nameEdit->clear();
  } else {
    chooser->setAcceptMode(QFileDialog::AcceptSave);
    chooser->setLabelText(QFileDialog::Accept, QCoreApplication::translate("QFileDialog", "&Save"));
  }
}

void Dialog_Export::on_btn_option_clicked() {
  Dialog_WriteSettings settings(m_currentRow, this);
  settings.exec();
}

// The warning belongs to the nominated range alone and is hidden for the other two. It only
// informs: acceptance does not check for it.
void Dialog_Export::updateWarning() {
  if (!ui->radio_nominatedPages->isChecked()) {
    ui->lab_warning->hide();
    return;
  }
  if (isNominatedPagesLegal(ui->lineEdit_nominatePages->text(), m_count)) {
    ui->lab_warning->hide();
  } else {
    ui->lab_warning->setText(tr("Input is not valid.\nPage range will be 'Chosen Pages'."));
    ui->lab_warning->show();
  }
}

void Dialog_Export::on_radio_nominatedPages_toggled(bool checked) {
  ui->lab_nominatePages->setEnabled(checked);
  ui->lineEdit_nominatePages->setEnabled(checked);
  updateWarning();
}

void Dialog_Export::on_lineEdit_nominatePages_textChanged(QString) { updateWarning(); }

// Indexes count from 0, so a count of 3 gives 0, 1, 2 for all pages. The selection is also passed
// along with a nominated range, and is used by itself, sorted and without duplicates, when neither
// other range is checked.
std::vector<int> Dialog_Export::makeSaveIndexs() const {
  if (ui->radio_allPages->isChecked()) {
    std::vector<int> all;
    for (int i = 0; i < m_count; ++i) all.push_back(i);
    return all;
  }
  if (ui->radio_nominatedPages->isChecked())
    return nominatedPageIndexes(ui->lineEdit_nominatePages->text(), m_count, m_selected);
  return uniqueSorted(m_selected);
}

void Dialog_Export::onDialogAccepted() {
  // The typed name is taken as a path, absolute as it stands or relative below the shown folder; without
  // one, the file view's choice.
  QFileDialog* chooser = ui->fileDialog;
  auto* typed = chooser->findChild<QLineEdit*>("fileNameEdit");
  QString chosen;
  if (typed && !typed->text().isEmpty()) {
    // Checked before the text is made into a path, so that the message can name the character as
    // typed.
    const QChar refused = Dialog_SaveAs::refusedCharacter(typed->text());
    if (!refused.isNull()) {
      QMessageBox::warning(this, windowTitle(), tr("A file name cannot contain the character \"%1\".").arg(refused));
      return;
    }
    chosen = Dialog_SaveAs::typedPath(chooser->directory().absolutePath(), typed->text());
  } else {
    const QStringList files = chooser->selectedFiles();
    // Accepting with nothing chosen is no choice at all.
    if (files.isEmpty() || files.front().isEmpty()) return;
    chosen = files.front();
  }
  // A folder is entered and not saved to. The name box is cleared so that its old text is not
  // applied again below the new folder.
  if (QFileInfo(chosen).isDir()) {
    chooser->setDirectory(chosen);
    if (typed) typed->clear();
    return;
  }
  // The slash stays with the folder: "/tmp/page.jpg" gives "/tmp/" and "page.jpg".
  const int slash = chosen.lastIndexOf('/');
  const QString folder = chosen.left(slash + 1);
  QString name = chosen.mid(slash + 1);
  if (!QFileInfo(folder).isDir()) {
    QMessageBox::warning(this, windowTitle(), tr("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    return;
  }
  const QString ext = m_types[m_currentRow].ext;
  // A name that is only the extension (as the completion makes of an empty name) is taken as it is:
  // the save name is then empty and the file is named by its extension alone.
  if (name.endsWith(ext, Qt::CaseSensitive)) name = name.left(name.lastIndexOf('.'));
  // The results are set before the overwrite question, which needs the full path. After a No the
  // dialog stays open and the next acceptance sets them again.
  m_savePath = getStdFileName(folder);
  m_saveName = name;
  m_saveExt = ext;
  m_saveIndexs = makeSaveIndexs();
  if (QFileInfo::exists(m_savePath + m_saveName + m_saveExt)) {
    QMessageBox box(QMessageBox::Question, tr("Question"), tr("The file already exists. Do you want to overwrite it?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (box.exec() != QMessageBox::Yes) return;
  }
  // Stored only once nothing can stop the acceptance any more, so a cancelled dialog leaves the
  // settings as they were.
  saveCfgValue("export", "suffix", m_currentRow);
  // checkedId() is -1 when no button is checked, which is stored as 0, the chosen pages.
  saveCfgValue("export", "exportType", m_rangeGroup->checkedId() < 0 ? 0 : m_rangeGroup->checkedId());
  saveCfgValue("export", "saveAsMulti", ui->check_saveAsMulti->isChecked());
  accept();
}
