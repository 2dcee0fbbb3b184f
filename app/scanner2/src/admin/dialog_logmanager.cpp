// Dialog_LogManager: lists the log modules once; export and clear report what the library answered.
#include "admin/dialog_logmanager.h"

#include <algorithm>

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "frame/app_string.h"
#include "paluxlog.h"
#include "ui_dialog_logmanager.h"

namespace {

// The library's null-terminated list as texts; the list goes back to the library.
QStringList takeList(char** list) {
  QStringList texts;
  if (!list) return texts;
  for (char** p = list; *p; ++p) texts << QString::fromUtf8(*p);
  // Released only after the loop, because the loop still reads the library's strings; fromUtf8 has
  // copied each of them by then. A null list has returned above and is not released.
  ReleaseStringList(list);
  return texts;
}

}  // namespace

Dialog_LogManager::Dialog_LogManager(QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_LogManager) {
  ui->setupUi(this);
  // Zeroed, so the folder reads as empty if the call writes nothing.
  char folder[512] = {0};
  GetLogFileDir("", "", folder, sizeof folder);
  m_logDir = QString::fromUtf8(folder);
  ui->lineEdit_directory->setText(m_logDir);
  // The tooltip still gives the full path when the width limit below cuts the field short.
  ui->lineEdit_directory->setToolTip(m_logDir);
  // The whole folder is shown, as far as the screen allows: a long home folder must not be cut off.
  const int text = ui->lineEdit_directory->fontMetrics().horizontalAdvance(m_logDir) + 16;
  // On a screen 1920 pixels wide the limit is 960: a text of 700 pixels gets a minimum width of
  // 716, one of 1000 pixels gets 960 instead of 1016. Without a screen the limit is 600.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const int most = screen ? screen->availableGeometry().width() / 2 : 600;
  ui->lineEdit_directory->setMinimumWidth(std::min(text, most));
  m_logSuffix = "log";
  ui->cbox_fileType->addItem(m_logSuffix + "(*." + m_logSuffix + ")");
  ui->cbox_fileType->setCurrentIndex(0);
  ui->listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
  ui->btn_directory->setEnabled(false);
  ui->cbox_fileType->setEnabled(false);
  // The modules are listed only here, so logs that appear while the dialog is open are not shown.
  // With no module there is nothing to export and the button stays off.
  ui->listWidget->addItems(takeList(GetLogFileModuleList("", "")));
  if (ui->listWidget->count() == 0) ui->btn_export->setEnabled(false);
}

Dialog_LogManager::~Dialog_LogManager() { delete ui; }

void Dialog_LogManager::on_listWidget_itemDoubleClicked(QListWidgetItem* item) {
  if (!item) return;
  const std::string module = getStdString(item->data(Qt::DisplayRole).toString());
  // A module may have several files, and a double click opens each of them.
  for (const QString& path : takeList(GetLogFileNameList("", "", module.c_str())))
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void Dialog_LogManager::on_btn_export_clicked() {
  QListWidgetItem* item = ui->listWidget->currentItem();
  // In Qt the current item and the selection are separate states, so an item can be current
  // without being selected. Both are required before exporting.
  if (!item || !item->isSelected()) {
    QMessageBox::warning(this, tr("Warning"), tr("Please select file in the list."));
    return;
  }
  const QString path = QFileDialog::getSaveFileName(this, tr("Select log file path"), ".", "(*.log)");
  // The path is empty when the user cancels the file dialog.
  if (path.isEmpty()) return;
  const std::string module = getStdString(item->text());
  const int result = ExportLogFile("", "", module.c_str(), getStdString(path).c_str());
  if (result == 0)
    QMessageBox::information(this, tr("Information"), tr("Log files export finished."));
  else
    QMessageBox::warning(this, tr("Warning"), tr("Log files export failed (%1).").arg(result));
}

void Dialog_LogManager::on_btn_clear_clicked() {
  // Any answer but Yes, closing the box included, leaves the files alone.
  if (QMessageBox::question(this, tr("Question"), tr("All log files will be cleared.\nContinue to clear?"),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  bool ok = true;
  // The library is asked again instead of reading the list widget, so modules that have appeared
  // since the dialog opened are cleared too, and a second clear works although the widget is empty
  // by then. A failure is remembered, but the loop goes on to the remaining modules.
  for (const QString& module : takeList(GetLogFileModuleList("", "")))
    if (DeleteLogFile("", "", getStdString(module).c_str()) != 0) ok = false;
  // The list is emptied even after a failure; modules that remain are listed again the next time a
  // dialog is made.
  ui->listWidget->clear();
  ui->btn_export->setEnabled(false);
  if (ok)
    QMessageBox::information(this, tr("Information"), tr("All log files cleared."));
  else
    QMessageBox::warning(this, tr("Warning"), tr("Some log files could not be cleared."));
}

void Dialog_LogManager::on_btn_cancel_clicked() { close(); }
