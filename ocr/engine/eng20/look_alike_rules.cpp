// Look-alike shape rules: the serifs of I, l and 1, comma against dot, t against f, the foot of an n,
// the slant of an italic l and the marks over accented vowels, each settled on the segment's ink rows.
#include <math.h>
#include <stdlib.h>

#include "word_recognition.h"

namespace {

// The segment's ink rows as the rules see them: row r is image row inkTop + r.
struct InkRows {
  // One byte per pixel with a stride of w. Ink checks no range, so x must stay below w and r below
  // h.
  const uint8_t* pixels = nullptr;
  int w = 0, h = 0, top = 0;
  bool Ink(int x, int r) const { return pixels[(size_t)(top + r) * w + x] != 0; }
};

InkRows RowsOf(CSegData* seg) {
  InkRows rows;
  rows.h = GetRealHeight(seg);
  rows.w = seg->box.right - seg->box.left + 1;
  rows.top = seg->inkTop;
  rows.pixels = seg->pixels;
  // A missing image or empty box becomes h = 0, and the rules test the height before they read a
  // pixel.
  if (!rows.pixels || rows.w <= 0) rows.h = 0;
  return rows;
}

// First and last ink column of each of n rows; an empty row gets emptyLeft and emptyRight.
void FillProfiles(const InkRows& s, int n, int32_t* left, int32_t* right, int emptyLeft, int emptyRight) {
  for (int r = 0; r < n; ++r) {
    int l = -1, rr = -1;
    for (int x = 0; x < s.w; ++x)
      if (s.Ink(x, r)) {
        if (l < 0) l = x;
        rr = x;
      }
    left[r] = l < 0 ? emptyLeft : l;
    right[r] = l < 0 ? emptyRight : rr;
  }
}

// The first and last ink column of each ink row of a segment, in two arrays freed with the holder.
// ok is false for a segment of fewer than minRows ink rows or without memory.
struct RowProfiles {
  InkRows s;
  // Holders must not be copied: both copies would own the same arrays and free them twice.
  int32_t* left = nullptr;
  int32_t* right = nullptr;
  bool ok = false;
  RowProfiles(CSegData* seg, int minRows) {
    s = RowsOf(seg);
    if (s.h < minRows || s.h <= 0) return;
    left = (int32_t*)malloc(sizeof(int32_t) * (size_t)s.h);
    right = (int32_t*)malloc(sizeof(int32_t) * (size_t)s.h);
    ok = left && right;
    // An empty row gets left = w - 1 and right = 0. At w = 10 its Width is -8, so it cannot pass
    // for the widest row.
    if (ok) FillProfiles(s, s.h, left, right, s.w - 1, 0);
  }
  ~RowProfiles() {
    free(left);
    free(right);
  }
  int Width(int r) const { return right[r] - left[r] + 1; }
};

void ReplaceCodes(CSegData* seg, uint16_t a, uint16_t b, uint16_t to) {
  for (int i = 0; i < seg->count && i < 10; ++i)
    if (seg->code[i] == a || seg->code[i] == b) seg->code[i] = to;
}

// Removes the candidates whose code is 0 and recounts.
void CompactCandidates(CSegData* seg) {
  // Kept candidates slide forward in order, with code, dist and attr moving together. Only the
  // first 10 are looked at, so count ends at 10 or less.
  int m = 0;
  for (int i = 0; i < seg->count && i < 10; ++i) {
    if (seg->code[i] == 0) continue;
    seg->code[m] = seg->code[i];
    seg->dist[m] = seg->dist[i];
    seg->attr[m] = seg->attr[i];
    ++m;
  }
  seg->count = (int16_t)m;
}

// The walk down from the top of a mark over a letter: where the mark ends, how wide it is and where
// its widest row lies. Shared by the diaeresis and ring tests; false when the mark reaches too deep.
struct MarkWalk {
  int end = 0, minLeft = 0, maxRight = 0, maxSpan = 0, widest = 0;
};

// Follows both edges down until an empty row, or until an edge that went in comes out again, where
// the letter begins. Left edges 5, 7, 6 end the mark at row 1. Rows 0 and 1 are read
// unconditionally, so h must be at least 2.
bool WalkMarkEnd(const int32_t* left, const int32_t* right, int w, int h, MarkWalk* out) {
  auto width = [&](int r) { return left[r] == w - 1 && right[r] == 0 ? -1 : right[r] - left[r] + 1; };
  int minLeft = left[0] < left[1] ? left[0] : left[1];
  int maxRight = right[0] > right[1] ? right[0] : right[1];
  int maxSpan = 0, p = 0;
  if (width(1) >= 0) {
    maxSpan = width(1);
    p = 1;
  }
  int lastDown = 0, lastRight = left[1] > left[0] ? 1 : -1;
  for (int r = 1; r + 1 < h; ++r) {
    int e = -1;
    if (lastRight >= 0 && left[r + 1] < left[r]) e = lastRight;
    if (e < 0 && left[r] == w - 1) e = r;
    if (e < 0) {
      if (right[r] < right[r - 1]) {
        lastDown = r;
        if (right[r] < right[r + 1]) e = r;
      } else if (lastDown != 0 && right[r] < right[r + 1]) {
        e = lastDown;
      }
    }
    if (e >= 0) {
      *out = MarkWalk{e, minLeft, maxRight, maxSpan, p};
      return true;
    }
    // The mark must end above two fifths of the height: with h = 25 the walk gives up at r = 9.
    if (r + 1 >= 2 * h / 5) return false;
    const int n = r + 1;
    if (left[n] < minLeft) minLeft = left[n];
    if (right[n] > maxRight) maxRight = right[n];
    if (width(n) > maxSpan) {
      maxSpan = width(n);
      p = n;
    }
    if (left[n] > left[n - 1]) lastRight = n;
  }
  return false;
}

// The mark over a weakly read letter of 6 to 32 ink rows, walked from the top; false when the letter
// is read well, has another height or its mark reaches too deep.
bool WalkWeakMark(CSegData* seg, InkRows* s, MarkWalk* m) {
  if (!seg || seg->dist[0] < 80) return false;
  *s = RowsOf(seg);
  // The upper limit also keeps the profiles inside their 32 entries.
  if (s->h < 6 || s->h > 32) return false;
  int32_t left[32], right[32];
  FillProfiles(*s, s->h, left, right, s->w - 1, 0);
  return WalkMarkEnd(left, right, s->w, s->h, m);
}

}  // namespace

// Compares the widest top row and the foot with the mean stem, then rewrites the candidate codes.
// A flag on the left gives '1' and answer 3, serifs on both sides give 'I' and answer 1. Answer 0
// does not mean the codes are untouched.
int Decide_Syl_Il1(CSegData* seg) {
  if (!seg) return 0;
  RowProfiles p(seg, 6);
  if (!p.ok) return 0;
  const int h = p.s.h;
  const int32_t* left = p.left;
  const int32_t* right = p.right;
  auto rowW = [&](int r) { return p.Width(r); };
  // The top half: its widest row and the sharpest step of the left edge.
  int topW = rowW(0), topRow = 0;
  for (int r = 1; r < h / 2; ++r)
    if (rowW(r) >= topW) {
      topW = rowW(r);
      topRow = r;
    }
  // The sharpest move of the left edge to the right is taken as the end of the flag or serif, so
  // the stem is averaged from there. Ties go to the lower row.
  int stepRow = 1, bestStep = h / 2 > 1 ? left[1] - left[0] : 0;
  for (int r = 2; r < h / 2; ++r)
    if (left[r] - left[r - 1] >= bestStep) {
      bestStep = left[r] - left[r - 1];
      stepRow = r;
    }
  const int leftSpread = topRow == 0 ? 0 : left[0] - left[topRow];
  // The stem between the top and the foot.
  double sumL = 0, sumR = 0;
  int rows = 0;
  for (int r = stepRow; r < h - h / 4; ++r, ++rows) {
    sumL += left[r];
    sumR += right[r];
  }
  if (rows == 0) {
    sumL = left[stepRow];
    sumR = right[stepRow];
    rows = 1;
  }
  const double meanLeft = sumL / rows, meanRight = sumR / rows;
  const double stem = meanRight - meanLeft + 1;
  int botW = rowW(h - 1), botRow = h - 1;
  for (int r = h - 2; r >= h - h / 4; --r)
    if (rowW(r) > botW) {
      botW = rowW(r);
      botRow = r;
    }
  // How far the widest top row sticks out past the stem: columns 0 to 8 over a stem from 3 to 6
  // give leftExt = 3 and rightExt = 2.
  const double leftExt = meanLeft - left[topRow], rightExt = right[topRow] - meanRight;
  auto maxd = [](double a, double b) { return a > b ? a : b; };
  enum { kNone, kOne, kCapI, kDemote, kPlain } verdict = kNone;
  const bool flagged = topRow < leftSpread || stepRow >= (h + 2) / 3;
  // With topW = 9, botW = 9, stem = 4, topRow = 0 and h = 24, 18 > 12 holds and the extensions 3
  // and 2 both reach 2, so the verdict is kCapI. kOne would need topRow above 3 and rightExt below
  // 2.
  if (2 * topW > 3 * stem) {
    if (topRow > (h + 7) / 8 && leftExt >= maxd(topW / 4, stem / 2) && rightExt < maxd(2, stem / 2) && flagged)
      verdict = kOne;
    else if (topRow < h / 6 && leftExt >= maxd(topW / 4, stem / 2) && rightExt >= maxd(botW / 4, stem / 2))
      verdict = kCapI;
  }
  // A second try for tops only four thirds as wide as the stem, sticking out mainly to the left.
  // Without the low-lying flag of a '1' the shape is taken for an 'l'.
  if (verdict == kNone && 3 * topW > 4 * stem) {
    if (leftExt >= maxd(topW / 4, stem / 2) && rightExt < maxd(2, stem / 2) &&
        leftExt - rightExt > maxd(1, rightExt))
      verdict = topRow > (h + 7) / 8 && flagged ? kOne : kDemote;
  }
  if (verdict == kNone) verdict = kPlain;
  int answer = 0;
  switch (verdict) {
    case kOne:
      ReplaceCodes(seg, 'I', 'l', '1');
      answer = 3;
      break;
    case kCapI:
      ReplaceCodes(seg, '1', 'l', 'I');
      answer = 1;
      break;
    case kDemote:
      if (seg->code[0] == '1' || seg->code[0] == 'I') {
        seg->code[0] = 'l';
        for (int i = 1; i < seg->count && i < 10; ++i)
          if (seg->code[i] == 'l') {
            seg->code[i] = '1';
            break;
          }
      }
      ReplaceCodes(seg, 'I', 'I', seg->code[0]);
      break;
    default: {
      // t is 1 for a stem under 4 columns and 2 from there on. If nothing stands out by more than
      // t the shape is a plain bar, and an 'l' lower in the list trades places with the first
      // code.
      const double t = maxd(1, fmin(2, (double)(int)(stem / 2)));
      if (botW - stem <= t && meanLeft - left[botRow] <= t && right[botRow] - meanRight <= t && topW - stem <= t &&
          leftExt <= t && rightExt <= t && seg->code[0] != 'l')
        for (int i = 1; i < seg->count && i < 10; ++i)
          if (seg->code[i] == 'l') {
            seg->code[i] = seg->code[0];
            seg->code[0] = 'l';
          }
      break;
    }
  }
  CompactCandidates(seg);
  return answer;
}

// Compares how far right the top sixth and the bottom sixth reach. 1 means the foot reaches
// further by a quarter of the width, 2 the top, 0 neither. With w = 20, topMax = 12 and botMax =
// 18, the lead of 6 passes the limit of 5, provided the foot row spans as much.
int Decide_t_f(CSegData* seg) {
  if (!seg) return 0;
  RowProfiles p(seg, 1);
  if (!p.ok) return 0;
  const int h = p.s.h;
  const int s6 = h / 6;
  int topMax = p.right[0];
  if (s6 >= 2)
    for (int r = 1; r < s6; ++r)
      if (p.right[r] > topMax) topMax = p.right[r];
  int botMax = p.right[h - 1], botRow = h - 1;
  for (int r = h - 2; r >= h - s6 && r >= 0; --r)
    if (p.right[r] >= botMax) {
      botMax = p.right[r];
      botRow = r;
    }
  const int q = p.s.w / 4;
  if (p.right[botRow] - p.left[botRow] >= q && botMax - topMax >= q) return 1;
  if (topMax - botMax >= q) return 2;
  return 0;
}

// Sums how far each edge moves right from the bottom row upwards. A tail leaning left makes the
// sums positive, while a round dot leaves them near zero.
int Is_Comma(CSegData* seg) {
  if (!seg) return 0;
  RowProfiles p(seg, 2);
  if (!p.ok) return 0;
  const int h = p.s.h;
  const int32_t* left = p.left;
  const int32_t* right = p.right;
  auto rowW = [&](int r) { return p.Width(r); };
  int leftSum = 0, rightSum = 0, rows = 0, maxW = 0;
  if (h == 2) {
    if (rowW(0) - 1 < (rowW(1) + 2) / 3) return 0;
    leftSum = left[0] - left[1];
    rightSum = right[0] - right[1];
    rows = 2;
    maxW = rowW(1);
  } else {
    bool leftStopped = false;
    for (int r = h - 1; r >= 2; --r) {
      rightSum += right[r - 1] - right[r];
      if (leftStopped) continue;
      const int change = left[r - 1] - left[r];
      // The tail's left edge turning back outwards ends what the left edge can tell.
      if (r < h - 1 && change < 0 && left[r] >= left[r + 1]) {
        leftSum += -change;
        leftStopped = true;
      } else {
        leftSum += change;
      }
    }
    maxW = rowW(1);
    for (int r = 2; r < h; ++r)
      if (rowW(r) > maxW) maxW = rowW(r);
    // A thin top row may be a mere tip, so it joins the sums and the height only when wide enough:
    // maxW = 5 asks for 3 pixels.
    if (rowW(0) - 1 >= (maxW + 2) / 3) {
      rightSum += right[0] - right[1];
      if (!leftStopped) leftSum += left[0] - left[1];
      rows = h;
    } else {
      rows = h - 1;
    }
  }
  // The shape must be at least four thirds as tall as wide, with neither edge leaning the other
  // way. At maxW = 4, six rows pass (18 >= 16) and five do not (15).
  return 3 * rows >= 4 * maxW && leftSum >= 0 && rightSum >= 0 && leftSum + rightSum >= 2 ? 1 : 0;
}

// A slanted stroke spreads over several columns, so one column inked in over five sixths of the
// rows, such as 21 of 24, is an upright stem and gives 0. Answer 1 says only that no such column
// was found, not that the shape is an l.
int Is_Italic_l(CSegData* seg) {
  if (!seg) return 0;
  InkRows s = RowsOf(seg);
  if (s.h <= 0) return 0;
  // Wide segments are judged by their middle 32 columns: w = 50 looks at columns 9 to 40.
  const int from = s.w <= 32 ? 0 : (s.w - 32) / 2;
  const int to = s.w <= 32 ? s.w : from + 32;
  for (int x = from; x < to; ++x) {
    int n = 0;
    for (int r = 0; r < s.h; ++r) n += s.Ink(x, r) ? 1 : 0;
    if (n > 5 * s.h / 6) return 0;
  }
  return 1;
}

// Looks for a left leg: a column near the left side whose ink in the bottom quarter comes to a
// fifth of the full height. At h = 20 that is 4 of the rows 15 to 19.
int Is_n(CSegData* seg) {
  if (!seg) return 0;
  InkRows s = RowsOf(seg);
  if (s.h <= 0) return 0;
  const int k = s.w >= 22 ? 9 : s.w / 2 - 1;
  if (k < 1) return 0;
  for (int x = 0; x < k && x < s.w; ++x) {
    int n = 0;
    for (int r = 3 * s.h / 4; r < s.h; ++r) n += s.Ink(x, r) ? 1 : 0;
    if (n >= s.h / 5) return 1;
  }
  return 0;
}

// A dot looks alike in its upper and lower half, so its tilt stays below the number of rows, while
// a slanting accent exceeds it. Segments with dist under 30 are read well enough to be left alone.
int Is_syl_i(CSegData* seg) {
  if (!seg || seg->dist[0] < 30) return 0;
  int rows = 0;
  const int tilt = MarkTilt(seg, &rows);
  return rows > 0 && abs(tilt) < rows ? 1 : 0;
}

// Each row's value is its left margin minus its right margin, and the upper half is subtracted
// from the lower. Values 6, 4, 2, 0 give (2 - 4) + (0 - 6) = -8, a mark leaning down to the left.
// rows must not be null and is 0 when nothing was measured.
int MarkTilt(CSegData* seg, int* rows) {
  *rows = 0;
  if (!seg) return 0;
  InkRows s = RowsOf(seg);
  if (s.h < 6 || s.h > 42) return 0;
  const int n = s.h < 32 ? s.h : 32;
  int v[32];
  int k = -1;
  for (int r = 0; r < n; ++r) {
    int first = -1, last = -1;
    for (int x = 0; x < s.w; ++x)
      if (s.Ink(x, r)) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) {
      k = r;
      break;
    }
    v[r] = first - (s.w - 1 - last);
  }
  if (k < 0) k = s.h / 6 < n - 1 ? s.h / 6 : n - 1;
  // With an odd k the middle row is in both halves and cancels out: k = 5 sets rows 2, 3, 4
  // against 2, 1, 0.
  const int m = (k - 1) / 2;
  int sum = 0;
  for (int j = 0; j <= m && k > 0; ++j) sum += v[k - 1 - m + j] - v[m - j];
  *rows = k;
  return sum;
}

int Is_syl_a2point(CSegData* seg) {
  InkRows s;
  MarkWalk m;
  if (!WalkWeakMark(seg, &s, &m)) return 0;
  const int markW = m.maxRight - m.minLeft + 1;
  // Too tall for two dots side by side: markW = 9 is turned down from end = 6 on.
  if (3 * m.end >= 2 * markW && m.end + 2 >= markW - 1) return 0;
  if (m.maxRight - 1 <= m.minLeft + 1) return 0;
  int first = -1, last = -1;
  for (int x = m.minLeft + 1; x <= m.maxRight - 2; ++x) {
    bool gap = true;
    if (m.end >= 2)
      for (int r = 0; r < m.end / 2 && gap; ++r) gap = !s.Ink(x, r);
    if (gap) {
      if (first < 0) first = x;
      last = x;
    } else if (first >= 0) {
      // Only the first gap counts, so a wider one further right cannot make up for a narrow one.
      break;
    }
  }
  return first >= 0 && last - first >= 2 ? 1 : 0;
}

// A ring is widest near its middle: its widest row must cover two thirds of the mark's width and
// lie in the middle half of its depth, rows 2 to 6 for end = 8.
int Is_syl_a1round(CSegData* seg) {
  InkRows s;
  MarkWalk m;
  if (!WalkWeakMark(seg, &s, &m)) return 0;
  const int markW = m.maxRight - m.minLeft + 1;
  if (3 * m.maxSpan < 2 * markW) return 0;
  return m.end / 4 <= m.widest && m.widest <= 3 * m.end / 4 ? 1 : 0;
}

int Decide_Frn_Syl(CSegData* seg) {
  if (!seg) return 0;
  if (seg->dist[0] < 80) return 1;
  return GetRealHeight(seg);
}

namespace {

// What the accent decision measures of the mark over a letter.
struct Accent {
  // The mark has m rows and W columns around the middle column mid. rL and rR count the rows down
  // to the last one at the left or right extreme, and are 0 when only the top row is there.
  int m = 0, W = 0, mid = 0, minLeft = 0, maxRight = 0, rL = 0, rR = 0;
  // LS and RS are the net drift of the edges going down, negative to the left. U and D record
  // large leftward jumps, nR and nL the rows wholly right or left of mid.
  int LS = 0, RS = 0, U = 0, D = 0, nR = 0, nL = 0;
  // 0 marks the part above the first solid row P, 1 the part from there on: G rows with gaps, X
  // greatest gap width, F whether successive gaps meet, c a gap's middle. S is 1 for a mark split
  // through all its rows.
  int G0 = 0, G1 = 0, X0 = 0, X1 = 0, F0 = 1, F1 = 1, P = 0, c0 = 0, c1 = 0, S = 0;
  // Distances from c0 and c1 to the mark's sides. They mean nothing when the matching G is 0, so
  // AccentClass lets them decide only after testing for gaps.
  int L0 = 0, R0 = 0, L1 = 0, R1 = 0;
  bool top0Off = false;  // the top row's middle lies off the mark's middle
};

struct Gap {
  int start = -1, end = -1;
  int Width() const { return end - start + 1; }
  // Touching gaps count as together: 3 to 5 and 6 to 8 are not apart, 3 to 5 and 7 to 8 are.
  bool Apart(const Gap& o) const { return end + 1 < o.start || o.end < start - 1; }
};

// The closed gaps of a row between left and right: the widest one met first (the scan stops once it
// is 3 wide) and the last one met; false when the row has none.
bool RowGaps(const InkRows& s, int r, int left, int right, Gap* recorded, Gap* last) {
  bool any = false;
  int x = left;
  while (x <= right) {
    if (s.Ink(x, r)) {
      ++x;
      continue;
    }
    const int start = x;
    while (x <= right && !s.Ink(x, r)) ++x;
    if (x > right) break;  // open at the right end: not closed
    Gap g{start, x - 1};
    *last = g;
    if (!any || g.Width() > recorded->Width()) *recorded = g;
    any = true;
    if (recorded->Width() >= 3) break;
  }
  return any;
}

// The walk down the edges fixes m and the extremes first, because the drifts, jumps and gaps
// measured afterwards depend on m, W and mid.
void MeasureAccent(const InkRows& s, const int32_t* left, const int32_t* right, const bool* inked, int n, int h,
                   Accent* a) {
  const int w = s.w;
  int gapRow = 0;
  for (int r = 0; r < n; ++r)
    if (!inked[r]) {
      gapRow = r;
      break;
    }
  auto ink = [&](int r) { return r < n && inked[r]; };
  a->minLeft = left[0];
  a->maxRight = right[0];
  int m = 1;
  if (ink(1)) {
    bool leftIn = false, rightIn = false;
    for (int r = 1;; ++r) {
      if (left[r] > left[r - 1] + 1) leftIn = true;
      if (right[r] + 1 < right[r - 1]) rightIn = true;
      const bool next = ink(r + 1);
      // An edge that went in and now comes out again shows the neck between mark and letter. Row r
      // is then left out, so this test must come before its columns enter the extremes.
      if (next && ((leftIn && left[r + 1] + 1 < left[r]) || (rightIn && right[r] + 1 < right[r + 1]))) {
        m = r;
        break;
      }
      if (left[r] <= a->minLeft) {
        a->minLeft = left[r];
        a->rL = r + 1;
      }
      if (right[r] >= a->maxRight) {
        a->maxRight = right[r];
        a->rR = r + 1;
      }
      const int span = a->maxRight - a->minLeft;
      // The remaining ends keep row r in the mark: no next row, the depth limit, or a next row
      // that suddenly widens, narrows or no longer overlaps this one.
      bool ends = !next || r + 1 >= 2 * h / 5;
      if (!ends && r >= 3 && (left[r] - left[r + 1]) + (right[r + 1] - right[r]) >= 6 && span >= w / 4) ends = true;
      if (!ends && r >= 5 && (left[r + 1] - left[r]) + (right[r] - right[r + 1]) > max(w / 4, 10) && span >= w / 4)
        ends = true;
      if (!ends && r > min(5, w / 4) &&
          abs(right[r + 1] - right[r]) + abs(left[r] - left[r + 1]) >= max(w / 3, 7) &&
          (left[r] > right[r + 1] || left[r + 1] > right[r]) && span + 1 >= min(w / 4, 10))
        ends = true;
      if (ends) {
        m = r + 1;
        break;
      }
    }
  }
  // A blank row in the upper third overrides an end found from the edges if they lie 3 or more
  // rows apart. gapRow = 0 stands for none.
  if (gapRow != 0 && abs(gapRow - m) >= 3 && gapRow < n / 3) m = gapRow;
  a->m = m;
  a->W = a->maxRight - a->minLeft + 1;
  a->mid = (a->minLeft + a->maxRight) / 2;
  for (int r = 1; r < m; ++r) {
    const int dl = left[r] - left[r - 1], dr = right[r] - right[r - 1];
    // Steps of over half the width are breaks in the outline, not drift: at W = 11 only steps up
    // to 5 are added.
    if (abs(dl) <= (a->W - 1) / 2) a->LS += dl;
    if (abs(dr) <= (a->W - 1) / 2) a->RS += dr;
  }
  const int T = min(max(a->W / 2, 3), 10);
  for (int k = 0; k <= m - 2; ++k) {
    // U is counted from the mark's top and D from its bottom, and a later jump replaces an earlier
    // one. With m = 8 a jump after row 5 gives D = 2.
    if (k < m / 2 && left[k] - left[k + 1] >= T) a->U = k + 1;
    if (k >= m / 2 && right[k] - right[k + 1] >= T) a->D = m - (k + 1);
  }
  bool upper = true, firstLower = true;
  Gap upperGap, lowerGap, prevUpper, prevLowerLast;
  bool havePrevUpper = false;
  for (int r = 0; r < m; ++r) {
    if (right[r] - left[r] > 0) {
      if (left[r] > a->mid) ++a->nR;
      if (right[r] < a->mid) ++a->nL;
    }
    Gap recorded, last;
    if (!RowGaps(s, r, left[r], right[r], &recorded, &last)) {
      // The first gapless row at least a quarter of W wide ends the upper part for good; narrower
      // ones are passed over.
      if (upper && right[r] - left[r] >= a->W / 4) {
        upper = false;
        a->P = r;
      }
      continue;
    }
    if (upper) {
      ++a->G0;
      a->X0 = max(a->X0, last.Width());
      // This is overwritten row by row, so c0 comes from the last upper gap, whereas lowerGap is
      // set once and c1 comes from the first lower one.
      upperGap = recorded;
      if (havePrevUpper && recorded.Apart(prevUpper)) a->F0 = 0;
      prevUpper = recorded;
      havePrevUpper = true;
    } else {
      ++a->G1;
      a->X1 = max(a->X1, last.Width());
      if (firstLower) {
        lowerGap = recorded;
        prevLowerLast = recorded;
        firstLower = false;
      } else {
        if (last.Apart(prevLowerLast)) a->F1 = 0;
        prevLowerLast = last;
      }
    }
  }
  a->top0Off = abs((left[0] + right[0]) / 2 - a->mid) > max((right[0] - left[0]) / 2, 2);
  a->c0 = a->G0 ? (upperGap.start + upperGap.end) / 2 : 0;
  a->c1 = a->G1 ? (lowerGap.start + lowerGap.end) / 2 : 0;
  a->L0 = a->c0 - a->minLeft;
  a->R0 = a->maxRight - a->c0;
  a->L1 = a->c1 - a->minLeft;
  a->R1 = a->maxRight - a->c1;
  if (a->minLeft + 1 < a->maxRight - 1) {
    int first = -1, lastEmpty = -1;
    for (int x = a->minLeft + 1; x <= a->maxRight - 2; ++x) {
      bool empty = true;
      for (int r = 0; r < m && empty; ++r) empty = !s.Ink(x, r);
      if (empty) {
        if (first < 0) first = x;
        lastEmpty = x;
      } else if (first >= 0) {
        break;
      }
    }
    if (first >= 0) {
      const int lw = first - a->minLeft, rw = a->maxRight - lastEmpty;
      // The blank band splits the mark if it is 3 columns wide or its sides are similar in width.
      // Columns 4 and 5 blank in a mark from 0 to 9 give lw = rw = 4 and S = 1.
      a->S = lastEmpty - first >= 2 || abs(lw - rw) <= min(lw, rw) ? 1 : 0;
    }
  }
}

// The decision walk over the measurements; 0 for the closing rule.
int AccentClass(const Accent& a, int h, int w) {
  const int m = a.m, W = a.W, LS = a.LS, RS = a.RS, U = a.U, D = a.D, G0 = a.G0, G1 = a.G1;
  const int mid = a.mid, c0 = a.c0, c1 = a.c1, rL = a.rL, rR = a.rR, S = a.S;
  const int min3L1 = min(min(a.L1, a.R1), 2 * m / 3), min3L0 = min(min(a.L0, a.R0), 2 * m / 3);
  const int Z = -1;
  // Each node tests some measurements and names the next, until one returns a class or Z ends the
  // walk. A stroke with m = 6, W = 6, h = 30, LS = RS = -4 and no gaps, split or jumps goes 1, 2,
  // 3, 6, 7, 10, 27, 28, 29, 30, 31, 12, 13 and returns 4.
  int node = 1;
  // The measurements stay fixed during the walk, so a circle of nodes would never end by itself;
  // the step count bounds it.
  for (int steps = 0; steps < 200; ++steps) {
    switch (node) {
      // Below 3 rows there is too little to judge: h = 30 lets m run from 3 to 11.
      case 1: node = m < 3 || m >= 2 * h / 5 ? Z : 2; break;
      case 2: node = S == 1 ? 10 : 3; break;
      case 3:
        if (G0 == 0) node = 6;
        else node = G1 > 0 && abs(c1 - c0) > max(m / 2, 2) && c1 < mid && mid < c0 && G0 + G1 != 2 ? 4 : 5;
        break;
      case 4: node = LS + RS > m / 2 + 1 || rL < m / 2 ? 11 : 9; break;
      case 5: node = G0 >= 2 * m / 3 && a.F0 == 0 ? 8 : 6; break;
      case 6: node = G1 < max(2, m - 2) || a.F1 == 1 || abs(c1 - mid) < 3 ? 7 : 8; break;
      case 7: node = U + D >= 2 && U + D + G0 + G1 > m / 2 ? 8 : 10; break;
      case 8: node = LS + RS > m / 2 + 1 || rL < m / 2 ? 10 : 9; break;
      case 9:
        if (rR <= 2 * m / 3 + 1) return 5;
        node = 10;
        break;
      case 10: node = G1 == 0 ? 27 : 11; break;
      case 11: node = abs(a.L1 - a.R1) < min(a.L1, a.R1) ? 27 : 12; break;
      case 12: node = -(LS + RS) > W / 2 && S == 0 && RS <= 0 ? 13 : 14; break;
      case 13:
        if (LS <= 0 && (G0 == 0 || G1 == 0) && W < 2 * m + 2 && U + D < 2 && D + G1 < 3) return 4;
        node = 14;
        break;
      // Marks over one and a half times as wide as high go through nodes 36 to 48, which can
      // return only class 1 and otherwise lead back to 15, 16 or 19.
      case 14: node = W > 3 * m / 2 ? 36 : 15; break;
      case 15: node = -RS > 2 * m / 3 && -LS > 2 * m / 3 ? 16 : 18; break;
      case 16: node = S == 0 && rL >= m - 1 && rR <= m / 2 + 1 && W <= w / 2 ? 17 : 18; break;
      case 17:
        if (U + D < 2 && (G0 == 0 || G1 == 0)) {
          if (D + G1 < 3) return 4;
          node = 20;
        } else {
          node = G1 == 0 ? 19 : 18;
        }
        break;
      case 18: node = G1 < 2 ? 19 : 20; break;
      case 19: node = D + G1 < 3 ? 22 : 20; break;
      case 20: node = LS < -1 ? 21 : 22; break;
      case 21:
        if (RS >= 0 && abs(c1 - mid) <= m / 3 && G0 == 0 && rL >= m - 1 && rR >= m / 2) return 2;
        node = 22;
        break;
      case 22:
        if (LS + RS > -min(3, (m - 1) / 2) || rL < 2 * m / 3) node = Z;
        else node = rR > 2 * m / 3 + 1 || W < 3 * m / 2 ? 26 : 23;
        break;
      case 23:
        // The mark is wide here and its edges together drift left. Jumps in both halves backed by
        // a gap, or one jump with a gap 3 or more columns off mid, read as a tilde.
        if (U > 0 && D > 0) {
          if (G0 + G1 > 0 || U + D >= 3) return 5;
          node = 26;
        } else if (U > 0) {
          if (G1 == 0) node = 26;
          else if (abs(c1 - mid) >= 3) return 5;
          else node = 24;
        } else if (D > 0) {
          if (G0 == 0) node = 26;
          else if (abs(c0 - mid) >= 3) return 5;
          else node = 25;
        } else {
          node = 24;
        }
        break;
      case 24: node = G0 == 0 ? 26 : 25; break;
      case 25:
        if (G1 > 0 && c0 - c1 >= 3 && (a.X0 >= 2 || a.X1 >= 2)) return 5;
        node = 26;
        break;
      case 26:
        if (W > 2 * m && rR <= m / 2 + 1 && G0 == 0 && G1 == 0 && U > 0 && D > 0) return 5;
        node = Z;
        break;
      case 27: node = a.P == 0 ? 28 : 29; break;
      case 28: node = a.top0Off && G1 > 0 && abs(c1 - mid) >= 4 ? 12 : 29; break;
      case 29:
        if (RS - LS >= W / 2) node = 33;
        else node = RS >= 0 && LS < -1 ? 31 : 30;
        break;
      case 30: node = LS > -max(m / 2, 3) && RS < max(m / 2, 3) ? 12 : 31; break;
      case 31: node = abs(LS + RS) >= (W - 1) / 2 || (G0 >= 2 && G1 <= G0 + 1) ? 12 : 32; break;
      case 32:
        // Class 2 needs both extremes reached late and within m / 4 rows of each other, with few
        // rows wholly on one side of mid.
        if (S == 1) node = 14;
        else if (abs(rL - rR) > m / 4 || min(rL, rR) < 2 * m / 3 || (G0 > 0 && W >= 2 * m)) node = 12;
        else if (a.nR + a.nL < max(m / 3, 2)) return 2;
        else node = 12;
        break;
      case 33:
        if (RS < 0 || LS > 0) node = 30;
        else node = (G1 >= 2 || (G1 == 1 && abs(rL - rR) <= m / 4)) && G0 < 2 ? 35 : 34;
        break;
      case 34: node = LS < -1 ? 31 : 30; break;
      case 35:
        if (a.nR + a.nL < max(m / 3, 2)) return 2;
        node = 34;
        break;
      case 36: node = abs(LS + RS) > min(2 * m, 10) && LS + RS > -(m / 2) ? 15 : 37; break;
      case 37:
        if (S == 1 && a.nR + a.nL < m / 2) return 1;
        node = a.F0 == 1 && G0 >= m - 1 ? 43 : 38;
        break;
      case 38:
        if (G0 == 0 || G1 == 0 || abs(c1 - c0) > 2 || 3 * m >= 2 * W) node = 15;
        else if (S == 1) return 1;
        else node = 39;
        break;
      case 39: node = abs(a.L1 - a.R1) >= min3L1 ? 15 : 40; break;
      case 40: node = abs(a.L0 - a.R0) >= min3L0 ? 15 : 41; break;
      case 41:
        if (G0 < 2) node = 44;
        else node = G0 + G1 > m / 2 ? 42 : 45;
        break;
      case 42:
        if (U > 0 || D > 0) node = 15;
        else return 1;
        break;
      case 43:
        if (S == 1) return 1;
        if (G1 == 0) node = G0 == 0 ? 46 : 40;
        else if (abs(a.L1 - a.R1) >= min3L1) node = 15;
        else node = G0 > 0 ? 40 : 44;
        break;
      case 44: node = G1 < 2 ? 46 : 47; break;
      case 45: node = abs(a.L0 - a.R0) >= 3 || (G1 > 0 && abs(a.L1 - a.R1) >= 3) ? 15 : 42; break;
      case 46: node = a.X0 > m / 2 || a.X1 > m / 2 ? 48 : 47; break;
      case 47:
        if (G0 + G1 > m / 2) node = 42;
        else if (G0 > 0) node = 45;
        else node = G1 > 0 && abs(a.L1 - a.R1) >= 3 ? 15 : 42;
        break;
      case 48: node = -RS > 2 * m / 3 && -LS > 2 * m / 3 ? 16 : 19; break;
      default: return 0;
    }
    if (node == Z) return 0;
  }
  return 0;
}

}  // namespace

// The accent class of the mark over a letter: 4 an acute accent, 5 a tilde, 1 and 2 shapes no caller
// acts on, 0 undecided.
int Decide_Syl(CSegData* seg) {
  if (!seg) return 0;
  InkRows s = RowsOf(seg);
  const int h = s.h;
  if (h < 6 || h > 60) return 0;
  // 32 rows are enough for a mark, which must end before two fifths of at most 60 rows, that is
  // 24. The full h is still passed on for that limit.
  const int n = h < 32 ? h : 32;
  int32_t left[33], right[33];
  bool inked[33];
  bool gap = false;
  for (int r = 0; r < n; ++r) {
    int l = -1, rr = -1;
    for (int x = 0; x < s.w && !gap; ++x)
      if (s.Ink(x, r)) {
        if (l < 0) l = x;
        rr = x;
      }
    inked[r] = l >= 0;
    left[r] = l >= 0 ? l : s.w;
    right[r] = l >= 0 ? rr : 0;
    if (!inked[r]) gap = true;  // rows below the first empty one keep the defaults
  }
  // A blank closing row, which is why the arrays have 33 places for at most 32 rows.
  left[n] = s.w;
  right[n] = 0;
  inked[n] = false;
  Accent a;
  MeasureAccent(s, left, right, inked, n, h, &a);
  const int answer = AccentClass(a, h, s.w);
  if (answer != 0) return answer;
  // Closing rule: a circumflex read where an open gap under a flat mark shows a tilde.
  return seg->code[0] == 226 && a.LS <= 0 && a.RS <= 0 && a.G0 > 0 && a.X0 >= 2 ? 5 : 0;
}
