// The administrator password: PBKDF2 hashes with random salt, constant-time checks, the old form.
#include "admin/admin_password.h"

#include <QByteArray>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include "frame/app_cfg.h"

namespace AdminPassword {

namespace {

// Not a character a password may contain (letters, digits and !@#%^&*()_), nor the space.
const QChar kFiller('~');
// Must stay a multiple of 4, because hash() fills the salt as kSaltBytes / 4 = 4 whole 32-bit
// words. verifyHash() also takes it as the least salt length, so raising it would refuse hashes
// already stored with 16 bytes.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Beyond this a stored count would only make sign-in hang.
constexpr int kMaxIterations = 10000000;

// hash() and verifyHash() both go through here. Changing the digest, the UTF-8 conversion or the
// key length would make every stored hash stop matching.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                            kKeyBytes);
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered with OR and the loop has no early exit, so its length does not tell
  // where the first mismatch is. Only unequal sizes return early.
  for (int i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

bool verifyHash(const QString& stored, const QString& typed) {
  const QStringList parts = stored.split('$');
  // The base64 alphabet has no '$', so a well-formed value splits into exactly four parts.
  if (parts.size() != 4 || parts[0] != "pbkdf2") return false;
  bool ok = false;
  const int iterations = parts[1].toInt(&ok);
  if (!ok || iterations < kMinIterations || iterations > kMaxIterations) return false;
  const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
  const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
  // fromBase64 skips invalid characters instead of failing, so damaged text shows up here as a
  // wrong length.
  if (salt.size() < kSaltBytes || key.size() != kKeyBytes) return false;
  return equalInConstantTime(derive(typed, salt, iterations), key);
}

}  // namespace

QString hash(const QString& password) {
  QByteArray salt(kSaltBytes, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
  return QString("pbkdf2$%1$%2$%3")
      .arg(kIterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, kIterations).toBase64()));
}

bool verify(const QString& typed, const QString& builtInDefault) {
  const QString stored = getCfgValue("login", "password", QString());
  // An empty default never matches, not even an empty entry. Once a password is stored, the
  // default no longer counts.
  if (stored.isEmpty()) return !builtInDefault.isEmpty() && equalInConstantTime(typed.toUtf8(), builtInDefault.toUtf8());
  // The prefix alone picks the form: a damaged hash is refused and never falls back to the old
  // form or the default.
  if (stored.startsWith("pbkdf2$")) return verifyHash(stored, typed);
  // A value of an earlier version: accepted once, then kept only as a hash.
  if (!equalInConstantTime(typed.toUtf8(), legacyDecrypt(stored).toUtf8())) return false;
  store(typed);
  return true;
}

// Each call draws a new salt, so storing the same password twice gives different texts.
void store(const QString& password) { saveCfgValue("login", "password", hash(password)); }

QString legacyEncrypt(const QString& password) {
  QString padded = password;
  // Gives 1 to 4 fillers: a length already divisible by 4 still gets four more.
  const int fillers = 4 - password.size() % 4;
  for (int i = 0; i < fillers; ++i) padded += kFiller;
  const int rows = padded.size() / 4;
  QString out;
  // Writes the text in rows of four and reads it out by columns. "abcde" is padded to "abcde~~~",
  // two rows, and comes out as "aeb~c~d~".
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < rows; ++row) out += padded[column + 4 * row];
  return out;
}

QString legacyDecrypt(const QString& stored) {
  const int rows = stored.size() / 4;
  QString out;
  // Reverses the column order, for a length that is a multiple of 4. "aeb~c~d~" has two rows:
  // positions 0, 2, 4, 6 give "abcd", then 1, 3, 5, 7 give "e~~~", and removing the fillers leaves
  // "abcde".
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < 4; ++column) out += stored[row + column * rows];
  out.remove(kFiller);
  return out;
}

}  // namespace AdminPassword
