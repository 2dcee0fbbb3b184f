// Dialog_Export: where, as what and which pages of the thumbnail list are exported; writes no image.
#ifndef DIALOG_EXPORT_H
#define DIALOG_EXPORT_H

#include <QDialog>
#include <QString>
#include <vector>

namespace Ui {
class Dialog_Export;
}
class QButtonGroup;

// One output type: extension with its dot, description, flags (1 compression options apply,
// 2 multi-page output possible, 4 made by text recognition).
struct SupportType {
  QString ext;
  QString description;
  unsigned int flags;
};

// The thirteen output types; a row's position is its number in the dialog and in config.ini.
const std::vector<SupportType>& exportSupportTypes();

// Run modally by the main window with the page count and the 0-based selected pages; read the getters
// after an accepted exec(). Keeps its own choices in config.ini [export] on acceptance only.
class Dialog_Export : public QDialog {
  Q_OBJECT

 public:
  Dialog_Export(int count, const std::vector<int>& selected, QWidget* parent = nullptr);
  ~Dialog_Export() override;

  QString getSavePath() const { return m_savePath; }
  QString getSaveName() const { return m_saveName; }
  QString getSaveExt() const { return m_saveExt; }
  void getSaveIndexs(std::vector<int>& indexes) const { indexes = m_saveIndexs; }
  // The multi-page choice counts only while its box is enabled (a type that allows it) and checked.
  bool isSaveAsMultiPage() const;
  bool isOcr() const;
  int getJpegQuality() const;
  int getTiffCompressionBW() const;
  int getTiffCompression() const;
  int getTiffQuality() const;

 private slots:
  void onDialogAccepted();
  void on_filterSelected(QString filterName);
  void on_currentChanged(QString filePath);
  void on_btn_option_clicked();
  void on_radio_nominatedPages_toggled(bool checked);
  void on_lineEdit_nominatePages_textChanged(QString arg1);
  void on_editingFinished();

 private:
  friend struct DialogExportProbe;  // white-box access for the tests

  void applyRow(int row, bool uncheckMulti);
  void updateWarning();
  std::vector<int> makeSaveIndexs() const;
  static QString filterText(const SupportType& type);

  Ui::Dialog_Export* ui;
  std::vector<SupportType> m_types;
  int m_count;
  std::vector<int> m_selected;
  QString m_savePath;
  QString m_saveName;
  QString m_saveExt;
  std::vector<int> m_saveIndexs;
  int m_currentRow = 0;
  QButtonGroup* m_rangeGroup = nullptr;
};

#endif
