// INI profiles: reading rules, first-match changes, refused texts, and rewrites that never leave a torn file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ZtIni.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under /tmp, removed with everything in it.
class TempFolder {
 public:
  // mkdtemp replaces the XXXXXX in place, so pattern must be a writable array and holds the real
  // name afterwards. On failure the path stays empty, which a test can check through path().
  TempFolder() {
    char pattern[] = "/tmp/ini_testXXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~TempFolder() {
    // The error_code overload keeps remove_all from throwing out of a destructor. The check for an
    // empty path skips the removal when no folder was made.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Names in the folder, to spot temporary files a rewrite left behind.
  std::vector<std::string> names() const {
    // The order of a directory listing is unspecified, so a test that expects several names has to
    // sort them first.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(path_)) found.push_back(entry.path().filename().string());
    return found;
  }

 private:
  std::string path_;
};

// Returns nullopt if the file cannot be opened and an empty string for an empty file, so a test
// can tell "not created" from "created empty".
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole content byte for byte. A failed write is not reported here; it shows up in
// the checks that follow.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Each value stands for one library call in the switch of the table test and decides which fields
// of an IniCase are used.
enum class Op { GetString, GetInt, SetString, SetInt, Search, RemoveKey, RenameSection, RemoveSection };

// One row of the table test: a file content, one call on it, and what the call must return, read
// and leave behind. Rows are filled by position, so a new field belongs at the end with a default
// value, as size has.
struct IniCase {
  const char* what;
  std::optional<std::string> before;  // file content; nullopt: no file
  Op op;
  std::string section;
  std::string key;
  std::string text;  // default of a text read, value of a text write, new name of a rename
  int number;        // default of an integer read, value of an integer write
  ZtResult result;
  // nullopt, written {} in the rows, means the text read is not checked.
  std::optional<std::string> read;   // text read, or an integer read as decimal text
  // {} and "" differ here: {} asks for an unchanged file, or for still no file, while "" asks for
  // a file that exists and is empty.
  std::optional<std::string> after;  // file content after the call; nullopt: exactly as before
  // Counts the terminating NUL: "hello" fits in 6, while 5 must give result 1 and an empty text.
  ZtUInt size = 256;                 // caller's buffer of a text read
};

std::string repeat(size_t n, char c) { return std::string(n, c); }

// Runs every row on a file of its own, then checks the result code, the text read and the exact
// bytes of the file. Result codes stand in the rows as plain numbers.
TEST(IniProfile, ReadingRulesFirstMatchesAndRefusedTexts) {
  // Two sections with the same name. Reads, searches and changes must stop at the first, so y
  // counts as absent.
  const std::string twoA = "[a]\nx=1\n[a]\ny=2\n";
  const std::string plain = "[s]\nk=v\n";
  const std::string longLine = "[a]\nk=" + repeat(2100, 'x') + "\n";
  // Values that would carry a key or a section if a long line were read in pieces.
  const std::string smuggledKey = "[a]\nk=" + repeat(2045, 'x') + "inj=evil\n";
  const std::string smuggledSection = "[a]\nk=" + repeat(2045, 'x') + "[admin]\nsecret=1\n";
  const std::vector<IniCase> cases = {
      // Reading rules.
      {"spaces around '=' stay in the key", "[s]\nk = v\n", Op::GetString, "s", "k", "D", 0, 0, "D", {}},
      {"spaces around '=' stay in the value", "[s]\nk = v\n", Op::GetString, "s", "k ", "D", 0, 0, " v", {}},
      {"later namesake section is never searched", twoA, Op::GetString, "a", "y", "D", 0, 0, "D", {}},
      {"text after ']' belongs to the section name", "[a] ; note\nk=v\n", Op::GetString, "a", "k", "D", 0, 0,
       "D", {}},
      {"name line without ']' opens a section nothing matches", "[a\nk=v\n", Op::GetString, "a", "k", "D", 0, 0,
       "D", {}},
      {"section match is case-sensitive", "[A]\nk=v\n", Op::GetString, "a", "k", "D", 0, 0, "D", {}},
      {"key match is case-sensitive", "[a]\nK=v\n", Op::GetString, "a", "k", "D", 0, 0, "D", {}},
      {"first duplicate key wins", "[a]\nk=1\nk=2\n", Op::GetString, "a", "k", "D", 0, 0, "1", {}},
      {"further '=' stay in the value", "[a]\nk=x=y\n", Op::GetString, "a", "k", "D", 0, 0, "x=y", {}},
      {"line without '=' is a key with an empty value", "[a]\nflag\n", Op::GetString, "a", "flag", "D", 0, 0,
       "", {}},
      {"'#' starts no comment", "[a]\n#k=3\n", Op::GetString, "a", "#k", "D", 0, 0, "3", {}},
      {"';' only in the first column starts a comment", "[a]\n;k=1\n ;k=2\n", Op::GetString, "a", " ;k", "D", 0,
       0, "2", {}},
      {"commented key is absent", "[a]\n;k=1\n", Op::GetString, "a", ";k", "D", 0, 0, "D", {}},
      {"CR LF line ends are cut", "[a]\r\nk=v\r\n", Op::GetString, "a", "k", "D", 0, 0, "v", {}},
      {"long line is read whole", longLine, Op::GetString, "a", "k", "D", 0, 0, repeat(2100, 'x'), {}, 4096},
      {"long value carries no key", smuggledKey, Op::Search, "a", "inj", "", 0, 1, {}, {}},
      {"long value reads back whole", smuggledKey, Op::GetString, "a", "k", "D", 0, 0,
       repeat(2045, 'x') + "inj=evil", {}, 4096},
      {"long value too large for the buffer gives 1, never a cut value", smuggledKey, Op::GetString, "a", "k", "D",
       0, 1, "", {}, 2048},
      {"long value opens no section", smuggledSection, Op::Search, "admin", "secret", "", 0, 1, {}, {}},
      {"the line after a long value stays in its section", smuggledSection, Op::GetString, "a", "secret", "D", 0,
       0, "1", {}},
      {"missing file gives the default and 9", std::nullopt, Op::GetString, "a", "k", "D", 0, 9, "D", {}},
      {"value that fits exactly", "[a]\nk=hello\n", Op::GetString, "a", "k", "D", 0, 0, "hello", {}, 6},
      {"value one byte too long is refused, never cut", "[a]\nk=hello\n", Op::GetString, "a", "k", "D", 0, 1, "",
       {}, 5},
      {"default too long is refused too", std::nullopt, Op::GetString, "a", "k", "abc", 0, 1, "", {}, 3},

      // Integer reads.
      {"integer: missing file gives the default and 9", std::nullopt, Op::GetInt, "a", "k", "", 42, 9, "42", {}},
      {"integer: missing key gives the default", "[a]\n", Op::GetInt, "a", "k", "", -5, 0, "-5", {}},
      {"integer: digits up to the first other character", "[a]\nk=12abc\n", Op::GetInt, "a", "k", "", 7, 0, "12",
       {}},
      {"integer: no digits gives 0, not the default", "[a]\nk=abc\n", Op::GetInt, "a", "k", "", 7, 0, "0", {}},
      {"integer: empty value gives 0", "[a]\nk=\n", Op::GetInt, "a", "k", "", 7, 0, "0", {}},
      {"integer: leading white space and sign", "[a]\nk= \t-7\n", Op::GetInt, "a", "k", "", 0, 0, "-7", {}},
      {"integer: plus sign", "[a]\nk=+5\n", Op::GetInt, "a", "k", "", 0, 0, "5", {}},
      {"integer: smallest value", "[a]\nk=-2147483648\n", Op::GetInt, "a", "k", "", 0, 0, "-2147483648", {}},
      {"integer: kept modulo 2^32", "[a]\nk=4294967295\n", Op::GetInt, "a", "k", "", 0, 0, "-1", {}},

      // Writes.
      {"set in a missing file creates it", std::nullopt, Op::SetString, "s", "k", "v", 0, 0, {}, "[s]\nk=v\n"},
      {"set appends to the first namesake section", twoA, Op::SetString, "a", "y", "3", 0, 0, {},
       "[a]\nx=1\ny=3\n[a]\ny=2\n"},
      {"set replaces the first duplicate key", "[a]\nk=1\nk=2\n", Op::SetString, "a", "k", "9", 0, 0, {},
       "[a]\nk=9\nk=2\n"},
      {"set adds a missing section at the end", "[a]\nx=1\n", Op::SetString, "b", "k", "v", 0, 0, {},
       "[a]\nx=1\n[b]\nk=v\n"},
      {"rewrite drops comments, blanks and lines before the first section", "pre=1\r\n; c\r\n[s]\r\n\r\n# x\r\nk = v\r\n",
       Op::SetString, "s", "n", "1", 0, 0, {}, "[s]\n# x=\nk = v\nn=1\n"},
      {"rewrite keeps a long line whole", longLine, Op::SetString, "a", "n", "1", 0, 0, {},
       "[a]\nk=" + repeat(2100, 'x') + "\nn=1\n"},
      {"set integer writes all eleven characters", "[a]\n", Op::SetInt, "a", "k", "", -2147483647 - 1, 0, {},
       "[a]\nk=-2147483648\n"},
      {"empty value", "[a]\n", Op::SetString, "a", "k", "", 0, 0, {}, "[a]\nk=\n"},
      {"'[' and ';' after the first character of a key", "[a]\n", Op::SetString, "a", "x[y;z", "v", 0, 0, {},
       "[a]\nx[y;z=v\n"},
      {"']' in a section name is kept", std::nullopt, Op::SetString, "a]b", "k", "v", 0, 0, {}, "[a]b]\nk=v\n"},
      {"']' in a section name reads back", "[a]b]\nk=v\n", Op::GetString, "a]b", "k", "D", 0, 0, "v", {}},
      {"long pair line is written whole", "[a]\n", Op::SetString, "a", "k", repeat(5000, 'v'), 0, 0, {},
       "[a]\nk=" + repeat(5000, 'v') + "\n"},
      {"long section line is written whole", plain, Op::SetString, repeat(2046, 's'), "k", "v", 0, 0, {},
       plain + "[" + repeat(2046, 's') + "]\nk=v\n"},

      // Refused writes: each would read back as other lines than the one written.
      {"key with LF", plain, Op::SetString, "s", "a\nb", "v", 0, 3, {}, {}},
      {"key with CR", plain, Op::SetString, "s", "a\rb", "v", 0, 3, {}, {}},
      {"value with LF", plain, Op::SetString, "s", "k", "x\n[evil]", 0, 3, {}, {}},
      {"value with CR", plain, Op::SetString, "s", "k", "x\r", 0, 3, {}, {}},
      {"key starting with '['", plain, Op::SetString, "s", "[x", "v", 0, 3, {}, {}},
      {"key starting with ';'", plain, Op::SetString, "s", ";x", "v", 0, 3, {}, {}},
      {"key with '='", plain, Op::SetString, "s", "a=b", "v", 0, 3, {}, {}},
      {"integer under a key starting with '['", plain, Op::SetInt, "s", "[x", "", 1, 3, {}, {}},
      {"section with LF", plain, Op::SetString, "s\n[t", "k", "v", 0, 3, {}, {}},
      {"section with CR", plain, Op::SetString, "s\r", "k", "v", 0, 3, {}, {}},
      {"rename to a name with LF", plain, Op::RenameSection, "s", "", "t\n[u", 0, 3, {}, {}},

      // Search.
      {"search finds a key of the first namesake", twoA, Op::Search, "a", "x", "", 0, 0, {}, {}},
      {"search ignores later namesakes", twoA, Op::Search, "a", "y", "", 0, 1, {}, {}},
      {"search in a missing file", std::nullopt, Op::Search, "a", "x", "", 0, 1, {}, {}},

      // Removal and renaming: first match only, always a rewrite.
      {"remove key takes the first duplicate", "[a]\nk=1\nk=2\nz=3\n", Op::RemoveKey, "a", "k", "", 0, 0, {},
       "[a]\nk=2\nz=3\n"},
      {"remove key from a missing file creates it empty", std::nullopt, Op::RemoveKey, "a", "k", "", 0, 0, {},
       ""},
      {"remove of an absent key still rewrites", "; c\n[a]\nx=1\n", Op::RemoveKey, "a", "nokey", "", 0, 0, {},
       "[a]\nx=1\n"},
      {"rename keeps pairs and place", "[a]\nx=1\n[b]\ny=2\n", Op::RenameSection, "a", "", "c", 0, 0, {},
       "[c]\nx=1\n[b]\ny=2\n"},
      {"rename onto an existing name", "[a]\nx=1\n[b]\ny=2\n", Op::RenameSection, "a", "", "b", 0, 0, {},
       "[b]\nx=1\n[b]\ny=2\n"},
      {"rename takes the first namesake only", "[a]\n[a]\nk=1\n", Op::RenameSection, "a", "", "c", 0, 0, {},
       "[c]\n[a]\nk=1\n"},
      {"rename in a missing file creates it empty", std::nullopt, Op::RenameSection, "a", "", "c", 0, 0, {}, ""},
      {"remove section leaves the later namesake", twoA, Op::RemoveSection, "a", "", "", 0, 0, {}, "[a]\ny=2\n"},
      {"remove section from a missing file creates it empty", std::nullopt, Op::RemoveSection, "a", "", "", 0, 0,
       {}, ""},
  };

  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  int index = 0;
  // Counts the files that should exist at the end. Rows that start without a file and must not
  // create one do not count.
  size_t filesLeft = 0;
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A separate file for each row keeps the result of one change from becoming the input of the
    // next.
    const std::string path = folder.file("case" + std::to_string(index++) + ".ini");
    // Without a before text nothing is written, so the call meets a missing file.
    if (c.before) writeFile(path, *c.before);
    const char* file = path.c_str();
    const char* section = c.section.c_str();
    const char* key = c.key.c_str();

    // No row expects 99, so an operation the switch does not handle fails the result check.
    ZtResult result = 99;
    std::string read;
    switch (c.op) {
      case Op::GetString: {
        // The buffer is exactly as large as the size passed, and is filled with '#' so that one
        // left unwritten does not look like an empty string.
        std::vector<ZtChar> buffer(c.size, '#');
        result = ZtBase_GetProfileString(file, section, key, c.text.c_str(), buffer.data(), c.size);
        // strnlen stops at the end of the buffer even if the call left no terminating NUL.
        read.assign(buffer.data(), strnlen(buffer.data(), c.size));
        break;
      }
      case Op::GetInt: {
        // A start value that no row expects, so a call that leaves the output alone is noticed.
        ZtUInt value = 0xDEADBEEF;
        result = ZtBase_GetProfileInt(file, section, key, c.number, &value);
        // The library hands integers back unsigned. The cast restores the sign, so 4294967295
        // compares as "-1".
        read = std::to_string(static_cast<int32_t>(value));
        break;
      }
      case Op::SetString: result = ZtBase_SetProfileString(file, section, key, c.text.c_str()); break;
      case Op::SetInt: result = ZtBase_SetProfileInt(file, section, key, c.number); break;
      case Op::Search: result = ZtBase_SearchProfileConfig(file, section, key); break;
      case Op::RemoveKey: result = ZtBase_RemoveProfileConfig(file, section, key); break;
      case Op::RenameSection: result = ZtBase_RenameProfileSection(file, section, c.text.c_str()); break;
      case Op::RemoveSection: result = ZtBase_RemoveProfileSection(file, section); break;
    }
    EXPECT_EQ(c.result, result);
    if (c.read) {
      EXPECT_EQ(*c.read, read);
    }
    // Checked for reads and refused writes too: they must leave the file as it was, and a read of
    // a missing file must not create it.
    EXPECT_EQ(c.after ? c.after : c.before, readFile(path));
    if (c.after || c.before) ++filesLeft;
  }
  // Every rewrite renamed its temporary file away.
  EXPECT_EQ(filesLeft, folder.names().size());
}

// All pairs are written before any is read back, so the test also shows that later changes,
// including those in a second section, leave earlier values alone.
TEST(IniProfile, WrittenValuesReadBackUnchanged) {
  TempFolder folder;
  const std::string path = folder.file("roundtrip.ini");
  // Keys and values at the edge of the format: outer spaces, '=' inside a value, bytes above 127,
  // an empty key, a leading '#' and an empty value.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"plain", "value"}, {" spaced ", " both sides "}, {"eq", "a=b=c"}, {"utf8", "扫描仪"}, {"", "empty key"},
      {"#hash", "#"},     {"empty", ""}};
  for (const auto& [key, value] : pairs) {
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_SetProfileString(path.c_str(), "sec", key.c_str(), value.c_str())) << key;
  }
  // Every round overwrites the same key with a limit or a sign change. The default 5 is not in the
  // list, so a value that was not stored cannot pass.
  for (int number : {0, -1, 2147483647, -2147483647 - 1}) {
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_SetProfileInt(path.c_str(), "num", "n", number));
    ZtUInt read = 0;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_GetProfileInt(path.c_str(), "num", "n", 5, &read));
    // -1 comes back as 4294967295 and has to be cast before it equals number.
    EXPECT_EQ(number, static_cast<int32_t>(read));
  }
  for (const auto& [key, value] : pairs) {
    char read[64] = "";
    // "D" is none of the stored values, so a key that was not found fails the comparison below.
    // This matters most for the pair with the empty value.
    EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_GetProfileString(path.c_str(), "sec", key.c_str(), "D", read, sizeof read));
    EXPECT_EQ(value, read) << key;
  }
}

// Each call gets exactly one bad argument, so a missing check of any single parameter shows up
// under its own label. The outputs and the folder are examined after all calls have run.
TEST(IniProfile, NullArgumentsAndZeroSizeAreRefused) {
  TempFolder folder;
  const std::string path = folder.file("null.ini");
  // Points into path, which therefore must not change while the calls below use it.
  const char* f = path.c_str();
  // The text and the 77 below mark the outputs: a refused call must not write even a default into
  // them.
  char buffer[16] = "untouched";
  ZtUInt value = 77;
  // The lambdas capture by reference and run in the loop after the table, so all of them share one
  // buffer and one value.
  const std::vector<std::pair<const char*, std::function<ZtResult()>>> calls = {
      {"GetProfileInt file", [&] { return ZtBase_GetProfileInt(nullptr, "s", "k", 1, &value); }},
      {"GetProfileInt section", [&] { return ZtBase_GetProfileInt(f, nullptr, "k", 1, &value); }},
      {"GetProfileInt key", [&] { return ZtBase_GetProfileInt(f, "s", nullptr, 1, &value); }},
      {"GetProfileInt value", [&] { return ZtBase_GetProfileInt(f, "s", "k", 1, nullptr); }},
      {"GetProfileString file", [&] { return ZtBase_GetProfileString(nullptr, "s", "k", "d", buffer, 16); }},
      {"GetProfileString section", [&] { return ZtBase_GetProfileString(f, nullptr, "k", "d", buffer, 16); }},
      {"GetProfileString key", [&] { return ZtBase_GetProfileString(f, "s", nullptr, "d", buffer, 16); }},
      {"GetProfileString default", [&] { return ZtBase_GetProfileString(f, "s", "k", nullptr, buffer, 16); }},
      {"GetProfileString value", [&] { return ZtBase_GetProfileString(f, "s", "k", "d", nullptr, 16); }},
      {"GetProfileString size 0", [&] { return ZtBase_GetProfileString(f, "s", "k", "d", buffer, 0); }},
      {"SetProfileInt file", [&] { return ZtBase_SetProfileInt(nullptr, "s", "k", 1); }},
      {"SetProfileInt section", [&] { return ZtBase_SetProfileInt(f, nullptr, "k", 1); }},
      {"SetProfileInt key", [&] { return ZtBase_SetProfileInt(f, "s", nullptr, 1); }},
      {"SetProfileString file", [&] { return ZtBase_SetProfileString(nullptr, "s", "k", "v"); }},
      {"SetProfileString section", [&] { return ZtBase_SetProfileString(f, nullptr, "k", "v"); }},
      {"SetProfileString key", [&] { return ZtBase_SetProfileString(f, "s", nullptr, "v"); }},
      {"SetProfileString value", [&] { return ZtBase_SetProfileString(f, "s", "k", nullptr); }},
      {"SearchProfileConfig file", [&] { return ZtBase_SearchProfileConfig(nullptr, "s", "k"); }},
      {"SearchProfileConfig section", [&] { return ZtBase_SearchProfileConfig(f, nullptr, "k"); }},
      {"SearchProfileConfig key", [&] { return ZtBase_SearchProfileConfig(f, "s", nullptr); }},
      {"RemoveProfileConfig file", [&] { return ZtBase_RemoveProfileConfig(nullptr, "s", "k"); }},
      {"RemoveProfileConfig section", [&] { return ZtBase_RemoveProfileConfig(f, nullptr, "k"); }},
      {"RemoveProfileConfig key", [&] { return ZtBase_RemoveProfileConfig(f, "s", nullptr); }},
      {"RenameProfileSection file", [&] { return ZtBase_RenameProfileSection(nullptr, "s", "t"); }},
      {"RenameProfileSection section", [&] { return ZtBase_RenameProfileSection(f, nullptr, "t"); }},
      {"RenameProfileSection new name", [&] { return ZtBase_RenameProfileSection(f, "s", nullptr); }},
      {"RemoveProfileSection file", [&] { return ZtBase_RemoveProfileSection(nullptr, "s"); }},
      {"RemoveProfileSection section", [&] { return ZtBase_RemoveProfileSection(f, nullptr); }},
  };
  for (const auto& [what, call] : calls) EXPECT_EQ(ZTBASE_ERR_INVALIDARG, call()) << what;
  EXPECT_STREQ("untouched", buffer);
  EXPECT_EQ(77u, value);
  // The writing calls were given this path as well; a refusal must come before any file is
  // created.
  EXPECT_FALSE(fs::exists(path));
}

TEST(IniProfile, FileThatCannotBeReadGivesDefaultAnd4) {
  TempFolder folder;
  // A folder opens for reading but every read fails: the file is there and unreadable.
  const std::string path = folder.file("folder.ini");
  // A folder is used because its reads fail for root too, which permission bits could not ensure.
  ASSERT_EQ(0, mkdir(path.c_str(), 0700));
  char text[16] = "";
  // An unreadable file still delivers the default, but with a code different from the one for a
  // missing file.
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtBase_GetProfileString(path.c_str(), "s", "k", "def", text, sizeof text));
  EXPECT_STREQ("def", text);
  ZtUInt value = 0;
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtBase_GetProfileInt(path.c_str(), "s", "k", 13, &value));
  EXPECT_EQ(13u, value);
  // Search answers just found or not found, so an unreadable file looks the same as an absent key.
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_SearchProfileConfig(path.c_str(), "s", "k"));
  // A change must not treat the unreadable path as an empty profile and put a new file in its
  // place.
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtBase_SetProfileString(path.c_str(), "s", "k", "v"));
  EXPECT_TRUE(fs::is_directory(path));
}

// Only regular files are profiles: a FIFO that nobody writes into, /dev/zero and /dev/urandom are
// refused at once (a read would wait for ever or grow without end), and a file above 16 MiB is
// refused with 5. Each gives the default, and a change leaves it as it was.
TEST(IniProfile, WhatIsNoSettingsFileIsRefusedAtOnce) {
  TempFolder folder;
  const std::string fifo = folder.file("pipe.ini");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const std::string big = folder.file("big.ini");
  // The text is a valid profile holding k=v, so a call that parsed the file in spite of its size
  // would return "v" and not "def".
  writeFile(big, "[s]\nk=v\n");
  // One byte above the limit: 16 << 20 is 16777216, and the file becomes 16777217 bytes long.
  ASSERT_EQ(0, truncate(big.c_str(), (16 << 20) + 1));  // sparse: costs no disk
  // Size and inode are kept for a comparison at the end. A rewrite through a renamed temporary
  // file would give the path a new inode even if the size stayed the same.
  struct stat before;
  ASSERT_EQ(0, stat(big.c_str(), &before));
  // The first three are refused for their kind and the last for its size, hence the two result
  // codes.
  const struct {
    std::string path;
    ZtResult result;
  } cases[] = {{fifo, ZTBASE_ERR_OPENFAIL},
               {"/dev/zero", ZTBASE_ERR_OPENFAIL},
               {"/dev/urandom", ZTBASE_ERR_OPENFAIL},
               {big, ZTBASE_ERR_MISMATCH}};
  // SIGALRM is not handled here, so it ends the whole test program and not just this test.
  alarm(30);  // a read that waits or never ends ends the test with SIGALRM
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    char text[16] = "";
    EXPECT_EQ(c.result, ZtBase_GetProfileString(c.path.c_str(), "s", "k", "def", text, sizeof text));
    EXPECT_STREQ("def", text);
    ZtUInt value = 0;
    EXPECT_EQ(c.result, ZtBase_GetProfileInt(c.path.c_str(), "s", "k", 13, &value));
    EXPECT_EQ(13u, value);
    EXPECT_EQ(ZTBASE_ERR_FAIL, ZtBase_SearchProfileConfig(c.path.c_str(), "s", "k"));
    // Changes must refuse with the same code as reads, since a change has to read the old content
    // first.
    EXPECT_EQ(c.result, ZtBase_SetProfileString(c.path.c_str(), "s", "k", "v"));
    EXPECT_EQ(c.result, ZtBase_RemoveProfileSection(c.path.c_str(), "s"));
  }
  // Cancels the pending alarm, which would otherwise hit a later test in the same process.
  alarm(0);
  // A change that would make a file too large to read back is refused the same way.
  const std::string grown = folder.file("grown.ini");
  // The value alone is 16777216 bytes, so the section line and the key push the new file over the
  // limit. The listing at the end shows that grown.ini was not created.
  EXPECT_EQ(ZTBASE_ERR_MISMATCH, ZtBase_SetProfileString(grown.c_str(), "s", "k", repeat(16 << 20, 'v').c_str()));
  struct stat after;
  ASSERT_EQ(0, stat(big.c_str(), &after));
  EXPECT_EQ(before.st_size, after.st_size);
  EXPECT_EQ(before.st_ino, after.st_ino);
  struct stat pipe;
  // lstat looks at the entry itself without opening it, so it cannot block on the pipe.
  ASSERT_EQ(0, lstat(fifo.c_str(), &pipe));
  EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
  // Sorted because the listing has no fixed order. Exactly these two names also means that no
  // temporary file was left.
  EXPECT_EQ((std::vector<std::string>{"big.ini", "pipe.ini"}), [&] {
    auto names = folder.names();
    std::sort(names.begin(), names.end());
    return names;
  }());
}

// A read stops a line at its first NUL byte, so a file holding one cannot be rewritten from what was
// read without cutting values, unclosing headers or dropping lines: every change refuses it with 4 and
// leaves every byte as it was, while reads still take what lies before the NUL.
TEST(IniProfile, ChangeToFileHoldingNulBytesIsRefusedAndLeavesIt) {
  // The content is a std::string because it carries NUL bytes that a C string would end at.
  struct NulCase {
    const char* what;
    std::string content;
  };
  // The lengths are given explicitly, as the constructor without one would stop at the first NUL.
  // They count the NULs: the first text is 8 bytes, one NUL and 12 more, which makes 21. Change
  // the number along with the text.
  const std::vector<NulCase> cases = {
      {"value", std::string("[s]\nk=va\0lue\nother=1\n", 21)},
      {"section header", std::string("[b\0x]\nk=1\n[s]\nk=2\n", 18)},
      {"line of NULs", std::string("[s]\nk=1\n\0\0\0\0\nz=2\n", 17)},
  };
  TempFolder folder;
  const std::string path = folder.file("nul.ini");
  // The changes aim at section s, or at a new section t, while one of the texts has its NUL in
  // another section. The refusal must therefore depend on the whole file and not on the part being
  // changed.
  const std::vector<std::pair<const char*, std::function<ZtResult()>>> changes = {
      {"SetProfileString", [&] { return ZtBase_SetProfileString(path.c_str(), "s", "k", "new"); }},
      {"SetProfileInt", [&] { return ZtBase_SetProfileInt(path.c_str(), "t", "n", 5); }},
      {"RemoveProfileConfig", [&] { return ZtBase_RemoveProfileConfig(path.c_str(), "s", "k"); }},
      {"RenameProfileSection", [&] { return ZtBase_RenameProfileSection(path.c_str(), "s", "r"); }},
      {"RemoveProfileSection", [&] { return ZtBase_RemoveProfileSection(path.c_str(), "s"); }},
  };
  for (const NulCase& c : cases) {
    // Guards the table itself: a wrong length that cuts the text before its NUL would turn the
    // case into an ordinary file.
    ASSERT_NE(std::string::npos, c.content.find('\0')) << c.what;
    for (const auto& [name, change] : changes) {
      // Written afresh for every change, so one that wrongly succeeded does not spoil the input of
      // the next.
      writeFile(path, c.content);
      EXPECT_EQ(ZTBASE_ERR_OPENFAIL, change()) << c.what << ", " << name;
      EXPECT_EQ(c.content, readFile(path)) << c.what << ", " << name;
    }
  }
  writeFile(path, cases[0].content);
  char text[16] = "";
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_GetProfileString(path.c_str(), "s", "k", "def", text, sizeof text));
  // The stored value is "va", a NUL and "lue"; the read ends at the NUL and still returns success.
  EXPECT_STREQ("va", text);
  EXPECT_EQ(std::vector<std::string>{"nul.ini"}, folder.names());
}

// Reading is forbidden while the folder stays writable, so a change that took the unreadable file
// for an empty one could still replace it and lose the key.
TEST(IniProfile, ChangeToUnreadableFileKeepsItsContent) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  TempFolder folder;
  const std::string path = folder.file("locked.ini");
  writeFile(path, "[s]\nkeep=1\n");
  ASSERT_EQ(0, chmod(path.c_str(), 0200));  // writable, not readable
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtBase_SetProfileString(path.c_str(), "s", "k", "v"));
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtBase_RemoveProfileSection(path.c_str(), "s"));
  // Read permission has to come back before readFile can look at the content.
  ASSERT_EQ(0, chmod(path.c_str(), 0600));
  EXPECT_EQ("[s]\nkeep=1\n", readFile(path));
}

// Covers two failures: a parent folder that does not exist, and a write that breaks off partway.
// In the second case the old file must survive byte for byte.
TEST(IniRewrite, FailedRewriteReturns4AndKeepsOldFile) {
  TempFolder folder;
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtBase_SetProfileString(folder.file("no/such/folder.ini").c_str(), "s", "k", "v"));

  // A file-size limit below the new content makes the write of the temporary file fail.
  const std::string path = folder.file("limited.ini");
  // 507 bytes in all, well below the limit set further down, so the old file itself is not
  // affected by it.
  const std::string old = "[s]\nk=" + repeat(500, 'o') + "\n";
  writeFile(path, old);
  // With its section line and key the new content has 1507 bytes and crosses the limit of 1024.
  const std::string big(1500, 'n');
  struct rlimit saved;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  struct rlimit small = saved;
  // Only the soft limit is lowered. An ordinary process may raise that again up to the hard limit,
  // but could not restore a lowered hard limit.
  small.rlim_cur = 1024;
  // By default SIGXFSZ kills the process. Ignored, it lets the write fail with an error that the
  // library can report.
  sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  ZtResult result = ZtBase_SetProfileString(path.c_str(), "s", "k", big.c_str());
  // The limit holds for the whole process, so it is lifted before the checks, which may write
  // output of their own.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, result);
  EXPECT_EQ(old, readFile(path));
  EXPECT_EQ(std::vector<std::string>{"limited.ini"}, folder.names());  // the temporary file is gone
}

// A rewrite that renames a new file into place would by itself lose the old mode and replace a
// link. Both must come out as if the file had been edited in place.
TEST(IniRewrite, KeepsPermissionsAndSymbolicLinks) {
  TempFolder folder;
  const std::string path = folder.file("mode.ini");
  writeFile(path, "[s]\nk=1\n");
  // Set by chmod, because the mode of a newly created file depends on the umask.
  ASSERT_EQ(0, chmod(path.c_str(), 0640));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_SetProfileString(path.c_str(), "s", "k", "2"));
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  // The mask drops the file type bits and keeps the permission and special bits.
  EXPECT_EQ(0640u, st.st_mode & 07777);

  const std::string link = folder.file("link.ini");
  ASSERT_EQ(0, symlink(path.c_str(), link.c_str()));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_SetProfileString(link.c_str(), "s", "k", "3"));
  // Both checks are needed: the link must still be a link, and the change must have reached the
  // file it points to.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ("[s]\nk=3\n", readFile(path));
}

// Kills a process that rewrites the file without pause and then compares the whole content. Either
// complete text is accepted, since the kill can fall before or after the rename.
TEST(IniRewrite, KilledWriterLeavesOldOrNewFileNeverATornOne) {
  TempFolder folder;
  const std::string path = folder.file("big.ini");
  // About 360 KB, so that one rewrite takes long enough to be killed in the middle of it.
  std::string body = "[big]\n";
  for (int i = 0; i < 4000; ++i) body += "key" + std::to_string(i) + "=" + repeat(80, 'a' + i % 26) + "\n";
  // The changing section stands last, so a file cut short would lack it. Both texts have the same
  // length, so the content has to be compared and not just the size.
  const std::string oldText = body + "[flip]\nstate=old\n";
  const std::string newText = body + "[flip]\nstate=new\n";
  writeFile(path, oldText);

  std::mt19937 rng(20240611u);  // fixed seed: the same kill moments on every run
  int tornNames = 0;
  for (int round = 0; round < 20; ++round) {
    pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
      // The child never leaves this loop, so it cannot return into the test or run the destructor
      // that removes the folder. Even rounds write "new" and odd ones "old".
      for (unsigned i = 0;; ++i) ZtBase_SetProfileString(path.c_str(), "flip", "state", i % 2 ? "old" : "new");
    }
    // Waits between 1 and about 41 ms, so the kills fall at different stages of a rewrite.
    usleep(1000 + rng() % 40000);
    // SIGKILL cannot be caught, so the writer gets no chance to clean up.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // Confirms that a signal ended the child and that it did not exit by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    std::optional<std::string> text = readFile(path);
    ASSERT_TRUE(text) << "round " << round;
    // ASSERT_TRUE is used because ASSERT_EQ would print both texts, some hundred kilobytes each,
    // on failure.
    ASSERT_TRUE(*text == oldText || *text == newText) << "round " << round << ": " << text->size() << " bytes";
    char state[8] = "";
    EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_GetProfileString(path.c_str(), "flip", "state", "", state, sizeof state));
    EXPECT_TRUE(std::string(state) == "old" || std::string(state) == "new");

    // A kill during a rewrite leaves its temporary file; the next round starts clean.
    for (const std::string& name : folder.names()) {
      if (name != "big.ini") {
        ++tornNames;
        fs::remove(folder.file(name));
      }
    }
  }
  // Recorded in the test report and not asserted: how many kills hit a rewrite depends on the
  // speed of the machine.
  RecordProperty("killed_mid_rewrite", tornNames);
}

// Sets the modification time of a file `seconds` into the past.
void ageFile(const std::string& path, int seconds) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  // utimensat sets access time and modification time together and expects them in this order; both
  // get the same value.
  times[1] = times[0];
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

// Concurrent writers, each in its own process, change one file key by key: every change survives.
TEST(IniRewrite, TwoProcessesChangingOneFileLoseNothing) {
  // Each change reads the file, alters it and renames a new one into place. Without a lock across
  // these steps both writers could start from the same content, and the later rename would drop
  // the key of the earlier one.
  TempFolder folder;
  const std::string path = folder.file("shared.ini");
  constexpr int kKeys = 300;
  std::vector<pid_t> children;
  // Both children are started before either is waited for, so that their changes overlap.
  for (int writer = 0; writer < 2; ++writer) {
    pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
      // Checks made in a child would not reach the parent's test result, so failures are counted
      // and passed on through the exit status.
      int failures = 0;
      for (int i = 0; i < kKeys; ++i) {
        // The writer number keeps the keys apart: writer 1 at step 7 writes w1_7. No change
        // overwrites another, and all 600 keys must be there at the end.
        const std::string key = "w" + std::to_string(writer) + "_" + std::to_string(i);
        failures += ZtBase_SetProfileInt(path.c_str(), "keys", key.c_str(), i) != ZTBASE_ERR_OK;
      }
      // _exit leaves without returning from the test body, whose TempFolder destructor would
      // delete the folder under the other writer. It also skips the exit handlers and output
      // buffers inherited from the parent.
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = -1;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int found = 0;
  for (int writer = 0; writer < 2; ++writer) {
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = "w" + std::to_string(writer) + "_" + std::to_string(i);
      ZtUInt value = 0;
      // The result is ignored on purpose: the default -1 equals no i, so a lost key simply is not
      // counted.
      ZtBase_GetProfileInt(path.c_str(), "keys", key.c_str(), -1, &value);
      found += static_cast<int>(value) == i;
    }
  }
  EXPECT_EQ(2 * kKeys, found);
  EXPECT_EQ(std::vector<std::string>{"shared.ini"}, folder.names());
}

// Writers killed during a change leave their temporary files; the next change removes those that
// are a minute old and unlocked, and nothing else.
TEST(IniRewrite, TemporaryFilesOfKilledWritersGoAtTheNextChange) {
  // Collects real leftovers by killing writers, makes them look old, adds files that must survive,
  // and then lets one single change do the cleaning.
  TempFolder folder;
  const std::string path = folder.file("big.ini");
  std::string body = "[big]\n";
  // Around 35 KB, which keeps a rewrite short and lets a hundred rounds finish quickly.
  for (int i = 0; i < 400; ++i) body += "key" + std::to_string(i) + "=" + repeat(80, 'a' + i % 26) + "\n";
  writeFile(path, body);
  std::mt19937 rng(20261217u);  // fixed seed: the same kill moments on every run
  for (int round = 0; round < 100; ++round) {
    pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
      for (unsigned i = 0;; ++i) ZtBase_SetProfileInt(path.c_str(), "flip", "state", static_cast<int>(i));
    }
    // The waits stay below 4.3 ms, so all rounds together normally take far less than a minute and
    // the leftovers are still too young for the following writers to remove.
    usleep(300 + rng() % 4000);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
  }
  int leftovers = 0;
  for (const std::string& name : folder.names()) {
    if (name == "big.ini") continue;
    ++leftovers;
    // 120 seconds is safely past the one-minute age at which an unlocked temporary file may go.
    ageFile(folder.file(name), 120);  // as if the next save came a few minutes later
  }
  // Only recorded, because the number depends on timing and may be zero on some machines.
  RecordProperty("leftovers_after_kills", leftovers);

  // What must stay: a young temporary file, an old one its writer still holds, and files of other names.
  const std::string young = folder.file("big.ini.tmp-0000aaaa");
  // Old enough to go, so only the lock taken below can save it.
  const std::string held = folder.file("big.ini.tmp-0000bbbb");
  // All three are old and unlocked, so their names must protect them: an ending of the right
  // length that is not hexadecimal, the temporary file of another profile, and a name with
  // something after the ending.
  const std::vector<std::string> foreign = {folder.file("big.ini.tmp-notours1"), folder.file("other.ini.tmp-0000cccc"),
                                            folder.file("big.ini.tmp-0000cccc.bak")};
  writeFile(young, "x");
  writeFile(held, "x");
  ageFile(held, 120);
  for (const std::string& f : foreign) {
    writeFile(f, "x");
    ageFile(f, 120);
  }
  // flock belongs to the open file description. A separate open of the same file conflicts with it
  // even inside this process, so no second process is needed to play the living writer.
  int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_LE(0, holder);
  ASSERT_EQ(0, flock(holder, LOCK_EX));

  ASSERT_EQ(ZTBASE_ERR_OK, ZtBase_SetProfileString(path.c_str(), "flip", "state", "done"));
  // Closing drops the lock, so it has to wait until the change and its cleaning are over.
  close(holder);
  // Listed in byte order to match the sorted names. The aged leftovers of the killed writers are
  // missing here, which is the proof that they were removed.
  std::vector<std::string> expected = {"big.ini", "big.ini.tmp-0000aaaa", "big.ini.tmp-0000bbbb",
                                       "big.ini.tmp-0000cccc.bak", "big.ini.tmp-notours1", "other.ini.tmp-0000cccc"};
  std::vector<std::string> names = folder.names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(expected, names);
  char state[8] = "";
  // The cleaning must not get in the way of the change that triggered it.
  EXPECT_EQ(ZTBASE_ERR_OK, ZtBase_GetProfileString(path.c_str(), "flip", "state", "", state, sizeof state));
  EXPECT_STREQ("done", state);
}

}  // namespace
