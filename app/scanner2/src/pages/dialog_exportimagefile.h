// Dialog_ExportImageFile: writes the exported pages on a worker thread, with progress and a stop button.
#ifndef DIALOG_EXPORTIMAGEFILE_H
#define DIALOG_EXPORTIMAGEFILE_H

#include <QDialog>
#include <QList>
#include <QStringList>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "ZtImgFmt.h"
#include "ZtThread.h"

namespace Ui {
class Dialog_ExportImageFile;
}

// Built on the caller's stack after an accepted Dialog_Export and run with exec(). Before the worker
// starts, every output name is known: a name that is one of the source files, or too long for the file
// system, ends the export with a message before anything is written; existing files are asked about
// once. Each output is written to a temporary file in its folder and renamed on success, so a failed or
// stopped export never touches a file that was there before. The worker touches no widget; it reports
// through the queued signals updateProgress and finish.
class Dialog_ExportImageFile : public QDialog {
  Q_OBJECT

 public:
  // finish() codes of the checks made before the worker starts (the others are ZtResult codes).
  static constexpr int kTargetIsSource = 0x7E01;
  static constexpr int kNameTooLong = 0x7E02;
  static constexpr int kDeclined = 0x7E03;  // the user kept the existing files: closes without a message

  Dialog_ExportImageFile(const QString& savePath, const QString& saveName, const QString& saveExt, bool isSaveAsMulti,
                         int jpegQuality, int tiffCompressionBW, int tiffCompression, int tiffQuality, bool isOcr,
                         const QStringList& srcFiles, QWidget* parent = nullptr);
  ~Dialog_ExportImageFile() override;

  // The output files of an export, in writing order: one file for a multi-page export or a single
  // one-page source, else one numbered file (001, 002, ...) per page.
  static QStringList outputNames(const QString& savePath, const QString& saveName, const QString& saveExt,
                                 bool isSaveAsMulti, int sourceCount, int totalPages);
  // The message of a finish code.
  static QString finishText(int ret);
  // The line of a searchable export's message that names the pages (from 1) which went in without
  // text because recognition failed on them; empty for none.
  static QString unreadPagesText(const QList<ZtUInt>& pages);

 signals:
  void updateProgress(int value);
  void finish(int ret);

 private slots:
  void on_updateProgress(int value);
  void on_finish(int ret);
  void on_pushButton_clicked();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend struct DialogExportImageFileProbe;

  static void ThreadFunc(ZtThread__* thread, void* param);
  int checkOutputs();
  void stopWorker();
  // Every page of every source in order, with progress and the stop test between pages; each loaded page
  // goes to `use`, which does not keep it. The first failing code, or 0 (also when stopped).
  ZtResult walkPages(const std::function<ZtResult(ZtImage page)>& use);
  // The same walk handing `use` each page's open reader and index instead of the loaded page; `use` clears
  // *written when it failed before writing (a page that did not load), which then moves no progress.
  ZtResult walkPageIndexes(
      const std::function<ZtResult(const std::string& file, ZtImgFmtReader__* reader, ZtUInt page, bool* written)>& use);
  // The one target file of a multi-page export through a temporary file; `write` counts the pages added.
  int writeOneFile(const std::function<ZtResult(const std::string& temp, int* added)>& write);
  int processSingleFile();
  int processMultiFile();
  int processMultiFileGif();
  int processMultiFileOcr();
  ZtImgFmtSaveInfo saveInfo(ZtImage page) const;
  ZtImgFmtSaveInfo saveInfoOfType(ZtUInt pageType) const;
  std::string source(int i) const;

  Ui::Dialog_ExportImageFile* ui;
  QString m_savePath;
  QString m_saveName;
  QString m_saveExt;
  bool m_isSaveAsMulti;
  int m_jpegQuality;
  int m_tiffCompressionBW;
  int m_tiffCompression;
  int m_tiffQuality;
  bool m_isOcr;
  QStringList m_srcFiles;
  QStringList m_outputs;
  QList<ZtUInt> m_unreadPages;  // written by the worker before it emits finish
  std::atomic<bool> m_stop{false};
  ZtThread__* m_thread = nullptr;
};

#endif
