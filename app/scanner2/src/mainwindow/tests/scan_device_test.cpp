// Plain scans through the simulated scanner, the client library and the installed wexasane backend:
// every page lands once in this run's cache folder, readable, and the end of the scan asks to go on;
// a feeder jam, a double feed and an open cover end the scan with every page received before kept; a
// double feed that the settings hand over for checking asks the user about the page.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <chrono>
#include <memory>
#include <cstring>
#include <thread>
#include <iostream>

#include "ZtImgFmt.h"
#include "ZtImgView.h"
#include "app_test_sandbox.h"
#include "dialogs/dialog_aquireinto.h"
#include "frame/app_cfg.h"
#include "frame/widget_statusbar.h"
#include "mainwindow/device_user.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "mainwindow_test_util.h"
#include "tarlumo.h"
#include "ui_mainwindow.h"

namespace {

// Waits, closing the progress window as a user would once its close button shows; `endText` receives
// what the window said last.
bool waitFor(const std::function<bool()>& done, int ms, QString* endText = nullptr) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* close = top->findChild<QPushButton*>("pbtn_close");
      if (top->isVisible() && close && close->isVisible()) {
        auto* label = top->findChild<QLabel*>("label");
        if (endText && label) *endText = label->text();
        close->click();
      }
    }
  }
  return done();
}

// The simulated driver reads its settings from the environment when its catalogue is first read; a
// driver still loaded from an earlier case reads them again after this.
void resetSimulatedDriver() {
  for (const char* name : {"libwexadriver.so", "libwexadriver.so.1"}) {
    void* driver = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (!driver) continue;
    if (auto reset = reinterpret_cast<int (*)()>(dlsym(driver, "wexadriver_sim_reset"))) reset();
    dlclose(driver);
  }
}

void expectReadablePagesIn(const QString& folder, const QSignalSpy& posted) {
  for (const QList<QVariant>& call : posted) {
    const QString file = call[0].toString();
    EXPECT_TRUE(file.startsWith(folder)) << file.toStdString();
    const std::string check = "identify '" + file.toStdString() + "' > /dev/null 2>&1";
    EXPECT_EQ(system(check.c_str()), 0) << file.toStdString();
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), posted.count());
}

// A feeder fault on sheet 2 of 3 (or an open cover) ends the scan: the window says why and on which
// sheet, the question to go on says it again, and every page that came before is stored and readable.
struct FeederFault {
  const char* variable;
  const char* value;
  int pages;             // received before the fault
  const char* question;  // how the question to go on begins
};
const FeederFault kPaperJam = {"WEXA_SIM_PAPER_JAM_AT", "2", 2, "The scan stopped: paper jam at sheet 2."};
// By default the driver reports the double feed after the pair was scanned ("upload the images and
// stop").
const FeederFault kDoubleFeed = {"WEXA_SIM_DOUBLE_FEED_AT", "2", 4,
                                 "The scan stopped: double feed detected at sheet 2."};
const FeederFault kCoverOpen = {"WEXA_SIM_COVER_OPEN", "1", 0, "The scan stopped: the scanner cover is open."};

void chooseDoubleFeedHandling(MainWindow& window, const QString& handling);

// One window a case: each test runs in a process of its own. `handling`: the double-feed handling
// picked in the settings dialog (its default-language name), or none.
void scanIntoFault(const FeederFault& fault, const char* said, const char* handling = nullptr) {
  const char* variables[] = {"WEXA_SIM_PAPER_JAM_AT", "WEXA_SIM_DOUBLE_FEED_AT", "WEXA_SIM_COVER_OPEN"};
  for (const char* v : variables) unsetenv(v);
  setenv("WEXA_SIM_SHEETS", "3", 1);
  setenv(fault.variable, fault.value, 1);
  resetSimulatedDriver();
  mw_test::BoxAnswerer answerer(QMessageBox::No);
  MainWindow window("english", nullptr);
  if (!window.deviceUser()) GTEST_SKIP() << "the wexasane backend is not installed";
  if (handling) {
    chooseDoubleFeedHandling(window, QString::fromUtf8(from_default_language(handling, nullptr)));
    if (::testing::Test::HasFatalFailure()) return;
  }
  window.prepareScan(MainWindow::ScanType_Acquire, QString::fromStdString(app_test::freshFolder("Cache")));
  QSignalSpy posted(&window, &MainWindow::post_new_image);
  QSignalSpy finished(window.deviceUser(), &DeviceUser::scanFinishEvent);
  QString endText;
  window.beginScan(false);
  EXPECT_TRUE(waitFor([&] { return finished.count() > 0 && !window.isScanning() && !answerer.texts.isEmpty(); }, 60000,
                      &endText))
      << "pages " << posted.count() << " finished " << finished.count();
  EXPECT_EQ(endText.toStdString(), said);
  ASSERT_FALSE(answerer.texts.isEmpty());
  EXPECT_TRUE(answerer.texts.last().startsWith(fault.question)) << answerer.texts.last().toStdString();
  EXPECT_TRUE(answerer.texts.last().endsWith("Do you want to continue scanning?"));
  EXPECT_EQ(posted.count(), fault.pages);
  expectReadablePagesIn(window.scanCachePath() + window.runId() + "/", posted);
  EXPECT_EQ(window.failedPages(), 0);
  for (const char* v : variables) unsetenv(v);
  resetSimulatedDriver();
}

TEST(AppScanDevice, APaperJamEndsTheScanAndKeepsTheEarlierPages) { scanIntoFault(kPaperJam, "Paper jam at sheet 2"); }
TEST(AppScanDevice, ADoubleFeedEndsTheScanAndKeepsTheEarlierPages) {
  scanIntoFault(kDoubleFeed, "Double feed detected at sheet 2");
}
// Settings that discard double feeds refuse the sheet at its feed: none of its pages comes, and the
// end says so (checking "the pages of that sheet" would find none).
TEST(AppScanDevice, ADoubleFeedRefusedAtItsFeedSaysItsPagesDidNotCome) {
  const FeederFault refused = {"WEXA_SIM_DOUBLE_FEED_AT", "2", 2,
                               "The scan stopped: double feed detected at sheet 2. Its pages were not received"};
  scanIntoFault(refused, "Double feed detected at sheet 2", "丢弃图片并停止");
}
TEST(AppScanDevice, AnOpenCoverEndsTheScanBeforeAnyPage) { scanIntoFault(kCoverOpen, "The scanner cover is open"); }

// The user picks `handling` for double feeds in the scanner's settings dialog and presses OK (the
// dialog's default button); the choice goes to the device at once and stays in its current scheme.
void chooseDoubleFeedHandling(MainWindow& window, const QString& handling) {
  window.form()->act_scannerSettings->trigger();
  QComboBox* choices = nullptr;
  QWidget* dialog = nullptr;
  ASSERT_TRUE(waitFor(
      [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
          if (!top->isVisible() || !top->inherits("zt_settingdialog")) continue;
          for (QComboBox* box : top->findChildren<QComboBox*>()) {
            if (box->findText(handling) < 0) continue;
            dialog = top;
            choices = box;
          }
        }
        return choices != nullptr;
      },
      30000))
      << "no settings dialog offers " << handling.toStdString();
  choices->setCurrentIndex(choices->findText(handling));
  QPushButton* ok = nullptr;
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->isDefault()) ok = button;
  ASSERT_NE(ok, nullptr);
  QPointer<QWidget> closing(dialog);
  ok->click();
  // Closed, the dialog deletes itself later, as the event loop of the program would do at once; a
  // scan started before that would open its window inside the hidden dialog.
  ASSERT_TRUE(waitFor(
      [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull();
      },
      10000));
}

// Sheet 2 of 3 is double-fed while the settings hand such sheets over for checking: the main
// window's abnormal-page dialog shows the pair's front. Reserve keeps it, its back follows without a
// question and the scan goes on to the last sheet; Discard ends the scan there, the two pages of
// sheet 1 kept and the discarded page not stored. The pages are written slowly behind the scan, so the
// question would overtake the back of sheet 1 if it did not wait for the pages before it. The question
// names the sheet, and the end says what ended the scan.
void scanIntoCheckedDoubleFeed(const char* button, int pages, const char* endQuestion) {
  for (const char* v : {"WEXA_SIM_PAPER_JAM_AT", "WEXA_SIM_COVER_OPEN"}) unsetenv(v);
  setenv("WEXA_SIM_SHEETS", "3", 1);
  setenv("WEXA_SIM_DOUBLE_FEED_AT", "2", 1);
  resetSimulatedDriver();
  mw_test::BoxAnswerer answerer(QMessageBox::No);
  MainWindow window("english", nullptr);
  if (!window.deviceUser()) GTEST_SKIP() << "the wexasane backend is not installed";
  // The settings dialog shows the handling in the user's language.
  chooseDoubleFeedHandling(window, QString::fromUtf8(from_default_language("上传图像并校验", nullptr)));
  if (::testing::Test::HasFatalFailure()) return;
  window.prepareScan(MainWindow::ScanType_Acquire, QString::fromStdString(app_test::freshFolder("Cache")));
  window.setPageWriter([](ZtImage image, const QString& fileName) -> ZtResult {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const ZtImgFmtSaveInfo options{100, 5, 0};
    return ZtImgFmt_SaveImage(image, 0, &options, fileName.toUtf8().constData());
  });
  QSignalSpy posted(&window, &MainWindow::post_new_image);
  QSignalSpy finished(window.deviceUser(), &DeviceUser::scanFinishEvent);
  int asked = 0;
  int postedWhenAsked = -1;
  int listedWhenAsked = -1;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->inherits("Dialog_AbnormalImage") || !dialog->isVisible()) return;
    ++asked;
    postedWhenAsked = posted.count();
    listedWhenAsked = thumbItemCount(window.imageThumb());
    EXPECT_EQ(dialog->parentWidget(), &window);
    auto* message = dialog->findChild<QLabel*>("label_message");
    EXPECT_TRUE(message && message->text().startsWith("The scanner detected a double feed at sheet 2."))
        << (message ? message->text().toStdString() : "no message");
    if (asked == 1) mw_test::shoot(*dialog, "scan_abnormal_page.png");
    dialog->findChild<QPushButton*>(button)->click();
  });
  answer.start(50);
  window.beginScan(false);
  EXPECT_TRUE(waitFor([&] { return finished.count() > 0 && !window.isScanning() && !answerer.texts.isEmpty(); }, 60000))
      << "pages " << posted.count() << " finished " << finished.count() << " asked " << asked;
  answer.stop();
  EXPECT_EQ(asked, 1) << "only the front of the double-fed sheet is asked about";
  EXPECT_EQ(postedWhenAsked, 2) << "the question comes after the pages of sheet 1";
  EXPECT_EQ(listedWhenAsked, 2) << "the pages of sheet 1 are listed before the question";
  ASSERT_FALSE(answerer.texts.isEmpty());
  EXPECT_TRUE(answerer.texts.last().startsWith(endQuestion)) << answerer.texts.last().toStdString();
  EXPECT_EQ(posted.count(), pages);
  expectReadablePagesIn(window.scanCachePath() + window.runId() + "/", posted);
  EXPECT_EQ(window.failedPages(), 0);
  unsetenv("WEXA_SIM_DOUBLE_FEED_AT");
  unsetenv("WEXA_SIM_SHEETS");
  resetSimulatedDriver();
}

TEST(AppScanDevice, AKeptDoubleFedPageStaysAndTheScanGoesOn) {
  scanIntoCheckedDoubleFeed("pushButton_reserve", 6, "This scan is complete. Do you want to continue scanning?");
}
TEST(AppScanDevice, ADiscardedDoubleFedPageEndsTheScanAndKeepsTheEarlierPages) {
  scanIntoCheckedDoubleFeed("pushButton_discard", 2,
                            "The scan stopped: the page of the double-fed sheet 2 was discarded. Put that sheet back");
}

// Insert from scanner as a user does it: Scan001..Scan003 in the list with the third current, the
// command asked to insert "Before current page", one duplex sheet scanned; after the last No the two
// new pages are Scan003 and Scan004, the old Scan003 is Scan005 and the scheme's next index is 6.
TEST(AppScanDevice, InsertFromScannerRenumbersTheSchemeFiles) {
  setenv("WEXA_SIM_SHEETS", "1", 1);
  resetSimulatedDriver();
  const QString folder = QString::fromStdString(app_test::freshFolder("insert"));
  const QString scheme = AquireIntoSchemes::defaultName();
  saveCfgValue("aquire", "currentKeyName", scheme);
  saveCfgValue(scheme.toLocal8Bit().constData(), "aquireIntoPath", folder);
  saveCfgValue(scheme.toLocal8Bit().constData(), "namePrefix", QString("Scan"));
  saveCfgValue(scheme.toLocal8Bit().constData(), "digit", 2);  // three digits
  saveCfgValue(scheme.toLocal8Bit().constData(), "startIndex", 1);
  auto setup = std::make_unique<mw_test::BoxAnswerer>();
  MainWindow window("english", nullptr);
  setup.reset();
  if (!window.deviceUser()) GTEST_SKIP() << "the wexasane backend is not installed";

  // The three scheme files of an earlier scan to folder.
  {
    Dialog_AquireInto stored(-1, &window);
    window.prepareScan(MainWindow::ScanType_AcquireInto, window.scanCachePath());
    window.takeSchemeParam(stored.getSaveParam());
  }
  for (int i = 0; i < 3; ++i) {
    ZtImage page = mw_test::makeNoiseImage(80, 60, ZTBASE_IMGTYPE_GRAY, static_cast<unsigned>(i + 1));
    window.on_newImage(page);
    ZtBase_DestroyImage(page);
  }
  {
    mw_test::BoxAnswerer answerer(QMessageBox::No);
    window.on_scanFinishEvent();  // the third page becomes current; the next index 4 is stored
  }
  ASSERT_EQ(thumbFileNames(window.imageThumb()),
            QStringList({folder + "Scan001.jpg", folder + "Scan002.jpg", folder + "Scan003.jpg"}));
  ASSERT_EQ(window.currentIndex(), 2);

  // The place question answered "Before current page".
  QTimer place;
  QObject::connect(&place, &QTimer::timeout, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->inherits("Dialog_InsertIndex")) return;
    dialog->findChild<QRadioButton*>("rbtn_beforeCurr")->click();
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
  });
  place.start(20);
  mw_test::BoxAnswerer answerer(QMessageBox::No);
  QSignalSpy posted(&window, &MainWindow::post_new_image);
  QSignalSpy finished(window.deviceUser(), &DeviceUser::scanFinishEvent);
  window.form()->act_insertFromScanner->trigger();
  ASSERT_TRUE(waitFor([&] { return finished.count() > 0 && !window.isScanning() && !answerer.texts.isEmpty(); }, 60000))
      << "pages " << posted.count();
  place.stop();
  EXPECT_EQ(window.scanType(), MainWindow::ScanType_InsertScanInto);
  ASSERT_EQ(posted.count(), 2);
  QStringList expected;
  for (int i = 1; i <= 5; ++i) expected << folder + QString("Scan00%1.jpg").arg(i);
  EXPECT_EQ(thumbFileNames(window.imageThumb()), expected);
  for (const QString& file : expected) {
    const std::string check = "identify '" + file.toStdString() + "' > /dev/null 2>&1";
    EXPECT_EQ(system(check.c_str()), 0) << file.toStdString();
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
  EXPECT_EQ(getCfgValue(scheme.toLocal8Bit().constData(), "startIndex", -1), 6);
  window.resize(1100, 800);
  mw_test::shoot(window, "scan_insert.png");
  unsetenv("WEXA_SIM_SHEETS");
  resetSimulatedDriver();
}

// Cancelling the device choice keeps the scanner that was open: named in the status bar, the scan
// actions on, and it still scans.
TEST(AppScanDevice, CancellingTheDeviceChoiceKeepsTheOpenScanner) {
  setenv("WEXA_SIM_SHEETS", "1", 1);
  resetSimulatedDriver();
  mw_test::BoxAnswerer answerer(QMessageBox::No);
  MainWindow window("english", nullptr);
  if (!window.deviceUser()) GTEST_SKIP() << "the wexasane backend is not installed";
  const QString name = window.deviceUser()->GetName();
  bool offered = false;
  QTimer cancel;
  cancel.setInterval(20);
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != "Dialog_device_select" || !top->isVisible()) continue;
      offered = true;
      if (auto* button = top->findChild<QPushButton*>("pbtn_cancel")) button->click();
    }
  });
  cancel.start();
  window.on_act_selectDevice_triggered();
  cancel.stop();
  EXPECT_TRUE(offered);
  ASSERT_NE(window.deviceUser(), nullptr);
  EXPECT_EQ(window.deviceUser()->GetName(), name);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_TRUE(window.form()->act_acquire->isEnabled());
  EXPECT_TRUE(window.form()->act_scannerSettings->isEnabled());
  EXPECT_EQ(window.statusBarWidget()->deviceStatusText(), QString("Device %1 is open").arg(name));
  window.prepareScan(MainWindow::ScanType_Acquire, QString::fromStdString(app_test::freshFolder("Cache")));
  QSignalSpy posted(&window, &MainWindow::post_new_image);
  QSignalSpy finished(window.deviceUser(), &DeviceUser::scanFinishEvent);
  window.beginScan(false);
  EXPECT_TRUE(waitFor([&] { return finished.count() > 0 && !window.isScanning(); }, 60000));
  EXPECT_GE(posted.count(), 1);
}

// A scan into a 20 MB cache that cannot hold every page: the scan stops at the first page that does not
// fit (no page comes after it), the user is told that the disk is full and is not offered to go on, the
// page is shown with no list item current, and the window keeps its width.
TEST(AppScanDevice, AScanIntoAFullCacheStopsAtTheFirstPageThatDoesNotFit) {
  struct Mount {
    std::string folder = app_test::freshFolder("fullcache");
    bool mounted = system(("mount -t tmpfs -o size=20m wexa-test '" + folder + "' > /dev/null 2>&1").c_str()) == 0;
    ~Mount() {
      if (mounted) (void)!system(("umount '" + folder + "'").c_str());
    }
  } cache;
  if (!cache.mounted) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  setenv("WEXA_SIM_SHEETS", "20", 1);  // 40 pages of about 0.8 MB: more than 20 MB
  resetSimulatedDriver();
  mw_test::BoxAnswerer answerer(QMessageBox::Yes);  // Yes would scan on, if it were offered
  MainWindow window("english", nullptr);
  if (!window.deviceUser()) GTEST_SKIP() << "the wexasane backend is not installed";
  window.resize(950, 720);
  window.show();
  QCoreApplication::processEvents();
  const int width = window.width();
  window.prepareScan(MainWindow::ScanType_Acquire, QString::fromStdString(cache.folder));
  QSignalSpy posted(&window, &MainWindow::post_new_image);
  QSignalSpy handed(window.deviceUser(), &DeviceUser::newImage);
  QSignalSpy finished(window.deviceUser(), &DeviceUser::scanFinishEvent);
  window.beginScan(false);
  ASSERT_TRUE(
      waitFor([&] { return finished.count() > 0 && !window.isScanning() && !answerer.texts.isEmpty(); }, 120000))
      << "pages " << posted.count() << " finished " << finished.count();
  ASSERT_GT(posted.count(), 0);
  EXPECT_LT(posted.count(), 40);
  EXPECT_EQ(handed.count(), posted.count() + 1) << "pages came after the one that did not fit";
  EXPECT_TRUE(answerer.texts[0].simplified().startsWith(
      QString("The disk holding %1%2/ is full: ").arg(window.scanCachePath(), window.runId())))
      << answerer.texts.join("|").toStdString();
  EXPECT_FALSE(answerer.texts.contains("This scan is complete. Do you want to continue scanning?"));
  EXPECT_EQ(window.currentIndex(), -1);
  ZtImage shown = nullptr;
  EXPECT_EQ(window.imageView()->getImage(&shown), ZTBASE_ERR_OK);
  EXPECT_NE(shown, nullptr);
  EXPECT_EQ(window.width(), width);
  expectReadablePagesIn(window.scanCachePath() + window.runId() + "/", posted);
  EXPECT_FALSE(mw_test::shoot(window, "scan_full_cache.png").isNull());
  unsetenv("WEXA_SIM_SHEETS");
  resetSimulatedDriver();
}

TEST(AppScanDevice, DuplexSheetsGiveTwoPagesEachInTheCache) {
  setenv("WEXA_SIM_SHEETS", "2", 1);
  resetSimulatedDriver();
  mw_test::BoxAnswerer answerer(QMessageBox::No);  // "continue scanning?" No
  MainWindow window("english", nullptr);
  if (!window.deviceUser()) GTEST_SKIP() << "the wexasane backend is not installed";
  window.prepareScan(MainWindow::ScanType_Acquire, QString::fromStdString(app_test::freshFolder("Cache")));
  QSignalSpy posted(&window, &MainWindow::post_new_image);
  QSignalSpy finished(window.deviceUser(), &DeviceUser::scanFinishEvent);
  window.beginScan(false);
  ASSERT_TRUE(
      waitFor([&] { return finished.count() > 0 && !window.isScanning() && answerer.texts.size() >= 1; }, 60000))
      << "pages " << posted.count() << " finished " << finished.count() << " scanning " << window.isScanning()
      << " boxes " << answerer.texts.join("|").toStdString();
  EXPECT_TRUE(answerer.texts.contains("This scan is complete. Do you want to continue scanning?"));
  ASSERT_EQ(posted.count(), 4);
  const QString folder = window.scanCachePath() + window.runId() + "/";
  QStringList names;
  for (const QList<QVariant>& call : posted) {
    const QString file = call[0].toString();
    names << file;
    EXPECT_TRUE(file.startsWith(folder));
    ZtImgFmtImageInfo info{};
    EXPECT_EQ(ZtImgFmt_LoadImage(file.toUtf8().constData(), 0, &info, 0, 0, nullptr), 0u) << file.toStdString();
    const std::string check = "identify '" + file.toStdString() + "' > /dev/null 2>&1";
    EXPECT_EQ(system(check.c_str()), 0) << file.toStdString();
  }
  // Each page listed once, in the order it came.
  EXPECT_EQ(thumbFileNames(window.imageThumb()), names);
  names.removeDuplicates();
  EXPECT_EQ(names.size(), 4);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
  EXPECT_EQ(window.failedPages(), 0);
}

// Cancel Scan while the first sheet of ten is read, then go on: the cancelled scan ends as cancelled
// with the sheet it stopped after, and the scan that follows brings the rest, so that the list holds
// every page once, twenty in all, in the order of the sheets.
TEST(AppScanDevice, CancelThenContinueKeepsEverySheet) {
  setenv("WEXA_SIM_SHEETS", "10", 1);
  resetSimulatedDriver();
  QStringList asked;
  QTimer answering;  // "continue scanning?": Yes after the cancel, No at the end
  answering.setInterval(20);
  QObject::connect(&answering, &QTimer::timeout, [&asked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    asked << box->text();
    box->button(asked.size() == 1 ? QMessageBox::Yes : QMessageBox::No)->click();
  });
  answering.start();
  MainWindow window("english", nullptr);
  if (!window.deviceUser()) GTEST_SKIP() << "the wexasane backend is not installed";
  asked.clear();
  window.prepareScan(MainWindow::ScanType_Acquire, QString::fromStdString(app_test::freshFolder("Cache")));
  QSignalSpy posted(&window, &MainWindow::post_new_image);
  QSignalSpy finished(window.deviceUser(), &DeviceUser::scanFinishEvent);
  window.beginScan(false);
  bool cancelled = false;
  ASSERT_TRUE(mw_test::waitFor(
      [&cancelled] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
          auto* cancel = top->findChild<QPushButton*>("pbtn_cancelScan");
          if (!cancelled && top->isVisible() && cancel && cancel->isVisible()) {
            cancel->click();
            cancelled = true;
          }
        }
        return cancelled;
      },
      30000));
  ASSERT_TRUE(waitFor([&] { return finished.count() >= 2 && !window.isScanning() && asked.size() >= 2; }, 120000))
      << "pages " << posted.count() << " boxes " << asked.join("|").toStdString();
  EXPECT_TRUE(asked[0].startsWith("The scan was cancelled after sheet ")) << asked[0].toStdString();
  EXPECT_EQ(asked[1], "This scan is complete. Do you want to continue scanning?");
  EXPECT_EQ(posted.count(), 20);
  QStringList names;
  for (const QList<QVariant>& call : posted) names << call[0].toString();
  EXPECT_EQ(thumbFileNames(window.imageThumb()), names);
  EXPECT_EQ(window.failedPages(), 0);
  unsetenv("WEXA_SIM_SHEETS");
  resetSimulatedDriver();
}

}  // namespace
