// Scan-to-folder schemes: their storage in config.ini, the scheme buttons and the record of one scan.
#include <QComboBox>
#include <QMessageBox>

#include "ZtIni.h"
#include "dialogs/dialog_aquireinto.h"
#include "dialogs/dialog_input.h"
#include "dialogs/frame_services.h"
#include "dialogs/output_formats.h"
#include "frame/app_log.h"
#include "ui_dialog_aquireinto.h"

namespace {

// Keeps named sets of scan-to-folder settings in config.ini and moves them between the file and
// the dialog's controls. The section "aquire" holds the comma-separated names and the current one,
// while the values of each scheme lie in a section with the scheme's name. setCfgBaseOnSection
// fills the controls from a section, saveCfgBaseOnSection writes them back, and getSaveParam turns
// them into the record of one scan. The button handlers must keep the combo box, the stored list
// and the sections in step; item 0 of the box is the default scheme, which storedNames leaves out.
const char kList[] = "aquire";
const char kNames[] = "cfgNameList";
const char kCurrent[] = "currentKeyName";
// The ini layer holds bracketed section lines of at most 255 bytes.
constexpr int kMaxNameBytes = 253;

// Callers that need the pointer for more than one call must keep the returned array, since
// constData points into it.
QByteArray sectionOf(const QString& name) { return name.toLocal8Bit(); }

std::string configIni() { return getStdString(getCfgFilePath()); }

// Appends `name` to the stored list unless it is there already.
void listAppend(const QString& name) {
  // The list is split before the comparison, so "A4" is still added when only "A4 color" is
  // stored.
  const QString list = getCfgValue(kList, kNames, QString());
  if (list.isEmpty())
    saveCfgValue(kList, kNames, name);
  else if (!list.split(',', Qt::KeepEmptyParts).contains(name))
    saveCfgValue(kList, kNames, list + "," + name);
}

// Empties the entry and then builds it up name by name: for a and b it becomes empty, "a" and
// "a,b". Unlike listAppend it does not look for duplicates, and without names the entry stays
// empty.
void listRewrite(const QStringList& names) {
  saveCfgValue(kList, kNames, QString());
  for (const QString& part : names) {
    const QString list = getCfgValue(kList, kNames, QString());
    saveCfgValue(kList, kNames, list.isEmpty() ? part : list + "," + part);
  }
}

// Indexed by the format number, so the order must follow the format constants. pdf and ofd occur
// twice, plain and with text recognition; getSaveParam tells the two apart with its ocr flag.
const char* const kFormatSuffix[] = {"jpg", "bmp", "png", "ppm", "pgm", "pbm",
                                     "tif", "pdf", "ofd", "gif", "pdf", "ofd"};

}  // namespace

namespace AquireIntoSchemes {

QString defaultName() { return Dialog_AquireInto::defaultSchemeName(); }

bool isUsableName(const QString& name) {
  // The limit counts bytes, not characters: 253 bytes and the two brackets fill the 255 of a
  // section line. With three bytes each, 84 Chinese characters (252) fit and 85 (255) do not.
  if (name.isEmpty() || name.toUtf8().size() > kMaxNameBytes) return false;
  // A comma would split the name in the stored list; the other characters have a meaning in an ini
  // file or would break its lines.
  for (QChar c : name)
    if (c == ',' || c == '[' || c == ']' || c == '=' || c == ';' || c == '\n' || c == '\r') return false;
  // Sections of the program itself, and the default scheme's section in each interface language.
  static const char* const kTaken[] = {"global",  "login",      "save",   "saveParam", "saveAs", "insertScan",
                                       "aquire",  "export",     "adjust", "autoCrop",  "mqtt",   "default scheme",
                                       "Default configuration", "默认配置方案", "預設設定", "Lược đồ mặc định"};
  // Compared without case, so "GLOBAL" is refused like "global"; otherwise a scheme could
  // overwrite or delete settings of the program.
  for (const char* taken : kTaken)
    if (name.compare(QString::fromUtf8(taken), Qt::CaseInsensitive) == 0) return false;
  return name.compare(defaultName(), Qt::CaseInsensitive) != 0;
}

// Reads the list anew at each call and leaves the file as it is. Of equal names the first is kept:
// "a,,b,a,global," gives a and b.
QStringList storedNames() {
  QStringList names;
  // An empty part (a trailing ",") or a name that cannot be a section is skipped, the others kept.
  for (const QString& part : getCfgValue(kList, kNames, QString()).split(',', Qt::KeepEmptyParts))
    if (isUsableName(part) && !names.contains(part)) names << part;
  return names;
}

void fillSchemeBox(QComboBox* box) {
  // The default must come first, because the handlers treat index 0 as the scheme that cannot be
  // renamed or deleted.
  box->addItem(defaultName());
  const QStringList names = storedNames();
  if (names.isEmpty()) {
    box->setCurrentIndex(0);
    return;
  }
  box->addItems(names);
  // Without a stored entry the fallback is "aquire", a reserved name that storedNames never
  // returns. A current name that is not found leaves the selection alone.
  const int current = box->findText(getCfgValue(kList, kCurrent, QString(kList)), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (current >= 0) box->setCurrentIndex(current);
}

// Uses a dialog that is never shown, so that a change from outside goes through the same controls
// and rules as one made by the user.
void makeCurrent(const QString& name, QWidget* parent) {
  Dialog_AquireInto hidden(-1, parent);
  hidden.setConfig(name);
}

}  // namespace AquireIntoSchemes

QString Dialog_AquireInto::getCurrentCfgName() const { return getCfgValue(kList, kCurrent, QString(kList)); }

void Dialog_AquireInto::setCfgBaseOnSection(const QString& section) {
  // Must live as long as `sec`, which points into it.
  const QByteArray s = sectionOf(section);
  const char* sec = s.constData();
  const QString defaultFolder = documentsProgramFolder("AquireInto");

  // The order matters: each control's own rule runs as it changes.
  ui->lineEdit_directory->setText(getCfgValue(sec, "aquireIntoPath", defaultFolder));
  ui->cbtn_subFolder->setChecked(getCfgValue(sec, "subFolderByTime", false));
  ui->cbtn_subFolderByBlank->setChecked(getCfgValue(sec, "subFolderByBlank", false));
  ui->cbtn_subFolderByColor->setChecked(getCfgValue(sec, "subFolderByColor", false));
  ui->lineEdit_fileName->setText(usablePrefix(getCfgValue(sec, "namePrefix", QString("Scan"))));
  ui->spin_index->setValue(getCfgValue(sec, "startIndex", 1));
  // The stored number is the index in the box, not the digit count: the default 2 means three
  // digits, as getSaveParam adds 1.
  ui->cbox_digit->setCurrentIndex(getCfgValue(sec, "digit", 2));
  ui->cbox_evenOdd->setCurrentIndex(getCfgValue(sec, "evenOdd", 0));
  int format = getCfgValue(sec, "format", 0);
  // A number outside the known formats must not reach the box, so it falls back to JPEG.
  if (format < kFormatJpeg || format > kFormatOcrOfd) format = kFormatJpeg;
  ui->cbox_format->setCurrentIndex(format);
  // Several pages in one file are possible only from kFormatTiff on; a stored true is ignored for
  // the formats before it.
  ui->cbtn_multiFile->setChecked(format >= kFormatTiff && getCfgValue(sec, "multiFile", false));
  ui->radio_multiAll->setChecked(getCfgValue(sec, "multiAll", true));
  ui->radio_multiCustom->setChecked(getCfgValue(sec, "multiCustom", false));
  ui->spinBox_multiPages->setValue(getCfgValue(sec, "multiPages", 1));
}

// Writes the controls as they stand, under the same keys that setCfgBaseOnSection reads; a key
// added to one must be added to the other.
void Dialog_AquireInto::saveCfgBaseOnSection(const QString& section) {
  const QByteArray s = sectionOf(section);
  const char* sec = s.constData();
  saveCfgValue(sec, "aquireIntoPath", ui->lineEdit_directory->text());
  saveCfgValue(sec, "namePrefix", ui->lineEdit_fileName->text());
  saveCfgValue(sec, "subFolderByTime", ui->cbtn_subFolder->isChecked());
  saveCfgValue(sec, "subFolderByBlank", ui->cbtn_subFolderByBlank->isChecked());
  saveCfgValue(sec, "subFolderByColor", ui->cbtn_subFolderByColor->isChecked());
  saveCfgValue(sec, "startIndex", ui->spin_index->value());
  saveCfgValue(sec, "digit", ui->cbox_digit->currentIndex());
  saveCfgValue(sec, "evenOdd", ui->cbox_evenOdd->currentIndex());
  saveCfgValue(sec, "format", ui->cbox_format->currentIndex());
  saveCfgValue(sec, "multiFile", ui->cbtn_multiFile->isChecked());
  saveCfgValue(sec, "multiAll", ui->radio_multiAll->isChecked());
  saveCfgValue(sec, "multiPages", ui->spinBox_multiPages->value());
  saveCfgValue(sec, "multiCustom", ui->radio_multiCustom->isChecked());
}

AquireIntoSaveParam Dialog_AquireInto::getSaveParam() const {
  AquireIntoSaveParam p;
  p.aquireIntoPath = ui->lineEdit_directory->text();
  p.subFolderByTime = ui->cbtn_subFolder->isChecked();
  p.subFolderByBlank = ui->cbtn_subFolderByBlank->isChecked();
  p.subFolderByColor = ui->cbtn_subFolderByColor->isChecked();
  // Quality and compression come from the common section "saveParam" and not from the controls, so
  // they are the same for every scheme.
  p.jpegQuality = getCfgValue("saveParam", "jpegQuality", 80);
  p.tiffCompBW = getCfgValue("saveParam", "tiffCompBW", 1);
  p.tiffCompClr = getCfgValue("saveParam", "tiffCompClr", 1);
  p.tiffQuality = getCfgValue("saveParam", "tiffQuality", 80);
  p.namePrefix = ui->lineEdit_fileName->text();
  p.startIndex = ui->spin_index->value();
  p.digits = ui->cbox_digit->currentIndex() + 1;
  p.evenOdd = ui->cbox_evenOdd->currentIndex();
  const int format = ui->cbox_format->currentIndex();
  // Without a selection the index is -1, so the range is checked before the table is used and jpg
  // is taken instead.
  p.suffix = format >= kFormatJpeg && format <= kFormatOcrOfd ? kFormatSuffix[format] : "jpg";
  p.ocr = format == kFormatOcrPdf || format == kFormatOcrOfd;
  p.multiFile = ui->cbtn_multiFile->isChecked();
  // Derived from the "all" button alone, so the record is clear even if neither button is checked.
  p.multiCustom = ui->radio_multiAll->isChecked() ? 0 : 1;
  p.multiPages = ui->spinBox_multiPages->value();
  return p;
}

int Dialog_AquireInto::findScheme(const QString& name) const {
  return ui->comboBox_cfgScheme->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Returns true when the name was refused, after the user has closed the message. The box is
// searched first, so an existing scheme is reported as such and not as an unusable name.
bool Dialog_AquireInto::refuseName(const QString& name) {
  QString message;
  if (findScheme(name) >= 0)
    message = tr("The configuration scheme already exists");
  else if (!AquireIntoSchemes::isUsableName(name))
    message = tr("This name can not be used for a configuration scheme");
  else
    return false;
  QMessageBox box(QMessageBox::Information, tr("tips"), message, QMessageBox::Ok, this);
  box.exec();
  return true;
}

void Dialog_AquireInto::addToList(const QString& name) { listAppend(name); }

void Dialog_AquireInto::makeDefaultCurrent() {
  ui->comboBox_cfgScheme->setCurrentIndex(0);
  saveCfgValue(kList, kCurrent, defaultSchemeName());
  // Needed although the selection was changed above: if item 0 was already selected, no change is
  // signalled and the controls would keep their old values.
  setCfgBaseOnSection(defaultSchemeName());
  emit reloadAcquireIntoCfg();
}

void Dialog_AquireInto::setConfig(const QString& name) {
  // An unknown name is ignored, so the current scheme stays as it is.
  if (findScheme(name) < 0) return;
  setCfgBaseOnSection(name);
  saveCfgValue(kList, kCurrent, name);
  // Writing back completes the section: missing keys get their defaults, and corrected values,
  // such as a format out of range, replace the stored ones.
  saveCfgBaseOnSection(name);
}

void Dialog_AquireInto::replaceCfgName(const QString& oldName, const QString& newName) {
  // Done before the list is searched, so the current name follows even if the old name is not in
  // the list.
  if (getCurrentCfgName() == oldName) saveCfgValue(kList, kCurrent, newName);
  QStringList names = AquireIntoSchemes::storedNames();
  const int at = names.indexOf(oldName);
  if (at < 0) return;
  names[at] = newName;
  // Renaming the section carries all its values over to the new name; the list is rewritten
  // afterwards.
  ZT_LOGGED(ZtBase_RenameProfileSection(configIni().c_str(), sectionOf(oldName).constData(), sectionOf(newName).constData()));
  listRewrite(names);
}

void Dialog_AquireInto::on_comboBox_cfgScheme_currentTextChanged(const QString& text) {
  // Index 0 is the default scheme and -1 an empty box; for both, the buttons for renaming,
  // deleting and saving are disabled.
  const bool named = ui->comboBox_cfgScheme->currentIndex() > 0;
  ui->pbtn_changeName->setEnabled(named);
  ui->pbtn_delete->setEnabled(named);
  ui->pushButton_save->setEnabled(named);
  setCfgBaseOnSection(text);
}

void Dialog_AquireInto::on_pbtn_foundScheme_clicked() {
  QString proposal = getCurrentCfgName();
  if (proposal.isEmpty()) proposal = ui->comboBox_cfgScheme->currentText();
  Dialog_Input input;
  input.setWindowTitle(tr("Found scheme"));
  input.setEditText(proposal);
  if (input.exec() != QDialog::Accepted) return;
  const QString name = input.getText();
  // Checked before anything is changed, so a refused name leaves the box, the list and the file
  // untouched.
  if (refuseName(name)) return;
  ui->comboBox_cfgScheme->addItem(name);
  addToList(name);
  // The section must be written before the new item is selected: selecting it loads the section,
  // and without one the user's settings would be replaced by defaults.
  saveCfgBaseOnSection(name);
  setCfgBaseOnSection(name);
  ui->comboBox_cfgScheme->setCurrentIndex(ui->comboBox_cfgScheme->count() - 1);
  emit reloadAcquireIntoCfg();
}

void Dialog_AquireInto::on_pbtn_changeName_clicked() {
  const QString oldName = ui->comboBox_cfgScheme->currentText();
  Dialog_Input input;
  input.setEditText(oldName);
  if (input.exec() != QDialog::Accepted) return;
  const QString newName = input.getText();
  // Confirming the old name unchanged is refused too, because it is still in the box.
  if (refuseName(newName)) return;
  const int at = findScheme(oldName);
  if (at < 0) return;
  ui->comboBox_cfgScheme->removeItem(at);
  ui->comboBox_cfgScheme->insertItem(at, newName);
  ui->comboBox_cfgScheme->setCurrentIndex(at);
  replaceCfgName(oldName, newName);
  // Selecting the new item above loaded a section that did not exist yet. Only after
  // replaceCfgName has renamed it can the real values be read.
  setCfgBaseOnSection(newName);
  emit reloadAcquireIntoCfg();
}

void Dialog_AquireInto::on_pbtn_delete_clicked() {
  const QString name = ui->comboBox_cfgScheme->currentText();
  const int at = findScheme(name);
  if (at < 0) return;
  ui->comboBox_cfgScheme->removeItem(at);
  QStringList names = AquireIntoSchemes::storedNames();
  names.removeOne(name);
  // The list is rewritten before the section is removed, so it does not name a scheme whose values
  // are gone.
  listRewrite(names);
  ZT_LOGGED(ZtBase_RemoveProfileSection(configIni().c_str(), sectionOf(name).constData()));
  makeDefaultCurrent();
}

void Dialog_AquireInto::on_pbtn_deleteAll_clicked() {
  ui->comboBox_cfgScheme->clear();
  // The default goes back in at once, because makeDefaultCurrent selects index 0.
  ui->comboBox_cfgScheme->addItem(defaultSchemeName());
  // Only usable names are removed: a stored name such as "global" must not take another section with it.
  const std::string ini = configIni();
  for (const QString& name : AquireIntoSchemes::storedNames())
    ZT_LOGGED(ZtBase_RemoveProfileSection(ini.c_str(), sectionOf(name).constData()));
  // Must come after the loop, which takes the names of the sections to remove from this list.
  saveCfgValue(kList, kNames, QString());
  makeDefaultCurrent();
}

void Dialog_AquireInto::on_pushButton_save_clicked() { saveCfgBaseOnSection(ui->comboBox_cfgScheme->currentText()); }

// Only fills the controls; the section of the selected scheme keeps its values until they are
// saved.
void Dialog_AquireInto::on_pbtn_restore_clicked() { setCfgBaseOnSection(QString()); }

void Dialog_AquireInto::on_pushButton_okAndScan_clicked() {
  const QString name = ui->comboBox_cfgScheme->currentText();
  // For a named scheme only the list entry is ensured: changed controls count for this scan
  // through getSaveParam but are not stored without the save button. The default scheme has that
  // button disabled, so its values are saved here.
  if (ui->comboBox_cfgScheme->currentIndex() > 0)
    addToList(name);
  else
    saveCfgBaseOnSection(name);
  saveCfgValue(kList, kCurrent, name);
  emit reloadAcquireIntoCfg();
  accept();
}
