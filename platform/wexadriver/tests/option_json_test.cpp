// Option descriptions: the `"name" : {json}` texts, their keys, fixed ids, lookups and conditions.
#include <set>

#include "sim_fixture.h"

using namespace simtest;

namespace {

// Reads option descriptions from the simulated scanner and checks their JSON shape, ids, lookup,
// buffer handling, conditions and dependent ranges. SetUp opens the device and asks index 0 for
// the option count, which the loops use as an exclusive bound, so described options run from 1 to
// count - 1. Tests that change an option read the descriptions again afterwards, because enable
// flags, ranges and current values depend on other options.
class DriverOptionJson : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    open_first();
    long n = 0;
    // Index 0 answers OK with a null buffer and puts the count in the length, whereas a described
    // option answers such a query with insufficient memory.
    ASSERT_EQ(zt_scanner_get_parameter(h, ZT_SCANNER_OPTION_INDEX(0), nullptr, &n, nullptr), ZT_SCANNER_OK);
    count = static_cast<int>(n);
  }
  // Takes the name between the first two quotes: in `"mode" : {` the closing quote is at 5, so
  // substr(1, 4) gives mode. A text that does not start with a quote gives an empty name, which
  // the callers' checks then reject.
  std::string name_of(int index) {
    const std::string t = option_text(h, ZT_SCANNER_OPTION_INDEX(index));
    return t.size() > 2 && t[0] == '"' ? t.substr(1, t.find('"', 1) - 1) : "";
  }
  int count = 0;
};

// The fixed ids the backend gives by name; every one must be an option of the scanner, except
// "initial-boot-time", which the scanner offers as a private option.
const char* const kFixedNames[] = {
    "is-multiout", "multiout-type", "mode", "filter", "is-rid-multiout-red", "is-rid-answer-sheet-red",
    "is-erase-bkg", "bkg-color-range", "sharpen", "is-rid-morr", "is-rid-grid", "is-err-extension",
    "is-noise-optimize", "noise-size", "paper", "is-custom-area", "tl-x", "br-x", "tl-y", "br-y",
    "is-size-check", "page", "blank-sensitivity", "resolution", "image-quality", "is-exchange", "is-split",
    "is-anti-skew", "is-custom-gamma", "brightness", "contrast", "gamma", "is-erase-black-frame",
    "is-dark-sample", "threshold", "anti-noise-level", "margin", "bkg-fill-mode", "is-anti-permeate",
    "permeate-level", "is-rid-hole", "search-hole-range", "is-fill-color", "is-ultrosonic", "is-staple",
    "scan-mode", "scan-count", "direction", "is-rotate-bkg-180", "is-check-dog-ear", "dog-ear-size",
    "is-check-askew", "askew-range", "binary-threshold", "is-photo-mode", "double-feed", "is-wait-scan",
    "feed-strength", "time-to-sleep", "is-auto-strength", "feed-strength-value", "reverse-bw",
    "is-rid-hole-l", "search-hole-range-l", "is-rid-hole-r", "search-hole-range-r", "is-rid-hole-t",
    "search-hole-range-t", "is-rid-hole-b", "search-hole-range-b", "fold-type", "color-correction",
};

TEST_F(DriverOptionJson, EveryOptionIsOneJsonObjectWithTheKeysTheBackendReads) {
  // Also keeps the loop from passing on an empty or cut-down option list.
  ASSERT_GT(count, 70);
  const std::set<std::string> types = {"bool", "int", "float", "string", "button", "group"};
  std::set<std::string> names;
  for (int i = 1; i < count; ++i) {
    const std::string text = option_text(h, ZT_SCANNER_OPTION_INDEX(i));
    const std::string name = name_of(i);
    SCOPED_TRACE(name);
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << "names are unique";
    // The 5 covers the two quotes and the three characters of " : ", so for mode the first 9
    // characters are compared.
    ASSERT_EQ(text.compare(0, name.size() + 5, "\"" + name + "\" : "), 0);
    // The cJSON pointers taken below point into this tree and are valid only as long as `o` lives.
    JsonPtr o = option_json(h, ZT_SCANNER_OPTION_INDEX(i));
    ASSERT_TRUE(o && cJSON_IsObject(o.get()));
    const cJSON* title = cJSON_GetObjectItemCaseSensitive(o.get(), "title");
    const cJSON* type = cJSON_GetObjectItemCaseSensitive(o.get(), "type");
    // Titles, descriptions and choices are word ids of the language pack.
    ASSERT_TRUE(cJSON_IsNumber(title)) << "a word id";
    ASSERT_FALSE(word_text(title).empty());
    ASSERT_TRUE(cJSON_IsString(type));
    const std::string t = type->valuestring;
    EXPECT_EQ(types.count(t), 1u) << t;
    EXPECT_TRUE(cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(o.get(), "desc")));
    EXPECT_TRUE(cJSON_IsNumber(cJSON_GetObjectItemCaseSensitive(o.get(), "size")));
    for (const char* key : {"auto", "readonly", "enable"})
      EXPECT_TRUE(cJSON_IsBool(cJSON_GetObjectItemCaseSensitive(o.get(), key))) << key;
    // A missing key gives null here, which the cJSON type checks treat as false; the string and
    // button branches rely on that for range and cur.
    const cJSON* cur = cJSON_GetObjectItemCaseSensitive(o.get(), "cur");
    const cJSON* def = cJSON_GetObjectItemCaseSensitive(o.get(), "default");
    const cJSON* range = cJSON_GetObjectItemCaseSensitive(o.get(), "range");
    const int size = cJSON_GetObjectItemCaseSensitive(o.get(), "size")->valueint;
    if (t == "bool") {
      EXPECT_TRUE(cJSON_IsBool(cur) && cJSON_IsBool(def));
      EXPECT_EQ(size, 4);
    } else if (t == "int" || t == "float") {
      ASSERT_TRUE(cJSON_IsNumber(cur) && cJSON_IsNumber(def));
      EXPECT_EQ(size, 4);
      ASSERT_TRUE(range) << "every number has a range or a list";
      // An object is a min, max and step interval, and both the current and the default value must
      // lie inside it. An array is a list of allowed values, accepted for int but not for float.
      if (cJSON_IsObject(range)) {
        const double lo = cJSON_GetObjectItemCaseSensitive(range, "min")->valuedouble;
        const double hi = cJSON_GetObjectItemCaseSensitive(range, "max")->valuedouble;
        EXPECT_GT(cJSON_GetObjectItemCaseSensitive(range, "step")->valuedouble, 0);
        EXPECT_LE(lo, cur->valuedouble);
        EXPECT_GE(hi, cur->valuedouble);
        EXPECT_LE(lo, def->valuedouble);
        EXPECT_GE(hi, def->valuedouble);
      } else {
        ASSERT_TRUE(cJSON_IsArray(range));
        EXPECT_EQ(t, "int");
      }
    } else if (t == "string") {
      // A string value may be literal text or a word id; word_text below turns either into text
      // before comparing.
      ASSERT_TRUE((cJSON_IsString(cur) || cJSON_IsNumber(cur)) && (cJSON_IsString(def) || cJSON_IsNumber(def)));
      // A string without a range is free text, so it has no choices to check.
      if (range) {
        ASSERT_TRUE(cJSON_IsArray(range));
        bool cur_listed = false, def_listed = false;
        const cJSON* e;
        // Each choice has its English name at the same position; a name the pack leaves in
        // Chinese would change the value front ends see from one language to the next.
        const cJSON* names = cJSON_GetObjectItemCaseSensitive(o.get(), "range-en");
        // Inside this block `names` is the range-en array and hides the set of option names above.
        ASSERT_TRUE(cJSON_IsArray(names));
        ASSERT_EQ(cJSON_GetArraySize(names), cJSON_GetArraySize(range));
        int at = 0;
        cJSON_ArrayForEach(e, range) {
          ASSERT_TRUE(cJSON_IsNumber(e)) << "every choice is a word id";
          const cJSON* english = cJSON_GetArrayItem(names, at++);
          ASSERT_TRUE(cJSON_IsString(english));
          const std::string en = english->valuestring;
          // The choices of the language option are exempt from the check for English names.
          if (std::string(name) != "language") {
            // Where char is signed, the bytes of a multi-byte UTF-8 character are negative, so c
            // >= 0 lets ASCII through. Names with a degree sign are the one exception.
            EXPECT_TRUE(std::all_of(en.begin(), en.end(), [](char c) { return c >= 0; }) ||
                        en.find("°") != std::string::npos)
                << name << ": '" << en << "' is no English name";
          }
          const std::string entry = word_text(e);
          ASSERT_FALSE(entry.empty());
          // Sizes count bytes, not characters: in UTF-8 "A4横向" takes 2 + 3 + 3 = 8 bytes, so its
          // option needs a size of at least 9.
          EXPECT_LT(static_cast<int>(entry.size()), size) << "entries fit the size with their NUL";
          // Compared as text, because cur and default may be strings while the choices are word
          // ids.
          cur_listed = cur_listed || entry == word_text(cur);
          def_listed = def_listed || entry == word_text(def);
        }
        EXPECT_TRUE(cur_listed && def_listed);
      }
    } else {
      // Buttons and groups hold no value, so a cur key would be wrong for them.
      EXPECT_EQ(cur, nullptr);
    }
  }
}

TEST_F(DriverOptionJson, TheFixedIdTableIsCovered) {
  std::vector<std::pair<std::string, int>> wanted;
  int id = 0x8801;
  // Ids follow table position, so the order of kFixedNames is part of the contract: mode, the
  // third name, is 0x8803, and a name inserted in the middle would shift those after it.
  for (const char* n : kFixedNames) wanted.emplace_back(n, id++);
  // These four lie outside the consecutive run and carry their ids explicitly.
  wanted.insert(wanted.end(), {{"language", 0x885C}, {"discardblank", 0x8867}, {"is-lens-dirty", 0x8868},
                               {"token", 0x8869}});
  for (const auto& w : wanted) {
    SCOPED_TRACE(w.first);
    JsonPtr by_name = option_json(h, w.first.c_str());
    ASSERT_TRUE(by_name);
    const cJSON* fix = cJSON_GetObjectItemCaseSensitive(by_name.get(), "fix-id");
    ASSERT_TRUE(cJSON_IsNumber(fix));
    EXPECT_EQ(fix->valueint, w.second);
    // The fixed id reaches the same option.
    EXPECT_EQ(option_text(h, ZT_SCANNER_OPTION_INDEX(w.second)), option_text(h, w.first.c_str()));
  }
  EXPECT_EQ(wanted.front().second, 0x8801);
  // Pins the length of the run: 0x8801 + 71 = 0x8848 for the 72nd name. With one name fewer,
  // position 71 would hold language with 0x885C.
  EXPECT_EQ(wanted[71].second, 0x8848);
}

TEST_F(DriverOptionJson, IndexNameAndIndexOutAgree) {
  for (int i = 1; i < count; ++i) {
    const std::string name = name_of(i);
    long len = 4096;
    std::vector<char> buf(4096);
    // No valid index is negative, so a match with `i` proves that the call wrote it.
    int index = -5;
    ASSERT_EQ(zt_scanner_get_parameter(h, name.c_str(), buf.data(), &len, &index), ZT_SCANNER_OK);
    EXPECT_EQ(index, i) << name;
    // On success the length is that of the text without its NUL, so it can size the string
    // directly.
    EXPECT_EQ(std::string(buf.data(), static_cast<size_t>(len)), option_text(h, ZT_SCANNER_OPTION_INDEX(i)));
  }
}

TEST_F(DriverOptionJson, BufferProtocol) {
  long needed = 0;
  // The length has two meanings: with too little room it returns the space needed including the
  // NUL, and on success the text length without it.
  ASSERT_EQ(zt_scanner_get_parameter(h, "paper", nullptr, &needed, nullptr), ZT_SCANNER_INSUFFICIENT_MEMORY);
  const std::string text = option_text(h, "paper");
  EXPECT_EQ(needed, static_cast<long>(text.size()) + 1) << "the text and its NUL";
  // Eight spare bytes filled with '#' show any write before the buffer is big enough or beyond the
  // stated room.
  std::vector<char> buf(static_cast<size_t>(needed) + 8, '#');
  // One byte short, so the text would fit but its NUL would not; this must still be refused whole.
  long len = needed - 1;
  EXPECT_EQ(zt_scanner_get_parameter(h, "paper", buf.data(), &len, nullptr), ZT_SCANNER_INSUFFICIENT_MEMORY);
  EXPECT_EQ(len, needed);
  EXPECT_EQ(buf[0], '#') << "nothing written into a buffer that is too small";
  len = needed;
  ASSERT_EQ(zt_scanner_get_parameter(h, "paper", buf.data(), &len, nullptr), ZT_SCANNER_OK);
  EXPECT_EQ(len, needed - 1);
  EXPECT_EQ(buf[static_cast<size_t>(needed) - 1], '\0');
  EXPECT_EQ(buf[static_cast<size_t>(needed)], '#') << "nothing written past the room";

  int index = 7;
  len = 100;
  // `count` itself is the first index past the end. A failed lookup also has to replace the 7 in
  // `index` with -1, so callers cannot go on with an old index.
  EXPECT_EQ(zt_scanner_get_parameter(h, ZT_SCANNER_OPTION_INDEX(count), buf.data(), &len, &index),
            ZT_SCANNER_INVALID_ARG);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(zt_scanner_get_parameter(h, "no-such-option", buf.data(), &len, &index), ZT_SCANNER_INVALID_ARG);
  EXPECT_EQ(zt_scanner_get_parameter(h, "paper", buf.data(), nullptr, nullptr), ZT_SCANNER_INVALID_ARG);
  len = 100;
  EXPECT_EQ(zt_scanner_get_parameter(h, ZT_SCANNER_OPTION_INDEX(0x8860), buf.data(), &len, &index),
            ZT_SCANNER_INVALID_ARG)
      << "a number of the fixed-id space that is no option";
}

// Conditions as the backend parses them: a name of 'a'-'z' and '-', an operator, a value;
// every named master exists and an empty name follows a named one.
TEST_F(DriverOptionJson, ConditionsFollowTheBackendGrammar) {
  const char* const ops[] = {"==", "!=", ">=", "<=", ">", "<"};
  // The counters make sure each form of condition really occurs; otherwise the grammar checks
  // could pass without meeting one.
  int with_conditions = 0, with_and = 0, with_array = 0, with_range = 0, with_empty_name = 0;
  for (int i = 1; i < count; ++i) {
    JsonPtr o = option_json(h, ZT_SCANNER_OPTION_INDEX(i));
    // An option's rule is looked up under depend_or first, and under depend_and only if that is
    // missing.
    const cJSON* d = cJSON_GetObjectItemCaseSensitive(o.get(), "depend_or");
    if (!d) {
      d = cJSON_GetObjectItemCaseSensitive(o.get(), "depend_and");
      with_and += d != nullptr;
    }
    if (!d) continue;
    ++with_conditions;
    std::vector<std::string> conds;
    // A single condition may be a bare string; several come as an array. Both end up in `conds`,
    // so the checks below need one path.
    if (cJSON_IsString(d)) {
      conds.push_back(d->valuestring);
    } else {
      ASSERT_TRUE(cJSON_IsArray(d));
      ++with_array;
      const cJSON* e;
      cJSON_ArrayForEach(e, d) {
        ASSERT_TRUE(cJSON_IsString(e));
        conds.push_back(e->valuestring);
      }
    }
    // Starts empty for each option, so a first condition without a name fails the check on
    // `master` instead of borrowing one from another option.
    std::string previous;
    for (const std::string& c : conds) {
      SCOPED_TRACE(c);
      size_t n = 0;
      while (n < c.size() && ((c[n] >= 'a' && c[n] <= 'z') || c[n] == '-')) ++n;
      // For a condition like mode==x, n is 4 and the rest is ==x. With n at 0 the name is taken
      // from the condition before.
      const std::string master = n ? c.substr(0, n) : previous;
      with_empty_name += n == 0;
      ASSERT_FALSE(master.empty());
      EXPECT_TRUE(option_json(h, master.c_str())) << "master " << master << " exists";
      // Stored even when it was inherited, so several nameless conditions in a row refer to the
      // same master.
      previous = master;
      const std::string rest = c.substr(n);
      bool known = false;
      // Tested as prefixes and joined with or, so it does not matter that ">" also matches the
      // start of ">=".
      for (const char* op : ops) known = known || rest.compare(0, std::strlen(op), op) == 0;
      EXPECT_TRUE(known);
      // A bracket at position 2 follows a two-character operator and opens a range, which needs a
      // comma and a closing bracket.
      if (rest.size() > 2 && rest[2] == '[') {
        ++with_range;
        EXPECT_NE(rest.find(','), std::string::npos);
        EXPECT_NE(rest.find(']'), std::string::npos);
      }
    }
  }
  EXPECT_GT(with_conditions, 30);
  EXPECT_GT(with_and, 5);
  EXPECT_GT(with_array, 3);
  EXPECT_GT(with_range, 0);
  EXPECT_GT(with_empty_name, 0);
}

TEST_F(DriverOptionJson, EnableFollowsTheConditionsAlongAChain) {
  // Reads the flag from the JSON and checks it against the simulator's own answer, so the two
  // cannot drift apart unnoticed.
  auto enabled = [&](const char* name) {
    JsonPtr o = option_json(h, name);
    const bool json = cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(o.get(), "enable"));
    EXPECT_EQ(json ? 1 : 0, wexadriver_sim_option_enabled(h, name)) << name;
    return json;
  };
  // The steps build on each other and must keep their order: the last one leaves multiout-type at
  // the value that enabled the red option just before, so only switching off is-multiout can
  // explain both flags going false.
  struct Step {
    const char* option;
    const char* value;  // "true"/"false" for bools, else a text
    bool y, z;          // multiout-type, is-rid-multiout-red
  } steps[] = {
      {"is-multiout", "false", false, false},
      {"is-multiout", "true", true, true},
      {"multiout-type", "灰度+黑白", true, false},
      {"multiout-type", "彩色+黑白", true, true},
      {"is-multiout", "false", false, false},  // an inactive master disables the "and" rule
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.option) + "=" + s.value);
    // The words true and false select the bool setter; other values are set as text.
    const uint32_t st = std::strcmp(s.value, "true") == 0    ? set_bool(h, s.option, true)
                        : std::strcmp(s.value, "false") == 0 ? set_bool(h, s.option, false)
                                                              : set_text(h, s.option, s.value);
    EXPECT_EQ(st, ZT_SCANNER_OK);
    EXPECT_EQ(enabled("multiout-type"), s.y);
    EXPECT_EQ(enabled("is-rid-multiout-red"), s.z);
  }
  // "or" over one master named twice (the second condition repeats the name).
  EXPECT_FALSE(enabled("filter"));
  EXPECT_EQ(set_text(h, "mode", "黑白"), ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED);
  EXPECT_TRUE(enabled("filter"));
  EXPECT_FALSE(enabled("is-erase-bkg"));
  // A range condition: 99 < resolution < 301.
  EXPECT_EQ(set_text(h, "mode", "256级灰度"), ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED);
  EXPECT_TRUE(enabled("is-rid-grid"));
  // 301 is the first value outside the open interval, so a bound wrongly read as inclusive would
  // leave the option enabled.
  EXPECT_EQ(set_int(h, "resolution", 301), ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED);
  EXPECT_FALSE(enabled("is-rid-grid"));
}

TEST_F(DriverOptionJson, AreaRangesFollowThePaper) {
  auto max_of = [&](const char* name) {
    JsonPtr o = option_json(h, name);
    return cJSON_GetObjectItemCaseSensitive(cJSON_GetObjectItemCaseSensitive(o.get(), "range"), "max")->valuedouble;
  };
  EXPECT_DOUBLE_EQ(max_of("br-x"), 210);
  EXPECT_DOUBLE_EQ(max_of("tl-y"), 297);
  // The landscape sheet swaps the sides: the x limit goes from 210 to 297, and the y limit becomes
  // 210.
  ASSERT_EQ(set_text(h, "paper", "A4横向"), ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED);
  EXPECT_DOUBLE_EQ(max_of("br-x"), 297);
  EXPECT_DOUBLE_EQ(max_of("br-y"), 210);
  JsonPtr o = option_json(h, "br-y");
  EXPECT_DOUBLE_EQ(cJSON_GetObjectItemCaseSensitive(o.get(), "default")->valuedouble, 210);
  // The current value has to follow as well, since one left from the taller sheet could lie beyond
  // the new maximum of 210.
  EXPECT_DOUBLE_EQ(cJSON_GetObjectItemCaseSensitive(o.get(), "cur")->valuedouble, 210);
}

// Every title and value text the options emit is listed in the README for the language pack.
TEST_F(DriverOptionJson, ReadmeListsEveryTextToTranslate) {
  const std::string readme = read_file(WEXADRIVER_README);
  ASSERT_FALSE(readme.empty());
  const size_t list = readme.find("## Texts to translate");
  ASSERT_NE(list, std::string::npos);
  // Only the part from the heading onwards counts, so a text mentioned earlier in the README does
  // not pass as listed.
  const std::string texts = readme.substr(list);
  for (int i = 1; i < count; ++i) {
    JsonPtr o = option_json(h, ZT_SCANNER_OPTION_INDEX(i));
    std::vector<std::string> wanted = {word_text(cJSON_GetObjectItemCaseSensitive(o.get(), "title")),
                                       word_text(cJSON_GetObjectItemCaseSensitive(o.get(), "desc"))};
    const cJSON* range = cJSON_GetObjectItemCaseSensitive(o.get(), "range");
    const cJSON* e;
    // Number options can have array ranges too, but their entries are values and not texts to
    // translate.
    const bool texts_listed = std::string(cJSON_GetObjectItemCaseSensitive(o.get(), "type")->valuestring) == "string";
    if (cJSON_IsArray(range) && texts_listed) {
      cJSON_ArrayForEach(e, range) {
        wanted.push_back(word_text(e));
      }
    }
    // The dash in front and the line break behind force a whole-line match; otherwise a text such
    // as A4 would be found inside A4横向. The last entry of the list therefore needs its line break
    // too.
    for (const std::string& w : wanted) EXPECT_NE(texts.find("- " + w + "\n"), std::string::npos) << "[" << w << "]";
  }
}

}  // namespace
