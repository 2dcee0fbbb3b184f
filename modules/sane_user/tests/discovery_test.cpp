// Backend discovery over dll.d folders made by the test: which files name a backend, and its library path.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend_discovery.h"

namespace {

using ztsane::BackendEntry;
using ztsane::MachineNames;

// Turns small dll.d folders into lists of backend names and library paths and compares them with
// what is expected. Each table row is written into a temporary folder of its own, listed by
// ListBackends, and compared after both lists are sorted, because a directory gives its files in
// no fixed order. The machine names are passed in, so the expected paths do not depend on the
// computer running the tests; only the last test asks the real machine. The paths are compared as
// text, and the libraries need not exist.
const char kDebianPath[] = "/usr/lib/x86_64-linux-gnu/sane/libsane-";

// One entry of a dll.d folder: a file with its text, or a subfolder (text nullptr).
struct DllEntry {
  const char* name;
  const char* text;
};

struct DiscoveryCase {
  const char* what;
  std::vector<DllEntry> entries;
  MachineNames machine;
  std::vector<BackendEntry> expected;  // in any order
};

// Owns one folder for as long as the object lives, so files of one table row cannot show up in the
// next.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the unique name over the six X characters in place, so this must be a
    // writable array and not a pointer to a literal.
    char pattern[] = "/tmp/sane-user-dlld.XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::vector<BackendEntry> Discover(const DiscoveryCase& c, const std::string& dir) {
  for (const auto& e : c.entries) {
    std::string path = dir + "/" + e.name;
    if (!e.text) {
      mkdir(path.c_str(), 0755);
      // The inner file holds a name that would be accepted, so a listing that descended into
      // subfolders would return an entry and fail the row.
      std::ofstream(path + "/inner") << "wexasane\n";
      continue;
    }
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // ListBackends reads it.
    std::ofstream(path, std::ios::binary) << e.text;
  }
  std::vector<BackendEntry> found;
  // EXPECT rather than ASSERT, since the ASSERT macros return without a value and cannot be used
  // in a function that returns one.
  EXPECT_EQ(ztsane::ListBackends(dir, c.machine, found), 0u);
  std::sort(found.begin(), found.end());
  return found;
}

TEST(BackendDiscovery, DllDirectoryTable) {
  const MachineNames debian{"x86_64", "Debian"};
  const std::string wexa = std::string(kDebianPath) + "wexasane.so.1";
  // 308 characters before the newline. The string is declared ahead of the table because the row
  // keeps only its c_str() pointer.
  const std::string tooLong = "wexasane" + std::string(300, 'a') + "\n";
  const DiscoveryCase cases[] = {
      {"comment and empty lines before the name; later lines ignored",
       {{"wexasane", "# backend of the suite\n\nwexasane\nwexasane_other\n"}}, debian, {{"wexasane", wexa}}},
      {"a file naming wexasane2 is kept, net and xwexasane are not",
       {{"a", "wexasane2\n"}, {"b", "net\n"}, {"c", "xwexasane\n"}},
       debian,
       {{"wexasane2", std::string(kDebianPath) + "wexasane2.so.1"}}},
      {"a subfolder is skipped even when it holds a name", {{"sub", nullptr}}, debian, {}},
      {"trailing blanks, tabs and CR are trimmed", {{"w", "wexasane \t\r\n"}}, debian, {{"wexasane", wexa}}},
      {"a name without a final newline", {{"w", "#x\nwexasane"}}, debian, {{"wexasane", wexa}}},
      {"a line of blanks counts as empty", {{"w", "   \n\t\nwexasane\n"}}, debian, {{"wexasane", wexa}}},
      {"only comments and empty lines: no name", {{"w", "# wexasane\n\n"}}, debian, {}},
      {"an empty file: no name", {{"w", ""}}, debian, {}},
      {"names that could leave the library folder are refused",
       {{"a", "wexasane/../../tmp/evil\n"}, {"b", "wexasane x\n"}, {"c", " wexasane\n"}, {"d", "wexasane.so\n"}},
       debian,
       {}},
      {"a name too long for the path is refused", {{"w", tooLong.c_str()}},
       debian, {}},
      {"equal names in two files are both kept",
       {{"one", "wexasane\n"}, {"two", "wexasane\n"}},
       debian,
       {{"wexasane", wexa}, {"wexasane", wexa}}},
      {"mips64 gets the Debian folder mips64el",
       {{"w", "wexasane\n"}},
       {"mips64", "Kylin"},
       {{"wexasane", "/usr/lib/mips64el-linux-gnu/sane/libsane-wexasane.so.1"}}},
      {"NeoKylin keeps its backends in /usr/lib64/sane",
       {{"w", "wexasane\n"}},
       {"mips64", "NeoKylin"},
       {{"wexasane", "/usr/lib64/sane/libsane-wexasane.so.1"}}},
      {"another processor name is used as it is",
       {{"w", "wexasane\n"}},
       {"aarch64", "UOS"},
       {{"wexasane", "/usr/lib/aarch64-linux-gnu/sane/libsane-wexasane.so.1"}}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::vector<BackendEntry> expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Discover(c, dir.path()), expected) << c.what;
  }
}

TEST(BackendDiscovery, LibraryFolderCanBeGiven) {
  TempDir dir;
  std::ofstream(dir.path() + "/w") << "wexasane\n";
  std::vector<BackendEntry> found;
  ztsane::ListBackends(dir.path(), {"x86_64", "Debian"}, found, "/opt/build/lib");
  // Stops here if the count is wrong, since the next line indexes the first entry.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].second, "/opt/build/lib/libsane-wexasane.so.1");
}

// A folder that does not exist counts as an empty list, not as an error: the result is still 0.
TEST(BackendDiscovery, MissingFolderListsNothing) {
  std::vector<BackendEntry> found;
  EXPECT_EQ(ztsane::ListBackends("/nonexistent/dll.d", {"x86_64", "Debian"}, found), 0u);
  EXPECT_TRUE(found.empty());
}

TEST(BackendDiscovery, LongCommentLineDoesNotLeakIntoTheName) {
  // A comment longer than a line buffer must not have its tail taken for a backend name.
  TempDir dir;
  // The first line is 409 characters long and ends in a valid name, so getting wexasane instead of
  // wexasane2 would mean the tail of the comment was read as a line.
  std::ofstream(dir.path() + "/w") << "#" << std::string(400, 'x') << "wexasane\nwexasane2\n";
  EXPECT_EQ(ztsane::ReadBackendName(dir.path() + "/w"), "wexasane2");
}

TEST(BackendDiscovery, ThisMachineHasNames) {
  MachineNames names;
  ASSERT_EQ(ztsane::ReadMachineNames(names), 0u) << "arch or /etc/issue gave nothing";
  // The processor name becomes part of the library path, where a newline left over from reading it
  // would spoil the path.
  EXPECT_EQ(names.processor.find('\n'), std::string::npos);
  EXPECT_EQ(names.system.find(' '), std::string::npos);
}

}  // namespace
