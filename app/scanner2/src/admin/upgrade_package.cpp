// Upgrade packages: name rules, digests and the signature check (OpenSSL), and staging the upgrader.
#include "admin/upgrade_package.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <openssl/evp.h>

namespace UpgradePackage {

namespace {

// The maker's release key (Ed25519, raw public half).
const char kMakerPublicKeyHex[] = "29783c8455dfaed62e8152327522d662386bd5be178b0d38ed51786a0e09bf32";

// The one place where the trusted key lives. It is filled from the constant at the first use;
// because a reference is returned, setTrustedPublicKey changes it for the whole process.
QByteArray& trustedKey() {
  static QByteArray key = QByteArray::fromHex(kMakerPublicKeyHex);
  return key;
}

QByteArray readAll(const QString& path, bool* ok) {
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly);
  return *ok ? file.readAll() : QByteArray();
}

}  // namespace

bool isSafeVersion(const QString& version) {
  static const QRegularExpression re("^[0-9A-Za-z._-]{1,64}$");
  // Single dots are allowed by the pattern, as in 4.60.1, so two in a row need a test of their
  // own: "a..b" passes the pattern and is refused here.
  return re.match(version).hasMatch() && !version.contains("..");
}

bool isSafeSuffix(const QString& suffix) {
  static const QRegularExpression re("^[A-Za-z0-9]{1,8}$");
  return re.match(suffix).hasMatch();
}

QString packagePath(const QString& configFolder, const QString& version, const QString& suffix) {
  if (configFolder.isEmpty() || !isSafeVersion(version) || !isSafeSuffix(suffix)) return QString();
  // Made absolute and cleaned, so the comparison below can work on plain text and a trailing slash
  // does not matter.
  const QString folder = QDir::cleanPath(QFileInfo(configFolder).absoluteFilePath());
  const QString path = QDir::cleanPath(folder + "/" + version + "." + suffix);
  // A second guard beside the name rules: what follows the folder must be a single file name. For
  // /cfg and /cfg/4.60.exe the rest from position 5 is 4.60.exe, which has no slash.
  if (!path.startsWith(folder + "/") || path.mid(folder.size() + 1).contains('/')) return QString();
  return path;
}

QString signaturePath(const QString& package) { return package + ".sig"; }

QString md5Hex(const QByteArray& data) {
  return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

bool md5Matches(const QByteArray& data, const QString& expected) {
  // An empty expectation never matches, and white space around the service's text is ignored.
  return !expected.isEmpty() && md5Hex(data).compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}

bool signatureValid(const QByteArray& package, const QByteArray& signature, const QByteArray& publicKey) {
  const QByteArray raw = QByteArray::fromHex(signature.trimmed());
  // These sizes are required by the calls below, which get the key as a bare pointer with the
  // fixed length 32.
  if (raw.size() != 64 || publicKey.size() != 32) return false;
  const QByteArray digest = QCryptographicHash::hash(package, QCryptographicHash::Sha256);
  EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                              reinterpret_cast<const unsigned char*>(publicKey.constData()), 32);
  if (!key) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // Only a result of exactly 1 counts: OpenSSL also reports failures with other values, so testing
  // for non-zero would not do. A null context skips both calls.
  bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
            EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(raw.constData()), raw.size(),
                             reinterpret_cast<const unsigned char*>(digest.constData()), digest.size()) == 1;
  // Both free functions accept null, so one way out serves success and failure.
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  return ok;
}

QByteArray trustedPublicKey() { return trustedKey(); }

void setTrustedPublicKey(const QByteArray& publicKey) { trustedKey() = publicKey; }

QString stageUpgrader(const QString& upgrader, const QString& tmpFolder) {
  bool ok = false;
  const QByteArray original = readAll(upgrader, &ok);
  // Checked before a folder is made, so a missing or empty upgrader leaves nothing to tidy up.
  if (!ok || original.isEmpty()) return QString();
  // mkdtemp replaces the six X in this buffer, so it must be writable; afterwards it holds the
  // real folder name that is decoded below.
  QByteArray pattern = QFile::encodeName(QDir::cleanPath(tmpFolder) + "/ZtUpgradeApp-XXXXXX");
  if (!mkdtemp(pattern.data())) return QString();  // mkdtemp makes it with mode 0700
  const QString folder = QFile::decodeName(pattern);
  const QString copy = folder + "/ZtUpgradeApp";
  bool staged = QFile::copy(upgrader, copy);
  // Reading the copy back catches a short copy as well as an upgrader that changed between the
  // first reading and the copying.
  staged = staged && readAll(copy, &ok) == original && ok;
  // Set last, so the copy gets these permissions only after its bytes have been compared.
  staged = staged && QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (!staged) {
    QDir(folder).removeRecursively();
    return QString();
  }
  return copy;
}

// Each option is one element of the list, so a blank in the package path does not split it when
// the list is given to QProcess.
QStringList upgraderArguments(const QString& oemName, const QString& package, const QString& language) {
  return {QString("-appName=%1").arg("Scanner"), QString("-oemName=%1").arg(oemName),
          QString("-pkgpath=%1").arg(package), QString("-type=%1").arg("upgrade"),
          QString("-language=%1").arg(language)};
}

}  // namespace UpgradePackage
