// Rejection of cut lines around inkless and sliver pieces, segment images from runs, and the line
// metrics refined from a confident letter.
#include <gtest/gtest.h>

#include "cut_fixtures.h"
#include "eng20_engine.h"

namespace {

struct Cut {
  int column, upperY, lowerY;
  uint32_t flags;
};

// Lines cutting every row at the given columns (left edge = column, right edge = column + 1).
void AddLines(DrawnSeg& d, const std::vector<Cut>& cuts) {
  int h = d.seg.box.bottom - d.seg.box.top + 1;
  d.seg.splitLines = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(d.seg.splitLines, 50, 50);
  for (const Cut& c : cuts) {
    CSplitLine* l = HandLine(h, 0, 0, c.column);
    l->upperY = (int16_t)c.upperY;
    l->lowerY = (int16_t)c.lowerY;
    l->flags = c.flags;
    ArrayAdd(d.seg.splitLines, l);
  }
}

TEST(CombineLittle, InklessPieceRejectsItsLine) {
  // Two letters with ink, then an empty stretch between two lines, then a third letter.
  DrawnSeg d(std::vector<std::string>(8, "####..####........####"));
  AddLines(d, {{4, 0, 7, 0}, {11, 2, 7, 0}, {14, 1, 5, 0}});
  CombineLittleSplitLine(&d.seg);
  EXPECT_EQ(GetSplitLine(&d.seg, 0)->flags & 2, 0u);
  EXPECT_EQ(GetSplitLine(&d.seg, 1)->flags & 2, 2u);  // the piece right of it has no ink
  EXPECT_EQ(GetSplitLine(&d.seg, 2)->upperY, 2);
  EXPECT_EQ(GetSplitLine(&d.seg, 2)->lowerY, 5);
  EXPECT_EQ(GetSplitLine(&d.seg, 2)->flags & 2, 0u);
}

TEST(CombineLittle, EmptyRightPieceAndSliver) {
  struct Case {
    const char* name;
    std::string row;
    std::vector<Cut> cuts;
    std::vector<uint32_t> rejected;
  } cases[] = {
      {"empty right piece", "#####.....", {{6, 0, 7, 0}}, {2}},
      {"two letters kept", "####..####", {{4, 0, 7, 0}}, {0}},
      {"sliver inside its neighbour", "##########", {{4, 0, 7, 0}}, {2}},
      {"least-ink line kept", "##########", {{4, 0, 7, 0x8000}}, {0}},
  };
  for (const Case& c : cases) {
    DrawnSeg d(std::vector<std::string>(8, c.row));
    AddLines(d, c.cuts);
    if (c.row == "##########")  // the cut runs past the ink in the upper rows: the right piece lies under the left
      for (int r = 0; r < 4; ++r) {
        GetSplitLine(&d.seg, 0)->leftEdge[r] = 9;
        GetSplitLine(&d.seg, 0)->rightEdge[r] = 10;
      }
    CombineLittleSplitLine(&d.seg);
    for (size_t i = 0; i < c.rejected.size(); ++i) EXPECT_EQ(GetSplitLine(&d.seg, (int)i)->flags & 2, c.rejected[i]) << c.name;
  }
}

TEST(AdjustData, RunsPaintedMinToMax) {
  DrawnSeg d(6, 3, 10, 20);
  std::vector<RL> runs = {{12, 10, 20, nullptr}, {10, 15, 22, nullptr}};  // a leftward link run, a full row
  ENG20BlockIndex block;
  BlockIndexInit(&block);
  for (RL& r : runs) ArrayAdd(block.runs, &r);
  block.box = tagENG20RECT{10, 20, 15, 22};
  block.leftTop = {10, 20};
  block.rightTop = {15, 22};
  block.leftBottom = {10, 22};
  block.rightBottom = {15, 22};
  EXPECT_EQ(GetAdjustData(&d.seg, block, 0), 1);
  EXPECT_EQ(d.At(0, 0), 255);
  EXPECT_EQ(d.At(2, 0), 255);
  EXPECT_EQ(d.At(3, 0), 0);
  EXPECT_EQ(d.At(5, 2), 255);
  EXPECT_EQ(d.At(0, 1), 0);
  EXPECT_EQ(d.seg.charPoint[2].x, 5);  // right-top, relative to the component box

  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  std::vector<uint8_t> word(30 * 30, 7);
  g->wordPixels = word.data();
  g->wordPixelsWidth = 30;
  g->wordPixelsHeight = 30;
  DrawnSeg e(6, 3, 10, 20);
  EXPECT_EQ(GetAdjustDataFrOrg(&e.seg, block, 0, 0, g), 1);
  EXPECT_EQ(e.At(1, 0), 7);
  EXPECT_EQ(e.At(4, 0), 0);
  free(g);
  BlockIndexTerm(&block);
}

TEST(RefreshBaseLine, UnsetMetricsFromAConfidentLetter) {
  struct Case {
    char letter;
    int inkTop, inkBottom;
    int32_t L0, L1, L2, L3;
  } cases[] = {{'a', 10, 19, -2, 30, 39, -2}, {'g', 10, 24, -2, 30, 39, 44}, {'l', 0, 30, -2, -2, -2, -2}};
  for (const Case& c : cases) {
    TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
    FillChar_Sector(g);
    for (int i = 0; i < 256; ++i) g->representativeChar[i] = (uint8_t)i;
    for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
    g->wordRect[1] = 20;
    CSegData seg;
    CSegDataInit(&seg);
    seg.code[0] = (uint16_t)c.letter;
    seg.dist[0] = 40;
    seg.inkTop = (int16_t)c.inkTop;
    seg.inkBottom = (int16_t)c.inkBottom;
    RefreshBaseLine(&seg, g);
    EXPECT_EQ(g->lineMetrics[0], c.L0) << c.letter;
    EXPECT_EQ(g->lineMetrics[1], c.L1) << c.letter;
    EXPECT_EQ(g->lineMetrics[2], c.L2) << c.letter;
    EXPECT_EQ(g->lineMetrics[3], c.L3) << c.letter;
    seg.dist[0] = 101;  // not confident: nothing changes
    int32_t before = g->lineMetrics[2];
    RefreshBaseLine(&seg, g);
    EXPECT_EQ(g->lineMetrics[2], before);
    CSegDataTerm(&seg);
    free(g);
  }
}

}  // namespace
