// Tests of option values: control_option results and info bits, value conversion, defaults, fixed ids, private options and io-control.
#include <new>
#include <stdexcept>
#include <vector>

#include "mdw_fixture.h"

namespace {

using namespace local_utility;

// Opens a device with eight options whose order matters: the tests address some by number, such as
// 2 for "resolution" and 5 for the button "restore", and read "gamma" at index 2 of the current
// values.
class Values : public Mdw {
 protected:
  SANE_Handle h = nullptr;
  void SetUp() override {
    // The base setup must run first: it resets the fake driver and would wipe the device and
    // options added below.
    Mdw::SetUp();
    add_device("dev0");
    add_option("mode", R"({"title":"颜色模式","type":"string","size":16,"range":["24位彩色","黑白"],"cur":"24位彩色","default":"24位彩色"})");
    add_option("resolution", R"({"title":"分辨率","type":"int","size":4,"cur":200,"default":200,"auto":false})");
    add_option("gamma", R"({"title":"伽马值","type":"float","size":4,"cur":1.0,"default":2.2})");
    add_option("is-split", R"({"title":"图像拆分","type":"bool","size":4,"cur":false,"default":true})");
    add_option("restore", R"({"title":"恢复默认设置","type":"button"})");
    add_option("language", R"({"title":"语言","type":"string","size":32,"cur":"简体中文","default":"简体中文"})");
    add_option("token", R"({"title":"令牌","type":"string","size":64,"cur":"","default":""})");
    // Made to hit the size limit: the current value is a word id and the default text is longer
    // than the 8 bytes of the option.
    add_option("caption", R"({"title":"x","type":"string","size":8,"cur":1001,"default":"a-long-default-text"})");
    // Opened last, when the driver already has the options to be loaded.
    h = open_device(&Mdw::no_app);
  }
  SANE_Status set(const char* name, void* value, SANE_Int* info, SANE_Action action = SANE_ACTION_SET_VALUE) {
    return mw()->set_option(h, name, action, value, info);
  }
};

// Results 261, 262, 277 and 278 are successes that differ in their info bits; 278 combines those
// of 262 and 277. Known errors are mapped to SANE statuses, and an unknown one such as 0xDE09
// comes back unchanged, which is why statuses are compared as int.
TEST_F(Values, DriverResultsBecomeStatusesAndInfoBits) {
  struct Case {
    uint32_t driver;
    int status;
    SANE_Int info;
    bool reloads;
  } cases[] = {
      {0, SANE_STATUS_GOOD, 0, false},
      {261, SANE_STATUS_GOOD, SANE_INFO_INEXACT, false},
      {262, SANE_STATUS_GOOD, SANE_INFO_RELOAD_OPTIONS, true},
      {277, SANE_STATUS_GOOD, SANE_INFO_RELOAD_PARAMS, false},
      {278, SANE_STATUS_GOOD, SANE_INFO_RELOAD_OPTIONS | SANE_INFO_RELOAD_PARAMS, true},
      {259, SANE_STATUS_ACCESS_DENIED, 0, false},
      {0xDE02, SANE_STATUS_DEVICE_BUSY, 0, false},
      {0xDE09, 0xDE09, 0, false},
  };
  for (const Case& c : cases) {
    fake::driver().on_set = [&](const std::string&, void*, long*) { return c.driver; };
    int before = fake::driver().get_calls;
    SANE_Word v = 300;
    SANE_Int info = -1;
    EXPECT_EQ(int(set("resolution", &v, &info)), c.status) << c.driver;
    // The info word is written on failure too: it starts at -1 and has to read 0 for the error
    // rows.
    EXPECT_EQ(info, c.info) << c.driver;
    // A reload reads the options again and so causes several get calls; a single one may belong to
    // the set itself and does not count as a reload.
    EXPECT_EQ(fake::driver().get_calls - before > 1, c.reloads) << c.driver;
  }
}

// An allocation that fails anywhere below an entry point answers SANE_STATUS_NO_MEM; nothing is
// thrown into the host program.
TEST_F(Values, AFailedAllocationAnswersNoMemory) {
  fake::driver().on_set = [](const std::string&, void*, long*) -> uint32_t { throw std::bad_alloc(); };
  SANE_Word v = 300;
  SANE_Int info = 0;
  EXPECT_EQ(inner_sane_control_option_ex(h, "resolution", SANE_ACTION_SET_VALUE, &v, &info), SANE_STATUS_NO_MEM);
  // An exception other than bad_alloc is caught as well, but answered with an I/O error.
  fake::driver().on_set = [](const std::string&, void*, long*) -> uint32_t { throw std::runtime_error("x"); };
  EXPECT_EQ(inner_sane_control_option_ex(h, "resolution", SANE_ACTION_SET_VALUE, &v, &info), SANE_STATUS_IO_ERROR);
  fake::driver().on_set = nullptr;
  // The same device must still accept a set after two calls that ended in exceptions.
  EXPECT_EQ(inner_sane_control_option_ex(h, "resolution", SANE_ACTION_SET_VALUE, &v, &info), SANE_STATUS_GOOD);
}

TEST_F(Values, LanguageOptionAskingForAReloadLeavesItToTheLanguageNotice) {
  // The driver asks for a reload. For this option the middleware passes the info bit on but does
  // not reread the options, since the language notice does that.
  fake::driver().on_set = [](const std::string&, void*, long*) { return uint32_t(262); };
  char text[32] = "English";
  SANE_Int info = 0;
  int before = fake::driver().get_calls;
  EXPECT_EQ(set("language", text, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(info, SANE_INFO_RELOAD_OPTIONS);
  EXPECT_EQ(fake::driver().get_calls, before);  // no option read again
}

TEST_F(Values, ValuesHandedToTheDriverByType) {
  // A bool is SANE_FALSE or SANE_TRUE: any other word is refused before the driver sees it.
  SANE_Word b = 2;
  SANE_Int info = 0;
  const size_t sets_before = fake::driver().sets.size();
  EXPECT_EQ(set("is-split", &b, &info), SANE_STATUS_INVAL);
  EXPECT_EQ(fake::driver().sets.size(), sets_before);
  EXPECT_EQ(b, 2);
  b = SANE_TRUE;
  ASSERT_EQ(set("is-split", &b, &info), SANE_STATUS_GOOD);
  auto& call = fake::driver().sets.back();
  // The caller passes a 4-byte SANE word, but the driver gets a bool as a single byte. The
  // reference to the record is used up before the next set can enlarge the list.
  EXPECT_EQ(call.len, 1);
  EXPECT_EQ(call.value, std::vector<uint8_t>{1});
  EXPECT_EQ(b, SANE_TRUE);
  // The driver rounds a fixed value: the caller sees the applied value and INEXACT.
  fake::driver().on_set = [](const std::string&, void* value, long* len) {
    // A fixed-point value is converted to an 8-byte double for the driver, and what the driver
    // writes there is converted back for the caller.
    EXPECT_EQ(*len, 8);
    *static_cast<double*>(value) = 1.25;
    return uint32_t(261);
  };
  SANE_Word g = SANE_FIX(1.3);
  ASSERT_EQ(set("gamma", &g, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(g, SANE_FIX(1.25));
  EXPECT_EQ(info, SANE_INFO_INEXACT);
  // The stored current value is the applied 1.25, not the requested 1.3, written with six
  // decimals. Conditions that compare texts see exactly this spelling.
  EXPECT_EQ(device(h)->cur_vals[2].val, "1.250000");
  // The hook expects 8 bytes and writes a double, so it must be gone before the 16-byte string is
  // set.
  fake::driver().on_set = nullptr;
  char mode[16] = "黑白";
  ASSERT_EQ(set("mode", mode, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(fake::driver().sets.back().len, 16);  // the descriptor's size
  // A string set needs a buffer, so null is refused here while the button below accepts it.
  EXPECT_EQ(set("mode", nullptr, &info), SANE_STATUS_INVAL);
  EXPECT_EQ(set("restore", nullptr, &info), SANE_STATUS_GOOD);  // a button needs no value
}

TEST_F(Values, GetsOfCountButtonsAndStrings) {
  SANE_Word count = 0;
  SANE_Int info = -1;
  EXPECT_EQ(inner_sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, &info), SANE_STATUS_GOOD);
  // The eight options of the fixture plus the count option itself.
  EXPECT_EQ(count, 9);
  EXPECT_EQ(info, 0);
  SANE_Word w;
  EXPECT_EQ(mw()->set_option(h, "restore", SANE_ACTION_GET_VALUE, &w, nullptr), SANE_STATUS_UNSUPPORTED);
  EXPECT_EQ(mw()->set_option(h, "mode", SANE_ACTION_GET_VALUE, nullptr, nullptr), SANE_STATUS_INVAL);
  // A "cur" given as a word id reads as the pack's text, cut to the descriptor's size.
  std::vector<char> caption(8, 'x');  // exactly the descriptor's size: AddressSanitizer sees any overrun
  EXPECT_EQ(mw()->set_option(h, "caption", SANE_ACTION_GET_VALUE, caption.data(), nullptr), SANE_STATUS_GOOD);
  std::string shown = lang_load_string(1001, nullptr, nullptr);
  // Of the 8 bytes one is kept for the terminator, so 7 bytes of the text remain. The cut counts
  // bytes, not characters.
  EXPECT_EQ(std::string(caption.data()), shown.substr(0, 7));
  // The default through action 100 obeys the same bound.
  EXPECT_EQ(mw()->set_option(h, "caption", SANE_ACTION_GET_DEFAULT_VALUE, caption.data(), nullptr),
            SANE_STATUS_GOOD);
  EXPECT_STREQ(caption.data(), "a-long-");
  SANE_Word res = 0;
  EXPECT_EQ(inner_sane_control_option(h, 2, SANE_ACTION_GET_DEFAULT_VALUE, &res, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(res, 200);
  // Number 5 is the button, which has no value and therefore no default.
  EXPECT_EQ(inner_sane_control_option(h, 5, SANE_ACTION_GET_DEFAULT_VALUE, &res, nullptr), SANE_STATUS_UNSUPPORTED);
  // An action code the middleware does not know is an invalid argument, not an unsupported one.
  EXPECT_EQ(inner_sane_control_option(h, 2, SANE_Action(7), &res, nullptr), SANE_STATUS_INVAL);
  EXPECT_EQ(inner_sane_control_option(h, -1, SANE_ACTION_GET_VALUE, &res, nullptr), SANE_STATUS_INVAL);
}

TEST_F(Values, SetAutoUsesTheDefaultOnlyWhereTheOptionAllowsIt) {
  SANE_Word res = 600;
  SANE_Int info = 0;
  EXPECT_EQ(set("resolution", &res, &info, SANE_ACTION_SET_AUTO), SANE_STATUS_UNSUPPORTED);  // "auto": false
  // The refused call must not have written the default into the caller's variable.
  EXPECT_EQ(res, 600);
  size_t sets = fake::driver().sets.size();
  EXPECT_EQ(fake::driver().sets.size(), sets);
  SANE_Word g = 0;
  EXPECT_EQ(set("gamma", &g, &info, SANE_ACTION_SET_AUTO), SANE_STATUS_GOOD);
  // The default 2.2 replaces the caller's 0, so the front end learns which value was chosen.
  EXPECT_EQ(g, SANE_FIX(2.2));
  // An automatic set needs no value from the caller, so null is fine here, unlike in a plain set
  // of the same option.
  EXPECT_EQ(set("mode", nullptr, &info, SANE_ACTION_SET_AUTO), SANE_STATUS_GOOD);  // the default block is used
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fake::driver().sets.back().value.data())), "24位彩色");
}

TEST_F(Values, FixedIdAction) {
  int id = 0;
  EXPECT_EQ(mw()->set_option(h, "resolution", SANE_ACTION_GET_FIX_ID, &id, nullptr), SANE_STATUS_GOOD);
  // "resolution" gets this id although its JSON names none; "caption" has none, so asking for it
  // is unsupported.
  EXPECT_EQ(id, 0x8818);
  EXPECT_EQ(mw()->set_option(h, "caption", SANE_ACTION_GET_FIX_ID, &id, nullptr), SANE_STATUS_UNSUPPORTED);
  // A fixed id names the option in get and set.
  SANE_Word res = 0;
  // 0x8818 stands in for option number 2, so a front end can use the id without knowing the
  // position.
  EXPECT_EQ(inner_sane_control_option(h, 0x8818, SANE_ACTION_GET_VALUE, &res, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(res, 200);
  res = 300;
  EXPECT_EQ(inner_sane_control_option(h, 0x8818, SANE_ACTION_SET_VALUE, &res, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(fake::driver().sets.back().option, "resolution");
}

TEST_F(Values, PrivateOptionsByNumberWithTheirSizes) {
  EXPECT_EQ(un_json_option_name(0x885A, nullptr), "custom-gamma");
  int size = -1;
  EXPECT_EQ(un_json_option_name(0x885C, &size), "");
  // An unknown number gives an empty name and leaves the size untouched; callers have to test the
  // name, not the size.
  EXPECT_EQ(size, -1);
  auto& priv = fake::driver().private_values;
  // The bytes are little-endian: 0x3039 is 12345.
  priv["total-cnt"] = {0x39, 0x30, 0, 0};
  priv["custom-gamma"] = std::vector<uint8_t>(SANE_CUSTOM_GAMMA_SIZE, 0);
  SANE_Word total = 0;
  EXPECT_EQ(inner_sane_control_option(h, SANE_IO_TOTAL_CNT, SANE_ACTION_GET_VALUE, &total, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(total, 12345);
  std::vector<uint8_t> gamma(SANE_CUSTOM_GAMMA_SIZE);
  // A varied pattern instead of a constant, so that a table cut short or shifted on its way to the
  // driver and back is noticed.
  for (size_t i = 0; i < gamma.size(); ++i) gamma[i] = uint8_t(i * 7);
  EXPECT_EQ(inner_sane_control_option(h, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_SET_VALUE, gamma.data(), nullptr),
            SANE_STATUS_GOOD);
  EXPECT_EQ(fake::driver().sets.back().len, SANE_CUSTOM_GAMMA_SIZE);  // the table's size
  std::vector<uint8_t> back(SANE_CUSTOM_GAMMA_SIZE, 0);
  EXPECT_EQ(inner_sane_control_option(h, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_GET_VALUE, back.data(), nullptr),
            SANE_STATUS_GOOD);
  EXPECT_EQ(back, gamma);
  // 0x8860 is neither a loaded option nor a known private one, and no value is passed on under an
  // empty name.
  EXPECT_EQ(inner_sane_control_option(h, 0x8860, SANE_ACTION_SET_VALUE, &total, nullptr), SANE_STATUS_UNSUPPORTED);
}

TEST_F(Values, DriverLogWorksOnHandlesOfNoOpenDeviceAndDeviceStateBlocksTheRest) {
  fake::driver().private_values["drv-log"] = {'o', 'k', 0};
  char path[255] = "/tmp/x.log";
  // A converted driver handle for which no device was opened; the log request has to work without
  // a device record.
  SANE_Handle stranger = zt_sane_middleware::scanner_handle_to_sane(fake::handle_for(40));
  EXPECT_EQ(inner_sane_control_option(stranger, SANE_IO_DRV_LOG, SANE_ACTION_GET_VALUE, path, nullptr),
            SANE_STATUS_GOOD);
  EXPECT_STREQ(path, "ok");
  // The log option knows no automatic value, so this action is refused although get works.
  EXPECT_EQ(inner_sane_control_option(stranger, SANE_IO_DRV_LOG, SANE_ACTION_SET_AUTO, path, nullptr),
            SANE_STATUS_INVAL);
  // From now on the driver reports a device state that blocks ordinary options. The code reaches
  // the caller unchanged, hence the casts to int.
  fake::driver().device_status = ZT_SCANNER_DEVICE_STATE;
  SANE_Word res = 0;
  EXPECT_EQ(int(inner_sane_control_option(h, 2, SANE_ACTION_GET_VALUE, &res, nullptr)), int(ZT_SCANNER_DEVICE_STATE));
  EXPECT_EQ(int(inner_sane_control_option(h, 2, SANE_ACTION_SET_VALUE, &res, nullptr)), int(ZT_SCANNER_DEVICE_STATE));
  // The log stays readable while the device is blocked, which is when it is needed to find the
  // cause.
  EXPECT_EQ(inner_sane_control_option(h, SANE_IO_DRV_LOG, SANE_ACTION_GET_VALUE, path, nullptr), SANE_STATUS_GOOD);
}

TEST_F(Values, TokenValuesStayOutOfTheLog) {
  char token[64] = "tok-9f8e7d6c5b4a";
  SANE_Int info = 0;
  ASSERT_EQ(set("token", token, &info), SANE_STATUS_GOOD);
  char back[64] = {0};
  ASSERT_EQ(mw()->set_option(h, "token", SANE_ACTION_GET_VALUE, back, nullptr), SANE_STATUS_GOOD);
  // The value itself must survive the round trip; only the log may not show it.
  EXPECT_STREQ(back, "tok-9f8e7d6c5b4a");
  std::string log = log_text();
  EXPECT_EQ(log.find("tok-9f8e7d6c5b4a"), std::string::npos);
  // Proves that the log was written and does record sets, so the missing token is not just the
  // result of an empty file.
  EXPECT_NE(log.find("-->Set option"), std::string::npos);
}

TEST_F(Values, IoControlPassesThroughAndRefreshesAfterAConfigurationChange) {
  add_option("dep", R"({"type":"bool","size":4,"depend_or":"resolution>=300"})");
  // The device is already open, so the new option and its condition become known only through a
  // reload.
  mw()->reload_options(nullptr);
  EXPECT_TRUE(desc(h, "dep")->cap & SANE_CAP_INACTIVE);
  // Only the driver's data changes here. The middleware still holds 200, so "dep" stays inactive
  // until the values are read again.
  fake::set_json_member("resolution", "cur", "400");  // the driver changed a value on its own
  fake::driver().control_result = 262;
  int blocks = 0;
  fake::driver().on_control = [&](unsigned int code, void*, unsigned int*) {
    // The hook also sees the 0x42 request itself, so only the enable blocks are counted.
    if (code == IO_CTRL_CODE_OPTION_ENABLED) ++blocks;
  };
  EXPECT_EQ(inner_sane_io_control(h, 0x42, nullptr, nullptr), SANE_STATUS_GOOD);
  // The result 262 made the middleware reread the values: 400 meets >= 300, and the one option
  // that changed sends one block.
  EXPECT_FALSE(desc(h, "dep")->cap & SANE_CAP_INACTIVE);
  EXPECT_EQ(blocks, 1);
  fake::driver().control_result = ZT_SCANNER_BUSY;
  EXPECT_EQ(inner_sane_io_control(h, 0x42, nullptr, nullptr), SANE_STATUS_DEVICE_BUSY);
  fake::driver().control_result = 262;
  // With a handle of no open device there is nothing to refresh; the request still succeeds and
  // 262 is not passed on as an error.
  EXPECT_EQ(inner_sane_io_control(reinterpret_cast<SANE_Handle>(0x55), 0x42, nullptr, nullptr), SANE_STATUS_GOOD);
}

TEST_F(Values, HundredSetAndReloadCycles) {
  // 278 asks for a reload of options and parameters after each set, so the loop rebuilds the
  // records a hundred times.
  fake::driver().on_set = [](const std::string&, void*, long*) { return uint32_t(278); };
  const SANE_Option_Descriptor* mode = desc(h, "mode");
  for (int i = 0; i < 100; ++i) {
    char text[16] = "黑白";
    SANE_Int info = 0;
    ASSERT_EQ(set("mode", text, &info), SANE_STATUS_GOOD);
    ASSERT_EQ(info, SANE_INFO_RELOAD_OPTIONS | SANE_INFO_RELOAD_PARAMS);
    // The address must hold through each reload, because a front end does not fetch it again.
    ASSERT_EQ(desc(h, "mode"), mode);
  }
}

}  // namespace

namespace {

// The threshold depends on the mode 黑白 while the current mode is colour, so it starts inactive.
// Both ways of setting it are refused before the driver is called, yet its value can still be
// read.
TEST_F(Mdw, InactiveOptionsRefuseSetsAndKeepAnsweringGets) {
  add_device("dev0");
  add_option("mode", R"({"type":"string","size":16,"range":["24位彩色","黑白"],"cur":"24位彩色"})");
  add_option("binary-threshold",
             R"({"type":"int","size":4,"cur":127,"default":127,"range":{"min":0,"max":255},"depend_or":"mode==黑白"})");
  SANE_Handle h = open_device(&Mdw::no_app);
  ASSERT_TRUE(desc(h, "binary-threshold")->cap & SANE_CAP_INACTIVE);
  size_t sets_before = fake::driver().sets.size();
  for (SANE_Action action : {SANE_ACTION_SET_VALUE, SANE_ACTION_SET_AUTO}) {
    SANE_Word v = 100;
    SANE_Int info = -1;
    EXPECT_EQ(mw()->set_option(h, "binary-threshold", action, &v, &info), SANE_STATUS_INVAL) << action;
    // A refused set leaves the info word and the caller's value exactly as they were.
    EXPECT_EQ(info, -1);
    EXPECT_EQ(v, 100);
  }
  EXPECT_EQ(fake::driver().sets.size(), sets_before);  // the driver never saw the value
  SANE_Word got = 0;
  EXPECT_EQ(mw()->set_option(h, "binary-threshold", SANE_ACTION_GET_VALUE, &got, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(got, 127);
  // Once its master makes it active, the same set goes through.
  char lineart[16] = "黑白";
  // Choosing the master's required value enables the option at once; no new opening or explicit
  // reload is needed.
  EXPECT_EQ(mw()->set_option(h, "mode", SANE_ACTION_SET_VALUE, lineart, nullptr), SANE_STATUS_GOOD);
  SANE_Word v = 100;
  EXPECT_EQ(mw()->set_option(h, "binary-threshold", SANE_ACTION_SET_VALUE, &v, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(mw()->set_option(h, "binary-threshold", SANE_ACTION_GET_VALUE, &got, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(got, 100);
}

}  // namespace

namespace {

TEST_F(Mdw, ADefaultLanguageChoiceCountsInTheShownLanguage) {
  // Set before opening, so the range and the condition are loaded in English although the
  // condition is written in the default language.
  lang_set_code_page(LANG_CODE_PAGE_EN);
  add_device("dev0");
  add_option("scan-mode", R"({"type":"string","size":32,"range":[3030,3031],"cur":3030})");
  add_option("scan-count", R"({"type":"int","size":4,"cur":1,"depend_or":"scan-mode==扫描指定张数"})");
  SANE_Handle h = open_device(&Mdw::no_app);
  ASSERT_TRUE(desc(h, "scan-count")->cap & SANE_CAP_INACTIVE);
  // The texts are shown in English, the front end sends the default language's text.
  char mode[32] = "扫描指定张数";
  SANE_Int info = 0;
  // The text sent is not the one shown, so it has to be recognised as choice 3031 before the
  // condition is evaluated; compared as it stands, it would not match the English limit.
  ASSERT_EQ(mw()->set_option(h, "scan-mode", SANE_ACTION_SET_VALUE, mode, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(info, SANE_INFO_RELOAD_OPTIONS);
  EXPECT_FALSE(desc(h, "scan-count")->cap & SANE_CAP_INACTIVE);
}


// A choice has one name in every language: the driver's English one, SANE's well-known name of a
// scan mode, or its text in the default language; the driver gets its own text back.
TEST_F(Mdw, ChoicesHaveOneNameInEveryLanguage) {
  const int languages[] = {LANG_CODE_PAGE_ZH_CN, LANG_CODE_PAGE_ZH_TW, LANG_CODE_PAGE_EN, LANG_CODE_PAGE_VI};
  for (int code_page : languages) {
    SCOPED_TRACE(code_page);
    SetUp();
    // Must follow SetUp, which puts the language back to the default, and precede the opening,
    // which loads the texts.
    lang_set_code_page(code_page);
    add_device("dev0");
    // Size 4: the names and the driver's texts are longer; the option is resized to hold them.
    add_option("page", R"({"type":"string","size":4,"range":[3001,3002],"range-en":["Simplex","Duplex"],)"
                       R"("cur":3001,"default":3002})");
    // Without "range-en" the scan modes take SANE's names. "scan-mode" below has neither, so its
    // default-language texts serve as names whatever the language.
    add_option("mode", R"({"type":"string","size":16,"range":[3006,3007,3008],"cur":3007})");
    add_option("scan-mode", R"({"type":"string","size":32,"range":[3030,3031],"cur":3030})");
    SANE_Handle h = open_device(&Mdw::no_app);
    const struct {
      const char* option;
      std::vector<std::string> list;
      const char* current;
    } cases[] = {
        {"page", {"Simplex", "Duplex"}, "Simplex"},
        {"mode", {"Color", "Gray", "Lineart"}, "Gray"},
        {"scan-mode", {"连续扫描", "扫描指定张数"}, "连续扫描"},
    };
    for (const auto& c : cases) {
      const SANE_Option_Descriptor* d = desc(h, c.option);
      ASSERT_EQ(d->constraint_type, SANE_CONSTRAINT_STRING_LIST);
      std::vector<std::string> list;
      for (const SANE_String_Const* e = d->constraint.string_list; *e; ++e) list.push_back(*e);
      EXPECT_EQ(list, c.list) << c.option;
      // The buffer is sized from the descriptor, not from the JSON: "page" declares 4 bytes, but
      // "Simplex" needs 8 with its terminator.
      std::vector<char> value(size_t(d->size), '\0');
      ASSERT_EQ(mw()->set_option(h, c.option, SANE_ACTION_GET_VALUE, value.data(), nullptr), SANE_STATUS_GOOD);
      EXPECT_STREQ(value.data(), c.current);
    }
    std::vector<char> value(size_t(desc(h, "page")->size), '\0');
    ASSERT_EQ(mw()->set_option(h, "page", SANE_ACTION_GET_DEFAULT_VALUE, value.data(), nullptr), SANE_STATUS_GOOD);
    EXPECT_STREQ(value.data(), "Duplex");
    // By its name, or by the driver's text in the default language (schemes stored so).
    for (const char* given : {"Duplex", "双面"}) {
      // Both spellings take 7 bytes with the terminator, so they fit only because the option was
      // enlarged from its declared size of 4.
      strcpy(value.data(), given);
      ASSERT_EQ(mw()->set_option(h, "page", SANE_ACTION_SET_VALUE, value.data(), nullptr), SANE_STATUS_GOOD);
      // The driver receives the text of its own current language, whichever spelling was given.
      EXPECT_STREQ(reinterpret_cast<const char*>(fake::driver().sets.back().value.data()),
                   from_default_language("双面", nullptr));
      // The caller's buffer is rewritten to the common name, so the front end finds the value in
      // the list it was shown.
      EXPECT_STREQ(value.data(), "Duplex");
    }
    TearDown();
  }
}

}  // namespace
