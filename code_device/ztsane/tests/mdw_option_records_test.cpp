// Tests of the option records: reply splitting, word ids, descriptors built from the driver's JSON, fixed ids, lookups and reloads.
#include <vector>

#include "mdw_fixture.h"

namespace {

using namespace local_utility;

TEST(OptionText, ReplySplitsIntoNameAndJson) {
  struct Case {
    const char* text;
    const char* name;
    const char* json;
  } cases[] = {
      {R"("mode" : {"a":1})", "mode", R"({"a":1})"},
      {" \t\"mode\":{}", "mode", "{}"},
      {R"("mode"   {})", "mode", "{}"},
      {R"({"a":1})", "", R"({"a":1})"},
      {R"("unclosed)", "unclosed", ""},
  };
  for (const Case& c : cases) {
    // The old content shows that the name is always written: a text that starts directly with JSON
    // must clear it. The colon and the blanks are optional, and an unclosed name takes the rest,
    // leaving an empty JSON text.
    std::string name = "old";
    EXPECT_STREQ(split_option_text(c.text, name), c.json) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
  }
}

// A text counts as a word id only with a dot followed by nothing or zeros, so "3001." is
// translated and a bare "3001" is not. A leading zero, plus sign or blank, a real fraction or a
// number too large leaves the text alone, while "-5.0" becomes empty.
TEST(OptionText, OnlyIntegerSpellingsWithZeroFractionsAreWordIds) {
  lang_set_code_page(LANG_CODE_PAGE_EN);
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"3001.000000", "Simplex"}, {"3001.", "Simplex"}, {"3001", "3001"},       {"1234.5", "1234.5"},
      {"01234.0", "01234.0"},     {"+3001.0", "+3001.0"}, {" 3001.0", " 3001.0"}, {"-5.0", ""},
      {"99999999999.0", "99999999999.0"}, {".0", ".0"},   {"abc", "abc"},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    trans_language_if_was_word_id(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
  // This test does not use the fixture, so it has to restore the language itself.
  lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
}

TEST_F(Mdw, OptionZeroIsOneSharedCountDescriptor) {
  add_device("dev0");
  SANE_Handle a = open_device();
  SANE_Handle b = open_device();
  const SANE_Option_Descriptor* d = inner_sane_get_option_descriptor(a, 0);
  ASSERT_NE(d, nullptr);
  // Both handles must get the very same address, since the count descriptor does not belong to a
  // single device.
  EXPECT_EQ(d, inner_sane_get_option_descriptor(b, 0));
  EXPECT_STREQ(d->name, "option-count");
  EXPECT_STREQ(d->title, "");
  EXPECT_STREQ(d->desc, "Number of options");
  EXPECT_EQ(d->type, SANE_TYPE_INT);
  EXPECT_EQ(d->size, 4);
  EXPECT_EQ(d->cap, SANE_CAP_SOFT_DETECT);
  // Although option 0 is shared, the handle is still checked: an unknown one gets no descriptor.
  EXPECT_EQ(inner_sane_get_option_descriptor(reinterpret_cast<SANE_Handle>(0x77), 0), nullptr);
  EXPECT_EQ(inner_sane_get_option_descriptor(a, -1), nullptr);
  EXPECT_EQ(inner_sane_get_option_descriptor(a, 0x10000), nullptr);  // an int is no name address
}

// Summary of a descriptor for table comparisons.
std::string constraint_of(const SANE_Option_Descriptor* d) {
  std::string s;
  char buf[64];
  // Numbers are printed raw, so a fixed-point 1.0 appears as 65536 in the expected texts.
  switch (d->constraint_type) {
    case SANE_CONSTRAINT_NONE: return "none";
    case SANE_CONSTRAINT_RANGE:
      snprintf(buf, sizeof buf, "range %d..%d/%d", d->constraint.range->min, d->constraint.range->max,
               d->constraint.range->quant);
      return buf;
    case SANE_CONSTRAINT_WORD_LIST:
      s = "words";
      // Element 0 of a SANE word list is the number of values behind it. The loop includes it,
      // hence "words 3 100 200 300" for three values.
      for (int i = 0; i <= d->constraint.word_list[0]; ++i) s += " " + std::to_string(d->constraint.word_list[i]);
      return s;
    case SANE_CONSTRAINT_STRING_LIST:
      s = "strings";
      // A string list carries no count; a null pointer ends it.
      for (int i = 0; d->constraint.string_list[i]; ++i) s += std::string(" ") + d->constraint.string_list[i];
      return s;
  }
  return "?";
}

// Capability 21 is soft select 1 + soft detect 4 + automatic 16, so a missing "auto" counts as
// true; read-only drops the 1 and gives 20. Without a "step", integers use 1 and fixed values a
// tenth, 65536 / 10 cut to 6553. A string size grows when an entry does not fit: 10 characters
// turn 8 into 16, while 32 stays.
TEST_F(Mdw, DescriptorsFromTheDriversJson) {
  struct Case {
    const char* name;
    const char* json;
    SANE_Value_Type type;
    int size;
    int cap;
    SANE_Unit unit;
    const char* constraint;
  } cases[] = {
      {"resolution", R"({"type":"int","size":4,"range":{"min":50,"max":600}})", SANE_TYPE_INT, 4, 21, SANE_UNIT_DPI,
       "range 50..600/1"},
      {"dpi-list", R"({"type":"int","size":4,"range":[100,200,300]})", SANE_TYPE_INT, 4, 21, SANE_UNIT_NONE,
       "words 3 100 200 300"},
      {"ratio", R"({"type":"float","size":4,"range":{"min":0.0,"max":1.0}})", SANE_TYPE_FIXED, 4, 21, SANE_UNIT_NONE,
       "range 0..65536/6553"},
      {"half", R"({"type":"float","size":4,"range":{"min":0.0,"max":1.0,"step":0.5}})", SANE_TYPE_FIXED, 4, 21,
       SANE_UNIT_NONE, "range 0..65536/32768"},
      {"floats", R"({"type":"float","size":4,"range":[0.5,"2"]})", SANE_TYPE_FIXED, 4, 21, SANE_UNIT_NONE,
       "words 2 32768 131072"},
      {"short", R"({"type":"string","size":8,"range":["abc","0123456789"]})", SANE_TYPE_STRING, 16, 21,
       SANE_UNIT_NONE, "strings abc 0123456789"},
      {"long", R"({"type":"string","size":32,"range":["abc","0123456789"]})", SANE_TYPE_STRING, 32, 21,
       SANE_UNIT_NONE, "strings abc 0123456789"},
      {"words", R"({"type":"string","size":64,"range":[3001,"1234.5","01234.0"]})", SANE_TYPE_STRING, 64, 21,
       SANE_UNIT_NONE, "strings 单面 1234.5 01234.0"},
      {"fixed-ro", R"({"type":"bool","size":4,"readonly":true,"auto":true})", SANE_TYPE_BOOL, 4, 20, SANE_UNIT_NONE,
       "none"},
      {"flags", R"({"type":"bool","auto":false,"cat":"advanced","enable":false})", SANE_TYPE_BOOL, 4,
       SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT | SANE_CAP_ADVANCED | SANE_CAP_INACTIVE, SANE_UNIT_NONE, "none"},
      {"br-y", R"({"type":"float","size":4})", SANE_TYPE_FIXED, 4, 21, SANE_UNIT_MM, "none"},
      {"go", R"({"type":"button"})", SANE_TYPE_BUTTON, 0, 21, SANE_UNIT_NONE, "none"},
      {"grp", R"({"type":"group","title":"基本设置"})", SANE_TYPE_GROUP, 0, 21, SANE_UNIT_NONE, "none"},
      {"empty-range", R"({"type":"int","size":4,"range":[]})", SANE_TYPE_INT, 4, 21, SANE_UNIT_NONE, "none"},
      {"odd-range", R"({"type":"int","size":4,"range":"x"})", SANE_TYPE_INT, 4, 21, SANE_UNIT_NONE, "none"},
  };
  add_device("dev0");
  for (const Case& c : cases) add_option(c.name, c.json);
  // The two unusable options are added last, so they do not disturb the match between table rows
  // and option numbers.
  add_option("no-type", R"({"title":"x"})");
  add_option("bad-type", R"({"type":"blob"})");
  SANE_Handle h = open_device(&Mdw::no_app);
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& c = cases[i];
    // Row i is option i + 1, because number 0 is the count.
    const SANE_Option_Descriptor* d = inner_sane_get_option_descriptor(h, SANE_Int(i + 1));
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_STREQ(d->name, c.name);
    EXPECT_EQ(d->type, c.type) << c.name;
    EXPECT_EQ(d->size, c.size) << c.name;
    EXPECT_EQ(d->cap, c.cap) << c.name;
    EXPECT_EQ(d->unit, c.unit) << c.name;
    EXPECT_EQ(constraint_of(d), c.constraint) << c.name;
  }
  // An option with a missing or unknown type gets no descriptor, while the options before it
  // remain usable.
  EXPECT_EQ(desc(h, "no-type"), nullptr);
  EXPECT_EQ(desc(h, "bad-type"), nullptr);
  EXPECT_STREQ(desc(h, "grp")->title, "基本设置");
}

TEST_F(Mdw, TitlesGivenAsWordIdsComeFromTheLanguagePack) {
  add_device("dev0");
  // A title of 1005 is looked up in the pack, and the id -1 gives an empty description instead of
  // a number shown as text.
  add_option("mode", R"({"type":"string","size":32,"title":1005,"desc":-1,"cur":3006})");
  SANE_Handle h = open_device(&Mdw::no_app);
  EXPECT_STREQ(desc(h, "mode")->title, "颜色模式");
  EXPECT_STREQ(desc(h, "mode")->desc, "");
}

TEST_F(Mdw, FixedIds) {
  add_device("dev0");
  add_option("br-y", R"({"type":"float","size":4})");
  // 34840 is 0x8818, given in the JSON; "br-y" above states no id and gets 0x8814 all the same.
  add_option("my-res", R"({"type":"int","size":4,"fix-id":34840})");
  add_option("twin-a", R"({"type":"int","size":4,"fix-id":35000})");
  add_option("twin-b", R"({"type":"int","size":4,"fix-id":35000})");
  SANE_Handle h = open_device(&Mdw::no_app);
  _dev_inst* dev = device(h);
  // These lookups work on the driver's handle, not on the one the front end holds.
  void* drv = dev->handle;
  int index = 0, fixed = 0;
  // The number travels in the place of the name pointer, so one lookup serves names, option
  // numbers and fixed ids.
  ASSERT_NE(mw()->find_stored_descriptor(drv, option_from_number(0x8814), &index, &fixed), nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(fixed, 0x8814);
  const SANE_Option_Descriptor* res = mw()->find_stored_descriptor(drv, option_from_number(0x8818), &index, nullptr);
  ASSERT_NE(res, nullptr);
  EXPECT_STREQ(res->name, "my-res");
  // The id of a private option has no descriptor, so the lookup must come back empty.
  EXPECT_EQ(mw()->find_stored_descriptor(drv, option_from_number(SANE_IO_TOTAL_CNT), nullptr, nullptr), nullptr);
  // A lookup finds the first of two options with one id; the table keeps the last.
  EXPECT_STREQ(mw()->find_stored_descriptor(drv, option_from_number(35000), nullptr, nullptr)->name, "twin-a");
  // Position 4 is "twin-b", the later of the two, while the lookup above returned "twin-a".
  EXPECT_EQ(dev->fixed_ids[35000], 4);
}

TEST_F(Mdw, RepliesLongerThanTheFirstBufferAreFetchedOnceMore) {
  add_device("dev0");
  // A title of 3000 characters makes the reply outgrow the first buffer; getting all of it back
  // shows that the second request used a larger one.
  std::string long_title(3000, 'T');
  add_option("wide", R"({"type":"int","size":4,"title":")" + long_title + R"("})");
  SANE_Handle h = open_device(&Mdw::no_app);
  ASSERT_NE(desc(h, "wide"), nullptr);
  EXPECT_EQ(strlen(desc(h, "wide")->title), 3000u);
  // From here on the driver also calls the second buffer too small. There is no third try, so the
  // lookup ends without a descriptor.
  fake::driver().answer_258_twice = true;
  add_option("later", R"({"type":"int","size":4})");
  EXPECT_EQ(inner_sane_get_option_descriptor(h, 2), nullptr);  // two answers "too small": a failure
}

// A front end keeps descriptor pointers over a reload, so the contents are renewed in place: the
// address stays the same while the title and the list entries change language.
TEST_F(Mdw, LanguageChangeKeepsDescriptorPointersAndGivesNewTitles) {
  add_device("dev0");
  add_option("mode", R"({"type":"string","size":32,"title":1005,"range":[3006,3007,3008],"cur":"24位彩色"})");
  add_option("paper", R"({"type":"string","size":32,"title":1021,"range":["A4"],"cur":"A4"})");
  SANE_Handle h = open_device(&Mdw::no_app);
  const SANE_Option_Descriptor* mode = inner_sane_get_option_descriptor(h, 1);
  ASSERT_NE(mode, nullptr);
  EXPECT_STREQ(mode->title, "颜色模式");
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_EN), 0);  // the notice reloads every open device
  EXPECT_EQ(inner_sane_get_option_descriptor(h, 1), mode);
  EXPECT_STREQ(mode->title, "Color mode");
  // Entry 1 comes from word id 3007, so the constraint list was rebuilt along with the title.
  EXPECT_STREQ(mode->constraint.string_list[1], "Gray");
  EXPECT_STREQ(inner_sane_get_option_descriptor(h, 2)->title, "Paper size");
}

TEST_F(Mdw, OptionsThatVanishAtAReloadKeepTheirStorageUntilClose) {
  add_device("dev0");
  add_option("a", R"({"type":"int","size":4})");
  add_option("b", R"({"type":"int","size":4,"title":"old"})");
  SANE_Handle h = open_device(&Mdw::no_app);
  const SANE_Option_Descriptor* b = desc(h, "b");
  ASSERT_NE(b, nullptr);
  // Removes "b" on the driver's side only; the middleware learns of it at the reload that follows.
  fake::driver().options.pop_back();
  mw()->reload_options(nullptr);
  // A lookup no longer finds the option, but the pointer taken earlier must stay readable because
  // a front end may still hold it.
  EXPECT_EQ(desc(h, "b"), nullptr);
  EXPECT_STREQ(b->title, "old");  // still readable (AddressSanitizer watches), freed at close
  EXPECT_EQ(mw()->close_device(h), SANE_STATUS_GOOD);
}

}  // namespace
