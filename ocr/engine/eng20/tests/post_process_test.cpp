// The post-processing driver and its line passes, walked as tables of words and lines.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "line_rules.h"
#include "post_process.h"
#include "word_recognition.h"
#include "word_tables.h"

namespace {

// Characters of one word on a face with x-height rows 10..19, capitals and ascenders from row 0 and
// descenders to row 25, one per 12 columns from x.
std::vector<CharRow> Word(const char* text, int x, uint32_t flags = 0) {
  std::vector<CharRow> rows;
  for (int i = 0; text[i]; ++i) {
    const char c = text[i];
    int top = 10, bottom = 19;
    if (strchr("ABCDEFGHIJKLMNOPQRSTUVWXYZbdfhkl0123456789", c)) top = 0;
    if (strchr("gpqy", c)) bottom = 25;
    if (c == 'i' || c == 'j' || c == 't') top = 4;
    if (c == '.' || c == ',') top = 17, bottom = c == ',' ? 22 : 19;
    rows.push_back({std::string(1, c), {50}, x + 12 * i, top, x + 12 * i + 9, bottom, flags});
  }
  return rows;
}

int CountChars(const _regioninfo* r) {
  int n = 0;
  for (; r; r = r->next)
    for (const _lineinfo* l = r->lines; l; l = l->next)
      for (const _wordinfo* w = l->words; w; w = w->next)
        for (const _charinfo* c = w->chars; c; c = c->next) ++n;
  return n;
}

_charinfo* Char(const char* codes, std::vector<int> dists, int left, int top, int right, int bottom, uint32_t flags = 0) {
  TableWord t({{codes, dists, left, top, right, bottom, flags}});
  _charinfo* c = t.word.chars;
  t.word.chars = nullptr;
  return c;
}

}  // namespace

TEST(Eng20PostProcess, NullRegionsAndOneStyleRecordPerRegion) {
  TableEngine e;
  EXPECT_EQ(nullptr, ENG20_PostProcess(nullptr, e.g));
  _regioninfo* r = NewRegion({{Word("the", 0)}});
  r->next = NewRegion({{Word("cat", 0)}});
  _regionstyle* st = ENG20_PostProcess(r, e.g);
  ASSERT_NE(nullptr, st);
  ASSERT_NE(nullptr, st->next);
  EXPECT_EQ(nullptr, st->next->next);
  EXPECT_EQ(3, st->codeCount['t'] + st->codeCount['h'] + st->codeCount['e']);
  EXPECT_EQ(1, st->next->codeCount['c']);
  DeleteRGNSTYLE(st);
  DeleteRgn(r);
}

TEST(Eng20PostProcess, PairedOneLetterWordIsMeasuredWithItsNeighbour) {
  struct Case {
    const char* one;
    int gap;
    uint32_t flags;  // the one-letter word's case class and reference-line flags afterwards
  } cases[] = {
      {"o", 10, 0x90},  // measured with "dog": its lines and class
      {"o", 60, 0x10},  // too far: an 'o' alone says nothing of the lines
      {"I", 10, 0x10},  // an 'l'-class stroke is never paired
  };
  TableEngine e;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.one) + " " + std::to_string(c.gap));
    _regioninfo* r = NewRegion({{Word(c.one, 0), Word("dog", 9 + c.gap)}});
    _wordinfo* one = r->lines->words;
    _wordinfo* dog = one->next;
    _regionstyle* st = ENG20_PostProcess(r, e.g);
    ASSERT_EQ(2, r->lines->wordCount);
    EXPECT_EQ(1, one->charCount);
    EXPECT_EQ(3, dog->charCount);
    EXPECT_EQ(nullptr, one->chars->next);  // split again
    EXPECT_EQ(std::string(c.one) + " dog |", RegionText(r));
    EXPECT_EQ(c.flags, one->flags & 0xF0);
    EXPECT_EQ(one->flags & 0xF0, dog->flags & one->flags & 0xF0);  // the pair's flags reach the second word
    DeleteRGNSTYLE(st);
    DeleteRgn(r);
  }
}

TEST(Eng20PostProcess, CapitalisedWordAfterSmallCapitalsTakesTheirClass) {
  TableEngine e;
  // "TEN" in small capitals (E and N of x-height) is class 32; "Tow" alone is class 64.
  std::vector<CharRow> ten = {{"T", {50}, 0, 0, 9, 19}, {"E", {50}, 12, 10, 21, 19}, {"N", {50}, 24, 10, 33, 19}};
  for (bool after : {false, true}) {
    SCOPED_TRACE(after);
    _regioninfo* r = after ? NewRegion({{ten, Word("Tow", 60)}}) : NewRegion({{Word("Tow", 60)}});
    _regionstyle* st = ENG20_PostProcess(r, e.g);
    _wordinfo* tow = after ? r->lines->words->next : r->lines->words;
    if (after) {
      EXPECT_EQ(0x20u, r->lines->words->flags & 0x70);
    }
    EXPECT_EQ(after ? 0x20u : 0x40u, tow->flags & 0x70);
    DeleteRGNSTYLE(st);
    DeleteRgn(r);
  }
}

TEST(Eng20PostProcess, LeadingSpacesFromTheFirstWordsLetterWidth) {
  struct Case {
    int left, bottom;  // first word's left column and the bottom row of its x-height letters
    int spaces;
  } cases[] = {{40, 19, 4}, {43, 19, 4}, {2, 19, 0}, {40, 13, 0}};
  TableEngine e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    std::vector<CharRow> mm = {{"m", {50}, c.left, 10, c.left + 9, c.bottom}, {"m", {50}, c.left + 12, 10, c.left + 21, c.bottom}};
    _regioninfo* r = NewRegion({{mm, Word("men", c.left + 40)}}, 0);
    r->lines->box.left = 30;
    r->lines->words->spaceCount = 7;
    _regionstyle* st = ENG20_PostProcess(r, e.g);
    EXPECT_EQ(0, r->lines->box.left);
    EXPECT_EQ(c.spaces, r->lines->words->spaceCount);
    DeleteRGNSTYLE(st);
    DeleteRgn(r);
  }
}

TEST(Eng20PostProcess, ConfidenceAndSuspectMarks) {
  struct Case {
    const char* name;
    const char* codes;
    std::vector<int> dists;
    int width, height;  // box width (right - left + 1) and height (bottom - top)
    uint32_t flags;
    int third;
    int dist0, dist1;
    uint32_t suspect;
  } cases[] = {
      {"'l' five widths high", "lI", {300, 500}, 4, 20, 0, 0, 99, 198, 0},
      {"'l' three and a half widths high", "lI", {300, 500}, 4, 14, 0, 0, 150, 249, 0x300},
      {"'l' three and a half widths high, third round", "lI", {300, 500}, 4, 14, 0, 1, 150, 249, 0},
      {"'l' unplaced", "l", {400}, 4, 14, 0, 0, 99, 0, 0},
      {"'l' too wide to be a stroke", "l", {300}, 6, 14, 0, 0, 300, 0, 0x300},
      {"weak mark alone", ".", {300}, 4, 4, 0x300, 0, 99, 0, 0},
      {"weak mark touching ink", ".", {300}, 4, 4, 0x10, 0, 300, 0, 0x300},
      {"weak letter", "e", {150}, 9, 9, 0, 0, 150, 0, 0x300},
      {"weak accented letter", "\xE9", {150}, 9, 9, 0, 0, 150, 0, 0},
      {"very weak accented letter", "\xE9", {250}, 9, 9, 0, 0, 250, 0, 0x300},
      {"good letter", "e", {100}, 9, 9, 0, 0, 100, 0, 0},
  };
  TableEngine e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableRegion r({{{{c.codes, c.dists, 0, 0, c.width - 1, c.height, c.flags}}}});
    e.g->thirdRoundMode = c.third;
    PostProc_AdjustCharValInLine(&r.lines[0], e.g);
    _charinfo* ch = r.words[0][0]->At(0);
    EXPECT_EQ(c.dist0, ch->dist[0]);
    if (ch->count > 1) {
      EXPECT_EQ(c.dist1, ch->dist[1]);
    }
    EXPECT_EQ(c.suspect, ch->flags & 0x300);
  }
}

TEST(Eng20PostProcess, QualityCountersStopAt65535) {
  TableEngine e;
  _regionstyle st;
  RGNSTYLEInit(&st);
  st.codeCount['e'] = 65534;
  st.weakTallCount['e'] = 65535;
  TableRegion r({{{{"e", {150}, 0, 0, 9, 13, 0x70}}, {{"e", {150}, 20, 0, 29, 13, 0}}}});
  PostProc_ComputeQuality(&st, &r.lines[0], e.g);
  EXPECT_EQ(65535, st.codeCount['e']);
  EXPECT_EQ(65535, st.weakTallCount['e']);
  EXPECT_EQ(1, st.cutCount['e']);
  EXPECT_EQ(1, st.touchCount['e']);
}

TEST(Eng20PostProcess, CandidateCleanUpAndStyleVotes) {
  TableRegion r({{{{"e\x14" "ce", {50, 60, 70, 80}, 0, 0, 9, 9, 5}, {"o\x19" "0", {50, 60, 70}, 12, 0, 21, 9, 5},
                   {"a", {50}, 24, 0, 33, 9, 0}}}});
  int words = 0, marked = 0;
  PostProc_CandiInChar(&r.lines[0], &words, &marked);
  _charinfo* e = r.words[0][0]->At(0);
  ASSERT_EQ(2, e->count);  // the ligature became 'e' and went with the repeated 'e'
  EXPECT_EQ('e', e->code[0]);
  EXPECT_EQ('c', e->code[1]);
  EXPECT_EQ(70, e->dist[1]);
  EXPECT_EQ(0, e->code[2]);
  EXPECT_EQ(0, e->dist[3]);
  EXPECT_EQ(2, r.words[0][0]->At(1)->count);
  EXPECT_EQ(1, words);
  EXPECT_EQ(1, marked);
  EXPECT_EQ(1, r.words[0][0]->word.styleVote2);
  EXPECT_EQ(1u, r.words[0][0]->word.flags & 3);
}

TEST(Eng20PostProcess, OverlappingLinesLoseTheCharactersInsideTheOther) {
  // Line 2 reaches up into line 1: its 'x' lies inside line 1's 'g'; line 1's '.' lies inside line
  // 2's 'T'. The emptied words and the emptied line go.
  _regioninfo* r = NewRegion({{{{"g", {50}, 0, 10, 11, 30}}, {{".", {50}, 30, 26, 32, 28}}},
                              {{{"x", {50}, 2, 20, 9, 28}}, {{"T", {50}, 28, 24, 40, 44}, {"o", {50}, 42, 34, 50, 44}}}});
  r->next = NewRegion({{Word("alone", 0)}});
  PostProc_CheckOverlapLine(r);
  EXPECT_EQ("g |To |", RegionText(r).substr(0, 7));
  EXPECT_EQ(2, r->lineCount);
  EXPECT_EQ(1, r->lines->wordCount);
  EXPECT_EQ(1, r->lines->next->wordCount);
  EXPECT_EQ(28, r->lines->next->box.left);
  EXPECT_EQ(24, r->lines->next->box.top);
  EXPECT_EQ(2, CountChars(r) - CountChars(r->next) - 1);
  EXPECT_EQ("alone |", RegionText(r->next));
  // Lines apart keep everything.
  _regioninfo* apart = NewRegion({{Word("ab", 0)}, {{{"x", {50}, 2, 40, 9, 48}}}});
  PostProc_CheckOverlapLine(apart);
  EXPECT_EQ("ab |x |", RegionText(apart));
  DeleteRgn(r);
  DeleteRgn(apart);
}

TEST(Eng20PostProcess, WorkingFlagsAndStrayCodesAreStripped) {
  TableEngine e;
  _regioninfo* r = NewRegion({{{{"a\x19" "b\x05", {50, 60, 70, 80}, 0, 0, 9, 9, 0xFFFF0317u},
                                {"\x14\x03", {50, 60}, 12, 0, 21, 9, 0}}}});
  r->lines->words->flags = 0x14C3;
  for (int pinyin : {0, 1}) {
    SCOPED_TRACE(pinyin);
    _regioninfo* copy = MakeCopy(r);
    ASSERT_NE(nullptr, copy);
    e.g->languageLoaded[ENG20_LANG_PINYIN] = (uint8_t)pinyin;
    PostProc_DelTmpInf(copy, e.g);
    _wordinfo* w = copy->lines->words;
    EXPECT_EQ(3u, w->flags);
    _charinfo* a = w->chars;
    EXPECT_EQ(7u, a->flags);
    ASSERT_EQ(pinyin ? 3 : 2, a->count);
    EXPECT_EQ('a', a->code[0]);
    EXPECT_EQ('b', a->code[1]);
    EXPECT_EQ(70, a->dist[1]);
    EXPECT_EQ(pinyin ? 5 : 0, a->code[2]);
    EXPECT_EQ(0, a->code[3]);
    _charinfo* lig = a->next;
    if (pinyin) {
      ASSERT_EQ(1, lig->count);
      EXPECT_EQ(3, lig->code[0]);
    } else {
      ASSERT_EQ(1, lig->count);  // nothing readable left
      EXPECT_EQ('~', lig->code[0]);
      EXPECT_EQ(200, lig->dist[0]);
    }
    DeleteRgn(copy);
  }
  DeleteRgn(r);
}

TEST(Eng20PostProcess, HelpersWithoutCaller) {
  TableEngine e;
  _charinfo* c = Char("oO0", {50, 60, 70}, 0, 0, 9, 9);
  EXPECT_EQ(1, HasCandi_Dig(c));
  EXPECT_EQ(1, GetFirstDigCandi(c));
  EXPECT_EQ('0', c->code[0]);
  _charinfo* s = Char("s5", {50, 60}, 0, 0, 9, 9);
  EXPECT_EQ('S', ConvertShort2Tall(s, e.g));
  EXPECT_EQ(2, s->count);
  EXPECT_EQ('5', s->code[1]);
  _charinfo* x = Char("x", {50}, 0, 0, 9, 9);
  EXPECT_EQ(0, HasCandi_Dig(x));
  EXPECT_EQ(0, GetFirstDigCandi(x));
  free(c);
  free(s);
  free(x);
  TableWord w({{"A\x10" "A", {50, 60, 70}, 0, 0, 9, 19, 0xAB0008u}, {"b", {50}, 12, 0, 21, 19, 0}});
  e.g->wordCaseClass = 64;
  EXPECT_EQ(0, PostProc_Word_CandiInChar(&w.word, e.g));
  EXPECT_EQ(0u, w.At(0)->flags);
  EXPECT_EQ(1, w.At(0)->count);  // code 16 became the first code and folded into it
  EXPECT_EQ(0, w.At(0)->code[1]);
  EXPECT_EQ(1, PostProc_Word_CandiInChar(&w.word, e.g));
}

TEST(Eng20PostProcess, ThirdRoundLinePassChangesOnlyItsWords) {
  TableEngine e;
  // Two apostrophes become a double quote only in the word the third round changed.
  TableRegion r({{{{"'", {50}, 0, 0, 2, 4}, {"'", {50}, 4, 0, 6, 4}}, {{"'", {50}, 20, 0, 22, 4}, {"'", {50}, 24, 0, 26, 4}}}});
  r.words[0][1]->word.flags = 0x400;
  r.lines[0].box = {2, 30, 0, 26};  // a line of letters around the marks; its top widens to them
  int capacity = 128;
  _charPosinfo* buf = (_charPosinfo*)calloc(128, sizeof(_charPosinfo));
  e.g->thirdRoundMode = 1;
  PostProc_Line(&r.lines[0], &buf, 1, &capacity, e.g);
  EXPECT_EQ("'' \" |", r.Text());
  EXPECT_EQ(0, r.lines[0].box.top);
  EXPECT_EQ(30, r.lines[0].box.bottom);
  free(buf);
}

TEST(Eng20PostProcess, NoLineIsLeftInTheRecordAfterThePass) {
  // The second line lies inside the first and goes; the record must not keep pointing at it.
  TableEngine e;
  _regioninfo* r = NewRegion({{{{"W", {50}, 0, 0, 40, 40}}}, {{{"x", {50}, 10, 20, 19, 29}}}});
  _regionstyle* st = ENG20_PostProcess(r, e.g);
  EXPECT_EQ(1, r->lineCount);
  EXPECT_EQ(nullptr, e.g->currentLine);
  DeleteRGNSTYLE(st);
  DeleteRgn(r);
}

namespace {

// A 1-bit page of width x height (rows of (width + 7) / 8 bytes, most significant bit first).
struct MarkPage {
  int width, height;
  std::vector<uint8_t> bits;
  MarkPage(int w, int h) : width(w), height(h), bits((size_t)((w + 7) / 8) * h, 0) {}
  void Set(int x, int y) { bits[(size_t)y * ((width + 7) / 8) + x / 8] |= (uint8_t)(0x80 >> (x & 7)); }
  void Fill(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) Set(x, y);
  }
};

}  // namespace

// A list's disc that the spacing joined to its item's first word leaves as a bullet and a word of its
// own; a plus sign's crossed strokes fill too little of their box to be one.
TEST(Eng20PostProcess, BulletJoinedToTheFirstWordStandsAlone) {
  struct Case {
    const char* name;
    bool disc;  // else a cross
    const char* text;
  } cases[] = {
      {"a disc read '+'", true, "\x95 one and |"},
      {"a plus sign", false, "+one and |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkPage page(120, 30);
    for (int y = 10; y <= 19; ++y)
      for (int x = 0; x <= 9; ++x) {
        const double dx = x + 0.5 - 5, dy = y + 0.5 - 15;
        if (c.disc ? dx * dx + dy * dy <= 25 : (x == 4 || x == 5 || y == 14 || y == 15)) page.Set(x, y);
      }
    _regioninfo* r = NewRegion({{Word("+one", 0), Word("and", 60)}});
    PostProc_TypographicMarks(r, page.bits.data(), (int16_t)page.width, (int16_t)page.height);
    EXPECT_EQ(c.text, RegionText(r));
    EXPECT_EQ(r->lines->wordCount, c.disc ? 3 : 2);
    DeleteRgn(r);
  }
}

// A short stroke above the x-height read as a slash or a bracket is a quote's stroke, one with its
// neighbour stroke; a slash that stands on the baseline stays.
TEST(Eng20PostProcess, ShortHighSlashIsAQuoteStroke) {
  struct Case {
    const char* name;
    const char* first;  // the first stroke's reading
    int bottom;         // its bottom row (the x-height rows are 10..19)
    bool joined;
  } cases[] = {
      {"a slash above the x-height", "/", 5, true},
      {"a bracket above the x-height", "(", 5, true},
      {"a slash on the baseline", "/", 19, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkPage page(160, 30);
    page.Fill(0, 0, 3, c.bottom);
    page.Fill(5, 0, 8, 5);
    std::vector<CharRow> word = {{c.first, {50}, 0, 0, 3, c.bottom}, {"'", {50}, 5, 0, 8, 5}};
    for (const CharRow& letter : Word("son", 14)) word.push_back(letter);
    _regioninfo* r = NewRegion({{word, Word("one", 70)}});
    PostProc_TypographicMarks(r, page.bits.data(), (int16_t)page.width, (int16_t)page.height);
    const _wordinfo* w = r->lines->words;
    ASSERT_NE(nullptr, w->chars);
    const int first = w->chars->code[0];
    if (c.joined) {
      EXPECT_EQ(4, w->charCount);
      EXPECT_TRUE(first == '"' || first == 0x93 || first == 0x94) << first;
    } else {
      EXPECT_EQ(5, w->charCount);
      EXPECT_EQ('/', first);
    }
    DeleteRgn(r);
  }
}

// A piece whose ink is one or two strokes floating above the x-height's upper half is a quote, whatever
// letter or sign it was read as; the same reading standing on the baseline stays.
TEST(Eng20PostProcess, RaisedStrokesReadAsOnePieceAreAQuote) {
  struct Case {
    const char* name;
    const char* reading;
    int strokes;  // 4-column strokes from column 0, a blank column between them
    int top, bottom;
    uint16_t expect;
  } cases[] = {
      {"an at sign of two high strokes", "@", 2, 0, 5, '"'},
      {"a letter of one high stroke", "c", 1, 0, 5, '\''},
      {"an at sign on the baseline", "@", 2, 10, 19, '@'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkPage page(160, 30);
    for (int k = 0; k < c.strokes; ++k) page.Fill(5 * k, c.top, 5 * k + 3, c.bottom);
    std::vector<CharRow> word = {{c.reading, {50}, 0, c.top, 5 * c.strokes - 2, c.bottom}};
    for (const CharRow& letter : Word("son", 14)) word.push_back(letter);
    _regioninfo* r = NewRegion({{word, Word("one", 70)}});
    PostProc_RaisedQuotes(r, page.bits.data(), (int16_t)page.width, (int16_t)page.height);
    ASSERT_NE(nullptr, r->lines->words->chars);
    EXPECT_EQ(c.expect, r->lines->words->chars->code[0]);
    DeleteRgn(r);
  }
}

// The two strokes of a straight double quote in a line set in cells share one cell and join, however
// wide the face leaves the gap between them; quotes typed in neighbouring cells, and strokes as far
// apart in a proportional line, stay apart.
TEST(Eng20PostProcess, QuoteStrokesOfOneCellJoin) {
  struct Case {
    const char* name;
    int first, second;    // the strokes' left columns, 3 columns wide each
    const int* lefts;     // the left columns of the four letters after them, 10 wide
    bool joined;
  };
  static const int cells[] = {12, 24, 36, 48}, past[] = {24, 36, 48, 60}, loose[] = {12, 19, 33, 47};
  const Case cases[] = {
      {"two strokes in one cell", 2, 7, cells, true},
      {"two quotes a cell apart", 3, 15, past, false},
      {"the strokes in a proportional line", 2, 7, loose, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MarkPage page(160, 30);
    page.Fill(c.first, 0, c.first + 2, 5);
    page.Fill(c.second, 0, c.second + 2, 5);
    std::vector<CharRow> word = {{"'", {50}, c.first, 0, c.first + 2, 5}, {"'", {50}, c.second, 0, c.second + 2, 5}};
    const char* letters = "dpkg";
    for (int i = 0; i < 4; ++i) {
      CharRow letter = Word(std::string(1, letters[i]).c_str(), c.lefts[i])[0];
      word.push_back(letter);
    }
    _regioninfo* r = NewRegion({{word, Word("one", c.lefts[3] + 24), Word("now", c.lefts[3] + 72)}});
    PostProc_TypographicMarks(r, page.bits.data(), (int16_t)page.width, (int16_t)page.height);
    ASSERT_NE(nullptr, r->lines->words->chars);
    EXPECT_EQ(c.joined ? 5 : 6, r->lines->words->charCount);
    const int first = r->lines->words->chars->code[0];
    const bool doubled = first == '"' || first == 0x93 || first == 0x94;
    const bool single = first == '\'' || first == 0x91 || first == 0x92;
    EXPECT_TRUE(c.joined ? doubled : single) << first;
    DeleteRgn(r);
  }
}
