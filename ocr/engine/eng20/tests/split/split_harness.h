// The harness of the letter-splitting tests: an engine record with the class tables and a scripted
// recogniser keyed by a piece's box columns, segments drawn as text pictures with cut lines laid by
// hand, and the word's marks as components with runs.
#ifndef ENG20_SPLIT_HARNESS_H
#define ENG20_SPLIT_HARNESS_H

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "cut_fixtures.h"
#include "eng20_engine.h"
#include "splitseg.h"

// One reading of the script: a piece whose box spans columns left .. right (-1 = any) and whose dot
// flag is `merged` (-1 = either) reads code with distance, measure and attribute bits.
struct ScriptRow {
  int left, right, merged;
  uint16_t code;
  uint16_t dist;
  int16_t measure;
  int16_t attr = 0;
  uint16_t code2 = 0;  // a second candidate (0 = none)
};

// The engine record of a split test. Only one exists at a time: the script hook is a plain function.
struct SplitEngine {
  TGlobalData* g;
  ENG20Array marks;
  std::vector<ScriptRow> script;
  int calls = 0, mergedCalls = 0;
  uint8_t* buffer = nullptr;

  explicit SplitEngine(int wordHeight = 24);
  ~SplitEngine();
  // A mark of the word over columns l .. r and rows t .. b, fully inked; its index.
  int AddMark(int l, int t, int r, int b);
  // A piece buffer of w x h bytes, freed with the engine.
  uint8_t* Buffer(int w, int h);
};

// Rows of a 24-row segment `width` wide with ink at columns l..r of rows t..b for each given {l, t, r, b}.
std::vector<std::string> Blocks(int width, const std::vector<std::vector<int>>& blocks);

// A drawn segment with cut lines: line k at column cols[k] (every row left of it the left part) with
// status flags[k], upper row 0 and lower row lowers[k].
struct CutSeg {
  DrawnSeg d;
  CutSeg(const std::vector<std::string>& rows, const std::vector<int>& cols, const std::vector<uint32_t>& flags,
         const std::vector<int>& lowers = {});
  CSegData* seg() { return &d.seg; }
};

// A rule test's trial piece reading `code` over box (ink rows 4..21 of a 24-row segment) and its one
// narrower candidate over candBox, unread.
void InitRulePiece(CSegData* piece, OUT_PUT* cand, tagENG20RECT box, tagENG20RECT candBox, uint16_t code,
                   int16_t measure);

// A piece record for the pass tests, owned by the caller's array: box and one reading.
CSegData* MakePiece(tagENG20RECT box, uint16_t code, int16_t measure, uint16_t dist = 20);

#endif
