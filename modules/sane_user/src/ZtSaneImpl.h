// The manager, source and device classes behind the ZtSane_ handles.
#ifndef ZTSANE_IMPL_H
#define ZTSANE_IMPL_H

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <sane/sane.h>

#include "ZtBase.h"
#include "ZtSane.h"
#include "backend_discovery.h"
#include "sane_ex.h"

// The handle types are empty bases of the classes, so a handle is the address of its object.
struct ZtSaneManager__ {};
struct ZtSaneSource__ {};
struct ZtSaneDevice__ {};

class ZtSaneSourceImpl;
class ZtSaneDeviceImpl;

// How the scan treats a sheet the scanner reports as double-fed (from the option "double-feed").
#define ZTSANE_DOUBLEFEED_CHECK 0x4003u  // hand its pages over; the caller checks the first one
#define ZTSANE_DOUBLEFEED_STOP 0x4004u   // end the scan
#define ZTSANE_DOUBLEFEED_OTHER 0x4005u  // end the scan

namespace ztsane {

// Status the scanner driver reports for a double-fed sheet; the backend passes it on unchanged. It is
// no value of the SANE_Status enumeration, so statuses are held in ints throughout.
constexpr int kDoubleFeedStatus = 0xDE09;

// Copies a text with its NUL: 3 for a null buffer or maxLen 0, 1 when it does not fit.
ZtResult CopyText(const std::string& text, ZtChar* buffer, ZtUInt maxLen);

}  // namespace ztsane

// The installed backends and the sources opened from them.
class ZtSaneManagerImpl : public ZtSaneManager__ {
 public:
  ZtSaneManagerImpl() = default;
  ZtSaneManagerImpl(const ZtSaneManagerImpl&) = delete;
  ZtSaneManagerImpl& operator=(const ZtSaneManagerImpl&) = delete;

  // Discovery on this machine; 1 when the machine names cannot be learnt.
  ZtResult Create();
  // Discovery in another dll.d folder with given machine names, and backends in libraryDir when it
  // is not empty (the same steps, for tests).
  ZtResult Create(const std::string& dllDir, const ztsane::MachineNames& names, const std::string& libraryDir = "");

  ZtResult GetSourceCount(ZtUInt* count) const;
  ZtResult GetSourceName(ZtUInt index, ZtChar* name, ZtUInt maxLen) const;
  ZtResult OpenSource(ZtUInt index, ZtSaneSourceImpl** source);
  ZtResult OpenDefaultSource(ZtSaneSourceImpl** source);
  ZtResult OpenSelectedSource(QWidget* parent, ZtSaneSourceImpl** source);
  // 1 while sources are open; 0 when the caller may delete the manager.
  ZtResult Destroy();

  static bool filterDeviceSource(const std::string& name) { return ztsane::FilterDeviceSource(name); }
  void RemoveSource(ZtSaneSourceImpl* source);
  const std::vector<ztsane::BackendEntry>& Backends() const { return m_backends; }

 private:
  std::vector<ztsane::BackendEntry> m_backends;
  std::vector<ZtSaneSourceImpl*> m_sources;
};

// One loaded backend: its library, its entry points and the devices opened through it.
class ZtSaneSourceImpl : public ZtSaneSource__ {
 public:
  explicit ZtSaneSourceImpl(ZtSaneManagerImpl* manager) : m_manager(manager) {}
  ~ZtSaneSourceImpl();
  ZtSaneSourceImpl(const ZtSaneSourceImpl&) = delete;
  ZtSaneSourceImpl& operator=(const ZtSaneSourceImpl&) = delete;

  // Loads the library (by file name, then by path), binds the entry points and runs sane_init.
  ZtResult Open(const std::string& name, const std::string& libraryPath);
  // Takes over a library and table that were loaded elsewhere; the source owns the library on success.
  ZtResult Init(const char* name, ZtDll__* dll, const SANEAPI* saneApi);
  // Fills the 13 bound slots of a table from "sane_<name>_<entry>"; 1 at the first one missing.
  static ZtResult FindFunctions(ZtDll__* dll, const std::string& name, SANEAPI* saneApi);
  // 1 while devices are open; otherwise sane_exit, unload, unlink from the manager.
  ZtResult Close();
  ZtResult GetName(ZtChar* name, ZtUInt maxLen) const;

  ZtResult GetDeviceCount(ZtUInt* count);
  ZtResult GetDeviceName(ZtUInt index, ZtChar* name, ZtUInt maxLen);
  ZtResult OpenDevice(ZtUInt index, ZtSaneDeviceImpl** device, ZtChar* errInfo, ZtUInt errInfoLen);
  ZtResult OpenSelectedDevice(QWidget* parent, ZtSaneDeviceImpl** device, ZtChar* errInfo, ZtUInt errInfoLen);

  SANEAPI* Api() { return &m_saneApi; }
  void RemoveDevice(ZtSaneDeviceImpl* device);
  // The status text of the backend copied into errInfo, only when it fits whole.
  void CopyStatusText(SANE_Status status, ZtChar* errInfo, ZtUInt errInfoLen);

 private:
  // sane_get_devices(local only); 0x4001 when it fails.
  ZtResult ListDevices(const SANE_Device*** list, ZtUInt* count);

  ZtSaneManagerImpl* m_manager;
  std::string m_name;
  ZtDll__* m_dll = nullptr;
  SANEAPI m_saneApi{};
  std::vector<ZtSaneDeviceImpl*> m_devices;
};

// One open SANE device: options, private options, and the scan with its progress window.
class ZtSaneDeviceImpl : public ZtSaneDevice__ {
 public:
  explicit ZtSaneDeviceImpl(ZtSaneSourceImpl* source) : m_source(source) {}
  ~ZtSaneDeviceImpl();
  ZtSaneDeviceImpl(const ZtSaneDeviceImpl&) = delete;
  ZtSaneDeviceImpl& operator=(const ZtSaneDeviceImpl&) = delete;

  // Opening (device_open.cpp).
  ZtResult Open(const char* name, ZtChar* errInfo, ZtUInt errInfoLen);
  ZtResult Init(const char* name, SANE_Handle handle);
  // 1 while a scan of the device runs (from a successful start until its finish event).
  ZtResult Close();
  ZtResult GetName(ZtChar* name, ZtUInt maxLen) const;
  bool IsScanning() const { return m_scanActive.load(); }

  // Options found by name (device_options.cpp); 0 when found and read or written, else 1 with the
  // caller's variable unchanged.
  ZtResult GetOptionInt(const char* name, int* value);
  ZtResult SetOptionInt(const char* name, int value);
  ZtResult GetOptionText(const char* name, std::string* value);
  ZtResult SetOptionText(const char* name, const std::string& value);
  ZtResult GetDpi(int* dpi) { return GetOptionInt("resolution", dpi); }
  ZtResult GetScanMode(std::string* mode) { return GetOptionText("scan-mode", mode); }
  ZtResult SetScanMode(const std::string& mode) { return SetOptionText("scan-mode", mode); }
  ZtResult GetScanCount(int* count) { return GetOptionInt("scan-count", count); }
  ZtResult SetScanCount(int count) { return SetOptionInt("scan-count", count); }
  ZtResult GetDoubleImgStatus(ZtUInt* handling);
  // The double-feed handling drops the double-fed sheet at its feed ("discard and stop").
  bool DiscardsDoubleFeeds();
  ZtResult GetIsFold(bool* fold);
  ZtResult GetIsSingle(bool* single);
  ZtResult GetSpliteImgCount(int* count);
  ZtResult GetMultioutImgCount(int* count);  // 1 also while multi-stream output is off
  ZtResult GetMultiFilterRedImgCount(int* count);
  // Images a scanner makes of one sheet under the present settings (0 for the ordinary cases).
  int GetfinalImgCount(bool fold, bool single);

  // Private options (private_options.cpp).
  ZtResult GetValueInt32(int option, int* value);
  ZtResult SetValueInt32(int option, int value);
  ZtResult GetValueStr256(int option, ZtChar* text, ZtUInt maxLen);
  ZtResult SetValueStr256(int option, const ZtChar* text);
  ZtResult GetCustomInfo(ZtSaneDeviceCustomInfo* info);
  ZtResult Login(const ZtChar* user, const ZtChar* password);
  ZtResult Logout();
  ZtResult ClearRollerCount();
  ZtResult GetRollerLife(int* value);
  ZtResult GetDriverLog(const ZtChar* fileName);
  ZtResult GetDeviceLog(const ZtChar* fileName);
  ZtResult ClearDriverLog();
  ZtResult ClearDeviceLog();

  // Scans and the windows (scan_start.cpp).
  ZtResult Start(QWidget* parent, ZtSaneDeviceEventFunc eventFunc, ZtPointer eventParam,
                 ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam);
  ZtResult StartWithSingleScan(QWidget* parent, ZtSaneDeviceEventFunc eventFunc, ZtPointer eventParam,
                               ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam);
  ZtResult ShowSettingDlg(QWidget* parent);
  // What the progress window and the settings dialog report about this device.
  void UIResultCallback(ui_result result);
  // True once the window's cancel has reached this device, until the next start.
  bool CancelRequested() const { return m_cancelScan.load(); }
  // What ended the last scan and the sheet of the scan (from 1) it ended on; 0 and 0 before a scan.
  void GetScanEnd(int* status, ZtUInt* sheet) const;

  // The scan thread (scan_thread.cpp).
  static void ThreadFunc(ZtThread__* thread, ZtPointer device);

 private:
  ZtResult StartScan(QWidget* parent, ZtSaneDeviceEventFunc eventFunc, ZtPointer eventParam,
                     ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam, bool singleScan);
  // Finds the option of that name whose descriptor fits the access (type and size).
  ZtResult ControlOptionByName(const char* name, SANE_Action action, SANE_Value_Type type, void* value,
                               size_t valueSize);
  // Writes back what the start saved (only what it could read), then forgets it.
  void RestoreScanSettings();
  void Notify(int event, void* data, int status);
  void NotifyEnd(int status);
  void RunScan();
  const SANEAPI& Api() const;

  ZtSaneSourceImpl* m_source;
  std::string m_name;
  SANE_Handle m_devHandle = nullptr;

  // Scan state. The start writes everything before the scan thread exists; the thread and the
  // window's workers then share only the atomics.
  std::function<void(int, void*, int)> m_notifyFunc;
  int m_dpi = 0;
  ZtSaneDeviceEventFunc m_eventFunc = nullptr;
  ZtPointer m_eventParam = nullptr;
  ZtSaneDeviceImageFunc m_imageFunc = nullptr;
  ZtPointer m_imageParam = nullptr;
  std::string m_oldScanMode;
  bool m_haveOldScanMode = false;
  int m_oldScanCount = 0;
  bool m_haveOldScanCount = false;
  std::atomic<bool> m_stopThread{false};
  std::atomic<bool> m_cancelScan{false};
  // What ended the last scan (a SANE status, or the double-feed status) and the sheet of the scan,
  // from 1, that it ended on.
  std::atomic<int> m_endStatus{SANE_STATUS_GOOD};
  std::atomic<int> m_endSheet{0};
  // Set from a successful start until the finish event has been sent.
  std::atomic<bool> m_scanActive{false};
  // The scan thread; handed from the start to whichever window report joins it.
  std::mutex m_threadLock;
  ZtThread__* m_thread = nullptr;
};

#endif
