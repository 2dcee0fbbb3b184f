// Latin runs in Chinese lines: the neighbour rules after the merge, and the choice of the runs of
// half-width pieces that are read again as one Chinese character.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "latin_test_util.h"
#include "mixenglish.h"
#include "ocr_handle.h"

namespace {

// Adding a character's byte to this base gives its single-byte code, so SB + 'a' is the letter a;
// S() builds whole strings the same way.
const uint16_t SB = CN_SINGLE_BYTE;
// Two distinct classes below CN_ASCII_FIRST, so Line() makes them 30 wide. Having two lets a case
// show that the neighbours on both sides kept their place.
const uint16_t kHan = 100, kHan2 = 101;

// A line of characters 15 x 30 with gaps of 3 (Chinese classes 30 wide); single-byte codes are
// taken as Western readings.
_regioninfocn* Line(const std::vector<uint16_t>& codes) {
  // Boxes have inclusive edges, so the right edge is x + w - 1 and the next box starts w + 3
  // further on. {kHan, SB + '!'} gives columns 0..29 and 33..47, with 30..32 blank; rows 2..31
  // make each box 30 high.
  std::vector<Ch> chars;
  int x = 0;
  for (uint16_t c : codes) {
    const int w = c < CN_ASCII_FIRST ? 30 : 15;
    chars.push_back({c, 20, x, 2, x + w - 1, 31});
    x += w + 3;
  }
  // The caller owns the region and must release it with DeleteRgn_Cn. The line box is far wider
  // than needed: the longest input, 21 characters of 15 + 3, ends before column 378.
  _regioninfocn* r = Region(chars, {0, 0, 1999, 33});
  // Only single-byte codes get the Western flag. Classes such as 9723 are also 15 wide here if not
  // below CN_ASCII_FIRST, but keep the flags Region() gave them.
  for (_charinfocn* c = r->lines->chars; c; c = c->next)
    if (IsSingleByte(c->code[0])) c->flags = CN_WESTERN_READ;
  return r;
}

// Reads the best candidate of each character by following the linked list, so a merged or removed
// character shows up as a shorter result and not only as a changed code.
std::vector<uint16_t> Codes(const _regioninfocn* r) {
  std::vector<uint16_t> out;
  for (const _charinfocn* c = r->lines->chars; c; c = c->next) out.push_back(c->code[0]);
  return out;
}

// The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended and pulling the
// sum below SB.
std::vector<uint16_t> S(const char* text) {
  std::vector<uint16_t> out;
  for (int i = 0; text[i]; ++i) out.push_back((uint16_t)(SB + (unsigned char)text[i]));
  return out;
}

// The first vector is taken by value, so appending leaves the caller's own vector unchanged and
// calls can be nested.
std::vector<uint16_t> Cat(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// Each case builds a fresh line, lets the rules rewrite it in place and compares the codes left in
// the list. The number opening a name is the rule under test; many rules have a second case where
// a small change in the neighbours must leave the code alone. For rule 18, two Chinese characters
// beside "1,2" turn the comma into 9727, while one Chinese character beside the same text does
// not.
TEST(LatinPostProcess, NeighbourRules) {
  struct Case {
    const char* name;
    std::vector<uint16_t> in;
    int status;
    std::vector<uint16_t> out;
  };
  // Twenty letters around one colon class make 21 characters, of which only one is not Latin. The
  // short counterpart, two letters around the same class, must stay as it is.
  const std::vector<uint16_t> latin21 = Cat(Cat(S("abcdefghij"), {9723}), S("klmnopqrst"));
  const Case cases[] = {
      {"1: a colon class between letters of an almost Latin line", latin21, 0, S("abcdefghij:klmnopqrst")},
      {"1: not in a short line", {SB + 'a', 9723, SB + 'b'}, 0, {SB + 'a', 9723, SB + 'b'}},
      {"2: a full-width point between digits", {SB + '1', 9591, SB + '5'}, 0, S("1.5")},
      {"3: two opening single quotes", {kHan, 9721, 9721, kHan2}, 0, {kHan, 9674, kHan2}},
      {"4: two closing single quotes", {kHan, 9722, 9722, kHan2}, 0, {kHan, 9675, kHan2}},
      {"5: l before digits at the start", S("l23"), 0, S("123")},
      {"5: I after a bracket", S("(I5"), 0, S("(15")},
      {"5: l after a letter stays", S("al2"), 0, S("al2")},
      {"6: zero between capitals", S("A0B"), 0, S("AOB")},
      {"7: g between digits", S("3g4"), 0, S("394")},
      {"8: B between digits", S("1B2"), 0, S("182")},
      {"8: B at the line start stays", S("B2"), 0, S("B2")},
      {"9: z between digits", S("1z2"), 0, S("122")},
      {"10: zero in a word", S("b0y"), 0, S("boy")},
      {"11: one in a word", S("a1e"), 0, S("ale")},
      {"12: one after two letters", S("ab1-"), 0, S("abl-")},
      {"13: o before a digit", S("o5"), 0, S("05")},
      {"13: O after a digit", S("5O"), 0, S("50")},
      {"14: x between digits", S("3x4"), 0, {SB + '3', CN_CLASS_TIMES, SB + '4'}},
      {"15: exclamation mark in a Chinese line", {kHan, SB + '!'}, 0, {kHan, 9578}},
      {"15: stays without Chinese", S("a!"), 0, S("a!")},
      {"16: question mark in a Chinese line", {kHan, SB + '?'}, 0, {kHan, 9608}},
      {"17: colon between Chinese", {kHan, SB + ':', kHan2}, 0, {kHan, 9723, kHan2}},
      {"17: colon between digits stays", {kHan, SB + '1', SB + ':', SB + '2'}, 0, {kHan, SB + '1', SB + ':', SB + '2'}},
      // ”:%retab” of an editor command in a Chinese sentence.
      {"17: a colon opening a command stays", Cat({kHan}, S("\":%r")), 0, Cat({kHan}, S("\":%r"))},
      {"17: a colon before a sign and no word", Cat(Cat({kHan}, S("\":%")), {kHan2}), 0,
       {kHan, SB + '"', 9723, SB + '%', kHan2}},
      {"18: comma of a Chinese-dominated line, even between digits", {kHan, kHan2, SB + '1', SB + ',', SB + '2'}, 0,
       {kHan, kHan2, SB + '1', 9727, SB + '2'}},
      {"18: comma between digits of a Latin line stays", Cat({kHan}, S("1,2")), 0, Cat({kHan}, S("1,2"))},
      // "-f, --file 文件" of an option list: the comma between the two spellings is the option's.
      {"18: comma between an option's spellings stays", Cat(S("-f,--file"), {kHan, kHan2}), 0,
       Cat(S("-f,--file"), {kHan, kHan2})},
      {"18: the Chinese comma class between an option's spellings becomes ','",
       Cat(Cat(Cat(S("-f"), {9727}), S("--file")), {kHan, kHan2}), 0, Cat(S("-f,--file"), {kHan, kHan2})},
      {"18: comma before a single dash and a letter stays", Cat(S("-f,-x"), {kHan, kHan2}), 0,
       Cat(S("-f,-x"), {kHan, kHan2})},
      {"18: comma before a dash and no option", Cat(S("-f,-"), {kHan, kHan2}), 0,
       {SB + '-', SB + 'f', 9727, SB + '-', kHan, kHan2}},
      {"18: comma after a character before an option", {kHan, SB + ',', SB + '-', SB + '-', SB + 'f', kHan2}, 0,
       {kHan, 9727, SB + '-', SB + '-', SB + 'f', kHan2}},
      {"19: comma before a character of the Chinese reading", {SB + 'a', SB + ',', 9610}, 1, {SB + 'a', 9727, 9610}},
      {"19: not on the block-less road", {SB + 'a', SB + ',', 9610}, 0, {SB + 'a', SB + ',', 9610}},
  };
  for (const Case& c : cases) {
    _regioninfocn* r = Line(c.in);
    TotalPostProcess_NUMENG(r, 30, 30, c.status);
    EXPECT_EQ(Codes(r), c.out) << c.name;
    // The stored count has to follow the list: rules 3 and 4 turn two quotes into one, so four
    // characters in must leave a count of three. A mismatch in an EXPECT does not leave the loop,
    // so the region is still deleted.
    EXPECT_EQ(r->lines->count, (int)c.out.size()) << c.name;
    DeleteRgn_Cn(r);
  }
}

// The colon of ”:%retab” stands close before the '%' (a fixed-pitch face's half cell); a full-width
// colon leaves half a character blank after its ink, and the word after a space opens no command.
TEST(LatinPostProcess, AColonOpensACommandOnlyCloseBeforeItsSign) {
  // The last two cases each change one condition of the first: 13 blank columns exceed a third of
  // the 30-row height, which is 10, and the other keeps the gap of 3 but records a space.
  const struct {
    const char* name;
    int gap;     // blank between the colon's ink and the '%' (3 between the others)
    int spaces;  // spaces before the '%'
    uint16_t colon;
  } cases[] = {
      {"close, no space", 3, 0, SB + ':'},
      {"a third of the characters' height away", 13, 0, 9723},
      {"after a space", 3, 1, 9723},
  };
  for (const auto& c : cases) {
    _regioninfocn* r = Line(Cat({kHan}, S("\":%r")));
    // The line is Chinese character, quote, colon, '%', 'r', so three steps from the head reach
    // the '%'.
    _charinfocn* percent = r->lines->chars->next->next->next;
    // Everything from the '%' on moves by the same amount, so only the gap after the colon
    // changes. For 13 the shift is 10: the colon ends at column 65 and the '%' moves from 69 to
    // 79, leaving 66..78 blank.
    for (_charinfocn* x = percent; x; x = x->next) x->left += c.gap - 3, x->right += c.gap - 3;
    percent->spaceMark = (uint16_t)c.spaces;
    TotalPostProcess_NUMENG(r, 30, 30, 0);
    EXPECT_EQ(Codes(r)[2], c.colon) << c.name;
    DeleteRgn_Cn(r);
  }
}

TEST(LatinPostProcess, AComma19AfterTheChineseReadingAtTheLineEnd) {
  // A comma that ends the line after a Chinese-reading letter class (no Chinese class in the line).
  _regioninfocn* r = Line({9610, SB + ','});
  // Status 1 matters here: in the rule 19 cases above, the same class and comma are left alone
  // with status 0.
  TotalPostProcess_NUMENG(r, 30, 30, 1);
  EXPECT_EQ(Codes(r), (std::vector<uint16_t>{9610, 9727}));
  DeleteRgn_Cn(r);
}

// The o becomes class 9720 only when it is small and the status is 1. The other two cases drop one
// condition each: an 8 x 8 box with status 0, and a 20 x 20 box with status 1, lying on either
// side of the limit 13.
TEST(LatinPostProcess, ASmallOEndingAMixedLineBecomesAFullStop) {
  struct Case {
    int size;  // of the o's box
    int status;
    uint16_t out;
  };
  const Case cases[] = {{8, 1, 9720}, {8, 0, SB + 'o'}, {20, 1, SB + 'o'}};
  for (const Case& c : cases) {
    _regioninfocn* r = Region({{kHan, 20, 0, 2, 29, 31}, {SB + 'o', 20, 33, 20, 33 + c.size - 1, 20 + c.size - 1}},
                              {0, 0, 1999, 33});
    // Region() is called directly here, so the Western flag that Line() would set has to be set by
    // hand on the o.
    r->lines->chars->next->flags = CN_WESTERN_READ;
    TotalPostProcess_NUMENG(r, 30, 30, c.status);  // sH = sW = 13
    EXPECT_EQ(Codes(r).back(), c.out) << c.size << " " << c.status;
    DeleteRgn_Cn(r);
  }
}

// The character before decides which mark results: a single-byte '"' after a letter, class 9675
// after a Chinese character. With their tops at row 20 instead of 1, the two apostrophes are not
// joined.
TEST(LatinPostProcess, TwoHighApostrophesBecomeOneQuotationMark) {
  struct Case {
    const char* name;
    uint16_t before;
    int top;  // of both marks
    std::vector<uint16_t> out;
  };
  const Case cases[] = {
      {"after a letter", SB + 'a', 1, {SB + 'a', SB + '"'}},
      {"after a Chinese character", kHan, 1, {kHan, 9675}},
      {"low in the line they stay", SB + 'a', 20, {SB + 'a', SB + '\'', SB + '\''}},
  };
  for (const Case& c : cases) {
    _regioninfocn* r = Region({{c.before, 20, 0, 2, 29, 31},
                               {SB + '\'', 20, 33, c.top, 35, c.top + 7},
                               {SB + '\'', 20, 38, c.top, 40, c.top + 8}},
                              {0, 0, 1999, 41});
    TotalPostProcess_NUMENG(r, 30, 30, 0);
    EXPECT_EQ(Codes(r), c.out) << c.name;
    EXPECT_EQ(r->lines->count, (int)c.out.size()) << c.name;
    // Only the joined cases leave two characters. The mark's box must cover both apostrophes: left
    // 33 from the first, right 40 and bottom top + 8 from the second, which reaches one row lower
    // than the first.
    if (c.out.size() == 2) {
      const _charinfocn* q = r->lines->chars->next;
      EXPECT_EQ(q->left, 33) << c.name;
      EXPECT_EQ(q->right, 40) << c.name;
      EXPECT_EQ(q->bottom, c.top + 8) << c.name;
    }
    DeleteRgn_Cn(r);
  }
}

TEST(SplitPieces, RunsWorthReadingAgain) {
  struct P {
    uint16_t code;
    uint16_t dist;
    int width;
    bool western;
  };
  struct Case {
    const char* name;
    std::vector<P> line;
    std::vector<int> firsts;  // first position of each run chosen
  };
  // The distance is what makes a reading doubtful: 65 for a bad Chinese neighbour against 20, and
  // 80 for a doubtful piece against 30 for a good one.
  const P han = {kHan, 20, 30, false}, hanBad = {kHan, 65, 30, false};
  const P piece = {SB + 'l', 80, 12, false}, good = {SB + 'l', 30, 12, false};
  // With a line height of 30 a third is 10, so a lone piece 8 wide is passed over while one 12
  // wide is chosen.
  const P narrow = {SB + 'l', 80, 8, false}, western = {SB + 'l', 80, 12, true};
  // The cases bracket the limits: five pieces are taken and six are not, and two doubtful pieces
  // of two are enough where one of three is not. Doubtful characters on both sides rule a run out,
  // but one such neighbour does not if the run touches an end of the line.
  const Case cases[] = {
      {"two doubtful pieces between Chinese", {han, piece, piece, han}, {1}},
      {"five pieces", {han, piece, piece, piece, piece, piece, han}, {1}},
      {"six pieces are not read again", {han, piece, piece, piece, piece, piece, piece, han}, {}},
      {"a run at the line start", {piece, piece, hanBad}, {0}},
      {"between two doubtful neighbours", {hanBad, piece, piece, hanBad}, {}},
      {"between doubtful neighbours, ending the line", {hanBad, piece, piece}, {1}},
      {"a piece read by the Western engine", {han, piece, western, han}, {}},
      {"no doubtful piece", {han, good, good, han}, {}},
      {"one doubtful of three", {han, piece, good, good, han}, {}},
      {"a single piece narrower than a third of the line", {han, narrow, han}, {}},
      {"a single piece wide enough", {han, piece, han}, {1}},
      {"two runs", {han, piece, han, piece, piece, han}, {1, 3}},
  };
  for (const Case& c : cases) {
    std::vector<_charproperty> props;
    // Runs parallel to props, one entry per character. Bytes are used because vector<bool> has no
    // data() to hand over as an array.
    std::vector<uint8_t> west;
    int x = 0;
    for (const P& p : c.line) {
      _charproperty q = {};
      q.box = {x, 2, x + p.width - 1, 31};
      q.code = p.code;
      q.dist = p.dist;
      props.push_back(q);
      west.push_back(p.western);
      x += p.width + 2;
    }
    // One entry more than there are characters, so even a run starting at every position would
    // fit.
    std::vector<SplitRun> runs(props.size() + 1);
    const int n = FindSplitRuns(props.data(), west.data(), (int)props.size(), 30, runs.data());
    std::vector<int> firsts;
    // Positions count all characters of the line, not just pieces. In "two runs" the pieces stand
    // at 1, 3 and 4, and the last two form one run, hence {1, 3}.
    for (int i = 0; i < n; ++i) firsts.push_back(runs[(size_t)i].first);
    EXPECT_EQ(firsts, c.firsts) << c.name;
  }
}

// Each call spoils exactly one argument and must return -1005. The engine and work area are
// zero-filled, so the refusal cannot depend on a loaded model, and the final check shows that the
// caller's count is still 2 after all five calls.
TEST(SplitPieces, NullArgumentsAndNegativeSizes) {
  INDEX records[2] = {};
  int count = 2;
  uint8_t image[64] = {};
  tagRECT line = {0, 0, 31, 15};
  __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  tagocrhandle* engine = (tagocrhandle*)calloc(1, sizeof(tagocrhandle));
  EXPECT_EQ(ReRecgIdx(engine, nullptr, 32, 16, line, records, &count, work), -1005);
  EXPECT_EQ(ReRecgIdx(engine, image, 32, 16, line, nullptr, &count, work), -1005);
  EXPECT_EQ(ReRecgIdx(engine, image, 32, 16, line, records, &count, nullptr), -1005);
  EXPECT_EQ(ReRecgIdx(engine, image, -1, 16, line, records, &count, work), -1005);
  EXPECT_EQ(ReRecgIdx(engine, image, 32, -1, line, records, &count, work), -1005);
  EXPECT_EQ(count, 2);
  free(engine);
  free(work);
}
