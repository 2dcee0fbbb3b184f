// Tests of the old scheme file's conversion: per-device files, renames, and hostile files kept in the folder.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dev_que.h"
#include "gb_json.h"
#include "model_from_pid.h"
#include "product_config_data.h"
#include "twainui_test_util.h"

namespace {

using twainui_test::Held;
using twainui_test::TempFolder;
namespace fs = twainui_test::fs;

const std::string kFragment = product_config::kModelSeriesFragment;

// The old file is stored as base64 text, so every test builds plain JSON and passes it through
// here before it reaches the disk.
std::string b64(const std::string& text) {
  gb::base64 codec;
  return codec.encode(text.data(), text.size(), (unsigned)-1, true);
}

// Holds the same two functions the DevQue tests below check alone: trans_number rewrites a value
// in place, title_2_name returns the option name for a title.
gb::scanner_cfg::_update_func updateFunctions() {
  return {dev_que::trans_number, dev_que::title_2_name, "", nullptr};
}

// One device entry: {"x":{"cur_sel":N}, "s0":{"scheme":..., "opts":[...]}, ...}.
std::string deviceEntry(int cur_sel, const std::vector<std::pair<std::string, std::string>>& schemes) {
  // The member with cur_sel has to come first, since the conversion refuses a device whose first
  // member lacks it. Names and opts are pasted in unescaped, so opts must already be a JSON array
  // and a quote in a name would break the text. cur_sel 0 with one scheme {"S", "[]"} gives
  // {"x":{"cur_sel":0},"s0":{"scheme":"S","opts":[]}}.
  std::string text = "{\"x\":{\"cur_sel\":" + std::to_string(cur_sel) + "}";
  for (size_t i = 0; i < schemes.size(); ++i)
    text += ",\"s" + std::to_string(i) + "\":{\"scheme\":\"" + schemes[i].first + "\",\"opts\":" + schemes[i].second + "}";
  return text + "}";
}

// The configuration folder "Cfg" inside a scratch folder whose other content must stay untouched.
class OldFileConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = root_.file("Cfg");
    fs::create_directory(folder_);
    // A marker beside the folder: HostileFilesStayInsideFolder aims its paths at it and checks
    // that it is unchanged.
    twainui_test::writeFile(root_.file("outside.bin"), "outside data");
    old_file_ = folder_ + "/scanner.schm";
  }

  // Replaces the old file with the given JSON and runs the update on it. False means the file as a
  // whole could not be converted. A refused device still gives true, so tests must also look at
  // the folder to see whether scanner.schm was renamed to scanner.schm_bk.
  bool convert(const std::string& json_text) {
    twainui_test::writeFile(old_file_, b64(json_text));
    gb::scanner_cfg::_update_func functions = updateFunctions();
    return gb::scanner_cfg::update(old_file_.c_str(), &functions);
  }

  std::vector<std::string> names() const { return twainui_test::namesIn(folder_); }

  // The converted scheme file of one device, loaded.
  gb::scanner_cfg* load(const std::string& name) const {
    // The caller owns the returned object and wraps it in Held. The result of load_file is not
    // checked here; a file that did not load shows up later, when the expected scheme is not
    // found.
    gb::scanner_cfg* cfg = new gb::scanner_cfg();
    cfg->load_file((folder_ + "/" + name).c_str());
    return cfg;
  }

  std::string decoded(const std::string& name) const {
    gb::base64 codec;
    // A missing file is read as empty text, so the caller's comparison fails instead of an empty
    // optional being dereferenced.
    const std::string text = twainui_test::readFile(folder_ + "/" + name).value_or("");
    return codec.decode(text.data(), text.size());
  }

  TempFolder root_;
  std::string folder_;
  std::string old_file_;
};

TEST_F(OldFileConversion, DeviceBecomesSchemeFile) {
  ASSERT_TRUE(convert("{\"dev\":" +
                      deviceEntry(1, {{"A", "[]"}, {"B", "[{\"name\":\"分辨率\",\"value\":\"300\"}]"}}) + "}"));
  EXPECT_EQ(names(), (std::vector<std::string>{"dev.cfg", "scanner.schm_bk"}));
  // Scheme names are stored as the hex of their UTF-8 bytes: 41 is "A", 42 is "B", and the long
  // key is 默认设置, an empty default scheme the conversion adds. cur takes over cur_sel 1. The
  // resolution 300 is 0x12C, written as four bytes with the lowest first: 2C010000.
  EXPECT_EQ(decoded("dev.cfg"),
            "{\"global\":{\"ver\":\"4.52\",\"cur\":1},\"41\":{},\"42\":{\"resolution\":\"2C010000\"},"
            "\"E9BB98E8AEA4E8AEBEE7BDAE\":{}}");
}

TEST_F(OldFileConversion, OptionRecordsTranslated) {
  struct Case {
    const char* record;
    const char* stored;  // printed scheme values
  };
  // Whole numbers become 32-bit little-endian words, so 128 is 80000000. Fractional options are
  // fixed point with 16 fraction bits: 1.5 * 65536 = 98304 = 0x00018000, stored as 00800100, and
  // -10.25 gives 0xFFF5C000, stored as 00C0F5FF. Numbers beyond the range stop at 0x7FFFFFFF.
  // Other text keeps its UTF-8 bytes. An unknown title loses its leading spaces and becomes the
  // option name itself.
  const Case cases[] = {
      {"{\"name\":\" 黑白图像阈值\",\"value\":\"128\"}", "{\"binary-threshold\":\"80000000\"}"},
      {"{\"name\":\"伽马值\",\"value\":\"1.5\"}", "{\"gamma\":\"00800100\"}"},
      {"{\"name\":\"自动纠偏\",\"value\":\"true\"}", "{\"is-anti-skew\":\"01000000\"}"},
      {"{\"name\":\"自动纠偏\",\"value\":\"false\"}", "{\"is-anti-skew\":\"00000000\"}"},
      {"{\"name\":\"颜色模式\",\"value\":\"灰度\"}", "{\"mode\":\"E781B0E5BAA6\"}"},
      {"{\"name\":\"自动搓纸强度\",\"value\":\"true\"}", "{\"is-auto-strength\":\"01000000\"}"},
      {"{\"name\":\"  新标题\",\"value\":\"x\"}", "{\"新标题\":\"78\"}"},
      {"{\"name\":\"扫描区域左侧（mm）\",\"value\":\"-10.25\"}", "{\"tl-x\":\"00C0F5FF\"}"},
      {"{\"name\":\"分辨率\",\"value\":\"99999999999\"}", "{\"resolution\":\"FFFFFF7F\"}"},  // clamped
      {"{\"name\":\"伽马值\",\"value\":\"1e30\"}", "{\"gamma\":\"FFFFFF7F\"}"},          // clamped
      {"{\"name\":\"分辨率\"}", "{}"},                                                 // no value: skipped
      {"{\"name\":\"a/b\",\"value\":\"1\"}", "{}"},                                    // not an option name
      {"[1]", "{}"},
  };
  for (const Case& c : cases) {
    // Each case needs an empty folder: a dev.cfg left by the case before would not be overwritten,
    // and its old content would be checked instead.
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    ASSERT_TRUE(convert(std::string("{\"dev\":") + deviceEntry(0, {{"S", std::string("[") + c.record + "]"}}) + "}"))
        << c.record;
    Held<gb::scanner_cfg> cfg(load("dev.cfg"));
    Held<gb::sane_config_schm> scheme(cfg->get_scheme("S"));
    ASSERT_NE(scheme.get(), nullptr) << c.record;
    // The whole scheme is compared, so a skipped record has to leave exactly {} and no
    // half-translated entry. The conversion still returns true for such records.
    EXPECT_EQ(scheme->to_text_stream(false, false), c.stored) << c.record;
  }
}

TEST(DevQue, TitlesToNames) {
  struct Case {
    const char* title;
    const char* name;
  };
  const Case cases[] = {
      {"恢复默认设置", "restore"},
      {"对折模式", "fold-type"},
      {"黑白图像反色输出（正常颜色为：0-黑色；1-白色）", "reverse-bw"},
      {"灰度或黑白图像 - 除色", "filter"},
      {"搓纸阈值", "feed-strength-value"},
      {"   背面旋转180°", "is-rotate-bkg-180"},
      {"unknown", "unknown"},
      {"", ""},
  };
  // A title without a translation comes back unchanged, and leading spaces do not prevent a match.
  for (const Case& c : cases) EXPECT_STREQ(dev_que::title_2_name(c.title, nullptr), c.name) << c.title;
}

TEST(DevQue, ValueKinds) {
  struct Case {
    const char* name;
    const char* text;
    std::string bytes;
  };
  // The byte strings are built with an explicit length because they contain NUL bytes; without it
  // "\x2C\x01\x00\x00" would end after two bytes. 0.5 is 0x8000 and 297 is 0x01290000 in fixed
  // point with 16 fraction bits. The text option paper passes through unchanged, even when its
  // value reads "True".
  const Case cases[] = {
      {"resolution", "300", std::string("\x2C\x01\x00\x00", 4)},
      {"brightness", "-1", std::string("\xFF\xFF\xFF\xFF", 4)},
      {"feed-strength-value", "0.5", std::string("\x00\x80\x00\x00", 4)},
      {"br-y", "297", std::string("\x00\x00\x29\x01", 4)},
      {"is-split", "true", std::string("\x01\x00\x00\x00", 4)},
      {"paper", "A4", "A4"},
      {"paper", "True", "True"},
  };
  for (const Case& c : cases) {
    // trans_number replaces the text by its bytes in the same string, so each case works on its
    // own copy.
    std::string value = c.text;
    dev_que::trans_number(c.name, value, nullptr);
    EXPECT_EQ(value, c.bytes) << c.name << " " << c.text;
  }
}

// Converted device names and the scheme file each one gets, built from the product's data.
TEST_F(OldFileConversion, FirmNamesGiveModelFiles) {
  const std::string maker = product_config::kMaker.old_name_start;
  const std::string first = product_config::kFirstOem.old_name_start;
  const std::string second = product_config::kSecondOem.old_name_start;
  // The letters are made into strings first, because adding a plain char to a string literal would
  // move the pointer instead of joining text.
  const std::string series(1, product_config::kSeriesLetter);
  const std::string suffix(1, product_config::kStemSuffixLetter);
  struct Case {
    std::string old_name;
    std::string file;
  };
  // A firm's name start is replaced by its new prefix, and the product id after the fragment
  // chooses the model. For the maker, 1060 gives the series letter, "100" and " - 1060". For the
  // second OEM, 3450 gives the letter, the middle digits 45, the suffix letter and " - 3450". Ids
  // in the fixed rows take their model from the table instead. A maker name without the fragment
  // has an empty id and ends in "00 - ". A name of no known firm is kept if it is plain ASCII.
  const Case cases[] = {
      {maker + " " + kFragment + "1060", product_config::kMaker.new_name_prefix + series + "100 - 1060.cfg"},
      {maker + " " + kFragment + product_config::kMakerFixedRows[0].pid,
       product_config::kMaker.new_name_prefix + std::string(product_config::kMakerFixedRows[0].model) + ".cfg"},
      {first + kFragment + "5000", product_config::kFirstOem.new_name_prefix +
                                       std::string(product_config::kFirstOemModelPrefix) + "5000 - 5000.cfg"},
      {first + kFragment + product_config::kFirstOemFixedRows[2].pid,
       product_config::kFirstOem.new_name_prefix + std::string(product_config::kFirstOemFixedRows[2].model) + " - " +
           product_config::kFirstOemFixedRows[2].pid + ".cfg"},
      {second + " " + kFragment + "3450", product_config::kSecondOem.new_name_prefix + series + "45" + suffix +
                                              " - 3450.cfg"},
      {second + kFragment + product_config::kSecondOemFixedRows[0].pid,
       product_config::kSecondOem.new_name_prefix + std::string(product_config::kSecondOemFixedRows[0].model) + ".cfg"},
      {maker + " without fragment", product_config::kMaker.new_name_prefix + series + "00 - .cfg"},
      {"扫描仪", ".cfg"},  // first byte of 128 or above, no firm
      {"plain-dev", "plain-dev.cfg"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    ASSERT_TRUE(convert("{\"" + c.old_name + "\":" + deviceEntry(0, {{"S", "[]"}}) + "}")) << c.old_name;
    EXPECT_EQ(names(), (std::vector<std::string>{c.file, "scanner.schm_bk"})) << c.old_name;
  }
}

// Ids shorter than the digits a model is built from must give a shortened name and not be read
// past their end. For "34" only the second digit is there to use, for "3" none is. A null id
// counts as an empty one.
TEST(ModelFromPid, ShortProductIds) {
  EXPECT_EQ(updater::zt_model_from_pid(""), std::string(1, product_config::kSeriesLetter) + "00 - ");
  EXPECT_EQ(updater::pnr_model_from_pid("3"), std::string(1, product_config::kSeriesLetter) +
                                                   product_config::kStemSuffixLetter + " - 3");
  EXPECT_EQ(updater::pnr_model_from_pid("34"), std::string(1, product_config::kSeriesLetter) + "4" +
                                                    product_config::kStemSuffixLetter + " - 34");
  EXPECT_EQ(updater::mk_model_from_pid(nullptr), std::string(product_config::kFirstOemModelPrefix) + " - ");
}

TEST_F(OldFileConversion, ExtraDataFileInsideFolder) {
  const std::string extra = folder_ + "/gamma.dat";
  // The record is binary data with a fixed length, so the comparison at the end also shows that
  // nothing was cut off or added.
  const std::string record(1312, '\x7E');
  twainui_test::writeFile(extra, record);
  ASSERT_TRUE(convert("{\"dev\":" +
                      deviceEntry(0, {{"S", "[{\"name\":\"启用色调曲线\",\"value\":\"true\",\"extra\":\"" + extra +
                                                "\"}]"}}) +
                      "}"));
  // The data file is renamed with _bk just like the old scheme file once its content has been
  // taken over.
  EXPECT_EQ(names(), (std::vector<std::string>{"dev.cfg", "gamma.dat_bk", "scanner.schm_bk"}));
  Held<gb::scanner_cfg> cfg(load("dev.cfg"));
  Held<gb::sane_config_schm> scheme(cfg->get_scheme("S"));
  std::string data;
  // The file's content is kept as a second entry beside the option, under the option's name with
  // _data added.
  EXPECT_TRUE(scheme->get_config("is-custom-gamma_data", data));
  EXPECT_EQ(data, record);
}

TEST_F(OldFileConversion, BrokenDeviceKeepsOldFile) {
  struct Case {
    std::string device_value;
  };
  const Case cases[] = {
      {"{\"x\":{\"other\":1},\"s\":{\"scheme\":\"A\",\"opts\":[]}}"},  // first member JSON without cur_sel
      {"{\"x\":{\"cur_sel\":0},\"s\":{\"opts\":[]}}"},                // scheme without name
      {"{\"x\":{\"cur_sel\":0},\"s\":{\"scheme\":\"A\"}}"},           // scheme without opts
      {"{\"x\":{\"cur_sel\":0},\"s\":\"not json\"}"},                 // scheme member that is no JSON
  };
  for (const Case& c : cases) {
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    // One refused device does not fail the run, so the result is true here.
    ASSERT_TRUE(convert("{\"bad\":" + c.device_value + ",\"good\":" + deviceEntry(0, {{"A", "[]"}}) + "}"))
        << c.device_value;
    // The good device is converted and the bad one gets no file, not even a partial one. The old
    // file keeps its name, because it is still the only place that holds the bad device's schemes.
    EXPECT_EQ(names(), (std::vector<std::string>{"good.cfg", "scanner.schm"})) << c.device_value;
  }
}

TEST_F(OldFileConversion, FilesThatAreNotConverted) {
  twainui_test::writeFile(old_file_, "");
  gb::scanner_cfg::_update_func functions = updateFunctions();
  // An empty old file counts as success, but there was nothing to convert and it is not renamed.
  EXPECT_TRUE(gb::scanner_cfg::update(old_file_.c_str(), &functions));
  EXPECT_EQ(names(), (std::vector<std::string>{"scanner.schm"}));

  // Text that is not complete JSON fails the whole update and leaves the old file as it was.
  EXPECT_FALSE(convert("{\"dev\":"));
  EXPECT_EQ(names(), (std::vector<std::string>{"scanner.schm"}));
  EXPECT_FALSE(gb::scanner_cfg::update((folder_ + "/missing.schm").c_str(), &functions));

  // A device without members is done: nothing to write for it.
  EXPECT_TRUE(convert("{\"dev\":{}}"));
  EXPECT_EQ(names(), (std::vector<std::string>{"scanner.schm_bk"}));
}

// A scheme file that exists holds schemes saved since an earlier, partly failed conversion.
TEST_F(OldFileConversion, NeverOverwritesSchemeFiles) {
  // The bad device keeps scanner.schm from being renamed, which is what makes a second run over
  // the same file possible.
  const std::string old_text = "{\"bad\":{\"x\":{\"other\":1}},\"good\":" + deviceEntry(0, {{"A", "[]"}}) + "}";
  ASSERT_TRUE(convert(old_text));
  EXPECT_EQ(names(), (std::vector<std::string>{"good.cfg", "scanner.schm"}));
  // This text is no valid scheme file, so any rewrite by the second run would show.
  twainui_test::writeFile(folder_ + "/good.cfg", "saved since");

  gb::scanner_cfg::_update_func functions = updateFunctions();
  EXPECT_TRUE(gb::scanner_cfg::update(old_file_.c_str(), &functions));
  EXPECT_EQ(twainui_test::readFile(folder_ + "/good.cfg"), std::optional<std::string>("saved since"));
  EXPECT_EQ(names(), (std::vector<std::string>{"good.cfg", "scanner.schm"}));

  // Without the broken device the run completes; the existing file still wins.
  ASSERT_TRUE(convert("{\"good\":" + deviceEntry(0, {{"B", "[]"}}) + "}"));
  // A device whose scheme file already exists counts as done: scheme B is not merged in, and the
  // old file is still renamed.
  EXPECT_EQ(twainui_test::readFile(folder_ + "/good.cfg"), std::optional<std::string>("saved since"));
  EXPECT_EQ(names(), (std::vector<std::string>{"good.cfg", "scanner.schm_bk"}));
}

// Device names that would leave the folder and extra paths outside it: nothing outside is read, written or
// renamed, and the old file stays for the devices that were refused.
TEST_F(OldFileConversion, HostileFilesStayInsideFolder) {
  const std::string outside = root_.file("outside.bin");
  fs::create_directory(root_.file("sub"));
  // Lies inside the folder by its path but leads outside when followed, so checking the path text
  // alone would not catch it.
  symlink(outside.c_str(), (folder_ + "/link.dat").c_str());
  // Opening a pipe for reading normally blocks until a writer appears, so a conversion that simply
  // opened it would hang the test.
  mkfifo((folder_ + "/pipe.dat").c_str(), 0600);
  const std::string maker = product_config::kMaker.old_name_start;
  struct Case {
    std::string device;
    std::string extra;
  };
  const Case cases[] = {
      {"../x", ""},
      {"..", ""},
      {".", ""},
      {"sub/../../y", ""},
      {"/tmp/abs", ""},
      {maker + kFragment + "../../z", ""},
      {"ok1", outside},
      {"ok2", folder_ + "/../outside.bin"},
      {"ok3", "../outside.bin"},
      {"ok4", folder_ + "/link.dat"},
      {"ok5", folder_ + "/pipe.dat"},
      {"ok6", folder_},
  };
  // Everything beside the configuration folder.
  auto besideFolder = [this] {
    // rfind with position 0 matches only at the start of the key, so this drops the configuration
    // folder and its content, where the conversion is expected to write.
    auto tree = twainui_test::snapshotTree(root_.path());
    for (auto it = tree.begin(); it != tree.end();) it = it->first.rfind("Cfg", 0) == 0 ? tree.erase(it) : ++it;
    return tree;
  };
  const auto outside_before = besideFolder();
  // Without this check, two empty snapshots would compare equal and the loop would prove nothing.
  ASSERT_EQ(outside_before.size(), 2u);  // outside.bin and sub
  // The folder is not emptied between cases, since the link and the pipe must stay. The ok devices
  // have different names, so none meets a scheme file left by another.
  for (const Case& c : cases) {
    const std::string opts =
        c.extra.empty() ? "[]" : "[{\"name\":\"启用色调曲线\",\"value\":\"true\",\"extra\":\"" + c.extra + "\"}]";
    EXPECT_TRUE(convert("{\"" + c.device + "\":" + deviceEntry(0, {{"S", opts}}) + "}")) << c.device;
    EXPECT_EQ(besideFolder(), outside_before) << c.device << " " << c.extra;

    if (c.extra.empty()) {
      // Refused names: no scheme file, the old file stays.
      EXPECT_TRUE(fs::exists(old_file_)) << c.device;
    } else {
      // A refused extra path costs only the extra data: the device and its scheme are still
      // converted. These names belong to no firm, so the file is named after the device as it
      // stands.
      Held<gb::scanner_cfg> cfg(load(c.device + ".cfg"));
      Held<gb::sane_config_schm> scheme(cfg->get_scheme("S"));
      ASSERT_NE(scheme.get(), nullptr) << c.device;
      std::string data;
      EXPECT_FALSE(scheme->get_config("is-custom-gamma_data", data)) << c.extra;
      // The link itself must not be renamed to a _bk name either, as an accepted data file would
      // be.
      EXPECT_TRUE(fs::is_symlink(folder_ + "/link.dat"));
    }
  }
}

}  // namespace
