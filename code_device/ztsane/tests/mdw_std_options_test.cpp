// Tests of the synthetic standard options: numbering, paper and duplex decoding, the nearest-paper rule and writes.
#include <vector>

#include "mdw_fixture.h"

namespace {

const char* kPapers =
    R"(["A3","8开","A4横向","B4","B5横向","A4","16开","A5横向","B5","B6横向","A5","A6横向","B6","A6","Letter","Letter横向",)"
    R"("Legal","匹配原始尺寸"])";

class StdOpts : public Mdw {
 protected:
  SANE_Handle h = nullptr;
  int base = 0;
  void open_scanner(const char* paper = "A4", const char* page = "双面") {
    add_device("dev0");
    add_option("paper", std::string(R"({"type":"string","size":32,"range":)") + kPapers + R"(,"cur":")" + paper + R"("})");
    add_option("page", std::string(R"({"type":"string","size":32,"range":["单面","双面"],"cur":")") + page + R"("})");
    add_option("paper-copy", R"({"type":"int","size":4,"cur":1})");
    h = open_device();  // no application: synthetic options
    base = device(h)->std_opts->base();
  }
  SANE_Word get(int option) {
    SANE_Word w = -1;
    EXPECT_EQ(inner_sane_control_option(h, option, SANE_ACTION_GET_VALUE, &w, nullptr), SANE_STATUS_GOOD);
    return w;
  }
  std::string set(int option, SANE_Word w, SANE_Int* info = nullptr) {
    EXPECT_EQ(inner_sane_control_option(h, option, SANE_ACTION_SET_VALUE, &w, info), SANE_STATUS_GOOD);
    auto& v = fake::driver().sets.back().value;
    return std::string(reinterpret_cast<const char*>(v.data()), strnlen(reinterpret_cast<const char*>(v.data()), v.size()));
  }
};

TEST_F(StdOpts, NumberedFromTheDriversCountInCreationOrder) {
  open_scanner();
  EXPECT_EQ(base, 4);
  struct Case {
    int option;
    const char* name;
    SANE_Value_Type type;
    SANE_Unit unit;
  } cases[] = {{0, "page-width", SANE_TYPE_INT, SANE_UNIT_MM},
               {1, "page-height", SANE_TYPE_INT, SANE_UNIT_MM},
               {2, "duplex", SANE_TYPE_BOOL, SANE_UNIT_NONE}};
  for (const Case& c : cases) {
    const SANE_Option_Descriptor* d = inner_sane_get_option_descriptor(h, base + c.option);
    ASSERT_NE(d, nullptr) << c.name;
    EXPECT_STREQ(d->name, c.name);
    EXPECT_EQ(d->type, c.type);
    EXPECT_EQ(d->unit, c.unit);
    // Settable and readable; no automatic value (SET_AUTO has none to give).
    EXPECT_EQ(d->cap, SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT);
  }
  // The page sides range over the papers the driver offers.
  const struct {
    int option;
    SANE_Word min, max;
  } ranges[] = {{0, 105, 297}, {1, 105, 420}};
  for (const auto& r : ranges) {
    const SANE_Option_Descriptor* d = inner_sane_get_option_descriptor(h, base + r.option);
    ASSERT_EQ(d->constraint_type, SANE_CONSTRAINT_RANGE);
    EXPECT_EQ(d->constraint.range->min, r.min);
    EXPECT_EQ(d->constraint.range->max, r.max);
    EXPECT_EQ(d->constraint.range->quant, 1);
  }
  EXPECT_EQ(inner_sane_get_option_descriptor(h, base + 3), nullptr);
  // Loading "paper" again adds nothing.
  sane_std_opts* s = device(h)->std_opts;
  s->init_known_opt(1, const_cast<SANE_Option_Descriptor*>(desc(h, "paper")));
  EXPECT_EQ(s->get_option(base + 3), nullptr);
  // Option 0 counts them, so that front ends walking 1 to count - 1 list them.
  SANE_Word count = 0;
  EXPECT_EQ(inner_sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(count, 7);
}

TEST_F(StdOpts, ClientLibraryPathCountsOnlyTheDriversOptions) {
  add_device("dev0");
  add_option("paper", std::string(R"({"type":"string","size":32,"range":)") + kPapers + R"(,"cur":"A4"})");
  h = open_device(&Mdw::no_app);
  EXPECT_EQ(device(h)->std_opts, nullptr);
  SANE_Word count = 0;
  EXPECT_EQ(inner_sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(count, 2);
}

TEST_F(StdOpts, PaperAndSideTextsDecode) {
  struct Case {
    const char* paper;
    const char* page;
    SANE_Word width, height, duplex;
  } cases[] = {
      {"A4", "双面", 210, 297, 1},
      {"A4横向", "单面", 297, 210, 0},
      {"Letter", "其他", 216, 279, 1},
      {"Legal", "双面", 216, 356, 1},
      // A paper of no known size reads as the ends of the ranges, never outside them.
      {"匹配原始尺寸", "双面", 297, 420, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    open_scanner(c.paper, c.page);
    EXPECT_EQ(get(base), c.width) << c.paper;
    EXPECT_EQ(get(base + 1), c.height) << c.paper;
    EXPECT_EQ(get(base + 2), c.duplex) << c.page;
    TearDown();
  }
}

TEST_F(StdOpts, NearestPaperRule) {
  struct Case {
    const char* current;     // the driver's paper when the device opens
    SANE_Word height_first;  // 0: only the width is set
    SANE_Word width;
    const char* sent;
  } cases[] = {
      {"A4", 420, 297, "A3"},  // rows 0 and 1 tie: the first wins
      {"A3", 300, 300, "B4"},
      {"A4", 1000, 1000, "A3"},  // beyond the scanner's limits: taken at the limits
      {"A4", 0, 211, "A4"},      // one side alone keeps the other of the current paper
      {"A5", 0, 210, "B5横向"},  // 210 x 210 (a height of 0 would give A6横向)
      {"A3", 297, 210, "A4"},
      {"A3", 285, 211, "16开"},
      {"A4", 279, 216, "Letter"},  // 210 x 279 first ties 16K and Letter; the width decides
      {"A4", 356, 216, "Legal"},
      {"A4横向", 216, 279, "Letter横向"},
  };
  for (const Case& c : cases) {
    SetUp();
    open_scanner(c.current);
    if (c.height_first) set(base + 1, c.height_first);
    EXPECT_EQ(set(base, c.width), c.sent) << c.current << ": " << c.width << " x " << c.height_first;
    EXPECT_EQ(fake::driver().sets.back().option, "paper");
    EXPECT_EQ(fake::driver().sets.back().len, 32);
    TearDown();
  }
}

// Front ends read each side back after writing it (scanimage to report the rounding): the next
// side is still matched with the size asked for, not with the paper the first side snapped to.
TEST_F(StdOpts, ReadingASideBackKeepsTheSizeAskedFor) {
  open_scanner("A4");
  SANE_Int info = 0;
  EXPECT_EQ(set(base, 216, &info), "A4");
  EXPECT_TRUE(info & SANE_INFO_INEXACT);
  EXPECT_EQ(get(base), 210);
  EXPECT_EQ(set(base + 1, 279), "Letter");
  EXPECT_EQ(get(base), 216);
  EXPECT_EQ(get(base + 1), 279);
  // A paper chosen by its name afterwards is what the next side keeps.
  fake::set_json_member("paper", "cur", R"("A5")");
  EXPECT_EQ(set(base + 1, 211), "A5");
}

// A front end that writes back what it read (a settings scheme applied to the device, a script
// setting every option) keeps the driver's choice, also where another paper or side choice would
// read the same.
TEST_F(StdOpts, WritingBackWhatAnOptionReadsKeepsTheDriversChoice) {
  const struct {
    const char* paper;
    const char* page;
    int option;  // 0 width, 1 height, 2 duplex
    SANE_Word written, read;
    bool inexact;
  } cases[] = {
      {"8开", "双面", 0, 297, 297, false},  // A3 has the same sides
      {"8开", "双面", 1, 420, 420, false},
      {"匹配原始尺寸", "双面", 0, 297, 297, false},
      {"匹配原始尺寸", "双面", 1, 420, 420, false},
      {"匹配原始尺寸", "双面", 1, 1000, 420, true},  // taken at the range's end, which it reads as
      {"A4", "对折", 2, 1, 1, false},
      {"A4", "跳过空白页（通用）", 2, 1, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + " " + c.page + " " + std::to_string(c.option) + " = " +
                 std::to_string(c.written));
    SetUp();
    open_scanner(c.paper, c.page);
    const size_t sent = fake::driver().sets.size();
    SANE_Word w = c.written;
    SANE_Int info = -1;
    ASSERT_EQ(inner_sane_control_option(h, base + c.option, SANE_ACTION_SET_VALUE, &w, &info), SANE_STATUS_GOOD);
    EXPECT_EQ(fake::driver().sets.size(), sent);
    EXPECT_EQ(w, c.read);
    EXPECT_EQ(bool(info & SANE_INFO_INEXACT), c.inexact);
    EXPECT_EQ(get(base + c.option), c.read);
    TearDown();
  }
  // A different value still chooses: the other side stays that of the paper read.
  open_scanner("匹配原始尺寸", "对折");
  EXPECT_EQ(set(base, 210), "Legal");  // 210 x 420
  EXPECT_EQ(set(base + 2, 0), "单面");
}

TEST_F(StdOpts, DuplexWritesAndAnAdjustedPaperComesBack) {
  open_scanner();
  EXPECT_EQ(set(base + 2, 0), "单面");
  EXPECT_EQ(set(base + 2, 1), "双面");
  SANE_Word two = 2;  // no bool: refused, nothing sent
  const size_t sent = fake::driver().sets.size();
  EXPECT_EQ(inner_sane_control_option(h, base + 2, SANE_ACTION_SET_VALUE, &two, nullptr), SANE_STATUS_INVAL);
  EXPECT_EQ(fake::driver().sets.size(), sent);
  // The driver answers 261 with the paper it chose: the caller's width follows it.
  fake::driver().on_set = [](const std::string&, void* value, long*) {
    strcpy(static_cast<char*>(value), "B5");
    return uint32_t(261);
  };
  SANE_Word w = 180;
  SANE_Int info = 0;
  EXPECT_EQ(inner_sane_control_option(h, base, SANE_ACTION_SET_VALUE, &w, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(w, 176);
  EXPECT_EQ(info, SANE_INFO_INEXACT);
  SANE_Word def = 0;
  EXPECT_EQ(inner_sane_control_option(h, base + 1, SANE_ACTION_GET_DEFAULT_VALUE, &def, nullptr), SANE_STATUS_GOOD);
  EXPECT_EQ(def, 297);
  EXPECT_EQ(inner_sane_control_option(h, base + 2, SANE_ACTION_SET_VALUE, nullptr, nullptr), SANE_STATUS_INVAL);
}

TEST_F(StdOpts, PaperTextsOfTheCurrentLanguageDecodeToo) {
  lang_set_code_page(LANG_CODE_PAGE_EN);
  open_scanner("A4 landscape", "Simplex");
  EXPECT_EQ(get(base), 297);
  EXPECT_EQ(get(base + 1), 210);
  EXPECT_EQ(get(base + 2), 0);
  EXPECT_EQ(set(base + 2, 1), "Duplex");
}

// A change of language reloads the options: the synthetic ones keep their storage and show the
// new language's texts, as the driver's options do.
TEST_F(StdOpts, TextsFollowAChangeOfLanguage) {
  open_scanner();
  const SANE_Option_Descriptor* width = inner_sane_get_option_descriptor(h, base);
  const SANE_Option_Descriptor* duplex = inner_sane_get_option_descriptor(h, base + 2);
  EXPECT_STREQ(width->title, "纸张宽度");
  EXPECT_STREQ(duplex->desc, "设置单面或双面扫描");
  ASSERT_EQ(lang_set_code_page(LANG_CODE_PAGE_EN), 0);
  EXPECT_EQ(inner_sane_get_option_descriptor(h, base), width);
  EXPECT_STREQ(width->title, "Page Width");
  EXPECT_STREQ(width->desc, "set page width");
  EXPECT_STREQ(duplex->title, "Duplex");
  EXPECT_STREQ(duplex->desc, "set page to be simplex or duplex");
}

TEST_F(StdOpts, SurviveReloadsWithTheSameNumbers) {
  open_scanner();
  const SANE_Option_Descriptor* paper = desc(h, "paper");
  for (int i = 0; i < 3; ++i) mw()->reload_options(nullptr);
  EXPECT_EQ(desc(h, "paper"), paper);
  EXPECT_EQ(get(base), 210);
  EXPECT_EQ(set(base + 1, 364), "Legal");  // 210 x 364: the mapped descriptor is the kept storage
}

TEST_F(StdOpts, SyntheticDescriptorsStayAtTheirAddressAcrossReloads) {
  open_scanner();
  std::vector<const SANE_Option_Descriptor*> held;
  for (int i = 0; i < 3; ++i) held.push_back(inner_sane_get_option_descriptor(h, base + i));
  // A set the driver answers "other options changed" reloads every option.
  fake::driver().on_set = [](const std::string&, void*, long*) { return uint32_t(262); };
  SANE_Int info = 0;
  SANE_Word w = 297;
  EXPECT_EQ(inner_sane_control_option(h, base, SANE_ACTION_SET_VALUE, &w, &info), SANE_STATUS_GOOD);
  EXPECT_TRUE(info & SANE_INFO_RELOAD_OPTIONS);
  mw()->reload_options(nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(inner_sane_get_option_descriptor(h, base + i), held[size_t(i)]) << i;
    EXPECT_STREQ(held[size_t(i)]->name, i == 2 ? "duplex" : (i ? "page-height" : "page-width"));
  }
}

TEST_F(StdOpts, ASyntheticOptionWhoseDriverOptionVanishedIsInactiveAndRefusesSets) {
  open_scanner();
  const SANE_Option_Descriptor* duplex = inner_sane_get_option_descriptor(h, base + 2);
  fake::driver().options.erase(fake::driver().options.begin() + 1);  // "page" is gone
  mw()->reload_options(nullptr);
  EXPECT_EQ(inner_sane_get_option_descriptor(h, base + 2), duplex);
  EXPECT_TRUE(duplex->cap & SANE_CAP_INACTIVE);
  SANE_Word w = 1;
  EXPECT_EQ(inner_sane_control_option(h, base + 2, SANE_ACTION_SET_VALUE, &w, nullptr), SANE_STATUS_INVAL);
}

TEST_F(StdOpts, DuplexReevaluatesTheDependentsOfPage) {
  add_device("dev0");
  add_option("page", R"({"type":"string","size":32,"range":["单面","双面"],"cur":"双面"})");
  add_option("is-exchange", R"({"type":"bool","size":4,"cur":false,"depend_or":"page!=单面"})");
  h = open_device();
  base = device(h)->std_opts->base();
  const SANE_Option_Descriptor* exchange = desc(h, "is-exchange");
  ASSERT_NE(exchange, nullptr);
  int blocks = 0;
  fake::driver().on_control = [&](unsigned int code, void*, unsigned int*) { blocks += code == 0x10000001; };
  EXPECT_FALSE(exchange->cap & SANE_CAP_INACTIVE);
  SANE_Int info = 0;
  SANE_Word w = SANE_FALSE;
  EXPECT_EQ(inner_sane_control_option(h, base, SANE_ACTION_SET_VALUE, &w, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(info, SANE_INFO_RELOAD_OPTIONS);
  EXPECT_TRUE(exchange->cap & SANE_CAP_INACTIVE);
  // The same as setting "page" directly: the driver hears of the new enable state.
  EXPECT_EQ(blocks, 1);
  w = SANE_TRUE;
  EXPECT_EQ(inner_sane_control_option(h, base, SANE_ACTION_SET_VALUE, &w, &info), SANE_STATUS_GOOD);
  EXPECT_EQ(info, SANE_INFO_RELOAD_OPTIONS);
  EXPECT_FALSE(exchange->cap & SANE_CAP_INACTIVE);
}

}  // namespace
