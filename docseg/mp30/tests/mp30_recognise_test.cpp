// The recogniser's handle and entry points over a synthetic model: life cycle, the four classifiers'
// candidates and their merge, reported distances, the distance to one class, random glyphs.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <memory>
#include <set>
#include <vector>

#include "alloc.h"
#include "mp30.h"
#include "synthetic_mp30_model.h"

namespace {

using namespace mvmp30;

// A handle over a model; released at the end of the scope.
struct Handle {
  // Stays null if creation fails, because a failed InitialWithModel leaves the variable alone. The
  // destructor can then still call MVMP30_Exit, which accepts a null handle. The constructor uses
  // EXPECT, so a failure there does not stop the test.
  void* h = nullptr;
  explicit Handle(mp30test::SyntheticModel& m) { EXPECT_EQ(InitialWithModel(&h, m.db.data(), &m.codes), 1); }
  ~Handle() { MVMP30_Exit(&h); }
  // The opaque handle is the Mp30Handle record itself, so tests can look at the working arrays.
  // These hold the results of the latest recognition only until the next call on the same handle.
  Mp30Handle* record() const { return static_cast<Mp30Handle*>(h); }
};

std::vector<uint8_t> Constant(uint8_t v) { return std::vector<uint8_t>(kFeature, v); }

TEST(Mp30Handle, ExitAcceptsNullAndRepeats) {
  EXPECT_EQ(MVMP30_Exit(nullptr), 1);
  void* none = nullptr;
  EXPECT_EQ(MVMP30_Exit(&none), 1);
  mp30test::SyntheticModel model(1);
  void* h = nullptr;
  ASSERT_EQ(InitialWithModel(&h, model.db.data(), &model.codes), 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(MVMP30_Exit(&h), 1);
  // Exit clears the caller's variable, which is what makes the repeated call below a call on null
  // instead of a second release.
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(MVMP30_Exit(&h), 1);
  // A failed creation leaves the caller's variable alone.
  void* kept = &model;
  EXPECT_EQ(InitialWithModel(nullptr, model.db.data(), &model.codes), 0);
  EXPECT_EQ(InitialWithModel(&kept, nullptr, &model.codes), 0);
  EXPECT_EQ(kept, &model);
}

TEST(Mp30Handle, CreationFailsCleanlyWithoutMemory) {
  mp30test::SyntheticModel model(1);
  // A non-null marker that is only compared: a failed creation that stored null or a half-built
  // handle would change it.
  void* kept = &model;
  docseg_alloc_fail_at(1);
  EXPECT_EQ(InitialWithModel(&kept, model.db.data(), &model.codes), 0);
  EXPECT_EQ(kept, &model);
  // Armed again so that the first allocation after this point fails for the other creation
  // function too.
  docseg_alloc_fail_at(1);
  EXPECT_EQ(MVMP30_Initial(&kept), 0);
  EXPECT_EQ(kept, &model);
  docseg_alloc_fail_at(0);
  // Creation overwrites whatever the variable held, so it need not be null beforehand. From here
  // on it is a real handle and has to be released by hand.
  EXPECT_EQ(InitialWithModel(&kept, model.db.data(), &model.codes), 1);
  EXPECT_EQ(docseg_alloc_count(), 1);  // the handle is one allocation
  MVMP30_Exit(&kept);
}

// Recognition allocates nothing: every working array lives in the handle.
TEST(Mp30Handle, RecognitionAllocatesNothing) {
  mp30test::SyntheticModel model(12);
  Handle h(model);
  // Restarts the allocation count. The handle's own allocation has already happened, so the zero
  // expected at the end covers the recognition calls alone.
  docseg_alloc_fail_at(0);
  mp30test::Rng rng(5);
  for (int round = 0; round < 20; ++round) {
    uint8_t glyph[kGlyphBytes];
    for (uint8_t& p : glyph) p = rng.Below(4) == 0;
    unsigned short result[kResultEntries];
    uint8_t feature[kFeature];
    MVMP30_CHAR_RECG(h.h, glyph, 64, 64, result);
    MVMP30_CHAR_RECG_BITMAP64(h.h, glyph, result);
    // Must run before the _64 calls, which read the feature vector it fills. The glyph may have
    // been thickened by the calls above, which does not matter here.
    MVMP30_EXTRACTFTR(h.h, glyph, feature);
    MVMP30_CHAR_RECG_64(h.h, feature, result);
    MVMP30_SYMB_RECG(h.h, glyph, 64, 64, result);
    MVMP30_SYMB_RECG_64(h.h, feature, result);
    // Draws 0 to 9749, so the classes 9748 and 9749, which have no distance of their own, can come
    // up as well.
    MVMP30_GETDISTANCE(h.h, feature, rng.Below(9750));
  }
  EXPECT_EQ(docseg_alloc_count(), 0);
}

TEST(Mp30Handle, TheModelIsCopiedAndThePointersLeadIntoTheWorkArea) {
  mp30test::SyntheticModel model(2);
  Handle h(model);
  Mp30Handle* r = h.record();
  EXPECT_EQ(memcmp(r->model, model.db.data(), kModelBytes), 0);
  const uint8_t* work = reinterpret_cast<const uint8_t*>(&r->work);
  for (const void* p : {(const void*)r->rawFtr, (const void*)r->ftr, (const void*)r->candCode,
                        (const void*)r->candOrder, (const void*)r->candAux, (const void*)r->candDist}) {
    EXPECT_GE((const uint8_t*)p, work);
    EXPECT_LT((const uint8_t*)p, work + sizeof r->work);
  }
}

TEST(Mp30Recognise, BlankGlyphGivesTenCandidatesFromEachClassifier) {
  mp30test::SyntheticModel model(3);
  Handle h(model);
  uint8_t glyph[kGlyphBytes] = {0};
  // Layout of the result as read throughout these tests: entries 0 to 9 are classes, 10 to 19
  // template numbers within the class, 20 to 29 distances, with entry k of each group describing
  // candidate k.
  unsigned short result[kResultEntries];
  EXPECT_EQ(MVMP30_CHAR_RECG(h.h, glyph, 64, 64, result), 10);
  Mp30Handle* r = h.record();
  // With all raw features zero every dot product is 0, and the transform adds 128, whatever the
  // random matrix holds.
  for (int i = 0; i < kFeature; ++i) EXPECT_EQ(r->ftr[i], 128);
  for (int i = 0; i < kRawFeature; ++i) EXPECT_EQ(r->rawFtr[i], 0);
  for (int set = 0; set < 4; ++set) {
    const int low[] = {0, kSecondSetFirst, kAdditionalFirst, kSymbolFirst};
    // Upper bounds are exclusive. The last one stops a class early because symbol index 172 (9578
    // + 172 = 9750) is reported as symbol 5, so 9750 cannot appear.
    const int high[] = {kChineseClasses, kAdditionalFirst, kSymbolFirst, kSymbolFirst + kSymbolClasses - 1};
    // The candidates are in candOrder's order now; the classes of each set are still in place.
    for (int k = 0; k < 10; ++k) {
      // candCode holds ten entries per classifier one after another, so set 2 occupies entries 20
      // to 29. The merge orders candidates through candOrder and leaves these blocks where they
      // are.
      const int c = r->candCode[10 * set + k];
      EXPECT_GE(c, low[set]) << set << " " << k;
      EXPECT_LT(c, high[set]) << set << " " << k;
    }
  }
  for (int k = 1; k < 10; ++k) EXPECT_LE(result[20 + k - 1], result[20 + k]);
}

// A vector placed in every level of one set comes back as that set's class at distance 0.
TEST(Mp30Recognise, KnownTemplateGivesItsClassAtDistanceZero) {
  struct Case {
    const char* set;
    int expectedClass;
    int expectedTemplate;
  };
  // Only the Chinese set reports a template number. The others expect 0 even though their vector
  // is placed in a later template, such as the fifth of additional class 3.
  const Case cases[] = {{"chinese", 4321, 3}, {"second", kSecondSetFirst + 17, 0},
                        {"additional", kAdditionalFirst + 3, 0}, {"symbol", kSymbolFirst + 7, 0},
                        {"second form", kSymbolFirst + 5, 0}};
  for (const Case& c : cases) {
    // A new model for each case, so that a vector placed for one set cannot also match in the
    // next.
    mp30test::SyntheticModel model(4);
    const std::vector<uint8_t> f = Constant(77);
    const std::string set = c.set;
    if (set == "chinese") {
      // Cluster 40's centre, one of its members carrying the class, and the class's fourth template.
      memcpy(model.Vector(kChineseCentreOffset, 40), f.data(), kFeature);
      // hzcclSize holds the index of each cluster's first member. Clusters have 276 or 277
      // members, so offset 5 stays inside cluster 40.
      const uint32_t member = model.hzcclSize[40] + 5;
      model.pfcod[member] = 4321;
      memcpy(model.Vector(kChineseMemberOffset, member), f.data(), kFeature);
      memcpy(model.Vector(kChineseTemplateOffset, model.hzfcntPos[4321] + 3), f.data(), kFeature);
    } else if (set == "second") {
      // The second set has two levels in one block: the cluster centres first, then the members.
      // The code table stores the class relative to the set, so 17 is reported as kSecondSetFirst
      // + 17.
      memcpy(model.Vector(kSecondSetOffset, 9), f.data(), kFeature);
      const uint32_t member = model.hkcclSize[9] + 2;
      model.hkcode[member] = 17;
      memcpy(model.Vector(kSecondSetOffset, kSecondSetClusters + member), f.data(), kFeature);
    } else if (set == "additional") {
      // One vector per class comes first, followed by five templates per class: template 4 of
      // class 3 is number 3 * 5 + 4 = 19 after the class vectors. The symbol block is laid out
      // likewise with eight per class.
      memcpy(model.Vector(kAdditionalOffset, 3), f.data(), kFeature);
      memcpy(model.Vector(kAdditionalOffset, kAdditionalClasses + 3 * 5 + 4), f.data(), kFeature);
    } else {
      const int index = set == "symbol" ? 7 : kSymbolSecondForm;
      memcpy(model.Vector(kSymbolOffset, index), f.data(), kFeature);
      memcpy(model.Vector(kSymbolOffset, kSymbolClasses + index * 8 + 6), f.data(), kFeature);
    }
    // The handle copies the model's vectors at creation, so everything has to be placed before
    // this line.
    Handle h(model);
    unsigned short result[kResultEntries];
    EXPECT_EQ(MVMP30_CHAR_RECG_64(h.h, f.data(), result), 10);
    EXPECT_EQ(result[0], c.expectedClass) << c.set;
    EXPECT_EQ(result[10], c.expectedTemplate) << c.set;
    EXPECT_EQ(result[20], 0) << c.set;
    // Only one class received the exact vector, so a second zero would mean that the same class
    // was listed twice.
    EXPECT_GT(result[21], 0) << c.set;
    // Symbol 172 answers as symbol 5, whose own templates lie elsewhere.
    if (set != "second form") {
      EXPECT_EQ(MVMP30_GETDISTANCE(h.h, f.data(), c.expectedClass), 0) << c.set;
    }
    if (set == "symbol" || set == "second form") {
      unsigned short symbols[kResultEntries];
      EXPECT_EQ(MVMP30_SYMB_RECG_64(h.h, f.data(), symbols), 10);
      EXPECT_EQ(symbols[0], c.expectedClass);
      EXPECT_EQ(symbols[20], 0);
      for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(symbols[10 + k], 0);
        EXPECT_GE(symbols[k], kSymbolFirst);
        EXPECT_LT(symbols[k], kSymbolFirst + kSymbolClasses - 1);  // 9750 is never produced
      }
    }
  }
}

TEST(Mp30Recognise, ChineseClassesNeverTwiceAndOtherCandidatesCarryNoTemplate) {
  mp30test::SyntheticModel model(6);
  Handle h(model);
  mp30test::Rng rng(99);
  Mp30Handle* r = h.record();
  for (int round = 0; round < 40; ++round) {
    uint8_t f[kFeature];
    for (uint8_t& b : f) b = (uint8_t)rng.Below(256);
    unsigned short result[kResultEntries];
    MVMP30_CHAR_RECG_64(h.h, f, result);
    // The first ten entries are the Chinese classifier's, still in place after the merge. A
    // repeated class would make the set smaller than ten.
    std::set<int> chinese(r->candCode, r->candCode + 10);
    EXPECT_EQ(chinese.size(), 10u);
    for (int k = 0; k < 10; ++k) {
      if (result[k] >= kChineseClasses) {
        EXPECT_EQ(result[10 + k], 0);
      } else {
        EXPECT_LT(result[10 + k], model.hzfontSize[result[k]]);
      }
      // A Chinese, additional or symbol candidate's distance is its class's own (the second set may
      // hold a class in clusters that were not searched).
      const int c = result[k];
      // Symbol 5 is left out because its second form can supply the reported distance, while
      // MVMP30_GETDISTANCE measures only symbol 5's own templates. From 9748 on that function
      // returns 32000.
      if (c < kSecondSetFirst || (c >= kAdditionalFirst && c < 9748 && c != kSymbolFirst + 5)) {
        EXPECT_EQ(result[20 + k], MVMP30_GETDISTANCE(h.h, f, c)) << k;
      }
    }
  }
}

// Squares of up to 64 bytes summing to target (greedy; the remainder shrinks fast).
std::vector<uint8_t> FeatureAtSquaredDistance(int64_t target) {
  // For example, 5999 becomes 77, 8, 2, 1, 1: 5929 + 64 + 4 + 1 + 1.
  std::vector<uint8_t> f(kFeature, 0);
  for (int i = 0; i < kFeature && target > 0; ++i) {
    int64_t v = (int64_t)sqrt((double)target);
    // An entry is one byte. The largest target, 4161600, is 64 times 255 squared and uses every
    // entry at this cap.
    if (v > 255) v = 255;
    while (v * v > target) --v;
    f[i] = (uint8_t)v;
    target -= v * v;
  }
  EXPECT_EQ(target, 0);
  return f;
}

TEST(Mp30Recognise, ReportedDistancesAreShiftedAndCapped) {
  mp30test::SyntheticModel model(7, 0, 0);  // every vector 0: each distance is the feature's own square sum
  Handle h(model);
  // The reported value is the squared distance shifted right by 4 and capped at 32000: 5999 gives
  // 374, 6000 gives 375, and 512000 is the first to reach the cap. Uncapped, 4161600 would give
  // 260100, too large for an unsigned short.
  const struct {
    int64_t squared;
    int reported;
  } cases[] = {{0, 0}, {15, 0}, {16, 1}, {5999, 374}, {6000, 375}, {511999, 31999}, {512000, 32000},
               {512016, 32000}, {4161600, 32000}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> f = FeatureAtSquaredDistance(c.squared);
    unsigned short result[kResultEntries];
    MVMP30_CHAR_RECG_64(h.h, f.data(), result);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(result[20 + k], c.reported) << c.squared;
    MVMP30_SYMB_RECG_64(h.h, f.data(), result);
    EXPECT_EQ(result[20], c.reported) << c.squared;
    EXPECT_EQ(MVMP30_GETDISTANCE(h.h, f.data(), 0), c.reported) << c.squared;
  }
}

TEST(Mp30Recognise, DistanceToClassesOutsideTheSets) {
  mp30test::SyntheticModel model(8, 0, 0);
  Handle h(model);
  const std::vector<uint8_t> f = Constant(0);  // distance 0 to every vector
  // The pairs straddle the borders between the sets, such as 8794 and 8795. Since every real
  // distance is 0 here, 32000 can only mean that the class was refused, as for negative numbers
  // and those from 9748 up.
  const struct {
    int cls;
    int expected;
  } cases[] = {{0, 0},      {8794, 0},    {8795, 0},     {9543, 0},      {9544, 0}, {9577, 0},
               {9578, 0},   {9747, 0},    {9748, 32000}, {9749, 32000},  {9750, 32000},
               {-1, 32000}, {-9000, 32000}, {65535, 32000}};
  for (const auto& c : cases) EXPECT_EQ(MVMP30_GETDISTANCE(h.h, f.data(), c.cls), c.expected) << c.cls;
}

TEST(Mp30Recognise, WidthAndHeightAreNotUsedAndThinGlyphsComeBackThickened) {
  mp30test::SyntheticModel model(9);
  Handle h(model);
  uint8_t a[kGlyphBytes] = {0};
  for (int x = 10; x < 50; ++x) a[30 * kSide + x] = 1;
  for (int y = 10; y < 50; ++y) a[y * kSide + 30] = 1;
  uint8_t b[kGlyphBytes], c[kGlyphBytes];
  // Copied before the first call, because recognition thickens the glyph in place and later calls
  // would otherwise start from different ink.
  memcpy(b, a, sizeof a);
  memcpy(c, a, sizeof a);
  unsigned short ra[kResultEntries], rb[kResultEntries], rc[kResultEntries];
  EXPECT_EQ(MVMP30_CHAR_RECG(h.h, a, 64, 64, ra), 10);
  EXPECT_EQ(MVMP30_CHAR_RECG(h.h, b, 3, 1000, rb), 10);
  EXPECT_EQ(MVMP30_CHAR_RECG_BITMAP64(h.h, c, rc), 10);
  EXPECT_EQ(memcmp(ra, rb, sizeof ra), 0);
  EXPECT_EQ(memcmp(ra, rc, sizeof ra), 0);
  EXPECT_EQ(memcmp(a, c, sizeof a), 0);
  // This pixel lies just above the horizontal stroke on row 30 and was white in the drawn cross.
  EXPECT_EQ(a[29 * kSide + 20], 1);  // the caller's glyph was thickened
  uint8_t d[kGlyphBytes];
  memcpy(d, a, sizeof a);
  unsigned short rd[kResultEntries];
  EXPECT_EQ(MVMP30_SYMB_RECG(h.h, d, 0, 0, rd), 10);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(rd[10 + k], 0);
}

TEST(Mp30Recognise, RandomGlyphsStayInBounds) {
  mp30test::SyntheticModel model(10);
  Handle h(model);
  mp30test::Rng rng(2026);
  for (int round = 0; round < 300; ++round) {
    uint8_t glyph[kGlyphBytes];
    // Density 0 gives a blank glyph. Every third round, starting with round 0, draws ink values
    // from 1 to 3; the other rounds use 1 only.
    const int density = rng.Below(100);
    // Ink anywhere, the outermost rows and columns included, and values other than 1.
    for (uint8_t& p : glyph) p = rng.Below(100) < density ? (uint8_t)(1 + (round % 3 == 0 ? rng.Below(3) : 0)) : 0;
    unsigned short result[kResultEntries];
    ASSERT_EQ(MVMP30_CHAR_RECG(h.h, glyph, 64, 64, result), 10);
    for (int k = 0; k < 10; ++k) {
      EXPECT_LT(result[k], kSymbolFirst + kSymbolClasses - 1);
      EXPECT_LE(result[20 + k], 32000);
    }
  }
}

}  // namespace
