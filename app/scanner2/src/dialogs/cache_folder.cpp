// The image cache folder: its configured place, its figures, and clearing what the program put there.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "dialogs/dialog_clrcache.h"
#include "dialogs/frame_services.h"

namespace {

// Run folders and page files are named by lower-case uuids (see the arriving-page store).
const QRegularExpression& uuidName() {
  static const QRegularExpression re("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  return re;
}

bool isPageFile(const QFileInfo& info) {
  if (info.isSymLink() || !info.isFile()) return false;
  const QString suffix = info.suffix();
  return (suffix == "jpg" || suffix == "bmp") && uuidName().match(info.completeBaseName()).hasMatch();
}

bool isRunFolder(const QFileInfo& info) {
  return !info.isSymLink() && info.isDir() && uuidName().match(info.fileName()).hasMatch();
}

const QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Removes the page files directly in `folder`; false when one of them stays.
bool removePageFiles(const QString& folder) {
  bool ok = true;
  for (const QFileInfo& info : QDir(folder).entryInfoList(kEverything, QDir::NoSort))
    if (isPageFile(info) && !QFile::remove(info.absoluteFilePath())) ok = false;
  return ok;
}

}  // namespace

QString Dialog_ClrCache::getCachePath() {
  const QString stored = getCfgValue("save", "cachePath", QString());
  if (!stored.isEmpty()) return stored;
  return documentsProgramFolder("Cache");
}

bool Dialog_ClrCache::clrCache(const QString& path) {
  if (path.isEmpty() || !(path.endsWith("Cache/") || path.endsWith("Cache\\"))) return false;
  QDir cache(path);
  if (!cache.exists()) return false;
  bool ok = removePageFiles(path);
  for (const QFileInfo& info : cache.entryInfoList(kEverything, QDir::NoSort)) {
    if (!isRunFolder(info)) continue;
    if (!removePageFiles(info.absoluteFilePath())) ok = false;
    // A run folder that still holds something the program did not make is left with it.
    if (QDir(info.absoluteFilePath()).isEmpty(kEverything)) ok = cache.rmdir(info.fileName()) && ok;
  }
  return ok;
}

namespace {

template <typename Visit>
void walkFiles(const QString& path, Visit&& visit) {
  QDir dir(path);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::NoSort)) visit(info);
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort))
    walkFiles(path + QDir::separator() + sub, visit);
}

}  // namespace

qint64 Dialog_ClrCache::getDirSize(const QString& path) {
  qint64 bytes = 0;
  walkFiles(path, [&](const QFileInfo& info) { bytes += info.size(); });
  return bytes;
}

int Dialog_ClrCache::getFileNum(const QString& path) {
  int count = 0;
  walkFiles(path, [&](const QFileInfo&) { ++count; });
  return count;
}

void Dialog_ClrCache::sizeTexts(qint64 bytes, QString* number, QString* unit, QString* exact) {
  static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
  constexpr int kLastUnit = 4;
  double d = static_cast<double>(bytes);
  int index = 0;
  // Exactly 1024 stays in the smaller unit; beyond TB the number just grows.
  while (d > 1024 && index < kLastUnit) {
    d = d * (1.0 / 1024);
    ++index;
  }
  *number = QString::number(d, 'f', 2);
  *unit = kUnits[index];
  QString digits = QString::number(bytes);
  for (int at = digits.size() - 3; at > 0 && digits[at - 1].isDigit(); at -= 3) digits.insert(at, ',');
  *exact = "(" + digits + " Byte)";
}
