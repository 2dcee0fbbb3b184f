// Dialog_SaveAs: filters, name completion, date sub folder, overwrite question and the remembered choice.
#include "dialogs/dialog_saveas.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "dialogs/dialog_writesettings.h"
#include "dialogs/frame_services.h"
#include "dialogs/output_formats.h"
#include "ui_dialog_saveas.h"

namespace {

struct Filter {
  const char* text;
  const char* extension;
};

// The filter texts are shown translated (the kind described in the user's language, the pattern kept);
// the row is what config.ini saveAs/suffix remembers.
const Filter kFilters[] = {
    {"JPG - JPEG / JFIF(*.jpg)", ".jpg"},
    {"BMP - Windows Bitmap(*.bmp)", ".bmp"},
    {"PNG - Portable Network Graphics(*.png)", ".png"},
    {"PPM - Portable PixMap(*.ppm)", ".ppm"},
    {"PGM - Portable GreyMap(*.pgm)", ".pgm"},
    {"PBM - Portable BitMap(*.pbm)", ".pbm"},
    {"TIF - TIFF Revision 6(*.tif)", ".tif"},
    {"PDF - Portable Document Format(*.pdf)", ".pdf"},
    {"OFD - Open Fixed-layout Document(*.ofd)", ".ofd"},
    {"GIF - Graphics Interchange Format(*.gif)", ".gif"},
    {"OCR->PDF - Portable Document Format(*.pdf)", ".pdf"},
    {"OCR->OFD - Open Fixed-layout Document(*.ofd)", ".ofd"},
    {"OCR->RTF - Rich Text Format(*.rtf)", ".rtf"},
};
constexpr int kSaveRows = 12;
constexpr int kSaveAsRows = 13;

}  // namespace

Dialog_SaveAs::Dialog_SaveAs(bool saveAs, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_SaveAs), m_saveAs(saveAs) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  if (!saveAs) setWindowTitle(tr("Save"));

  MyFileDialog* files = ui->fileDialog;
  files->setAcceptMode(QFileDialog::AcceptSave);
  files->setWindowFlags(Qt::Widget);
  files->setOption(QFileDialog::DontUseNativeDialog, true);
  files->setOption(QFileDialog::ReadOnly, false);
  files->setSizeGripEnabled(false);

  // The name box takes a whole path: a refused character is reported when the dialog is accepted, never
  // dropped silently while typing (a dropped slash would name another file).
  if (auto* name = files->findChild<QLineEdit*>("fileNameEdit"))
    connect(name, &QLineEdit::editingFinished, this, &Dialog_SaveAs::on_editingFinished);

  const int rows = saveAs ? kSaveAsRows : kSaveRows;
  QStringList filters;
  for (int i = 0; i < rows; ++i) filters << tr(kFilters[i].text);
  files->setNameFilters(filters);

  connect(files, &QFileDialog::accepted, this, &Dialog_SaveAs::on_dialog_accepted);
  connect(files, &QFileDialog::rejected, this, &Dialog_SaveAs::close);
  connect(files, &QFileDialog::filterSelected, this, &Dialog_SaveAs::on_filterSelected);
  connect(files, &QFileDialog::currentChanged, this, &Dialog_SaveAs::on_currentChanged);

  int stored = getCfgValue("saveAs", "suffix", 0);
  if (stored < 0 || stored >= rows) stored = 0;
  files->selectNameFilter(filters[stored]);
  m_filterIndex = stored;
  ui->btn_option->setEnabled(formatHasCompression(m_filterIndex));
  ui->cbox_subFolder->setChecked(getCfgValue("saveAs", "subFolderByTime", false));
}

Dialog_SaveAs::~Dialog_SaveAs() { delete ui; }

void Dialog_SaveAs::set_current_directory(const QString& folder) { ui->fileDialog->setDirectory(folder); }

bool Dialog_SaveAs::isOcr() const {
  return m_filterIndex == kFormatOcrPdf || m_filterIndex == kFormatOcrOfd || m_filterIndex == kFormatOcrRtf;
}

int Dialog_SaveAs::getJpegQuality() const { return getCfgValue("saveParam", "jpegQuality", 80); }
int Dialog_SaveAs::getTiffCompressionBW() const { return getCfgValue("saveParam", "tiffCompBW", 1); }
int Dialog_SaveAs::getTiffCompression() const { return getCfgValue("saveParam", "tiffCompClr", 1); }
int Dialog_SaveAs::getTiffQuality() const { return getCfgValue("saveParam", "tiffQuality", 80); }

QString Dialog_SaveAs::extensionOf(int index) {
  if (index < 0 || index >= kSaveAsRows) return QString();
  return QString::fromUtf8(kFilters[index].extension);
}

QString Dialog_SaveAs::completeName(const QString& name, const QString& extension) {
  return name.endsWith(extension, Qt::CaseSensitive) ? name : name + extension;
}

QString Dialog_SaveAs::dateFolderName() { return QDateTime::currentDateTime().toString("yy-MM-dd hh.mm.ss"); }

QString Dialog_SaveAs::typedPath(const QString& folder, const QString& typed) {
  if (typed.isEmpty()) return QString();
  return QDir::cleanPath(QDir::isAbsolutePath(typed) ? typed : folder + "/" + typed);
}

QChar Dialog_SaveAs::refusedCharacter(const QString& typed) {
  static const QString refused = QStringLiteral("\\:*?\"<>|");
  for (const QChar c : typed)
    if (refused.contains(c) || c.unicode() < 0x20) return c;
  return QChar();
}

void Dialog_SaveAs::on_btn_option_clicked() {
  Dialog_WriteSettings settings(m_filterIndex, this);
  settings.exec();
}

void Dialog_SaveAs::on_filterSelected(const QString& filter) {
  m_filterIndex = ui->fileDialog->nameFilters().indexOf(filter);
  ui->btn_option->setEnabled(formatHasCompression(m_filterIndex));
}

void Dialog_SaveAs::on_currentChanged(const QString& path) {
  MyFileDialog* files = ui->fileDialog;
  if (QFileInfo(path).isDir()) {
    files->setAcceptMode(QFileDialog::AcceptOpen);
    files->setLabelText(QFileDialog::Accept, QCoreApplication::translate("QFileDialog", "&Open"));
    if (auto* name = files->findChild<QLineEdit*>("fileNameEdit")) name->clear();
  } else {
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setLabelText(QFileDialog::Accept, QCoreApplication::translate("QFileDialog", "&Save"));
  }
}

void Dialog_SaveAs::on_editingFinished() {
  auto* name = ui->fileDialog->findChild<QLineEdit*>("fileNameEdit");
  const QString extension = extensionOf(m_filterIndex);
  if (!name || name->text().isEmpty()) return;
  // A folder is entered on acceptance, so it gets no extension.
  const QString text = name->text();
  if (text.endsWith('/') || QFileInfo(typedPath(ui->fileDialog->directory().absolutePath(), text)).isDir()) return;
  if (!extension.isEmpty()) name->setText(completeName(text, extension));
  m_fileName = name->text();
}

void Dialog_SaveAs::on_dialog_accepted() {
  // A filter text outside the list (index -1) has no extension: the name is taken as typed.
  const QString extension = extensionOf(m_filterIndex);
  // The typed name is taken with the shown folder: the file view may hold a stale selection (a name
  // with a dot can select the folder's own row), while the name field is what the user sees.
  MyFileDialog* files = ui->fileDialog;
  auto* typed = files->findChild<QLineEdit*>("fileNameEdit");
  QString path;
  if (typed && !typed->text().isEmpty()) {
    // A typed path is taken as a path: absolute as it stands, relative below the shown folder.
    const QChar refused = refusedCharacter(typed->text());
    if (!refused.isNull()) {
      QMessageBox::warning(this, windowTitle(),
                           tr("A file name cannot contain the character \"%1\".").arg(refused));
      return;
    }
    path = typedPath(files->directory().absolutePath(), typed->text());
  } else {
    const QStringList selected = files->selectedFiles();
    if (selected.isEmpty()) return;
    path = selected.first();
  }
  if (QFileInfo(path).isDir()) {
    files->setDirectory(path);
    // The folder name leaves the box: the user's file name comes back, selected, so that typing
    // replaces it instead of adding to it.
    if (typed) {
      typed->setText(m_fileName);
      typed->selectAll();
    }
    return;
  }
  const int slash = path.lastIndexOf('/');
  QString folder = path.left(slash + 1);
  const QString name = path.mid(slash + 1);
  if (name.isEmpty()) return;
  if (!QFileInfo(folder).isDir()) {
    QMessageBox::warning(this, windowTitle(), tr("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    return;
  }
  if (ui->cbox_subFolder->isChecked()) {
    folder += dateFolderName() + "/";
    QDir().mkdir(folder);
  }
  bool fits = true;
  m_savePath = getStdFileName(folder + completeName(name, extension), &fits);
  if (!fits) return;  // a path too long for the libraries: the dialog stays open
  if (QFileInfo::exists(m_savePath)) {
    QMessageBox question(QMessageBox::Question, tr("Question"),
                         tr("The file already exists. Do you want to overwrite it?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    if (question.exec() != QMessageBox::Yes) return;
  }
  saveCfgValue("saveAs", "suffix", m_filterIndex);
  saveCfgValue("saveAs", "subFolderByTime", ui->cbox_subFolder->isChecked());
  accept();
}
