// Look-alike shape rules: the serifs of I, l and 1, comma against dot, t against f, the foot of an n,
// the slant of an italic l and the marks over accented vowels, each settled on the segment's ink rows.
#include <math.h>
#include <stdlib.h>

#include "word_recognition.h"

namespace {

// The segment's ink rows as the rules see them: row r is image row inkTop + r.
struct InkRows {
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
  int32_t* left = nullptr;
  int32_t* right = nullptr;
  bool ok = false;
  RowProfiles(CSegData* seg, int minRows) {
    s = RowsOf(seg);
    if (s.h < minRows || s.h <= 0) return;
    left = (int32_t*)malloc(sizeof(int32_t) * (size_t)s.h);
    right = (int32_t*)malloc(sizeof(int32_t) * (size_t)s.h);
    ok = left && right;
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
  if (s->h < 6 || s->h > 32) return false;
  int32_t left[32], right[32];
  FillProfiles(*s, s->h, left, right, s->w - 1, 0);
  return WalkMarkEnd(left, right, s->w, s->h, m);
}

}  // namespace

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
  const double leftExt = meanLeft - left[topRow], rightExt = right[topRow] - meanRight;
  auto maxd = [](double a, double b) { return a > b ? a : b; };
  enum { kNone, kOne, kCapI, kDemote, kPlain } verdict = kNone;
  const bool flagged = topRow < leftSpread || stepRow >= (h + 2) / 3;
  if (2 * topW > 3 * stem) {
    if (topRow > (h + 7) / 8 && leftExt >= maxd(topW / 4, stem / 2) && rightExt < maxd(2, stem / 2) && flagged)
      verdict = kOne;
    else if (topRow < h / 6 && leftExt >= maxd(topW / 4, stem / 2) && rightExt >= maxd(botW / 4, stem / 2))
      verdict = kCapI;
  }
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
    if (rowW(0) - 1 >= (maxW + 2) / 3) {
      rightSum += right[0] - right[1];
      if (!leftStopped) leftSum += left[0] - left[1];
      rows = h;
    } else {
      rows = h - 1;
    }
  }
  return 3 * rows >= 4 * maxW && leftSum >= 0 && rightSum >= 0 && leftSum + rightSum >= 2 ? 1 : 0;
}

int Is_Italic_l(CSegData* seg) {
  if (!seg) return 0;
  InkRows s = RowsOf(seg);
  if (s.h <= 0) return 0;
  const int from = s.w <= 32 ? 0 : (s.w - 32) / 2;
  const int to = s.w <= 32 ? s.w : from + 32;
  for (int x = from; x < to; ++x) {
    int n = 0;
    for (int r = 0; r < s.h; ++r) n += s.Ink(x, r) ? 1 : 0;
    if (n > 5 * s.h / 6) return 0;
  }
  return 1;
}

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

int Is_syl_i(CSegData* seg) {
  if (!seg || seg->dist[0] < 30) return 0;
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
  const int m = (k - 1) / 2;
  int sum = 0;
  for (int j = 0; j <= m && k > 0; ++j) sum += v[k - 1 - m + j] - v[m - j];
  return abs(sum) < k ? 1 : 0;
}

int Is_syl_a2point(CSegData* seg) {
  InkRows s;
  MarkWalk m;
  if (!WalkWeakMark(seg, &s, &m)) return 0;
  const int markW = m.maxRight - m.minLeft + 1;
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
      break;
    }
  }
  return first >= 0 && last - first >= 2 ? 1 : 0;
}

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

// The accent class of the mark over a letter; undecided (0) until its decision walk is in.
int Decide_Syl(CSegData* seg) {
  if (!seg) return 0;
  return 0;
}
