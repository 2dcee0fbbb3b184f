// The character check against a scripted recogniser: the acceptance limit on the best distance,
// the rectangle copied from the page (clipped to it), and the answers given without a question
// (an empty or inverted rectangle refused, a copy that cannot be had kept). This test binary links
// the check's own source with the double in place of the recogniser.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "Doc.h"
#include "alloc.h"
#include "inimp30.h"
#include "lcp_normal64.h"
#include "page_util.h"

namespace {
struct Script {
  int initial = 1;
  int answer = 10;
  unsigned short distance = 0;
  int calls = 0;
  std::vector<unsigned char> glyph;  // the last normalised glyph asked about
} script;
}  // namespace

int MVMP30_Initial(void** handle) {
  if (script.initial) *handle = &script;
  return script.initial;
}

int MVMP30_CHAR_RECG_BITMAP64(void* handle, unsigned char* glyph, unsigned short* result) {
  EXPECT_EQ(&script, handle);
  script.calls++;
  script.glyph.assign(glyph, glyph + 64 * 64);
  for (int i = 0; i < 30; i++) result[i] = 0;
  result[20] = script.distance;
  return script.answer;
}

namespace {

class CharCheck : public ::testing::Test {
 protected:
  void SetUp() override { script = Script(); }
};

TEST_F(CharCheck, BestDistanceBelowTheLimitIsACharacter) {
  Page p(16, 16);
  p.Fill(4, 2, 10, 13);
  struct Case {
    int answer;
    unsigned short distance;
    int result;
  } cases[] = {{10, 0, 1}, {10, 374, 1}, {10, 375, 0}, {10, 32000, 0}, {0, 10, 0}, {-1, 10, 0}};
  for (const Case& c : cases) {
    script.answer = c.answer;
    script.distance = c.distance;
    EXPECT_EQ(c.result, CheckifGoodChar(&script, p.bits.data(), p.width, p.height)) << c.distance;
  }
  void* h = nullptr;
  EXPECT_EQ(1, InitializeMP30Path(&h));
  EXPECT_EQ(&script, h);
  script.initial = 0;
  h = nullptr;
  EXPECT_EQ(0, InitializeMP30Path(&h));
  EXPECT_EQ(nullptr, h);
}

TEST_F(CharCheck, TheRectangleIsCopiedFromThePageClippedToIt) {
  Page p(40, 30);
  p.Fill(0, 0, 7, 9);     // touches the page's corner
  p.Fill(20, 10, 30, 25);
  TestDoc d(p);
  d->hMP30 = &script;
  script.distance = 100;
  // The glyph the recogniser sees is the normalisation of the rectangle's own pixels.
  EXPECT_EQ(1, d->CheckIfChar(CRect(18, 8, 33, 27)));
  Page part(16, 20);
  part.Fill(2, 2, 12, 17);
  std::vector<unsigned char> want(64 * 64);
  LCP_Normal64(part.bits.data(), want.data(), 16, 20);
  EXPECT_EQ(want, script.glyph);
  // Reaching outside the page: only the part inside is copied.
  EXPECT_EQ(1, d->CheckIfChar(CRect(-20, -20, 9, 11)));
  const std::vector<unsigned char> outside = script.glyph;
  EXPECT_EQ(1, d->CheckIfChar(CRect(0, 0, 9, 11)));
  EXPECT_EQ(outside, script.glyph);
  EXPECT_EQ(1, d->CheckIfChar(CRect(35, 20, 1000, 1000)));
  EXPECT_EQ(4, script.calls);
}

TEST_F(CharCheck, AnswersWithoutAskingTheRecogniser) {
  Page p(40, 30);
  p.Fill(5, 5, 20, 20);
  TestDoc d(p);
  d->hMP30 = &script;
  script.distance = 10;
  // No ink can lie in an empty or inverted rectangle, or in one wholly outside the page.
  EXPECT_EQ(0, d->CheckIfChar(CRect(10, 10, 9, 20)));
  EXPECT_EQ(0, d->CheckIfChar(CRect(10, 10, 20, 9)));
  EXPECT_EQ(0, d->CheckIfChar(CRect(50, 0, 60, 10)));
  EXPECT_EQ(0, script.calls);
  // Without memory for its copy the rectangle is kept: lack of memory must not delete content.
  script.distance = 30000;
  docseg_alloc_fail_at(1);
  EXPECT_EQ(1, d->CheckIfChar(CRect(5, 5, 20, 20)));
  docseg_alloc_fail_at(0);
  EXPECT_EQ(0, script.calls);
  EXPECT_EQ(0, d->CheckIfChar(CRect(5, 5, 20, 20)));
  EXPECT_EQ(1, script.calls);
}

}  // namespace
