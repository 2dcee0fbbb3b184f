// Writing a file through a temporary file in its own folder, and the name checks of the export.
#include "pages/file_replace.h"

#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "frame/app_string.h"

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
  const ZtResult result = write(getStdString(tempName));
  if (result != ZTBASE_ERR_OK) {
    QFile::remove(tempName);
    return result;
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
