// Look-alike shape rules on segment images drawn as text pictures ('#' ink), and the pixel tests on
// a page: I/l/1 serifs, t and f, comma, italic l, the foot of an n, the accent rules' limits, r and i.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "eng20_fixtures.h"
#include "word_recognition.h"

namespace {

// A segment that owns the pixels of the picture; candidates as given (distance 50 each).
struct Picture {
  CSegData s;
  Picture(const std::vector<std::string>& rows, const std::string& codes = "") {
    CSegDataInit(&s);
    const int h = (int)rows.size(), w = (int)rows[0].size();
    s.box = tagENG20RECT{0, 0, (int16_t)(w - 1), (int16_t)(h - 1)};
    s.width = (int16_t)w;
    s.pixels = (uint8_t*)calloc((size_t)w * h, 1);
    s.ownsPixels = 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.pixels[(size_t)y * w + x] = rows[y][x] == '#' ? 255 : 0;
    for (size_t i = 0; i < codes.size() && i < 10; ++i) {
      s.code[i] = (uint8_t)codes[i];
      s.dist[i] = 50;
    }
    s.count = (int16_t)codes.size();
  }
  ~Picture() { CSegDataTerm(&s); }
  std::string Codes() const {
    std::string c;
    for (int i = 0; i < s.count; ++i) c += (char)s.code[i];
    return c;
  }
};

// A solid column picture: `h` rows of `w` ink columns.
std::vector<std::string> Bar(int w, int h) { return std::vector<std::string>((size_t)h, std::string((size_t)w, '#')); }

}  // namespace

TEST(Eng20LookAlike, DecideIl1) {
  // A flag to the upper left, reaching below the top eighth, and no foot: a 1.
  const std::vector<std::string> one = {
      "....##", "...###", "..####", ".#####", "######", "##.###", "....##", "....##", "....##",
      "....##", "....##", "....##", "....##", "....##", "....##", "....##"};
  // A bar across the top within its first sixth, a stem under its middle: a capital I.
  const std::vector<std::string> capI = {
      "##########", "##########", "....##....", "....##....", "....##....", "....##....", "....##....",
      "....##....", "....##....", "....##....", "....##....", "....##....", "....##....", "##########"};
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::string codes;
    int answer;
    std::string after;
  } cases[] = {
      {"bare bar: l first", Bar(2, 16), "1l", 0, "l1"},
      {"flag, no foot: 1", one, "Il", 3, "11"},
      {"top bar: I", capI, "1l", 1, "II"},
      {"ink height 5: nothing", Bar(2, 5), "1l", 0, "1l"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p(c.rows, c.codes);
    EXPECT_EQ(c.answer, Decide_Syl_Il1(&p.s));
    EXPECT_EQ(c.after, p.Codes());
  }
}

TEST(Eng20LookAlike, SmallShapes) {
  // t: the bottom row reaches a quarter of the width further right than the top, and is a quarter wide.
  const std::vector<std::string> t = {"##......", "##......", "######..", "##......", "##......", "##......",
                                      "##......", "##......", "##......", "##......", "##......", "########"};
  const std::vector<std::string> f = {"..######", "..##....", "######..", "..##....", "..##....", "..##....",
                                      "..##....", "..##....", "..##....", "..##....", "..##....", "..##...."};
  const std::vector<std::string> comma = {"..##", "..##", "..##", ".##.", "##.."};
  const std::vector<std::string> slant = {"....##", "....##", "...##.", "...##.", "..##..", "..##..",
                                          ".##...", ".##...", "##....", "##...."};
  std::vector<std::string> tall43 = Bar(2, 43), tall61 = Bar(4, 61);
  const struct {
    const char* what;
    std::vector<std::string> rows;
    int (*rule)(CSegData*);
    int answer;
  } cases[] = {
      {"Decide_t_f on a t", t, Decide_t_f, 1},
      {"Decide_t_f on an f", f, Decide_t_f, 2},
      {"Is_Comma on a 3 x 3 dot", Bar(3, 3), Is_Comma, 0},
      {"Is_Comma on a comma", comma, Is_Comma, 1},
      {"Is_Italic_l on an upright l", Bar(3, 20), Is_Italic_l, 0},
      {"Is_Italic_l on a slanted stroke", slant, Is_Italic_l, 1},
      {"Is_n on width 3", Bar(3, 20), Is_n, 0},
      {"Is_n on a left stem reaching the bottom", Bar(12, 20), Is_n, 1},
      {"Is_syl_i on 43 ink rows", tall43, Is_syl_i, 0},
      {"Decide_Syl on 61 ink rows", tall61, Decide_Syl, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p(c.rows, "x");
    p.s.dist[0] = 90;  // weak enough for the accent rules to look
    EXPECT_EQ(c.answer, c.rule(&p.s));
  }
}

// The pixel tests on a page: boxes narrower than 3 columns, 121 rows high, or past the page's edges.
TEST(Eng20PixelTests, EdgeCases) {
  BitImage page(40, 200);
  page.Fill(0, 0, 39, 199);
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  g->pageImage = page.bits.data();
  g->pageWidth = 40;
  g->pageHeight = 200;
  auto ch = [](int left, int top, int right, int bottom) {
    _charinfo c;
    memset(&c, 0, sizeof(c));
    c.box = _engrect{(int16_t)top, (int16_t)bottom, (int16_t)left, (int16_t)right};
    return c;
  };
  _charinfo narrow = ch(10, 10, 12, 30), tall = ch(10, 10, 20, 131), edge = ch(30, 10, 40, 30), inside = ch(10, 10, 20, 30);
  EXPECT_EQ(0, Is_r(&narrow, g));
  EXPECT_EQ(0, Is_r_RightTough(&narrow, g));
  EXPECT_EQ(0, Is_LTTough(tagENG20RECT{10, 10, 12, 30}, g));
  EXPECT_EQ(1, Is_i(&narrow, g));
  EXPECT_EQ(0, Is_r_RightTough(&tall, g));
  EXPECT_EQ(0, Is_LTTough(tagENG20RECT{10, 10, 20, 131}, g));
  EXPECT_EQ(0, Is_r_RightTough(&edge, g));
  EXPECT_EQ(0, Is_LTTough(tagENG20RECT{0, 10, 10, 30}, g));  // no column left of the page
  // The same boxes within the solid page do touch ink beside them.
  EXPECT_EQ(1, Is_r_RightTough(&inside, g));
  EXPECT_EQ(1, Is_LTTough(tagENG20RECT{10, 10, 20, 30}, g));
  EXPECT_EQ(1, Is_i(&inside, g));
  free(g);
}

// The r of a fixed-pitch face at 12 pt (its top serif as far left as its foot) against the glyphs that
// share its stem and foot: the general r test turns it down, the footed-r test takes it alone.
TEST(Eng20PixelTests, FootedFixedPitchR) {
  const std::vector<std::string> r = {
      ".###########....#########", ".###########...##########", ".###########..###########",
      "........####.#####.....##", "........########.........", "........#######..........",
      "........#######..........", "........######...........", "........######...........",
      "........#####............", "........#####............", "........#####............",
      "........#####............", "........#####............", "........#####............",
      "........#####............", "........#####............", "........#####............",
      "........#####............", "........#####............", "........#####............",
      "........#####............", "........#####............", ".....###########.........",
      "#####################....", "#####################....", "#####################...."};
  std::vector<std::string> dotless, t;
  for (const std::string& row : r) {
    dotless.push_back(row.substr(0, 13) + std::string(12, '.'));  // the r without its arm
    t.push_back(row);
  }
  for (int y = 0; y < 4; ++y) t[y] = "........#####............";  // a bar across the stem, no top serif
  t[4] = t[5] = "..#######################";
  const struct {
    const char* what;
    std::vector<std::string> rows;
    int isR, footedR;
  } cases[] = {
      {"footed r", r, 0, 1},
      {"dotless i with the same serifs", dotless, 0, 0},
      {"t with a bar across the stem", t, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int w = (int)c.rows[0].size(), h = (int)c.rows.size();
    BitImage page(w + 20, h + 20);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (c.rows[y][x] == '#') page.Set(x + 10, y + 10);
    TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    g->pageImage = page.bits.data();
    g->pageWidth = (int16_t)page.width;
    g->pageHeight = (int16_t)page.height;
    _charinfo ch;
    memset(&ch, 0, sizeof(ch));
    ch.box = _engrect{10, (int16_t)(h + 9), 10, (int16_t)(w + 9)};
    EXPECT_EQ(c.isR, Is_r(&ch, g));
    EXPECT_EQ(c.footedR, Is_FootedR(&ch, g));
    free(g);
  }
}

// Marks of one or two rows leave the accent class to the closing rule: a tilde for a circumflex
// reading whose flat mark holds a gap at least two pixels wide, else undecided.
TEST(Eng20LookAlike, DecideSylClosingRule) {
  auto letter = [](const std::vector<std::string>& mark) {
    std::vector<std::string> rows = mark;
    rows.push_back("......");
    for (int k = 0; k < 17; ++k) rows.push_back("######");
    return rows;
  };
  const struct {
    const char* what;
    std::vector<std::string> mark;
    uint8_t code;
    int answer;
  } cases[] = {
      {"gap of two, circumflex reading", {"##..##", "######"}, 226, 5},
      {"gap of one, circumflex reading", {"##.###", "######"}, 226, 0},
      {"gap of two, another reading", {"##..##", "######"}, 233, 0},
      {"mark of one row", {"######"}, 226, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Picture p(letter(c.mark));
    p.s.code[0] = c.code;
    p.s.count = 1;
    EXPECT_EQ(c.answer, Decide_Syl(&p.s));
  }
  // A mark whose walk finds no end before 2h/5 rows: the closing rule decides too.
  Picture solid(Bar(6, 20));
  solid.s.code[0] = 226;
  solid.s.count = 1;
  EXPECT_EQ(0, Decide_Syl(&solid.s));
}
