// Log files for a log manager: modules, file lists, export and delete, with honest results.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "paluxlog.h"

namespace {

// Checks the log-manager calls against a temporary log folder. The fixture points WEXA_LOG_DIR at
// that folder, so the product argument has no influence on where files are looked for, and most
// tests plant files there directly instead of logging. The helper here copies a returned list and
// releases it, which keeps the comparisons short; it turns a null list into an empty vector, so
// tests that expect null compare the raw pointer.
std::vector<std::string> texts(char** list) {
  std::vector<std::string> out;
  for (char** p = list; p && *p; ++p) out.emplace_back(*p);
  ReleaseStringList(list);
  return out;
}

class LogFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/logfilesXXXXXX";
    root_ = mkdtemp(tmpl);
    dir_ = root_ + "/logs/";
    // The folder is created here because planting files with ofstream does not create it.
    mkdir(dir_.c_str(), 0700);
    setenv("WEXA_LOG_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("WEXA_LOG_DIR");
    std::string cmd = "rm -rf '" + root_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ + name) << text; }
  std::string read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string root_, dir_;
};

TEST_F(LogFilesTest, ModulesAndTheirFiles) {
  write("app.log", "a\n");
  write("app.1.log", "b\n");
  write("backend.log", "c\n");
  // Neither this file nor the hidden one may show up as a module: one lacks the extension, the
  // other starts with a dot.
  write("notes.txt", "x");
  write(".hidden.log", "x");
  char folder[512];
  ASSERT_EQ(GetLogFileDir("", "", folder, sizeof folder), 0);
  EXPECT_EQ(std::string(folder), dir_);
  char small[4];
  EXPECT_EQ(GetLogFileDir("", "", small, sizeof small), 1);
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(texts(GetLogFileModuleList("", "")), (std::vector<std::string>{"app", "backend"}));
  // "app.1.log" comes first because '1' sorts before 'l'.
  EXPECT_EQ(texts(GetLogFileNameList("", "", "app")),
            (std::vector<std::string>{dir_ + "app.1.log", dir_ + "app.log"}));
  EXPECT_EQ(GetLogFileNameList("", "", "none"), nullptr);
  // From the log folder this path would lead to the real app.log, yet the slash alone makes the
  // call refuse it.
  EXPECT_EQ(GetLogFileNameList("", "", "../logs/app"), nullptr);
  ReleaseStringList(nullptr);
}

TEST_F(LogFilesTest, EmptyOrMissingFolderGivesNull) {
  EXPECT_EQ(GetLogFileModuleList("", ""), nullptr);
  setenv("WEXA_LOG_DIR", (root_ + "/missing").c_str(), 1);
  EXPECT_EQ(GetLogFileModuleList("", ""), nullptr);
}

TEST_F(LogFilesTest, ExportConcatenatesAndReportsFailures) {
  // Written in the opposite order to the export, so the result depends on the names and not on
  // creation time.
  write("app.log", "second\n");
  write("app.0.log", "first\n");
  const std::string out = root_ + "/export.log";
  EXPECT_EQ(ExportLogFile("", "", "app", out.c_str()), 0);
  EXPECT_EQ(read(out), "first\nsecond\n");
  EXPECT_EQ(ExportLogFile("", "", "none", out.c_str()), 9);
  EXPECT_EQ(ExportLogFile("", "", "app", (root_ + "/no/such/folder/x.log").c_str()), 4);
  // The temporary file would sit beside the destination, so its absence is checked under that
  // name.
  EXPECT_NE(access((root_ + "/no/such/folder/x.log.part").c_str(), F_OK), 0);
}

TEST_F(LogFilesTest, DeleteReportsWhatStays) {
  write("app.log", "x");
  write("scan.log", "y");
  EXPECT_EQ(DeleteLogFile("", "", "app"), 0);
  EXPECT_NE(access((dir_ + "app.log").c_str(), F_OK), 0);
  // A folder named like a log file cannot be unlinked: the failure is reported.
  mkdir((dir_ + "scan.old.log").c_str(), 0700);
  // "scan.log" sorts before "scan.old.log" and is deleted first; the later failure only changes
  // the result.
  EXPECT_EQ(DeleteLogFile("", "", "scan"), 1);
  EXPECT_NE(access((dir_ + "scan.log").c_str(), F_OK), 0);
}

TEST_F(LogFilesTest, WrittenRecordsAreListed) {
  PaluxLogHandle log = EnableLog(0, "Product", "app");
  // EnableLog creates no file, so this record is what makes the module appear in the list.
  ErrorLog(log, "value %d", 7);
  DisableLog(log);
  EXPECT_EQ(texts(GetLogFileModuleList("", "")), std::vector<std::string>{"app"});
}

}  // namespace
