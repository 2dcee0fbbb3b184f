// Dialog_SaveAs: where and in which format the shown page is saved, with an embedded file dialog.
#ifndef DIALOG_SAVEAS_H
#define DIALOG_SAVEAS_H

#include <QDialog>
#include <QString>

namespace Ui {
class Dialog_SaveAs;
}

// `saveAs` true gives the "Save As" form with the OCR->RTF row; false the "Save" form. After an accepted
// exec() getSavePath() holds the standardised path; config.ini saveAs changes only on acceptance.
class Dialog_SaveAs : public QDialog {
  Q_OBJECT

 public:
  Dialog_SaveAs(bool saveAs, QWidget* parent = nullptr);
  ~Dialog_SaveAs() override;

  void set_current_directory(const QString& folder);
  QString getSavePath() const { return m_savePath; }
  bool isOcr() const;
  int getJpegQuality() const;
  int getTiffCompressionBW() const;
  int getTiffCompression() const;
  int getTiffQuality() const;

  // The extension (".jpg") of a filter row, empty for a row outside the list.
  static QString extensionOf(int index);
  // The name with the extension appended unless it already ends with it (compared case-sensitively).
  static QString completeName(const QString& name, const QString& extension);
  // The date sub-folder name, "yy-MM-dd hh.mm.ss".
  static QString dateFolderName();
  // What the name box's text names: an absolute path as it stands, a relative one below `folder`; '.'
  // and '..' parts resolved. Empty for an empty text.
  static QString typedPath(const QString& folder, const QString& typed);
  // The first character of `typed` that no file or folder name may hold (the slash only separates the
  // parts of a path), or a null character.
  static QChar refusedCharacter(const QString& typed);

 public slots:
  void on_btn_option_clicked();

 public:
  // Connected to the embedded file dialog's signals (not by object name).
  void on_dialog_accepted();
  void on_filterSelected(const QString& filter);
  void on_currentChanged(const QString& path);
  void on_editingFinished();

 private:
  Ui::Dialog_SaveAs* ui;
  bool m_saveAs;
  QString m_savePath;
  int m_filterIndex = 0;
  // The last file name the user had in the name box: a typed folder is entered and this name comes back.
  QString m_fileName;
};

#endif
