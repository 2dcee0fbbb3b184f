// Title candidates: cut at empty rows or columns, kept when their profile looks like characters.
#include "titles.h"

#include <stdlib.h>

#include <algorithm>

#include "block_cut.h"
#include "doc_buffer.h"
#include "profile_runs.h"
#include "text_picture.h"

// Large print is picked out of picture candidates in two stages. On the reduced map, candidates
// are sorted by shape into wide and upright boxes, and thick ones are cut along their blank rows
// or columns into lines. On the full page, the ink profile along a line's length must then break
// into runs that look like a row of characters. Doc_PickTitle drives both stages: lines that pass
// stay in their title list, rejected ones go back to the picture list. Rectangles keep map
// coordinates throughout, with inclusive edges, and DOC_FAILED ends the work at once.
uint32_t Doc_cut_title(_doc* doc, const int* marks, rect_str box, rectARRAY* out, int columns) {
  const int F = doc->mapFont;
  const int n = columns ? box.right - box.left + 1 : box.bottom - box.top + 1;
  intARRAY values, lengths;
  uint32_t rc = Doc_ProfileRuns(marks, n, &values, &lengths);
  if (rc == 0) {
    int pos = columns ? box.left : box.top;
    int i = 0;
    if (values.count > 0 && values.items[0] == 0) pos += lengths.items[i++];
    for (; i < values.count && rc == 0; ++i) {
      const int len = lengths.items[i];
      if (values.items[i] == 1) {
        if (!columns && len > F) {
          if (!DocAppendRect(out, rect_str{box.left, pos, box.right, pos + len - 1, 0, 0, 0}, 10)) rc = DOC_FAILED;
        } else if (columns && len > F / 2) {
          if (!DocAppendRect(out, rect_str{pos, box.top, pos + len - 1, box.bottom, 0, 0, 0}, 10)) rc = DOC_FAILED;
        }
      }
      pos += len;
    }
  }
  intARRAYFree(&values);
  intARRAYFree(&lengths);
  return rc;
}

// A box as high as it is wide goes to vTitles. The shorter side decides about cutting: with
// mapFont 15 the limit is 45 / 2 = 22, so a box 21 thick, or one marked -1, is passed on whole.
uint32_t Doc_Pre_Class(_doc* doc, rectARRAY* pictures, rectARRAY* hTitles, rectARRAY* vTitles, MAPINFO* map) {
  const int F = doc->mapFont;
  for (int i = 0; i < pictures->count; ++i) {
    const rect_str r = pictures->items[i];
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    const bool wide = h < w;
    const int across = wide ? h : w;
    rectARRAY* out = wide ? hTitles : vTitles;
    if (across >= 3 * F / 2 && r.mark != -1) {
      DocBuffer<int> marks;
      if (!marks.Assign((size_t)across)) return DOC_FAILED;
      for (int k = 0; k < across; ++k)
        marks[k] = wide ? DocRowInk(doc, map, r.top + k, r.left, r.right) > 0
                        : DocColumnInk(doc, map, r.left + k, r.top, r.bottom) > 0;
      if (Doc_cut_title(doc, marks.data(), r, out, wide ? 0 : 1)) return DOC_FAILED;
    } else if (!DocAppendRect(out, r, 10)) {
      return DOC_FAILED;
    }
  }
  return 0;
}

// Returns 1 for a title, 0 for none and DOC_FAILED on error, so callers must tell three answers
// apart.
uint32_t Doc_is_Title(_doc* doc, const int* profile, int length, int extent) {
  intARRAY values, lengths;
  if (Doc_ProfileRuns(profile, length, &values, &lengths)) {
    intARRAYFree(&values);
    intARRAYFree(&lengths);
    return DOC_FAILED;
  }
  DocBuffer<int> runs;
  for (int i = 0; i < values.count; ++i) {
    int len = lengths.items[i];
    // Runs outside the plausible character size are left out; at 300 dpi the upper limit is 400
    // pixels.
    if (values.items[i] == 1 && len >= doc->fontHeight / 2 && len <= 4 * doc->dpi / 3 && !runs.Append(len)) {
      intARRAYFree(&values);
      intARRAYFree(&lengths);
      return DOC_FAILED;
    }
  }
  intARRAYFree(&values);
  intARRAYFree(&lengths);
  const int k = (int)runs.size();
  if (k < 2) return 0;
  std::sort(runs.begin(), runs.end());
  // Outliers at both ends of the sorted runs are ignored: with k = 10, q is 6 and i is 3, so
  // runs[3] and runs[6] are compared. With two or three runs i is 0 and the full range counts.
  const int q = (2 * k - 1) / 3, i = q / 2;
  const int lo = runs[i], hi = runs[k - 1 - i], largest = runs[k - 1];
  if (largest * 5 < extent || largest > 10 * extent) return 0;
  // Uneven sizes need at least six runs to pass; at 300 dpi uneven means a spread above 20 pixels.
  if (hi - lo > doc->dpi / 15) return k >= 6 ? 1 : 0;
  return 1;
}

namespace {

uint32_t Pick(_doc* doc, rectARRAY* pictures, rectARRAY* candidates, MAPINFO* page, bool rows) {
  DocBuffer<int> keep;
  if (!keep.Assign((size_t)candidates->count, 0)) return DOC_FAILED;
  for (int c = 0; c < candidates->count; ++c) {
    const rect_str& r = candidates->items[c];
    // One map cell stands for four page pixels, hence the factor 4 and the clamp to the page's
    // last row and column.
    const int y0 = 4 * r.top, y1 = std::min(4 * r.bottom, page->height - 1);
    const int x0 = 4 * r.left, x1 = std::min(4 * r.right, page->width - 1);
    if (y1 < y0 || x1 < x0) continue;
    const int n = rows ? y1 - y0 + 1 : x1 - x0 + 1, extent = rows ? x1 - x0 + 1 : y1 - y0 + 1;
    DocBuffer<int> p;
    if (!p.Assign((size_t)n)) return DOC_FAILED;
    for (int k = 0; k < n; ++k)
      p[k] = rows ? DocRowInk(doc, page, y0 + k, x0, x1) : DocColumnInk(doc, page, x0 + k, y0, y1);
    int base = (y1 - y0) < 60 ? (y1 - y0) / 10 : 5;
    int m = base;
    // The background level comes from the middle half of the profile. Values 2, 4, 5 and 30 there,
    // with base 5, give m = 2; those up to 5 average to (11 + 1) / 3 = 4, so ink starts at 5.
    for (int k = n / 4; k < 3 * n / 4; ++k) m = std::min(m, p[k]);
    int64_t sum = 0, count = 0;
    for (int k = n / 4; k < 3 * n / 4; ++k)
      if (p[k] <= m + 3) {
        sum += p[k];
        ++count;
      }
    if (count > 0) base = (int)((sum + count / 2) / count);
    for (int k = 0; k < n; ++k) p[k] = p[k] > base;
    uint32_t rc = Doc_is_Title(doc, p.data(), n, extent);
    if (rc == DOC_FAILED) return rc;
    if (rc == 1) keep[c] = 1;
    else if (!DocAppendRect(pictures, r, 10)) return DOC_FAILED;
  }
  int n = 0;
  for (int c = 0; c < candidates->count; ++c)
    if (keep[c]) candidates->items[n++] = candidates->items[c];
  candidates->count = n;
  return 0;
}

}  // namespace

uint32_t Doc_Pick_h(_doc* doc, rectARRAY* pictures, rectARRAY* candidates, MAPINFO* page) {
  return Pick(doc, pictures, candidates, page, true);
}

uint32_t Doc_Pick_v(_doc* doc, rectARRAY* pictures, rectARRAY* candidates, MAPINFO* page) {
  return Pick(doc, pictures, candidates, page, false);
}

uint32_t Doc_PickTitle(_doc* doc, rectARRAY* pictures, rectARRAY* hTitles, rectARRAY* vTitles, MAPINFO* map) {
  if (Doc_Pre_Class(doc, pictures, hTitles, vTitles, map)) return DOC_FAILED;
  if (Doc_CompressRect(doc, map, vTitles) || Doc_CompressRect(doc, map, hTitles)) return DOC_FAILED;
  // Doc_Pre_Class has read the pictures by now; from here the list takes just the rejected lines.
  pictures->count = 0;
  // The names refer to the profile's direction: upright lines are profiled row by row, wide ones
  // column by column.
  if (Doc_Pick_h(doc, pictures, vTitles, &doc->page) || Doc_Pick_v(doc, pictures, hTitles, &doc->page))
    return DOC_FAILED;
  return 0;
}
