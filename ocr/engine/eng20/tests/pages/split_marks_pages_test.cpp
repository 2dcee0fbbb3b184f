// The segment measure of the letter splitting with the real recogniser on rendered accented letters:
// each letter's body is the piece and its accents are the word's marks, as component analysis sets
// them aside; joining them must give the accented code where the bare body cannot.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components.h"
#include "eng20_engine.h"
#include "splitseg.h"
#include "test_pages.h"

namespace {

using eng20pages::Box;

// Cuts accented letters out of a rendered page and reads each one twice with the real recogniser,
// with its marks offered and without. CutLetter turns the letter's box into a segment holding the
// largest component and a list of marks holding the rest, FreeLetter releases both, and ReadLetter
// lends them to the shared TGlobalData for one measurement. The test counts how often each reading
// equals the true code. All coordinates are relative to the letter's box, so the segment and its
// marks share one origin.
struct Letter {
  uint8_t code;
  CSegData seg;
  ENG20Array marks;
  int height;
};

// The run is a separate heap block and the array keeps only its pointer, so FreeLetter has to free
// each run itself.
void AddRun(ENG20BlockIndex* m, int first, int last, int row) {
  RL* run = (RL*)malloc(sizeof(RL));
  *run = RL{(int16_t)first, (int16_t)last, (int16_t)row, m};
  ArrayAdd(m->runs, run);
}

// The letter's box as its word image: the largest component is the body (the segment), the others
// are marks with their runs.
void CutLetter(const eng20pages::TestPage& page, const Box& box, Letter* out) {
  std::vector<int> sizes;
  const std::vector<int> label = eng20pages::LabelInk(page, box, &sizes);
  const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  // Entry 0 of sizes belongs to the background and is 0, so any ink beats it. On equal sizes the
  // component met first in the row scan becomes the body.
  const int body = (int)(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
  CSegDataInit(&out->seg);
  out->seg.box = tagENG20RECT{0, 0, (int16_t)(w - 1), (int16_t)(h - 1)};
  out->seg.width = (int16_t)w;
  out->seg.pixels = (uint8_t*)calloc((size_t)w * h, 1);
  out->height = h;
  ArrayInit(&out->marks, 8, 8);
  std::vector<ENG20BlockIndex*> byLabel(sizes.size(), nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int l = label[(size_t)y * w + x];
      if (l == 0) continue;
      if (l == body) {
        out->seg.pixels[(size_t)y * w + x] = 255;
        continue;
      }
      // A reference into byLabel, so the mark created below is found again at the next pixel with
      // the same label.
      ENG20BlockIndex*& m = byLabel[(size_t)l];
      if (!m) {
        m = (ENG20BlockIndex*)calloc(1, sizeof(ENG20BlockIndex));
        // Rows are scanned downwards, so the first pixel met fixes the top for good and the bottom
        // is simply the current row. Left and right can still move either way.
        m->box = tagENG20RECT{(int16_t)x, (int16_t)y, (int16_t)x, (int16_t)y};
        m->runs = (ENG20Array*)malloc(sizeof(ENG20Array));
        ArrayInit(m->runs, 8, 8);
        ArrayAdd(&out->marks, m);
      }
      m->box.left = (int16_t)std::min<int>(m->box.left, x);
      m->box.right = (int16_t)std::max<int>(m->box.right, x);
      m->box.bottom = (int16_t)y;
      RL* last = m->runs->nSize ? (RL*)m->runs->pData[m->runs->nSize - 1] : nullptr;
      // A pixel right after the mark's last run on the same row lengthens that run, otherwise a
      // new one starts. Columns 3, 4 and 7 of one row give the runs 3..4 and 7..7.
      if (last && last->row == y && last->last == x - 1) last->last = (int16_t)x;
      else AddRun(m, x, x, y);
    }
  GetRealHeight(&out->seg);
}

void FreeLetter(Letter* l) {
  for (int i = 0; i < l->marks.nSize; ++i) {
    ENG20BlockIndex* m = (ENG20BlockIndex*)l->marks.pData[i];
    // The runs are reached through the array's pData, so they are freed before ArrayTerm is called
    // on it.
    for (int k = 0; k < m->runs->nSize; ++k) free(m->runs->pData[k]);
    ArrayTerm(m->runs);
    free(m->runs);
    free(m);
  }
  ArrayTerm(&l->marks);
  CSegDataTerm(&l->seg);
}

// The letter's reading by MeasureSeg, with its marks offered or without them.
int ReadLetter(Letter* l, TGlobalData* g, bool withMarks) {
  // Clears the used flags so that a second reading of the same letter starts from the same state
  // as the first.
  for (int i = 0; i < l->marks.nSize; ++i) ((ENG20BlockIndex*)l->marks.pData[i])->used = 0;
  ENG20Array none;
  ArrayInit(&none, 0, 1);
  // The global now points at the caller's marks or at a local empty array. It is set back to
  // nullptr before returning, as neither may be reached through it afterwards.
  g->wordComponents = withMarks ? &l->marks : &none;
  g->wordPixelsHeight = l->height;
  g->wordTop = l->seg.inkTop;
  g->wordBottom = l->seg.inkBottom;
  g->wordInkBox[0] = l->seg.inkTop;
  g->wordInkBox[1] = l->seg.inkBottom;
  for (int i = 0; i < 4; ++i) g->lineMetrics[i] = -2;
  std::vector<uint8_t> buffer((size_t)l->seg.width * l->height);
  tagENG20RECT boxes[1];
  GetBlockRect(&l->seg, boxes);
  int code = -1;
  CSegData* piece = SplitToChar(&l->seg, buffer.data(), -1, 0, g, 1);
  if (piece) {
    MeasureSeg(&l->seg, piece, -1, 0, boxes, g);
    // The result stays -1 when no piece was made or the measure gave no code, which equals no
    // character code.
    code = piece->count > 0 ? piece->code[0] : -1;
    DeleteCSegData(piece);
  }
  g->wordComponents = nullptr;
  ArrayTerm(&none);
  return code;
}

TEST(AccentedLetters, JoinedMarksGiveTheAccentedCode) {
  TGlobalData* g = nullptr;
  ASSERT_EQ(MV_ENG20_Init(&g, ENG20LangList{{103, 104, 0}, 2}), 0);
  eng20pages::RenderOptions options;
  options.fontFile = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";
  options.pointSize = 12;
  options.languages = {"en", "fr", "de"};
  eng20pages::TestPage page;
  std::string error;
  ASSERT_TRUE(RenderTestPage("é è ê ë à â ä ö ü ï î ô û ù ÿ É È Ö Ü Ä", options, &page, &error)) << error;
  int letters = 0, withMarks = 0, bare = 0;
  std::string report;
  for (const eng20pages::TruthLine& line : page.lines)
    for (const eng20pages::TruthWord& word : line.words)
      for (const eng20pages::TruthChar& c : word.chars) {
        if (c.code < 192) continue;
        Letter l;
        CutLetter(page, c.ink, &l);
        // A letter whose accent touches its body is a single component with no marks to join, so
        // it is left out of the count.
        if (l.marks.nSize > 0) {
          ++letters;
          const int joined = ReadLetter(&l, g, true), alone = ReadLetter(&l, g, false);
          withMarks += joined == c.code;
          bare += alone == c.code;
          char row[64];
          snprintf(row, sizeof(row), " %d:%d/%d", c.code, joined, alone);
          report += row;
        }
        FreeLetter(&l);
      }
  Eng20Release(g);
  printf("accented letters %d: exact with marks %d, without %d;%s\n", letters, withMarks, bare, report.c_str());
  ASSERT_GE(letters, 15);
  EXPECT_GT(withMarks, bare);
  // At least three quarters must be exact: with 20 letters that means 15.
  EXPECT_GE(4 * withMarks, 3 * letters);  // 19 of 20 when this was written (y-diaeresis read y)
}

}  // namespace
