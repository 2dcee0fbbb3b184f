// The image-processing side bar beside the viewer; it joins the window with the edit dialogs.
#include <QPushButton>

#include "mainwindow/mainwindow.h"

void MainWindow::createSideBar() { m_sideBar = nullptr; }

void MainWindow::connectSideBar() {}

void MainWindow::updateSideBar() {}

void MainWindow::setSideBarVisible(bool /*visible*/) {}

void MainWindow::sideBarTakeImage(ZtImage /*image*/) {}

void MainWindow::on_m_pbtn_push_clicked() {}
