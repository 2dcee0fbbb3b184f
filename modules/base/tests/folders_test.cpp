// Folders, files and names: path pieces, size refusals, folder creation, module names and the user's folders.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "ZtUtility.h"

namespace {

namespace fs = std::filesystem;

// Runs the folder, file and name calls on the real file system and compares them with what the
// system itself reports: the password database, /proc/self/exe, the loader and xdg-user-dir. The
// tests change state that the whole process shares, namely the environment, the working directory
// and a first.cfg beside the program. TempFolder, ScopedEnv and FirstCfgGuard make such changes in
// the constructor and undo them in the destructor, so they are undone even when an ASSERT leaves a
// test early. Many tests also pass a size one byte too small and check that the buffer keeps its
// old text.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/folders_testXXXXXX";
    // mkdtemp fills in the X's in place. An empty path means that no folder was made, and callers
    // can test for it.
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~TempFolder() {
    // With an error code remove_all reports failure without throwing its file system error, which
    // must not leave a destructor.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Sets an environment variable for the life of the object (unset when `value` is null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    // Copied at once, because the pointer from getenv may no longer be valid after setenv or
    // unsetenv.
    if (old) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An unset variable and an empty one are different: an empty old value is set again, a missing
    // one is removed.
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Replaces the whole file, so nothing of an earlier, longer text remains.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Returns the home folder with exactly one '/' added when it lacks one: "/root" becomes "/root/".
// Without a password entry the result is "/". It does not read HOME, so tests may change that
// variable freely.
std::string passwordHome() {
  struct passwd* entry = getpwuid(getuid());
  std::string home = entry && entry->pw_dir ? entry->pw_dir : "";
  if (home.empty() || home.back() != '/') home += '/';
  return home;
}

// Resolves symbolic links, and gives an empty string when the path does not exist.
std::string realPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : "";
}

using PathPieceFn = ZtResult (*)(const ZtChar*, ZtChar*, ZtUInt);

TEST(PathName, PiecesOfAPath) {
  struct Case {
    const char* fn;
    PathPieceFn call;
    const char* input;
    ZtResult result;
    const char* output;  // text given back when result is 0
  };
  // The name and path calls need a '/' and fail without one, while an empty name after the last
  // '/' is a success. The prefix and suffix calls look for a dot only behind the last '/', so
  // "/a.b/c" has no suffix and is its own prefix. StandardiseFileName shortens runs of '/' and
  // leaves "." and ".." alone.
  const Case cases[] = {
      {"GetFileName", ZtBase_GetFileName, "/a/b.txt", 0, "b.txt"},
      {"GetFileName", ZtBase_GetFileName, "b.txt", 1, nullptr},
      {"GetFileName", ZtBase_GetFileName, "/a/", 0, ""},
      {"GetFileName", ZtBase_GetFileName, "/usr/lib/libWexaBase.so.1", 0, "libWexaBase.so.1"},
      {"GetFilePath", ZtBase_GetFilePath, "/a/b.txt", 0, "/a/"},
      {"GetFilePath", ZtBase_GetFilePath, "b.txt", 1, nullptr},
      {"GetFilePath", ZtBase_GetFilePath, "/", 0, "/"},
      {"GetFilePath", ZtBase_GetFilePath, "a/b/", 0, "a/b/"},
      {"GetFilePrefix", ZtBase_GetFilePrefix, "/a.b/c", 0, "/a.b/c"},
      {"GetFilePrefix", ZtBase_GetFilePrefix, "/a/c.tar.gz", 0, "/a/c.tar"},
      {"GetFilePrefix", ZtBase_GetFilePrefix, "name", 0, "name"},
      {"GetFilePrefix", ZtBase_GetFilePrefix, "/a/.rc", 0, "/a/"},
      {"GetFileSuffix", ZtBase_GetFileSuffix, "/a.b/c", 1, nullptr},
      {"GetFileSuffix", ZtBase_GetFileSuffix, "/a/c.tar.gz", 0, "gz"},
      {"GetFileSuffix", ZtBase_GetFileSuffix, "name", 1, nullptr},
      {"GetFileSuffix", ZtBase_GetFileSuffix, "/a/c.", 0, ""},
      {"StandardiseFileName", ZtBase_StandardiseFileName, "//a///b/", 0, "/a/b/"},
      {"StandardiseFileName", ZtBase_StandardiseFileName, "", 0, ""},
      {"StandardiseFileName", ZtBase_StandardiseFileName, "a/./../b", 0, "a/./../b"},
      {"StandardiseFileName", ZtBase_StandardiseFileName, "a//b//", 0, "a/b/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fn) + "('" + c.input + "')");
    char buffer[64];
    // Without this fill, a call that wrote into the buffer and then failed would go unnoticed.
    memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(c.result, c.call(c.input, buffer, sizeof buffer));
    if (c.result != 0) {
      EXPECT_EQ('#', buffer[0]);  // a refusal leaves the buffer alone
      continue;
    }
    EXPECT_STREQ(c.output, buffer);
    // Exactly the text and its terminator fit; one byte less is refused and writes nothing.
    const ZtUInt exact = static_cast<ZtUInt>(strlen(c.output) + 1);
    char tight[64];
    EXPECT_EQ(0u, c.call(c.input, tight, exact));
    // An empty output needs just 1 byte, and one less would be size 0, which is refused with a
    // different result.
    if (exact > 1) {
      memset(tight, '#', sizeof tight);
      EXPECT_EQ(1u, c.call(c.input, tight, exact - 1));
      EXPECT_EQ('#', tight[0]);
    }
  }
}

TEST(Folders, BufferSizeRefusals) {
  char path[8] = "keep";
  // "/tmp/" has five characters, so 5 bytes lack room for the terminator and 6 are enough.
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetTmpPath(path, 5));
  EXPECT_STREQ("keep", path);
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_GetTmpPath(path, 6));
  EXPECT_STREQ("/tmp/", path);

  const std::regex uuidForm("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  char uuid[40] = "keep";
  // A UUID in this form has 36 characters: 32 digits and 4 hyphens. It needs 37 bytes.
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetUuid(uuid, 36));
  EXPECT_STREQ("keep", uuid);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetUuid(uuid, 37));
  EXPECT_TRUE(std::regex_match(uuid, uuidForm)) << uuid;
  char other[37];
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetUuid(other, sizeof other));
  EXPECT_STRNE(uuid, other);

  struct TmpNameCase {
    const char* suffix;
    const char* pattern;
  };
  // U stands for the UUID and is replaced below. A null suffix and an empty one both give a name
  // without a dot.
  const TmpNameCase names[] = {{nullptr, "/tmp/U"}, {"", "/tmp/U"}, {"png", "/tmp/U\\.png"}};
  for (const TmpNameCase& c : names) {
    std::string pattern = std::regex_replace(c.pattern, std::regex("U"),
                                             "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    char name[64];
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetTmpFileName(c.suffix, name, sizeof name));
    EXPECT_TRUE(std::regex_match(name, std::regex(pattern))) << name;
  }
  char name[300] = "keep";
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetTmpFileName("png", name, 45));  // "/tmp/" + 36 + ".png" needs 46
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_GetTmpFileName("png", name, 46));
  // The name is built in 256 bytes: a suffix that does not fit is refused even with a large buffer.
  const std::string longSuffix(214, 's');
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_GetTmpFileName(std::string(213, 's').c_str(), name, sizeof name));
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetTmpFileName(longSuffix.c_str(), name, sizeof name));
}

TEST(Folders, NullArgumentsAndZeroSizeAreRefused) {
  char buffer[16] = "untouched";
  // The lambdas give calls with different parameters one common shape. They share one buffer, so
  // the single check after the loop covers each of them.
  const std::vector<std::pair<const char*, std::function<ZtResult()>>> calls = {
      {"GetTmpPath", [&] { return ZtBase_GetTmpPath(nullptr, 16); }},
      {"GetTmpPath size 0", [&] { return ZtBase_GetTmpPath(buffer, 0); }},
      {"GetCurrentDir", [&] { return ZtBase_GetCurrentDir(nullptr, 16); }},
      {"SetCurrentDir", [&] { return ZtBase_SetCurrentDir(nullptr); }},
      {"CreateDir", [&] { return ZtBase_CreateDir(nullptr); }},
      {"DeleteDir", [&] { return ZtBase_DeleteDir(nullptr); }},
      {"DeleteFile", [&] { return ZtBase_DeleteFile(nullptr); }},
      {"GetModuleName", [&] { return ZtBase_GetModuleName(nullptr, nullptr, 16); }},
      {"GetModuleName size 0", [&] { return ZtBase_GetModuleName(nullptr, buffer, 0); }},
      {"GetUuid", [&] { return ZtBase_GetUuid(nullptr, 37); }},
      {"GetTmpFileName", [&] { return ZtBase_GetTmpFileName("x", nullptr, 64); }},
      {"GetDocumentsPath", [&] { return ZtBase_GetDocumentsPath(nullptr, 16); }},
      {"GetProcessName", [&] { return ZtBase_GetProcessName(buffer, 0); }},
      {"GetFilePath", [&] { return ZtBase_GetFilePath(nullptr, buffer, 16); }},
      {"GetConfigPath", [&] { return ZtBase_GetConfigPath(nullptr, 16); }},
      {"GetAppConfigPath", [&] { return ZtBase_GetAppConfigPath("App", nullptr, 16); }},
      {"GetAppConfigPath without name", [&] { return ZtBase_GetAppConfigPath(nullptr, buffer, 16); }},
      {"GetAppConfigPath empty name", [&] { return ZtBase_GetAppConfigPath("", buffer, 16); }},
      {"GetLogFilePath", [&] { return ZtBase_GetLogFilePath(buffer, 0); }},
      {"GetFileName", [&] { return ZtBase_GetFileName("/a", nullptr, 16); }},
      {"GetFilePrefix", [&] { return ZtBase_GetFilePrefix(nullptr, buffer, 16); }},
      {"GetFileSuffix", [&] { return ZtBase_GetFileSuffix("a.b", buffer, 0); }},
      {"StandardiseFileName", [&] { return ZtBase_StandardiseFileName(nullptr, buffer, 16); }},
  };
  for (const auto& [what, call] : calls) EXPECT_EQ(ZTBASE_ERR_INVALIDARG, call()) << what;
  EXPECT_STREQ("untouched", buffer);
}

TEST(Folders, CreateDirMakesEveryMissingParent) {
  TempFolder work;
  ASSERT_FALSE(work.path().empty());
  // The working directory belongs to the whole process, so it is kept here and put back at the
  // end.
  char saved[PATH_MAX];
  ASSERT_NE(nullptr, getcwd(saved, sizeof saved));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_SetCurrentDir(work.path().c_str()));
  char cwd[512];
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_GetCurrentDir(cwd, sizeof cwd));
  // The current folder is reported with links resolved and with a trailing '/'. The expected path
  // is resolved as well, in case /tmp is itself a link.
  EXPECT_EQ(realPath(work.path()) + "/", cwd);

  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_CreateDir("a/b/c/"));
  EXPECT_TRUE(fs::is_directory("a/b/c"));
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_CreateDir("a/b/c/"));  // existing folders are fine
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_CreateDir((work.path() + "/p/q").c_str()));  // absolute, no trailing '/'
  EXPECT_TRUE(fs::is_directory(work.path() + "/p/q"));

  writeFile("a/file", "x");
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtBase_CreateDir("a/file/d/"));  // a file where a folder should be
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_CreateDir(std::string(512, 'x').c_str()));  // beyond the 511-byte area

  // DeleteDir removes empty folders only; "a" still holds "b" and "file".
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_DeleteDir("a"));  // not empty
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_DeleteDir("a/b/c"));
  EXPECT_FALSE(fs::exists("a/b/c"));
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_DeleteFile("a/file"));
  // The file is gone after the first call, and deleting a missing file counts as a failure.
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_DeleteFile("a/file"));

  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_SetCurrentDir("no/such/folder"));
  // Must come before `work` goes out of scope, since its destructor removes the folder the process
  // is standing in.
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_SetCurrentDir(saved));
}

TEST(Folders, ModuleAndProcessNames) {
  char process[64];
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetProcessName(process, sizeof process));
  // Ties the test to the name of its program: building it under another name breaks this check and
  // those on "base_tests" below.
  EXPECT_STREQ("base_tests", process);
  char tight[10] = "keep";
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetProcessName(tight, 10));  // "base_tests" needs 11
  EXPECT_STREQ("keep", tight);

  char exe[PATH_MAX];
  // A null address asks for the program itself.
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetModuleName(nullptr, exe, sizeof exe));
  EXPECT_EQ(realPath("/proc/self/exe"), exe);
  // "/base_tests" has 11 characters.
  EXPECT_EQ("/base_tests", std::string(exe).substr(strlen(exe) - 11));

  // An address inside the library gives the library's file as the loader loaded it.
  void* inLibrary = dlsym(RTLD_DEFAULT, "ZtBase_GetUuid");
  ASSERT_NE(nullptr, inLibrary);
  char library[PATH_MAX];
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetModuleName(inLibrary, library, sizeof library));
  // Both sides are resolved, because the loader may have opened the library through a link or a
  // relative path.
  EXPECT_EQ(realPath(WEXABASE_LIBRARY_PATH), realPath(library));
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetModuleName(inLibrary, library, 4));

  int onStack = 0;
  // A stack address lies in no loaded file, so there is no name to return.
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetModuleName(&onStack, library, sizeof library));
}

// user-dirs.dirs as xdg-user-dirs-update writes it, with the documents line given.
std::string userDirsFile(const std::string& documentsLines) {
  // The documents lines are inserted as they are, so each must bring its own line end. Other
  // folders stand before and after them, so the reader has to choose by key and not by position.
  return "# This file is written by xdg-user-dirs-update\n"
         "# If you want to change or add directories, just edit the line you're\n"
         "# interested in. All local changes will be retained on the next run.\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n" +
         documentsLines + "XDG_MUSIC_DIR=\"$HOME/Music\"\n";
}

// The shell's "command -v" exits with 0 only when it finds the program.
bool haveXdgUserDir() { return system("command -v xdg-user-dir >/dev/null 2>&1") == 0; }

// The documents folder xdg-user-dir reports for the current $HOME, as a name below $HOME with a
// trailing '/'; nullopt when it lies elsewhere.
std::optional<std::string> xdgDocumentsName(const std::string& home) {
  // The child process inherits the environment, so it sees the HOME that the caller has set.
  FILE* pipe = popen("xdg-user-dir DOCUMENTS", "r");
  if (!pipe) return std::nullopt;
  char line[1024] = "";
  bool got = fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  if (!got) return std::nullopt;
  std::string folder(line);
  if (!folder.empty() && folder.back() == '\n') folder.pop_back();
  // The '/' is part of the comparison: with home "/tmp/x", the folder "/tmp/xy/D" is rejected, as
  // is "/tmp/x" itself, while "/tmp/x/Work/Papers" goes on and becomes "Work/Papers/".
  if (folder.compare(0, home.size() + 1, home + "/") != 0) return std::nullopt;
  std::string name = folder.substr(home.size() + 1);
  if (name.empty()) return std::nullopt;
  if (name.back() != '/') name += '/';
  return name;
}

TEST(Folders, DocumentsFolderFromUserDirs) {
  struct Case {
    const char* what;
    std::optional<std::string> userDirs;  // nullopt: no file
    const char* name;                     // expected folder below the home folder
    bool sameAsXdg;                       // xdg-user-dir names the same folder below $HOME
  };
  // The name from the file is always joined to the home folder, even when it is absolute:
  // "/srv/papers" becomes "srv/papers/" below home. A missing file, a missing line or a line
  // naming home itself falls back to "Documents/".
  const Case cases[] = {
      {"localised name", userDirsFile("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"), "Dokumente/", true},
      {"trailing '/' is not doubled", userDirsFile("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\n"), "Dokumente/",
       true},
      {"nested folder", userDirsFile("XDG_DOCUMENTS_DIR=\"$HOME/Work/Papers\"\n"), "Work/Papers/", true},
      {"last documents line wins",
       userDirsFile("XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"\n"), "Second/", true},
      {"absolute folder is still taken below home", userDirsFile("XDG_DOCUMENTS_DIR=\"/srv/papers\"\n"),
       "srv/papers/", false},
      {"documents line naming home itself", userDirsFile("XDG_DOCUMENTS_DIR=\"$HOME\"\n"), "Documents/", false},
      {"no documents line", userDirsFile(""), "Documents/", false},
      {"no user-dirs file", std::nullopt, "Documents/", false},
  };
  // Without the tool the expected names are still checked; only the comparison with it is left
  // out.
  const bool compareXdg = haveXdgUserDir();
  const std::string home = passwordHome();
  ScopedEnv noConfigHome("XDG_CONFIG_HOME", nullptr);  // xdg-user-dir would look there first
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder fakeHome;
    // Declared after fakeHome and so destroyed first: HOME is back to its old value before the
    // folder is removed.
    ScopedEnv homeVar("HOME", fakeHome.path().c_str());
    if (c.userDirs) {
      fs::create_directories(fakeHome.path() + "/.config");
      writeFile(fakeHome.path() + "/.config/user-dirs.dirs", *c.userDirs);
    }
    char path[512];
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetDocumentsPath(path, sizeof path));
    // The folder lies below the password-database home, not below $HOME.
    EXPECT_EQ(home + c.name, path);
    if (compareXdg && c.sameAsXdg) {
      EXPECT_EQ(c.name, xdgDocumentsName(fakeHome.path()));
    }

    char tight[512] = "keep";
    // strlen leaves out the terminator, so this size is exactly one byte too small. The array
    // itself is large; only the stated size is short.
    EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetDocumentsPath(tight, static_cast<ZtUInt>(strlen(path))));
    EXPECT_STREQ("keep", tight);
  }
}

// Moves a first.cfg beside the test program out of the way and puts it back at the end.
class FirstCfgGuard {
 public:
  explicit FirstCfgGuard(const std::string& path) : path_(path), aside_(path + ".aside") {
    // The rename fails when there is no first.cfg, and moved_ then records that nothing has to be
    // put back.
    moved_ = rename(path_.c_str(), aside_.c_str()) == 0;
  }
  ~FirstCfgGuard() {
    // Removes the file the test wrote, which would otherwise stay behind when there was none at
    // the start.
    unlink(path_.c_str());
    if (moved_) rename(aside_.c_str(), path_.c_str());
  }

 private:
  std::string path_;
  std::string aside_;
  bool moved_ = false;
};

TEST(Folders, FirstCfgRelocatesConfigAndLogFolders) {
  char exe[512];
  char exeFolder[512];
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetModuleName(nullptr, exe, sizeof exe));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetFilePath(exe, exeFolder, sizeof exeFolder));
  // The file must lie beside the program, so an installation in a read-only folder skips the test
  // rather than failing it.
  if (access(exeFolder, W_OK) != 0) GTEST_SKIP() << "cannot write first.cfg beside " << exe;
  const std::string firstCfg = std::string(exeFolder) + "first.cfg";
  FirstCfgGuard guard(firstCfg);

  // Without a data path the folder is a hidden one in the home folder, named after the running
  // program.
  const std::string homeForm = passwordHome() + ".base_tests/";
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nullopt: no first.cfg
    std::string folder;                  // expected, before "Cfg/" or "Log/"
  };
  // Only a non-empty local_data_path in the [constraints] section moves the folders, and a missing
  // trailing '/' is added.
  const Case cases[] = {
      {"no first.cfg", std::nullopt, homeForm},
      {"data path without trailing '/'", "[constraints]\nlocal_data_path=/data/scan\n", "/data/scan/"},
      {"data path with trailing '/'", "[constraints]\nlocal_data_path=/data/scan/\n", "/data/scan/"},
      {"empty data path", "[constraints]\nlocal_data_path=\n", homeForm},
      {"key in another section", "[other]\nlocal_data_path=/data/scan\n", homeForm},
  };
  // $HOME does not move the folders: the password database names the home folder.
  ScopedEnv homeVar("HOME", "/nonexistent-home");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous row's file, so that the row without content finds none. The answers must
    // follow these changes within one process, so the library cannot keep the first one it read.
    unlink(firstCfg.c_str());
    if (c.content) writeFile(firstCfg, *c.content);
    char cfg[512];
    char log[512];
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetConfigPath(cfg, sizeof cfg));
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetLogFilePath(log, sizeof log));
    EXPECT_EQ(c.folder + "Cfg/", cfg);
    EXPECT_EQ(c.folder + "Log/", log);
    // A library's own folder follows the same rule under its fixed name.
    char app[512];
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetAppConfigPath("WexaScan", app, sizeof app));
    // The given name matters only in the home form, as in ".WexaScan/". Under a data path it is
    // not used, and the result is "/data/scan/Cfg/", the same folder as for the program.
    EXPECT_EQ((c.folder == homeForm ? passwordHome() + ".WexaScan/" : c.folder) + "Cfg/", app);

    char tight[512] = "keep";
    EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetConfigPath(tight, static_cast<ZtUInt>(strlen(cfg))));
    EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_GetLogFilePath(tight, static_cast<ZtUInt>(strlen(log))));
    // One check serves both refusals, since they were given the same buffer.
    EXPECT_STREQ("keep", tight);
  }
}

}  // namespace
