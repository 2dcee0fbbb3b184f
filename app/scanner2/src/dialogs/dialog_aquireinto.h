// Dialog_AquireInto ("Batch scanning"): settings and named schemes of a scan into a folder, and the
// record AquireIntoSaveParam that one such scan takes from it.
#ifndef DIALOG_AQUIREINTO_H
#define DIALOG_AQUIREINTO_H

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;

namespace Ui {
class Dialog_AquireInto;
}

// The settings of one scan into a folder; a plain value record.
struct AquireIntoSaveParam {
  QString aquireIntoPath;
  bool subFolderByTime = false;
  bool subFolderByBlank = false;
  bool subFolderByColor = false;
  int jpegQuality = 80;
  int tiffCompBW = 1;
  int tiffCompClr = 1;
  int tiffQuality = 80;
  QString namePrefix;
  int startIndex = 1;
  int digits = 3;   // width of the zero-padded file index
  int evenOdd = 0;  // 0 all pages, 1 odd pages only, 2 even pages only
  QString suffix;   // extension without the dot
  bool ocr = false;
  bool multiFile = false;
  int multiCustom = 0;  // 1: a new file every multiPages pages; 0: one file for the whole scan
  int multiPages = 1;
};

// The stored scheme list (config.ini aquire/cfgNameList). Scheme names become section names of
// config.ini, so a name is usable only when it cannot break the file or take over another section.
namespace AquireIntoSchemes {
// The translated name of the default scheme (the same text in the dialog and the main window).
QString defaultName();
// True when `name` may name a scheme: not empty, none of , [ ] = ; CR LF, at most 253 UTF-8 bytes, and
// not (ignoring case) a section of the program or a default-scheme text of any language.
bool isUsableName(const QString& name);
// The usable, non-empty names of the stored list, in order, without repeats.
QStringList storedNames();
// Fills a scheme box: the default entry, the stored names, then selects aquire/currentKeyName.
void fillSchemeBox(QComboBox* box);
// The scheme the main window's box makes current: a hidden dialog loads it, stores it as current and
// writes its section back in full.
void makeCurrent(const QString& name, QWidget* parent);
}  // namespace AquireIntoSchemes

class Dialog_AquireInto : public QDialog {
  Q_OBJECT

 public:
  // `startIndex` is the file index to show, or -1 for the current scheme's own.
  explicit Dialog_AquireInto(int startIndex, QWidget* parent = nullptr);
  ~Dialog_AquireInto() override;

  // The record of the controls as they are now, with the compression values of config.ini saveParam.
  AquireIntoSaveParam getSaveParam() const;
  QString getCurrentCfgName() const;
  void setCfgBaseOnSection(const QString& section);
  void saveCfgBaseOnSection(const QString& section);
  // Makes a listed scheme current (nothing happens for a name not in the box).
  void setConfig(const QString& name);
  void replaceCfgName(const QString& oldName, const QString& newName);

  static QString defaultSchemeName() { return tr("default scheme"); }
  // The name prefix as stored, or "Scan" when it holds a character that file names cannot take.
  static QString usablePrefix(const QString& stored);
  // The example under the index: prefix, index zero-padded to `digitRow` + 1 places.
  static QString exampleText(const QString& prefix, int index, int digitRow);

 signals:
  void reloadAcquireIntoCfg();

 private slots:
  void on_btn_directory_clicked();
  void on_lineEdit_directory_textChanged(const QString& text);
  void on_lineEdit_fileName_textChanged(const QString& text);
  void on_spin_index_valueChanged(int value);
  void on_cbox_digit_currentIndexChanged(int row);
  void on_cbox_format_currentIndexChanged(int row);
  void on_cbtn_multiFile_toggled(bool checked);
  void on_radio_multiCustom_toggled(bool checked);
  void on_btn_option_clicked();
  void on_pushButton_Cancel_clicked();

  void on_pbtn_foundScheme_clicked();
  void on_pbtn_changeName_clicked();
  void on_pbtn_delete_clicked();
  void on_pbtn_deleteAll_clicked();
  void on_pushButton_save_clicked();
  void on_pbtn_restore_clicked();
  void on_comboBox_cfgScheme_currentTextChanged(const QString& text);
  void on_pushButton_okAndScan_clicked();

 private:
  void updateExample();
  int findScheme(const QString& name) const;
  // Refuses (with the dialog's message) a name that exists already or cannot name a section.
  bool refuseName(const QString& name);
  void addToList(const QString& name);
  void makeDefaultCurrent();

  Ui::Dialog_AquireInto* ui;
};

#endif
