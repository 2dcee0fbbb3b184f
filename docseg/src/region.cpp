// Regions and region arrays: making regions from components (rule boxes trimmed to their ink,
// characters cut off underlines), merging, moving components between regions, settling overlaps,
// the region's character height and the shape tests.
#include "Region.h"

#include <stdlib.h>
#include <string.h>

#include "alloc.h"

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline long long Area(const CRect& r) { return (long long)r.Width() * r.Height(); }
inline bool Overlap(const tagRECT& a, const tagRECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
inline bool SameRect(const tagRECT& a, const tagRECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool NonText(int kind) { return kind == 3 || (kind >= 6 && kind <= 9); }

// Room for extra more slots, so that a move that follows cannot fail half-way.
BOOL Reserve(_Array& a, int extra) {
  const int free = a.nMaxSize - a.nSize;
  if (free >= extra) return 1;
  return a.Increase(Max(extra - free, a.nGrowBy));
}

// Ink of row y over columns l..r, and of column x over rows t..b, of the page map (0 outside it).
int RowInk(Doc* doc, int y, int l, int r) {
  MAPINFO& m = doc->PageMap;
  l = Max(l, 0);
  r = Min(r, m.nWidth - 1);
  if (y < 0 || y >= m.nHeight || l > r) return 0;
  const int at = y * m.nLineBytes;
  return doc->h_len(m, at + (l >> 3), at + (r >> 3), l & 7, r & 7);
}

int ColInk(Doc* doc, int x, int t, int b) {
  MAPINFO& m = doc->PageMap;
  t = Max(t, 0);
  b = Min(b, m.nHeight - 1);
  if (x < 0 || x >= m.nWidth || t > b) return 0;
  return doc->v_len(m, t * m.nLineBytes + (x >> 3), x & 7, b - t + 1);
}

// Makes a region of box and kind holding c, with the mark, and appends it; its index or -1.
int AppendRegion(CRegionArray& a, const CRect& box, CRegion::ATTRIBUTE kind, BlockIndex& c, int mark) {
  CRegion* r = NewRegion(box, kind);
  if (!r) return -1;
  r->nFlag = mark;
  if (!r->AddCnc(&c)) {
    DestroyRegion(r);
    return -1;
  }
  const int at = a.Add(r);
  // c already points at r here, so the region is undone with DestroyRegion, which clears that link
  // before the memory goes.
  if (at < 0) DestroyRegion(r);
  return at;
}

// The strip of a region's box on the side where the overlap i lies: the thinner of the column and
// row strips reaching through i.
CRect CutOf(const CRect& a, const CRect& i) {
  // For a box 100 wide and 20 high, overlapped in its last 10 columns over the full height, the
  // column strip has area 200 and the row strip 2000, so the column strip is returned; it also
  // wins ties.
  const CRect c1 = i.left - a.left < a.right - i.right ? CRect(a.left, a.top, i.right, a.bottom)
                                                       : CRect(i.left, a.top, a.right, a.bottom);
  const CRect c2 = i.top - a.top < a.bottom - i.bottom ? CRect(a.left, a.top, a.right, i.bottom)
                                                       : CRect(a.left, i.top, a.right, a.bottom);
  return Area(c2) < Area(c1) ? c2 : c1;
}

}  // namespace

// ---- the region record ----

CRegion::CRegion(const CRect& r, ATTRIBUTE kind)
    : rect(r), CNCNoArray(16, 16), attribute(kind), nCharHeight(0), nLineNum(1), nLineGap(0), nCrossGap(0),
      nFlag(0) {}

CRegion* NewRegion(const CRect& r, CRegion::ATTRIBUTE kind) { return docseg_new<CRegion>(r, kind); }

void DestroyRegion(CRegion* region) {
  if (!region) return;
  // Components outlive the region. Only links that still name it are cleared, so a component that
  // has since joined another region keeps its new owner.
  for (int i = 0; i < region->Count(); i++)
    if (region->Cnc(i)->pRegion == region) region->Cnc(i)->pRegion = nullptr;
  docseg_delete(region);
}

// The link changes only once the slot is secured, so a failed add leaves the old owner in place.
// Neither rect nor the former owner's list is touched: callers widen the box and clear the old
// list themselves.
BOOL CRegion::AddCnc(BlockIndex* c) {
  if (CNCNoArray.Add(c) < 0) return 0;
  c->pRegion = this;
  return 1;
}

void CRegion::ReadAttr(CRegion& src) {
  attribute = src.attribute;
  nCharHeight = src.nCharHeight;
  nLineNum = src.nLineNum;
  nLineGap = src.nLineGap;
  nCrossGap = src.nCrossGap;
  nFlag = src.nFlag;
}

int CRegion::MergeRegion(CRegion& other) {
  if (other.Count() == 0 || &other == this) return 0;
  // Room is made before anything changes, so on failure both regions are intact and the adds below
  // cannot fail. Afterwards other survives as an empty region with its old box, which is why
  // callers test Count() before using rect.
  if (!Reserve(CNCNoArray, other.Count())) return DOCSEG_FAILED;
  ::UnionRect(&rect, &other.rect);
  for (int i = 0; i < other.Count(); i++) AddCnc(other.Cnc(i));
  other.CNCNoArray.RemoveAll();
  return 1;
}

CRect CRegion::CalRect() {
  if (Count() == 0) return CRect(0, 0, 0, 0);
  CRect u = Cnc(0)->rect;
  for (int i = 1; i < Count(); i++) ::UnionRect(&u, &Cnc(i)->rect);
  return u;
}

// An emptied region keeps its last box; the 0 returned is the sign that nothing is left.
int CRegion::UnionRect() {
  if (Count() == 0) return 0;
  rect = CalRect();
  return 1;
}

// Moves each component that overlaps r at all, even by one pixel, and returns 1 while this region
// still holds components, 0 once it is empty. Without recompute, rect stays at its old size.
int CRegion::SubtractToOther(CRegion& other, CRect& r, int recompute) {
  if (&other != this) {
    int moving = 0;
    for (int i = 0; i < Count(); i++) moving += Overlap(Cnc(i)->rect, r);
    if (moving && !Reserve(other.CNCNoArray, moving)) return DOCSEG_FAILED;
    for (int i = Count() - 1; i >= 0; i--) {
      BlockIndex* c = Cnc(i);
      if (!Overlap(c->rect, r)) continue;
      // The box of an empty region may be a dummy at the origin; joining it would stretch the
      // result to the page corner, so the first component sets the box outright.
      if (other.Count() == 0) other.rect = c->rect;
      else ::UnionRect(&other.rect, &c->rect);
      other.AddCnc(c);
      CNCNoArray.pData[i] = nullptr;
    }
    int kept = 0;
    for (int i = 0; i < Count(); i++)
      if (CNCNoArray.pData[i]) CNCNoArray.pData[kept++] = CNCNoArray.pData[i];
    CNCNoArray.nSize = kept;
    CNCNoArray.CompressMem();
  }
  if (recompute) return UnionRect();
  return Count() > 0 ? 1 : 0;
}

int CRegion::CombineInterText(CRegion& b, int mode) {
  CRect i;
  if (!::IntersectRect(i, rect, b.rect)) return 0;
  CRect cutA = CutOf(rect, i), cutB = CutOf(b.rect, i);
  // The mode shifts who gives way. With strips of 90 for this region and 100 for b, mode 0 makes
  // this region lose its strip (90 < 100), while mode 1 makes b lose (90 is not under 80). In mode
  // 2 this region loses anything under 120.
  const int k = mode == 1 ? 8 : mode == 2 ? 12 : 10;
  if (Area(cutA) < Area(cutB) * k / 10) {
    const int r = SubtractToOther(b, cutA, 1);
    return r == DOCSEG_FAILED ? r : 2;
  }
  const int r = b.SubtractToOther(*this, cutB, 1);
  return r == DOCSEG_FAILED ? r : 1;
}

int CRegion::SetRegionFont(STRU_FONTTYPE font) {
  const int n = Count();
  if (n == 0) return 0;
  // At least 2, so that the bins h - 2 and k - 2 never go below index 0.
  const int lo = Max(font.nH1_2, 2);
  if (n < 150) {
    // Weighted histogram; heights outside its range only count by their maximum.
    const int bins = n < 20 ? 255 : 150, hiH = n < 20 ? 251 : 148, hiPeak = n < 20 ? 250 : 147;
    int hist[255] = {0};
    int tallest = 0;
    for (int i = 0; i < n; i++) {
      const int h = Cnc(i)->rect.Height();
      if (h >= lo && h < hiH) {
        // Each height votes 1, 2, 4, 2, 1 around itself. Heights 20, 21 and 21 give bin 20 a total
        // of 8, bin 21 a total of 10 and bin 22 a total of 5, so 21 wins.
        hist[h - 2] += 1;
        hist[h - 1] += 2;
        hist[h] += 4;
        hist[h + 1] += 2;
        hist[h + 2] += 1;
      } else if (h > tallest) {
        tallest = h;
      }
    }
    (void)bins;
    int peak = 0, value = 0;
    for (int k = lo; k <= hiPeak; k++)
      if (hist[k] >= value) {
        value = hist[k];
        peak = k;
      }
    nCharHeight = value < 1 ? tallest : peak;
    return 1;
  }
  int c[150] = {0};
  for (int i = 0; i < n; i++) {
    const int h = Cnc(i)->rect.Height();
    if (h >= lo && h < 148) c[h]++;
  }
  int peak = 147, value = -1;
  // The same weights, applied while reading plain counts; k + 2 reaches 149, the last slot. If no
  // height was in range, the sums are all 0 and the result is 147.
  for (int k = lo; k <= 147; k++) {
    const int s = c[k - 2] + 2 * c[k - 1] + 4 * c[k] + 2 * c[k + 1] + c[k + 2];
    if (s >= value) {
      value = s;
      peak = k;
    }
  }
  nCharHeight = peak;
  return 1;
}

BOOL CRegion::IsRegularText(STRU_FONTTYPE font, int d) {
  if (d != 1 && d != 2) return 0;
  // Needs nCharHeight set beforehand. An unknown gap (0) is taken as four fifths of it: with c =
  // 20 the pitch is 36, so an extent of 150 makes 4 lines and the region passes if it is longer
  // than 100.
  const int c = nCharHeight, g = nLineGap ? nLineGap : 4 * c / 5;
  const int extent = d == 1 ? rect.Height() : rect.Width();
  const int length = d == 1 ? rect.Width() : rect.Height();
  const int lines = c + g ? extent / (c + g) : 0;
  return (lines >= 3 && length > 5 * c) || length > Min(2 * font.nH10, 15 * c) ? 1 : 0;
}

BOOL CRegion::IsSingleLine(int d, STRU_FONTTYPE font) {
  if (d != 1 && d != 2) return 0;
  const int extent = d == 1 ? rect.Height() : rect.Width();
  const int pitch = font.nH1 + (nLineGap ? nLineGap : font.nH1_2);
  // With nH1 30, nH1_2 15 and no gap known the pitch is 45: an extent of 89 is one line, 90 is
  // two.
  return extent / (pitch > 0 ? pitch : 1) < 2 ? 1 : 0;
}

// Any one of the tests is enough. Both regions need nCharHeight and nLineNum beforehand. Several
// limits come from this region's character height and gap, so swapping the two can change the
// answer.
BOOL CRegion::IsHTileBlock(CRegion& b, STRU_FONTTYPE font) {
  const int wA = rect.Width(), hA = rect.Height(), wB = b.rect.Width(), hB = b.rect.Height();
  const int cA = nCharHeight, cB = b.nCharHeight;
  const bool sameWidth = 4 * wB / 5 < wA && wA < 5 * wB / 4;
  if (sameWidth && 4 * hB / 5 < hA && hA < 5 * hB / 4 && hA > 8 * cA) return 1;
  if (Abs(wA - wB) < font.nH1_2 && hA > 5 * cA && Abs(hA - hB) < 2 * nLineGap + font.nH3 && Count() >= 81 &&
      b.Count() >= 81)
    return 1;
  if (Abs(rect.top - b.rect.top) < 2 * cA / 3 && sameWidth) return 1;
  if (Abs(rect.top - b.rect.top) < cA / 2 && Abs(rect.bottom - b.rect.bottom) < cA / 2 &&
      Abs(nLineNum - b.nLineNum) <= 1 && nLineNum >= 4 && 2 * cB / 3 < cA && cA < 3 * cB / 2 && wA > 3 * cA &&
      wB > 3 * cA)
    return 1;
  return 0;
}

int CRegion::CombineInterCNC() {
  const int n = Count();
  if (n < 2) return DOCSEG_OK;
  unsigned char* marked = (unsigned char*)docseg_calloc((size_t)n, 1);
  if (!marked) return DOCSEG_FAILED;
  for (int i = 0; i < n; i++) {
    if (marked[i]) continue;
    BlockIndex* a = Cnc(i);
    for (int j = 0; j < n; j++) {
      if (j == i || marked[j]) continue;
      BlockIndex* b = Cnc(j);
      // a's box grows as it absorbs, so one pass can follow a chain: columns 0..10, 8..20 and
      // 18..30 on the same rows become 0..20 and then 0..30.
      if (!Overlap(a->rect, b->rect)) continue;
      ::UnionRect(&a->rect, &b->rect);
      if (b->nPixelNum > a->nPixelNum) a->nPixelNum = b->nPixelNum;
      marked[j] = 1;
    }
  }
  int kept = 0;
  for (int i = 0; i < n; i++) {
    if (marked[i]) {
      // Dropped from the region: no link to it survives.
      if (Cnc(i)->pRegion == this) Cnc(i)->pRegion = nullptr;
      continue;
    }
    CNCNoArray.pData[kept++] = CNCNoArray.pData[i];
  }
  CNCNoArray.nSize = kept;
  CNCNoArray.CompressMem();
  docseg_free(marked);
  return DOCSEG_OK;
}

BOOL CRegion::IsCornerDust(int d, CRect& page, STRU_FONTTYPE font) {
  if (d == 1) {
    const bool edge = Abs(rect.left - page.left) <= 1 || Abs(rect.right - page.right) <= 1;
    return edge && rect.Width() < font.nH3_2 ? 1 : 0;
  }
  if (d == 2) {
    const bool edge = Abs(rect.top - page.top) <= 1 || Abs(rect.bottom - page.bottom) <= 1;
    if (!edge) return 0;
    const int h = rect.Height(), w = rect.Width();
    return h < font.nH3_2 || (5 * h < w && h < font.nH2) ? 1 : 0;
  }
  return 0;
}

BOOL CRegion::IsLittleNoise(STRU_FONTTYPE font) {
  // Rules are thin by nature and could fall under the size test below, so they are exempt. One
  // component over the limits saves a region; a region without components counts as noise.
  if (attribute == HRULE || attribute == VRULE) return 0;
  for (int i = 0; i < Count(); i++) {
    const int w = Cnc(i)->rect.Width(), h = Cnc(i)->rect.Height();
    if ((w > font.nH1_2 && h > font.nH1_3) || (w > font.nH1_3 && h > font.nH1_2)) return 0;
  }
  return 1;
}

// The result is a direction, 1 for horizontal and 2 for vertical, or 0 for no text; one failing
// component rejects the region.
int CRegion::IsText(Doc* doc, STRU_FONTTYPE font) {
  const int n = Count();
  if (n < 1 || n > 3) return 0;
  for (int i = 0; i < n; i++) {
    const CRect& r = Cnc(i)->rect;
    if (r.Height() < font.nH1_3 && r.Width() < font.nH1_3) return 0;
    if (!doc->CheckIfChar(r)) return 0;
  }
  if (attribute == HTEXT) return 1;
  if (attribute == VTEXT) return 2;
  if (n == 1) return 1;
  return rect.Height() < rect.Width() ? 1 : 2;
}

// ---- the region array ----

CRegionArray::~CRegionArray() {
  // The components may be gone already when the array is destroyed at the end of a page: only the
  // regions themselves are released here.
  for (int i = 0; i < nSize; i++) docseg_delete(At(i));
}

int CRegionArray::AddBlock(BlockIndex& c, CRegion::ATTRIBUTE kind, Doc* doc) {
  CRect box = c.rect;
  // A rule's box shrinks to the first and last lines inked over more than half its length.
  auto trim = [](int& lo, int& hi, int half, auto ink) {
    for (int i = lo; i <= hi; i++)
      if (ink(i) > half) {
        lo = i;
        break;
      }
    for (int i = hi; i >= lo; i--)
      if (ink(i) > half) {
        hi = i;
        break;
      }
  };
  if (kind == CRegion::HRULE && box.Height() >= 6)
    trim(box.top, box.bottom, box.Width() / 2, [&](int y) { return RowInk(doc, y, box.left, box.right); });
  else if (kind == CRegion::VRULE && box.Width() >= 6)
    trim(box.left, box.right, box.Height() / 2, [&](int x) { return ColInk(doc, x, box.top, box.bottom); });
  // Only the region's box was trimmed; the component keeps its full rectangle, so a later
  // UnionRect would bring the full box back.
  return AppendRegion(*this, box, kind, c, 0);
}

CRect UnderlineBand(const BlockIndex& c, Doc* doc, BOOL* strong) {
  const CRect& cr = c.rect;
  const int w = cr.Width();
  int weakTop = -1, strongTop = -1, weakBottom = -1, strongBottom = -1;
  // The scans run on past weak rows until a strong one turns up. With w = 100 a weak row has more
  // than 50 inked pixels, a strong one more than 80.
  for (int y = cr.top; y <= cr.bottom && strongTop < 0; y++) {
    const long long ink = RowInk(doc, y, cr.left, cr.right);
    if (ink > w / 2 && weakTop < 0) weakTop = y;
    if (ink > 4 * w / 5) strongTop = y;
  }
  for (int y = cr.bottom; y >= cr.top && strongBottom < 0; y--) {
    const long long ink = RowInk(doc, y, cr.left, cr.right);
    if (ink > w / 2 && weakBottom < 0) weakBottom = y;
    if (ink > 4 * w / 5) strongBottom = y;
  }
  if (strong) *strong = strongTop >= 0;
  CRect band = cr;
  // A strong row seen from above is also seen from below, so both ends rest on the same kind of
  // row and top never passes bottom.
  band.top = strongTop >= 0 ? strongTop : weakTop >= 0 ? weakTop : cr.top;
  band.bottom = strongBottom >= 0 ? strongBottom : weakBottom >= 0 ? weakBottom : cr.bottom;
  return band;
}

BOOL CarriesCharacters(const BlockIndex& c, const CRect& band, STRU_FONTTYPE font) {
  const CRect& cr = c.rect;
  const int h = cr.Height();
  return font.nH2_3 < h && h < font.nH2 && cr.bottom - band.bottom < 5 && band.Height() < font.nH1_3 &&
         c.nPixelNum < (long long)h * cr.Width() / 2;
}

int CRegionArray::AddUnderLineBlock(BlockIndex& c, CRegion::ATTRIBUTE kind, Doc* doc, BlockIndex*& pieces, int& n,
                                    STRU_FONTTYPE font) {
  CRect box = c.rect;
  int mark = 0;
  if (kind == CRegion::HRULE && box.Height() >= 6) {
    const CRect& cr = c.rect;
    box = UnderlineBand(c, doc);
    if (CarriesCharacters(c, box, font)) {
      // The cut stops three rows above the band, but at cr.top + 1 at the earliest: with cr.top
      // 100, a band at 130 gives 127 and one at 102 gives 101.
      const int b = box.top - 3 > cr.top ? box.top - 3 : cr.top + 1;
      int count = 0;
      BlockIndex* cut = CutUnderlineCNC(CRect(cr.left, cr.top, cr.right, b), count, doc, font);
      if (cut) {
        // The array is replaced by a longer copy, so pointers into the old one are dead after
        // docseg_free. Links to regions are cleared in the copies, and the pieces must not be held
        // by a region yet.
        BlockIndex* grown = (BlockIndex*)docseg_malloc(sizeof(BlockIndex) * ((size_t)n + count));
        if (grown) {
          for (int i = 0; i < n; i++) {
            grown[i] = pieces[i];
            grown[i].pRegion = nullptr;
          }
          memcpy(grown + n, cut, sizeof(BlockIndex) * count);
          docseg_free(pieces);
          pieces = grown;
          n += count;
          mark = 1;
        } else {
          doc->nOutOfMemory = DOCSEG_FAILED;
        }
      } else if (count == 0) {
        // Zero pieces without an error is a finished cut, so the region is marked too.
        mark = 1;
      } else {
        doc->nOutOfMemory = DOCSEG_FAILED;
      }
      // Out of memory (count DOCSEG_FAILED, or no room for the pieces): nothing is cut and the
      // characters stay in the rule's component; the page's call fails rather than hand back a page
      // without them.
      docseg_free(cut);
    }
  }
  return AppendRegion(*this, box, kind, c, mark);
}

// Null with count 0 means no pieces; null with DOCSEG_FAILED means no memory or a failed
// recognition. A returned array belongs to the caller, who frees it with docseg_free.
BlockIndex* CRegionArray::CutUnderlineCNC(CRect box, int& count, Doc* doc, STRU_FONTTYPE font) {
  count = 0;
  MAPINFO& m = doc->PageMap;
  // Widened to whole bytes so that rows can be copied without shifting: 13..42 becomes 8..47, 40
  // pixels or 5 bytes a row.
  box.left = Max(box.left, 0) & ~7;
  box.right = Min(box.right, m.nWidth - 1) | 7;
  box.top = Max(box.top, 0);
  box.bottom = Min(box.bottom, m.nHeight - 1);
  if (!m.pBits || box.right < box.left || box.bottom < box.top) return nullptr;
  const int w = box.Width() + 1, h = box.Height() + 1, lb = w / 8;
  uint8_t* img = (uint8_t*)docseg_calloc((size_t)lb * h, 1);
  if (!img) {
    count = DOCSEG_FAILED;
    return nullptr;
  }
  // Rounding up may pass the end of the map's row; the copy stops there and the rest of the row
  // stays 0 from calloc.
  const int firstByte = box.left / 8, bytes = Min(lb, m.nLineBytes - firstByte);
  for (int y = 0; y < h; y++) memcpy(img + (size_t)y * lb, m.pBits + (size_t)(box.top + y) * m.nLineBytes + firstByte, bytes);
  CNCRec rec;
  const int ok = rec.CreateNCRec(img, w, h) && rec.RecNameCard();
  docseg_free(img);
  if (!ok) {
    count = DOCSEG_FAILED;
    return nullptr;
  }
  int pieces = 0;
  for (int i = 0; i < rec.nCNCNum; i++) {
    BlockIndex c = rec.pCNCs[i];
    // The recognition worked in the copy, whose origin is the widened box.left and box.top; with
    // left 8, column 5 is page column 13.
    c.rect.left += box.left;
    c.rect.right += box.left;
    c.rect.top += box.top;
    c.rect.bottom += box.top;
    c.pRegion = nullptr;
    const int cw = c.rect.Width(), ch = c.rect.Height();
    if (font.nH1_3 < cw && cw < font.nH2 && font.nH1_3 < ch && ch < font.nH2 &&
        c.nPixelNum < (long long)cw * ch * 10 / 6)
      rec.pCNCs[pieces++] = c;
  }
  if (pieces == 0) return nullptr;
  count = pieces;
  BlockIndex* out = rec.pCNCs;
  rec.pCNCs = nullptr;
  rec.nCNCNum = 0;
  return out;
}

// Frees the regions emptied by merges and moves; indices into the array and pointers to those
// regions held elsewhere stop being valid.
int CRegionArray::PickRegions() {
  int kept = 0;
  for (int i = 0; i < nSize; i++) {
    if (At(i)->Count() == 0) DestroyRegion(At(i));
    else pData[kept++] = pData[i];
  }
  nSize = kept;
  CompressMem();
  return 0;
}

int CRegionArray::PickLittleNoise(STRU_FONTTYPE font) {
  int any = 0;
  // Runs backward so that RemoveAt shifts only regions already seen.
  for (int i = nSize - 1; i >= 0; i--) {
    if (!At(i)->IsLittleNoise(font)) continue;
    DestroyRegion(At(i));
    RemoveAt(i);
    any = 1;
  }
  return any;
}

int CRegionArray::CombineIntersect() {
  int any = 0;
  for (int i = 0; i < nSize; i++) {
    CRegion* a = At(i);
    if (!a->Count()) continue;
    for (int j = i + 1; j < nSize; j++) {
      CRegion* b = At(j);
      if (!b->Count() || !Overlap(a->rect, b->rect)) continue;
      // Later regions are tested against the grown box of a. Absorbed ones stay in the array,
      // empty, until PickRegions is called.
      const int r = a->MergeRegion(*b);
      if (r == DOCSEG_FAILED) return r;
      any |= r;
    }
  }
  return any;
}

// Overlaps between the two arrays are settled first, with mode; those inside each array follow
// with mode 0. Emptied regions stay in place until the end so that the loops' indices hold, and
// they are still there after a failure.
int CRegionArray::CombineInterText(CRegionArray& other, int mode) {
  int any = 0;
  auto settle = [&any](CRegion* a, CRegion* b, int m) -> int {
    if (!a->Count() || !b->Count()) return DOCSEG_OK;
    const int r = a->CombineInterText(*b, m);
    if (r == DOCSEG_FAILED) return r;
    if (r) any = 1;
    return DOCSEG_OK;
  };
  for (int i = 0; i < nSize; i++)
    for (int j = 0; j < other.nSize; j++)
      if (settle(At(i), other.At(j), mode) == DOCSEG_FAILED) return DOCSEG_FAILED;
  for (CRegionArray* arr : {this, &other})
    for (int i = 0; i < arr->nSize; i++)
      for (int j = i + 1; j < arr->nSize; j++)
        if (settle(arr->At(i), arr->At(j), 0) == DOCSEG_FAILED) return DOCSEG_FAILED;
  PickRegions();
  other.PickRegions();
  return any;
}

int CRegionArray::CombineSameLine(CRegionArray& pictures, CRegionArray& tables, CRegionArray& unused) {
  (void)unused;
  int any = 0;
  for (int i = 0; i + 1 < nSize; i++) {
    CRegion* a = At(i);
    if (!a->Count()) continue;
    for (int j = i + 1; j < nSize; j++) {
      CRegion* b = At(j);
      if (!b->Count() || b->rect.bottom < a->rect.top || a->rect.bottom < b->rect.top) continue;
      const int top = Min(a->rect.top, b->rect.top), bottom = Max(a->rect.bottom, b->rect.bottom);
      bool blocked = false;
      // A picture or table that meets the joint rows blocks the merge, wherever it lies sideways:
      // rows 10..30 and 25..50 span 10..50, so a picture on rows 45..200 keeps them apart.
      for (CRegionArray* arr : {&pictures, &tables})
        for (int k = 0; k < arr->nSize && !blocked; k++)
          blocked = arr->At(k)->rect.bottom >= top && arr->At(k)->rect.top <= bottom;
      if (blocked) continue;
      const int r = a->MergeRegion(*b);
      if (r == DOCSEG_FAILED) return r;
      any |= r;
    }
  }
  PickRegions();
  return any;
}

// ---- the page record's region operations ----

int Doc::MergeCharacter(BlockIndex& a, BlockIndex& b, CRegionArray& regions, int minOverlap, int maxSideGap,
                        int minSideOverlap, int maxStackGap) {
  CRegion* ra = a.pRegion;
  CRegion* rb = b.pRegion;
  if (ra == rb) {
    // Two components without a region also compare equal, and they go on to the tests.
    if (ra) return 0;
  } else if ((ra && NonText(ra->attribute)) || (rb && NonText(rb->attribute))) {
    return 0;
  }
  const int wa = a.rect.Width(), ha = a.rect.Height(), wb = b.rect.Width(), hb = b.rect.Height();
  const BlockIndex& u = a.rect.top < b.rect.top ? a : b;
  const BlockIndex& l = &u == &a ? b : a;
  const int overlap = u.rect.bottom - l.rect.top;
  // For boxes side by side, span runs from the first left edge to the last right edge: columns
  // 0..20 and 25..45 give 45 against wa + wb = 40, so maxSideGap must exceed the gap of 5.
  const int span = Max(Abs(l.rect.right - u.rect.left), Abs(u.rect.right - l.rect.left));
  if (!((overlap > minOverlap && span < wa + wb + maxSideGap) ||
        (l.rect.top - u.rect.bottom < maxStackGap && span < wa + wb - minSideOverlap)))
    return 0;
  const STRU_FONTTYPE& f = Font;
  if ((wa > f.nH1_2 && ha > f.nH4_5 && hb > 3 * ha / 2) || (wb > f.nH1_2 && hb > f.nH4_5 && ha > 3 * hb / 2) ||
      (wa < f.nH1_2 && ha > f.nH3) || (wb < f.nH1_2 && hb > f.nH3) || (ha < f.nH1_2 && wa > f.nH3) ||
      (hb < f.nH1_2 && wb > f.nH3))
    return 0;
  if (!ra && !rb) {
    CRect box = a.rect;
    ::UnionRect(&box, &b.rect);
    CRegion* r = NewRegion(box, CRegion::PLAIN);
    if (!r) return DOCSEG_FAILED;
    if (!r->AddCnc(&a) || !r->AddCnc(&b) || regions.Add(r) < 0) {
      DestroyRegion(r);
      return DOCSEG_FAILED;
    }
    return 1;
  }
  if (!ra || !rb) {
    CRegion* owner = ra ? ra : rb;
    BlockIndex& joining = ra ? b : a;
    if (!owner->AddCnc(&joining)) return DOCSEG_FAILED;
    ::UnionRect(&owner->rect, &joining.rect);
    return 1;
  }
  // The smaller region moves so that fewer components are relinked; on a tie ra moves. It stays in
  // its array, empty.
  CRegion* absorbed = ra->Count() <= rb->Count() ? ra : rb;
  CRegion* absorbing = absorbed == ra ? rb : ra;
  return absorbing->MergeRegion(*absorbed) == DOCSEG_FAILED ? DOCSEG_FAILED : 1;
}

int Doc::PickCNCs(CCNCArray& cncs) {
  int kept = 0;
  // Only pointers leave the list; the components live on in their regions, and the others keep
  // their order.
  for (int i = 0; i < cncs.nSize; i++)
    if (!((BlockIndex*)cncs.pData[i])->pRegion) cncs.pData[kept++] = cncs.pData[i];
  cncs.nSize = kept;
  cncs.CompressMem();
  return 0;
}

int Doc::PickCNCToRegion(CRegion& r, CNCRec& cnc, int partial, int takeNonText) {
  if (r.Count() == 0) return 0;
  if (cnc.nCNCNum + cnc.nAddNum == 0) return 1;
  bool partly = false;
  const int total = cnc.nCNCNum + cnc.nAddNum;
  for (int n = 0; n < total; n++) {
    BlockIndex& c = n < cnc.nCNCNum ? cnc.pCNCs[n] : cnc.pAddCNCs[n - cnc.nCNCNum];
    // The break relies on components coming in order of their top edges. The limit is read afresh
    // each round because r grows as it takes components in.
    if ((long long)r.rect.bottom + nFontHeight < c.rect.top) break;
    CRegion* owner = c.pRegion;
    if (owner == &r) continue;
    // An owned component is judged by its owner's whole box, since the owner joins entire or not
    // at all.
    CRect box = owner && owner->Count() ? owner->rect : c.rect;
    CRect inter;
    if (!::IntersectRect(inter, box, r.rect)) continue;
    const bool whole = SameRect(inter, box);
    if (!partial && !whole) continue;
    // Set before the kind is looked at, so a refused table can still make the result 2.
    if (partial && !whole) partly = true;
    if (!owner) {
      if (!r.AddCnc(&c)) return DOCSEG_FAILED;
      ::UnionRect(&r.rect, &c.rect);
      continue;
    }
    const int kind = owner->attribute;
    if (kind == CRegion::TABLE || kind == CRegion::DRAWING) continue;
    if (kind == CRegion::PICTURE && !takeNonText) continue;
    if (kind == CRegion::HRULE || kind == CRegion::VRULE) {
      if (!takeNonText) continue;
      // A picture takes a rule only if this component lies wholly in its box, even in partial
      // mode.
      if (r.attribute == CRegion::PICTURE && !r.rect.ContainRect(&c.rect)) continue;
    }
    // The merge relinks the owner's components to r, so when the loop meets the rest of them,
    // owner == &r skips them.
    if (r.MergeRegion(*owner) == DOCSEG_FAILED) return DOCSEG_FAILED;
  }
  return partial && partly ? 2 : 1;
}
