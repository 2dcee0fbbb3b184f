// updateActionStatus: which actions are enabled and which tool-bar entries are shown, from the window's state.
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include "ZtImgView.h"
#include "frame/ZtLineEdit.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "ui_mainwindow.h"

namespace {
// Index of the page box among the tool bar's actions (23 entries, the page box before act_nextPage).
constexpr int kPageBoxToolBarIndex = 18;
}  // namespace

// Derives every state afresh from the window's members and keeps nothing between calls, so it has
// to be called again after a change to any of them. An index or page of -1 means that none is
// current. Most actions that change the list or the current page are off during a scan.
void MainWindow::updateActionStatus() {
  ZtImage image = nullptr;
  // The null test comes first, so the call works before the view exists. The image is only tested
  // for presence.
  const bool shown = m_views.m_imgView && m_views.m_imgView->getImage(&image) == ZTBASE_ERR_OK && image;
  const int count = thumbItemCount(m_views.m_imgThumb);
  const bool selected = thumbHasSelection(m_views.m_imgThumb);
  const bool idle = !m_scan.m_isScanning;
  const int index = m_page.m_currIndex;
  const int pages = m_page.m_multiPageCount;
  const int page = m_page.m_multiIndex;
  const bool admin = m_admin.m_isAdmin;
  const bool device = m_device.m_user != nullptr;

  thumbAcceptDrops(m_views.m_imgThumb, idle);
  ui->act_open->setEnabled(idle);
  ui->act_insert->setEnabled(idle);
  // Saving in place needs a listed file with a single page, while "save as" below needs only a
  // shown image.
  ui->act_save->setEnabled(shown && index != -1 && pages == 1 && idle);
  ui->act_saveAs->setEnabled(shown);
  ui->act_Export->setEnabled(count != 0 && idle);
  ui->act_deleteFile->setEnabled(selected && idle);
  ui->act_closeFile->setEnabled(selected && idle);
  ui->act_closeAll->setEnabled(count != 0 && idle);
  ui->act_imageInfo->setEnabled(index != -1 && idle);
  ui->menu_multiPages->setEnabled(pages >= 2 && idle);
  // With pages listed but none current, all four moves are enabled. With 3 pages and index 0,
  // previous and first are off, next and last on.
  ui->act_previous->setEnabled(count >= 1 && (index == -1 || index > 0) && idle);
  ui->act_next->setEnabled(count >= 1 && (index == -1 || index < count - 1) && idle);
  ui->act_first->setEnabled(count >= 1 && index != 0 && idle);
  ui->act_last->setEnabled(count >= 1 && index != count - 1 && idle);
  ui->act_openPageNum->setEnabled(count >= 2 && idle);
  ui->act_previousPage->setEnabled(index != -1 && pages >= 1 && page > 0 && idle);
  // The test for -1 is needed here, because -1 is also below pages - 1. In a file of 4 pages, page
  // 3 turns off next and last.
  ui->act_nextPage->setEnabled(index != -1 && pages >= 1 && page != -1 && page < pages - 1 && idle);
  ui->act_firstPage->setEnabled(index != -1 && pages >= 1 && page != 0 && idle);
  ui->act_lastPage->setEnabled(index != -1 && pages >= 1 && page != pages - 1 && idle);
  // Pages count from 0 inside and from 1 on screen: page 0 of 4 shows "1/4", and no current page
  // shows 0.
  m_views.m_pageBox->setText(QString("%1/%2").arg(page + 1).arg(pages));
  const QList<QAction*> toolBarActions = ui->toolBar->actions();
  // A widget in a tool bar is shown or hidden through its action, found here by position. Adding
  // or removing an entry before it means changing kPageBoxToolBarIndex; the size test only
  // prevents reading past the end.
  if (toolBarActions.size() > kPageBoxToolBarIndex)
    toolBarActions[kPageBoxToolBarIndex]->setVisible(index != -1 && pages >= 2 && page != -1 && idle);
  ui->act_sortPages->setEnabled(count != 0 && idle);
  ui->act_imageEdit->setEnabled(pages == 1 && shown);
  ui->act_zoomIn->setEnabled(shown);
  ui->act_zoomOut->setEnabled(shown);
  ui->act_fullscreen->setEnabled(count >= 1 && index != -1 && page != -1 && idle);
  ui->act_fitWindowSize->setEnabled(shown);
  ui->act_fitWindowWidth->setEnabled(shown);
  ui->act_realSize->setEnabled(shown);
  ui->act_90Left->setEnabled(pages == 1 && shown);
  ui->act_90Right->setEnabled(pages == 1 && shown);
  ui->act_180->setEnabled(pages == 1 && shown);
  ui->menu_Auto_Image_Size->setEnabled(shown);
  // Needs listed pages but no shown image, unlike the single rotations above.
  ui->act_multiRotate->setEnabled(pages == 1 && count != 0 && idle);
  ui->menu_Rotate->setEnabled(pages == 1 && (count != 0 || shown) && idle);
  ui->act_autoCrop->setEnabled(pages == 1 && shown);
  ui->act_signIn->setEnabled(!admin);
  for (QAction* action : {ui->act_passwordChange, ui->act_signOut, ui->act_log, ui->act_clrCache, ui->act_consume})
    action->setEnabled(admin);
  // These commands need a connected device as well as no running scan; the scan menu below needs
  // only the latter.
  for (QAction* action : {ui->act_acquireInto, m_schemeBar.m_actAcquireInto, ui->act_acquireSingle, ui->act_acquire,
                          ui->act_scannerSettings, ui->act_insertFromScanner})
    action->setEnabled(idle && device);
  ui->menu_scan->setEnabled(idle);
  ui->act_device_log->setEnabled(admin && idle && device);
  // Unlike the device log, this one stays available during a scan.
  ui->act_driver_log->setEnabled(admin && device);
  m_thumbMenu.m_actMoveTo->setEnabled(selected && idle);
  // Skipped until both the button and the side bar exist; they are then shown and hidden together.
  if (m_side.m_pbtn_push && m_side.m_sideBar) {
    m_side.m_pbtn_push->setVisible(pages == 1 && shown);
    setSideBarVisible(pages == 1 && shown);
  }
  // Locked during a scan, because storeSchemeStartIndex stores the running index under whichever
  // scheme is selected when it is called.
  if (m_schemeBar.m_schemeBox) m_schemeBar.m_schemeBox->setEnabled(idle);
  ui->act_adjust->setEnabled(pages == 1 && !m_side.m_isSideBarWorking && shown);
}
