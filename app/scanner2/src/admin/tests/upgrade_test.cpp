// Upgrade: names the service may give, digests, the maker's signature, the private copy of the
// upgrader, and the whole update command against the offline version service with file:// packages.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <openssl/evp.h>

#include "ZtUtility.h"
#include "admin/dialog_upgrade.h"
#include "admin/upgrade_command.h"
#include "admin/upgrade_package.h"
#include "admin_test_util.h"
#include "app_test_sandbox.h"
#include "frame/version_dll.h"

namespace {

// A key pair made for the test; `sign` signs the SHA-256 digest of a package as the maker does.
struct TestKey {
  // Key generation needs its context initialised first; the key it creates belongs to this struct,
  // while the context is freed here.
  TestKey() {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key);
    EVP_PKEY_CTX_free(ctx);
    // The size goes in as the room in the buffer and comes back as the bytes written; a raw
    // Ed25519 public key has 32.
    size_t size = 32;
    publicKey.resize(32);
    EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(publicKey.data()), &size);
  }
  ~TestKey() { EVP_PKEY_free(key); }
  // Builds the text of a signature file: the package is hashed with SHA-256, the 32-byte digest is
  // signed as the message, and the 64-byte result becomes 128 hexadecimal digits and a newline.
  QByteArray sign(const QByteArray& package) const {
    const QByteArray digest = QCryptographicHash::hash(package, QCryptographicHash::Sha256);
    QByteArray signature(64, '\0');
    size_t size = 64;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The digest type is null because Ed25519 does its own hashing; OpenSSL offers it only through
    // the one-shot EVP_DigestSign.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(digest.constData()), digest.size());
    EVP_MD_CTX_free(ctx);
    return signature.toHex() + "\n";
  }
  // Must start as null: EVP_PKEY_keygen allocates a new key only when the pointer it is given
  // holds null.
  EVP_PKEY* key = nullptr;
  QByteArray publicKey;
};

TEST(AdminUpgradeNames, VersionsSuffixesAndPaths) {
  struct Case {
    const char* version;
    const char* suffix;
    bool usable;
  } cases[] = {{"4.60.1", "exe", true},   {"4.60.1-beta_2", "tgz", true}, {"../x", "exe", false},
               {"a..b", "exe", false},    {"4/60", "exe", false},         {"", "exe", false},
               {"4.60", "", false},       {"4.60", "e/x", false},         {"4.60", "toolongsuffix", false},
               {"4.60", "ex e", false},   {"版本", "exe", false}};
  const QString folder = QString::fromStdString(app_test::freshFolder("cfg"));
  for (const Case& c : cases) {
    const QString path = UpgradePackage::packagePath(folder, c.version, c.suffix);
    EXPECT_EQ(!path.isEmpty(), c.usable) << c.version << " " << c.suffix;
    if (c.usable) {
      // cleanPath drops a trailing slash from the folder, so exactly one separator is added here.
      EXPECT_EQ(path, QDir::cleanPath(folder) + "/" + c.version + "." + c.suffix);
    }
  }
  // 64 characters is the longest version accepted, so 65 is the first length refused.
  EXPECT_FALSE(UpgradePackage::isSafeVersion(QString(65, '1')));
  EXPECT_TRUE(UpgradePackage::isSafeVersion(QString(64, '1')));
}

TEST(AdminUpgradeChecks, Md5WithoutCaseAndTheSignature) {
  const QByteArray package = "package bytes";
  const QString md5 = UpgradePackage::md5Hex(package);
  EXPECT_TRUE(UpgradePackage::md5Matches(package, md5));
  EXPECT_TRUE(UpgradePackage::md5Matches(package, md5.toUpper()));
  EXPECT_FALSE(UpgradePackage::md5Matches(package + "x", md5));
  EXPECT_FALSE(UpgradePackage::md5Matches(package, ""));
  TestKey maker, other;
  const QByteArray signature = maker.sign(package);
  EXPECT_TRUE(UpgradePackage::signatureValid(package, signature, maker.publicKey));
  EXPECT_FALSE(UpgradePackage::signatureValid(package + "x", signature, maker.publicKey));
  // This signature is well formed and matches the package, so the refusal can only come from the
  // key.
  EXPECT_FALSE(UpgradePackage::signatureValid(package, other.sign(package), maker.publicKey));
  // "00ff" decodes to 2 bytes instead of 64 and is refused before OpenSSL is asked.
  EXPECT_FALSE(UpgradePackage::signatureValid(package, "00ff", maker.publicKey));
  EXPECT_FALSE(UpgradePackage::signatureValid(package, signature, QByteArray(31, 'k')));
  EXPECT_EQ(UpgradePackage::trustedPublicKey().size(), 32);
}

TEST(AdminUpgradeHandOver, PrivateCopyStartsWithTheFiveArguments) {
  const QString tmp = QString::fromStdString(app_test::freshFolder("tmp"));
  const QString copy = UpgradePackage::stageUpgrader(WEXA_TEST_UPGRADER, tmp);
  ASSERT_FALSE(copy.isEmpty());
  struct stat folder {};
  ASSERT_EQ(stat(QFileInfo(copy).path().toUtf8().constData(), &folder), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions.
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_TRUE(QFileInfo(copy).isExecutable());
  // The path of the copy's folder without its last part must be the temporary folder, which places
  // the fresh folder directly inside it.
  EXPECT_EQ(QFileInfo(copy).path().section('/', 0, -2), QDir::cleanPath(tmp));
  EXPECT_NE(UpgradePackage::stageUpgrader(WEXA_TEST_UPGRADER, tmp), copy);  // a fresh folder each time
  EXPECT_TRUE(UpgradePackage::stageUpgrader(tmp + "missing", tmp).isEmpty());

  const QString record = tmp + "record.txt";
  // Must be set before the start, because the child process takes over the environment at that
  // moment; the test upgrader writes its arguments to this file.
  qputenv("WEXA_UPGRADE_RECORD", record.toUtf8());
  QProcess upgrader;
  upgrader.start(copy, UpgradePackage::upgraderArguments("Neutral", "/cfg/4.60.exe", "english"));
  ASSERT_TRUE(upgrader.waitForFinished(10000));
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  // The first line is the program path, which shows that the private copy ran and not the
  // original.
  EXPECT_EQ(lines, (QStringList{copy, "-appName=Scanner", "-oemName=Neutral", "-pkgpath=/cfg/4.60.exe",
                                "-type=upgrade", "-language=english"}));
}

// The whole command against the offline service: a fixture list, file:// packages beside it.
class AdminUpgradeCommand : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object. The trusted key is one value for the whole
  // process and every fixture makes its own maker key, so it has to be put in place each time.
  void SetUp() override {
    fixtures = QString::fromStdString(app_test::freshFolder("service"));
    ASSERT_EQ(service.LoadFrom(WEXA_TEST_VERSION_LIBRARY), 0);
    UpgradePackage::setTrustedPublicKey(maker.publicKey);
    char folder[512] = {0};
    ZtBase_GetConfigPath(folder, sizeof folder);
    // The tests append file names directly to this path and so rely on it ending in a slash.
    config = QString::fromUtf8(folder);
  }
  // Writes a package, its signature beside it with the suffix .sig, and a list that offers this
  // one version. The list is overwritten, so only the version published last is on offer; the
  // counter gives every package file its own name, pkg-1.tgz, pkg-2.tgz and so on.
  void publish(const QString& version, const QByteArray& package, const QByteArray& signature, bool upperMd5) {
    const QString file = fixtures + "pkg-" + QString::number(++published) + ".tgz";
    app_test::writeFile(file.toStdString(), package.toStdString());
    app_test::writeFile((file + ".sig").toStdString(), signature.toStdString());
    QString md5 = UpgradePackage::md5Hex(package);
    if (upperMd5) md5 = md5.toUpper();
    const QString list = fixtures + "version_list.txt";
    app_test::writeFile(list.toStdString(),
                        QString("current|1.0\nversion|%1|fixes|file://%2|%3\n").arg(version, file, md5).toStdString());
    // Points the offline service to the list, so this has to happen before the command asks for
    // versions.
    qputenv("WEXA_VERSION_LIST", list.toUtf8());
  }
  // Runs the command, choosing the upgrade; answers every box. The handed-over package or "".
  QString run(QStringList* messages = nullptr) {
    QString handed;
    // The upgrade dialog is handled here by pressing its button; false for another window leaves
    // it to the Answerer, which collects the message texts.
    admin_test::Answerer answer([](QWidget* w) {
      auto* dialog = qobject_cast<Dialog_upgrade*>(w);
      if (!dialog) return false;
      dialog->findChild<QPushButton*>("pbtn_upgrade")->click();
      return true;
    });
    // The call returns only when the command is finished, so the lambda may write to the local
    // variable by reference.
    runUpdateCommand(nullptr, &service, [&](const QString& p) { handed = p; });
    if (messages) *messages = answer.messages;
    return handed;
  }
  TestKey maker;
  VersionDll service;
  QString fixtures, config;
  int published = 0;
};

TEST_F(AdminUpgradeCommand, GoodPackageIsHandedOverAndReusedWithoutDownload) {
  const QByteArray package = "installation package 2.0";
  publish("2.0", package, maker.sign(package), true);  // the service writes its MD5 in upper case
  EXPECT_EQ(run(), QDir::cleanPath(config) + "/2.0.tgz");
  struct stat first {};
  ASSERT_EQ(stat((config + "2.0.tgz").toUtf8().constData(), &first), 0);
  // The signature file is needed only for the check and must be gone afterwards, also on success.
  EXPECT_FALSE(QFile::exists(config + "2.0.tgz.sig"));
  EXPECT_EQ(run(), QDir::cleanPath(config) + "/2.0.tgz");
  struct stat second {};
  ASSERT_EQ(stat((config + "2.0.tgz").toUtf8().constData(), &second), 0);
  // Equal inode numbers show that the second run used the file on disk instead of writing another.
  EXPECT_EQ(first.st_ino, second.st_ino);  // the downloader writes a new file; this one stayed
}

TEST_F(AdminUpgradeCommand, BadVersionTextIsRefused) {
  const QByteArray package = "package";
  // Signature and digest are right here, so only the version text can cause the refusal.
  publish("../x", package, maker.sign(package), false);
  QStringList messages;
  EXPECT_EQ(run(&messages), "");
  EXPECT_EQ(messages, QStringList{"The upgrade package offered by the version service is not usable."});
  EXPECT_TRUE(QDir(config).entryList(QDir::Files).filter(".tgz").isEmpty());
  // This is where the package would land if the version were joined to the folder without a check.
  EXPECT_FALSE(QFile::exists(QDir::cleanPath(config + "../x.tgz")));
}

TEST_F(AdminUpgradeCommand, WrongSignatureIsRefusedAndNothingKept) {
  TestKey stranger;
  const QByteArray package = "tampered package";
  // The MD5 in the list fits the package, so the command gets past the digest check and stops at
  // the signature.
  publish("2.1", package, stranger.sign(package), false);
  QStringList messages;
  EXPECT_EQ(run(&messages), "");
  EXPECT_EQ(messages, QStringList{"The upgrade package is not signed by the maker and was not installed."});
  EXPECT_FALSE(QFile::exists(config + "2.1.tgz"));
  EXPECT_FALSE(QFile::exists(config + "2.1.tgz.sig"));
}

TEST_F(AdminUpgradeCommand, DigestMismatchIsToldAndNothingKept) {
  const QByteArray package = "package 2.2";
  publish("2.2", package, maker.sign(package), false);
  // The service announces another digest than the file has.
  const QString list = fixtures + "version_list.txt";
  QString text = QString::fromStdString(app_test::readFile(list.toStdString()));
  // Only the digest in the list changes; the signature still fits the package, so the message must
  // come from the MD5 check, which runs first.
  text.replace(UpgradePackage::md5Hex(package), UpgradePackage::md5Hex("other"));
  app_test::writeFile(list.toStdString(), text.toStdString());
  QStringList messages;
  EXPECT_EQ(run(&messages), "");
  EXPECT_EQ(messages, QStringList{"The downloaded upgrade package is damaged."});
  EXPECT_FALSE(QFile::exists(config + "2.2.tgz"));
}

TEST_F(AdminUpgradeCommand, NoVersionService) {
  // No library is loaded into it, so there is no list and the command stops before the upgrade
  // dialog.
  VersionDll unbound;
  admin_test::Answerer answer;
  bool handed = false;
  runUpdateCommand(nullptr, &unbound, [&](const QString&) { handed = true; });
  EXPECT_FALSE(handed);
  EXPECT_EQ(answer.messages, QStringList{"Other versions not available"});
}

}  // namespace
