// DeviceUserMgr and DeviceUser: the program's only way to the SANE client library, its callbacks as signals.
#ifndef DEVICE_USER_H
#define DEVICE_USER_H

#include <QObject>
#include <atomic>
#include <QString>

#include "ZtSane.h"

class QWidget;
class DeviceUser;

// Owns the client library's manager and makes DeviceUser objects, each on an open source.
class DeviceUserMgr : public QObject {
  Q_OBJECT
 public:
  // `password` is the device-login password handed to every DeviceUser made here.
  DeviceUserMgr(const QString& password, QWidget* parent);
  ~DeviceUserMgr() override;
  // A new DeviceUser on the first source (the caller owns it), or null when no source opens.
  DeviceUser* OpenDeviceUser();
  DeviceUser* OpenDefaultDeviceUser();

 private:
  QWidget* m_parent;
  QString m_password;
  ZtSaneManager__* m_saneMgr = nullptr;
};

// One backend source with at most one open scanner. Methods return the library's ZtResult.
// The callbacks come on the library's threads and only emit signals; the main window connects
// newImage directly (the page is valid only during the callback), abnormalImage blocking-queued and
// the rest queued.
class DeviceUser : public QObject {
  Q_OBJECT
 public:
  DeviceUser(QWidget* parent, ZtSaneSource__* source, const QString& password);
  // Closes the scanner, then the source.
  ~DeviceUser() override;

  ZtResult Open();         // the user picks the scanner
  ZtResult OpenDefault();  // the first scanner of the source
  // The scanner of that name, without asking; the library's failure when the source does not list it.
  ZtResult OpenNamed(const QString& name);
  ZtResult Close();
  bool IsOpen() const { return m_saneDevice != nullptr; }
  QString GetName();
  ZtResult Clear();
  ZtResult ShowSettingDlg();
  ZtResult StartScan();
  ZtResult StartSingleScan();
  ZtResult GetDeviceCustomInfo(ZtSaneDeviceCustomInfo* info);
  ZtResult Login();
  ZtResult Logout();
  ZtResult ClearRollerCount();
  ZtResult ClearDriverLog();
  ZtResult ClearDeviceLog();
  int GetDeviceRollerLife();
  // "NULL" when no file was chosen, "Fail" when the library failed, else the chosen file name.
  QString GetDriverLog();
  // What ended the last scan (a SANE status, 0 for a normal end) and the sheet of the scan it ended on.
  ZtResult GetScanEnd(int* status, unsigned* sheet);
  QString GetDeviceLog();
  // Called from a newImage receiver on the scan thread: the page being handed over is the last, the
  // scan ends at once and the sheets not yet fed stay in the feeder.
  void StopScanAfterThisPage() { m_stopAfterPage = true; }

  static void DeviceEventFunc(ZtSaneDevice__* device, ZtUInt event, ZtPointer param);
  static ZtUInt DeviceImageFunc(ZtSaneDevice__* device, ZtImage image, ZtUInt type, ZtPointer param);

 signals:
  void newImage(void* image);
  void abnormalImage(void* image, ZtUInt* result);
  void scanWorkingEvent();
  void scanFinishEvent();
  void clearRes();

 private:
  // Asks for a file and has the library write the log into it.
  QString fetchLog(ZtResult (*fetch)(ZtSaneDevice__*, const ZtChar*));
  // False (after telling the user) when the source lists no scanner.
  bool hasDevices();

  QWidget* m_parent;
  ZtSaneSource__* m_saneSource;
  ZtSaneDevice__* m_saneDevice = nullptr;
  QString m_password;
  std::atomic<bool> m_stopAfterPage{false};
};

#endif
