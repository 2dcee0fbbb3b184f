// Tests of the dependency rules: condition parsing, comparisons, enable tests, chains and the enable-state blocks sent to the driver.
#include <vector>

#include "mdw_fixture.h"

namespace {

using M = zt_sane_middleware;

// A single comparison gets one limit and leaves the right one empty, while a bracketed pair turns
// == into between and != into not between, dropping text after the closing bracket. Blanks are not
// trimmed evenly: "mode == 黑白" keeps the blank before the value, and "[ 100, 300 ]" gives "100"
// but " 300 ".
TEST(Conditions, ParsingOfOneCondition) {
  struct Case {
    const char* text;
    bool valid;
    const char* name;
    compare_func compare;
    const char* lo;
    const char* hi;
  } cases[] = {
      {"resolution>=300", true, "resolution", &M::compare_val_not_less, "300", ""},
      {"  mode == 黑白", true, "mode", &M::compare_val_equal, " 黑白", ""},
      {"resolution==[100,300]", true, "resolution", &M::compare_val_between, "100", "300"},
      {"resolution!=[ 100, 300 ] tail", true, "resolution", &M::compare_val_not_between, "100", " 300 "},
      {"a>1", true, "a", &M::compare_val_great, "1", ""},
      {"a<=1", true, "a", &M::compare_val_not_great, "1", ""},
      {"a<1", true, "a", &M::compare_val_less, "1", ""},
      {"a!=x", true, "a", &M::compare_val_not_equal, "x", ""},
      {"==true", true, "", &M::compare_val_equal, "true", ""},
      {"is-rotate-bkg-180==true", false, "", nullptr, "", ""},  // the name stops at the digit
      {"a=1", false, "", nullptr, "", ""},
      {"a!1", false, "", nullptr, "", ""},
      {"a==[1,2", false, "", nullptr, "", ""},
      {"a==[12]", false, "", nullptr, "", ""},
      {"Mode==x", false, "", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    _master_option m;
    ASSERT_EQ(M::parse_master_option(c.text, m), c.valid) << c.text;
    // For a rejected text only the return value is fixed; what the parser leaves in m is not
    // checked.
    if (!c.valid) continue;
    EXPECT_EQ(m.name, c.name) << c.text;
    EXPECT_EQ(m.compare, c.compare) << c.text;
    EXPECT_EQ(m.limit_l, c.lo) << c.text;
    EXPECT_EQ(m.limit_r, c.hi) << c.text;
  }
}

// Between excludes both ends, so 100 and 300 fail against 100..300 while 200 passes, and
// not-between is its exact opposite at 300. Equality compares the texts: "1.000000" does not equal
// "1.0", so a condition must spell a number the way the current value is stored.
TEST(Conditions, Comparisons) {
  struct Case {
    compare_func f;
    const char* cur;
    const char* lo;
    const char* hi;
    bool result;
  } cases[] = {
      {&M::compare_val_not_less, "300", "300", "", true},  {&M::compare_val_great, "300", "300", "", false},
      {&M::compare_val_between, "200", "100", "300", true}, {&M::compare_val_between, "100", "100", "300", false},
      {&M::compare_val_between, "300", "100", "300", false}, {&M::compare_val_not_between, "300", "100", "300", true},
      {&M::compare_val_equal, "1.000000", "1.000000", "", true}, {&M::compare_val_equal, "1.000000", "1.0", "", false},
      {&M::compare_val_not_great, "2", "2", "", true},      {&M::compare_val_less, "1.5", "2", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.f(c.cur, c.lo, c.hi), c.result) << c.cur << " vs " << c.lo;
}

TEST(Conditions, TextScanning) {
  using namespace local_utility;
  int v = -1;
  // The last argument admits hex digits. A refused character leaves v as it was, which is why 7
  // survives the failed 'b' before the hex call turns it into 11.
  EXPECT_TRUE(to_num('7', v, false));
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(to_num('b', v, false));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(to_num('b', v, true));
  EXPECT_EQ(v, 11);
  const char* p = "12.5.3";
  double d = 0;
  // The scan moves p behind the number it took: "12.5.3" gives 12.5 and stops at the second dot,
  // leaving ".3" for the caller.
  EXPECT_TRUE(get_number(p, d));
  EXPECT_DOUBLE_EQ(d, 12.5);
  EXPECT_STREQ(p, ".3");
  p = "x";
  EXPECT_FALSE(get_number(p, d));
  p = " \tx";
  // The result tells whether anything was skipped, and p moves with it, so a second call standing
  // on 'x' returns false.
  EXPECT_TRUE(skip_space(p));
  EXPECT_FALSE(skip_space(p));
}

// A device with the options the cases below need; the blocks the driver receives are decoded here.
struct Block {
  std::string name;
  int enabled;
  int count;
  std::vector<std::string> masters;
  std::vector<std::string> values;  // strings as text, others as the first 4 bytes in hex
};

// Records the enable-state blocks in the order the driver receives them, so a test can compare
// both the resulting capability bits and the messages that went with them.
class Depends : public Mdw {
 protected:
  std::vector<Block> blocks;
  SANE_Handle h = nullptr;

  void open_with_options(const std::vector<std::pair<std::string, std::string>>& opts) {
    add_device("dev0");
    for (auto& o : opts) add_option(o.first, o.second);
    // The hook is installed before the device opens, so a block sent during opening would be
    // recorded too. Tests that count blocks without clearing first therefore also check that
    // opening sends none.
    fake::driver().on_control = [this](unsigned int code, void* data, unsigned int*) {
      ASSERT_EQ(code, unsigned(IO_CTRL_CODE_OPTION_ENABLED));
      const char* raw = static_cast<const char*>(data);
      Block b;
      // strnlen keeps the read inside the 64-byte field even if the name fills it without a
      // terminator.
      b.name = std::string(raw, strnlen(raw, 64));
      // The header is 72 bytes: the name at 0, enabled at 64, count at 68. Entries of 72 bytes
      // follow, each a 64-byte master name and an 8-byte pointer to the value, so entry 1 starts
      // at 144.
      memcpy(&b.enabled, raw + 64, 4);
      memcpy(&b.count, raw + 68, 4);
      for (int i = 0; i < b.count; ++i) {
        const char* e = raw + 72 + 72 * i;
        b.masters.push_back(std::string(e, strnlen(e, 64)));
        void* value;
        memcpy(&value, e + 64, sizeof value);
        // The value is read as a C string whatever the master's type, so it ends at the first zero
        // byte: a false bool becomes an empty string and a true one "\x01".
        b.values.push_back(static_cast<const char*>(value));
      }
      blocks.push_back(b);
    };
    h = open_device(&Mdw::no_app);
  }

  // Returns the info bits of the set. They start at -1, so a call that never writes them cannot be
  // mistaken for one that reports 0.
  SANE_Int set_bool(const char* name, bool v) {
    SANE_Word w = v ? SANE_TRUE : SANE_FALSE;
    SANE_Int info = -1;
    EXPECT_EQ(mw()->set_option(h, name, SANE_ACTION_SET_VALUE, &w, &info), SANE_STATUS_GOOD);
    return info;
  }
  // The option must exist, because the descriptor is dereferenced without a null check.
  bool active(const char* name) { return !(desc(h, name)->cap & SANE_CAP_INACTIVE); }
};

// x controls y and y controls z. Nobody changes the value of y, which stays true; z goes off
// because its master y became inactive, so the change has to travel down the chain.
TEST_F(Depends, ChainSendsOneBlockPerChangedOptionAndAsksForAReload) {
  open_with_options({{"x", R"({"type":"bool","size":4,"cur":true})"},
                     {"y", R"({"type":"bool","size":4,"cur":true,"depend_or":"x==true"})"},
                     {"z", R"({"type":"string","size":16,"cur":"on","depend_and":["y==true"]})"}});
  EXPECT_TRUE(active("y"));
  EXPECT_TRUE(active("z"));
  EXPECT_EQ(set_bool("x", false), SANE_INFO_RELOAD_OPTIONS);
  EXPECT_FALSE(active("y"));
  EXPECT_FALSE(active("z"));
  // The blocks arrive in chain order, the direct slave y before z, which depends on it.
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].name, "y");
  EXPECT_EQ(blocks[0].enabled, 0);
  ASSERT_EQ(blocks[0].count, 1);
  EXPECT_EQ(blocks[0].masters[0], "x");
  // The recorded string is empty here, and indexing a std::string at its size yields the
  // terminating zero.
  EXPECT_EQ(blocks[0].values[0][0], '\0');  // bool false: first byte 0
  EXPECT_EQ(blocks[1].name, "z");
  EXPECT_EQ(blocks[1].masters[0], "y");
  blocks.clear();
  EXPECT_EQ(set_bool("x", true), SANE_INFO_RELOAD_OPTIONS);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].enabled, 1);
  EXPECT_EQ(blocks[0].values[0], "\x01");
}

// Moving x from 200 to 250 stays below the limit, so y keeps its state and neither a reload bit
// nor a block may appear. The step to 300 meets >= exactly and produces one of each.
TEST_F(Depends, SettingAMasterThatChangesNothingReportsNothing) {
  open_with_options({{"x", R"({"type":"int","size":4,"cur":200})"},
                     {"y", R"({"type":"bool","size":4,"depend_or":"x>=300"})"}});
  EXPECT_FALSE(active("y"));
  SANE_Word v = 250;
  SANE_Int info = -1;
  EXPECT_EQ(mw()->set_option(h, "x", SANE_ACTION_SET_VALUE, &v, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(info, 0);
  EXPECT_TRUE(blocks.empty());
  v = 300;
  EXPECT_EQ(mw()->set_option(h, "x", SANE_ACTION_SET_VALUE, &v, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(info, SANE_INFO_RELOAD_OPTIONS);
  EXPECT_TRUE(active("y"));
  EXPECT_EQ(blocks.size(), 1u);
}

// Both a and b hold true but are switched off by "enable":false, which separates the value of a
// master from its active state. No option named c exists.
TEST_F(Depends, OrIgnoresInactiveMastersAndAndIgnoresMissingValues) {
  open_with_options({{"a", R"({"type":"bool","size":4,"cur":true,"enable":false})"},
                     {"b", R"({"type":"bool","size":4,"cur":true,"enable":false})"},
                     {"any", R"({"type":"bool","size":4,"depend_or":["a==true","b==true"]})"},
                     {"all", R"({"type":"bool","size":4,"depend_and":["c==true","a!=false"]})"},
                     {"twice", R"({"type":"bool","size":4,"depend_or":["a==true","==false"]})"}});
  EXPECT_FALSE(active("any"));  // every master inactive
  EXPECT_FALSE(active("all"));  // "a" is inactive
  _dev_inst* dev = device(h);
  // The slaves stand in option order: 0 is "any", 1 is "all", 2 is "twice". The indexes below rely
  // on this.
  ASSERT_EQ(dev->slaves.size(), 3u);
  // "c" has no value: the and-test ignores it and passes once "a" is active.
  mw()->set_stored_option_enabled(dev->handle, "a", true, nullptr);
  EXPECT_TRUE(M::is_enable_and(dev->handle, dev->slaves[1].masters, dev->cur_vals));
  // The nameless second condition reads "a" as well; the block carries "a" once.
  EXPECT_EQ(dev->slaves[2].masters[1].name, "a");
  _opt_enabled* block = M::get_control_enalbe_data(dev, dev->slaves[2]);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->count, 1);
  // The block belongs to the caller and has to be released through this function, not by a plain
  // delete.
  M::free_control_enable_data(block);
  // Each master is listed once although four conditions read "a", and "c" is listed although no
  // such option exists.
  EXPECT_EQ(dev->master_names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Depends, BlockLayoutByMasterType) {
  open_with_options({{"s", R"({"type":"string","size":16,"cur":"黑白"})"},
                     {"i", R"({"type":"int","size":4,"cur":300})"},
                     {"f", R"({"type":"float","size":4,"cur":1.5})"},
                     {"b", R"({"type":"bool","size":4,"cur":true})"},
                     {"dep", R"({"type":"bool","size":4,"depend_or":["s==黑白","i>1","f>1","b==true","none==1"]})"}});
  _dev_inst* dev = device(h);
  ASSERT_EQ(dev->slaves.size(), 1u);
  _opt_enabled* block = M::get_control_enalbe_data(dev, dev->slaves[0]);
  ASSERT_NE(block, nullptr);
  // The block is read as raw bytes so that the offsets the driver depends on are tested, not just
  // the member names.
  const char* raw = reinterpret_cast<const char*>(block);
  EXPECT_STREQ(raw, "dep");
  EXPECT_EQ(block->enabled, 1);
  ASSERT_EQ(block->count, 4);  // "none" has no current value, so no entry
  // Fetches the value pointer of entry i, 64 bytes into the entry; for i = 1 that is offset 72 +
  // 72 + 64 = 208.
  auto value = [&](int i) {
    void* v;
    memcpy(&v, raw + 72 + 72 * i + 64, sizeof v);
    return static_cast<const unsigned char*>(v);
  };
  EXPECT_STREQ(raw + 72, "s");
  EXPECT_STREQ(reinterpret_cast<const char*>(value(0)), "黑白");
  EXPECT_STREQ(raw + 72 * 2, "i");
  int32_t i;
  memcpy(&i, value(1), 4);
  EXPECT_EQ(i, 300);
  // A float master is handed over as an 8-byte double although its option declares size 4.
  double f;
  memcpy(&f, value(2), 8);
  EXPECT_EQ(f, 1.5);
  EXPECT_EQ(value(3)[0], 1);
  M::free_control_enable_data(block);
}

TEST_F(Depends, LongNamesAreComparedWhole) {
  // The two names share 70 leading characters and so look identical once cut to a 64-byte field.
  // Only a comparison of the full names keeps their slaves apart.
  std::string base(70, 'q');
  std::string a = base + "-a", b = base + "-b";  // equal in the first 63 bytes and more
  open_with_options({{a, R"({"type":"bool","size":4,"cur":false})"},
                     {b, R"({"type":"bool","size":4,"cur":true})"},
                     {"dep", R"({"type":"bool","size":4,"depend_or":")" + b + R"(==true"})"}});
  EXPECT_TRUE(active("dep"));
  SANE_Word w = SANE_TRUE;
  SANE_Int info = -1;
  // Setting the other long-named option must not touch "dep".
  EXPECT_EQ(mw()->set_option(h, a.c_str(), SANE_ACTION_SET_VALUE, &w, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(info, 0);
  EXPECT_TRUE(blocks.empty());
  // The real master now turns false, which switches "dep" off and sends the one expected block.
  EXPECT_EQ(set_bool(b.c_str(), false), SANE_INFO_RELOAD_OPTIONS);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].masters[0].size(), 63u);  // cut to the field, the comparison was not
}

TEST_F(Depends, StringConditionsOnLoadedMastersMatchTheShownLanguage) {
  // The language must be chosen before opening, since the conditions are translated when the
  // options are loaded: the limit 黑白 becomes "Lineart" and then equals the current value.
  lang_set_code_page(LANG_CODE_PAGE_EN);
  open_with_options({{"mode", R"({"type":"string","size":32,"cur":"Lineart"})"},
                     {"dep", R"({"type":"bool","size":4,"depend_or":"mode==黑白"})"}});
  EXPECT_TRUE(active("dep"));
  EXPECT_EQ(device(h)->slaves[0].masters[0].limit_l, "Lineart");
}

}  // namespace
