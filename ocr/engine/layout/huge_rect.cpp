// Component sorting: rules to the line arrays, tables and large blocks to the box arrays, print kept.
#include "huge_rect.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>

#include "crossings.h"
#include "doc_buffer.h"
#include "frames.h"
#include "line_scan.h"
#include "rect_combine.h"
#include "text_picture.h"

namespace {

bool AppendLine(lineARRAY* a, const line_str& l) {
  if (a->count >= a->capacity) {
    lineARRAY_Increase(a, 10);
    if (!a->items) return false;
  }
  a->items[a->count++] = l;
  return true;
}

line_str MapLine(const DocBlockIndex& c, bool vertical) {
  line_str l = {c.left / 4, c.top / 4, c.right / 4, c.bottom / 4, 0, 0};
  l.mid = vertical ? (l.left + l.right) / 2 : (l.top + l.bottom) / 2;
  return l;
}

void SetMiddles(lineARRAY* a, bool vertical) {
  for (int i = 0; i < a->count; ++i) {
    line_str& l = a->items[i];
    l.mid = vertical ? (l.left + l.right) / 2 : (l.top + l.bottom) / 2;
  }
}

// Pixels from the page's edge within which a component counts as lying along it.
const int kPageEdge = 2;

bool TouchesPageEdge(const MAPINFO& page, const DocBlockIndex& c) {
  return c.left <= kPageEdge || c.top <= kPageEdge || c.right >= page.width - 1 - kPageEdge ||
         c.bottom >= page.height - 1 - kPageEdge;
}

// The box of a picture's solid part. Lines of text and frame rules that touch a photograph belong to
// its component, whose box then reached over the text beside it; that box was filled as a picture
// and the text never reached a block. The sides move in to the first column (row) that holds an ink
// run longer than two character heights, as does the column (row) half a character further in:
// letters make no such runs, and a rule is thinner. A component without such runs keeps its box.
rect_str SolidCore(_doc* doc, const DocBlockIndex& c, bool plainSides) {
  const rect_str whole = {c.left, c.top, c.right, c.bottom, 0, 0, 2};
  const MAPINFO& page = doc->page;
  const int longRun = 2 * doc->fontHeight, d = std::max(1, doc->fontHeight / 2);
  auto inkAt = [&](int x, int y) {
    return (page.bits[(size_t)y * page.lineBytes + (size_t)(x >> 3)] >> (7 - (x & 7))) & 1;
  };
  // Whether column x holds a run longer than longRun between rows y0 and y1, or row y between columns.
  auto runDown = [&](int x, int y0, int y1) {
    for (int y = y0, run = 0; y <= y1; ++y)
      if (!inkAt(x, y)) run = 0;
      else if (++run > longRun) return true;
    return false;
  };
  auto runAlong = [&](int y, int x0, int x1) {
    for (int x = x0, run = 0; x <= x1; ++x)
      if (!inkAt(x, y)) run = 0;
      else if (++run > longRun) return true;
    return false;
  };
  const int l0 = std::max(c.left, 0), r0 = std::min(c.right, (int)page.width - 1);
  const int t0 = std::max(c.top, 0), b0 = std::min(c.bottom, (int)page.height - 1);
  int l = l0, r = r0, t = t0, b = b0;
  while (l + d < r && !(runDown(l, t, b) && runDown(l + d, t, b))) ++l;
  while (r - d > l && !(runDown(r, t, b) && runDown(r - d, t, b))) --r;
  while (t + d < b && !(runAlong(t, l, r) && runAlong(t + d, l, r))) ++t;
  while (b - d > t && !(runAlong(b, l, r) && runAlong(b - d, l, r))) --b;
  if (r - l < longRun || b - t < longRun) return whole;
  // A narrower strip is the photograph's own light margin more often than text: left out of the
  // box, it made a block of its own across the text beside it. With `plainSides`, a strip also stays
  // when a long stroke runs across it (down a strip beside the core, along one above or below it):
  // that is the rest of a drawing, whose strokes became text blocks, not lines of text.
  const int keep = 5 * doc->fontHeight;
  auto strokeDown = [&](int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
      if (runDown(x, t0, b0)) return true;
    return false;
  };
  auto strokeAlong = [&](int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      if (runAlong(y, l0, r0)) return true;
    return false;
  };
  if (l - c.left < keep || (plainSides && strokeDown(l0, l - 1))) l = c.left;
  if (c.right - r < keep || (plainSides && strokeDown(r + 1, r0))) r = c.right;
  if (t - c.top < keep || (plainSides && strokeAlong(t0, t - 1))) t = c.top;
  if (c.bottom - b < keep || (plainSides && strokeAlong(b + 1, b0))) b = c.bottom;
  return rect_str{l, t, r, b, 0, 0, 2};
}

// Whether a component at most two characters wide and three and a half to five characters tall is a
// chain of characters of lines set without leading, one under the other (the brackets of an option
// list at one place of three lines reaching onto each other): its own ink narrows to a stroke or two
// in rows that cut it into parts no taller than two characters, and text lies beside it. Such lines
// leave no blank row beside the chain for the test below. (A letter of a large title, up to three
// characters tall, may narrow so too; it stays large.)
bool StackedCharacters(_doc* doc, const DocBlockIndex& c) {
  const MAPINFO& page = doc->page;
  const int H = doc->fontHeight;
  const int w = c.right - c.left + 1, h = c.bottom - c.top + 1;
  if (H <= 0 || w > 2 * H || 2 * h <= 7 * H || h > 5 * H || c.left - H < 0 || c.right + H >= page.width || c.top < 0 ||
      c.bottom >= page.height)
    return false;
  bool besideInk = false;
  // Parts: the runs of rows in which its own ink is more than a stroke or two.
  int parts = 0, part = 0, longest = 0;
  for (int y = c.top; y <= c.bottom; ++y) {
    if (DocRowInk(doc, &page, y, c.left - H, c.left - 1) > 0 || DocRowInk(doc, &page, y, c.right + 1, c.right + H) > 0)
      besideInk = true;
    if (3 * DocRowInk(doc, &page, y, c.left, c.right) < H) {
      part = 0;
    } else {
      if (part == 0) ++parts;
      longest = std::max(longest, ++part);
    }
  }
  return besideInk && parts >= 2 && longest <= 2 * H;
}

// Whether a component of at most two characters' size is a character of one text line touching one
// of the next line: beside it, on both sides, lines of text run above and below a blank row inside
// its height (the leading between the two lines), and in that row its own ink is a stroke or two
// (where the two characters meet). Tightly set lines touch so (a brace reaching down onto the
// character under it); taken for a picture, such a pair cut the lines around it into blocks side by
// side, read one after the other.
bool TouchingLines(_doc* doc, const DocBlockIndex& c) {
  const MAPINFO& page = doc->page;
  const int H = doc->fontHeight;
  const int w = c.right - c.left + 1, h = c.bottom - c.top + 1;
  if (H <= 0 || w > 2 * H || h > 2 * H || c.left - H < 0 || c.right + H >= page.width || c.top < 0 ||
      c.bottom >= page.height)
    return false;
  auto rowInk = [&](int y, int x0, int x1) { return DocRowInk(doc, &page, y, x0, x1); };
  // Rows of ink in the strips of a character's width on each side.
  auto beside = [&](int y) {
    return rowInk(y, c.left - H, c.left - 1) > 0 && rowInk(y, c.right + 1, c.right + H) > 0;
  };
  auto blank = [&](int y) {
    return rowInk(y, c.left - H, c.left - 1) == 0 && rowInk(y, c.right + 1, c.right + H) == 0;
  };
  for (int y = c.top + H / 4; y <= c.bottom - H / 4; ++y) {
    if (!blank(y)) continue;
    // Its own ink in the row: a stroke or two.
    const int own = rowInk(y, c.left, c.right);
    if (own == 0 || 3 * own >= H) continue;
    bool above = false, below = false;
    for (int k = c.top; k < y && !above; ++k) above = beside(k);
    for (int k = y + 1; k <= c.bottom && !below; ++k) below = beside(k);
    if (above && below) return true;
  }
  return false;
}

}  // namespace

void FillBlock(uint8_t* dst, const uint8_t* src, int lineBytes, int mapHeight, const DocBlockIndex& c) {
  const int t = c.top / 4, b = std::min(c.bottom / 4, mapHeight - 1);
  const int l = std::max(c.left / 32, 0), r = std::min(c.right / 32, lineBytes - 1);
  if (b < t || r < l) return;
  for (int y = std::max(t, 0); y <= b; ++y)
    memcpy(dst + (size_t)y * lineBytes + l, src + (size_t)y * lineBytes + l, (size_t)(r - l + 1));
}

uint32_t Doc_CombineBlackLine(lineARRAY* lines, int xGap, int yGap) {
  while (lines->count > 0) {
    DocBuffer<int> merged;
    if (!merged.Assign((size_t)lines->count, 0)) return DOC_FAILED;
    bool any = false;
    for (int i = 0; i < lines->count; ++i) {
      if (merged[i]) continue;
      line_str& A = lines->items[i];
      for (int j = i + 1; j < lines->count; ++j) {
        if (merged[j]) continue;
        const line_str& B = lines->items[j];
        if (B.top <= A.bottom + yGap && B.bottom >= A.top - yGap && B.left <= A.right + xGap &&
            B.right >= A.left - xGap) {
          A.left = std::min(A.left, B.left);
          A.top = std::min(A.top, B.top);
          A.right = std::max(A.right, B.right);
          A.bottom = std::max(A.bottom, B.bottom);
          merged[j] = 1;
          any = true;
        }
      }
    }
    int n = 0;
    for (int i = 0; i < lines->count; ++i)
      if (!merged[i]) lines->items[n++] = lines->items[i];
    lines->count = n;
    if (!any) break;
  }
  return 0;
}

uint32_t Doc_kick_bold_line(lineARRAY* lines, int maxWidth, int vertical) {
  int n = 0;
  for (int i = 0; i < lines->count; ++i) {
    const line_str& l = lines->items[i];
    int thickness = vertical ? l.right - l.left : l.bottom - l.top;
    if (thickness <= maxWidth) lines->items[n++] = l;
  }
  lines->count = n;
  return 0;
}

int Doc_long_hline(const lineARRAY* lines, const MAPINFO* map) {
  int n = 0;
  for (int i = 0; i < lines->count; ++i)
    n += lines->items[i].right - lines->items[i].left > 2 * (map->right - map->left) / 3;
  return n >= 2;
}

int Doc_long_vline(const lineARRAY* lines, const MAPINFO* map) {
  for (int i = 0; i < lines->count; ++i)
    if (lines->items[i].bottom - lines->items[i].top > 2 * (map->bottom - map->top) / 3) return 1;
  return 0;
}

uint32_t Doc_is_table_from_drawing(_doc* doc, const DocBlockIndex& c, lineARRAY* hLines, lineARRAY* vLines,
                                   const rect_str* pasted) {
  MAPINFO& page = doc->page;
  const int H = doc->fontHeight, F = doc->mapFont;
  const int L = c.left, T = c.top, R = c.right, B = c.bottom;
  page.left = L;
  page.right = R;
  page.top = T;
  page.bottom = B;
  line_str* runs = (line_str*)malloc(sizeof(line_str) * DOC_RUN_BUFFER);
  lineARRAY hs, vs;
  lineARRAYInit(&hs);
  lineARRAYInit(&vs);
  auto fail = [&]() {
    free(runs);
    lineARRAYFree(&hs);
    lineARRAYFree(&vs);
    return (uint32_t)DOC_FAILED;
  };
  if (!runs || !lineARRAY_SetSize(&hs, 100) || !lineARRAY_SetSize(&vs, 100)) return fail();
  const int m = std::max(2 * H, page.width / 1000);
  int count = 0;
  for (int y = T; y <= B; ++y) {
    Doc_h_GetLine(doc, &page, runs, DOC_RUN_BUFFER, &count, y, 1, m);
    if (Doc_h_Combine(&hs, runs, count, y, 8, 2 * H)) return fail();
  }
  Doc_h_adjust(&hs, 8, 2 * H);
  if (Doc_h_refine(doc, &page, &hs, 8)) return fail();
  Doc_kick_bold_line(&hs, H, 0);
  Doc_CombineBlackLine(&hs, 2 * H, 3);
  Doc_kick_bold_line(&hs, H, 0);
  SetMiddles(&hs, false);
  Doc_sort(&hs);
  for (int x = L; x <= R; ++x) {
    Doc_v_GetLine(doc, &page, runs, DOC_RUN_BUFFER, &count, x, 1, m);
    if (Doc_v_Combine(&vs, runs, count, x, 8, H)) return fail();
  }
  Doc_v_adjust(&vs, 8, 2 * H);
  if (Doc_v_refine(doc, &page, &vs, 8)) return fail();
  Doc_kick_bold_line(&vs, H, 1);
  Doc_CombineBlackLine(&vs, 3, 2 * H);
  Doc_kick_bold_line(&vs, H, 1);
  SetMiddles(&vs, true);
  Doc_sort(&vs);
  free(runs);
  runs = nullptr;
  // The edges of a photograph pasted over a table are no rules of it.
  if (pasted) {
    auto within = [&](const line_str& l) {
      return l.left >= pasted->left - H && l.right <= pasted->right + H && l.top >= pasted->top - H &&
             l.bottom <= pasted->bottom + H;
    };
    for (lineARRAY* a : {&hs, &vs}) {
      int n = 0;
      for (int i = 0; i < a->count; ++i)
        if (!within(a->items[i])) a->items[n++] = a->items[i];
      a->count = n;
    }
  }
  int longH = 0, longV = 0;
  for (int i = 0; i < hs.count; ++i) longH += hs.items[i].right - hs.items[i].left > 2 * (R - L) / 3;
  for (int i = 0; i < vs.count; ++i) longV += vs.items[i].bottom - vs.items[i].top > 2 * (B - T) / 3;
  if (hs.count >= 2 && vs.count >= 2 && longH >= 2 && longV >= 1) {
    if (doc->mode == 3) {
      lineARRAYFree(&hs);
      lineARRAYFree(&vs);
      return 1;
    }
    if (hs.count + vs.count >= 101) {
      lineARRAYFree(&hs);
      lineARRAYFree(&vs);
      return 2;
    }
    lineARRAY hc, vc;
    lineARRAYInit(&hc);
    lineARRAYInit(&vc);
    cross_TAB tab;
    cross_TABInit(&tab);
    blockARRAY blocks;
    blockARRAYInit(&blocks);
    rectARRAY cells;
    rectARRAYInit(&cells);
    bool ok = lineARRAY_SetSize(&hc, hs.count) && lineARRAY_SetSize(&vc, vs.count);
    if (ok) {
      memcpy(hc.items, hs.items, sizeof(line_str) * hs.count);
      memcpy(vc.items, vs.items, sizeof(line_str) * vs.count);
      hc.count = hs.count;
      vc.count = vs.count;
      ok = Doc_Pre_GetCross(&hc, &vc) == 0 && cross_TAB_SetSize(&tab, hc.count, vc.count) != nullptr;
    }
    if (ok) {
      Doc_GetCross(&hc, &vc, &tab);
      ok = blockARRAY_SetSize(&blocks, 20) && Doc_GetBlock(doc, &tab, &blocks) == 0 && rectARRAY_SetSize(&cells, 20);
    }
    for (int i = 0; ok && i < blocks.count; ++i) {
      const block_str& b = blocks.items[i];
      if (b.count != 4) continue;
      rect_str r = {std::min(b.points[0].x, b.points[2].x), std::min(b.points[0].y, b.points[2].y),
                    std::max(b.points[0].x, b.points[2].x), std::max(b.points[0].y, b.points[2].y), 0, 0, 2};
      ok = DocAppendRect(&cells, r, 20);
    }
    bool table = false;
    if (ok) {
      ok = Doc_KickRect(&cells, 6 * H * H, H) == 0 && Doc_CombineSelf(&cells, 0, 0) == 0;
      if (ok && cells.count >= 4)
        for (int i = 0; i < cells.count && !table; ++i) {
          const rect_str& q = cells.items[i];
          table = q.left - L < F || R - q.right < F || q.top - T < F || B - q.bottom < F;
        }
    }
    lineARRAYFree(&hc);
    lineARRAYFree(&vc);
    cross_TABFree(&tab);
    blockARRAYFree(&blocks);
    rectARRAYFree(&cells);
    if (!ok) return fail();
    if (table) {
      lineARRAYFree(&hs);
      lineARRAYFree(&vs);
      return 1;
    }
  }
  // A table ruled between its rows and down its inner column edges, its sides open, has no closed
  // cell for the test above (one inner edge) or only those of its middle columns (a table of three
  // rows and columns has three); taken for a drawing or a picture, its cells were never read. Three
  // rules across it and rules down it that run its height inside its sides make it a table.
  bool innerColumns = vs.count >= 1 && longV == vs.count;
  for (int i = 0; innerColumns && i < vs.count; ++i)
    innerColumns = vs.items[i].left - L > H && R - vs.items[i].right > H;
  // Its rules leave the page along the page's rows (Doc_ClearTableRules): a rule across it thicker
  // than an eighth of a character is a skewed one that leaves its pieces among the cells' text.
  for (int i = 0; innerColumns && i < hs.count; ++i)
    innerColumns = hs.items[i].bottom - hs.items[i].top <= H / 8;
  if ((vs.count == 1 && longH >= 3 && longV >= 1) || (innerColumns && longH >= 3)) {
    lineARRAYFree(&hs);
    lineARRAYFree(&vs);
    return 1;
  }
  if (hs.count == 0 || vs.count == 0) {
    lineARRAYFree(&hs);
    lineARRAYFree(&vs);
    return 2;
  }
  int64_t n = 0;
  for (int y = T; y <= B; ++y) n += DocRowInk(doc, &page, y, L, R);
  const int64_t S = (int64_t)(R - L + 1) * (B - T + 1);
  if ((10 * n < S && L >= 31 && page.width - R >= 31 && T >= 31 && page.height - B >= 31) || S < 6 * c.area) {
    lineARRAYFree(&hs);
    lineARRAYFree(&vs);
    return 2;
  }
  const MAPINFO& map = doc->map;
  bool ok = true;
  if (hs.count < 11)
    for (int i = 0; i < hs.count && ok; ++i) {
      const line_str& l = hs.items[i];
      if (l.right - l.left < 5 * H) continue;
      line_str o = {l.left / 4, std::max(l.top / 4 - 1, map.top), l.right / 4, std::min(l.bottom / 4 + 1, map.bottom),
                    0, 0};
      o.mid = (o.top + o.bottom) / 2;
      ok = AppendLine(hLines, o);
    }
  if (vs.count < 11)
    for (int i = 0; i < vs.count && ok; ++i) {
      const line_str& l = vs.items[i];
      if (l.bottom - l.top < 5 * H) continue;
      line_str o = {std::max(l.left / 4 - 1, map.left), l.top / 4, std::min(l.right / 4 + 1, map.right), l.bottom / 4,
                    0, 0};
      o.mid = (o.left + o.right) / 2;
      ok = AppendLine(vLines, o);
    }
  lineARRAYFree(&hs);
  lineARRAYFree(&vs);
  return ok ? 0u : (uint32_t)DOC_FAILED;
}

uint32_t Doc_GetHugeRect(_doc* doc, const DocCNCRec* components, rectARRAY* huge, rectARRAY* pictures,
                         rectARRAY* tables, lineARRAY* hLines, lineARRAY* vLines) {
  MAPINFO& map = doc->map;
  const int H = doc->fontHeight, dpi = doc->dpi;
  uint8_t* work = (uint8_t*)calloc((size_t)(map.size > 0 ? map.size : 1), 1);
  if (!work) return DOC_FAILED;
  // The page window (whole page) decides the border test of large components.
  const int winLeft = doc->page.left, winRight = doc->page.right;
  auto fail = [&]() {
    free(work);
    return (uint32_t)DOC_FAILED;
  };
  for (int i = 0; i < components->count; ++i) {
    const DocBlockIndex& c = components->comps[i];
    const int w = c.right - c.left + 1, h = c.bottom - c.top + 1;
    const int64_t a = c.area;
    if (doc->mode != 1 && (h < 7 || w < 7)) {
      line_str box = {c.left / 4, c.top / 4, c.right / 4, c.bottom / 4, 0, 0};
      Doc_ClearRect(&map, &box);
      continue;
    }
    if (h > 4 * H && w <= H / 2) {
      if (!AppendLine(vLines, MapLine(c, true))) return fail();
      continue;
    }
    if (w > 4 * H && h < H / 2) {
      if (!AppendLine(hLines, MapLine(c, false))) return fail();
      continue;
    }
    if ((h > 20 * std::min(w, H) && w > H / 2 && a / h < 7) || (w > 20 * std::min(h, H) && h > H / 2 && a / w < 7) ||
        (w > 20 * h && h < H / 4) || (h > 20 * w && w < H / 4))
      continue;
    bool large;
    if (doc->mode != 1)
      large = (h > dpi / 15 + H && w > dpi / 15 + H) || w > 15 * h || h > 15 * w || h > 15 * H || w > 15 * H ||
              (h > 3 * H && (c.left < winLeft + H || c.right > winRight - H));
    else
      large = h > 3 * H && w > 3 * H;
    if (large && doc->mode != 1 && (TouchingLines(doc, c) || StackedCharacters(doc, c))) large = false;
    if (!large) {
      FillBlock(work, map.bits, map.lineBytes, map.height, c);
      continue;
    }
    const rect_str box = {c.left, c.top, c.right, c.bottom, 0, 0, 2};
    if (3 * a < (int64_t)w * h && ((h > 6 * H && w > 3 * H) || (w > 6 * H && h > 2 * H))) {
      const rect_str core = SolidCore(doc, c, false);
      const bool cored = core.left != c.left || core.right != c.right || core.top != c.top || core.bottom != c.bottom;
      uint32_t r = Doc_is_table_from_drawing(doc, c, hLines, vLines, cored ? &core : nullptr);
      doc->page.left = 0;
      doc->page.right = doc->page.width - 1;
      doc->page.top = 0;
      doc->page.bottom = doc->page.height - 1;
      if (r == DOC_FAILED) return fail();
      if (r == 1) {
        // A photograph pasted over the table leaves the page, so that the cells are read without it.
        if (cored) {
          for (int y = core.top; y <= core.bottom; ++y)
            for (int x = core.left; x <= core.right; ++x)
              doc->page.bits[(size_t)y * doc->page.lineBytes + (size_t)(x >> 3)] &= (uint8_t) ~(0x80 >> (x & 7));
          line_str gone = {core.left / 4, core.top / 4, core.right / 4, core.bottom / 4, 0, 0};
          Doc_ClearRect(&map, &gone);
        }
        if (!DocAppendRect(tables, box, 20)) return fail();
        FillBlock(work, map.bits, map.lineBytes, map.height, c);
        continue;
      }
      if (r == 0) continue;
      // A sparse component that is no table and reaches the page's edge is the dark margin of a scan
      // (a band along one or two edges, a punched or torn border), not a picture: taken as one, its box
      // covered all the text it surrounds and the page had no text block.
      if (TouchesPageEdge(doc->page, c)) continue;
    }
    if (20 * a < (int64_t)w * h) continue;
    const rect_str core = SolidCore(doc, c, true);
    if (!DocAppendRect(huge, core, 20) || !DocAppendRect(pictures, core, 20)) return fail();
    FillBlock(work, map.bits, map.lineBytes, map.height, c);
  }
  if (Doc_CombineSelf(huge, 0, 0) || Doc_CombineRect(doc, huge, dpi / 15, 0) || Doc_CombineSelf(huge, 2 * H, 2 * H))
    return fail();
  for (rectARRAY* arr : {huge, pictures, tables})
    for (int i = 0; i < arr->count; ++i) {
      rect_str& r = arr->items[i];
      r.left /= 4;
      r.top /= 4;
      r.right /= 4;
      r.bottom /= 4;
    }
  memcpy(map.bits, work, (size_t)map.size);
  free(work);
  return 0;
}
