// The administrator password: how it is stored (a salted PBKDF2-HMAC-SHA256 hash in config.ini
// login/password), checked, and migrated from the older scrambled form.
#ifndef ADMIN_PASSWORD_H
#define ADMIN_PASSWORD_H

#include <QString>

namespace AdminPassword {

// Iterations of new hashes; stored hashes with fewer than kMinIterations are refused.
constexpr int kIterations = 120000;
constexpr int kMinIterations = 100000;

// "pbkdf2$<iterations>$<salt, base64>$<hash, base64>" with 16 bytes of salt from the system's random
// source and a 32-byte key.
QString hash(const QString& password);
// True when `typed` is the administrator password: the stored one, or `builtInDefault` (the
// installation's default, also the device login's password) while none is stored. Compared in constant
// time. A value in the old scrambled form that matches is rewritten as a hash at once.
bool verify(const QString& typed, const QString& builtInDefault);
// Stores a new password (as its hash).
void store(const QString& password);

// The old scrambled form, kept only to read values written by earlier versions.
QString legacyEncrypt(const QString& password);
QString legacyDecrypt(const QString& stored);

}  // namespace AdminPassword

#endif
