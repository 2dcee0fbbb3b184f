// Creation of the engine record over fixture databases: language slots, error codes, the state after
// success, and the recognition entry points on what they must refuse.
#include <gtest/gtest.h>

#include "eng20_fixtures.h"
#include "eng20_trained.h"

namespace {

// `count` is separate from the codes so that a request can contradict itself, such as a count of
// -1. Codes not given stay 0.
ENG20LangList Request(std::vector<int> codes, int count) {
  ENG20LangList r = {{0, 0, 0}, count};
  for (size_t i = 0; i < codes.size() && i < 3; ++i) r.code[i] = codes[i];
  return r;
}

// Successful cases list 101 first in `slots`, even when the request is empty or names only another
// language. Refused cases leave it empty.
struct InitCase {
  const char* what;
  ENG20LangList request;
  int replaceCode;  // database replaced before the call (0 = none), by one of this name
  const char* replacementName;
  int replacementNameLength;  // stored name length; -1 = the name's own
  int result;
  std::vector<int> slots;  // codes of the bound slots on success
};

// The template count stays at the default 3. A successful LanguageTable case that replaces a
// further database would need 3 + code - 101 templates to pass the slot check.
DatabaseSpec Named(const char* name, int code, int nameLength = -1) {
  DatabaseSpec s;
  s.name = name;
  s.code = code;
  s.nameLength = nameLength;
  return s;
}

// Three refusals are told apart: -1005 for a count of 3, -1007 for a code outside 101 to 113 or a
// bad name length, and -1100 for a readable name that is not the expected one.
TEST(Eng20Init, LanguageTable) {
  // The cases keep bare pointers into these strings, so the strings must outlive them. The two
  // lengths sit on either side of the limit: 120 is refused for its length, 119 gets as far as the
  // name comparison.
  static const std::string k120(120, 'x'), k119(119, 'x');
  const std::vector<InitCase> cases = {
      {"count 0", Request({}, 0), 0, "", -1, 0, {101}},
      {"count below 0", Request({}, -1), 0, "", -1, 0, {101}},
      {"count 1 naming English", Request({101}, 1), 0, "", -1, 0, {101}},
      {"one further code", Request({103}, 1), 0, "", -1, 0, {101, 103}},
      {"two further codes", Request({104, 112}, 2), 0, "", -1, 0, {101, 104, 112}},
      {"English among two", Request({101, 105}, 2), 0, "", -1, 0, {101, 105}},
      {"the same code twice", Request({106, 106}, 2), 0, "", -1, 0, {101, 106, 106}},
      {"symbols", Request({113}, 1), 0, "", -1, 0, {101, 113}},
      {"count 3 with valid codes", Request({102, 103, 104}, 3), 0, "", -1, -1005, {}},
      {"code 100", Request({100}, 1), 0, "", -1, -1007, {}},
      {"code 114", Request({114}, 1), 0, "", -1, -1007, {}},
      {"further database with name length 0", Request({107}, 1), 107, "", -1, -1007, {}},
      {"English with name length 0", Request({}, 0), 101, "", -1, -1007, {}},
      {"name length 120", Request({108}, 1), 108, k120.c_str(), -1, -1007, {}},
      {"name length 119 (wrong name)", Request({108}, 1), 108, k119.c_str(), -1, -1100, {}},
      {"name running past the image", Request({109}, 1), 109, "mvnor20.db", 5000, -1007, {}},
      {"wrong embedded name", Request({110}, 1), 110, "mvdut21.db", -1, -1100, {}},
      {"name one byte short", Request({110}, 1), 110, "mvdut20.d", -1, -1100, {}},
      {"English name wrong", Request({}, 0), 101, "mveng20.dc", -1, -1100, {}},
  };
  std::vector<uint8_t> trie = LayTrie({"word"});
  for (const InitCase& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureDatabases dbs;
    // The replacement has to come before the engine is made, since the engine's constructor takes
    // the table.
    if (c.replaceCode) dbs.Replace(c.replaceCode, MakeDatabase(Named(c.replacementName, c.replaceCode,
                                                                      c.replacementNameLength)));
    FixtureEngine e(c.request, dbs, trie);
    EXPECT_EQ(c.result, e.rc);
    // A refused creation must also leave the record pointer null; there is then no state to look
    // at.
    if (c.result != 0) {
      EXPECT_EQ(nullptr, e.g);
      continue;
    }
    ASSERT_NE(nullptr, e.g);
    TGlobalData* g = e.g;
    ASSERT_EQ((int)c.slots.size(), g->seedDictCount);
    for (size_t s = 0; s < c.slots.size(); ++s) {
      // Template 0 of each fixture database is marked with its language code.
      EXPECT_EQ((uint8_t)(16 * c.slots[s]), g->seedDict[s].pTemplate[0]) << "slot " << s;
      // The count identifies the database a second time: the one for 104 holds 3 + 3 = 6
      // templates.
      EXPECT_EQ(3 + c.slots[s] - 101, g->seedDict[s].nTemplate);
    }
    for (size_t s = c.slots.size(); s < 3; ++s) {
      EXPECT_EQ(0, g->seedDict[s].nTemplate);
      EXPECT_EQ(nullptr, g->seedDict[s].pTemplate);
    }
    // All 256 flags are compared, so a stray one shows up too. Naming 106 twice fills two slots
    // but sets one flag.
    for (int code = 0; code < 256; ++code) {
      bool loaded = false;
      for (int s : c.slots) loaded |= s == code;
      EXPECT_EQ(loaded ? 1 : 0, g->languageLoaded[code]) << "flag " << code;
    }
    EXPECT_EQ(2, g->learnReadyCount);
    for (int i = 0; i < ENG20_LEARN_CODES; ++i) {
      EXPECT_EQ(33 + i, g->learnCode[i]);
      EXPECT_EQ(0, g->learnCount[i]);
    }
    EXPECT_EQ(0, g->recogMode);
    EXPECT_EQ(0, g->lineMetricState);
    EXPECT_EQ(0, g->italicLine);
    EXPECT_EQ(nullptr, g->suspectImages);
    ASSERT_NE(nullptr, g->wordList);
  }
}

// Databases bind in place: every pointer of a slot lies inside the constant image, cluster ends stay
// as stored (0xCC filler reads as a negative end), absent sections give null pointers.
TEST(Eng20Init, DatabaseSections) {
  // A case with narrow indexes needs at least one template, because the last check below takes a
  // remainder by the template count.
  struct Case {
    const char* what;
    int templates, clusters, narrow;
    bool filler;
  } cases[] = {
      {"full", 5, 3, 2, false},
      {"filler clusters", 6, 4, 0, true},
      {"no clusters, odd counts", 3, 0, 3, false},
      {"no templates", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DatabaseSpec spec = Named("mvfinn.db", 102);
    spec.templates = c.templates;
    spec.clusters = c.clusters;
    spec.narrow = c.narrow;
    spec.fillerClusters = c.filler;
    std::vector<uint8_t> image = MakeDatabase(spec);
    FixtureDatabases dbs;
    dbs.Replace(102, image);
    SEEDDICT slot;
    // Filling the slot with junk proves that InitDict itself writes the null pointers and zero
    // counts expected below for absent sections.
    memset(&slot, 0x77, sizeof(slot));
    ASSERT_EQ(0, InitDict(&slot, 102, dbs.Table()));
    // Code 102 is the second database, hence index 1. Replace stored a copy, so the bounds must
    // come from that copy and not from `image`.
    const uint8_t* base = dbs.images[1].data();
    const uint8_t* end = base + dbs.images[1].size();
    EXPECT_EQ(c.templates, slot.nTemplate);
    EXPECT_EQ(c.clusters, slot.nCluster);
    EXPECT_EQ(c.narrow, slot.nNarrow);
    EXPECT_TRUE(slot.pTemplate >= base && slot.pTemplate <= end);
    for (int i = 0; i < c.templates; ++i) {
      // Reads the last of each template's 64 bytes, so a wrong stride or a shifted start would
      // show a neighbour's mark or other data.
      EXPECT_EQ((uint8_t)(16 * 102 + i), slot.pTemplate[64 * i + 63]);
      EXPECT_EQ(33 + i, slot.pCode[i]);
      EXPECT_EQ((i % 8) << 16, slot.pAttr[i]);
    }
    if (c.clusters == 0) {
      EXPECT_EQ(nullptr, slot.pCluster);
      EXPECT_EQ(nullptr, slot.pClusterEnd);
    } else {
      EXPECT_EQ(c.templates * 1 / c.clusters, slot.pClusterEnd[0]);
      // The first end is a real number in all cases; the later ones must be negative exactly when
      // filler was asked for.
      for (int k = 1; k < c.clusters; ++k) EXPECT_EQ(c.filler, slot.pClusterEnd[k] < 0) << k;
    }
    if (c.narrow == 0) EXPECT_EQ(nullptr, slot.pNarrow);
    else EXPECT_EQ((c.narrow - 1) % c.templates, slot.pNarrow[c.narrow - 1]);
  }
}

// A database cut short anywhere in its sections is refused, and the slot is left as it was.
TEST(Eng20Init, TruncatedDatabaseRefused) {
  DatabaseSpec spec = Named("mvfrn20.db", 103);
  spec.templates = 4;
  spec.clusters = 2;
  spec.narrow = 3;
  std::vector<uint8_t> image = MakeDatabase(spec);
  // The shortest cut leaves only the name length. The image is 448 bytes long, so the last cut, at
  // 444, loses just the third narrow index and the padding after it, and must still be refused.
  for (size_t cut = 4; cut < image.size(); cut += 4) {
    FixtureDatabases dbs;
    dbs.Replace(103, std::vector<uint8_t>(image.begin(), image.begin() + cut));
    SEEDDICT slot;
    // A known fill makes a partly written slot visible in the comparison after the refusal.
    memset(&slot, 0x11, sizeof(slot));
    SEEDDICT before = slot;
    EXPECT_EQ(-1007, InitDict(&slot, 103, dbs.Table())) << "cut at " << cut;
    EXPECT_EQ(0, memcmp(&before, &slot, sizeof(slot)));
  }
}

TEST(Eng20Init, BuiltInLibraryBindsTheTrainedTables) {
  // The request names 104 both times. With count 0 that code must be ignored and one slot bound,
  // with count 1 there are two.
  for (int count = 0; count <= 1; ++count) {
    TGlobalData* g = nullptr;
    ASSERT_EQ(0, MV_ENG20_Init(&g, Request({104}, count)));
    EXPECT_EQ(1 + count, g->seedDictCount);
    EXPECT_GT(g->seedDict[0].nTemplate, 0);
    EXPECT_EQ(pKlTrArrayTrained, g->klMatrix);
    MV_ENG20_Term(g);
  }
  // The built-in word list opens without the engine, and holds English words.
  void* list = nullptr;
  ASSERT_EQ(0, LoadENGDict(&list));
  char word[] = "a", other[] = "qzx";
  EXPECT_EQ(1, FindWordENGDict(list, word, 1));
  EXPECT_EQ(-1, FindWordENGDict(list, other, 3));
  EXPECT_EQ(0, ReleaseENGDict(&list));
  // The first release gives up the handle, so a second one on the same variable must report -1.
  EXPECT_EQ(-1, ReleaseENGDict(&list));
}

// The release calls have no result to check, so the test is that they return at all. Creation with
// no place for the record is refused with the code used for a bad count.
TEST(Eng20Init, NullsAccepted) {
  MV_ENG20_Term(nullptr);
  MV_ENG20_FREERGNINFO(nullptr);
  MV_ENG20_FREERGNINFO_ENGSTR(nullptr);
  EXPECT_EQ(-1005, MV_ENG20_Init(nullptr, Request({}, 0)));
}

}  // namespace
