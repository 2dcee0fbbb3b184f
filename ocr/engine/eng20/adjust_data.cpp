// Segment images filled from a component's runs (as ink, or copied from the word image), and the
// refinement of the running line metrics from a confidently recognised segment.
#include "eng20_engine.h"
#include "segment_cut.h"

namespace {

// Clips each run to the segment and hands put the pixel's address with its unshifted row and
// column. With box.left 100 and width 4, a run from 98 to 105 becomes x 0 to 3, columns 100 to
// 103.
template <typename Put>
void ForEachRunPixel(CSegData* seg, ENG20BlockIndex& component, Put put) {
  if (!component.runs || !seg->pixels) return;
  const int h = seg->box.bottom - seg->box.top + 1;
  for (int i = 0; i < component.runs->nSize; ++i) {
    const RL* run = (const RL*)component.runs->pData[i];
    int y = run->row - seg->box.top;
    if (y < 0 || y >= h) continue;
    int x0 = RunMin(run) - seg->box.left, x1 = RunMax(run) - seg->box.left;
    for (int x = x0 < 0 ? 0 : x0; x <= x1 && x < seg->width; ++x) put(&seg->pixels[y * seg->width + x], run->row, x + seg->box.left);
  }
}

}  // namespace

// Only run pixels are written, so the buffer's other pixels keep what they held.
int GetAdjustData(CSegData* seg, ENG20BlockIndex& component, int) {
  ForEachRunPixel(seg, component, [](uint8_t* p, int, int) { *p = 255; });
  GetCharacteristics(seg, &component);
  return 1;
}

int GetAdjustDataFrOrg(CSegData* seg, ENG20BlockIndex& component, int, int, TGlobalData* g) {
  // Run coordinates index the word image directly; a pixel outside it, or without a word image,
  // stays unchanged.
  ForEachRunPixel(seg, component, [g](uint8_t* p, int row, int col) {
    if (g->wordPixels && row >= 0 && row < g->wordPixelsHeight && col >= 0 && col < g->wordPixelsWidth)
      *p = g->wordPixels[row * g->wordPixelsWidth + col];
  });
  GetCharacteristics(seg, &component);
  return 1;
}

void RefreshBaseLine(CSegData* seg, TGlobalData* g) {
  const int c = seg->code[0] & 0xFF, d = seg->dist[0];
  const uint8_t repr = g->representativeChar[c];
  if (d >= 101 || repr == 'l') return;
  int T = seg->inkTop + g->wordRect[1];
  const int B = seg->inkBottom + g->wordRect[1];
  // A dotted letter counts only once its mark is merged, and its height is then taken from the
  // body's top.
  if (g->dottedClass[c]) {
    if (!seg->markMerged) return;
    T = seg->bodyTop + g->wordRect[1];
  }
  const int H = B - T + 1;
  int32_t* L = g->lineMetrics;
  // -2 marks a base line not yet set, so this letter supplies the first lines.
  if (L[2] == -2) {
    if (g->xHeightClass[c]) {
      L[1] = T;
      L[2] = B;
    } else if (repr == 'f' && !(seg->attr[0] & 1) && g->tallClass[c]) {
      // Never met with the shipped class tables ('f' is not tall there); kept for tables that make it so.
      L[0] = T;
      L[2] = B;
      L[1] = T + H / 3;
    } else if (g->descenderClass[c]) {
      // The tail is taken as a third of the height: T = 20 and B = 49 give H = 30 and a base line
      // at 39.
      L[1] = T;
      L[3] = B;
      L[2] = B - H / 3;
    }
    return;
  }
  const int dd = B - L[2];
  if (dd < -2 || dd > 2) return;
  // State 1 has the tall line and seeks the mean line. For a span of 30 rows, heights 16 to 23
  // qualify; L[0] moves with the base line to keep that span.
  if (g->lineMetricState == 1 && (g->positionClass[c] & 2) && 5 * H < 4 * (L[2] - L[0] + 1) && L[2] - L[0] + 1 < 2 * H) {
    L[1] = T;
    L[0] += dd;
    L[2] = B;
    g->lineMetricState = 3;
  } else if (g->lineMetricState == 2 && repr != 't' && (g->positionClass[c] & 1) && 4 * (L[2] - L[1] + 1) < 3 * H) {
    L[0] = T;
    L[1] += dd;
    L[2] = B;
    g->lineMetricState = 3;
  }
}
