// The backend as every SANE program meets it: through Debian's libsane and its dll backend, over the simulated scanner.
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace {

const char kDevice[] = "wexasane:WexaScan WS-7160";

// What a front end may keep of a descriptor while the device is open.
struct Held {
  const SANE_Option_Descriptor* desc;
  std::string name;
};

class Frontend : public ::testing::Test {
 protected:
  // Every test runs in a process of its own (test discovery), so the locale and the libsane
  // environment set here are the ones the language pack and the dll backend start with.
  // `double_feed_at`, when given, is the sheet the simulated scanner feeds double.
  void start(const char* lang, const char* double_feed_at = nullptr) {
    const std::string work = std::string(ZTSANE_TEST_WORK_DIR) + "/frontend_" + std::to_string(getpid());
    mkdir(ZTSANE_TEST_WORK_DIR, 0755);
    mkdir(work.c_str(), 0755);
    std::ofstream(work + "/dll.conf") << "wexasane\n";
    setenv("SANE_CONFIG_DIR", work.c_str(), 1);  // no trailing ':': only our dll.conf
    const char* old = getenv("LD_LIBRARY_PATH");
    setenv("LD_LIBRARY_PATH", (std::string(ZTSANE_BACKEND_DIR) + (old ? ":" + std::string(old) : "")).c_str(), 1);
    setenv("WEXA_LOG_DIR", work.c_str(), 1);
    for (const char* v : {"WEXA_SIM_CATALOGUE", "WEXA_SIM_PAPER_JAM_AT", "WEXA_SIM_DOUBLE_FEED_AT", "WEXA_SIM_COVER_OPEN",
                          "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
      unsetenv(v);
    if (double_feed_at) setenv("WEXA_SIM_DOUBLE_FEED_AT", double_feed_at, 1);
    setenv("WEXA_SIM_SHEETS", "3", 1);
    setenv("LANG", lang, 1);
    SANE_Int version = 0;
    ASSERT_EQ(sane_init(&version, nullptr), SANE_STATUS_GOOD);
    inited_ = true;
    const SANE_Device** list = nullptr;
    ASSERT_EQ(sane_get_devices(&list, SANE_TRUE), SANE_STATUS_GOOD);
    ASSERT_TRUE(list && list[0]) << "the dll backend found no wexasane device";
    ASSERT_EQ(sane_open(kDevice, &h_), SANE_STATUS_GOOD);
  }
  void TearDown() override {
    if (h_) sane_close(h_);
    if (inited_) sane_exit();
  }

  SANE_Int count() {
    SANE_Int n = 0;
    EXPECT_EQ(sane_control_option(h_, 0, SANE_ACTION_GET_VALUE, &n, nullptr), SANE_STATUS_GOOD);
    return n;
  }
  std::map<std::string, int> numbers() {
    std::map<std::string, int> out;
    for (int i = 1; i < count(); ++i) {
      const SANE_Option_Descriptor* d = sane_get_option_descriptor(h_, i);
      if (d && d->name && *d->name) out[d->name] = i;
    }
    return out;
  }
  const SANE_Option_Descriptor* desc(const std::string& name) {
    auto n = numbers();
    return n.count(name) ? sane_get_option_descriptor(h_, n[name]) : nullptr;
  }
  SANE_Status set(const std::string& name, void* value, SANE_Int* info = nullptr) {
    auto n = numbers();
    if (!n.count(name)) return SANE_STATUS_UNSUPPORTED;
    return sane_control_option(h_, n[name], SANE_ACTION_SET_VALUE, value, info);
  }
  SANE_Status set_text(const std::string& name, const char* text, SANE_Int* info = nullptr) {
    const SANE_Option_Descriptor* d = desc(name);
    if (!d) return SANE_STATUS_UNSUPPORTED;
    std::vector<char> buf(size_t(d->size) + 1, 0);
    strncpy(buf.data(), text, size_t(d->size));
    return set(name, buf.data(), info);
  }
  SANE_Word get_word(const std::string& name) {
    SANE_Word w = -1;
    auto n = numbers();
    EXPECT_EQ(sane_control_option(h_, n[name], SANE_ACTION_GET_VALUE, &w, nullptr), SANE_STATUS_GOOD) << name;
    return w;
  }
  std::vector<std::string> choices(const std::string& name) {
    std::vector<std::string> out;
    const SANE_Option_Descriptor* d = desc(name);
    if (d && d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
      for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s) out.push_back(*s);
    return out;
  }

  SANE_Handle h_ = nullptr;
  bool inited_ = false;
};

bool validUtf8(const char* text) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
    const int follow = *p < 0x80 ? 0 : (*p >> 5) == 6 ? 1 : (*p >> 4) == 14 ? 2 : (*p >> 3) == 30 ? 3 : -1;
    if (follow < 0) return false;
    ++p;
    for (int i = 0; i < follow; ++i, ++p)
      if ((*p >> 6) != 2) return false;
  }
  return true;
}

// Reads every field a front end looks at; a descriptor freed behind the front end's back shows
// under AddressSanitizer here.
void touch(const std::vector<Held>& held) {
  for (const Held& k : held) {
    ASSERT_NE(k.desc->name, nullptr);
    EXPECT_EQ(k.name, k.desc->name);
    // A front end prints the title and the choices: they are there, and readable UTF-8 text.
    EXPECT_TRUE(k.desc->title && *k.desc->title && validUtf8(k.desc->title)) << k.name;
    if (k.desc->desc) {
      EXPECT_TRUE(validUtf8(k.desc->desc)) << k.name;
    }
    if (k.desc->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
      for (const SANE_String_Const* s = k.desc->constraint.string_list; *s; ++s)
        EXPECT_TRUE(**s && validUtf8(*s)) << k.name;
    } else if (k.desc->constraint_type == SANE_CONSTRAINT_RANGE) {
      EXPECT_LE(k.desc->constraint.range->min, k.desc->constraint.range->max);
    } else if (k.desc->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
      EXPECT_GE(k.desc->constraint.word_list[0], 0);
    }
  }
}

TEST_F(Frontend, DescriptorsStayValidAcrossEverySetThatReloads) {
  start("en_US.UTF-8");
  const SANE_Int n = count();
  std::vector<Held> held;
  for (int i = 1; i < n; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h_, i);
    ASSERT_NE(d, nullptr) << i;
    held.push_back({d, d->name ? d->name : ""});
  }
  // The synthetic options are counted, so a plain front end lists them.
  auto names = numbers();
  for (const char* s : {"page-width", "page-height", "duplex"}) EXPECT_EQ(names.count(s), 1u) << s;

  struct Step {
    const char* option;
    const char* text;  // null: an int or bool word
    SANE_Word word;
  } steps[] = {
      {"mode", "Gray", 0},         {"resolution", nullptr, 300}, {"paper", "A5", 0},
      {"page-width", nullptr, 210}, {"page-height", nullptr, 297}, {"duplex", nullptr, SANE_FALSE},
      {"duplex", nullptr, SANE_TRUE}, {"mode", "Color", 0},       {"language", "简体中文", 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.option);
    SANE_Int info = 0;
    SANE_Word w = s.word;
    ASSERT_EQ(s.text ? set_text(s.option, s.text, &info) : set(s.option, &w, &info), SANE_STATUS_GOOD);
    touch(held);
    // Same numbers, same addresses.
    for (int i = 1; i < n; ++i) EXPECT_EQ(sane_get_option_descriptor(h_, i), held[size_t(i - 1)].desc) << i;
  }
  // The language option switched the texts of the running front end.
  EXPECT_STREQ(desc("mode")->title, "颜色模式");
}

TEST_F(Frontend, TextsFollowTheLocaleAndModesUseSanesNames) {
  start("en_US.UTF-8");
  EXPECT_STREQ(desc("mode")->title, "Color mode");
  EXPECT_EQ(choices("mode"), (std::vector<std::string>{SANE_VALUE_SCAN_MODE_COLOR, SANE_VALUE_SCAN_MODE_GRAY,
                                                        SANE_VALUE_SCAN_MODE_LINEART}));
  EXPECT_EQ(set_text("mode", SANE_VALUE_SCAN_MODE_GRAY), SANE_STATUS_GOOD);
  SANE_Parameters p;
  ASSERT_EQ(sane_get_parameters(h_, &p), SANE_STATUS_GOOD);
  EXPECT_EQ(p.format, SANE_FRAME_GRAY);
  EXPECT_EQ(p.depth, 8);
}

// Front ends look the scan mode up by SANE's well-known names in every language; the titles follow
// the language.
struct LocaleCase {
  const char* lang;
  const char* mode_title;
};

class FrontendLocale : public Frontend, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(FrontendLocale, ModeValuesAreSanesNamesAndScanTheirKindOfPage) {
  start(GetParam().lang);
  EXPECT_STREQ(desc("mode")->title, GetParam().mode_title);
  EXPECT_EQ(choices("mode"), (std::vector<std::string>{SANE_VALUE_SCAN_MODE_COLOR, SANE_VALUE_SCAN_MODE_GRAY,
                                                        SANE_VALUE_SCAN_MODE_LINEART}));
  std::vector<char> value(size_t(desc("mode")->size) + 1, 0);
  auto n = numbers();
  ASSERT_EQ(sane_control_option(h_, n["mode"], SANE_ACTION_GET_VALUE, value.data(), nullptr), SANE_STATUS_GOOD);
  EXPECT_STREQ(value.data(), SANE_VALUE_SCAN_MODE_COLOR);
  const struct {
    const char* mode;
    SANE_Frame format;
    int depth;
  } kinds[] = {{SANE_VALUE_SCAN_MODE_GRAY, SANE_FRAME_GRAY, 8},
               {SANE_VALUE_SCAN_MODE_LINEART, SANE_FRAME_GRAY, 1},
               {SANE_VALUE_SCAN_MODE_COLOR, SANE_FRAME_RGB, 8}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.mode);
    ASSERT_EQ(set_text("mode", k.mode), SANE_STATUS_GOOD);
    std::fill(value.begin(), value.end(), 0);
    ASSERT_EQ(sane_control_option(h_, n["mode"], SANE_ACTION_GET_VALUE, value.data(), nullptr), SANE_STATUS_GOOD);
    EXPECT_STREQ(value.data(), k.mode);
    SANE_Parameters p;
    ASSERT_EQ(sane_get_parameters(h_, &p), SANE_STATUS_GOOD);
    EXPECT_EQ(p.format, k.format);
    EXPECT_EQ(p.depth, k.depth);
  }
  // Lineart's own options depend on the mode: the rules still see it.
  ASSERT_EQ(set_text("mode", SANE_VALUE_SCAN_MODE_LINEART), SANE_STATUS_GOOD);
  EXPECT_FALSE(desc("binary-threshold")->cap & SANE_CAP_INACTIVE);
}

// Scripts carry over between languages: every choice is named the same, and the page sides reach
// every paper, one side alone keeping the other of the current paper.
TEST_P(FrontendLocale, ChoicesAndPageSidesAreTheSameInEveryLanguage) {
  start(GetParam().lang);
  EXPECT_EQ(choices("page"), (std::vector<std::string>{"Simplex", "Duplex", "Skip blank pages (general)",
                                                        "Skip blank pages (invoice paper)", "Folded"}));
  EXPECT_EQ(choices("double-feed"), (std::vector<std::string>{"Keep image and check", "Keep image and stop scanning",
                                                               "Discard the image and stop"}));
  const std::vector<std::string> papers = choices("paper");
  for (const char* paper : {"A4", "A4 landscape", "Letter", "Letter landscape", "Legal", "Match original size"})
    EXPECT_NE(std::find(papers.begin(), papers.end(), paper), papers.end()) << paper;
  EXPECT_EQ(set_text("page", "Simplex"), SANE_STATUS_GOOD);
  SANE_Word dpi = 100;
  ASSERT_EQ(set("resolution", &dpi), SANE_STATUS_GOOD);
  const struct {
    SANE_Word width, height;  // 0: not set
    SANE_Int pixels, lines;
  } sizes[] = {{210, 0, 827, 1169}, {0, 297, 827, 1169}, {216, 279, 850, 1100}, {216, 356, 850, 1400},
               {0, 279, 850, 1100}, {297, 210, 1169, 827}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    SANE_Word w = c.width, h = c.height;
    if (w) {
      ASSERT_EQ(set("page-width", &w), SANE_STATUS_GOOD);
    }
    if (h) {
      ASSERT_EQ(set("page-height", &h), SANE_STATUS_GOOD);
    }
    SANE_Parameters p;
    ASSERT_EQ(sane_get_parameters(h_, &p), SANE_STATUS_GOOD);
    EXPECT_EQ(p.pixels_per_line, c.pixels);
    EXPECT_EQ(p.lines, c.lines);
  }
  // Papers of no size of their own read inside the ranges.
  for (const char* paper : {"Letter", "Legal", "Match original size", "Maximum scan size"}) {
    SCOPED_TRACE(paper);
    ASSERT_EQ(set_text("paper", paper), SANE_STATUS_GOOD);
    for (const char* side : {"page-width", "page-height"}) {
      const SANE_Range* r = desc(side)->constraint.range;
      const SANE_Word v = get_word(side);
      EXPECT_TRUE(v >= r->min && v <= r->max) << side << " " << v;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, FrontendLocale,
                         ::testing::Values(LocaleCase{"zh_CN.UTF-8", "颜色模式"}, LocaleCase{"zh_TW.UTF-8", "色彩模式"},
                                           LocaleCase{"vi_VN.UTF-8", "Chế độ màu"},
                                           LocaleCase{"en_US.UTF-8", "Color mode"}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.lang, 5); });

// The backend's own page size and duplex options speak the front end's language like the driver's.
struct SyntheticTextsCase {
  const char* lang;
  const char* texts[3][2];  // title and description of page-width, page-height and duplex
};

class FrontendSyntheticTexts : public Frontend, public ::testing::WithParamInterface<SyntheticTextsCase> {};

TEST_P(FrontendSyntheticTexts, TitlesAndDescriptionsFollowTheLanguage) {
  start(GetParam().lang);
  const char* names[] = {"page-width", "page-height", "duplex"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    const SANE_Option_Descriptor* d = desc(names[i]);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->title, GetParam().texts[i][0]);
    EXPECT_STREQ(d->desc, GetParam().texts[i][1]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FrontendSyntheticTexts,
    ::testing::Values(
        SyntheticTextsCase{"zh_CN.UTF-8",
                           {{"纸张宽度", "设置纸张宽度"}, {"纸张高度", "设置纸张高度"}, {"双面", "设置单面或双面扫描"}}},
        SyntheticTextsCase{"zh_TW.UTF-8",
                           {{"紙張寬度", "設定紙張寬度"}, {"紙張高度", "設定紙張高度"}, {"雙面", "設定單面或雙面掃描"}}},
        SyntheticTextsCase{"vi_VN.UTF-8",
                           {{"Chiều rộng trang", "Đặt chiều rộng trang"},
                            {"Chiều cao trang", "Đặt chiều cao trang"},
                            {"Hai mặt", "Đặt quét một mặt hoặc hai mặt"}}},
        SyntheticTextsCase{"en_US.UTF-8",
                           {{"Page Width", "set page width"},
                            {"Page Height", "set page height"},
                            {"Duplex", "set page to be simplex or duplex"}}}),
    [](const ::testing::TestParamInfo<SyntheticTextsCase>& info) { return std::string(info.param.lang, 5); });

TEST_F(Frontend, PageSidesHaveTheScannersRangeAndReportASnapAsInexact) {
  start("en_US.UTF-8");
  for (const char* side : {"page-width", "page-height", "duplex"}) {
    SCOPED_TRACE(side);
    EXPECT_FALSE(desc(side)->cap & SANE_CAP_AUTOMATIC);
  }
  const SANE_Option_Descriptor* w = desc("page-width");
  const SANE_Option_Descriptor* h = desc("page-height");
  ASSERT_EQ(w->constraint_type, SANE_CONSTRAINT_RANGE);
  ASSERT_EQ(h->constraint_type, SANE_CONSTRAINT_RANGE);
  EXPECT_EQ(w->constraint.range->max, 297);  // A3
  EXPECT_EQ(h->constraint.range->max, 420);
  EXPECT_GT(w->constraint.range->min, 0);

  // An exact paper is taken as it is; anything else snaps to the nearest paper and says so. Read
  // first, as front ends do: the sides then start from the scanner's paper (A4).
  EXPECT_EQ(get_word("page-width"), 210);
  EXPECT_EQ(get_word("page-height"), 297);
  SANE_Word width = 210, height = 297;
  SANE_Int info = -1;
  ASSERT_EQ(set("page-width", &width, &info), SANE_STATUS_GOOD);
  EXPECT_FALSE(info & SANE_INFO_INEXACT);
  ASSERT_EQ(set("page-height", &height, &info), SANE_STATUS_GOOD);
  EXPECT_FALSE(info & SANE_INFO_INEXACT);
  width = 1000;
  height = 2000;
  ASSERT_EQ(set("page-width", &width, &info), SANE_STATUS_GOOD);
  EXPECT_TRUE(info & SANE_INFO_INEXACT);
  EXPECT_LE(width, 297);
  ASSERT_EQ(set("page-height", &height, &info), SANE_STATUS_GOOD);
  EXPECT_TRUE(info & SANE_INFO_INEXACT);
  EXPECT_EQ(height, 420);
  EXPECT_EQ(get_word("page-width"), 297);
  EXPECT_EQ(get_word("page-height"), 420);
  height = 150;
  ASSERT_EQ(set("page-height", &height, &info), SANE_STATUS_GOOD);
  EXPECT_TRUE(info & SANE_INFO_INEXACT);
  EXPECT_EQ(height, get_word("page-height"));
}

// Whatever paper is chosen, every value a front end reads lies inside what the option's constraint
// allows (front ends refuse or clamp a value outside it, and XSane draws its slider from it).
TEST_F(Frontend, EveryValueReadsInsideItsConstraintOnEveryPaper) {
  start("en_US.UTF-8");
  SANE_Word yes = SANE_TRUE;  // the scan area's sides are read too
  ASSERT_EQ(set("is-custom-area", &yes), SANE_STATUS_GOOD);
  for (const std::string& paper : choices("paper")) {
    SCOPED_TRACE(paper);
    ASSERT_EQ(set_text("paper", paper.c_str()), SANE_STATUS_GOOD);
    for (SANE_Int i = 1; i < count(); ++i) {
      const SANE_Option_Descriptor* d = sane_get_option_descriptor(h_, i);
      if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->type == SANE_TYPE_BUTTON || d->type == SANE_TYPE_GROUP) continue;
      std::vector<char> value(size_t(std::max<SANE_Int>(d->size, sizeof(SANE_Word))) + 1, 0);
      ASSERT_EQ(sane_control_option(h_, i, SANE_ACTION_GET_VALUE, value.data(), nullptr), SANE_STATUS_GOOD) << d->name;
      SANE_Word w = 0;
      memcpy(&w, value.data(), sizeof w);
      if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        EXPECT_TRUE(w >= d->constraint.range->min && w <= d->constraint.range->max) << d->name << " reads " << w;
      } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = d->constraint.word_list;
        EXPECT_NE(std::find(list + 1, list + 1 + list[0], w), list + 1 + list[0]) << d->name << " reads " << w;
      } else if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        bool listed = false;
        for (const SANE_String_Const* c = d->constraint.string_list; *c; ++c) listed = listed || strcmp(*c, value.data()) == 0;
        EXPECT_TRUE(listed) << d->name << " reads " << value.data();
      }
    }
  }
}

// A front end that writes back every value it read (a stored scheme, a script listing every
// option) leaves the choices where they were, also those that read like another one.
TEST_F(Frontend, WritingBackTheValuesReadKeepsPaperAndSides) {
  start("en_US.UTF-8");
  const struct {
    const char* option;
    const char* choice;
    std::vector<const char*> read_back;
  } cases[] = {
      {"paper", "Match original size", {"page-width", "page-height"}},
      {"paper", "Maximum scan size", {"page-width", "page-height"}},
      {"paper", "8K", {"page-width", "page-height"}},
      {"page", "Folded", {"duplex"}},
      {"page", "Skip blank pages (general)", {"duplex"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    ASSERT_EQ(set_text(c.option, c.choice), SANE_STATUS_GOOD);
    for (const char* synthetic : c.read_back) {
      SANE_Word w = get_word(synthetic);
      SANE_Int info = -1;
      ASSERT_EQ(set(synthetic, &w, &info), SANE_STATUS_GOOD);
      EXPECT_FALSE(info & SANE_INFO_INEXACT) << synthetic;
    }
    std::vector<char> value(size_t(desc(c.option)->size) + 1, 0);
    ASSERT_EQ(sane_control_option(h_, numbers()[c.option], SANE_ACTION_GET_VALUE, value.data(), nullptr),
              SANE_STATUS_GOOD);
    EXPECT_STREQ(value.data(), c.choice);
  }
}

// GNOME Document Scanner set to Letter at 150 dpi, in its order of calls: the sides rounded to
// whole millimetres, the width first (snapping to A4 while the height is A4's), then the height.
TEST_F(Frontend, DocumentScannersLetterScanIsLetterSized) {
  start("en_US.UTF-8");
  ASSERT_EQ(set_text("mode", SANE_VALUE_SCAN_MODE_GRAY), SANE_STATUS_GOOD);
  SANE_Word no = SANE_FALSE, dpi = 150, width = 216, height = 279;
  ASSERT_EQ(set("duplex", &no), SANE_STATUS_GOOD);
  ASSERT_EQ(set("resolution", &dpi), SANE_STATUS_GOOD);
  ASSERT_EQ(set("page-width", &width), SANE_STATUS_GOOD);
  ASSERT_EQ(set("page-height", &height), SANE_STATUS_GOOD);
  ASSERT_EQ(sane_start(h_), SANE_STATUS_GOOD);
  SANE_Parameters p;
  ASSERT_EQ(sane_get_parameters(h_, &p), SANE_STATUS_GOOD);
  EXPECT_EQ(p.pixels_per_line, 1275);
  EXPECT_EQ(p.lines, 1650);
  sane_cancel(h_);
}

TEST_F(Frontend, BoolsTakeOnlyFalseAndTrue) {
  start("en_US.UTF-8");
  for (const char* option : {"duplex", "is-exchange"}) {
    SCOPED_TRACE(option);
    const SANE_Word before = get_word(option);
    SANE_Word seven = 7;
    EXPECT_EQ(set(option, &seven), SANE_STATUS_INVAL);
    EXPECT_EQ(get_word(option), before);
  }
}

// A double-fed sheet reaches a plain front end as a jammed feeder, not as the driver's number; no
// handling loses a page the driver hands over: "check" delivers the sheet, then reports the fault.
TEST_F(Frontend, DoubleFeedIsAJammedFeederAfterThePagesHandedOver) {
  const struct {
    const char* handling;
    int pages;  // sheet 2 of 3 is fed double; single-sided
  } cases[] = {
      {"Keep image and stop scanning", 2},
      {"Keep image and check", 2},
      {"Discard the image and stop", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handling);
    start("en_US.UTF-8", "2");
    SANE_Word no = SANE_FALSE;
    ASSERT_EQ(set("duplex", &no), SANE_STATUS_GOOD);
    std::vector<char> handling(size_t(desc("double-feed")->size), '\0');
    strcpy(handling.data(), c.handling);
    ASSERT_EQ(set("double-feed", handling.data()), SANE_STATUS_GOOD);
    std::vector<SANE_Byte> buf(1 << 16);
    SANE_Status st = SANE_STATUS_GOOD;
    int pages = 0;
    for (int sheet = 0; sheet < 4 && st == SANE_STATUS_GOOD; ++sheet) {
      st = sane_start(h_);
      if (st != SANE_STATUS_GOOD) break;
      SANE_Int got = 0;
      SANE_Status r;
      while ((r = sane_read(h_, buf.data(), SANE_Int(buf.size()), &got)) == SANE_STATUS_GOOD) {
      }
      EXPECT_EQ(r, SANE_STATUS_EOF);
      ++pages;
    }
    EXPECT_EQ(st, SANE_STATUS_JAMMED);
    EXPECT_EQ(pages, c.pages);
    sane_cancel(h_);
    TearDown();
    h_ = nullptr;
    inited_ = false;
  }
}

TEST_F(Frontend, DuplexSwitchesTheTwoSidedDependentsAndInactiveOptionsRefuseSets) {
  start("en_US.UTF-8");
  SANE_Word no = SANE_FALSE, yes = SANE_TRUE;
  SANE_Int info = 0;
  ASSERT_EQ(set("duplex", &no, &info), SANE_STATUS_GOOD);
  EXPECT_TRUE(info & SANE_INFO_RELOAD_OPTIONS);
  EXPECT_TRUE(desc("is-exchange")->cap & SANE_CAP_INACTIVE);
  EXPECT_TRUE(desc("is-rotate-bkg-180")->cap & SANE_CAP_INACTIVE);
  EXPECT_EQ(get_word("duplex"), SANE_FALSE);
  ASSERT_EQ(set("duplex", &yes, &info), SANE_STATUS_GOOD);
  EXPECT_FALSE(desc("is-exchange")->cap & SANE_CAP_INACTIVE);

  // binary-threshold applies to lineart only.
  ASSERT_TRUE(desc("binary-threshold")->cap & SANE_CAP_INACTIVE);
  SANE_Word threshold = 100;
  EXPECT_EQ(set("binary-threshold", &threshold), SANE_STATUS_INVAL);
  EXPECT_EQ(get_word("binary-threshold"), 127);
  ASSERT_EQ(set_text("mode", SANE_VALUE_SCAN_MODE_LINEART), SANE_STATUS_GOOD);
  EXPECT_EQ(set("binary-threshold", &threshold), SANE_STATUS_GOOD);
  EXPECT_EQ(get_word("binary-threshold"), 100);
}

TEST_F(Frontend, PageSizeOptionsScanAnA5Page) {
  start("en_US.UTF-8");
  SANE_Word width = 148, height = 210;
  ASSERT_EQ(set("page-width", &width), SANE_STATUS_GOOD);
  ASSERT_EQ(set("page-height", &height), SANE_STATUS_GOOD);
  EXPECT_EQ(get_word("page-width"), 148);
  EXPECT_EQ(get_word("page-height"), 210);
  ASSERT_EQ(sane_start(h_), SANE_STATUS_GOOD);
  SANE_Parameters p;
  ASSERT_EQ(sane_get_parameters(h_, &p), SANE_STATUS_GOOD);
  const int dpi = get_word("resolution");
  EXPECT_EQ(p.pixels_per_line, int(148 * dpi / 25.4 + 0.5));
  EXPECT_EQ(p.lines, int(210 * dpi / 25.4 + 0.5));
  std::vector<SANE_Byte> buf(1 << 16);
  long total = 0;
  SANE_Status st;
  SANE_Int got = 0;
  while ((st = sane_read(h_, buf.data(), SANE_Int(buf.size()), &got)) == SANE_STATUS_GOOD) total += got;
  EXPECT_EQ(st, SANE_STATUS_EOF);
  EXPECT_EQ(total, long(p.bytes_per_line) * p.lines);
  sane_cancel(h_);
}

}  // namespace
