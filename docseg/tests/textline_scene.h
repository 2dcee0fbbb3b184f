// Synthetic text-line scenes for the line arrays: glyph boxes made components (they stay in place
// in a deque) and gathered into regions that belong to the arrays they are made in.
#ifndef DOCSEG_TESTS_TEXTLINE_SCENE_H
#define DOCSEG_TESTS_TEXTLINE_SCENE_H

#include <deque>

#include "NCRec.h"
#include "Region.h"

struct LineScene {
  std::deque<BlockIndex> comps;
  CRegionArray text, drawings, tables, pictures, hrules, vrules, hlist, vlist;

  // A region of n glyphs w x h at pitch (w + gapX, h + gapY) from (x, y): a row when gapY is 0 and
  // gapX not, a column when gapX is 0 and gapY not; nx x ny glyphs in general.
  CRegion* Glyphs(CRegionArray& into, int x, int y, int nx, int ny, int w, int h, int gapX, int gapY,
                  CRegion::ATTRIBUTE kind) {
    CRegion* r = NewRegion(CRect(x, y, x, y), kind);
    for (int j = 0; j < ny; j++)
      for (int k = 0; k < nx; k++) {
        const int l = x + k * (w + gapX), t = y + j * (h + gapY);
        comps.push_back(BlockIndex{CRect(l, t, l + w - 1, t + h - 1), (int64_t)w * h, nullptr});
        r->AddCnc(&comps.back());
      }
    r->UnionRect();
    into.Add(r);
    return r;
  }
  CRegion* Row(CRegionArray& into, int x, int y, int n, int h = 20, int w = 14, int gap = 4) {
    return Glyphs(into, x, y, n, 1, w, h, gap, 0, CRegion::HTEXT);
  }
  CRegion* Column(CRegionArray& into, int x, int y, int n, int w = 20, int h = 20, int gap = 4) {
    return Glyphs(into, x, y, 1, n, w, h, 0, gap, CRegion::VTEXT);
  }
  // Live regions (with components) of an array.
  template <class A>
  static int Live(const A& a) {
    int n = 0;
    for (int i = 0; i < a.GetSize(); i++) n += ((CRegion*)a.pData[i])->Count() > 0;
    return n;
  }
  // Every component held by a region names it.
  bool Consistent() {
    for (BlockIndex& c : comps) {
      if (!c.pRegion) continue;
      bool in = false;
      for (int k = 0; k < c.pRegion->Count(); k++) in = in || c.pRegion->Cnc(k) == &c;
      if (!in) return false;
    }
    return true;
  }
};

#endif
