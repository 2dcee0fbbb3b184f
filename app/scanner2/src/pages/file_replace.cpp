// Writing a file through a temporary file in its own folder, and the name checks of the export.
#include "pages/file_replace.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "frame/app_string.h"

namespace {
// Free room below which a failed write is taken for a full disk, in bytes: less than the smallest page
// file needs. Measured while the partial file still fills the disk.
constexpr qint64 kFullDiskBytes = 1024 * 1024;

bool failedOnFullDisk(const QString& file, int error) {
  if (error == ENOSPC || error == EDQUOT) return true;
  QStorageInfo storage(QFileInfo(file).absolutePath());
  storage.refresh();
  return storage.isValid() && storage.bytesAvailable() < kFullDiskBytes;
}
}  // namespace

QString diskFullText(const QString& target) {
  const QString folder = QFileInfo(target).absolutePath();
  QStorageInfo storage(folder);
  storage.refresh();
  const double free = storage.isValid() ? static_cast<double>(storage.bytesAvailable()) / (1024.0 * 1024.0) : 0.0;
  return QCoreApplication::translate("FileReplace", "The disk holding %1 is full: the file did not fit (%2 MB free).")
      .arg(QDir::toNativeSeparators(folder + "/"), QString::number(free, 'f', 1));
}

ZtResult writeReplacing(const QString& target, const std::function<ZtResult(const std::string& tempName)>& write) {
  const QFileInfo info(target);
  const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
  QTemporaryFile temp(info.absolutePath() + "/.wexa-XXXXXX" + suffix);
  temp.setAutoRemove(false);
  if (!temp.open()) return ZTBASE_ERR_OPENFAIL;
  const QString tempName = temp.fileName();
  temp.close();
  // A temporary file is private to its owner; the result takes the old file's permissions or the
  // usual ones of a new document.
  const QFileDevice::Permissions usual =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  QFile::setPermissions(tempName, info.exists() ? QFile::permissions(target) : usual);
  errno = 0;
  const ZtResult result = write(getStdString(tempName));
  if (result != ZTBASE_ERR_OK) {
    const bool full = failedOnFullDisk(tempName, errno);
    QFile::remove(tempName);
    return full ? kDiskFullResult : result;
  }
  if (::rename(getStdString(tempName).c_str(), getStdString(target).c_str()) != 0) {
    QFile::remove(tempName);
    return ZTBASE_ERR_OPENFAIL;
  }
  return ZTBASE_ERR_OK;
}

bool fileNameFits(const QString& path) {
  const QFileInfo info(path);
  long limit = ::pathconf(getStdString(info.absolutePath()).c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = NAME_MAX;
  return static_cast<long>(getStdString(info.fileName()).size()) <= limit;
}

bool sameFile(const QString& a, const QString& b) {
  if (getStdFileName(a) == getStdFileName(b)) return true;
  const QFileInfo fa(a);
  const QFileInfo fb(b);
  return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}
