// Classification of the large components before the text is grouped: page-sized drawings, ruled
// tables, pictures, drawings, horizontal and vertical rules and underlines (with the characters
// cut off them), tables framed by two aligned rules, and the rules collected from text-like ruled
// components.
#include <stdint.h>

#include "Doc.h"
#include "linesearch.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "linecross.h"

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }

inline BOOL Meets(const CRect& a, const CRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

BOOL AppendAll(lineARRAY& to, const lineARRAY& from) {
  for (int i = 0; i < from.nNum; i++)
    if (!AppendLineGrowing(to, from.pLine[i])) return 0;
  return 1;
}

// Everything one call holds that must go on every path: the line map, the collected rules and the
// underline pieces not yet adopted by the components.
struct LargeWork {
  Doc* doc;
  LinePair collected;
  BlockIndex* pieces = nullptr;
  int pieceCount = 0;
  explicit LargeWork(Doc* d) : doc(d) {}
  ~LargeWork() {
    delete_hMem(doc->pLineMap);
    doc->nLineMapWidth = 0;
    docseg_free(pieces);
  }
};

// Ink of row y over columns l..r and of column x over rows t..b of the map.
int RowInk(Doc* doc, MAPINFO& m, int y, int l, int r) {
  l = Max(l, 0);
  r = Min(r, m.nWidth - 1);
  if (y < 0 || y >= m.nHeight || l > r) return 0;
  const int at = y * m.nLineBytes;
  return doc->h_len(m, at + (l >> 3), at + (r >> 3), l & 7, r & 7);
}

int ColInk(Doc* doc, MAPINFO& m, int x, int t, int b) {
  t = Max(t, 0);
  b = Min(b, m.nHeight - 1);
  if (x < 0 || x >= m.nWidth || t > b) return 0;
  return doc->v_len(m, t * m.nLineBytes + (x >> 3), x & 7, b - t + 1);
}

// Picture by the shape of a large square-ish component: every inner row and column is inked over
// at least 4 pixels.
bool InkedThroughout(Doc* doc, const CRect& r) {
  MAPINFO& m = doc->PageMap;
  for (int y = r.top + 5; y < r.bottom - 4; y++)
    if (RowInk(doc, m, y, r.left, r.right) < 4) return false;
  for (int x = r.left + 5; x < r.right - 4; x++)
    if (ColInk(doc, m, x, r.top, r.bottom) < 4) return false;
  return true;
}

// The cleaning of the rules of a component that is not a table.
int CleanRules(Doc* doc, LinePair& l) {
  const int f = doc->nFontHeight;
  if (doc->CombineBlackLine(l.h, doc->Font.nH2, 3) || doc->CombineBlackLine(l.v, 3, doc->Font.nH2) ||
      doc->kick_bold_line(l.h, f, 0) || doc->kick_bold_line(l.v, f, 1))
    return DOCSEG_FAILED;
  return DOCSEG_OK;
}

// Whether a picture's rules box it in (nFlag 1).
int BoxedFlag(Doc* doc, const BlockIndex& c, LinePair& l) {
  doc->sort(l.h);
  doc->sort(l.v);
  MAPINFO blockMap = doc->PageMap;
  blockMap.nLeft = c.rect.left;
  blockMap.nRight = c.rect.right;
  blockMap.nTop = c.rect.top;
  blockMap.nBottom = c.rect.bottom;
  const int nh = doc->long_hline(l.h, blockMap), nv = doc->long_vline(l.v, blockMap);
  if (nh >= 2 && nv >= 2) return 1;
  if (nh < 1 || nv < 1 || l.h.nNum == 0 || l.v.nNum == 0) return 0;
  const long long W = c.rect.Width(), H = c.rect.Height();
  const line_str& lastH = l.h.pLine[l.h.nNum - 1];
  const line_str& firstV = l.v.pLine[0];
  const line_str& lastV = l.v.pLine[l.v.nNum - 1];
  const bool boxed = c.rect.bottom - lastH.nCenter <= 7 && lastH.right - lastH.left > 8 * W / 10 &&
                     firstV.nCenter - c.rect.left < 8 && lastV.bottom - lastV.top > 8 * H / 10 &&
                     c.nPixelNum < W * H / 10;
  return boxed ? 1 : 0;
}

// Item 2 of the classification for a component large both ways: a picture (0, its flag in flag),
// a table or drawing (1, done), or DOCSEG_FAILED.
int LargeBothWays(Doc* doc, BlockIndex& c, CNCRec& cnc, CRegionArray& Tables, CRegionArray& Drawings,
                  LargeWork& work, int& flag) {
  const STRU_FONTTYPE& F = doc->Font;
  const long long W = c.rect.Width(), H = c.rect.Height(), P = c.nPixelNum;
  flag = 0;
  if (W * H <= 3 * P || (H <= F.nH6 && W <= F.nH6)) return 0;
  LinePair l;
  if (!l.Init(100)) return DOCSEG_FAILED;
  const int r = doc->GetTable_FromDrawing(c, cnc, l.h, l.v, 0);
  if (r == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
  if (r == 1) {
    const int at = Tables.AddBlock(c, CRegion::TABLE, nullptr);
    if (at < 0 || doc->PickCNCToRegion(*Tables.At(at), cnc, 1, 1) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    return 1;
  }
  if (r == 0) {
    if (Drawings.AddBlock(c, CRegion::DRAWING, nullptr) < 0 || CleanRules(doc, l) != DOCSEG_OK ||
        !AppendAll(work.collected.h, l.h) || !AppendAll(work.collected.v, l.v))
      return DOCSEG_FAILED;
    return 1;
  }
  if (CleanRules(doc, l) != DOCSEG_OK) return DOCSEG_FAILED;
  flag = BoxedFlag(doc, c, l);
  return 0;
}

// Item 3: the checks of a component small in one direction (or after a picture of item 2).
// DOCSEG_OK or DOCSEG_FAILED.
int SmallOneWay(Doc* doc, BlockIndex& c, CRegionArray& Pictures, CRegionArray& HRules, CRegionArray& VRules,
                LargeWork& work) {
  const STRU_FONTTYPE& F = doc->Font;
  const int f = doc->nFontHeight;
  const long long W = c.rect.Width(), H = c.rect.Height(), P = c.nPixelNum;
  const bool wide = W > F.nH5;
  // A rule, or characters standing on an underline, which the rule's region cuts off and hands back.
  // The underline must run across nearly the whole component: the serifs along the foot of a line
  // of text also make a thin band of rows inked over half its width.
  auto underlined = [&]() {
    if (H < 6 || H <= F.nH2_3 || H >= F.nH2) return false;
    BOOL strong = 0;
    const CRect band = UnderlineBand(c, doc, &strong);
    return strong && CarriesCharacters(c, band, F);
  };
  if (wide && (H < F.nH1_2 || underlined()))
    return HRules.AddUnderLineBlock(c, CRegion::HRULE, doc, work.pieces, work.pieceCount, F) < 0 ? DOCSEG_FAILED
                                                                                                 : DOCSEG_OK;
  if (H > F.nH5 && (W < F.nH1_2 || (15 * W < H && (W < F.nH2_3 || (H > F.nH10 && W < F.nH3_2)))))
    return VRules.AddBlock(c, CRegion::VRULE, doc) < 0 ? DOCSEG_FAILED : DOCSEG_OK;
  auto picture = [&]() { return Pictures.AddBlock(c, CRegion::PICTURE, nullptr) >= 0; };
  if (H > F.nH5 && W > F.nH2 && W * H < 3 * P && !picture()) return DOCSEG_FAILED;
  if (wide && H > F.nH2 && W * H < 3 * P && !picture()) return DOCSEG_FAILED;
  const MAPINFO& m = doc->PageMap;
  const bool nearSide =
      c.rect.top < 5 || c.rect.left < 5 || m.nHeight - c.rect.bottom < 5 || m.nWidth - c.rect.right < 5;
  if (8 * W < H && W > f && nearSide && !picture()) return DOCSEG_FAILED;
  if (5 * H < W && H > f && P > 9 * W * H / 10 && !picture()) return DOCSEG_FAILED;
  if (H > F.nH2 && W > F.nH2 && Abs((int)(H - W)) < F.nH3_2) {
    if (P > W * H / 2 || (P > W * H / 3 && InkedThroughout(doc, c.rect))) {
      if (!picture()) return DOCSEG_FAILED;
    }
  }
  return DOCSEG_OK;
}

inline bool RuleAtPageTop(const CRegion& r, const MAPINFO& m) {
  return r.rect.left < 5 && m.nWidth - r.rect.right < 5 && r.rect.top < 5;
}
inline bool RuleAtPageBottom(const CRegion& r, const MAPINFO& m) {
  return r.rect.left < 5 && m.nWidth - r.rect.right < 5 && m.nHeight - r.rect.bottom < 5;
}

// Moves the first component of rule into table (the rule region is emptied); 0 when the table's
// array cannot grow.
BOOL TakeRule(CRegion& table, CRegion& rule) {
  if (rule.Count() == 0) return 1;
  if (!table.AddCnc(rule.Cnc(0))) return 0;
  rule.CNCNoArray.RemoveAll();
  return 1;
}

// Step 4: tables between pairs of aligned horizontal rules.
int TablesBetweenRules(Doc* doc, CNCRec& cnc, CRegionArray& Tables, CRegionArray& HRules) {
  const MAPINFO& m = doc->PageMap;
  const int near = doc->nDpi / 10, f = doc->nFontHeight;
  for (int i = 0; i < HRules.nSize; i++) {
    CRegion& ri = *HRules.At(i);
    if (ri.Count() == 0 || RuleAtPageTop(ri, m)) continue;
    for (int j = HRules.nSize - 1; j > i; j--) {
      CRegion& rj = *HRules.At(j);
      if (rj.Count() == 0 || RuleAtPageBottom(rj, m)) continue;
      if (!(Abs(ri.rect.left - rj.rect.left) < near && Abs(ri.rect.right - rj.rect.right) < near &&
            rj.rect.top - ri.rect.bottom > 2 * f))
        continue;
      const CRect box(ri.rect.left, ri.rect.top, ri.rect.right, rj.rect.bottom);
      if ((long long)box.Width() > 8LL * m.nWidth / 10 && (long long)box.Height() > 8LL * m.nHeight / 10) continue;
      const int r = doc->GetTable_FromLine(cnc, BlockIndex{box, 0, nullptr}, j - i >= 2 ? 1 : 0);
      if (r == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      if (r != 1) continue;
      CRegion* table = NewRegion(box, CRegion::TABLE);
      if (!table) return DOCSEG_FAILED;
      if (Tables.Add(table) < 0) {
        DestroyRegion(table);
        return DOCSEG_FAILED;
      }
      if (!TakeRule(*table, ri) || !TakeRule(*table, rj)) return DOCSEG_FAILED;
      for (int k = i + 1; k < j; k++) {
        CRegion& rk = *HRules.At(k);
        if (Abs(rk.rect.left - ri.rect.left) < near && Abs(rk.rect.right - ri.rect.right) < near &&
            !TakeRule(*table, rk))
          return DOCSEG_FAILED;
      }
      if (doc->PickCNCToRegion(*table, cnc, 1, 1) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      break;
    }
  }
  return DOCSEG_OK;
}

// Step 6: the collected rules as rule regions of records of their own, kept in cnc's rule store.
int RulesFromLines(Doc* doc, CNCRec& cnc, CRegionArray& Tables, CRegionArray& HRules, CRegionArray& VRules,
                   const LinePair& collected) {
  const int n = collected.h.nNum + collected.v.nNum;
  if (n == 0) return DOCSEG_OK;
  BlockIndex* records = cnc.NewLineCNCs(n);
  if (!records) return DOCSEG_FAILED;
  int used = 0;
  for (int pass = 0; pass < 2; pass++) {
    const lineARRAY& lines = pass == 0 ? collected.h : collected.v;
    for (int i = 0; i < lines.nNum; i++) {
      const line_str& l = lines.pLine[i];
      BlockIndex& rec = records[used++];
      rec = BlockIndex{CRect(l.left, l.top, l.right, l.bottom), 0, nullptr};
      if (pass == 0 && doc->nMode == 1) {
        bool meetsTable = false;
        for (int t = 0; t < Tables.nSize && !meetsTable; t++) meetsTable = Meets(rec.rect, Tables.At(t)->rect);
        if (meetsTable) continue;
      }
      const int at = pass == 0 ? HRules.AddBlock(rec, CRegion::HRULE, doc) : VRules.AddBlock(rec, CRegion::VRULE, doc);
      if (at < 0) return DOCSEG_FAILED;
    }
  }
  return DOCSEG_OK;
}

// Step 7 (mode 1): rules split across the page joined, with what lies in the gap between them.
int JoinSplitRules(Doc* doc, CNCRec& cnc, CRegionArray& HRules, CRegionArray& Pictures) {
  const MAPINFO& m = doc->PageMap;
  for (int i = 0; i < HRules.nSize - 1; i++) {
    CRegion& B = *HRules.At(i);
    for (int j = HRules.nSize - 1; j > i; j--) {
      CRegion& A = *HRules.At(j);
      const int aw = A.rect.Width(), bw = B.rect.Width();
      const int d = Max(Abs(A.rect.right - B.rect.left), Abs(A.rect.left - B.rect.right));
      if (!(Abs(A.rect.top - B.rect.top) <= 20 && Abs(A.rect.bottom - B.rect.bottom) <= 20 &&
            Abs(aw - bw) <= doc->nDpi / 3 && d > aw + bw && (long long)d > 2LL * m.nWidth / 3 &&
            B.rect.top < m.nHeight / 2))
        continue;
      const CRect& leftOne = A.rect.left < B.rect.left ? A.rect : B.rect;
      const CRect& rightOne = A.rect.left < B.rect.left ? B.rect : A.rect;
      const int gapLeft = leftOne.right, gapRight = rightOne.left;
      if (B.MergeRegion(A) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      DestroyRegion(&A);
      HRules.RemoveAt(j);
      const CRect gap(gapLeft, B.rect.top, gapRight, B.rect.bottom);
      for (int k = Pictures.nSize - 1; k >= 0; k--) {
        CRegion* p = Pictures.At(k);
        if (!Meets(p->rect, gap)) continue;
        if (B.MergeRegion(*p) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
        DestroyRegion(p);
        Pictures.RemoveAt(k);
      }
      const int total = cnc.nCNCNum + cnc.nAddNum;
      for (int n = 0; n < total; n++) {
        BlockIndex& c = n < cnc.nCNCNum ? cnc.pCNCs[n] : cnc.pAddCNCs[n - cnc.nCNCNum];
        if (c.pRegion || !Meets(c.rect, gap)) continue;
        if (!B.AddCnc(&c)) return DOCSEG_FAILED;
        UnionRect(&B.rect, &c.rect);
      }
      const CRect kept = B.rect;
      if (doc->PickCNCToRegion(B, cnc, 1, 1) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      B.rect = kept;
    }
  }
  return DOCSEG_OK;
}

// Step 8: the free components, then the free adopted pieces, in order of their tops.
int HandOutFree(CNCRec& cnc, CCNCArray& FreeCNCs) {
  for (int i = 0; i < cnc.nCNCNum; i++)
    if (!cnc.pCNCs[i].pRegion && FreeCNCs.Add(&cnc.pCNCs[i]) < 0) return DOCSEG_FAILED;
  int at = 0;
  for (int i = 0; i < cnc.nAddNum; i++) {
    BlockIndex& c = cnc.pAddCNCs[i];
    if (c.pRegion) continue;
    while (at < FreeCNCs.nSize && ((BlockIndex*)FreeCNCs.pData[at])->rect.top <= c.rect.top) at++;
    if (!FreeCNCs.InsertAt(at, &c)) return DOCSEG_FAILED;
    at++;
  }
  return DOCSEG_OK;
}

}  // namespace

int Doc::CutLargeCNC(MAPINFO& CncMap, CNCRec& cnc, CRegionArray& Tables, CRegionArray& Pictures, CCNCArray& FreeCNCs,
                     CRegionArray& HRules, CRegionArray& VRules, CRegionArray& Drawings) {
  LargeWork work(this);
  if (!Create_hMem(CncMap, pLineMap, nLineMapWidth) || !work.collected.Init(100)) return DOCSEG_FAILED;
  const MAPINFO& m = PageMap;
  for (int i = 0; i < cnc.nCNCNum; i++) {
    BlockIndex& c = cnc.pCNCs[i];
    if (c.pRegion) continue;
    const long long W = c.rect.Width(), H = c.rect.Height(), P = c.nPixelNum;
    // A drawing that covers the whole working rectangle: a page frame.
    if (c.rect.left <= m.nLeft + 1 && c.rect.right >= m.nRight - 1 && c.rect.top <= m.nTop + 1 &&
        c.rect.bottom >= m.nBottom - 1 &&
        P >= ((long long)(m.nRight - m.nLeft) + (m.nBottom - m.nTop)) * nDpi) {
      if (Drawings.AddBlock(c, CRegion::DRAWING, nullptr) < 0) return DOCSEG_FAILED;
      continue;
    }
    if (H > Font.nH3 && W > Font.nH3) {
      int flag = 0;
      const int r = LargeBothWays(this, c, cnc, Tables, Drawings, work, flag);
      if (r == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      if (r == 1) continue;
      const int at = Pictures.AddBlock(c, CRegion::PICTURE, nullptr);
      if (at < 0) return DOCSEG_FAILED;
      CRegion* picture = Pictures.At(at);
      if (PickCNCToRegion(*picture, cnc, 0, 1) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      picture->nFlag = flag;
    }
    if (SmallOneWay(this, c, Pictures, HRules, VRules, work) != DOCSEG_OK) return DOCSEG_FAILED;
  }
  // The characters cut off underlines become components of their own.
  if (work.pieceCount > 0) {
    cnc.AddCNCs(work.pieces, work.pieceCount);
    work.pieces = nullptr;
    work.pieceCount = 0;
  }
  for (int i = 0; i < Pictures.nSize; i++)
    if (PickCNCToRegion(*Pictures.At(i), cnc, 1, 1) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
  if (TablesBetweenRules(this, cnc, Tables, HRules) != DOCSEG_OK) return DOCSEG_FAILED;
  delete_hMem(pLineMap);
  nLineMapWidth = 0;
  Tables.PickRegions();
  Pictures.PickRegions();
  HRules.PickRegions();
  VRules.PickRegions();
  if (RulesFromLines(this, cnc, Tables, HRules, VRules, work.collected) != DOCSEG_OK) return DOCSEG_FAILED;
  if (nMode == 1 && JoinSplitRules(this, cnc, HRules, Pictures) != DOCSEG_OK) return DOCSEG_FAILED;
  return HandOutFree(cnc, FreeCNCs);
}
