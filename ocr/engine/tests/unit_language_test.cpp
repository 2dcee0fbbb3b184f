// Language switching of the engine handle, against the Western engine double and a bound test model.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "em_ocrapi.h"
#include "eng20_double.h"
#include "ocr_handle.h"

namespace {

// With tables present the Chinese side can be switched on; the blobs are zero-filled but shaped right.
struct TestModels {
  // Held as 32-bit words, so that the blob is aligned for tables of wider types; the getters give
  // its size in bytes.
  std::vector<uint32_t> mp50 = std::vector<uint32_t>(1566508 / 4);
  std::vector<uint32_t> screen;
  TestModels() {
    // name "SCR" (padded to 4), 2 templates, their indices, 1 cluster, its end
    std::vector<uint8_t> b;
    // Appends the four bytes of a value in the machine's own byte order.
    auto i32 = [&](int32_t v) { b.insert(b.end(), (uint8_t*)&v, (uint8_t*)&v + 4); };
    i32(3);
    b.insert(b.end(), {'S', 'C', 'R', 0});
    i32(2);
    // Two templates of 64 bytes each, all 7, followed by their indices 1 and 2 as 16-bit values
    // with the low byte first.
    b.insert(b.end(), 128, 7);
    b.insert(b.end(), {1, 0, 2, 0});
    i32(1);
    b.insert(b.end(), 64, 9);
    i32(2);
    // The blob comes to 216 bytes, or 54 words, so nothing is lost in the division. Word 2 is the
    // template count, which a later test overwrites.
    screen.resize(b.size() / 4);
    memcpy(screen.data(), b.data(), b.size());
  }
};
TestModels g_models;
bool g_modelsPresent = true;

}  // namespace

// Defined outside the unnamed namespace so that the engine's calls link to these versions. The
// engine keeps pointers into the blobs, so g_models has to outlive every handle.
const uint8_t* GetBuiltinMP50Model(size_t* size) {
  *size = g_modelsPresent ? g_models.mp50.size() * 4 : 0;
  return g_modelsPresent ? (const uint8_t*)g_models.mp50.data() : nullptr;
}
const uint8_t* GetBuiltinScreenFontModel(size_t* size) {
  *size = g_modelsPresent ? g_models.screen.size() * 4 : 0;
  return g_modelsPresent ? (const uint8_t*)g_models.screen.data() : nullptr;
}

namespace {

// Gives each test a fresh engine and a reset double, and checks at the end that no Western engine
// is left running. A test may replace handle_, but must leave a handle there that TearDown can
// close.
class Languages : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEng20Double();
    g_modelsPresent = true;
    ASSERT_EQ(0, MVOCR_InitializeEngine(&handle_, nullptr));
  }
  void TearDown() override {
    MVOCR_ExitEngine(handle_);
    EXPECT_EQ(0, TheEng20Double().live) << "every Western engine was released";
  }
  tagocrhandle* engine() { return (tagocrhandle*)handle_; }
  void* handle_ = nullptr;
};

struct LanguageCase {
  std::vector<int> before;  // applied first (empty: nothing)
  std::vector<int> list;
  int result;
  int chinese, western;     // state afterwards
  // In the cases below a start for 101 is requested with count 0, and one for 103 or 104 with
  // count 1 and the code itself.
  int requestCount;         // count of the last Western start (-1: not started by this list)
};

TEST_F(Languages, ListsAreSortedAndValidatedAsAWhole) {
  const LanguageCase cases[] = {
      {{}, {1, 101, -1}, 0, 1, 101, 0},
      {{}, {101, 1, -1}, 0, 1, 101, 0},
      {{}, {1, 2, -1}, -1002, 0, 0, -1},
      {{}, {101, 103, -1}, -1002, 0, 0, -1},
      {{}, {1, 101, 103, -1}, -1002, 0, 0, -1},
      {{}, {101, 5, -1}, 0, 0, 101, 0},
      {{}, {5, 101, -1}, -1002, 0, 0, -1},
      {{}, {113, -1}, -1002, 0, 0, -1},
      // A bad list changes nothing, also its valid Chinese half.
      {{}, {1, 5, -1}, -1002, 0, 0, -1},
      {{2, 104, -1}, {1, 5, -1}, -1002, 2, 104, -1},
      {{1, 101, -1}, {-1}, 0, 0, 0, -1},
      {{1, -1}, {1, 103, -1}, 0, 1, 103, 1},
      {{103, -1}, {104, -1}, 0, 0, 104, 1},
      {{101, -1}, {1, -1}, 0, 1, 0, -1},
      {{2, -1}, {-1}, 0, 0, 0, -1},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list));
    // The old handle is closed before the double is reset, so that its release is not counted
    // against the new case.
    MVOCR_ExitEngine(handle_);
    ResetEng20Double();
    ASSERT_EQ(0, MVOCR_InitializeEngine(&handle_, nullptr));
    if (!c.before.empty()) {
      ASSERT_EQ(0, MVOCR_SetActiveLanguage(handle_, c.before.data()));
    }
    // The list in before may have started a Western engine already, so the check is on the
    // increase, not on the total.
    int startsBefore = TheEng20Double().initCalls;
    EXPECT_EQ(c.result, MVOCR_SetActiveLanguage(handle_, c.list.data()));
    EXPECT_EQ(c.chinese, engine()->nChineseLanguage);
    EXPECT_EQ(c.western, engine()->nWesternLanguage);
    // The language code and the engine pointer must agree: a code without an engine, or the
    // reverse, is a broken state.
    EXPECT_EQ(c.western != 0, engine()->pWesternEngine != nullptr);
    if (c.requestCount >= 0) {
      EXPECT_EQ(startsBefore + 1, TheEng20Double().initCalls);
      EXPECT_EQ(c.requestCount, TheEng20Double().lastRequest.count);
      if (c.requestCount == 1) {
        EXPECT_EQ(c.western, TheEng20Double().lastRequest.code[0]);
      }
    }
    // At most one engine is live, which also shows that changing from 103 to 104 released the old
    // one.
    EXPECT_EQ(c.western != 0 ? 1 : 0, TheEng20Double().live);
  }
}

TEST_F(Languages, SameWesternCodeKeepsTheRunningEngine) {
  const int french[] = {103, -1}, frenchChinese[] = {1, 103, -1};
  ASSERT_EQ(0, MVOCR_SetActiveLanguage(handle_, french));
  // The same pointer after the second call, together with a single start, shows that adding
  // Chinese did not restart the Western engine.
  TGlobalData* running = engine()->pWesternEngine;
  ASSERT_EQ(0, MVOCR_SetActiveLanguage(handle_, frenchChinese));
  EXPECT_EQ(running, engine()->pWesternEngine);
  EXPECT_EQ(1, TheEng20Double().initCalls);
}

// A list whose Western database does not start is refused as a whole: both languages and the
// running Western engine stay as they were.
TEST_F(Languages, FailedWesternStartChangesNothing) {
  const struct {
    std::vector<int> before, list;
    int chinese, western;
  } cases[] = {
      {{}, {1, 101, -1}, 0, 0},
      {{2, -1}, {1, 103, -1}, 2, 0},
      {{101, -1}, {104, -1}, 0, 101},
      {{1, 101, -1}, {2, 104, -1}, 1, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list));
    MVOCR_ExitEngine(handle_);
    ResetEng20Double();
    ASSERT_EQ(0, MVOCR_InitializeEngine(&handle_, nullptr));
    if (!c.before.empty()) {
      ASSERT_EQ(0, MVOCR_SetActiveLanguage(handle_, c.before.data()));
    }
    TGlobalData* running = engine()->pWesternEngine;
    // Set only after the first list has been applied, so that its own Western start still
    // succeeds.
    TheEng20Double().initResult = -1007;
    EXPECT_EQ(-1007, MVOCR_SetActiveLanguage(handle_, c.list.data()));
    EXPECT_EQ(c.chinese, engine()->nChineseLanguage);
    EXPECT_EQ(c.western, engine()->nWesternLanguage);
    // Where no Western language was active before, both pointers are null.
    EXPECT_EQ(running, engine()->pWesternEngine);
    EXPECT_EQ(c.western != 0 ? 1 : 0, TheEng20Double().live);
  }
}

TEST_F(Languages, ChineseTablesBindOnceAndPointIntoTheModels) {
  const int chinese[] = {1, -1};
  ASSERT_EQ(0, MVOCR_SetActiveLanguage(handle_, chinese));
  size_t size = 0;
  const uint8_t* mp50 = GetBuiltinMP50Model(&size);
  EXPECT_EQ(1, engine()->nChineseTablesBound);
  // The tables are pointers into the model and not copies; the second one starts 10000 bytes
  // before the end of the blob.
  EXPECT_EQ((const void*)(mp50 + 38940), (const void*)engine()->pCompressMatrix);
  EXPECT_EQ((const void*)(mp50 + 1556508), (const void*)engine()->pClassAttribute);
  // The values from here on are those that TestModels wrote: two templates with indices 1 and 2,
  // and one cluster filled with 9 that ends at 2.
  EXPECT_EQ(2, engine()->nScreenCharacterNum);
  EXPECT_EQ(1, engine()->pScreenCharacterCodeIdxList[0]);
  EXPECT_EQ(2, engine()->pScreenCharacterCodeIdxList[1]);
  EXPECT_EQ(1, engine()->nScreenFirstLevelClassNum);
  EXPECT_EQ(9, engine()->pScreenFirstLevelTemplate[0]);
  EXPECT_EQ(2u, engine()->pScreenFirstLevelMapIndex[0]);
}

TEST_F(Languages, MissingOrMisshapenTablesFailCleanly) {
  const int chinese[] = {2, -1};
  g_modelsPresent = false;
  EXPECT_EQ(-1007, MVOCR_SetActiveLanguage(handle_, chinese));
  // Both the language and the bound flag must stay 0, so that a later attempt, once the models are
  // there, binds from the start.
  EXPECT_EQ(0, engine()->nChineseLanguage);
  EXPECT_EQ(0, engine()->nChineseTablesBound);
  EXPECT_EQ(nullptr, engine()->pCharacterTemplate);
  // A screen model whose count runs past its end is refused too.
  g_modelsPresent = true;
  // The blob is shared by all tests in this file, so the true count is put back at the end.
  uint32_t saved = g_models.screen[2];
  g_models.screen[2] = 1000000;
  EXPECT_EQ(-1007, MVOCR_SetActiveLanguage(handle_, chinese));
  EXPECT_EQ(nullptr, engine()->pScreenCharacterTemplate);
  g_models.screen[2] = saved;
}

TEST(LanguageHandle, NullHandleAndFreeFunctions) {
  const int english[] = {101, -1};
  EXPECT_EQ(-1100, MVOCR_SetActiveLanguage(nullptr, english));
  EXPECT_EQ(-1100, FreeLanguage(nullptr));
  MVOCR_ExitEngine(nullptr);
  // A null array with a count of 3 must be accepted without reading any region.
  MVOCR_FreeTextRgns(nullptr, 3);
  MVOCR_FreeBlocks(nullptr);
  MVOCR_FreeBinImage(nullptr);
  // count 0 frees only the array (its lines stay the caller's)
  TOCRTextRgn* regions = (TOCRTextRgn*)calloc(2, sizeof(TOCRTextRgn));
  TOCRTextLine* lines = (TOCRTextLine*)calloc(1, sizeof(TOCRTextLine));
  regions[0].pLines = lines;
  regions[0].nLineNum = 1;
  // The region does hold a line here; were it released by this call, the free below would release
  // it a second time.
  MVOCR_FreeTextRgns(regions, 0);
  free(lines);
}

}  // namespace
