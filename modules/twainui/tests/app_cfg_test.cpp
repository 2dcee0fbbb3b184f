// INI helpers: default.ini in the library's configuration folder (first save creating its folder, typed values, clamping) and config.ini.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app_cfg.h"
#include "ZtUtility.h"
#include "twainui_test_sandbox.h"
#include "twainui_test_util.h"

namespace {

using twainui_test::TempFolder;

// The sandbox's first.cfg moves the library's configuration folder; each test starts without it.
class DefaultIni : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(twainui_test::sandboxFolder().empty()) << "the tests run in a sandbox";
    std::error_code ignored;
    twainui_test::fs::remove_all(dataFolder(), ignored);
  }
  void TearDown() override {
    std::error_code ignored;
    twainui_test::fs::remove_all(dataFolder(), ignored);
  }
  std::string dataFolder() const { return twainui_test::sandboxFolder() + "data"; }
  std::string cfgFolder() const { return dataFolder() + "/Cfg/"; }
  std::string iniFile() const { return cfgFolder() + "default.ini"; }
  void writeIni(const std::string& text) {
    twainui_test::fs::create_directories(cfgFolder());
    twainui_test::writeFile(iniFile(), text);
  }
};

TEST_F(DefaultIni, ConfigPath) {
  char path[512];
  ASSERT_EQ(GetConfigPath(path, sizeof path), 0);
  EXPECT_EQ(std::string(path), cfgFolder());

  const unsigned exact = static_cast<unsigned>(cfgFolder().size() + 1);
  char* buffer = new char[exact];
  EXPECT_EQ(GetConfigPath(buffer, exact - 1), 1);
  EXPECT_EQ(GetConfigPath(buffer, exact), 0);
  delete[] buffer;
  EXPECT_EQ(GetConfigPath(nullptr, 10), 3);
  EXPECT_EQ(GetConfigPath(path, 0), 3);

  // HOME does not move it: the folder follows the suite's one rule, as config.ini's does.
  const std::string home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", "/nonexistent-home", 1);
  const int moved = GetConfigPath(path, sizeof path);
  setenv("HOME", home.c_str(), 1);
  ASSERT_EQ(moved, 0);
  EXPECT_EQ(std::string(path), cfgFolder());
  char suite[512];
  ASSERT_EQ(ZtBase_GetConfigPath(suite, sizeof suite), ZTBASE_ERR_OK);
  EXPECT_EQ(std::string(suite), cfgFolder());
}

TEST_F(DefaultIni, ReadsCreateNothingFirstSaveCreatesFolder) {
  EXPECT_EQ(getDefaultCfgValue("scan", "name", QString("fallback")), "fallback");
  EXPECT_EQ(getDefaultCfgValue("scan", "count", 42), 42);
  EXPECT_TRUE(getDefaultCfgValue("scan", "flag", true));
  EXPECT_FALSE(searchKeyName("scan", "name"));
  EXPECT_FALSE(twainui_test::fs::exists(dataFolder()));

  saveDefaultCfgValue("scan", "name", QString("value"));
  EXPECT_EQ(twainui_test::readFile(iniFile()), std::optional<std::string>("[scan]\nname=value\n"));
  EXPECT_EQ(getDefaultCfgValue("scan", "name", QString("fallback")), "value");
  EXPECT_TRUE(searchKeyName("scan", "name"));
}

TEST_F(DefaultIni, BooleansFromStoredText) {
  struct Case {
    const char* stored;
    bool read;
  };
  const Case cases[] = {{"-1", true}, {"abc", false}, {"0", false}, {"5", true}, {"", false}, {" 7x", true}};
  for (const Case& c : cases) {
    writeIni(std::string("[s]\nk=") + c.stored + "\n");
    EXPECT_EQ(getDefaultCfgValue("s", "k", !c.read), c.read) << c.stored;
  }
  saveDefaultCfgValue("s", "b", true);
  saveDefaultCfgValue("s", "c", false);
  EXPECT_EQ(getDefaultCfgValue("s", "b", 9), 1);
  EXPECT_EQ(getDefaultCfgValue("s", "c", 9), 0);
}

// Floats are truncated toward zero; outside the int range they stop at its bounds, NaN gives 0.
TEST_F(DefaultIni, FloatsClampedBeforeConversion) {
  struct Case {
    float value;
    const char* stored;
  };
  const Case cases[] = {
      {2.9f, "2"},
      {-2.9f, "-2"},
      {0.0f, "0"},
      {2147483520.0f, "2147483520"},  // the largest float below 2^31
      {2147483648.0f, "2147483647"},
      {1e20f, "2147483647"},
      {-2147483648.0f, "-2147483648"},
      {-1e20f, "-2147483648"},
      {std::numeric_limits<float>::infinity(), "2147483647"},
      {-std::numeric_limits<float>::infinity(), "-2147483648"},
      {std::nanf(""), "0"},
  };
  for (const Case& c : cases) {
    saveDefaultCfgValue("f", "v", c.value);
    EXPECT_EQ(twainui_test::readFile(iniFile()), std::optional<std::string>(std::string("[f]\nv=") + c.stored + "\n"))
        << c.value;
  }
}

TEST_F(DefaultIni, TextsAndIntegersRoundTrip) {
  const QString chinese = QString::fromUtf8("默认设置 – 扫描");
  saveDefaultCfgValue("界面", "名称", chinese);
  EXPECT_EQ(getDefaultCfgValue("界面", "名称", QString()), chinese);
  const std::string raw = twainui_test::readFile(iniFile()).value_or("");
  EXPECT_NE(raw.find("名称=默认设置 – 扫描"), std::string::npos);  // stored as UTF-8

  saveDefaultCfgValue("n", "i", -123);
  EXPECT_EQ(getDefaultCfgValue("n", "i", 0), -123);
  saveDefaultCfgValue("n", "i", static_cast<int>(-2147483647 - 1));
  EXPECT_EQ(getDefaultCfgValue("n", "i", 0), -2147483647 - 1);

  // The longest line the profile reader takes whole fits the 2048-byte read area.
  writeIni("[t]\nfits=" + std::string(2047 - 5, 'y') + "\n");
  EXPECT_EQ(getDefaultCfgValue("t", "fits", QString("def")), QString(2042, 'y'));
}

// A save that cannot be stored says so: with a file where the configuration folder should be (which no
// permission lets anyone, root included, write below), every typed save answers false; once the folder
// can be made, each answers true.
TEST_F(DefaultIni, SavesThatCannotBeStoredAnswerFalse) {
  twainui_test::fs::create_directories(dataFolder());
  twainui_test::writeFile(dataFolder() + "/Cfg", "not a folder");
  const std::vector<std::pair<const char*, std::function<bool()>>> saves = {
      {"text", [] { return saveDefaultCfgValue("s", "t", QString("v")); }},
      {"int", [] { return saveDefaultCfgValue("s", "i", 7); }},
      {"float", [] { return saveDefaultCfgValue("s", "f", 2.5f); }},
      {"bool", [] { return saveDefaultCfgValue("s", "b", true); }},
  };
  for (const auto& [what, save] : saves) EXPECT_FALSE(save()) << what;
  twainui_test::fs::remove(dataFolder() + "/Cfg");
  for (const auto& [what, save] : saves) EXPECT_TRUE(save()) << what;
  EXPECT_EQ(getDefaultCfgValue("s", "i", 0), 7);
}

TEST_F(DefaultIni, SectionsSearchAndRemove) {
  writeIni("[s]\na=1\n[s]\nb=2\n[o]\nc=3\n");
  EXPECT_TRUE(searchKeyName("s", "a"));
  EXPECT_FALSE(searchKeyName("s", "b"));  // only the first section of a name is searched
  EXPECT_TRUE(removeSection("o"));
  EXPECT_FALSE(searchKeyName("o", "c"));
  EXPECT_TRUE(searchKeyName("s", "a"));
}

// config.ini lies in the suite's configuration folder, which "first.cfg" beside the program can move: a copy
// of this test program with its own first.cfg runs the probe below against a scratch folder.
// Two processes saving settings into default.ini at once: the profile functions' lock keeps every save.
TEST_F(DefaultIni, ConcurrentSaversLoseNothing) {
  constexpr int kKeys = 150;
  std::vector<pid_t> children;
  for (int saver = 0; saver < 2; ++saver) {
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
      for (int i = 0; i < kKeys; ++i)
        saveDefaultCfgValue("keys", ("s" + std::to_string(saver) + "_" + std::to_string(i)).c_str(), i);
      _exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = -1;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int found = 0;
  for (int saver = 0; saver < 2; ++saver)
    for (int i = 0; i < kKeys; ++i)
      found += getDefaultCfgValue("keys", ("s" + std::to_string(saver) + "_" + std::to_string(i)).c_str(), -1) == i;
  EXPECT_EQ(2 * kKeys, found);
}

TEST(ConfigIni, SavesIntoSuiteConfigFolder) {
  if (getenv("TWAINUI_CONFIG_PROBE")) {  // inside the copy
    EXPECT_EQ(getCfgValue("global", "language", QString("chinese")), "chinese");
    EXPECT_EQ(getCfgValue("global", "count", 3), 3);
    saveCfgValue("global", "language", QString::fromUtf8("中文"));
    saveCfgValue("global", "count", -7);
    saveCfgValue("global", "flag", true);
    EXPECT_EQ(getCfgValue("global", "language", QString()), QString::fromUtf8("中文"));
    EXPECT_EQ(getCfgValue("global", "count", 0), -7);
    EXPECT_TRUE(getCfgValue("global", "flag", false));
    return;
  }
  TempFolder scratch;
  const std::string copy = scratch.file("twainui_data_tests");
  twainui_test::fs::copy_file(twainui_test::fs::read_symlink("/proc/self/exe"), copy);
  twainui_test::writeFile(scratch.file("first.cfg"), "[constraints]\nlocal_data_path=" + scratch.file("data") + "\n");
  int status = -1;
  const std::string output = twainui_test::runCommand(
      "TWAINUI_CONFIG_PROBE=1 TWAINUI_TEST_SANDBOX='" + scratch.path() + "/' '" + copy + "' --gtest_filter=ConfigIni.SavesIntoSuiteConfigFolder 2>&1", &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(twainui_test::readFile(scratch.file("data/Cfg/config.ini")),
            std::optional<std::string>("[global]\nlanguage=中文\ncount=-7\nflag=1\n"));
}

}  // namespace
