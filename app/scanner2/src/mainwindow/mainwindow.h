// MainWindow: WexaScan's one top-level window; every workflow is a slot, grouped into sources by workflow.
#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QDate>
#include <QDateTime>
#include <QMainWindow>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ZtBaseDef.h"
#include "ZtImage.h"
#include "ZtImgFmt.h"
#include "ZtLock.h"
#include "ZtMsgPump.h"
#include "ZtThread.h"
#include "dialogs/dialog_aquireinto.h"

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QPropertyAnimation;
class ZtImgView;
class ZtImgThumb;
class ZtLineEdit;
class Widget_StatusBar;
class QFontMetrics;
class Widget_Imgproc_SideBar;
class DeviceUserMgr;
class DeviceUser;
class VersionDll;
class Dialog_FullScreen;
class Dialog_WaitingOcr;
class PageWriteQueue;
class PageLoadBehind;

namespace Ui {
class MainWindow;
}

// Sort order of scheme base names: shorter first, then by text (Scan9 before Scan10).
bool Greater(const QString& a, const QString& b);

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Kinds of scan (m_scan.m_scanType).
  enum ScanType { ScanType_None = 0, ScanType_Acquire = 1, ScanType_AcquireSingle = 2, ScanType_AcquireInto = 3,
                  ScanType_InsertScanInto = 4 };

  // With `openDeviceAfterShow` the default device is opened once the window has first been painted
  // (the status bar says so meanwhile), so that the window does not wait for the scanner's start;
  // otherwise it is open, or found missing, when the constructor returns.
  MainWindow(const QString& language, QWidget* parent, bool openDeviceAfterShow = false);
  ~MainWindow() override;

  // Translated text of a result code (context "MainWindow"); callable without a window.
  static QString getLogInfo(ZtResult result);
  // Writes the page (the caller keeps it): through the image-file library, or with `ocr` as a recognised
  // document whose kind follows the name's extension (the save options are then not used).
  static ZtResult saveImage(ZtImage image, const ZtImgFmtSaveInfo* info, bool ocr, const char* fileName);
  // Recomputes which actions are enabled and which tool-bar entries are shown, from the window's state.
  void updateActionStatus();

  // Housekeeping at start: *.log files created `days` or more calendar days before `now`, and *.exe
  // upgrade packages. Only plain files directly in the folder; links and folders are left alone.
  static void deleteOverdueLogFile(const QString& folder, const QDateTime& now = QDateTime::currentDateTime());
  static void deleteUpgradePkg(const QString& folder);
  // The about box's version text "4.52.<system code>.<yyddd>" for a system name and a build date.
  static QString versionText(const QString& osName, const QDate& buildDate);
  // The build date of this program, read from the compiler's "MMM dd yyyy" text.
  static QDate buildDate();
  // The help manual's path relative to the executable's folder.
  static QString helpManualPath(const QString& osName, const QString& language);
  // Opens the manual with the desktop's program for PDF files; tells the user, with the manual's path,
  // when the file is missing or nothing opens it.
  void openManual(const QString& file);
  // Whether the desktop names a program for PDF files (xdg-mime); true when it cannot be asked.
  static bool hasPdfViewer();
  // Width of the About box that shows its whole `title` in the title bar.
  static int aboutBoxWidth(const QString& title, const QFontMetrics& metrics);
  // The tool bar's scheme box: 150 pixels, or what its longest name needs.
  void fitSchemeBoxWidth();

  // What the tests and the other areas' dialogs see of the window: its parts, and its state by workflow.
  Ui::MainWindow* form() const { return ui; }
  ZtImgView* imageView() const { return m_views.m_imgView; }
  ZtImgThumb* imageThumb() const { return m_views.m_imgThumb; }
  Widget_StatusBar* statusBarWidget() const { return m_views.m_statusBar; }
  ZtLineEdit* pageBox() const { return m_views.m_pageBox; }
  // The full-screen view while it is open, else null; opening it on page `page` of item `index` of
  // `files` hides the window.
  Dialog_FullScreen* fullScreenView() const { return m_views.m_fullScreen; }
  void openFullScreen(const QStringList& files, int index, int page);
  QAction* acquireIntoAction() const { return m_schemeBar.m_actAcquireInto; }
  QComboBox* acquireIntoCfgBox() const { return m_schemeBar.m_schemeBox; }
  QMenu* languageMenu() const { return m_lang.m_languageMenu; }
  QMenu* thumbMenu() const { return m_thumbMenu.m_menu; }
  QAction* moveToAction() const { return m_thumbMenu.m_actMoveTo; }
  QPushButton* sideBarButton() const { return m_side.m_pbtn_push; }
  Widget_Imgproc_SideBar* sideBar() const { return m_side.m_sideBar; }
  QPropertyAnimation* sideBarAnimation() const { return m_side.m_sideBarAnim; }
  bool sideBarShown() const { return m_side.m_sideBarShown; }
  // The side bar's preview is applied to the shown page.
  bool sideBarWorking() const { return m_side.m_isSideBarWorking; }
  const QString& runId() const { return m_run.m_runId; }
  bool asksOnClose() const { return m_run.m_askOnClose; }
  void setAskOnClose(bool ask) { m_run.m_askOnClose = ask; }
  // False while a device is being chosen: a close is refused.
  void setCanClose(bool canClose) { m_run.m_canClose = canClose; }
  // The installation's default password, which the device login uses.
  const QString& builtInPassword() const { return m_admin.m_password; }
  void setAdmin(bool admin) { m_admin.m_isAdmin = admin; }
  DeviceUser* deviceUser() const { return m_device.m_user; }
  // Makes `user` the window's scanner as it is (no login, no connection) and returns the one it replaces,
  // which the caller then owns; a test puts a stand-in device here and the window's own one back.
  DeviceUser* swapDeviceUser(DeviceUser* user) {
    std::swap(m_device.m_user, user);
    return user;
  }
  // The default device's open still waits for the window's first paint.
  bool deviceOpenQueued() const { return m_device.m_openQueued; }

  // The current page: its list item (-1 none), file, page of that file and the file's page count.
  int currentIndex() const { return m_page.m_currIndex; }
  const QString& currentFile() const { return m_page.m_currFilePath; }
  int pageInFile() const { return m_page.m_multiIndex; }
  int pagesInFile() const { return m_page.m_multiPageCount; }
  // Makes page `page` of `file` (item `index`, `pages` pages) the current one without reading it.
  void setCurrentPage(int index, const QString& file, int pages, int page);
  bool isModified() const { return m_page.m_isModified; }
  void setModified(bool modified) { m_page.m_isModified = modified; }
  // The view shows the page a full disk could not store.
  bool unstoredPageShown() const { return m_page.m_unstoredShown; }
  // Reads a page behind the view; a test puts a slower one here.
  void setPageLoader(std::function<ZtImage(const QString&, int)> load) { m_page.m_loadPage = std::move(load); }

  bool autoSave() const { return m_save.m_autoSave; }
  void setAutoSave(bool autoSave) { m_save.m_autoSave = autoSave; }
  // Where the last Save As wrote ("" none yet this run).
  const QString& savePath() const { return m_save.m_savePath; }
  void setSavePath(const QString& path) { m_save.m_savePath = path; }

  // The scan: its kind, whether it runs, the cache folder it writes to and what it did.
  int scanType() const { return m_scan.m_scanType; }
  // Readies a scan of `type` into the cache folder `cache`, its pages appended (`insertPos` -1) or inserted.
  void prepareScan(int type, const QString& cache, int insertPos = -1);
  bool isScanning() const { return m_scan.m_isScanning; }
  void setScanning(bool scanning) { m_scan.m_isScanning = scanning; }
  const QString& scanCachePath() const { return m_scan.m_scanCachePath; }
  // The target folder of a scan to folder.
  void setScanIntoPath(const QString& path) { m_scan.m_scanIntoPath = path; }
  int failedPages() const { return m_scan.m_failedPages.load(); }
  // The multi-page file a scan to folder is writing ("" none).
  const QString& scanFileName() const { return m_scan.m_scanFileName; }
  // The last page of the scan is held for the view.
  bool holdsScanPage();
  // The files a scan to folder put into the list, and the pages an insert scan wrote.
  const QStringList& scanIntoFiles() const { return m_scan.m_scanIntoFiles; }
  void setScanIntoFiles(const QStringList& files) { m_scan.m_scanIntoFiles = files; }
  const QStringList& insertScanFiles() const { return m_scan.m_insertScanFiles; }
  // The scheme of a scan to folder as taken (takeSchemeParam), its start index counting on.
  const AquireIntoSaveParam& schemeParam() const { return m_scan.m_aquireIntoSaveParam; }
  // Cache pages written behind the scan, and the room on disk the queued ones may still take.
  PageWriteQueue* pageQueue() const { return m_scan.m_pageQueue.get(); }
  qint64 queuedBytes() const { return m_scan.m_queuedBytes.load(); }
  // Writes a cache page; a test puts a slower or failing one here.
  void setPageWriter(std::function<ZtResult(ZtImage, const QString&)> write) { m_scan.m_writePage = std::move(write); }
  // Keeps `page` (owned; the first one kept stays) as the page a full disk could not store, and `text` as
  // what the user is told; any thread.
  void keepUnstoredPage(ZtImage page, const QString& text);
  // The OCR worker of a scan to folder runs.
  bool ocrWorkerRunning() const { return m_ocr.m_ocrMsgPump != nullptr; }
  bool ocrThreadRunning() const { return m_ocr.m_ocrThread != nullptr; }

 signals:
  void post_new_image(QString fileName);
  void preview_image();
  // A page that could not be stored (emitted on the scan thread).
  void page_store_failed(QString fileName, unsigned int result);
  // The device's scan has ended and every page it handed over is written (or reported): the end of the
  // scan is handled next, behind the pages' own announcements.
  void scan_pages_stored();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 public slots:
  // Language, help and about (mainwindow_language.cpp).
  void onActSimpCNTriggered();
  void onActTradCNTriggered();
  void onActEnglishTriggered();
  void onActVietnamTriggered();
  void on_act_help_triggered();
  void on_act_about_triggered();
  void on_act_exit_triggered();

  // Scan workflow (mainwindow_scan.cpp; the device's slots in mainwindow_device.cpp, the scheme box's in
  // mainwindow_scheme.cpp).
  void on_act_selectDevice_triggered();
  void on_act_scannerSettings_triggered();
  void on_act_acquire_triggered();
  void on_act_acquireSingle_triggered();
  void on_act_acquireInto_triggered();
  void on_AcquireInto2();
  void on_act_insertFromScanner_triggered();
  void on_newImage(void* image);
  void on_abnormalImage(void* image, ZtUInt* result);
  void on_scanWorkingEvent();
  void on_scanFinishEvent();
  // On the device's thread, before its pages: cache pages of this scan may be written behind it.
  void openPageQueue();
  // On the device's thread when its scan ends: waits for the queued pages, then has the end handled.
  void closePageQueue();
  void on_clearRes();
  void onPostNewImage(QString fileName);
  void onPreviewImage();
  void onAcquireIntoCfgChanged(QString text);
  void on_act_clearRoller_triggered();
  void showFailedPage(QString fileName, unsigned int result);

  // Page views, navigation and edits (mainwindow_view.cpp, mainwindow_pages.cpp, mainwindow_edit.cpp).
  void on_viewerScale(double scale);
  void on_viewerMousePos(int x, int y);
  void on_viewerDrop(const QObject* source, const QStringList& files);
  void on_viewerDblClick();
  void on_multiPageLineEditFinished();
  void on_act_first_triggered();
  void on_act_previous_triggered();
  void on_act_next_triggered();
  void on_act_last_triggered();
  void on_act_firstPage_triggered();
  void on_act_previousPage_triggered();
  void on_act_nextPage_triggered();
  void on_act_lastPage_triggered();
  void on_act_fitWindowSize_triggered();
  void on_act_fitWindowWidth_triggered();
  void on_act_realSize_triggered();
  void on_act_zoomIn_triggered();
  void on_act_zoomOut_triggered();
  void on_act_statusBar_triggered(bool checked);
  void on_act_toolBar_triggered(bool checked);
  void on_act_thumbnailBar_triggered(bool checked);
  void on_act_colorInfo_triggered(bool checked);
  void on_currItemChanged(int index);
  void on_itemCountChanged(int count);
  void on_itemSelectingChanged();
  void on_itemDoubleClicked(int index);
  // Page-list commands (mainwindow_pages.cpp): open, insert, drops, move, book sort, close, delete, the
  // list's Delete key and context menu, Jump to and the image information.
  void on_act_open_triggered();
  void on_act_insert_triggered();
  void on_thumbDrop(const QObject* source, const QStringList& files, int index);
  void on_act_sortPages_triggered();
  void on_act_closeFile_triggered();
  void on_act_closeAll_triggered();
  void on_act_deleteFile_triggered();
  void on_keyDeleteDown();
  void on_thumbContextMenu(int index);
  void on_act_consume_triggered();
  void on_act_openPageNum_triggered();
  void on_act_imageInfo_triggered();
  // Save, Save As, Export and the auto-save switch (mainwindow_save.cpp).
  void on_act_save_triggered();
  void on_act_saveAs_triggered();
  void on_act_Export_triggered();
  void on_act_autoSave_triggered();
  void onActThumbGridTriggered(bool checked);
  void onActMoveToTriggered();
  void on_act_fullscreen_triggered();
  void on_act_90Left_triggered();
  void on_act_90Right_triggered();
  void on_act_180_triggered();
  void on_act_adjust_triggered();
  void on_act_autoCrop_triggered();
  void on_act_imageEdit_triggered();
  void on_act_multiRotate_triggered();
  void onPbtnPushClicked();
  // The side bar's preview and its end; `image` is the side bar's working copy, still its own.
  void onSideBarApplyToImage(ZtImage image, int brightness, int contrast, double gamma, bool enhanceText);
  void onSideBarFinish(bool ok);
  // Connected only while their dialogs run.
  void onAdjustApplyToImage(ZtImage image);
  void onMultiRotateRefreshImgFile(const QString& file);

  // ---- admin slots (mainwindow_admin.cpp, app-dialogs) ----
  void on_act_signIn_triggered();
  void on_act_passwordChange_triggered();
  void on_act_signOut_triggered();
  void on_act_log_triggered();
  void on_act_device_log_triggered();
  void on_act_driver_log_triggered();
  void on_act_clrCache_triggered();
  void on_clearCache();
  void on_act_feedback_triggered();
  void on_actionact_update_triggered();

 public:
  // Hands a verified package to the upgrader (from a private copy) and closes the window.
  void upgradeApp(QString pkgPath);
  // The scrambled form earlier versions stored the password in; read only to migrate it.
  static QString passwordEncrypt(const QString& password);
  static QString passwordDecrypt(const QString& stored);
  // Crash callback for ZtBase_RegisterCrashFunc; `param` is the main window.
  static void CrashFunc(void* crashAddress, void* param);

 private:
  // The window's state, one record per workflow, each kept by the workflow's source; the tests and the
  // other areas see it through the calls above. The form first, which every workflow's actions are on.
  Ui::MainWindow* ui;

  // This run of the program: its id (the name of its cache folder), the lock on that folder, the
  // close policy and the version service told of the close (mainwindow.cpp, mainwindow_cache.cpp).
  struct ProgramRun {
    QString m_runId;
    int m_cacheOwnerFd = -1;  // the locked owner file of this run's cache folder
    bool m_canClose = true;   // false while a device is being chosen
    bool m_askOnClose = true;
    QString m_oemName;
    VersionDll* m_versionDll = nullptr;
  } m_run;

  // The scanner (mainwindow_device.cpp): its manager, made at first use, the open device,
  // and the open of the default device that waits for the window's first paint.
  struct Device {
    DeviceUserMgr* m_manager = nullptr;
    DeviceUser* m_user = nullptr;
    bool m_openQueued = false;
    bool m_openPosted = false;
  } m_device;

  // The views the window adds to its form (mainwindow_view.cpp): the page view, the page list in the
  // dock, the page box of the tool bar, the status bar and the full-screen view while it is open.
  struct Views {
    ZtImgView* m_imgView = nullptr;
    ZtImgThumb* m_imgThumb = nullptr;
    ZtLineEdit* m_pageBox = nullptr;
    Widget_StatusBar* m_statusBar = nullptr;
    Dialog_FullScreen* m_fullScreen = nullptr;
  } m_views;

  // The page list's context menu (mainwindow_pages.cpp).
  struct ThumbMenu {
    QMenu* m_menu = nullptr;
    QMenu* m_insertMenu = nullptr;
    QAction* m_actMoveTo = nullptr;
    QAction* m_actGrid = nullptr;
  } m_thumbMenu;

  // The tool bar's scan to folder: its action and the box of schemes (mainwindow_scheme.cpp).
  struct SchemeBar {
    QAction* m_actAcquireInto = nullptr;
    QComboBox* m_schemeBox = nullptr;
  } m_schemeBar;

  // The interface language and its menu (mainwindow_language.cpp).
  struct LanguageChoice {
    QString m_language;  // the code stored in config.ini
    QMenu* m_languageMenu = nullptr;
    QAction* m_actSimpCN = nullptr;
    QAction* m_actTradCN = nullptr;
    QAction* m_actEnglish = nullptr;
    QAction* m_actVietnam = nullptr;
  } m_lang;

  // Administrator sign-in (mainwindow_admin.cpp).
  struct AdminState {
    QString m_password;
    bool m_isAdmin = false;
  } m_admin;

  // The image-processing side bar and its slide-in (mainwindow_edit.cpp).
  struct SideBar {
    QPushButton* m_pbtn_push = nullptr;
    Widget_Imgproc_SideBar* m_sideBar = nullptr;
    QPropertyAnimation* m_sideBarAnim = nullptr;
    QPropertyAnimation* m_pushBtnAnim = nullptr;
    bool m_sideBarShown = false;
    bool m_isSideBarWorking = false;
  } m_side;

  // The page the view shows (GUI thread only).
  struct CurrentPage {
    QString m_currFilePath;
    int m_currIndex = -1;  // in the page list; -1 none
    int m_multiPageCount = 0;
    int m_multiIndex = -1;  // page of a multi-page file
    bool m_isModified = false;
    // The view shows the page a full disk could not store; no file holds it (no item is current).
    bool m_unstoredShown = false;
    // The next item made current keeps the view's page (the scan's copy of it) while its file is read
    // on a worker; the stored page replaces it when it is ready (set only around the end of a scan).
    bool m_loadBehind = false;
    // Reads a page on that worker; loadPage unless a test puts a slower one here.
    std::function<ZtImage(const QString&, int)> m_loadPage;
    // The page being read behind the view, and the item it was asked for.
    std::unique_ptr<PageLoadBehind> m_pageLoad;
    struct PageBehind {
      QString file;
      int index = -1;
      int page = -1;
    } m_pageBehind;
    // The save of a page change is running: the page list is told that the mouse has left it.
    bool m_isSwitchingItem = false;
  } m_page;

  // How Save, Save As and auto-save write (GUI thread only).
  struct SaveSettings {
    bool m_autoSave = false;
    QString m_savePath;
    int m_saveJpegQuality = 80;
    int m_saveTiffCompBW = 1;
    int m_saveTiffCompClr = 1;
    int m_saveTiffQuality = 80;
    bool m_saveOcr = false;
  } m_save;

  // The scan run. The GUI thread sets it up before a scan and reads it after; while the scan runs,
  // the scan thread (on_newImage) uses the fields below "scan thread", each guarded as it says.
  struct ScanRun {
    int m_scanType = ScanType_None;
    int m_scanInsertPos = -1;
    int m_scanLastIndex = -1;
    bool m_isScanning = false;
    QStringList m_scanIntoFiles;
    QStringList m_insertScanFiles;
    // The double-fed sheet whose page the user discarded in this scan (from 1; 0 none).
    unsigned m_discardedSheet = 0;
    // The sheet of the last page received (from 1; 0 none yet), set on the scan thread: a double feed
    // refused at its feed ends the scan on a sheet none of whose pages came.
    std::atomic<unsigned> m_lastPageSheet{0};
    // Scan thread, set by the GUI thread only while no scan runs: the scheme, the cache folder (read
    // once when the scan starts) and the target folder of a scan to folder, the grouping of its pages
    // (batches by blank pages) and the file being written.
    AquireIntoSaveParam m_aquireIntoSaveParam;
    QString m_scanCachePath;
    QString m_scanIntoPath;
    bool m_lastPageBlank = true;
    int m_batchIndex = 0;
    int m_arrivedPageCount = 0;
    int m_writerPageCount = 0;
    QString m_scanFileName;
    ZtImgFmtWriter__* m_scanImgFmtWriter = nullptr;
    // Scan thread and GUI thread, guarded by m_lock: the last page (shown while scanning), the first
    // page that did not fit on its disk and what the user is told about it.
    ZtLock__* m_lock = nullptr;
    ZtImage m_scanImage = nullptr;
    ZtImage m_unstoredPage = nullptr;
    QString m_diskFullText;
    // Scan thread and GUI thread, atomic: pages that could not be stored (the scan thread counts
    // them), pages that reached the page list (the GUI thread counts, the scan thread logs them).
    std::atomic<int> m_failedPages{0};
    std::atomic<int> m_currScanCount{0};
    // Scan thread and the page queue's threads: cache pages written behind the scan (announced in scan
    // order), whether the running scan may queue them (from the device's start to its end), and the
    // room on disk the queued pages may still take.
    std::unique_ptr<PageWriteQueue> m_pageQueue;
    std::atomic<bool> m_queueOpen{false};
    std::atomic<qint64> m_queuedBytes{0};
    // Writes a cache page; the image-file library's save unless a test puts a slower or failing one here.
    std::function<ZtResult(ZtImage, const QString&)> m_writePage;
  } m_scan;

  // The OCR worker of a scan to folder: its pump, thread and waiting dialog belong to the GUI thread.
  struct OcrWorker {
    ZtMsgPump__* m_ocrMsgPump = nullptr;
    ZtThread__* m_ocrThread = nullptr;
    Dialog_WaitingOcr* m_dlgWaitingOcr = nullptr;
  } m_ocr;

 private:
  // The parts the constructor adds to the form, each built by the source of its workflow: the tool bar
  // (mainwindow.cpp), the language menu (mainwindow_language.cpp), the page views and page box
  // (mainwindow_view.cpp) and the page list's menu (mainwindow_pages.cpp).
  void buildToolBar();
  void buildLanguageMenu();
  void buildPageViews();
  void buildThumbMenu();
  // The scanner (mainwindow_device.cpp). Its manager, made at its first use.
  DeviceUserMgr* deviceManager();
  void openDefaultDevice();
  // The open of the default device that waits for the first paint; it does nothing once a device is
  // open.
  void openQueuedDevice();
  void connectDeviceUser();
  // Makes `user` (an open scanner) the window's scanner: logged in, named in the status bar, connected;
  // a newly `chosen` one is also reported and its roller life checked (a scanner opened again is not).
  void takeDeviceUser(DeviceUser* user, bool chosen);
  void disconnectDeviceUser();
  void reportDeviceProperties();
  void checkLanguageAction(QAction* action);
  void switchLanguage(QAction* action, const QString& code);
  void initAcquireIntoComboBox();

 public:
  // Scan commands' checks and the shared start (mainwindow_scan.cpp); the device's close and its roller
  // checks (mainwindow_device.cpp).
  bool isLimitAccessFolder(int kind);
  // The same check of `folder`, named in the message as the cache (kind 1) or target folder.
  bool isLimitAccessFolder(int kind, const QString& folder);
  bool judgeDiskSpace(const QString& path);
  int startScanMessageBox(QWidget* parent);
  void beginScan(bool single);
  void deleteDevUser();
  void checkRollerLife();
  // List position of an insert scan for the place chosen in Dialog_InsertIndex (0 before the first
  // page, 1 before the current one, 2 after it, 3 after the last), `count` entries and the current one;
  // -1 appends.
  static int insertScanPosition(int place, int count, int current);
  // The roller warning is due only for a known roller life (above 0).
  static bool rollerLifeReached(int life, int rollerCount);
  // Arriving pages (mainwindow_pages_arrive.cpp); the first three run on the scan thread.
  QString getCacheFileName(ZtImage__* image);
  void storeCachePage(ZtImage image);
  // Scan thread: hands the page's write to the page queue when a scan is running and its folder has room
  // for it and every page queued before; false when the caller must write it now.
  bool queueCachePage(const QString& fileName, ZtImage image);
  // Writes `page` into the cache file; any thread.
  ZtResult writeCachePage(const QString& fileName, ZtImage page);
  // A queued page's end, in scan order: a failed write reported, the page `copy` (owned) handed on to the
  // view, a stored one announced.
  void endCachePage(const QString& fileName, ZtImage copy, ZtResult result);
  // Scan thread: the write of today's page while the scan waits, after every queued page.
  void writeCachePageNow(const QString& fileName, ZtImage image);
  // Waits until every queued cache page is written and announced or reported.
  void drainPageQueue();
  // The copy of an arriving page that the view takes (showArrivedPage); any thread.
  void publishScanCopy(ZtImage image);
  // Makes `copy` (owned) the page the view takes next; any thread.
  void publishScanImage(ZtImage copy);
  // Shows the last arrived page, handing the scan thread's copy to the view.
  void showArrivedPage();
  bool storeSchemePage(ZtImage image);
  // Logs, counts and shows (in red) `pages` pages lost with `fileName`.
  // `image`, when given, is the page that failed: a disk too full for it stops the scan.
  void reportFailedPage(const QString& fileName, ZtResult result, int pages = 1, ZtImage image = nullptr);
  // Room a page needs on disk at most, in bytes (0 for no image).
  static qint64 pageBytesNeeded(ZtImage image);
  // Scan thread: when the disk of `fileName` has less room than `image` needs, keeps the page, words the
  // message, asks the device to stop after this page and returns true.
  bool stopScanForFullDisk(const QString& fileName, ZtImage image);
  QString diskFullText();
  // End of the scan: shows the page that did not fit (no list item current) and tells the user; false
  // when the disk did not fill.
  bool showUnstoredPage();
  // Before anything replaces the page a full disk could not store (it is in no file): asks whether to
  // save it elsewhere; false when the user keeps it (cancelled, or Save As did not write it).
  bool releaseUnstoredPage();
  // The question at the end of a scan: what ended it (the device's end status and sheet) and whether
  // to go on.
  // What the device said of the end of a scan (a SANE status or the double-feed status, and the sheet it
  // ended on) and what the window saw of it.
  struct ScanEnd {
    int status = 0;
    unsigned sheet = 0;
    unsigned discardedSheet = 0;  // the double-fed sheet whose page the user discarded (the device ends plainly)
    unsigned lastPageSheet = 0;   // the sheet of the last page received
  };
  static QString scanEndQuestion(const ScanEnd& end);
  // Starts the device's scan (one sheet when `single`) for a scan command or a scan that goes on.
  ZtResult startDeviceScan(bool single);
  void postToOcrWorker(const QString& fileName);
  // The OCR worker (mainwindow_ocr.cpp): started for a scan to folder with an OCR format.
  void startOcrWorker(bool ocr);
  // Ends the worker after every posted file (the waiting dialog runs meanwhile); nothing without one.
  void stopOcrWorker();
  static void ocrThreadFunc(ZtThread__* thread, void* param);
  static void ocrMsgPumpFunc(ZtMsgPump__* pump, const ZtMsg* msg, void* param);
  // Rewrites `file` as a document; true when it has a text layer.
  static bool recogniseFile(const QString& file);
  void closeSchemeWriter();
  void storeSchemeStartIndex();
  void renameInsertedPages();
  void updateLocalFileName();
  // Scheme steps (mainwindow_scheme.cpp).
  QString nextIndexedName(const QString& folder, const QString& suffix);
  static QString colourFolderName(unsigned imageType);
  ZtImgFmtSaveInfo schemeSaveInfo(unsigned imageType) const;
  void storeSchemeMultiPage(ZtImage image, const ZtImgFmtSaveInfo& options);
  static QString temporaryNameOf(const QString& name);
  void giveNames(const QStringList& pending, QStringList& names);
  // Takes the current scheme's parameters for a scan to folder (date sub folder included).
  void takeSchemeParam(const AquireIntoSaveParam& param);
  void on_reloadAcquireIntoCfg();
  // View helpers (mainwindow_view.cpp).
  void updateStatusBarPixelInfo();
  // Page m_page.m_multiIndex of m_page.m_currFilePath as a new image (the caller frees it), or null; its page count.
  ZtImage__* createImage();
  int getMultiPageCount();
  // Page `page` of a file as a new image (the caller frees it), or null; the file's page count, 0 when
  // it cannot be opened.
  static ZtImage loadPage(const QString& file, int page);
  static int pageCountOf(const QString& file);
  // Shows `image` (freed here) or an empty view; the page counts as unedited afterwards.
  void showLoadedImage(ZtImage image);
  // Starts reading the current item's page behind the view; false when it must be read now.
  bool loadCurrentPageBehind();
  // Shows `image` (freed here), read behind the view, when its item is still current; else frees it.
  void showPageLoadedBehind(ZtImage image);
  // A page is being read behind the view.
  bool pageLoadPending() const;
  // Shows the page being read behind the view as soon as it is read (waiting for it): edits, saves and
  // the page's information start from the stored page's pixels.
  void settlePageLoad();
  // The page the view shows, after settlePageLoad; the view keeps it. Null when none is shown.
  ZtImage pageToUse();
  void showCurrentPage();
  // Shows page `page` of the current file when it exists; false otherwise.
  bool goToPage(int page);
  void askRemoveLostFile(int index);
  void sideBarTakeImage(ZtImage image);
  // Leaves the full-screen view (called by it): the window shows again on the page it showed before.
  void exitFullScreen();
  // Edits (mainwindow_edit.cpp). adoptEditedImage shows `result` (the caller keeps it) at the page's
  // resolution, gives the side bar a copy, marks the page modified when `modified`, and saves at once
  // with auto-save.
  void adoptEditedImage(ZtImage result, ZtUInt dpiX, ZtUInt dpiY, bool modified);
  // 90 degrees left (-1), right (1) or 180 degrees (2); false when the view refused.
  bool rotateShownPage(int turn);
  // The page's pixels (not copied) as a Qt image; a 1-bit page reads 0 black and 1 white. Null for
  // the BGR and BGRA types.
  static QImage wrapAsQImage(ZtImage image);
  // The files a batch rotation's page choice names, in list order.
  static QStringList multiRotateFiles(int pageId, const QStringList& files, int current,
                                      const std::vector<int>& selected);
  // Side bar and push button rectangles, slid in (`shown`) or out, for the window's present size.
  QRect sideBarRect(bool shown) const;
  QRect pushButtonRect(bool shown) const;
  static int bitsPerPixel(unsigned type);
  // "1.50 MB (1,572,864)"; "21.00 x 29.70 cm, 8.27 x 11.69 inches".
  static QString fileSizeText(qint64 bytes);
  static QString printSizeText(int width, int height, unsigned dpiX, unsigned dpiY);
  // Save (mainwindow_save.cpp). saveCurrentPage and the saves below it: false when a save was asked for
  // and did not happen (failed, refused onto a listed file, or the Save form cancelled), so that the
  // command that asked keeps the edit and the page.
  bool saveCurrentPage();
  bool saveCachePage(ZtImage image);
  bool saveCachePageAs(ZtImage image);
  // Tells the user that writing `target` failed, and why (a full disk with its place, a warning).
  void reportSaveFailure(ZtResult result, const QString& target);
  // "Saved successfully" with the file that was written, under its real name.
  void reportSaved(const QString& file);
  // Writes the page over `file` through a temporary twin beside it; a TIFF keeps its compression
  // (one that no longer fits the page becomes LZW), inch unit and the page's dpi.
  static ZtResult saveInPlace(ZtImage image, const QString& file);
  static ZtUInt fittingTiffCompression(ZtUInt compression, unsigned imageType);
  // The saveParam combo indexes as a TIFF code for a page of that type.
  static ZtUInt tiffCompressionFor(unsigned imageType, int compBW, int compClr);
  // saveImage with the options of the saveParam indexes, through a temporary file beside `target`.
  static ZtResult savePageAs(ZtImage image, int jpegQuality, int tiffCompBW, int tiffCompClr, int tiffQuality,
                             bool ocr, const QString& target);
  // True when a list item stands for the same file ("find savePath in thumbnail").
  bool isListedFile(const QString& file) const;
  // An image is shown, it was edited, and it is the one page of the current item's file.
  bool hasEditedPage();
  // Offers to save an edited page ("modified, save it?", parent defaults to the window); false when the
  // save was asked for and did not happen, so the caller stops and the edit is kept.
  bool startSaveMessageBox(QWidget* parent = nullptr);
  // The Save As form over the shown page; true when the page was written.
  bool saveShownPageAs();
  // The user let the edit go: no longer edited, and the list shows the file's page again.
  void dropEdit();
  // The three-button question of a page change (Dialog_SaveMessageBox); true when the page is to be
  // saved. "save, do not remind again" also turns auto-save on for the rest of the run.
  bool askSaveEdited();
  // The save of a page change: asked, or at once with auto-save; false when it was tried and did not happen.
  bool offerSaveBeforeSwitch();
  // Sets the list back to the item of the edited page; false when that item is no longer listed.
  bool keepCurrentItem();
  // Page-list commands (mainwindow_pages.cpp). The selected items in list order, and their file names.
  std::vector<int> selectedItemIndexes() const;
  QStringList selectedItemNames(const std::vector<int>& indexes) const;
  // True when the image-file library reads the file's first page (format from the content).
  static bool isReadableImageFile(const QString& file);
  // The files less those that name a supported format but cannot be read, which are reported and left out.
  QStringList checkedFiles(const QStringList& files);
  // Appends, or inserts before `index`, the checked files; the last one becomes the current item.
  void addFiles(const QStringList& files);
  void insertFiles(const QStringList& files, int index);
  // The question before closing cache pages (asked once, only when one of `names` lies in the cache).
  bool confirmClosingCachePages(const QStringList& names, const QString& question);
  // The question before every page of the list is closed (Close all, Clear then scan).
  QString closeAllQuestion();
  void forgetScanIntoFiles(const QStringList& names);

 private:
  void createSideBar();
  void setSideBarVisible(bool visible);
  void connectSideBar();
  void updateSideBar();
  void createThumb();
  void connectPageViews();
  // A password stored by an earlier version in its scrambled form is kept only as a hash from now on;
  // m_admin.m_password stays the installation's default (the device login's, and the sign-in's while none is stored).
  void takeStoredPassword();
  void destroyFullScreen();
  static QString defaultAdminPassword();
  // The image cache folder, and whether a listed page still lies only there.
  QString cacheFolder() const;
  bool hasCachePages(const QString& cache) const;

 public:
  // Removes <cache><runId>/ with its content; only when the run id is a uuid and the cache is named.
  static void removeRunCacheFolder(const QString& cache, const QString& runId);
  // This run's cache folder is made at start with a locked owner file (.owner) that the lock holds for
  // the run's life, so that other runs can tell a live run's folder from one a killed run left behind.
  void claimRunCacheFolder();
  void releaseRunCacheFolder();
  // Folders of runs that ended without closing (uuid-named, owner file unlocked or missing), in `cache`.
  static QStringList abandonedRunFolders(const QString& cache, const QString& ownRunId);
  // At start: abandoned folders without pages go; the pages of the others are offered (open them into
  // the page list, delete them, or keep them for later).
  void offerAbandonedCachePages();
};

#endif
