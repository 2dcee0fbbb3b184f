// The engine record, the scripted recogniser and the drawn segments of the letter-splitting tests.
#include "split_harness.h"

#include "components.h"

namespace {

// The recogniser is handed no SplitEngine, so it finds the script and the counters through this
// pointer. The constructor sets it and the destructor clears it.
SplitEngine* g_current = nullptr;

// Rows are tried in order and the first match wins, so a narrow row must stand before a wildcard
// that also covers it. With no match the count drops to 0 and the measure to ENG20_NOT_MEASURED,
// but the piece's old code and distance stay in place.
int ScriptedMeasure(CSegData* piece, TGlobalData*, int, int) {
  SplitEngine* e = g_current;
  ++e->calls;
  if (piece->markMerged) ++e->mergedCalls;
  if (piece->inkTop == -1) GetRealHeight(piece);
  for (const ScriptRow& r : e->script) {
    if (r.left >= 0 && r.left != piece->box.left) continue;
    if (r.right >= 0 && r.right != piece->box.right) continue;
    if (r.merged >= 0 && r.merged != (piece->markMerged ? 1 : 0)) continue;
    piece->code[0] = r.code;
    piece->dist[0] = r.dist;
    piece->attr[0] = r.attr;
    piece->count = 1;
    // The second candidate lies 10 further away than the first, so a row with distance 30 gives 30
    // and 40, both with the same attribute bits.
    if (r.code2) {
      piece->code[1] = r.code2;
      piece->dist[1] = (uint16_t)(r.dist + 10);
      piece->attr[1] = r.attr;
      piece->count = 2;
    }
    piece->measure = r.measure;
    return r.measure;
  }
  piece->count = 0;
  piece->measure = ENG20_NOT_MEASURED;
  return ENG20_NOT_MEASURED;
}

}  // namespace

// The marks array is linked to the record while still empty, so marks added later are seen without
// another step. The line metrics start as unknown (-2) until a test sets them.
SplitEngine::SplitEngine(int wordHeight) {
  g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  InitGlobalData(g);
  FillChar_Sector(g);
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  g->wordPixelsHeight = wordHeight;
  g->wordTop = 0;
  g->wordBottom = wordHeight - 1;
  g->wordInkBox[0] = 0;
  g->wordInkBox[1] = (int16_t)(wordHeight - 1);
  ArrayInit(&marks, 8, 8);
  g->wordComponents = &marks;
  g->splitMeasure = ScriptedMeasure;
  g_current = this;
}

// Works from the inside out: the runs are freed while their array can still be read, then the
// array, then the mark that points to it.
SplitEngine::~SplitEngine() {
  for (int i = 0; i < marks.nSize; ++i) {
    ENG20BlockIndex* m = (ENG20BlockIndex*)marks.pData[i];
    for (int k = 0; k < m->runs->nSize; ++k) free(m->runs->pData[k]);
    ArrayTerm(m->runs);
    free(m->runs);
    free(m);
  }
  ArrayTerm(&marks);
  free(buffer);
  free(g);
  g_current = nullptr;
}

// The bounds are inclusive: rows 10 to 11 give two runs, each as wide as the mark and pointing
// back to it. Memory comes from malloc and calloc because the destructor releases it with free.
int SplitEngine::AddMark(int l, int t, int r, int b) {
  ENG20BlockIndex* m = (ENG20BlockIndex*)calloc(1, sizeof(ENG20BlockIndex));
  m->box = tagENG20RECT{(int16_t)l, (int16_t)t, (int16_t)r, (int16_t)b};
  m->runs = (ENG20Array*)malloc(sizeof(ENG20Array));
  ArrayInit(m->runs, 8, 8);
  for (int y = t; y <= b; ++y) {
    RL* run = (RL*)malloc(sizeof(RL));
    *run = RL{(int16_t)l, (int16_t)r, (int16_t)y, m};
    ArrayAdd(m->runs, run);
  }
  return ArrayAdd(&marks, m);
}

// Only one buffer lives at a time, so a new call invalidates the pointer returned before. The
// bytes start at zero.
uint8_t* SplitEngine::Buffer(int w, int h) {
  free(buffer);
  buffer = (uint8_t*)calloc((size_t)w * (size_t)h, 1);
  return buffer;
}

// Coordinates are not checked: r must stay below width and b below 24. Overlapping blocks simply
// merge.
std::vector<std::string> Blocks(int width, const std::vector<std::vector<int>>& blocks) {
  std::vector<std::string> rows(24, std::string((size_t)width, '.'));
  for (const std::vector<int>& b : blocks)
    for (int y = b[1]; y <= b[3]; ++y)
      for (int x = b[0]; x <= b[2]; ++x) rows[(size_t)y][(size_t)x] = '#';
  return rows;
}

// flags is indexed unchecked and needs an entry for each column, whereas a missing entry in lowers
// falls back to row 2.
CutSeg::CutSeg(const std::vector<std::string>& rows, const std::vector<int>& cols, const std::vector<uint32_t>& flags,
               const std::vector<int>& lowers)
    : d(rows) {
  const int h = (int)rows.size();
  d.seg.splitLines = NewSplitLineArray();
  for (size_t k = 0; k < cols.size(); ++k) {
    CSplitLine* l = HandLine(h, 0, 0, cols[k]);
    l->flags = flags[k];
    l->upperY = 0;
    l->lowerY = (int16_t)(k < lowers.size() ? lowers[k] : 2);
    ArrayAdd(d.seg.splitLines, l);
  }
  GetRealHeight(&d.seg);
}

// The ink fills the whole box, with its rows counted from the box top: {10, 0, 20, 23} gives width
// 11 and ink rows 0 to 23.
CSegData* MakePiece(tagENG20RECT box, uint16_t code, int16_t measure, uint16_t dist) {
  CSegData* p = (CSegData*)malloc(sizeof(CSegData));
  CSegDataInit(p);
  p->box = box;
  p->width = (int16_t)(box.right - box.left + 1);
  p->code[0] = code;
  p->dist[0] = dist;
  p->count = 1;
  p->measure = measure;
  p->inkTop = 0;
  p->inkBottom = (int16_t)(box.bottom - box.top);
  return p;
}

// The measure serves as the distance too. The candidate gets a count of 1, but its code and
// distance stay as OUT_PUTInit leaves them.
void InitRulePiece(CSegData* piece, OUT_PUT* cand, tagENG20RECT box, tagENG20RECT candBox, uint16_t code,
                   int16_t measure) {
  CSegDataInit(piece);
  piece->box = box;
  piece->inkTop = 4;
  piece->inkBottom = 21;
  piece->code[0] = code;
  piece->dist[0] = (uint16_t)measure;
  piece->measure = measure;
  piece->count = 1;
  OUT_PUTInit(cand);
  cand->count = 1;
  cand->box = candBox;
  cand->inkTop = 4;
  cand->inkBottom = 21;
}
