// Dialog_FullScreen: loading the pages of the listed files, file and page navigation, the fading buttons.
#include "pages/dialog_fullscreen.h"

#include <QFont>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>

#include "ZtImgView.h"
#include "frame/app_log.h"
#include "mainwindow/mainwindow.h"
#include "ui_dialog_fullscreen.h"

// Sets up the form, shows the window and loads the first page. An index pair of -1 and -1 opens
// the screen with no item chosen; the navigation buttons then start at the first file.
Dialog_FullScreen::Dialog_FullScreen(MainWindow* mainWindow, const QStringList& fileList, int currIndex,
                                     int multiIndex)
    : QDialog(nullptr),
      ui(new Ui::Dialog_FullScreen),
      m_mainWindow(mainWindow),
      m_fileList(fileList),
      m_currIndex(currIndex),
      m_multiIndex(multiIndex),
      m_panelEffect(new QGraphicsOpacityEffect),
      m_exitEffect(new QGraphicsOpacityEffect) {
  // Checked in debug builds only; in a release build the caller alone has to keep the index in
  // range for at() below.
  Q_ASSERT_X((currIndex == -1 && multiIndex == -1) ||
                 (currIndex >= 0 && currIndex < fileList.size() && multiIndex != -1),
             "Dialog_FullScreen", "an item and a page of the list, or neither");
  m_panelAnim = new QPropertyAnimation(m_panelEffect, "opacity", this);
  m_exitAnim = new QPropertyAnimation(m_exitEffect, "opacity", this);

  ui->setupUi(this);
  QFont font("微软雅黑", 35, 75);
  ui->btn_exit->setFont(font);
  ui->btn_exit->setText(tr("Exit fullscreen"));
  ui->btn_exit->setStyleSheet("color: rgb(255, 255, 255); background-color: rgb(0, 0, 0);");
  // The keys are translation texts like every other, the same in every language.
  ui->btn_prePage->setShortcut(QKeySequence(tr("Left")));
  // The button names mislead: prePage and nextPage, on the plain arrow keys, change the file,
  // while pre and next, with Ctrl, change the page within it.
  ui->btn_pre->setShortcut(QKeySequence(tr("Ctrl+Left")));
  ui->btn_next->setShortcut(QKeySequence(tr("Ctrl+Right")));
  ui->btn_nextPage->setShortcut(QKeySequence(tr("Right")));

  connect(&m_fadeTimer, &QTimer::timeout, this, &Dialog_FullScreen::on_hide);
  connect(ui->view, &ZtImgView::escape, this, &Dialog_FullScreen::on_escape);
  connect(ui->view, &ZtImgView::mousePos, this, &Dialog_FullScreen::on_mousePos);

  setWindowFlags(Qt::FramelessWindowHint);
  // The whole screen also where no window manager takes the full-screen request (a kiosk X server).
  if (QScreen* screen = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen())
    setGeometry(screen->geometry());
  setWindowState(Qt::WindowFullScreen);
  showFullScreen();
  ui->view->setFocus(Qt::OtherFocusReason);  // so that Esc reaches the view

  for (QPropertyAnimation* animation : {m_panelAnim, m_exitAnim}) {
    animation->setStartValue(kShownOpacity);
    animation->setEndValue(0.0);
    animation->setDuration(kFadeMs);
  }

  // The page count has to be known before showImage, which enables the page buttons by it.
  if (!m_fileList.isEmpty() && m_currIndex != -1) {
    m_currFilePath = m_fileList.at(m_currIndex);
    m_pageCount = getMultiPageCount();
  }
  showImage();
}

Dialog_FullScreen::~Dialog_FullScreen() {
  m_fadeTimer.stop();
  // An installed effect belongs to its widget, which goes with the form's widgets.
  if (ui->contrlWidget->graphicsEffect() != m_panelEffect) delete m_panelEffect;
  if (ui->btn_exit->graphicsEffect() != m_exitEffect) delete m_exitEffect;
  delete ui;
}

// Counts the pages of m_currFilePath, so the path must be set first.
int Dialog_FullScreen::getMultiPageCount() { return MainWindow::pageCountOf(m_currFilePath); }

// Also called with no item chosen; it then leaves the view alone and only refreshes the buttons.
void Dialog_FullScreen::showImage() {
  if (m_currIndex != -1 && m_multiIndex != -1) {
    ZtImage image = MainWindow::loadPage(m_currFilePath, m_multiIndex);
    if (image) {
      ui->view->addImage(image);
      // The loaded image belongs to this method and is destroyed once the view has been given it.
      ZT_LOGGED(ZtBase_DestroyImage(image));
    } else {
      // Without this the previous page would stay on screen as if it were the one that failed to
      // load.
      ui->view->clearImage();
    }
  }
  setBtnOpacity(kShownOpacity);
  setBtnEnable();
}

// On the first of 3 files only the next file can be reached, and on page index 3 of 4 only the
// previous page. With no item chosen both file buttons work and both page buttons are off.
void Dialog_FullScreen::setBtnEnable() {
  const int n = m_fileList.size();
  const bool item = m_currIndex != -1;
  ui->btn_prePage->setEnabled(n > 0 && (!item || m_currIndex > 0));
  ui->btn_nextPage->setEnabled(n > 0 && (!item || m_currIndex < n - 1));
  ui->btn_pre->setEnabled(item && m_pageCount > 0 && m_multiIndex > 0);
  ui->btn_next->setEnabled(item && m_pageCount > 0 && m_multiIndex != -1 && m_multiIndex < m_pageCount - 1);
  ui->btn_exit->setEnabled(true);
}

void Dialog_FullScreen::setBtnOpacity(double opacity) {
  m_panelEffect->setOpacity(opacity);
  m_exitEffect->setOpacity(opacity);
  // The effects are installed on the first call and kept after that. Qt hands an installed effect
  // to its widget and deletes it when another replaces it.
  if (ui->contrlWidget->graphicsEffect() != m_panelEffect) ui->contrlWidget->setGraphicsEffect(m_panelEffect);
  if (ui->btn_exit->graphicsEffect() != m_exitEffect) ui->btn_exit->setGraphicsEffect(m_exitEffect);
  // A fade still running would overwrite the opacity just set at its next step.
  m_panelAnim->stop();
  m_exitAnim->stop();
  m_fadeTimer.setSingleShot(true);
  // Starting a running timer begins the wait anew, so the buttons stay visible as long as the
  // mouse keeps moving.
  m_fadeTimer.start(kFadeDelayMs);
}

// Only the opacity goes to 0; the buttons stay enabled, and their shortcuts keep working while
// they cannot be seen.
void Dialog_FullScreen::on_hide() {
  m_panelAnim->start();
  m_exitAnim->start();
}

void Dialog_FullScreen::on_mousePos(int, int) { setBtnOpacity(kShownOpacity); }

// The one way to change files. The index must be within the list, and the path is set before the
// count that depends on it. The page goes back to 0, so an index left from a longer file is not
// carried over.
void Dialog_FullScreen::openFile(int index) {
  m_currIndex = index;
  m_currFilePath = m_fileList.at(m_currIndex);
  m_pageCount = getMultiPageCount();
  m_multiIndex = 0;
  showImage();
}

void Dialog_FullScreen::on_btn_prePage_clicked() {
  if (m_fileList.isEmpty()) return;
  // With no item chosen, backward and forward alike open the first file.
  if (m_currIndex == -1) openFile(0);
  else if (m_currIndex > 0) openFile(m_currIndex - 1);
}

void Dialog_FullScreen::on_btn_nextPage_clicked() {
  if (m_fileList.isEmpty()) return;
  if (m_currIndex == -1) openFile(0);
  else if (m_currIndex < m_fileList.size() - 1) openFile(m_currIndex + 1);
}

void Dialog_FullScreen::on_btn_pre_clicked() {
  if (m_currIndex != -1 && m_pageCount > 0 && m_multiIndex > 0) {
    --m_multiIndex;
    showImage();
  }
}

void Dialog_FullScreen::on_btn_next_clicked() {
  // Page indexes start at 0, so in a file of 4 pages the last step goes from 2 to 3.
  if (m_currIndex != -1 && m_pageCount > 0 && m_multiIndex != -1 && m_multiIndex < m_pageCount - 1) {
    ++m_multiIndex;
    showImage();
  }
}

void Dialog_FullScreen::on_btn_exit_clicked() { on_escape(); }

// Asks the main window to leave full screen and does not close the dialog itself.
void Dialog_FullScreen::on_escape() {
  // Once only: the main window disposes of this dialog when control is back in the event loop.
  if (m_exiting) return;
  m_exiting = true;
  if (m_mainWindow) m_mainWindow->exitFullScreen();
}

// QDialog calls this for Esc and on closing. Sending it to on_escape keeps the dialog from hiding
// itself without the main window being told.
void Dialog_FullScreen::reject() { on_escape(); }
