// Text regions against the pictures and tables they overlap: the overlapping components handed to
// the non-text region, the band of a line over a picture cut away, small plain pieces near a
// non-text region absorbed.
#include "Region.h"
#include "alloc.h"
#include "hText.h"
#include "vText.h"

namespace {

// The common part of two regions that both have components; false when there is none.
bool Overlap(CRegion& a, CRegion& b, CRect& common) {
  if (a.Count() == 0 || b.Count() == 0) return false;
  return ::IntersectRect(common, a.rect, b.rect) != 0;
}

// Splits the rest of a line that lost a band, alone in an array of its own direction.
template <class Lines>
int SplitAlone(CRegion& line, CRegionArray& out, STRU_FONTTYPE font) {
  Lines lines;
  if (lines.Add(&line) < 0) return DOCSEG_FAILED;
  const int r = lines.SplitRegion(out, font);
  lines.RemoveAll();  // the line stays with the array it came from
  return r == (int)DOCSEG_FAILED ? r : 0;
}

}  // namespace

int CRegion::SubtractInterNoneText(CRegion& other) {
  CRect r;
  if (!Overlap(*this, other, r)) return 0;
  bool whole = true;
  if (attribute == HTEXT) {
    r.top = rect.top;
    r.bottom = rect.bottom;
    // Only a non-text region that reaches one end of the line takes part of it.
    whole = r.left != rect.left && r.right != rect.right;
  } else if (attribute == VTEXT) {
    r.left = rect.left;
    r.right = rect.right;
    whole = r.top != rect.top && r.bottom != rect.bottom;
  }
  const int moved = whole ? other.MergeRegion(*this) : SubtractToOther(other, r, 1);
  return moved == (int)DOCSEG_FAILED ? moved : 1;
}

int CRegion::IntersectPicture(CRegion& picture, CRegionArray& out, STRU_FONTTYPE font) {
  CRect r;
  if (!Overlap(*this, picture, r)) return 0;
  // A line loses the band from the overlap to whichever of its edges the overlap lies nearer.
  CRect band = r;
  if (attribute == HTEXT) {
    band.left = rect.left;
    band.right = rect.right;
    if (rect.bottom - r.top < r.bottom - rect.top) band.bottom = rect.bottom;
    else band.top = rect.top;
  } else if (attribute == VTEXT) {
    band.top = rect.top;
    band.bottom = rect.bottom;
    if (rect.right - r.left < r.right - rect.left) band.right = rect.right;
    else band.left = rect.left;
  }
  CRegion* piece = NewRegion(CRect(0, 0, 0, 0), PLAIN);
  if (!piece) return DOCSEG_FAILED;
  if (out.Add(piece) < 0) {
    docseg_delete(piece);
    return DOCSEG_FAILED;
  }
  // The piece is in out before anything moves, so its components always have an owner.
  if (SubtractToOther(*piece, band, 1) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
  piece->ReadAttr(*this);
  if (piece->SubtractInterNoneText(picture) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
  if (Count() > 0 && attribute == HTEXT) return SplitAlone<CHTextRegionArray>(*this, out, font) ? DOCSEG_FAILED : 1;
  if (Count() > 0 && attribute == VTEXT) return SplitAlone<CVTextRegionArray>(*this, out, font) ? DOCSEG_FAILED : 1;
  return 1;
}

int CRegion::PickNearToNoneText(CRegion& other, STRU_FONTTYPE font) {
  if (Count() == 0 || other.Count() == 0 || !IsLittleRegion(font) || attribute != PLAIN) return 0;
  CRect near = rect;
  near.InflateRect(font.nH1_2, font.nH1_2);
  if (!::IntersectRect(near, other.rect)) return 0;
  return other.MergeRegion(*this) == (int)DOCSEG_FAILED ? DOCSEG_FAILED : 1;
}

int CRegionArray::IntersectPicture(CRegion& picture, STRU_FONTTYPE font) {
  int any = 0;
  for (int i = nSize - 1; i >= 0; i--) {
    const int r = At(i)->IntersectPicture(picture, *this, font);
    if (r == (int)DOCSEG_FAILED) return r;
    any |= r;
  }
  return any;
}
