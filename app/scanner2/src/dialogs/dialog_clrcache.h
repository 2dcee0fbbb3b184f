// Dialog_ClrCache: where scanned pages are cached, how much they take, and clearing them.
#ifndef DIALOG_CLRCACHE_H
#define DIALOG_CLRCACHE_H

#include <functional>

#include <QDialog>
#include <QString>

namespace Ui {
class Dialog_ClrCache;
}

class Dialog_ClrCache : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog_ClrCache(QWidget* parent = nullptr);
  ~Dialog_ClrCache() override;

  // The image cache folder: config.ini save/cachePath, else documents folder + program name + "/Cache/";
  // standardised, read anew on every call.
  static QString getCachePath();
  // Removes what the program made inside `path`: its uuid-named run folders and the uuid-named page
  // files in them (or directly in `path`). The folder itself, any other file or folder, and anything
  // reached through a symbolic link stay. Refused (false) unless `path` ends with "Cache/" or "Cache\".
  // True when every program-made entry is gone.
  static bool clrCache(const QString& path);
  // Bytes and number of the visible plain files in the folder tree below `path` (symbolic links to
  // folders are not followed).
  static qint64 getDirSize(const QString& path);
  static int getFileNum(const QString& path);
  // The three figure texts of a size: "117.74", "MB", "(123,456,789 Byte)".
  static void sizeTexts(qint64 bytes, QString* number, QString* unit, QString* exact);

  void setInformation(const QString& path);
  // Clearing and a change of folder are refused while `probe` answers true (a scan is running).
  void setScanRunningProbe(std::function<bool()> probe) { m_scanRunning = std::move(probe); }

 signals:
  void clearCache();

 private slots:
  void on_btn_directory_clicked();
  void on_pbtn_ok_clicked();
  void on_pbtn_cancel_clicked();
  void on_btn_clr_clicked();

 private:
  bool refuseWhileScanning();

  Ui::Dialog_ClrCache* ui;
  QString m_cachePath;
  std::function<bool()> m_scanRunning;
};

#endif
