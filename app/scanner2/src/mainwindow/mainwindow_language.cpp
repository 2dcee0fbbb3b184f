// The language menu and its actions (stored for the next start), help manual, about box and result-code messages.
#include <stdio.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include "frame/app_cfg.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/message_paths.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/os_name.h"
#include "ui_mainwindow.h"

// Gives the main window its language choice, its manual and version boxes, and the wording of
// result codes. buildLanguageMenu ties each language action to a slot that passes its code to
// switchLanguage, which ticks the action, stores the code and tells the user to restart. The code
// in m_lang.m_language is shared state: the menu reads it to tick an entry and the help command to
// pick a manual, so it has to be loaded before the menu is built. Manual path and version text
// both depend on the system name from GetOSName.
void MainWindow::checkLanguageAction(QAction* action) {
  for (QAction* each : {m_lang.m_actSimpCN, m_lang.m_actTradCN, m_lang.m_actEnglish, m_lang.m_actVietnam}) each->setChecked(each == action);
}

void MainWindow::switchLanguage(QAction* action, const QString& code) {
  // Comes before the early return because Qt has already toggled a clicked checkable action:
  // choosing the current language again would otherwise leave it unticked.
  checkLanguageAction(action);
  if (m_lang.m_language == code) return;
  // Changes at once, so Help follows the new language in this session although the message speaks
  // of the next start.
  m_lang.m_language = code;
  saveCfgValue("global", "language", m_lang.m_language);
  QMessageBox box(QMessageBox::Information, tr("tips"),
                  tr("The language switch is successful and takes effect the next time the software is started!"),
                  QMessageBox::Ok, this, Qt::MSWindowsFixedSizeDialogHint);
  box.exec();
}

void MainWindow::onActSimpCNTriggered() { switchLanguage(m_lang.m_actSimpCN, "chinese"); }
void MainWindow::onActTradCNTriggered() { switchLanguage(m_lang.m_actTradCN, "chinese-trad"); }
void MainWindow::onActEnglishTriggered() { switchLanguage(m_lang.m_actEnglish, "english"); }
void MainWindow::onActVietnamTriggered() { switchLanguage(m_lang.m_actVietnam, "vietnam"); }

namespace {
// How long the question about the PDF program may take, in milliseconds.
constexpr int kViewerQueryMs = 3000;
}  // namespace

// The result starts with a slash and is appended to the program's folder. Any language but
// "english" gets the manual without the _EN suffix, so "vietnam" on UOS gives
// /../../entries/help/WexaScan_App_Help_manual.pdf.
QString MainWindow::helpManualPath(const QString& osName, const QString& language) {
  const bool uos = osName == "UnionTech" || osName == "UOS";
  const bool english = language == "english";
  if (uos)
    return english ? "/../../entries/help/WexaScan_App_Help_manual_EN.pdf" : "/../../entries/help/WexaScan_App_Help_manual.pdf";
  return english ? "/../doc/WexaScan_App_Help_manual_EN.pdf" : "/../doc/WexaScan_App_Help_manual.pdf";
}

void MainWindow::on_act_help_triggered() {
  const QString osName = QString::fromStdString(GetOSName());
  openManual(QCoreApplication::applicationDirPath() + helpManualPath(osName, m_lang.m_language));
}

// Answers false only when the query ran and named no program; a query that cannot start or hangs
// counts as true. It blocks its caller, for up to three waits of kViewerQueryMs, about 9 seconds.
bool MainWindow::hasPdfViewer() {
  QProcess query;
  query.start("xdg-mime", {"query", "default", "application/pdf"});
  // Without the desktop's tools there is nothing to ask: the opener is left to try.
  if (!query.waitForStarted(kViewerQueryMs)) return true;
  if (!query.waitForFinished(kViewerQueryMs)) {
    query.kill();
    // Lets the killed process end before query goes out of scope.
    query.waitForFinished(kViewerQueryMs);
    return true;
  }
  // The exit code is not looked at: a normal end with nothing but white space printed means no
  // default program is set.
  return query.exitStatus() == QProcess::NormalExit && !query.readAllStandardOutput().trimmed().isEmpty();
}

void MainWindow::openManual(const QString& file) {
  if (!QFileInfo(file).exists()) {
    QMessageBox::warning(this, tr("Error"), tr("Document missing! It would be deleted or renamed."), QMessageBox::Ok);
    return;
  }
  // The desktop's opener starts even when no program takes PDF files, and then nothing shows: the
  // file's type is asked about first.
  if (hasPdfViewer() && QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return;
  // Without a program for PDF files nothing would open: the user learns where the manual is.
  ErrorLog(g_hLog, "help manual not opened: %s", getStdString(file).c_str());
  QMessageBox box(QMessageBox::Warning, tr("Error"),
                  tr("The manual could not be opened; no program for PDF files may be set up.\n%1")
                      .arg(QDir::toNativeSeparators(QDir::cleanPath(file))),
                  QMessageBox::Ok, this);
  keepPathsWhole(box);
  box.exec();
}

// The date is that of this file's last compilation, so a build that does not recompile it keeps
// the older one.
QDate MainWindow::buildDate() {
  QString text = QString::fromLatin1(__DATE__);
  ErrorLog(g_hLog, "buildDate: %s", __DATE__);
  // __DATE__ pads a one-digit day with a space, while "dd" below expects two digits: "Mar  1 2024"
  // becomes "Mar 01 2024".
  text.replace("  ", " 0");
  // The month in __DATE__ is always English, so the user's locale must not be used to read it.
  const QDate date = QLocale(QLocale::English).toDate(text, "MMM dd yyyy");
  ErrorLog(g_hLog, "buildDate: %d %d %d", date.year(), date.month(), date.day());
  return date;
}

QString MainWindow::versionText(const QString& osName, const QDate& date) {
  int systemCode = 26310;
  if (osName == "UnionTech" || osName == "UOS") systemCode = 26320;
  else if (osName == "Kylin") systemCode = 26321;
  // Two-digit year, then three digits for the day of the year: 1 March 2024 is day 61, so 24 *
  // 1000 + 61 = 24061 and the version on Kylin reads 4.52.26321.24061.
  const int dateCode = (date.year() % 100) * 1000 + date.dayOfYear();
  return QString::asprintf("%d.%d.%d.%d", 4, 52, systemCode, dateCode);
}

void MainWindow::on_act_about_triggered() {
  const QString version = versionText(QString::fromStdString(GetOSName()), buildDate());
  QMessageBox box(QMessageBox::Information, tr("about %1").arg(windowTitle()), tr("<p>DriverVer: %1</p>").arg(version),
                  QMessageBox::Ok, this);
  box.setIconPixmap(windowIcon().pixmap(64, 64));
  // The short text would make a box narrower than its title: the title bar would cut it off.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(aboutBoxWidth(box.windowTitle(), box.fontMetrics()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  box.exec();
}

// A title 120 pixels wide gives 280. The about box uses this as the width of an empty spacer row
// across its grid, because a message box takes its size from its layout.
int MainWindow::aboutBoxWidth(const QString& title, const QFontMetrics& metrics) {
  // The title's width and room for the title bar's icon and buttons (three of about 40 pixels).
  return metrics.horizontalAdvance(title) + 160;
}

void MainWindow::on_act_exit_triggered() { close(); }

// A code without a case of its own, 0 included, reads "Failed", so this suits failed results only.
QString MainWindow::getLogInfo(ZtResult result) {
  switch (result) {
    case 2: return tr("Out of memory");
    case 4: return tr("Insufficient access rights");
    case 9: return tr("File does not exist");
    case 10: return tr("Failed to load dynamic library");
    case 11: return tr("File data error");
    case 0x2001: return tr("Image format processing error");
    case 0x3001: return tr("Image processing failed");
    case 0x3002: return tr("Ocr init failed");
    case 0x3003: return tr("Ocr failed");
    default: return tr("Failed");
  }
}

void MainWindow::buildLanguageMenu() {
  m_lang.m_languageMenu = new QMenu(tr("menu_language"), this);  // freed with the window
  m_lang.m_actSimpCN = new QAction(tr("act_simpCN"), nullptr);
  m_lang.m_actTradCN = new QAction(tr("act_traCN"), nullptr);
  m_lang.m_actEnglish = new QAction(tr("act_English"), nullptr);
  m_lang.m_actVietnam = new QAction(tr("act_Vietnam"), nullptr);
  for (QAction* action : {m_lang.m_actSimpCN, m_lang.m_actTradCN, m_lang.m_actEnglish, m_lang.m_actVietnam}) {
    action->setCheckable(true);
    action->setParent(m_lang.m_languageMenu);  // freed with the menu, which the window frees
  }
  connect(m_lang.m_actSimpCN, &QAction::triggered, this, &MainWindow::onActSimpCNTriggered);
  connect(m_lang.m_actTradCN, &QAction::triggered, this, &MainWindow::onActTradCNTriggered);
  connect(m_lang.m_actEnglish, &QAction::triggered, this, &MainWindow::onActEnglishTriggered);
  connect(m_lang.m_actVietnam, &QAction::triggered, this, &MainWindow::onActVietnamTriggered);
  ui->menu_info->addMenu(m_lang.m_languageMenu);
  m_lang.m_languageMenu->addAction(m_lang.m_actSimpCN);
  m_lang.m_languageMenu->addAction(m_lang.m_actEnglish);
  // An empty or unknown stored code ticks this entry but leaves m_language as it is, so choosing
  // the entry still stores "chinese".
  QAction* current = m_lang.m_actSimpCN;
  if (m_lang.m_language == "english")
    current = m_lang.m_actEnglish;
  else if (m_lang.m_language == "chinese-trad")
    current = m_lang.m_actTradCN;
  else if (m_lang.m_language == "vietnam")
    current = m_lang.m_actVietnam;
  // Ticking from code emits toggled, not triggered, so the connected slots do not run and no
  // restart message appears at startup.
  checkLanguageAction(current);
}
