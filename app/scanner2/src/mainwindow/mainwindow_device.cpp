// The scanner of the window: its open at start (or after the first paint), the choice of another, its
// settings, its connection to the window's scan slots, and the roller checks.
#include <QMessageBox>

#include "frame/app_cfg.h"
#include "frame/app_string.h"
#include "frame/device_report.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "wexascan_log.h"

DeviceUserMgr* MainWindow::deviceManager() {
  // Given the installation's default password, as m_admin.m_password is before a stored one is taken.
  if (!m_device.m_manager) m_device.m_manager = new DeviceUserMgr(defaultAdminPassword(), this);
  return m_device.m_manager;
}

void MainWindow::openDefaultDevice() {
  m_device.m_user = deviceManager()->OpenDefaultDeviceUser();
  if (!m_device.m_user) return;
  if (m_device.m_user->OpenDefault() != ZTBASE_ERR_OK) {
    delete m_device.m_user;
    m_device.m_user = nullptr;
    return;
  }
  reportDeviceProperties();
  m_views.m_statusBar->setDeviceStatusInfo(tr("Device %1 is open").arg(m_device.m_user->GetName()), false);
  connectDeviceUser();
  checkRollerLife();
}

void MainWindow::openQueuedDevice() {
  if (!m_device.m_openQueued) return;
  m_device.m_openQueued = false;
  // A device chosen meanwhile stays.
  if (m_device.m_user) return;
  openDefaultDevice();
  if (!m_device.m_user)
    m_views.m_statusBar->setDeviceStatusInfo(tr("Please go to 'Menu Bar ->Scan' to select a device"), false);
  updateActionStatus();
}

void MainWindow::reportDeviceProperties() {
  ZtSaneDeviceCustomInfo info;
  memset(&info, 0, sizeof info);
  m_device.m_user->GetDeviceCustomInfo(&info);
  const std::string company = getStdString(getCfgValue("mqtt", "companyCode", QString("Zt")));
  // Each text comes from a fixed 32-byte field, read no further than the field.
  const std::string ip = fixedFieldText(info.ip, sizeof info.ip);
  const std::string driver = fixedFieldText(info.driverVersion, sizeof info.driverVersion);
  const std::string model = fixedFieldText(info.model, sizeof info.model);
  mqtt_publish_device_properties(ip.c_str(), driver.c_str(), model.c_str(), company.c_str());
}

void MainWindow::connectDeviceUser() {
  connect(m_device.m_user, &DeviceUser::newImage, this, &MainWindow::on_newImage, Qt::DirectConnection);
  // The question about a page waits, on the scan thread, for the pages written behind the scan: their
  // announcements are queued to the GUI thread before it, so every earlier page is listed and shown
  // before the user is asked about the next one.
  connect(m_device.m_user, &DeviceUser::abnormalImage, this, &MainWindow::drainPageQueue, Qt::DirectConnection);
  connect(m_device.m_user, &DeviceUser::abnormalImage, this, &MainWindow::on_abnormalImage,
          Qt::BlockingQueuedConnection);
  connect(m_device.m_user, &DeviceUser::scanWorkingEvent, this, &MainWindow::openPageQueue, Qt::DirectConnection);
  connect(m_device.m_user, &DeviceUser::scanWorkingEvent, this, &MainWindow::on_scanWorkingEvent, Qt::QueuedConnection);
  connect(m_device.m_user, &DeviceUser::scanFinishEvent, this, &MainWindow::closePageQueue, Qt::DirectConnection);
  connect(m_device.m_user, &DeviceUser::clearRes, this, &MainWindow::on_clearRes, Qt::QueuedConnection);
}

void MainWindow::disconnectDeviceUser() {
  disconnect(m_device.m_user, &DeviceUser::newImage, this, &MainWindow::on_newImage);
  disconnect(m_device.m_user, &DeviceUser::abnormalImage, this, &MainWindow::drainPageQueue);
  disconnect(m_device.m_user, &DeviceUser::abnormalImage, this, &MainWindow::on_abnormalImage);
  disconnect(m_device.m_user, &DeviceUser::scanWorkingEvent, this, &MainWindow::openPageQueue);
  disconnect(m_device.m_user, &DeviceUser::scanWorkingEvent, this, &MainWindow::on_scanWorkingEvent);
  disconnect(m_device.m_user, &DeviceUser::scanFinishEvent, this, &MainWindow::closePageQueue);
  disconnect(m_device.m_user, &DeviceUser::clearRes, this, &MainWindow::on_clearRes);
}

void MainWindow::deleteDevUser() {
  if (!m_device.m_user) return;
  disconnectDeviceUser();
  m_device.m_user->Logout();
  delete m_device.m_user;
  m_device.m_user = nullptr;
  m_views.m_statusBar->setDeviceStatusInfo(tr("Please go to 'Menu Bar ->Scan' to select a device"), false);
  updateActionStatus();
}

void MainWindow::on_act_selectDevice_triggered() {
  // The list opens every scanner to name it, so the open one is closed first; a cancelled (or failed)
  // choice opens it again, and the user keeps the scanner that was open.
  const QString previous = m_device.m_user ? m_device.m_user->GetName() : QString();
  deleteDevUser();
  setEnabled(false);
  m_run.m_canClose = false;
  DeviceUser* user = deviceManager()->OpenDeviceUser();
  if (user && user->Open() == ZTBASE_ERR_OK) {
    takeDeviceUser(user, true);
  } else {
    delete user;
    user = previous.isEmpty() ? nullptr : deviceManager()->OpenDeviceUser();
    if (user && user->OpenNamed(previous) == ZTBASE_ERR_OK)
      takeDeviceUser(user, false);
    else
      delete user;
  }
  updateActionStatus();
  setEnabled(true);
  m_run.m_canClose = true;
}

void MainWindow::takeDeviceUser(DeviceUser* user, bool chosen) {
  m_device.m_user = user;
  if (chosen) reportDeviceProperties();
  m_device.m_user->Login();
  m_views.m_statusBar->setDeviceStatusInfo(tr("Device %1 is open").arg(m_device.m_user->GetName()), false);
  connectDeviceUser();
  if (chosen) checkRollerLife();
}

void MainWindow::on_act_scannerSettings_triggered() {
  if (!m_device.m_user) return;
  qCDebug(lcWexaScan, "m_device.m_user->ShowSettingDlg()");
  const ZtResult result = m_device.m_user->ShowSettingDlg();
  if (result == ZTSANE_ERR_DEVICEOFFLINE) {
    QMessageBox::information(this, tr("Prompt"), tr("Device is offline"));
    deleteDevUser();
  } else if (result == ZTSANE_ERR_FAIL) {
    QMessageBox::information(this, tr("Prompt"), tr("Open failed"));
    deleteDevUser();
  }
}

bool MainWindow::rollerLifeReached(int life, int rollerCount) {
  // A device that reports no roller life (0) has no life to reach.
  return life > 0 && rollerCount >= life;
}

void MainWindow::checkRollerLife() {
  if (!m_device.m_user) return;
  const int life = m_device.m_user->GetDeviceRollerLife();
  ZtSaneDeviceCustomInfo info;
  memset(&info, 0, sizeof info);
  m_device.m_user->GetDeviceCustomInfo(&info);
  if (rollerLifeReached(life, static_cast<int>(info.rollerCount)))
    QMessageBox::information(this, tr("Prompt"), tr("The Device has reached roller life"));
}

void MainWindow::on_act_clearRoller_triggered() {
  if (!m_admin.m_isAdmin) return;
  if (QMessageBox::question(this, tr("confirm operation"), tr("are you sure to clear the roller count?"),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  if (!m_device.m_user) return;
  if (m_device.m_user->ClearRollerCount() != ZTBASE_ERR_OK)
    QMessageBox::information(this, tr("tips"), tr("Roller scanned count reset failed."));
  else
    QMessageBox::information(this, tr("tips"), tr("Roller scanned count has been set to 0."));
}
