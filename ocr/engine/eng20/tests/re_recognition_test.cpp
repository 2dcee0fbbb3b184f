// Tests of the re-reading of poor regions: which regions are copied, which words are read again, and
// how far a word's box is widened.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "re_recognition.h"
#include "word_tables.h"

namespace {

_regionstyle Style(int quality) {
  _regionstyle s{};
  s.quality = (int16_t)quality;
  return s;
}

TEST(Eng20ReRecognition, OnlyPoorRegionsAreCopied) {
  TableRegion good({{{{"a", {}, 0, 0, 5, 9}}}});
  TableRegion poor({{{{"b", {}, 0, 20, 5, 29}, {"c", {}, 6, 20, 11, 29}}}});
  good.region.next = &poor.region;
  _regionstyle s1 = Style(2), s2 = Style(3);
  s1.next = &s2;
  _regioninfo* copy = CopySusRgn(&good.region, &s1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->next, nullptr);
  ASSERT_NE(copy->lines, nullptr);
  ASSERT_NE(copy->lines->words, nullptr);
  _charinfo* c = copy->lines->words->chars;
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, poor.words[0][0]->word.chars);  // a deep copy
  EXPECT_EQ(c->code[0], 'b');
  ASSERT_NE(c->next, nullptr);
  EXPECT_EQ(c->next->code[0], 'c');
  DeleteRgn(copy);
  // No poor region: nothing copied, and the pass hands out no regions.
  s2.quality = 2;
  EXPECT_EQ(CopySusRgn(&good.region, &s1), nullptr);
  TableEngine e;
  _regioninfo* out = &good.region;
  _regionstyle* outStyles = &s1;
  std::vector<unsigned char> page((64 / 8) * 64);
  EXPECT_EQ(ReRecogImage(&out, &outStyles, &good.region, &s1, page.data(), 64, 64, e.g), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(outStyles, nullptr);
  good.region.next = nullptr;
}

TEST(Eng20ReRecognition, PlausibleAndLowWordsAreKept) {
  TableEngine e;
  // Lower than 13 rows: accepted whatever it reads.
  TableWord low({{"~", {300}, 0, 0, 5, 11}});
  EXPECT_EQ(ReRec_CheckWord(&low.word, nullptr, e.g), 1);
  EXPECT_TRUE(low.word.flags & kWordReRecognised);
  // An unread '~' in a tall word asks for a new reading.
  TableWord unread({{"~", {300}, 0, 0, 15, 29}, {"x", {40}, 16, 0, 30, 29}});
  EXPECT_EQ(ReRec_CheckWord(&unread.word, nullptr, e.g), 0);
  // Digits: good ones make most of the word.
  TableWord digits({{"1", {40}, 0, 0, 9, 29}, {"2", {40}, 10, 0, 19, 29}, {"/", {40}, 20, 0, 29, 29}});
  EXPECT_EQ(ReRec_CheckWord(&digits.word, nullptr, e.g), 1);
  TableWord weak({{"1", {140}, 0, 0, 9, 29}, {"2", {140}, 10, 0, 19, 29}, {"3", {40}, 20, 0, 29, 29}});
  EXPECT_EQ(ReRec_CheckWord(&weak.word, nullptr, e.g), 0);
}

TEST(Eng20ReRecognition, WideningStopsAtTheLineAndItsNeighbours) {
  TableEngine e;
  for (int k = 0; k < 4; ++k) e.g->lineMetrics[k] = -2;
  // A tall unread word at the line's left edge, and a word after it.
  TableRegion region({{{{"~", {300}, 52, 10, 80, 39}}, {{"~", {300}, 100, 10, 130, 39}}}});
  region.lines[0].box = _engrect{10, 39, 50, 190};
  region.words[0][0]->word.box = _engrect{10, 39, 52, 80};
  region.words[0][1]->word.box = _engrect{10, 39, 100, 130};
  std::vector<unsigned char> page((200 / 8) * 100);
  e.g->suspectImages = NewENG20Array();
  ASSERT_EQ(ReRecRgn(&region.region, page.data(), 200, 100, e.g), 0);
  // The second word was the last one read: 15 columns either side (the first word + 2 lies further left),
  // within the line, one row up and down.
  EXPECT_EQ(e.g->wordRect[0], 85);
  EXPECT_EQ(e.g->wordRect[1], 9);
  EXPECT_EQ(e.g->wordRect[2], 145);
  EXPECT_EQ(e.g->wordRect[3], 40);
  // The blank page yields no characters: both words keep their readings.
  EXPECT_EQ(region.Text(), "~ ~ |");
  // The first word alone: its widening stops at the line's left side.
  region.words[0][0]->word.next = nullptr;
  ASSERT_EQ(ReRecRgn(&region.region, page.data(), 200, 100, e.g), 0);
  EXPECT_EQ(e.g->wordRect[0], 50);
  EXPECT_EQ(e.g->wordRect[2], 95);
  region.words[0][0]->word.next = &region.words[0][1]->word;
  DeleteCSuspectImgArray(e.g->suspectImages);
  e.g->suspectImages = nullptr;
}

}  // namespace
