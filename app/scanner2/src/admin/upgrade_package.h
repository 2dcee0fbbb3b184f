// Upgrade packages: the names the version service may give them, where they are kept, and the checks
// (MD5 from the service, SHA-256 with an Ed25519 signature from the maker) before one is handed over.
#ifndef UPGRADE_PACKAGE_H
#define UPGRADE_PACKAGE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace UpgradePackage {

// A version text of 1 to 64 characters of [0-9A-Za-z._-] without "..".
bool isSafeVersion(const QString& version);
// A package suffix of 1 to 8 letters or digits.
bool isSafeSuffix(const QString& suffix);
// <configFolder><version>.<suffix> when both texts are safe and the result lies inside the folder;
// empty otherwise.
QString packagePath(const QString& configFolder, const QString& version, const QString& suffix);
// The signature of a package lies beside it, and beside its address, with this suffix added.
QString signaturePath(const QString& package);

// Lower-case hexadecimal MD5 of the data.
QString md5Hex(const QByteArray& data);
// The MD5 text of the service against the data, hexadecimal digits compared without case.
bool md5Matches(const QByteArray& data, const QString& expected);
// `signature` is the signature file: the 64-byte Ed25519 signature over the package's SHA-256 digest,
// as hexadecimal text (white space around it ignored), made with the maker's key that `publicKey`
// (32 raw bytes) belongs to.
bool signatureValid(const QByteArray& package, const QByteArray& signature, const QByteArray& publicKey);

// The maker's public key compiled into the program; tests put their own in place.
QByteArray trustedPublicKey();
void setTrustedPublicKey(const QByteArray& publicKey);

// Copies the upgrader into a fresh folder of its own (mode 0700) inside `tmpFolder`, checks that the
// copy has the same bytes and makes it executable for the owner only. The path of the copy, or empty
// (with the folder removed again) when anything fails.
QString stageUpgrader(const QString& upgrader, const QString& tmpFolder);
// The upgrader's five arguments.
QStringList upgraderArguments(const QString& oemName, const QString& package, const QString& language);

}  // namespace UpgradePackage

#endif
