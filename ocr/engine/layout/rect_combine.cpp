// Dropping, merging and clustering candidate rectangles; all removals keep the order of the rest.
#include "rect_combine.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace {

// Filters, merges and clusters lists of candidate rectangles. Removals flag items and let Compact
// close the gaps. The pairwise merges share MergePasses and differ only in the test they hand it,
// while Doc_CombineRect first groups rectangles of like size and position and has Doc_GetRect turn
// each group into united rectangles. Doc_CombineText builds on these for text. Uniting changes
// only the edges, so a merged rectangle keeps the type of the one that absorbed the other.
void Unite(rect_str* a, const rect_str& b) {
  a->left = std::min(a->left, b.left);
  a->top = std::min(a->top, b.top);
  a->right = std::max(a->right, b.right);
  a->bottom = std::max(a->bottom, b.bottom);
}

// Keeps the items whose flag is 0, in order.
void Compact(rectARRAY* a, const int* flags) {
  int n = 0;
  for (int i = 0; i < a->count; ++i)
    if (!flags[i]) a->items[n++] = a->items[i];
  a->count = n;
}

// Ranges that only touch do not meet: 0-10 and 10-20 fail, 0-10 and 9-20 pass.
bool RangeMeets(int lo1, int hi1, int lo2, int hi2) { return (lo1 <= lo2 && lo2 < hi1) || (lo2 <= lo1 && lo1 < hi2); }

int* NewFlags(int n) { return (int*)calloc((size_t)(n > 0 ? n : 1), sizeof(int)); }

// Passes of pairwise merging until the count stops changing; absorbs(i, j, w, h) tells whether j
// joins i. w and h hold the sizes at the start of the pass.
template <typename Absorbs>
uint32_t MergePasses(rectARRAY* a, Absorbs absorbs) {
  if (a->count == 0) return 0;
  int* flags = NewFlags(a->count);
  int* w = NewFlags(a->count);
  int* h = NewFlags(a->count);
  if (!flags || !w || !h) {
    free(flags);
    free(w);
    free(h);
    return DOC_FAILED;
  }
  uint32_t rc = 0;
  // One pass is not enough: a rectangle grown by a late partner may now reach one that was already
  // compared and left alone.
  while (true) {
    int before = a->count;
    memset(flags, 0, sizeof(int) * (size_t)before);
    for (int i = 0; i < before; ++i) {
      w[i] = a->items[i].right - a->items[i].left + 1;
      h[i] = a->items[i].bottom - a->items[i].top + 1;
    }
    for (int i = 0; i + 1 < before; ++i) {
      if (flags[i]) continue;
      for (int j = i + 1; j < before; ++j) {
        if (flags[j]) continue;
        int r = absorbs(i, j, w, h);
        if (r < 0) {
          rc = DOC_FAILED;
          break;
        }
        if (r) {
          flags[j] = 1;
          Unite(&a->items[i], a->items[j]);
        }
      }
      if (rc) break;
    }
    if (rc) break;
    Compact(a, flags);
    if (a->count == before || a->count == 0) break;
  }
  free(flags);
  free(w);
  free(h);
  return rc;
}

}  // namespace

bool DocColsMeet(const rect_str& a, const rect_str& b) { return RangeMeets(a.left, a.right, b.left, b.right); }
bool DocRowsMeet(const rect_str& a, const rect_str& b) { return RangeMeets(a.top, a.bottom, b.top, b.bottom); }
bool DocRectsMeet(const rect_str& a, const rect_str& b) { return DocColsMeet(a, b) && DocRowsMeet(a, b); }

uint32_t Doc_KickRect(rectARRAY* a, int minArea, int minSide) {
  if (a->count == 0) return 0;
  int* flags = NewFlags(a->count);
  if (!flags) return DOC_FAILED;
  for (int i = 0; i < a->count; ++i) {
    const rect_str& r = a->items[i];
    int64_t w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    // Edges are inclusive, hence the + 1 above, and the product is 64-bit. With minArea 100 and
    // minSide 8, 9 x 12 stays, while 8 x 12 (96) and 7 x 40 go.
    flags[i] = w < minSide || h < minSide || w * h < minArea;
  }
  Compact(a, flags);
  free(flags);
  return 0;
}

uint32_t Doc_InterRect(rectARRAY* obstacles, rectARRAY* a) {
  if (a->count == 0) return 0;
  int* flags = NewFlags(a->count);
  if (!flags) return DOC_FAILED;
  for (int i = 0; i < a->count; ++i)
    for (int k = 0; k < obstacles->count; ++k)
      if (DocRectsMeet(a->items[i], obstacles->items[k])) {
        flags[i] = 1;
        break;
      }
  Compact(a, flags);
  free(flags);
  return 0;
}

uint32_t Doc_AddRect(rectARRAY* dst, rectARRAY* src) {
  if (src->count == 0) return 0;
  if (dst->capacity < dst->count + src->count) {
    rectARRAY_Increase(dst, dst->count + src->count - dst->capacity);
    if (!dst->items) return DOC_FAILED;
  }
  memcpy(dst->items + dst->count, src->items, sizeof(rect_str) * (size_t)src->count);
  dst->count += src->count;
  return 0;
}

uint32_t Doc_CombineSelf(rectARRAY* a, int dx, int dy) {
  return MergePasses(a, [&](int i, int j, const int* w, const int* h) -> int {
    const rect_str& p = a->items[i];
    const rect_str& q = a->items[j];
    if (DocRectsMeet(p, q)) return 1;
    // The tolerances are capped at half the larger side, so small rectangles are not joined over
    // long distances: dx 20 with widths 12 and 30 becomes 15. With dx and dy 0 neither edge test
    // can hold and only overlaps merge.
    int tx = std::min(dx, std::max(w[i], w[j]) / 2), ty = std::min(dy, std::max(h[i], h[j]) / 2);
    bool stacked = abs(p.left - q.left) < tx && abs(p.right - q.right) < tx &&
                   (abs(p.top - q.bottom) < ty || abs(p.bottom - q.top) < ty);
    bool sideBySide = abs(p.top - q.top) < ty && abs(p.bottom - q.bottom) < ty &&
                      (abs(p.left - q.right) < tx || abs(p.right - q.left) < tx);
    return stacked || sideBySide;
  });
}

namespace {

bool CloseTo(const rect_str& p, const rect_str& q, int dx, int dy) {
  // Widening p alone on both sides bounds the gap in either direction: with dx 10, p ending at 100
  // reaches q starting at 109 but not at 110.
  return RangeMeets(p.left - dx, p.right + dx, q.left, q.right) && RangeMeets(p.top - dy, p.bottom + dy, q.top, q.bottom);
}

}  // namespace

uint32_t Doc_CombineSelf_dis(rectARRAY* a, int dx, int dy) {
  return MergePasses(a, [&](int i, int j, const int*, const int*) -> int {
    return CloseTo(a->items[i], a->items[j], dx, dy);
  });
}

uint32_t Doc_CombineSelf_dis_Pic(rectARRAY* a, int dx, int dy, rectARRAY* obstacles) {
  if (a->count <= 1) return 0;
  rectARRAY work;
  rectARRAYInit(&work);
  if (!rectARRAY_SetSize(&work, 1)) return DOC_FAILED;
  uint32_t rc = MergePasses(a, [&](int i, int j, const int*, const int*) -> int {
    if (!CloseTo(a->items[i], a->items[j], dx, dy)) return 0;
    // The united rectangle is tried in a one-item list before anything changes. Doc_InterRect
    // empties that list when the union meets an obstacle, so a count of 1 permits the merge.
    work.items[0] = a->items[i];
    Unite(&work.items[0], a->items[j]);
    work.count = 1;
    if (Doc_InterRect(obstacles, &work) != 0) return -1;
    return work.count == 1;
  });
  rectARRAYFree(&work);
  return rc;
}

uint32_t Doc_GetRect(rect_str** out, int* outCount, int* flags, rectARRAY* a) {
  int minL = 32767, minT = 32767, maxR = 0, maxB = 0;
  for (int i = 0; i < a->count; ++i) {
    if (!flags[i]) continue;
    const rect_str& r = a->items[i];
    minL = std::min(minL, r.left);
    minT = std::min(minT, r.top);
    maxR = std::max(maxR, r.right);
    maxB = std::max(maxB, r.bottom);
  }
  // A group no wider than high is clustered by shared columns, a wider one by shared rows, so
  // separate columns or lines within one group stay apart.
  const bool byColumns = maxR - minL <= maxB - minT;
  auto meets = [&](const rect_str& p, const rect_str& q) { return byColumns ? DocColsMeet(p, q) : DocRowsMeet(p, q); };
  while (true) {
    int first = -1;
    for (int i = 0; i < a->count; ++i)
      if (flags[i] == 1) {
        first = i;
        break;
      }
    if (first < 0) return 0;
    // The result grows by one rectangle per cluster. On failure it is freed and nulled here, so
    // the caller has nothing left to release.
    rect_str* grown = (rect_str*)malloc(sizeof(rect_str) * (size_t)(*outCount + 1));
    if (!grown) {
      free(*out);
      *out = nullptr;
      return DOC_FAILED;
    }
    if (*out && *outCount) memcpy(grown, *out, sizeof(rect_str) * (size_t)*outCount);
    free(*out);
    *out = grown;
    rect_str& cluster = grown[*outCount];
    cluster = a->items[first];
    flags[first] = 0;
    bool absorbed = true;
    // Sweeps repeat because growth brings earlier items into reach: by columns, starting from
    // 0-10, the items 20-30 and 8-22 need two sweeps, the first making 0-22 and the second 0-30.
    while (absorbed) {
      absorbed = false;
      for (int i = 0; i < a->count; ++i) {
        if (!flags[i] || !meets(cluster, a->items[i])) continue;
        flags[i] = 0;
        Unite(&cluster, a->items[i]);
        absorbed = true;
      }
    }
    ++*outCount;
  }
}

uint32_t Doc_CombineRect(_doc* doc, rectARRAY* a, int dist, int mode) {
  const int n = a->count;
  if (n == 0) return 0;
  const int limit = mode == 0 ? 4 * doc->dpi / 3 : 4 * doc->dpi / 12;
  // Row g of this n x n table marks the rectangles of group g; exists tells whether the row is in
  // use.
  int* member = (int*)calloc((size_t)n * n, sizeof(int));
  int* exists = NewFlags(n);
  int* fw = NewFlags(n);
  int* fh = NewFlags(n);
  int* cw = NewFlags(n);
  int* ch = NewFlags(n);
  int* cx = NewFlags(n);
  int* cy = NewFlags(n);
  rect_str* out = nullptr;
  int outCount = 0;
  auto release = [&]() {
    free(member);
    free(exists);
    free(fw);
    free(fh);
    free(cw);
    free(ch);
    free(cx);
    free(cy);
  };
  if (!member || !exists || !fw || !fh || !cw || !ch || !cx || !cy) {
    release();
    return DOC_FAILED;
  }
  for (int k = 0; k < n; ++k) {
    const rect_str& r = a->items[k];
    fw[k] = r.right - r.left + 1;
    fh[k] = r.bottom - r.top + 1;
    // A zero marks a side over the limit, 400 pixels in mode 0 at 300 dpi. Such a rectangle
    // matches nothing and ends up in a group of its own.
    cw[k] = fw[k] > limit ? 0 : fw[k];
    ch[k] = fh[k] > limit ? 0 : fh[k];
    cx[k] = (r.left + r.right) / 2;
    cy[k] = (r.top + r.bottom) / 2;
  }
  auto matches = [&](int k, int g) {
    for (int m = 0; m < n; ++m) {
      if (!member[(size_t)g * n + m] || !cw[m] || !ch[m]) continue;
      int H = std::max(ch[k], ch[m]), W = std::max(cw[k], cw[m]);
      int dh = abs(ch[k] - ch[m]), dw = abs(cw[k] - cw[m]);
      bool similar = (dh <= H / 3 && dw <= W / 3) || dh <= dist || dw <= dist;
      int ddx = abs(cx[k] - cx[m]), ddy = abs(cy[k] - cy[m]);
      // Centres must line up within half the larger width and the gap stay below 1.5 heights: two
      // boxes 30 wide and 20 high need ddx < 15 and ddy < 50. The second half swaps the axes.
      bool near = (ddx < W / 2 && ddy < (fh[k] + fh[m]) / 2 + 3 * H / 2) ||
                  (ddy < H / 2 && ddx < (fw[k] + fw[m]) / 2 + 3 * W / 2);
      if (similar && near) return true;
    }
    return false;
  };
  for (int k = 0; k < n; ++k) {
    int target = -1;
    if (cw[k] && ch[k]) {
      for (int g = 0; g < n; ++g) {
        if (!exists[g] || !matches(k, g)) continue;
        if (target < 0) {
          target = g;
          member[(size_t)g * n + k] = 1;
        } else {
          // Rectangle k links groups that were separate until now, so each later match is folded
          // into the first and its row freed for reuse.
          for (int m = 0; m < n; ++m)
            if (member[(size_t)g * n + m]) member[(size_t)target * n + m] = 1;
          memset(member + (size_t)g * n, 0, sizeof(int) * (size_t)n);
          exists[g] = 0;
        }
      }
    }
    if (target < 0) {
      // At most k groups exist before rectangle k is placed, so one of the n rows is free.
      for (int g = 0; g < n; ++g)
        if (!exists[g]) {
          exists[g] = 1;
          member[(size_t)g * n + k] = 1;
          break;
        }
    }
  }
  for (int g = 0; g < n; ++g) {
    if (!exists[g]) continue;
    if (Doc_GetRect(&out, &outCount, member + (size_t)g * n, a) != 0) {
      release();
      return DOC_FAILED;
    }
  }
  release();
  // The old list is released only after every group succeeded, so a failure leaves it untouched.
  // The new order follows the groups, not the input.
  free(a->items);
  a->items = out;
  a->count = a->capacity = outCount;
  return 0;
}

uint32_t Doc_CombineText(_doc* doc, rectARRAY* text, rectARRAY* pictures) {
  if (text->count == 0) return 0;
  const int F = doc->mapFont;
  int nh = 0, nv = 0;
  for (int i = 0; i < text->count; ++i) {
    const rect_str& r = text->items[i];
    if (r.type == 2 && r.bottom - r.top <= 5 * F) ++nh;
    else if (r.type == 3 && r.right - r.left <= 5 * F) ++nv;
  }
  if (nh == 0 && nv == 0) return 0;
  rectARRAY h, v;
  rectARRAYInit(&h);
  rectARRAYInit(&v);
  int* flags = NewFlags(text->count);
  if (!flags || (nh && !rectARRAY_SetSize(&h, nh)) || (nv && !rectARRAY_SetSize(&v, nv))) {
    free(flags);
    rectARRAYFree(&h);
    rectARRAYFree(&v);
    return DOC_FAILED;
  }
  // The conditions must match those of the counting loop, since h and v were sized by it and are
  // filled without a capacity check.
  for (int i = 0; i < text->count; ++i) {
    const rect_str& r = text->items[i];
    if (r.type == 2 && r.bottom - r.top <= 5 * F) {
      h.items[h.count++] = r;
      flags[i] = 1;
    } else if (r.type == 3 && r.right - r.left <= 5 * F) {
      v.items[v.count++] = r;
      flags[i] = 1;
    }
  }
  Compact(text, flags);
  free(flags);
  // Pieces less than 1.5 F apart join, 30 pixels for F = 20, unless the union would meet a
  // picture. Horizontal and vertical pieces are not mixed in this step.
  Doc_CombineSelf_dis_Pic(&h, 3 * F / 2, 3 * F / 2, pictures);
  Doc_CombineSelf_dis_Pic(&v, 3 * F / 2, 3 * F / 2, pictures);
  uint32_t rc = DOC_FAILED;
  // Zero distances limit this last merge to areas that overlap, now whatever their type.
  if (Doc_AddRect(text, &h) == 0 && Doc_AddRect(text, &v) == 0) rc = Doc_CombineSelf(text, 0, 0) == 0 ? 0u : (uint32_t)DOC_FAILED;
  rectARRAYFree(&h);
  rectARRAYFree(&v);
  return rc;
}

uint32_t Doc_apart_Text(rectARRAY* text, rectARRAY* hText, rectARRAY* vText) {
  if (text->count == 0) return 0;
  for (int i = 0; i < text->count; ++i) {
    // Whatever is not type 2 goes to vText.
    rectARRAY* to = text->items[i].type == 2 ? hText : vText;
    if (to->count >= to->capacity) {
      rectARRAY_Increase(to, 5);
      if (!to->items) return DOC_FAILED;
    }
    to->items[to->count++] = text->items[i];
  }
  text->count = 0;
  return 0;
}
