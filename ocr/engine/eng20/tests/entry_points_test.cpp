// The recognition entry points: what they refuse, what a call on a blank page leaves, and the
// test driver's result lists.
#include <gtest/gtest.h>

#include "eng20_fixtures.h"

namespace {

struct Page {
  FixtureDatabases dbs;
  std::vector<uint8_t> trie = LayTrie({"word"});
  FixtureEngine engine{ENG20LangList{{0, 0, 0}, 0}, dbs, trie};
  BitImage image{64, 40};
  _recblock second = {{20, 30, 40, 50}, nullptr};
  _recblock first = {{2, 12, 4, 20}, &second};
  Page() {
    image.Fill(5, 3, 15, 11);
    image.Fill(42, 21, 48, 29);
  }
};

int g_progressCalls = 0;
int Progress(int) { return ++g_progressCalls; }
int Cancel() { return 0; }

TEST(Eng20EntryPoints, RefusedPagesAllocateNothing) {
  Page p;
  ASSERT_EQ(0, p.engine.rc);
  uint8_t* img = p.image.bits.data();
  const struct {
    const char* what;
    TGlobalData* g;
    uint8_t* image;
    int width, height;
  } cases[] = {
      {"null record", nullptr, img, 64, 40}, {"null image", p.engine.g, nullptr, 64, 40},
      {"width 0", p.engine.g, img, 0, 40},   {"height 0", p.engine.g, img, 64, 0},
      {"width < 0", p.engine.g, img, -3, 40}, {"width 32768", p.engine.g, img, 32768, 40},
      {"height 32768", p.engine.g, img, 64, 32768},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(nullptr, MV_ENG20_RECOGIMG(c.g, c.image, c.width, c.height, &p.first, Progress, Cancel));
    EXPECT_EQ(nullptr, MV_ENG20_RECOGIMG_ENGSTR(c.g, c.image, c.width, c.height, &p.first, Progress, Cancel));
    EXPECT_EQ(nullptr, MV_ENG20_RECOGLINE(c.g, c.image, c.width, c.height, &p.first));
    EXPECT_EQ(nullptr, MV_ENG20_RECOGLINE_ENGSTR(c.g, c.image, c.width, c.height, &p.first));
    EXPECT_EQ(nullptr, MV_ENG20_RECOGSPECIAL(c.g, c.image, c.width, c.height, &p.first, 2));
    EXPECT_EQ(nullptr, MV_ENG20_RECOGSPECIAL_ENGSTR(c.g, c.image, c.width, c.height, &p.first, 3));
    EXPECT_EQ(nullptr, MV_ENG20_RECOGIMG_TEST(c.g, c.image, c.width, c.height, &p.first, nullptr, nullptr));
  }
}

// A page without ink holds nothing to recognise: every call answers null, nothing is kept, and no
// callback outlives its call.
TEST(Eng20EntryPoints, NothingRecognisedGivesNull) {
  Page p;
  ASSERT_EQ(0, p.engine.rc);
  TGlobalData* g = p.engine.g;
  BitImage blank(64, 40);
  uint8_t* img = blank.bits.data();
  EXPECT_EQ(nullptr, MV_ENG20_RECOGIMG_ENGSTR(g, img, 64, 40, &p.first, Progress, Cancel));
  EXPECT_EQ(nullptr, g->progress);
  EXPECT_EQ(nullptr, g->cancel);
  EXPECT_EQ(nullptr, MV_ENG20_RECOGSPECIAL_ENGSTR(g, img, 64, 40, &p.first, 2));
  EXPECT_EQ(2, g->recogMode);
  EXPECT_EQ(1, g->lineMode);
  // The line call read a copy of the page of its own, released with it.
  EXPECT_EQ(nullptr, g->pageImage);
  EXPECT_EQ(64, g->pageWidth);
  EXPECT_EQ(nullptr, MV_ENG20_RECOGLINE_ENGSTR(g, img, 64, 40, &p.first));
  EXPECT_EQ(0, g->recogMode);
  EXPECT_EQ(nullptr, g->suspectImages);
}

// The test driver reads each block as one character: two blocks give two regions, each with one line,
// one word and one character, each region carrying its own block's box. With the built-in matrix
// still zero every glyph has the centre feature, so the fixture's English template nearest 127 (its
// third, code '#', of value 82) comes first, at (64 x 45^2 / 4) / 2: the driver halves the distance.
TEST(Eng20EntryPoints, TestDriverOnTwoBlocks) {
  Page p;
  ASSERT_EQ(0, p.engine.rc);
  _regioninfo* r = MV_ENG20_RECOGIMG_TEST(p.engine.g, p.image.bits.data(), 64, 40, &p.first, Progress, Cancel);
  ASSERT_NE(nullptr, r);
  const _recblock* blocks[] = {&p.first, &p.second};
  int n = 0;
  for (_regioninfo* region = r; region; region = region->next, ++n) {
    ASSERT_LT(n, 2);
    EXPECT_EQ(0, memcmp(&blocks[n]->box, &region->box, sizeof(_engrect)));
    ASSERT_EQ(1, region->lineCount);
    ASSERT_NE(nullptr, region->lines);
    EXPECT_EQ(nullptr, region->lines->next);
    ASSERT_EQ(1, region->lines->wordCount);
    _wordinfo* w = region->lines->words;
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(nullptr, w->next);
    ASSERT_EQ(1, w->charCount);
    ASSERT_NE(nullptr, w->chars);
    EXPECT_EQ(nullptr, w->chars->next);
    EXPECT_EQ(3, w->chars->count);
    EXPECT_EQ('#', w->chars->code[0]);
    EXPECT_EQ(16200, w->chars->dist[0]);
  }
  EXPECT_EQ(2, n);
  EXPECT_EQ(1, p.engine.g->plainSampling);  // the test driver's recogniser samples plainly
  EXPECT_EQ(0, g_progressCalls);  // the test driver reports no progress
  MV_ENG20_FREERGNINFO_ENGSTR(r);
  // No blocks, or a block wholly off the page: nothing.
  EXPECT_EQ(nullptr, MV_ENG20_RECOGIMG_TEST(p.engine.g, p.image.bits.data(), 64, 40, nullptr, nullptr, nullptr));
  _recblock off = {{100, 120, 0, 10}, nullptr};
  EXPECT_EQ(nullptr, MV_ENG20_RECOGIMG_TEST(p.engine.g, p.image.bits.data(), 64, 40, &off, nullptr, nullptr));
}

}  // namespace
