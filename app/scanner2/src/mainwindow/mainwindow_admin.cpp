// The main window's administrator commands: sign-in, password change, sign-out, the log manager and the
// device and driver logs, the cache manager, the update command with its hand-over, feedback, crash report.
#include <stdio.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "ZtCrash.h"
#include "ZtUtility.h"
#include "admin/admin_password.h"
#include "admin/dialog_admin.h"
#include "admin/dialog_feedback.h"
#include "admin/dialog_logmanager.h"
#include "admin/dialog_passwordchange.h"
#include "admin/upgrade_command.h"
#include "admin/upgrade_package.h"
#include "dialogs/dialog_clrcache.h"
#include "frame/app_cfg.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/version_dll.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "ui_mainwindow.h"

// ---- administrator account ----

void MainWindow::on_act_signIn_triggered() {
  if (m_admin.m_isAdmin) return;
  Dialog_Admin dialog([this](const QString& typed) { return AdminPassword::verify(typed, m_admin.m_password); }, this);
  // A cancelled dialog returns 0, so the flag stays false. updateActionStatus() runs in both
  // cases; the device login and the service report below follow only a successful sign-in.
  m_admin.m_isAdmin = dialog.exec() != 0;
  updateActionStatus();
  if (!m_admin.m_isAdmin) return;
  // The device and the version service are each optional: signing in works with neither present,
  // and each is told only if it exists.
  if (m_device.m_user) m_device.m_user->Login();
  if (m_run.m_versionDll) m_run.m_versionDll->PostUserLoginInfo("Scanner", getStdString(m_run.m_oemName).c_str());
}

void MainWindow::on_act_passwordChange_triggered() {
  if (!m_admin.m_isAdmin) return;
  Dialog_PasswordChange dialog([this](const QString& typed) { return AdminPassword::verify(typed, m_admin.m_password); },
                               this);
  // 1 is QDialog::Accepted; any other result leaves the stored password as it was. The new
  // password is read while the dialog still exists.
  if (dialog.exec() != 1) return;
  // Only a salted hash is stored; m_admin.m_password stays the installation's default for the device login.
  AdminPassword::store(dialog.getNewPassword());
}

void MainWindow::on_act_signOut_triggered() {
  if (!m_admin.m_isAdmin) return;
  QMessageBox question(QMessageBox::Question, tr("Question"), tr("Sure to sign out administrator account?"),
                       QMessageBox::Yes | QMessageBox::No, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  if (question.exec() != QMessageBox::Yes) return;
  if (m_device.m_user) m_device.m_user->Logout();
  m_admin.m_isAdmin = false;
  updateActionStatus();
  if (m_run.m_versionDll) m_run.m_versionDll->PostUserLogoutInfo("Scanner", getStdString(m_run.m_oemName).c_str());
}

// Carries a password kept in the older reversible form over to the hashed one. An empty entry has
// nothing to convert, and one starting with "pbkdf2$" is already a hash, which passwordDecrypt
// must not be given.
void MainWindow::takeStoredPassword() {
  const QString stored = getCfgValue("login", "password", QString());
  if (stored.isEmpty() || stored.startsWith("pbkdf2$")) return;
  const QString password = passwordDecrypt(stored);
  // An empty result means there is no usable password, so the entry is left alone rather than
  // replaced by the hash of an empty text.
  if (!password.isEmpty()) AdminPassword::store(password);
}

QString MainWindow::passwordEncrypt(const QString& password) { return AdminPassword::legacyEncrypt(password); }

QString MainWindow::passwordDecrypt(const QString& stored) { return AdminPassword::legacyDecrypt(stored); }

// ---- logs ----

void MainWindow::on_act_log_triggered() {
  if (!m_admin.m_isAdmin) return;
  Dialog_LogManager dialog(this);
  dialog.setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  dialog.exec();
}

namespace {

// The device answers with a path or a marker word. Empty and "NULL" end silently, "Fail" is told
// to the user, and anything else is opened as a local file by the desktop's own program for it.
void openDeviceLog(QWidget* parent, const QString& path) {
  if (path.isEmpty() || path == "NULL") return;
  if (path == "Fail") {
    QMessageBox::information(parent, MainWindow::tr("tips"), MainWindow::tr("The device does not support this operation"));
    return;
  }
  // fromLocalFile keeps characters such as '#' or '%' part of the file name; parsed as a plain URL
  // they would change its meaning.
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

void MainWindow::on_act_driver_log_triggered() {
  if (m_device.m_user) openDeviceLog(this, m_device.m_user->GetDriverLog());
}

void MainWindow::on_act_device_log_triggered() {
  if (m_device.m_user) openDeviceLog(this, m_device.m_user->GetDeviceLog());
}

// ---- cache ----

void MainWindow::on_act_clrCache_triggered() {
  if (!m_admin.m_isAdmin) return;
  Dialog_ClrCache dialog(this);
  dialog.setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  // Passed as a function, not a value, so the dialog reads the scan state at the moment it asks,
  // even if that changed after it opened.
  dialog.setScanRunningProbe([this] { return m_scan.m_isScanning; });
  // exec() blocks here, so the list is updated through this signal while the dialog is still open.
  connect(&dialog, &Dialog_ClrCache::clearCache, this, &MainWindow::on_clearCache);
  dialog.exec();
  disconnect(&dialog, &Dialog_ClrCache::clearCache, this, &MainWindow::on_clearCache);
}

void MainWindow::on_clearCache() {
  // Their files are gone already: only the list entries go, last first so the indexes hold.
  const QString cache = Dialog_ClrCache::getCachePath();
  const QStringList files = thumbFileNames(m_views.m_imgThumb);
  // With cache pages at 1 and 3, entry 3 goes first and 1 still points at its page; going upwards,
  // removing 1 would move the other to 2. Pages from outside the cache folder stay listed.
  for (int i = files.size() - 1; i >= 0; --i)
    if (files[i].startsWith(cache, Qt::CaseSensitive)) thumbRemoveItem(m_views.m_imgThumb, i);
}

// ---- version service ----

void MainWindow::on_actionact_update_triggered() {
  // upgradeApp is handed over as the callback that receives the package path.
  runUpdateCommand(this, m_run.m_versionDll, [this](const QString& package) { upgradeApp(package); });
}

// Hands over to the upgrader: find the folders, stage the copy, start it, then close this window.
// A failure before the start leaves the program running as it was.
void MainWindow::upgradeApp(QString pkgPath) {
  char module[256] = {0};
  // Cut from the module path, so that look-up must come first. The upgrader's name is appended
  // directly, which needs a trailing separator here.
  char folder[256] = {0};
  char tmp[256] = {0};
  // The upgrader lies beside the program and is started from a copy in the temporary folder; a
  // failed look-up would put either path somewhere else, so it ends the upgrade.
  const bool located = ZT_LOGGED(ZtBase_GetModuleName(nullptr, module, sizeof module)) &&
                       ZT_LOGGED(ZtBase_GetFilePath(module, folder, sizeof folder)) &&
                       ZT_LOGGED(ZtBase_GetTmpPath(tmp, sizeof tmp));
  // A private copy: nobody else can swap the program between the copy and its start.
  const QString upgrader =
      located ? UpgradePackage::stageUpgrader(QString::fromUtf8(folder) + "ZtUpgradeApp", QString::fromUtf8(tmp))
              : QString();
  // An empty name covers both a failed look-up and a failed staging. The upgrader is started
  // detached because it has to outlive this process.
  const bool started =
      !upgrader.isEmpty() &&
      QProcess::startDetached(upgrader, UpgradePackage::upgraderArguments(m_run.m_oemName, pkgPath, m_lang.m_language));
  if (!started) {
    QMessageBox box(QMessageBox::Critical, tr("error"), tr("start failed!"), QMessageBox::Ok, this);
    box.exec();
    return;
  }
  // Must be cleared before close(), which delivers the close event before it returns.
  m_run.m_askOnClose = false;
  close();
}

void MainWindow::on_act_feedback_triggered() {
  Dialog_Feedback dialog(m_run.m_versionDll, this);
  dialog.exec();
}

// param carries the window as an untyped pointer. If it is null the dump is still written and only
// the report is skipped; if the dump fails, nothing is reported.
void MainWindow::CrashFunc(void* crashAddress, void* param) {
  auto* window = static_cast<MainWindow*>(param);
  char path[256] = {0};
  if (ZtBase_GetLogFilePath(path, sizeof path) != ZTBASE_ERR_OK) return;
  // The name has 9 characters and needs a terminator: a path of 246 gives 255 and fits, one of 247
  // gives 256 and is refused.
  if (strlen(path) + strlen("crash.dmp") >= sizeof path) return;
  strcat(path, "crash.dmp");
  if (ZtBase_MakeCrashFile(path) != ZTBASE_ERR_OK) return;
  char address[64] = {0};
  // Padded to at least 8 digits, so 0x1234 becomes 0x00001234; a full 64-bit address takes 18
  // characters, well within the buffer.
  snprintf(address, sizeof address, "0x%08llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(crashAddress)));
  if (window && window->m_run.m_versionDll)
    window->m_run.m_versionDll->PostCrashInfo("Scanner", getStdString(window->m_run.m_oemName).c_str(), "crash", path,
                                              address);
}
