// Separation: line scan, crossings and blocks, compression, attributes, cutting into text strips.
#include "separation.h"

#include <stdlib.h>

#include "block_attr.h"
#include "block_cut.h"
#include "block_measure.h"
#include "crossings.h"
#include "frames.h"
#include "line_scan.h"

// Runs the separation stage in a fixed order: line scan and sort, crossings, blocks traced from
// them, compression, attributes, then cutting each block into strips for textRects. Each step
// works on what earlier ones stored, so the order matters. A failed step breaks out with rc still
// DOC_FAILED, and the common exit frees the working arrays. hlines, vlines and textRects stay with
// the caller and may be partly filled after a failure.
uint32_t Doc_Seperate(_doc* doc, MAPINFO* map, int gap, lineARRAY* hlines, int hBase, lineARRAY* vlines, int vBase,
                      rectARRAY* rectsA, rectARRAY* rectsB, rectARRAY* textRects) {
  cross_TAB tab;
  cross_TABInit(&tab);
  blockARRAY blocks;
  blockARRAYInit(&blocks);
  lineARRAY work;
  lineARRAYInit(&work);
  int* marks = nullptr;
  uint32_t rc = DOC_FAILED;
  do {
    if (Doc_Scan(doc, map, hlines, vlines, gap, hBase, vBase)) break;
    Doc_sort(hlines);
    Doc_sort(vlines);
    if (Doc_Pre_GetCross(hlines, vlines)) break;
    if (!cross_TAB_SetSize(&tab, hlines->count, vlines->count)) break;
    Doc_GetCross(hlines, vlines, &tab);
    if (!blockARRAY_SetSize(&blocks, 20)) break;
    if (Doc_GetBlock(doc, &tab, &blocks) || Doc_PickBlock(doc, map, &blocks)) break;
    Doc_ReduceBlock(map, &blocks, hlines, vlines);
    if (Doc_CompressBlock(doc, map, &blocks)) break;
    if (blocks.count == 0) {
      // Having no blocks is a success; textRects is left as it was.
      rc = 0;
      break;
    }
    marks = (int*)calloc((size_t)blocks.count, sizeof(int));
    if (!marks) break;
    // Both calls share marks, so a block marked for either list is dropped below.
    Doc_interArray(doc, &blocks, rectsA, marks);
    Doc_interArray(doc, &blocks, rectsB, marks);
    int n = 0;
    for (int i = 0; i < blocks.count; ++i) {
      if (marks[i]) {
        block_strFree(&blocks.items[i]);
        continue;
      }
      if (n != i) {
        // The points buffer moves with the block; clearing the old slot leaves one owner, so that
        // blockARRAYFree cannot free it twice.
        blocks.items[n] = blocks.items[i];
        blocks.items[i].points = nullptr;
      }
      ++n;
    }
    for (int i = n; i < blocks.count; ++i) blocks.items[i].points = nullptr;
    blocks.count = n;
    if (Doc_GetAttr1(doc, map, &blocks) || Doc_GetAttr2(doc, map, &blocks) || Doc_adjustBlock(doc, &blocks)) break;
    if (!lineARRAY_SetSize(&work, rectsB->count > 0 ? rectsB->count : 1)) break;
    for (int i = 0; i < rectsB->count; ++i) {
      const rect_str& r = rectsB->items[i];
      work.items[work.count++] = line_str{r.left, r.top, r.right, r.bottom, 0, 0};
    }
    Doc_ClearLine(map, &work);
    bool failed = false;
    for (int i = 0; i < blocks.count && !failed; ++i) {
      block_str& b = blocks.items[i];
      failed = (b.kind == 1 ? Doc_hCutBlock(doc, &b, textRects, -1) : Doc_vCutBlock(doc, &b, textRects, -1)) != 0;
    }
    if (!failed) rc = 0;
  } while (false);
  free(marks);
  cross_TABFree(&tab);
  blockARRAYFree(&blocks);
  lineARRAYFree(&work);
  return rc;
}
