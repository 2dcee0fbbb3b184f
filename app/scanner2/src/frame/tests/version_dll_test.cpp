// Binding of the version library: all entry points or none, unbound answers, and the offline stand-in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QFile>

#include "app_test_sandbox.h"
#include "frame/version_dll.h"

namespace {

// The stand-ins are built beside the test program's original, one folder above the sandbox.
std::string builtLibrary(const char* name) {
  // WEXA_BIN_DIR is a string macro that the build has to define; it names the folder of the built
  // libraries without a closing slash.
  return std::string(WEXA_BIN_DIR) + "/" + name;
}

TEST(AppVersionDll, UnboundWithoutTheLibraryAndEveryOperationFails) {
  // The constructor already tries to load, so the object is unbound because that attempt failed.
  VersionDll dll;  // the sandbox holds no libWexaVersion.so beside the program
  EXPECT_FALSE(dll.IsValid());
  ZtVersionInfo* list = nullptr;
  unsigned int count = 0;
  EXPECT_EQ(dll.GetVersionList("Scanner", "Neutral", &list, &count), 1);
  // An unbound call returns before it reaches the library, so the output arguments keep their
  // values.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(dll.PostUserFeedback("Scanner", "Neutral", "feedback", "text", "contact"), 1);
  EXPECT_EQ(dll.ReleaseVersionList(nullptr, 0), 1);
  EXPECT_EQ(dll.Free(), 1);
}

TEST(AppVersionDll, ALibraryMissingOneEntryPointIsNotUsedAtAll) {
  VersionDll dll;
  // Accepted only because the constructor bound nothing; on a bound object LoadFrom would return 1
  // without looking at the path.
  EXPECT_EQ(dll.LoadFrom(builtLibrary("libWexaVersionPartial.so").c_str()), 1);
  EXPECT_FALSE(dll.IsValid());
  // A value that a comparison would hardly give, to show that result is not written.
  int result = 5;
  EXPECT_EQ(dll.CompareVersion("1", "2", &result), 1);  // present in that library, still unbound
  EXPECT_EQ(result, 5);
}

TEST(AppVersionDll, TheFullStandInBindsFromTheProgramsFolder) {
  const std::string beside = app_test::sandboxFolder() + "libWexaVersion.so";
  // The copy must be in place before the object below is constructed, since the constructor looks
  // for it. It stays in the sandbox afterwards, so within one process the two tests above have to
  // run before this one.
  ASSERT_TRUE(QFile::copy(QString::fromStdString(builtLibrary("libWexaVersion.so")), QString::fromStdString(beside)));
  const std::string folder = app_test::freshFolder("version");
  // One record per line, with fields split by bars. The description holds a backslash and an n,
  // not a line break, and the library turns them into a real one.
  app_test::writeFile(folder + "list.txt",
                      "current|4.52.1\nversion|4.53.0|New scan modes\\nFaster OCR|file://" + folder +
                          "pkg.bin|d41d8cd98f00b204e9800998ecf8427e\nversion|4.52.9|Old|file:///x|00\n");
  // Both variables are declared ahead of dll, so they are still set when dll is destroyed.
  const app_test::ScopedEnv listed("WEXA_VERSION_LIST", (folder + "list.txt").c_str());
  const app_test::ScopedEnv outbox("WEXA_VERSION_OUTBOX", (folder + "outbox.txt").c_str());

  VersionDll dll;
  ASSERT_TRUE(dll.IsValid());
  EXPECT_EQ(dll.Load(), 1);  // already bound
  EXPECT_TRUE(dll.IsValid());

  ZtVersionInfo* list = nullptr;
  unsigned int count = 0;
  ASSERT_EQ(dll.GetVersionList("Scanner", "Neutral", &list, &count), 0);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(list[0].version, "4.53.0");
  EXPECT_STREQ(list[0].description, "New scan modes\nFaster OCR");
  EXPECT_STREQ(list[0].md5, "d41d8cd98f00b204e9800998ecf8427e");
  // The list comes from the library and goes back to it, which has to happen while the library is
  // still bound.
  EXPECT_EQ(dll.ReleaseVersionList(list, count), 0);
  EXPECT_EQ(dll.ReleaseVersionList(nullptr, 0), 0);

  char version[64] = {0};
  dll.GetCurrVersion("Scanner", "Neutral", version, sizeof version);
  EXPECT_STREQ(version, "4.52.1");
  int compare = 0;
  dll.CompareVersion(version, "4.53.0", &compare);
  EXPECT_LT(compare, 0);
  // A missing last part counts as zero, so 4.53 equals 4.53.0.
  dll.CompareVersion("4.53", "4.53.0", &compare);
  EXPECT_EQ(compare, 0);

  app_test::writeFile(folder + "pkg.bin", std::string(200000, 'p'));
  struct Progress {
    int calls = 0;
    int stopAt = 0;
  } progress;
  // Without captures the lambda converts to a plain function pointer, so its state has to travel
  // through param. A result other than 0 stops the download, and stopAt 0 lets it run to the end.
  auto onProgress = [](uint64_t total, uint64_t received, void* param) -> int {
    auto* p = static_cast<Progress*>(param);
    ++p->calls;
    EXPECT_EQ(total, 200000u);
    EXPECT_LE(received, total);
    return p->stopAt && p->calls >= p->stopAt ? 1 : 0;
  };
  EXPECT_EQ(dll.HttpDownload(("file://" + folder + "pkg.bin").c_str(), (folder + "got.exe").c_str(), onProgress,
                             &progress), 0);
  EXPECT_EQ(app_test::readFile(folder + "got.exe").size(), 200000u);
  // 200000 bytes are three full steps of 65536 and a rest of 3392, hence four calls.
  EXPECT_EQ(progress.calls, 4);  // 64 KiB steps
  // Stops at the second call, so part of the data has been received by then; neither the target
  // nor its ".part" file may remain.
  progress = Progress{0, 2};
  EXPECT_EQ(dll.HttpDownload(("file://" + folder + "pkg.bin").c_str(), (folder + "stopped.exe").c_str(),
                             onProgress, &progress), 7);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "stopped.exe")));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "stopped.exe.part")));
  EXPECT_EQ(dll.HttpDownload("https://example.invalid/pkg", (folder + "net.exe").c_str(), nullptr, nullptr), 6);

  EXPECT_EQ(dll.PostUserFeedback("Scanner", "Neutral", "feedback", "great", "me@example.org"), 0);
  EXPECT_EQ(dll.PostUserCloseInfo("Scanner", "Neutral"), 0);
  EXPECT_EQ(app_test::readFile(folder + "outbox.txt"),
            "PostUserFeedback|Scanner|Neutral|feedback|great|me@example.org\nPostUserCloseInfo|Scanner|Neutral\n");

  EXPECT_EQ(dll.Free(), 0);
  EXPECT_FALSE(dll.IsValid());
  EXPECT_EQ(dll.PostUserCloseInfo("Scanner", "Neutral"), 1);
  // Free leaves the object ready for another Load, which finds the copy still lying beside the
  // program.
  EXPECT_EQ(dll.Load(), 0);  // binds afresh
  EXPECT_TRUE(dll.IsValid());
}

}  // namespace
