// The update command: only a package whose names are safe, whose MD5 matches the service and whose
// signature is the maker's reaches the upgrader.
#include "admin/upgrade_command.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QCoreApplication>

#include "ZtUtility.h"
#include "admin/dialog_updateprogress.h"
#include "admin/dialog_upgrade.h"
#include "admin/upgrade_package.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "frame/version_dll.h"

namespace {

// Leads from the list of versions to a checked package on disk. runUpdateCommand fetches the list,
// lets the dialog choose, and builds a path in the configuration folder from the chosen version
// and the suffix of its address. A file already there is reused when its MD5 matches, otherwise it
// is downloaded and read back; then the signature is fetched and checked against the same bytes in
// memory. Every refusal after the choice tells the user and returns, so handOver is reached only
// at the end.
QString text(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

// The command's texts belong to the main window, whose command it is.
QString tr(const char* source) { return QCoreApplication::translate("MainWindow", source); }

// Gives the list back when the scope ends. It refers to the caller's list and count instead of
// copying them, and it also runs when the list is null or the count is 0.
struct ListRelease {
  VersionDll* versionDll;
  ZtVersionInfo*& list;
  unsigned int& count;
  ~ListRelease() { versionDll->ReleaseVersionList(list, count); }
};

// The message is the untranslated source text; callers mark it with QT_TRANSLATE_NOOP so that the
// translation tools find it, and the lookup happens here.
void tell(QWidget* parent, const char* message) {
  QMessageBox::information(parent, tr(QT_TRANSLATE_NOOP("MainWindow", "tip")), tr(message));
}

// `exists` tells an empty file from one that cannot be opened; both give empty content.
QByteArray readFile(const QString& path, bool* exists) {
  QFile file(path);
  *exists = file.open(QIODevice::ReadOnly);
  return *exists ? file.readAll() : QByteArray();
}

// Downloads `url` into `path` behind the progress dialog; true when the whole file arrived.
bool download(QWidget* parent, VersionDll* versionDll, const QString& url, const QString& path) {
  Dialog_updateProgress progress(versionDll, url, path, parent);
  return progress.exec() == QDialog::Accepted && progress.downloadResult() == 0;
}

}  // namespace

void runUpdateCommand(QWidget* parent, VersionDll* versionDll, const std::function<void(const QString&)>& handOver) {
  if (!versionDll) return;
  ZtVersionInfo* list = nullptr;
  unsigned int count = 0;
  const int listed = versionDll->GetVersionList("Scanner", "Neutral", &list, &count);
  // A failed call is only logged; whether the command goes on depends on the list and the count
  // below.
  if (listed != 0) ErrorLog(g_hLog, "GetVersionList:%u", static_cast<unsigned>(listed));
  const ListRelease release{versionDll, list, count};  // on every way out
  if (count == 0 || !list) {
    tell(parent, QT_TRANSLATE_NOOP("MainWindow", "Other versions not available"));
    return;
  }

  // Created after `release` and therefore destroyed before it, so the list outlives the dialog
  // that was given it.
  Dialog_upgrade dialog(versionDll, list, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString chosen = dialog.getVersionNum();
  const ZtVersionInfo* entry = nullptr;
  // The first entry with the chosen version wins. Without a match the address and the MD5 stay
  // empty, and the check further down refuses the upgrade.
  for (unsigned int i = 0; i < count && !entry; ++i)
    if (text(list[i].version) == chosen) entry = &list[i];
  const QString url = entry ? text(entry->url) : QString();
  const QString md5 = entry ? text(entry->md5) : QString();

  char suffix[64] = {0};
  const std::string address = getStdString(url);
  // An address without a usable suffix gives an empty one, for which packagePath returns an empty
  // path.
  if (ZtBase_GetFileSuffix(address.c_str(), suffix, sizeof suffix) != ZTBASE_ERR_OK) suffix[0] = '\0';
  char configFolder[512] = {0};
  // The package is kept in the configuration folder: without it there is nowhere to keep it.
  if (!ZT_LOGGED(ZtBase_GetConfigPath(configFolder, sizeof configFolder)) ||
      !ZT_LOGGED(ZtBase_CreateDir(configFolder))) {
    tell(parent, QT_TRANSLATE_NOOP("MainWindow", "The configuration folder is not usable: the upgrade cannot be stored."));
    return;
  }
  // The version and suffix become a file name: only plain names inside the configuration folder.
  const QString package = UpgradePackage::packagePath(QString::fromUtf8(configFolder), chosen, QString::fromUtf8(suffix));
  if (url.isEmpty() || md5.isEmpty() || package.isEmpty()) {
    ErrorLog(g_hLog, "upgrade refused: version or package name not usable");
    tell(parent, QT_TRANSLATE_NOOP("MainWindow", "The upgrade package offered by the version service is not usable."));
    return;
  }

  bool exists = false;
  QByteArray content = readFile(package, &exists);
  if (!exists || !UpgradePackage::md5Matches(content, md5)) {
    QFile::remove(package);
    if (!download(parent, versionDll, url, package)) {
      // A broken download may leave part of a file behind.
      QFile::remove(package);
      tell(parent, QT_TRANSLATE_NOOP("MainWindow", "The upgrade package could not be downloaded."));
      return;
    }
    // Read from the disk again, so the digest covers what was really stored.
    content = readFile(package, &exists);
    if (!exists || !UpgradePackage::md5Matches(content, md5)) {
      QFile::remove(package);
      tell(parent, QT_TRANSLATE_NOOP("MainWindow", "The downloaded upgrade package is damaged."));
      return;
    }
  }

  const QString signature = UpgradePackage::signaturePath(package);
  // A signature left from an earlier run must not stand in for the one about to be downloaded.
  QFile::remove(signature);
  bool signed_ = download(parent, versionDll, UpgradePackage::signaturePath(url), signature);
  const QByteArray signatureText = signed_ ? readFile(signature, &exists) : QByteArray();
  // A failed download, an unreadable file and a signature that does not verify all end in the same
  // refusal.
  signed_ = signed_ && exists &&
            UpgradePackage::signatureValid(content, signatureText, UpgradePackage::trustedPublicKey());
  QFile::remove(signature);
  if (!signed_) {
    // The package goes too, so the next run does not find it and reuse it.
    QFile::remove(package);
    ErrorLog(g_hLog, "upgrade refused: the package signature does not verify");
    tell(parent, QT_TRANSLATE_NOOP("MainWindow", "The upgrade package is not signed by the maker and was not installed."));
    return;
  }
  handOver(package);
}
