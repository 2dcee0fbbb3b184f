// The strip boxes and geometric piece tests of the letter splitting, the marks that stand as pieces of
// their own, and the second reading of rejected pieces.
#include <gtest/gtest.h>

#include "split_harness.h"

namespace {

bool SameBox(const tagENG20RECT& a, const tagENG20RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(StripBoxes, InkBoxesOfTheStripsAndTheInklessBox) {
  // Lines at columns 3 and 7: strips 0..3, 4..7 (no ink), 8..11.
  CutSeg s({"##..........",
            ".#......#...",
            ".#.......##.",
            "............"},
           {3, 7}, {0x40, 0x40});
  tagENG20RECT boxes[3];
  GetBlockRect(s.seg(), boxes);
  EXPECT_TRUE(SameBox(boxes[0], tagENG20RECT{0, 0, 1, 2}));
  EXPECT_TRUE(SameBox(boxes[1], tagENG20RECT{-31072, -1, -1, -1}));
  EXPECT_TRUE(SameBox(boxes[2], tagENG20RECT{8, 1, 10, 2}));
  GetBlockRect(s.seg(), nullptr);  // nothing to fill, nothing done
}

struct GapCase {
  const char* name;
  tagENG20RECT first, second;
  int expect;
};

TEST(StripBoxes, DisConnectedTable) {
  const tagENG20RECT empty = {-31072, -1, -1, -1};
  const GapCase cases[] = {
      {"first strip empty", empty, {9, 0, 12, 10}, 0},
      {"three columns apart", {0, 0, 5, 10}, {8, 0, 12, 10}, 1},
      {"two columns apart", {0, 0, 5, 10}, {7, 0, 12, 10}, 0},
      {"no later strip with ink", {0, 0, 5, 10}, empty, 0},
  };
  for (const GapCase& c : cases) {
    tagENG20RECT boxes[3] = {c.first, empty, c.second};
    EXPECT_EQ(IsDisConnected(boxes, -1, 2), c.expect) << c.name;
  }
}

struct BigGapCase {
  int gap, Hb, italic;
  uint32_t firstCut;  // flags of line L + 1 = 0
  int expect;
};

TEST(StripBoxes, BigDisConnectedLimits) {
  // Hb 20: min(3, 4) = 3 plain, min(5, 6) = 5 with the look-alike flag; Hb 10: min(3, 2) = 2 and min(5, 3) = 3.
  const BigGapCase cases[] = {
      {4, 20, 0, 0x40, 1}, {3, 20, 0, 0x40, 0}, {4, 20, 1, 0x40, 0}, {5, 20, 1, 0x40, 0}, {6, 20, 1, 0x40, 1},
      {3, 10, 0, 0x40, 1}, {2, 10, 0, 0x40, 0}, {3, 10, 1, 0x40, 0}, {4, 10, 1, 0x40, 1},
      {9, 20, 0, 0, 0},  // L + 1 cuts through ink
  };
  for (const BigGapCase& c : cases) {
    SplitEngine e;
    e.g->wordInkBox[0] = 2;
    e.g->wordInkBox[1] = (int16_t)(2 + c.Hb - 1);
    e.g->italicLine = (uint8_t)c.italic;
    CutSeg s({"....................", "...................."}, {5, 12}, {c.firstCut, 0x40});
    tagENG20RECT boxes[3] = {{0, 0, 5, 1}, {(int16_t)(5 + c.gap), 0, 12, 1}, {13, 0, 19, 1}};
    EXPECT_EQ(IsBigDisConnected(s.seg(), boxes, -1, 2, e.g), c.expect)
        << "gap " << c.gap << " Hb " << c.Hb << " flag " << c.italic << " cut " << c.firstCut;
  }
  SplitEngine e;
  CutSeg s({"....", "...."}, {1}, {0x40});
  tagENG20RECT boxes[2] = {{0, 0, 1, 1}, {3, 0, 3, 1}};
  EXPECT_EQ(IsBigDisConnected(s.seg(), boxes, 0, 1, e.g), 0);  // L + 1 is not below R
}

TEST(StripBoxes, SmallStickedPieceAtTheFoot) {
  // A segment 20 rows of ink; lines 0 and 1 cut through ink, line 2 lies in a gap.
  std::vector<std::string> rows(20, std::string(30, '#'));
  CutSeg s(rows, {5, 10, 15}, {0, 0, 0x40});
  struct Case {
    int inkTop, inkBottom, right, L, R, expect;
  } cases[] = {
      {16, 19, 9, 0, 1, 1},   // 4 x 4 at the foot: 16 < 19
      {10, 13, 9, 0, 1, 0},   // off the foot
      {16, 19, 11, 0, 1, 0},  // 6 wide
      {16, 19, 9, 1, 2, 0},   // right cut in a gap
      {16, 19, 9, -1, 0, 0},  // left edge
  };
  for (const Case& c : cases) {
    CSegData p;
    CSegDataInit(&p);
    p.box = tagENG20RECT{6, 0, (int16_t)c.right, 19};
    p.inkTop = (int16_t)c.inkTop;
    p.inkBottom = (int16_t)c.inkBottom;
    EXPECT_EQ(IsSmallStickedSeg(s.seg(), &p, c.L, c.R), c.expect) << c.inkTop << " " << c.right << " " << c.L;
  }
}

// Two letters, a stem (columns 0..3) and a right part (columns 5..13); a low mark of the word at
// columns 5..6, rows 16..19, inside the second piece's box.
struct DotWord {
  SplitEngine e;
  CutSeg s;
  ENG20Array pieces;
  int lefts[2] = {0, -1}, rights[2] = {1, 0};
  int flags[3] = {0, 0, 0};
  DotWord(bool inkRightOfMark)
      : s(Rows(inkRightOfMark), {3}, {0x40}) {
    e.AddMark(5, 16, 6, 19);
    ArrayInit(&pieces, 4, 4);
    ArrayAdd(&pieces, MakePiece(tagENG20RECT{0, 0, 3, 23}, 'l', 10));
    ArrayAdd(&pieces, MakePiece(tagENG20RECT{4, 0, 13, 23}, 'o', 10));
    e.Buffer(14, 24);
  }
  ~DotWord() {
    CSegDataArrayFreeItem(&pieces);
    ArrayTerm(&pieces);
  }
  static std::vector<std::string> Rows(bool inkRight) {
    std::vector<std::string> rows(24, std::string(14, '.'));
    for (int y = 4; y < 22; ++y) rows[y].replace(0, 4, "####");
    for (int y = 8; y < 22; ++y) rows[y][13] = '#';
    if (inkRight)
      for (int y = 15; y < 20; ++y) rows[y][9] = '#';
    return rows;
  }
};

TEST(MarkPieces, LowMarkStandsAloneUnlessItsPieceHasInkToItsRight) {
  for (bool inkRight : {true, false}) {
    DotWord w(inkRight);
    CheckDot(w.flags, w.s.seg(), w.pieces, w.lefts, w.rights, w.e.buffer, w.e.g);
    EXPECT_EQ(w.flags[0], inkRight ? 0 : 1);
    CheckInsertDot(w.flags, w.pieces, w.e.buffer, w.e.g);
    EXPECT_EQ(((ENG20BlockIndex*)w.e.marks.pData[0])->used, inkRight ? 0 : 1);
    if (inkRight) {
      EXPECT_EQ(w.pieces.nSize, 2);
      continue;
    }
    ASSERT_EQ(w.pieces.nSize, 3);
    CSegData* dot = (CSegData*)w.pieces.pData[2];  // right of every piece start: at the end
    EXPECT_TRUE(dot->code[0] == '.' || dot->code[0] == ',');
    EXPECT_EQ(dot->dist[0], 400);
    EXPECT_EQ(dot->measure, 1);
    EXPECT_EQ(dot->box.left, 5);
    EXPECT_EQ(dot->inkBottom, 3);
  }
}

TEST(MarkPieces, HighMarkOverAnItalicLetterStandsAlone) {
  struct Case {
    int16_t attr;
    int markLeft, expect;
  } cases[] = {{1, 3, 1}, {0, 3, 0}, {1, 5, 0}};
  for (const Case& c : cases) {
    DotWord w(false);
    ((ENG20BlockIndex*)w.e.marks.pData[0])->box = tagENG20RECT{(int16_t)c.markLeft, 0, 6, 2};
    ((CSegData*)w.pieces.pData[1])->attr[0] = c.attr;
    ((CSegData*)w.pieces.pData[0])->box.right = 1;  // clear of the mark's half width
    CheckDot(w.flags, w.s.seg(), w.pieces, w.lefts, w.rights, w.e.buffer, w.e.g);
    EXPECT_EQ(w.flags[0], c.expect) << "attr " << c.attr << " mark at " << c.markLeft;
  }
}

// Three pieces of one word, the last two rejected (measure 100): "a" 0..5, then 7..12 and 14..19, with
// lines at columns 6 and 13.
struct RejectWord {
  SplitEngine e;
  CutSeg s;
  ENG20Array pieces;
  int lefts[3] = {1, 0, -1};
  RejectWord(uint32_t secondCut, int grow = 4) : s(Rows(), {6, 13}, {0, secondCut}) {
    ArrayInit(&pieces, 3, grow);
    ArrayAdd(&pieces, MakePiece(tagENG20RECT{0, 0, 6, 23}, 'a', 10));
    ArrayAdd(&pieces, MakePiece(tagENG20RECT{7, 0, 13, 23}, '~', 100, 200));
    ArrayAdd(&pieces, MakePiece(tagENG20RECT{14, 0, 19, 23}, '~', 100, 200));
    e.Buffer(20, 24);
  }
  ~RejectWord() {
    CSegDataArrayFreeItem(&pieces);
    ArrayTerm(&pieces);
  }
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows(24, std::string(20, '.'));
    for (int y = 4; y < 22; ++y) rows[y] = "#####..#####.######.";
    return rows;
  }
  CSegData* At(int j) { return (CSegData*)pieces.pData[j]; }
};

TEST(RejectRetry, RejectedPiecesTouchingThroughInkAreReadAsOne) {
  struct Case {
    const char* name;
    uint32_t cut;
    uint8_t gapFlag;
    int pieces;
  } cases[] = {
      {"through ink", 0, 0, 2},
      {"across a clean cut", 0x40, 0, 3},
      {"across a clean cut with the gap flag", 0x40, 1, 2},
  };
  for (const Case& c : cases) {
    RejectWord w(c.cut);
    w.e.g->segmentationFlag = c.gapFlag;
    w.e.script = {{7, 19, -1, 'm', 30, 30}, {7, 13, -1, 'r', 40, 40}, {14, 19, -1, 'n', 40, 40}};
    TryRecogRejectSeg(w.s.seg(), w.pieces, w.lefts, w.e.buffer, w.e.g);
    ASSERT_EQ(w.pieces.nSize, c.pieces) << c.name;
    CSegData* r = w.At(1);
    EXPECT_EQ(r->code[0], c.pieces == 2 ? 'm' : 'r') << c.name;
    EXPECT_EQ(r->dist[0], 400) << c.name;
    EXPECT_EQ(r->attr[0] & 0x300, 0x300) << c.name;
    EXPECT_EQ(w.At(0)->code[0], 'a') << c.name;
    // The left indexes stay aligned with the array: the merged piece (accepted first) starts at line 0.
    if (c.pieces == 2) {
      EXPECT_EQ(w.lefts[0], 0) << c.name;
    }
    if (c.pieces == 2) {
      EXPECT_EQ(w.lefts[1], -1) << c.name;
    }
  }
}

TEST(RejectRetry, UnreadOrPoorWidePiecesBecomeTilde) {
  struct Case {
    const char* name;
    std::vector<ScriptRow> script;
    uint16_t code;
  } cases[] = {
      {"no candidate", {}, '~'},
      {"measure over 200, not tall", {{7, 19, -1, 'm', 300, 250}}, '~'},
      {"measure 200", {{7, 19, -1, 'm', 300, 200}}, 'm'},
  };
  for (const Case& c : cases) {
    RejectWord w(0);
    w.e.script = c.script;
    TryRecogRejectSeg(w.s.seg(), w.pieces, w.lefts, w.e.buffer, w.e.g);
    ASSERT_EQ(w.pieces.nSize, 2) << c.name;
    EXPECT_EQ(w.At(1)->code[0], c.code) << c.name;
    EXPECT_EQ(w.At(1)->count, 1) << c.name;
    EXPECT_EQ(w.At(1)->dist[0], 400) << c.name;
  }
}

TEST(RejectRetry, FailedInsertionKeepsTheOriginals) {
  RejectWord w(0, 0);  // a full array that cannot grow
  CSegData* before[3] = {w.At(0), w.At(1), w.At(2)};
  w.e.script = {{7, 19, -1, 'm', 30, 30}};
  TryRecogRejectSeg(w.s.seg(), w.pieces, w.lefts, w.e.buffer, w.e.g);
  ASSERT_EQ(w.pieces.nSize, 3);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(w.At(j), before[j]);
  EXPECT_EQ(w.lefts[0], 1);
  EXPECT_EQ(w.At(1)->measure, 100);
}

}  // namespace
