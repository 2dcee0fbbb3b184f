// MainWindow construction in its fixed order, the close policy, tear-down and start-up housekeeping.
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopWidget>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUuid>

#include "ZtCrash.h"
#include "ZtImgView.h"
#include "ZtIni.h"
#include "ZtUtility.h"
#include "frame/app_cfg.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/device_report.h"
#include "frame/version_dll.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/device_user.h"
#include "mainwindow/page_load_behind.h"
#include "mainwindow/page_write_queue.h"
#include "thumb/ZtImgThumb.h"
#include "ui_mainwindow.h"

namespace {
// Work areas of the base library's path and uuid calls.
constexpr unsigned kPathArea = 512;
// Log files this many calendar days old or older are removed at start.
constexpr int kLogKeepDays = 15;

QString baseFolder(ZtResult (*get)(ZtChar*, ZtUInt)) {
  char buffer[kPathArea] = {0};
  if (get(buffer, sizeof buffer) != ZTBASE_ERR_OK) return QString();
  return QString::fromUtf8(buffer);
}
}  // namespace

MainWindow::MainWindow(const QString& language, QWidget* parent, bool openDeviceAfterShow)
    : QMainWindow(parent), ui(new Ui::MainWindow) {
  m_lang.m_language = language;
  ui->setupUi(this);
  mqtt_init();
  mqtt_pulish_online();

  m_run.m_runId = newUuidText();
  claimRunCacheFolder();

  ZT_LOGGED(ZtBase_CreateLock(&m_scan.m_lock));
  m_scan.m_aquireIntoSaveParam.startIndex = -1;
  m_run.m_versionDll = new VersionDll;
  // Where the base library offers no crash reports (it answers "not supported") the program runs on
  // without them; the crash command itself stays unused.
  const ZtResult crash = ZtBase_RegisterCrashFunc(&MainWindow::CrashFunc, this);
  if (crash != ZTBASE_ERR_OK) InfoLog(g_hLog, "crash reports unavailable: result %u", static_cast<unsigned>(crash));

  deleteOverdueLogFile(baseFolder(ZtBase_GetLogFilePath));
  deleteUpgradePkg(baseFolder(ZtBase_GetConfigPath));

  setWindowIcon(QIcon(":images/image_rsc/logo/NoBrand_logo.ico"));
  setWindowTitle(tr("Scan"));
  m_run.m_oemName = "Neutral";
  setAutoFillBackground(true);
  setPalette(QPalette(QColor(230, 230, 230)));

  createSideBar();

  QScreen* screen = QGuiApplication::screenAt(geometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->geometry();
    // QRect's right and bottom are inclusive: right - left >= 1200 means at least 1201 pixels.
    if (area.right() - area.left() >= 1200 && area.bottom() - area.top() >= 900) resize(950, 720);
  }

  ui->act_clearRoller->setVisible(false);
  ui->actionact_update->setVisible(false);
  ui->act_feedback->setVisible(false);

  buildToolBar();
  buildLanguageMenu();
  buildPageViews();

  m_views.m_statusBar = new Widget_StatusBar(ui->act_zoomIn, ui->act_zoomOut, ui->statusBar);
  ui->statusBar->addWidget(m_views.m_statusBar, 1);
  ui->statusBar->setStyleSheet("QStatusBar::item{border: 0px}");
  ui->statusBar->setSizeGripEnabled(false);

  connectPageViews();
  buildThumbMenu();
  ui->act_consume->setVisible(false);

  connect(this, &MainWindow::post_new_image, this, &MainWindow::onPostNewImage);
  connect(this, &MainWindow::preview_image, this, &MainWindow::onPreviewImage);
  connect(this, &MainWindow::page_store_failed, this, &MainWindow::showFailedPage);
  // Queued even when the scan ends on the GUI thread, as the device's own end event always was.
  connect(this, &MainWindow::scan_pages_stored, this, &MainWindow::on_scanFinishEvent, Qt::QueuedConnection);
  // Three pages (about 80 MB at A4 300 dpi colour) absorb a slow write without holding a scan's worth;
  // two are written at once, so that one page's encoding goes on while the other waits for the disk.
  m_scan.m_pageQueue = std::make_unique<PageWriteQueue>(3, 2);
  m_page.m_pageLoad = std::make_unique<PageLoadBehind>([this](ZtImage page) { showPageLoadedBehind(page); });

  m_views.m_statusBar->setDeviceStatusInfo(tr("Please go to 'Menu Bar ->Scan' to select a device"), false);
  m_admin.m_password = defaultAdminPassword();
  // Opening the scanner starts the client manager (it asks the system for its processor and name) and
  // the backend, which takes half a second and more: the program shows the window first and does both
  // from the event loop once the window is painted.
  if (openDeviceAfterShow) {
    m_device.m_openQueued = true;
    m_views.m_statusBar->setDeviceStatusInfo(tr("Opening the scanner..."), false);
  } else {
    deviceManager();
    openDefaultDevice();
  }
  takeStoredPassword();

  ui->act_autoSave->setChecked(getCfgValue("save", "autoSave", false));
  m_save.m_autoSave = ui->act_autoSave->isChecked();
  ui->act_autoSave->setText(tr("auto save"));
  ui->act_autoSave->setToolTip(tr("when switching pictures, save the edited pictures directly without reminding"));

  m_side.m_pbtn_push = new QPushButton(this);
  m_side.m_pbtn_push->hide();
  m_side.m_pbtn_push->setText("<<");
  m_side.m_pbtn_push->setGeometry(0, 0, 25, 50);
  connect(m_side.m_pbtn_push, &QPushButton::clicked, this, &MainWindow::onPbtnPushClicked);
  connectSideBar();

  updateSideBar();
  updateActionStatus();
  offerAbandonedCachePages();
}

MainWindow::~MainWindow() {
  // A page still being read behind the view is waited for and dropped before anything it uses goes.
  m_page.m_pageLoad.reset();
  // The pages already scanned reach the cache folder before anything their writes use goes.
  m_scan.m_queueOpen = false;
  if (m_device.m_user) {
    disconnectDeviceUser();
    drainPageQueue();
    delete m_device.m_user;
    m_device.m_user = nullptr;
  }
  m_scan.m_pageQueue.reset();
  delete m_device.m_manager;
  m_device.m_manager = nullptr;
  destroyFullScreen();
  stopOcrWorker();
  delete m_run.m_versionDll;
  m_run.m_versionDll = nullptr;
  {
    ZT_LOGGED(ZtBase_EnterLock(m_scan.m_lock));
    if (m_scan.m_scanImage) ZT_LOGGED(ZtBase_DestroyImage(m_scan.m_scanImage));
    m_scan.m_scanImage = nullptr;
    if (m_scan.m_unstoredPage) ZT_LOGGED(ZtBase_DestroyImage(m_scan.m_unstoredPage));
    m_scan.m_unstoredPage = nullptr;
    ZT_LOGGED(ZtBase_LeaveLock(m_scan.m_lock));
  }
  ZT_LOGGED(ZtBase_DestroyLock(m_scan.m_lock));
  m_scan.m_lock = nullptr;
  releaseRunCacheFolder();
  mqtt_pulish_offline();
  mqtt_deinit();
  // The language menu has no parent (it is only a submenu of the Information menu): it goes here.
  delete m_lang.m_languageMenu;
  m_lang.m_languageMenu = nullptr;
  delete ui;
  // The page views outlive this part of the window (QWidget deletes them) and still emit from their
  // destructors: nothing may reach this window's slots any more.
  if (m_views.m_imgView) disconnect(m_views.m_imgView, nullptr, this, nullptr);
  if (m_views.m_imgThumb) disconnect(m_views.m_imgThumb, nullptr, this, nullptr);
}

void MainWindow::buildToolBar() {
  m_schemeBar.m_actAcquireInto =
      new QAction(QIcon(":/images/image_rsc/actions/scanInto.png"), tr("act_acquireInto"), this);
  connect(m_schemeBar.m_actAcquireInto, &QAction::triggered, this, &MainWindow::on_AcquireInto2);
  QToolBar* bar = ui->toolBar;
  bar->addAction(ui->act_scannerSettings);
  bar->addAction(ui->act_acquire);
  bar->addAction(m_schemeBar.m_actAcquireInto);
  bar->addSeparator();
  initAcquireIntoComboBox();
  bar->addAction(ui->act_fitWindowWidth);
  bar->addAction(ui->act_fitWindowSize);
  bar->addAction(ui->act_zoomIn);
  bar->addAction(ui->act_zoomOut);
  bar->addAction(ui->act_realSize);
  bar->addSeparator();
  bar->addAction(ui->act_90Left);
  bar->addAction(ui->act_90Right);
  bar->addAction(ui->act_imageEdit);
  bar->addSeparator();
  bar->addAction(ui->act_previous);
  bar->addAction(ui->act_next);
  bar->addAction(ui->act_previousPage);
  bar->addAction(ui->act_nextPage);
  bar->addAction(ui->act_sortPages);
  bar->addSeparator();
  bar->addAction(ui->act_help);
}

bool MainWindow::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  // The window's first paint (it comes once the window is on the screen, not at the first update, which
  // an unexposed window lets pass) is handed to the screen in the same pass; the open comes after it.
  if (event->type() == QEvent::Paint && m_device.m_openQueued && !m_device.m_openPosted) {
    m_device.m_openPosted = true;
    QTimer::singleShot(0, this, &MainWindow::openQueuedDevice);
  }
  return handled;
}

QString MainWindow::defaultAdminPassword() {
  // The installation's settings beside the program hold the built-in password, never the code.
  const QString file = QCoreApplication::applicationDirPath() + "/WexaScan.ini";
  char value[256] = {0};
  QString password;
  if (ZtBase_GetProfileString(getStdString(file).c_str(), "login", "defaultPassword", "", value, sizeof value) ==
      ZTBASE_ERR_OK)
    password = QString::fromUtf8(value);
  // No copy of the secret stays behind on the stack.
  volatile char* wipe = value;
  for (size_t i = 0; i < sizeof value; ++i) wipe[i] = 0;
  return password;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!m_run.m_canClose) {
    event->ignore();
    return;
  }
  if (m_scan.m_isScanning) {
    m_run.m_askOnClose = true;
    QMessageBox::warning(this, tr("Warning"), tr("Device is Running!\nPlease finish scanning first."), QMessageBox::Ok);
    event->ignore();
    return;
  }
  drainPageQueue();  // a page still being written counts as unsaved
  const QString cache = cacheFolder();
  bool unsaved = m_page.m_isModified || m_page.m_unstoredShown || hasCachePages(cache);
  if (m_run.m_askOnClose) {
    QMessageBox box(QMessageBox::Question, unsaved ? tr("Question") : tr("tips"),
                    unsaved ? tr("There are pictures that have not been saved.\nAre you sure to close?")
                            : tr("Are you sure to close?"),
                    QMessageBox::Yes | QMessageBox::No, this, Qt::MSWindowsFixedSizeDialogHint);
    // Enter must not throw unsaved scans away: with something unsaved the safe answer is the default.
    if (unsaved) box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
      event->ignore();
      return;
    }
  }
  removeRunCacheFolder(cache, m_run.m_runId);
  m_run.m_versionDll->PostUserCloseInfo("Scanner", getStdString(m_run.m_oemName).c_str());
  event->accept();
}

void MainWindow::deleteOverdueLogFile(const QString& folder, const QDateTime& now) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& entry : entries) {
    if (entry.isSymLink() || !entry.isFile() || entry.suffix() != "log") continue;
    QDateTime created = entry.birthTime();
    if (!created.isValid()) created = entry.metadataChangeTime();  // file systems without a birth time
    if (created.isValid() && created.daysTo(now) >= kLogKeepDays)
      ZT_LOGGED(ZtBase_DeleteFile(getStdString(entry.absoluteFilePath()).c_str()));
  }
}

void MainWindow::deleteUpgradePkg(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& entry : entries) {
    if (entry.isSymLink() || !entry.isFile() || entry.suffix() != "exe") continue;
    ZT_LOGGED(ZtBase_DeleteFile(getStdString(entry.absoluteFilePath()).c_str()));
  }
}
