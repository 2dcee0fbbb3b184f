// Starting a scan with its progress window, the window's reports, and the settings dialog.
#include "ZtSaneImpl.h"
#include "twainui.h"

namespace {

// The settings dialog's reports concern no device: closing it only removes the window.
void SettingResultCallback(ui_result result) {
  if (result == UI_RESULT_SETTING_CLOSED) close_ui(2);
}

}  // namespace

ZtResult ZtSaneDeviceImpl::Start(QWidget* parent, ZtSaneDeviceEventFunc eventFunc, ZtPointer eventParam,
                                 ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam) {
  return StartScan(parent, eventFunc, eventParam, imageFunc, imageParam, false);
}

ZtResult ZtSaneDeviceImpl::StartWithSingleScan(QWidget* parent, ZtSaneDeviceEventFunc eventFunc, ZtPointer eventParam,
                                               ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam) {
  return StartScan(parent, eventFunc, eventParam, imageFunc, imageParam, true);
}

ZtResult ZtSaneDeviceImpl::StartScan(QWidget* parent, ZtSaneDeviceEventFunc eventFunc, ZtPointer eventParam,
                                     ZtSaneDeviceImageFunc imageFunc, ZtPointer imageParam, bool singleScan) {
  if (m_scanActive.load()) return ZTSANE_ERR_FAIL;
  int pid = 0;
  if (GetValueInt32(SANE_IO_DEV_PID, &pid) != ZTBASE_ERR_OK) return ZTSANE_ERR_DEVICEOFFLINE;

  // Busy from here on: the window may report as soon as it exists.
  m_scanActive.store(true);
  m_notifyFunc = nullptr;
  std::function<void(ui_result)> callback = [this](ui_result result) { UIResultCallback(result); };
  if (show_progress_ui(parent, callback, &m_notifyFunc) != 0) {
    m_scanActive.store(false);
    return ZTSANE_ERR_FAIL;
  }

  m_dpi = 0;
  GetDpi(&m_dpi);
  m_eventFunc = eventFunc;
  m_eventParam = eventParam;
  m_imageFunc = imageFunc;
  m_imageParam = imageParam;
  m_haveOldScanMode = GetScanMode(&m_oldScanMode) == ZTBASE_ERR_OK;
  m_haveOldScanCount = GetScanCount(&m_oldScanCount) == ZTBASE_ERR_OK;
  if (singleScan) {
    SetScanMode("扫描指定张数");
    SetScanCount(1);
  }
  m_stopThread.store(false);
  m_cancelScan.store(false);

  std::lock_guard<std::mutex> hold(m_threadLock);
  ZtThread__* thread = nullptr;
  if (ZtBase_OpenThread(&ZtSaneDeviceImpl::ThreadFunc, this, &thread) != ZTBASE_ERR_OK) {
    // No scan will end this one: undo the start here, and tell the caller it failed.
    RestoreScanSettings();
    close_ui(1);
    m_scanActive.store(false);
    return ZTSANE_ERR_FAIL;
  }
  m_thread = thread;
  return ZTBASE_ERR_OK;
}

void ZtSaneDeviceImpl::RestoreScanSettings() {
  // The count first: it applies only while the mode counts sheets (a single scan's mode), and
  // the backend refuses values for options that do not apply.
  if (m_haveOldScanCount) SetScanCount(m_oldScanCount);
  if (m_haveOldScanMode) SetScanMode(m_oldScanMode);
  m_haveOldScanMode = false;
  m_haveOldScanCount = false;
}

void ZtSaneDeviceImpl::UIResultCallback(ui_result result) {
  if (result == UI_RESULT_CLOSED) {
    ZtThread__* thread = nullptr;
    {
      std::lock_guard<std::mutex> hold(m_threadLock);
      thread = m_thread;
      m_thread = nullptr;
    }
    if (!thread) {
      close_ui(1);
      return;
    }
    m_stopThread.store(true);
    Api().sane_cancel_api(m_devHandle);
    ZtBase_CloseThread(thread);  // waits for the scan thread to end
    // The device is idle again before the caller hears of it, so that it may start or close it.
    RestoreScanSettings();
    close_ui(1);
    ZtSaneDeviceEventFunc eventFunc = m_eventFunc;
    ZtPointer eventParam = m_eventParam;
    m_scanActive.store(false);
    if (eventFunc) eventFunc(this, ZTSANE_EVENT_SCANFINISH, eventParam);
  } else if (result == UI_RESULT_CANCEL_SCAN) {
    // The backend is not cancelled here: that would drop the page being read and the sheet it is on.
    // The scan thread stops once the sheet in the paper path has been read.
    std::lock_guard<std::mutex> hold(m_threadLock);
    if (m_thread) m_cancelScan.store(true);
  } else if (result == UI_RESULT_SETTING_CLOSED) {
    close_ui(2);
  }
  // UI_RESULT_START_SCAN: the settings dialog is shown without its scan button; nothing to do.
}

void ZtSaneDeviceImpl::GetScanEnd(int* status, ZtUInt* sheet) const {
  if (status) *status = m_endStatus.load();
  if (sheet) *sheet = static_cast<ZtUInt>(m_endSheet.load());
}

ZtResult ZtSaneDeviceImpl::ShowSettingDlg(QWidget* parent) {
  int pid = 0;
  if (GetValueInt32(SANE_IO_DEV_PID, &pid) != ZTBASE_ERR_OK) return ZTSANE_ERR_DEVICEOFFLINE;
  std::function<void(ui_result)> callback = &SettingResultCallback;
  if (show_setting_ui(m_devHandle, parent, m_source->Api(), m_name.c_str(), false, callback, nullptr) != 0)
    return ZTSANE_ERR_FAIL;
  return ZTBASE_ERR_OK;
}
