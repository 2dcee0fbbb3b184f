// Tests of the configuration functions: model names, the scheme file chosen, the text handed out.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "app_cfg.h"
#include "config_apply.h"
#include "gb_json.h"
#include "twainui_test_util.h"

namespace {

using twainui_test::Held;

// A device that answers only the product-id option.
uint32_t g_productId = 0;
int g_productIdReads = 0;
SANE_Status answerProductId(SANE_Handle, SANE_Int option, SANE_Action action, void* value, SANE_Int*) {
  if (option != SANE_IO_DEV_PID || action != SANE_ACTION_GET_VALUE) return SANE_STATUS_UNSUPPORTED;
  ++g_productIdReads;
  memcpy(value, &g_productId, sizeof g_productId);
  return SANE_STATUS_GOOD;
}

std::string configFolder() {
  char folder[512];
  EXPECT_EQ(GetConfigPath(folder, sizeof folder), 0);
  return folder;
}

// Writes a scheme file whose current scheme is `current`.
void writeSchemeFile(const std::string& path, const char* current) {
  Held<gb::scanner_cfg> cfg(new gb::scanner_cfg());
  Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
  scheme->set_value("mode", "24", 2);
  ASSERT_TRUE(cfg->add_scheme(scheme.get(), current));
  ASSERT_TRUE(cfg->select_scheme(current));
  ASSERT_EQ(cfg->save(path.c_str()), 0);
}

std::string takeText(char* text) {
  std::string copy = text ? text : "(null)";
  delete[] text;
  return copy;
}

TEST(ConfigApply, ModelNames) {
  struct Case {
    const char* device;
    uint32_t productId;
    const char* model;
  };
  const Case cases[] = {
      {"ABC xyz", 0x1A2B, "ABC 1a2b"},
      {"ABC", 0x1A2B, "ABC 1a2b"},
      {"ABC xyz", 0, "ABC xyz"},
      {"WexaScan WS-7160 - 1", 0x7160, "WexaScan 7160"},
      {"A/B ../x", 0, "A_B .._x"},  // one file name inside the folder, whatever the device says
      {"../../etc x", 0x10, ".._.._etc 10"},
  };
  for (const Case& c : cases) EXPECT_EQ(ModelNameOf(c.device, c.productId), c.model) << c.device;
}

TEST(ConfigApply, TheModelsSchemeFileIsLoadedAndItsCurrentSchemeNamed) {
  const std::string folder = configFolder();
  SANEAPI api{};
  api.sane_control_option_api = &answerProductId;
  int handle = 0;
  struct Case {
    const char* device;
    uint32_t productId;
    const char* file;
    const char* scheme;
  };
  const Case cases[] = {
      {"ABC xyz", 0x1A2B, "ABC 1a2b.cfg", "with id"},
      {"ABC", 0x1A2B, "ABC 1a2b.cfg", "with id"},
      {"ABC xyz", 0, "ABC xyz.cfg", "without id"},
  };
  // The first apply makes the folder.
  g_productId = 0;
  takeText(ApplyCurrentConfig("nothing yet", &handle, &api));
  writeSchemeFile(folder + "ABC 1a2b.cfg", "with id");
  writeSchemeFile(folder + "ABC xyz.cfg", "without id");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    g_productId = c.productId;
    const int reads = g_productIdReads;
    EXPECT_EQ(takeText(ApplyCurrentConfig(c.device, &handle, &api)), c.scheme);
    EXPECT_EQ(g_productIdReads, reads + 1);
    // The text handed out is the loaded file's content.
    const std::string content = takeText(GetConfigContent());
    Held<gb::scanner_cfg> reread(new gb::scanner_cfg());
    ASSERT_EQ(reread->load_mem(content.c_str(), true), 0);
    EXPECT_EQ(reread->get_current_scheme_name(), c.scheme);
  }
}

TEST(ConfigApply, MissingFileOrSilentDeviceGivesTheDefaultScheme) {
  SANEAPI silent{};  // no control_option: the product id stays 0
  const std::string expected = "默认设置";
  EXPECT_EQ(takeText(ApplyCurrentConfig("No Such Device", nullptr, &silent)), expected);
  EXPECT_EQ(takeText(ApplyCurrentConfig("No Such Device", nullptr, nullptr)), expected);
  EXPECT_EQ(ApplyCurrentConfig(nullptr, nullptr, nullptr), nullptr);
  // The file was not created.
  EXPECT_FALSE(twainui_test::readFile(configFolder() + "No Such Device.cfg").has_value());
}

TEST(ConfigApply, GivenTextIsAppliedWithoutTouchingTheLoadedFile) {
  SANEAPI api{};
  takeText(ApplyCurrentConfig("Given Test", nullptr, &api));
  const std::string before = takeText(GetConfigContent());
  Held<gb::scanner_cfg> other(new gb::scanner_cfg());
  Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
  other->add_scheme(scheme.get(), "given");
  other->select_scheme("given");
  EXPECT_EQ(ApplyGivenConfig(other->to_text(true).c_str(), nullptr, &api), 0);
  {
    // A text that is not a scheme file leaves a copy in "err_cfg.txt" of the working folder.
    twainui_test::TempFolder scratch;
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    EXPECT_EQ(ApplyGivenConfig("not base64 at all", nullptr, &api), 0);
    EXPECT_TRUE(twainui_test::readFile(scratch.file("err_cfg.txt")).has_value());
    EXPECT_EQ(chdir(previous), 0);
    free(previous);
  }
  EXPECT_EQ(ApplyGivenConfig(nullptr, nullptr, &api), -1);
  EXPECT_EQ(takeText(GetConfigContent()), before);
}

// An old single scheme file in the folder is converted once, before the device's own file is loaded.
TEST(ConfigApply, TheOldSchemeFileIsConvertedFirst) {
  const std::string folder = configFolder();
  takeText(ApplyCurrentConfig("make the folder", nullptr, nullptr));
  const std::string old =
      "{\"Old Model\":{\"x\":{\"cur_sel\":1},\"s0\":{\"scheme\":\"A\",\"opts\":[]},"
      "\"s1\":{\"scheme\":\"B\",\"opts\":[{\"name\":\"分辨率\",\"value\":\"300\"}]}}}";
  gb::base64 codec;
  twainui_test::writeFile(folder + "scanner.schm", codec.encode(old.data(), old.size(), (unsigned)-1, true));
  SANEAPI api{};
  EXPECT_EQ(takeText(ApplyCurrentConfig("Old Model", nullptr, &api)), "B");
  EXPECT_FALSE(twainui_test::readFile(folder + "scanner.schm").has_value());
  EXPECT_TRUE(twainui_test::readFile(folder + "Old Model.cfg").has_value());
}

TEST(ConfigApply, TextsCarryFourSpareZeroBytes) {
  char* text = CopyText("abc");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(memcmp(text, "abc\0\0\0\0", 7), 0);
  delete[] text;
}

}  // namespace
