// The image cache as the main window sees it: unsaved pages at close, and this run's folder removed.
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include "dialogs/dialog_clrcache.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"

QString MainWindow::cacheFolder() const { return Dialog_ClrCache::getCachePath(); }

bool MainWindow::hasCachePages(const QString& cache) const {
  if (cache.isEmpty()) return false;
  for (const QString& file : thumbFileNames(m_imgThumb))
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
