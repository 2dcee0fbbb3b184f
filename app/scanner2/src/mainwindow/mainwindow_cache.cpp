// The image cache as the main window sees it: unsaved pages at close, this run's folder removed, and the
// folders of runs that ended without closing found again at start.
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUuid>

#include "dialogs/dialog_clrcache.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/message_paths.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"

QString MainWindow::cacheFolder() const { return Dialog_ClrCache::getCachePath(); }

bool MainWindow::hasCachePages(const QString& cache) const {
  if (cache.isEmpty()) return false;
  for (const QString& file : thumbFileNames(m_views.m_imgThumb))
    if (file.startsWith(cache, Qt::CaseSensitive)) return true;
  return false;
}

void MainWindow::removeRunCacheFolder(const QString& cache, const QString& runId) {
  // Only this run's own folder, named by a uuid, ever goes; never the cache folder itself.
  if (cache.isEmpty() || QUuid::fromString(runId).isNull()) return;
  const QString folder = cache + runId + "/";
  const QFileInfo info(folder);
  if (!info.exists() || info.isSymLink() || !info.isDir()) return;
  QDir(folder).removeRecursively();
}

namespace {
const char kOwnerFile[] = ".owner";
// How long a run folder without an owner file must have rested before it counts as left behind: a day.
constexpr qint64 kOwnerlessRestSeconds = 24 * 3600;

// The pages a run folder holds: its plain files that are not hidden (the owner file is).
// The pages of a run's folder in the order they were written (their names are random), so pages taken
// over come back in scan order.
QFileInfoList pagesIn(const QString& folder) {
  QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
  std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    return a.lastModified() < b.lastModified();
  });
  return files;
}
}  // namespace

void MainWindow::claimRunCacheFolder() {
  const QString cache = cacheFolder();
  if (cache.isEmpty() || QUuid::fromString(m_run.m_runId).isNull()) return;
  const QString folder = cache + m_run.m_runId + "/";
  if (!QDir().mkpath(folder)) return;  // an unusable cache folder is told when a scan needs it
  const int fd = ::open(getStdString(folder + kOwnerFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  m_run.m_cacheOwnerFd = fd;
}

void MainWindow::releaseRunCacheFolder() {
  if (m_run.m_cacheOwnerFd >= 0) ::close(m_run.m_cacheOwnerFd);
  m_run.m_cacheOwnerFd = -1;
}

QStringList MainWindow::abandonedRunFolders(const QString& cache, const QString& ownRunId) {
  QStringList abandoned;
  if (cache.isEmpty()) return abandoned;
  for (const QFileInfo& entry : QDir(cache).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    const QString name = entry.fileName();
    if (name == ownRunId || QUuid::fromString(name).isNull()) continue;
    const QString folder = entry.absoluteFilePath() + "/";
    const int fd = ::open(getStdString(folder + kOwnerFile).c_str(), O_RDONLY | O_CLOEXEC);
    // A live run holds the lock on its owner file. A folder without one comes from a program that made
    // no owner file; it may still be running, so it counts as left behind only once it has rested for a
    // while.
    bool live = false;
    if (fd >= 0) {
      live = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      ::close(fd);
    } else {
      live = entry.lastModified().secsTo(QDateTime::currentDateTime()) < kOwnerlessRestSeconds;
    }
    if (!live) abandoned << folder;
  }
  return abandoned;
}

void MainWindow::offerAbandonedCachePages() {
  const QString cache = cacheFolder();
  QStringList withPages;
  QStringList pages;
  qint64 bytes = 0;
  for (const QString& folder : abandonedRunFolders(cache, m_run.m_runId)) {
    const QFileInfoList files = pagesIn(folder);
    if (files.isEmpty()) {
      // Nothing of the user's is in it: it only takes room.
      if (!QDir(folder).removeRecursively()) ErrorLog(g_hLog, "cache folder not removed: %s", getStdString(folder).c_str());
      continue;
    }
    withPages << folder;
    for (const QFileInfo& file : files) {
      pages << file.absoluteFilePath();
      bytes += file.size();
    }
  }
  if (pages.isEmpty()) return;
  QMessageBox box(QMessageBox::Question, tr("Question"),
                  tr("%1 page(s) of earlier sessions that ended without closing are in the cache folder %2 (%3 MB).")
                      .arg(pages.size())
                      .arg(QDir::toNativeSeparators(cache))
                      .arg(QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1)),
                  QMessageBox::NoButton, this);
  QPushButton* open = box.addButton(tr("Open them"), QMessageBox::AcceptRole);
  QPushButton* remove = box.addButton(tr("Delete them"), QMessageBox::DestructiveRole);
  QPushButton* keep = box.addButton(tr("Keep them for later"), QMessageBox::RejectRole);
  box.setDefaultButton(open);
  box.setEscapeButton(keep);
  keepPathsWhole(box);
  box.exec();
  if (box.clickedButton() == remove) {
    for (const QString& folder : withPages)
      if (!QDir(folder).removeRecursively()) ErrorLog(g_hLog, "cache folder not removed: %s", getStdString(folder).c_str());
    return;
  }
  if (box.clickedButton() != open) return;
  // The pages become this run's: moved into its folder (a rename on the same disk), listed, and asked
  // about at close as every scanned page is.
  const QString own = cache + m_run.m_runId + "/";
  QStringList moved;
  for (const QString& page : pages) {
    const QString target = own + QFileInfo(page).fileName();
    if (QFile::rename(page, target)) moved << getStdFileName(target);
    else ErrorLog(g_hLog, "cache page not taken over: %s", getStdString(page).c_str());
  }
  for (const QString& folder : withPages)
    if (pagesIn(folder).isEmpty()) QDir(folder).removeRecursively();
  if (!moved.isEmpty()) addFiles(moved);
}
