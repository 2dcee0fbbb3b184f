// Dialog_ClrCache: shows the cache folder and its figures, takes a new folder on OK, clears on request.
#include "dialogs/dialog_clrcache.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "ZtUtility.h"
#include "dialogs/frame_services.h"
#include "ui_dialog_clrcache.h"

// Shows the cache folder with its size and file count, and lets the user pick another folder or
// clear the present one. m_cachePath is read once at construction, and clearing works on it; a
// newly picked folder lives only in the text field until OK creates and stores it. Clearing and a
// change of folder first ask the scan probe, which the owner sets after construction.
Dialog_ClrCache::Dialog_ClrCache(QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_ClrCache) {
  ui->setupUi(this);
  ui->lineEdit->setEnabled(false);
  m_cachePath = getCachePath();
  ui->lineEdit->setText(m_cachePath);
  setInformation(m_cachePath);
}

Dialog_ClrCache::~Dialog_ClrCache() { delete ui; }

// Walks the folder tree twice, once for the bytes and once for the count, before returning. A file
// of 1536 bytes shows as 1.50, KB and (1,536 Byte); a missing folder gives zeros.
void Dialog_ClrCache::setInformation(const QString& path) {
  QString number, unit, exact;
  sizeTexts(getDirSize(path), &number, &unit, &exact);
  ui->lab_size->setText(number);
  ui->lab_unit->setText(unit);
  ui->lab_sizeByB->setText(exact);
  ui->lab_num->setText(QString::number(getFileNum(path)));
}

bool Dialog_ClrCache::refuseWhileScanning() {
  // Without a probe nothing is refused. The first test must stay first, since calling an empty
  // std::function throws.
  if (!m_scanRunning || !m_scanRunning()) return false;
  QMessageBox::information(this, tr("tips"), tr("A scan is running. Try again when it has finished."));
  return true;
}

void Dialog_ClrCache::on_btn_directory_clicked() {
  QString folder = QFileDialog::getExistingDirectory(this, tr("Browse directory"), QString(),
                                                     QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return;
  if (!folder.endsWith('/')) folder += '/';
  // clrCache refuses a path without this ending, so D:/scans/ becomes D:/scans/Cache/, while a
  // picked Cache folder is not nested again.
  if (!folder.endsWith("Cache/", Qt::CaseInsensitive)) folder += "Cache/";
  ui->lineEdit->setText(getStdFileName(folder));
}

void Dialog_ClrCache::on_pbtn_ok_clicked() {
  const QString text = ui->lineEdit->text();
  if (text.isEmpty()) {
    QMessageBox::information(this, tr("tips"), tr("directory can not be empty"));
    return;
  }
  // Pages of a running scan are being written into the current folder: it must not change under them.
  if (getStdFileName(text) != m_cachePath && refuseWhileScanning()) return;
  // The folder is created before the setting is saved: on failure the old setting stays and the
  // dialog remains open.
  const ZtResult result = ZtBase_CreateDir(getStdString(text).c_str());
  if (result != ZTBASE_ERR_OK) {
    QMessageBox::information(this, tr("tips"), tr("create cachePath failed: ") + resultMessage(result));
    return;
  }
  saveCfgValue("save", "cachePath", getStdFileName(text));
  close();
}

void Dialog_ClrCache::on_pbtn_cancel_clicked() { close(); }

void Dialog_ClrCache::on_btn_clr_clicked() {
  if (!QFileInfo(m_cachePath).exists()) {
    QMessageBox::information(this, tr("Information"), tr("No cached file is available"));
    return;
  }
  if (refuseWhileScanning()) return;
  QMessageBox question(QMessageBox::Question, tr("Question"),
                       tr("Main window contains temporary files, clear cache would remove all of them.\n "
                          "Continue to clear?"),
                       QMessageBox::Yes | QMessageBox::No, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  if (question.exec() != QMessageBox::Yes) return;
  if (clrCache(m_cachePath)) {
    emit clearCache();
    QMessageBox::information(this, tr("Information"), tr("Cache clear successfully."));
  } else {
    QMessageBox::warning(this, tr("Warning"), tr("Cache clear failed or incompletely clear."));
  }
  // Read again after a failure too, because a partial clear also changes the figures.
  setInformation(m_cachePath);
}
