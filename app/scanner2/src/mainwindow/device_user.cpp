// The scanner front: manager, source and device calls of the client library, and its callbacks as signals.
#include "mainwindow/device_user.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include "frame/app_string.h"

namespace {
// Text areas of the library calls: device names and status texts.
constexpr ZtUInt kTextArea = 256;

// A free function has no tr() of its own, so the title is translated in DeviceUser's context. The
// box is modal: the caller goes on once the user has dismissed it.
void showPrompt(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, DeviceUser::tr("Prompt"), text, QMessageBox::Ok);
}
}  // namespace

// The widget is only the parent for dialogs, not the QObject parent, so whoever creates this
// object must delete it.
DeviceUserMgr::DeviceUserMgr(const QString& password, QWidget* parent)
    : QObject(nullptr), m_parent(parent), m_password(password) {
  if (ZtSane_CreateManager(&m_saneMgr) != ZTBASE_ERR_OK) m_saneMgr = nullptr;
}

DeviceUserMgr::~DeviceUserMgr() {
  if (m_saneMgr) ZtSane_DestroyManager(m_saneMgr);
  m_saneMgr = nullptr;
}

DeviceUser* DeviceUserMgr::OpenDeviceUser() {
  ZtSaneSource__* source = nullptr;
  // An OK result with a null source counts as failure too, so a DeviceUser made here starts with a
  // real source.
  if (ZtSane_OpenSource(m_saneMgr, 0, &source) != ZTBASE_ERR_OK || !source) return nullptr;
  // The source now belongs to the DeviceUser, whose destructor closes it. The main window deletes
  // that object before the manager, so the source goes while its manager still exists.
  return new DeviceUser(m_parent, source, m_password);
}

DeviceUser* DeviceUserMgr::OpenDefaultDeviceUser() {
  ZtSaneSource__* source = nullptr;
  if (ZtSane_OpenDefaultSource(m_saneMgr, &source) != ZTBASE_ERR_OK || !source) return nullptr;
  return new DeviceUser(m_parent, source, m_password);
}

DeviceUser::DeviceUser(QWidget* parent, ZtSaneSource__* source, const QString& password)
    : QObject(nullptr), m_parent(parent), m_saneSource(source), m_password(password) {}

DeviceUser::~DeviceUser() {
  if (m_saneDevice) ZtSane_CloseDevice(m_saneDevice);
  m_saneDevice = nullptr;
  if (m_saneSource) ZtSane_CloseSource(m_saneSource);
  m_saneSource = nullptr;
}

bool DeviceUser::hasDevices() {
  // The count starts at 0, so a call that fails without writing it ends in the same prompt as an
  // empty list.
  ZtUInt count = 0;
  ZtSane_GetDeviceCount(m_saneSource, &count);
  if (count == 0) showPrompt(m_parent, tr("Scanner not found!"));
  return count != 0;
}

ZtResult DeviceUser::Open() {
  // Opening over an open scanner would overwrite its handle, and the first one could then no
  // longer be closed.
  if (m_saneDevice) return ZTSANE_ERR_FAIL;
  if (!hasDevices()) return ZTSANE_ERR_FAIL;
  char text[kTextArea] = {0};
  const ZtResult result = ZtSane_OpenSelectedDevice(m_saneSource, m_parent, &m_saneDevice, text, sizeof text);
  if (result != ZTBASE_ERR_OK) {
    // IsOpen() and the destructor look only at this pointer, so a failed open must leave it null.
    m_saneDevice = nullptr;
    if (text[0]) showPrompt(m_parent, QString::fromLatin1(text));  // a cancelled list leaves it empty
  }
  return result;
}

ZtResult DeviceUser::OpenDefault() {
  if (m_saneDevice) return ZTSANE_ERR_FAIL;
  if (!hasDevices()) return ZTSANE_ERR_FAIL;
  char text[kTextArea] = {0};
  const ZtResult result = ZtSane_OpenDevice(m_saneSource, 0, &m_saneDevice, text, sizeof text);
  if (result != ZTBASE_ERR_OK) {
    m_saneDevice = nullptr;
    // Unlike Open(), this prompts even when the text is empty: the user is shown no list to cancel
    // here.
    showPrompt(m_parent, QString::fromLatin1(text));
  }
  return result;
}

// Asks and reports nothing on screen; the caller learns the outcome from the result alone.
ZtResult DeviceUser::OpenNamed(const QString& name) {
  if (m_saneDevice || name.isEmpty()) return ZTSANE_ERR_FAIL;
  ZtUInt count = 0;
  ZtSane_GetDeviceCount(m_saneSource, &count);
  for (ZtUInt i = 0; i < count; ++i) {
    char listed[kTextArea] = {0};
    // An entry whose name cannot be read is skipped, and the later ones are still tried.
    if (ZtSane_GetDeviceNameWithIndex(m_saneSource, i, listed, sizeof listed) != ZTBASE_ERR_OK) continue;
    if (QString::fromLatin1(listed) != name) continue;
    char text[kTextArea] = {0};
    const ZtResult result = ZtSane_OpenDevice(m_saneSource, i, &m_saneDevice, text, sizeof text);
    if (result != ZTBASE_ERR_OK) m_saneDevice = nullptr;
    // The first exact match decides: of two scanners with the same name the second is not tried,
    // even if the first fails to open.
    return result;
  }
  return ZTSANE_ERR_FAIL;
}

ZtResult DeviceUser::Close() {
  if (!m_saneDevice) return ZTSANE_ERR_FAIL;
  ZtSane_CloseDevice(m_saneDevice);
  m_saneDevice = nullptr;
  return ZTBASE_ERR_OK;
}

QString DeviceUser::GetName() {
  char name[kTextArea] = {0};
  if (ZtSane_GetDeviceName(m_saneDevice, name, sizeof name) != ZTBASE_ERR_OK) return QString();
  return QString::fromLatin1(name);
}

ZtResult DeviceUser::Clear() { return ZTBASE_ERR_OK; }

ZtResult DeviceUser::ShowSettingDlg() { return ZtSane_ShowDeviceSettingDlg(m_saneDevice, m_parent); }

ZtResult DeviceUser::StartScan() {
  // The object is passed once for each callback, which casts it back to DeviceUser, so it must
  // outlive the scan.
  return ZtSane_StartDevice(m_saneDevice, m_parent, DeviceEventFunc, this, DeviceImageFunc, this);
}

ZtResult DeviceUser::StartSingleScan() {
  return ZtSane_StartDeviceWithSingleScan(m_saneDevice, m_parent, DeviceEventFunc, this, DeviceImageFunc, this);
}

ZtResult DeviceUser::GetDeviceCustomInfo(ZtSaneDeviceCustomInfo* info) {
  return ZtSane_GetDeviceCustomInfo(m_saneDevice, info);
}

ZtResult DeviceUser::Login() {
  // The named string keeps the bytes behind c_str() alive during the login call.
  const std::string password = getStdString(m_password);
  return ZtSane_Login(m_saneDevice, "user", password.c_str());
}

ZtResult DeviceUser::Logout() { return ZtSane_Logout(m_saneDevice); }
ZtResult DeviceUser::ClearRollerCount() { return ZtSane_ClearRollerCount(m_saneDevice); }
ZtResult DeviceUser::ClearDriverLog() { return ZtSane_ClearDriverLog(m_saneDevice); }
ZtResult DeviceUser::ClearDeviceLog() { return ZtSane_ClearDeviceLog(m_saneDevice); }

int DeviceUser::GetDeviceRollerLife() {
  int life = 0;
  // A failed query also answers 0, so callers cannot tell it from a real zero.
  if (ZtSane_GetDeviceRollerLife(m_saneDevice, &life) != ZTBASE_ERR_OK) return 0;
  return life;
}

// Shared by both log getters, which differ only in the library function they pass in. On success
// the name is returned as the dialog gave it, not in the converted form used for writing.
QString DeviceUser::fetchLog(ZtResult (*fetch)(ZtSaneDevice__*, const ZtChar*)) {
  const QString file = QFileDialog::getSaveFileName(m_parent, tr("Select log file path"), ".", tr("text(*.txt)"));
  if (file.isEmpty()) return "NULL";
  bool fits = false;
  const QByteArray path = getStdFileName(file, &fits).toLocal8Bit();
  // A path too long for the standard form is a failure, never a shortened name.
  if (!fits || fetch(m_saneDevice, path.constData()) != ZTBASE_ERR_OK) return "Fail";
  return file;
}

ZtResult DeviceUser::GetScanEnd(int* status, unsigned* sheet) {
  ZtUInt endSheet = 0;
  // The sheet goes through a local that starts at 0, so the caller's variable is assigned even
  // when the call fails.
  const ZtResult result = ZtSane_GetDeviceScanEnd(m_saneDevice, status, &endSheet);
  *sheet = endSheet;
  return result;
}

QString DeviceUser::GetDriverLog() { return fetchLog(ZtSane_GetDriverLog); }

QString DeviceUser::GetDeviceLog() { return fetchLog(ZtSane_GetDeviceLog); }

void DeviceUser::DeviceEventFunc(ZtSaneDevice__* /*device*/, ZtUInt event, ZtPointer param) {
  auto* user = static_cast<DeviceUser*>(param);
  if (!user) return;
  if (event == ZTSANE_EVENT_SCANWORKING) emit user->scanWorkingEvent();
  else if (event == ZTSANE_EVENT_SCANFINISH) emit user->scanFinishEvent();
}

// The return value steers the scan. A normal page is emitted and answered with OK; an abnormal one
// is first put to the user, and that answer goes back to the library.
ZtUInt DeviceUser::DeviceImageFunc(ZtSaneDevice__* /*device*/, ZtImage image, ZtUInt type, ZtPointer param) {
  auto* user = static_cast<DeviceUser*>(param);
  if (!user) return ZTSANE_IMAGE_DISCARD;
  ZtUInt result = ZTBASE_ERR_OK;
  if (type == ZTSANE_IMAGETYPE_ABNORMAL) {
    // The receiver writes its answer through a pointer to this local, so the connection must
    // finish before emit returns. With 0x4007 (discard) the page never reaches newImage and 0x4007
    // is returned; with 0x4006 (reserve) it is passed on like a normal page.
    emit user->abnormalImage(image, &result);
    if (result == ZTSANE_IMAGE_RESERVE) emit user->newImage(image);
  } else {
    emit user->newImage(image);
  }
  // A receiver that cannot store the page stops the scan ("discard" ends it after this page).
  if (user->m_stopAfterPage.exchange(false)) return ZTSANE_IMAGE_DISCARD;
  return result;
}
