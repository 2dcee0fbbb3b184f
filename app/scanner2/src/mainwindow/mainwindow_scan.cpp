// Scan commands, device selection and settings, arriving pages and the end of a scan.
#include <QComboBox>
#include <QToolBar>

#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::initAcquireIntoComboBox() {
  m_acquireIntoCfg = new QComboBox(this);
  m_acquireIntoCfg->setFixedWidth(150);
  ui->toolBar->addWidget(m_acquireIntoCfg);
  connect(m_acquireIntoCfg, &QComboBox::currentTextChanged, this, &MainWindow::on_m_acquireIntoCfg_changed);
}

void MainWindow::on_m_acquireIntoCfg_changed(QString /*text*/) {}

void MainWindow::checkRollerLife() {}

void MainWindow::loadStoredPassword() {}

void MainWindow::stopOcrWorker() {}

void MainWindow::on_act_selectDevice_triggered() {}
void MainWindow::on_act_scannerSettings_triggered() {}
void MainWindow::on_act_acquire_triggered() {}
void MainWindow::on_act_acquireSingle_triggered() {}
void MainWindow::on_act_acquireInto_triggered() {}
void MainWindow::on_AcquireInto2() {}
void MainWindow::on_act_insertFromScanner_triggered() {}
void MainWindow::on_newImage(void* /*image*/) {}
void MainWindow::on_abnormalImage(void* /*image*/, ZtUInt* /*result*/) {}
void MainWindow::on_scanWorkingEvent() {}
void MainWindow::on_scanFinishEvent() {}
void MainWindow::on_clearRes() {}
void MainWindow::on_post_new_image(QString /*fileName*/) {}
void MainWindow::on_preview_image() {}
