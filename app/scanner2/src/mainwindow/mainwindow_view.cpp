// The page views in the window: viewer settings and connections, scale and mouse position in the status bar.
#include <QDockWidget>

#include "ZtImgView.h"
#include "frame/ZtLineEdit.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/page_skin.h"
#include "ui_mainwindow.h"

void MainWindow::createThumb() {
  // The dock keeps its placeholder until the page list joins it; it shows no title bar.
  ui->dockWidget->setMinimumWidth(200);
  resizeDocks({ui->dockWidget}, {200}, Qt::Horizontal);
  QWidget* title = new QWidget(ui->dockWidget);
  ui->dockWidget->setTitleBarWidget(title);
  title->hide();
}

void MainWindow::connectPageViews() {
  connect(m_imgView, &ZtImgView::scaleChanged, this, &MainWindow::on_viewerScale);
  connect(m_imgView, &ZtImgView::mousePos, this, &MainWindow::on_viewerMousePos);
  connect(m_imgView, &ZtImgView::drop, this, &MainWindow::on_viewerDrop);
  connect(m_imgView, &ZtImgView::doubleClicked, this, &MainWindow::on_viewerDblClick);
  connect(m_multiPageLineEdit, &ZtLineEdit::editingFinished, this, &MainWindow::on_multiPageLineEditFinished);

  const PageSkin skin = loadPageSkin();
  m_imgView->enableScroll(true);
  applyPageSkin(m_imgView, skin);
}

void MainWindow::on_viewerScale(double scale) { m_statusBar->setScale(scale); }

void MainWindow::on_viewerMousePos(int x, int y) { m_statusBar->setMousePosInfo(x, y); }

void MainWindow::on_viewerDrop(const QObject* /*source*/, const QStringList& /*files*/) {}

void MainWindow::on_viewerDblClick() {}

void MainWindow::on_multiPageLineEditFinished() { updateActionStatus(); }

void MainWindow::on_act_thumbGrid_triggered(bool /*checked*/) {}

void MainWindow::on_act_moveTo_triggered() {}

void MainWindow::destroyFullScreen() { m_dlgFullScreen = nullptr; }

void MainWindow::updateStatusBarPixelInfo() {
  ZtImage image = nullptr;
  ZtImageInfo info{};
  if (m_imgView->getImage(&image) != ZTBASE_ERR_OK || !image || ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK) {
    m_statusBar->setPixelInfo(0, 0, 0);
    return;
  }
  static const int kBits[] = {0, 1, 8, 24, 24, 32, 32};
  const int bits = info.type < sizeof kBits / sizeof kBits[0] ? kBits[info.type] : 0;
  m_statusBar->setPixelInfo(static_cast<int>(info.width), static_cast<int>(info.height), bits);
}

bool MainWindow::startSaveMessageBox() { return true; }
