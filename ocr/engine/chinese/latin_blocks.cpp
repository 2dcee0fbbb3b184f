// Latin block detection: which characters of a mixed line's Chinese reading are really Latin script,
// grown from the ASCII-class seeds by size, shape, position and code rules, cut into runs at wide
// gaps, checked box by box, and each accepted box grown by the ink rows just above and below it.
#include <stdlib.h>
#include <string.h>

#include "mixenglish.h"

int64_t CommonestValue(const int64_t* values, int n, int atLeast) {
  int64_t best = -1;
  int most = atLeast - 1;
  for (int a = 0; a < n; ++a) {
    int same = 0;
    for (int b = 0; b < n; ++b) same += values[b] == values[a];
    if (same > most) best = values[a], most = same;
  }
  return best;
}

namespace {

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }
int64_t Min64(int64_t a, int64_t b) { return a < b ? a : b; }

// Measures of a property with +1: h across the text direction, w along it.
int64_t PH(const _charproperty& p) { return p.box.bottom - p.box.top + 1; }
int64_t PW(const _charproperty& p) { return p.box.right - p.box.left + 1; }

bool IsSymbolCode(uint32_t c) { return (c >= CN_SYMBOL_FIRST && c <= CN_SYMBOL_LAST) || IsAsciiSpec(c); }
bool IsAsciiClass(uint32_t c) { return c >= CN_ASCII_FIRST && c <= CN_ASCII_LAST; }
bool IsSpeck(int64_t h, int64_t w) { return (w < 4 && h < 4) || h + w < 10; }

// The classifier's distance from which a character it read as Chinese may be a letter it took for one
// (its good readings lie under 40).
enum { DOUBTFUL_LETTER_DIST = 45 };

// One line's walk: the flags, the properties and the measures the rules share.
struct Walk {
  char* flags;
  _charproperty* p;
  int n;
  tagmixenginfo mix;
  int64_t refH, refW, H0, lineLo, lineHi;  // lineLo/lineHi: the line's edges across the text
  int64_t bandTop, bandBottom;
  bool gate;
  // Characters read whole from pieces the segmentation cut apart (冫 and 东 read as 冻): the
  // classifier has read them as one Chinese character, and they are wider than one by the blank
  // between the pieces, so their size and shape tell nothing of Latin letters.
  bool whole[CN_PASS_CHARS];

  int64_t GapBefore(int i) const { return p[i].gap; }
  // The gap after the line's last character counts as none.
  int64_t GapAfter(int i) const { return i + 1 < n ? p[i + 1].gap : 0; }
  bool DateNext(int i) const {
    if (mix.modeConstant == 66 || !IsRiYue(p[i].code)) return false;
    return (i > 0 && IsNumberSn(p[i - 1].code)) || (i + 1 < n && IsNumberSn(p[i + 1].code));
  }
  // The mark of a joined character follows its neighbour in the run only for the weaker joins.
  bool NeighbourLatin(int j) const {
    return j >= 0 && j < n && (p[j].mark == 1 || IsSingleByte(p[j].code) || IsAsciiClass(p[j].code));
  }
  // The face's own Latin letters stand on a baseline above the foot of its Chinese characters: a
  // piece next to a character of the run that ends on that character's baseline, clearly above the
  // foot of the line's Chinese characters, is letters the Chinese classifier took for a character
  // ("fi" read as 有, "Li" as 白), however square and well read it is.
  bool OnLatinBaseline(int i, int letter) const {
    if (letter < 0 || letter >= n || flags[letter] != ENG_FLAG_LATIN || flags[i] == ENG_FLAG_LATIN ||
        flags[i] == ENG_FLAG_NEVER || IsChinese(p[i].code) == 0)
      return false;
    const int64_t gap = letter < i ? p[i].gap : p[letter].gap;
    const int64_t lift = refH / 8 > 2 ? refH / 8 : 2;
    return 2 * gap < refH && bandBottom - p[letter].box.bottom >= lift &&
           Abs64(p[i].box.bottom - p[letter].box.bottom) <= 1;
  }
  // A capital or tall letter alone among Chinese characters ("P" of the command in "P输出", read 衛
  // or 壬) has no run to join, and the size test misses it where the face draws its capitals nearly
  // as wide as a character. Where it stands tells: narrower than a character, it reaches up to the
  // characters' tops but ends on the face's Latin baseline, clearly above their foot, which a
  // Chinese character the classifier read at all doubtfully reaches down to.
  bool TallLetterOnItsOwn(int i) const {
    const _charproperty& c = p[i];
    if (flags[i] == ENG_FLAG_LATIN || flags[i] == ENG_FLAG_NEVER || IsChinese(c.code) == 0 || whole[i] ||
        c.dist < DOUBTFUL_LETTER_DIST)
      return false;
    const int64_t h = PH(c), lift = refH / 8 > 2 ? refH / 8 : 2;
    return 2 * h > refH && 10 * h < 9 * refH && 5 * PW(c) <= 4 * refW && 4 * (c.box.top - bandTop) <= refH &&
           bandBottom - c.box.bottom >= lift && p[i].box.bottom < bandBottom;
  }
  // The foot the letters and digits of the run from `seed` stand on: the commonest bottom among its
  // first ones (at least two agreeing), -1 without.
  int64_t RunBaseline(int seed) const {
    int64_t feet[8];
    int count = 0;
    for (int j = seed; j < n && flags[j] == ENG_FLAG_LATIN && count < 8; ++j) {
      if (!IsAsciiClass(p[j].code)) continue;
      const int ch = '!' + (int)(p[j].code - CN_ASCII_FIRST);
      if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
        feet[count++] = p[j].box.bottom;
    }
    return CommonestValue(feet, count, 2);
  }
  // An option's letter with its hyphen ("-F, --info-script", "-u, --update") cut as one piece and
  // read as a character (王, 咀): the comma after it ends the window of the run that follows, so no
  // run reaches it. It ends on that run's Latin baseline, clearly above the foot of the line's
  // Chinese characters, where a character stands down to the foot. A hyphen and a letter together
  // may be wider than a character (a Kai face's "-d" is 1.3 times as wide).
  void JoinLetterBeforeMark(int i, int mark, int seed) {
    if (i < 0 || flags[i] == ENG_FLAG_LATIN || flags[i] == ENG_FLAG_NEVER || IsChinese(p[i].code) == 0 || whole[i] ||
        3 * p[mark].gap >= refH || 2 * PW(p[i]) > 3 * refW)
      return;
    const int64_t base = RunBaseline(seed), lift = refH / 8 > 2 ? refH / 8 : 2;
    if (base >= 0 && bandBottom - base >= lift && Abs64(p[i].box.bottom - base) <= 1) Join(i, true);
  }
  // Joins every such piece to its run, from either side.
  void JoinBaselinePieces() {
    for (int i = 0; i < n; ++i)
      if (OnLatinBaseline(i, i - 1)) Join(i, true);
    for (int i = n - 1; i >= 0; --i)
      if (OnLatinBaseline(i, i + 1)) Join(i, true);
  }
  void Join(int i, bool mark) {
    flags[i] = ENG_FLAG_LATIN;
    if (mark) p[i].mark = 1;
  }
  // Size and shape of a Chinese character measured against the reference sizes; true means Latin.
  // 0.75 x the reference is compared exactly (4h < 3 refH), the other bounds truncate as written.
  bool SizeShapeLatin(int i) const {
    const int64_t h = PH(p[i]), w = PW(p[i]);
    return 4 * h < 3 * refH || h > 12 * refH / 10 || 4 * w < 3 * refW || w > 12 * refW / 10 ||
           5 * Abs64(h * refW - w * refH) > w * refW || Abs64(p[i].box.top - bandTop) > refH / 4 ||
           Abs64(p[i].box.bottom - bandBottom) > refH / 4 || p[i].box.bottom > bandBottom;
  }
};

// The code rules of a backward window that join a doubtful character, or a Chinese one read as 们, 旧
// or the direction's third joining class, to the run after it; true when it was joined.
bool BackwardCodeJoin(Walk& wk, int k, uint16_t thirdClass) {
  const _charproperty& c = wk.p[k];
  const int64_t ga = wk.GapAfter(k);
  const bool nextLatin = k + 1 < wk.n && wk.flags[k + 1] == ENG_FLAG_LATIN;
  if (wk.flags[k] == ENG_FLAG_DOUBTFUL) {
    if (nextLatin && ga < 10) {
      wk.Join(k, wk.NeighbourLatin(k + 1));
      return true;
    }
    if ((c.code >= CN_SIGNS_FIRST && c.code <= CN_SIGNS_LAST) || c.dist >= 86 || (nextLatin && c.code >= CN_ASCII_FIRST)) {
      wk.Join(k, true);
      return true;
    }
  } else if (wk.flags[k] == ENG_FLAG_CHINESE && (c.code == CN_CLASS_MEN || c.code == CN_CLASS_JIU || c.code == thirdClass) &&
             nextLatin && ga < 10) {
    wk.Join(k, wk.NeighbourLatin(k + 1));
    return true;
  }
  return false;
}

// ---- Horizontal lines ---------------------------------------------------------------------------

void HorBackward(Walk& wk, int seed) {
  const int64_t small = wk.H0 / 3 + 1, speck = wk.H0 < 54 ? wk.H0 / 6 : 8, edge = wk.refH / 2 + 2, far = 2 * wk.H0;
  for (int k = seed - 1; k >= 0 && k >= seed - 3; --k) {
    if (wk.flags[k] == ENG_FLAG_LATIN) continue;
    const _charproperty& c = wk.p[k];
    const int64_t h = PH(c), w = PW(c), gb = wk.GapBefore(k), ga = wk.GapAfter(k);
    if (wk.DateNext(k)) return;
    if (gb >= 3 && ga >= 3 && c.dist < 59 && w > wk.refW / 2 && Abs64(h - wk.refH) < wk.refH / 6) return;
    if (wk.flags[k] == ENG_FLAG_CHINESE && ga > wk.refH / 3 && h > wk.refH / 2 && w > wk.refW / 2) return;
    if (wk.gate && speck < h && h <= small &&
        ((w <= small && c.box.top - wk.lineLo > edge) || (w <= wk.H0 / 2 && wk.lineHi - c.box.bottom > edge))) {
      wk.flags[k] = ENG_FLAG_NEVER;
      if (w <= small && c.box.top - wk.lineLo > edge) wk.JoinLetterBeforeMark(k - 1, k, seed);
      return;
    }
    if (h + w < 10 && ga >= 4) {
      wk.flags[k] = ENG_FLAG_NEVER;
      return;
    }
    if (c.code == CN_CLASS_YI && h > w) {
      wk.Join(k, wk.NeighbourLatin(k + 1));
      continue;
    }
    if (BackwardCodeJoin(wk, k, CN_CLASS_TIMES)) continue;
    if (ga > far) return;
    if (wk.gate && !wk.whole[k] && wk.SizeShapeLatin(k)) wk.Join(k, true);
  }
}

void HorForward(Walk& wk, int j) {
  const int64_t far = 2 * wk.H0;
  for (int k = j; k < wk.n && k <= j + 2; ++k) {
    if (wk.flags[k] == ENG_FLAG_LATIN) continue;
    const _charproperty& c = wk.p[k];
    const int64_t h = PH(c), w = PW(c), gb = wk.GapBefore(k), ga = wk.GapAfter(k);
    const bool hasNext = k + 1 < wk.n;
    const bool prevLatin = k > 0 && wk.flags[k - 1] == ENG_FLAG_LATIN;
    if (wk.DateNext(k)) return;
    if (gb >= 7 && hasNext && ga >= 7 && c.dist < 59 && wk.refW / 2 < w && w < wk.refW &&
        Abs64(h - wk.refH) < wk.refH / 6)
      return;
    if (wk.flags[k] == ENG_FLAG_CHINESE && gb > wk.refH / 3 && wk.refH / 2 < h && h < wk.refH && wk.refW / 2 < w &&
        w < wk.refW)
      return;
    if (IsSpeck(h, w) && hasNext && ga >= 4) {
      wk.flags[k] = ENG_FLAG_NEVER;
      return;
    }
    if (wk.flags[k] == ENG_FLAG_DOUBTFUL &&
        ((c.code >= CN_SIGNS_FIRST && c.code <= CN_SIGNS_LAST) || c.dist >= 86 || (prevLatin && c.code >= CN_ASCII_FIRST))) {
      wk.Join(k, true);
      continue;
    }
    if (c.code == CN_CLASS_YI && h > w) {
      wk.Join(k, wk.NeighbourLatin(k - 1));
      continue;
    }
    if (prevLatin && ((wk.flags[k] == ENG_FLAG_DOUBTFUL && c.code < CN_ASCII_FIRST && c.code != CN_CLASS_YI) ||
                      c.code == CN_CLASS_MEN || c.code == CN_CLASS_TIMES || c.code >= CN_SIGNS_FIRST) &&
        gb < 13) {
      wk.Join(k, wk.NeighbourLatin(k - 1));
      continue;
    }
    if (gb > far) return;
    if (wk.gate && !wk.whole[k] && wk.SizeShapeLatin(k)) wk.Join(k, true);
  }
}

// A doubtful character or a symbol outside the windows (size gate open); true when it was joined by
// the last test and is to be taken again at once as a seed.
bool HorOutside(Walk& wk, int i, int64_t lineMeanHeight) {
  const _charproperty& c = wk.p[i];
  const int64_t h = PH(c), w = PW(c), gb = wk.GapBefore(i), ga = wk.GapAfter(i);
  // A doubtful symbol as large as a character is a Latin letter misread; its mark stays.
  if (IsSymbolCode(c.code) && c.dist >= 61 && (10 * h > 7 * lineMeanHeight || 10 * w > 7 * lineMeanHeight)) {
    wk.flags[i] = ENG_FLAG_LATIN;
    return false;
  }
  if (wk.TallLetterOnItsOwn(i)) {
    wk.Join(i, true);
    return false;
  }
  if (wk.flags[i] == ENG_FLAG_DOUBTFUL) {
    const bool neighbourLatin =
        (i > 0 && wk.flags[i - 1] == ENG_FLAG_LATIN) || (i + 1 < wk.n && wk.flags[i + 1] == ENG_FLAG_LATIN);
    if (IsRiYue(c.code) && ((i > 0 && IsNumberSn(wk.p[i - 1].code)) || (i + 1 < wk.n && IsNumberSn(wk.p[i + 1].code))))
      return false;
    if (gb >= 6 && ga >= 6 && c.dist < 59 && w > wk.refW / 2 && Abs64(h - wk.refH) < wk.refH / 6) return false;
    if (IsSpeck(h, w)) {
      wk.flags[i] = ENG_FLAG_NEVER;
      return false;
    }
    if ((c.code >= CN_SIGNS_FIRST && c.code <= CN_SIGNS_LAST) || c.dist >= 83 || (neighbourLatin && c.code >= CN_ASCII_FIRST)) {
      wk.Join(i, true);
      return false;
    }
    const bool nextChineseNear = i + 1 < wk.n && IsChinese(wk.p[i + 1].code) && wk.p[i + 1].gap < 31;
    if (!wk.SizeShapeLatin(i) && (gb < 31 || nextChineseNear)) return false;
    wk.Join(i, true);
    return true;
  }
  return false;
}

// ---- Vertical lines -------------------------------------------------------------------------------

struct VerLimits {
  int64_t m, s6, far;
};

bool VerSizeChinese(const Walk& wk, int i, int64_t t) {
  const int64_t h = PH(wk.p[i]), w = PW(wk.p[i]);
  return 8 * wk.refW / 10 - t <= w && w <= 12 * wk.refW / 10 + t && 8 * wk.refH / 10 - t <= h &&
         h <= 12 * wk.refH / 10 + t && 5 * Abs64(w * wk.refH - h * wk.refW) <= h * wk.refH;
}
bool VerSpaced(const Walk& wk, int i) {
  const int64_t h = PH(wk.p[i]), w = PW(wk.p[i]);
  return wk.GapBefore(i) >= 3 && wk.GapAfter(i) >= 3 && wk.p[i].dist < 60 && h > wk.refH / 2 + 5 &&
         Abs64(w - wk.refW) < wk.refW / 6;
}
bool VerOffCentre(const Walk& wk, const VerLimits& v, int i, int64_t r) {
  const int64_t h = PH(wk.p[i]), w = PW(wk.p[i]);
  const int64_t dl = wk.p[i].box.top - wk.lineLo, dr = wk.lineHi - wk.p[i].box.bottom;
  return v.s6 <= h && h <= v.m / 3 + 3 && w < v.m / 2 && (dl > v.m / 2 + 2 || dr > v.m / 2 + 2 || (dl > r && dr > r));
}

void VerBackward(Walk& wk, const VerLimits& v, int seed) {
  for (int k = seed - 1; k >= 0 && k >= seed - 3; --k) {
    if (wk.flags[k] == ENG_FLAG_LATIN) continue;
    const _charproperty& c = wk.p[k];
    const int64_t h = PH(c), w = PW(c), ga = wk.GapAfter(k);
    if (wk.DateNext(k)) return;
    if (VerSpaced(wk, k)) return;
    if (wk.gate && (VerOffCentre(wk, v, k, wk.refH / 3 - 2) ||
                    (h <= v.m / 3 && wk.flags[k] != ENG_FLAG_DOUBTFUL && v.m / 2 < w && w <= v.m + 3))) {
      wk.flags[k] = ENG_FLAG_NEVER;
      return;
    }
    if (IsSpeck(h, w) && ga > 3) {
      wk.flags[k] = ENG_FLAG_NEVER;
      return;
    }
    if (BackwardCodeJoin(wk, k, CN_CLASS_YI)) continue;
    if (ga > v.far) return;
    if (!VerSizeChinese(wk, k, 3)) wk.flags[k] = ENG_FLAG_LATIN;
  }
}

void VerForward(Walk& wk, const VerLimits& v, int j) {
  for (int k = j; k < wk.n && k <= j + 2; ++k) {
    if (wk.flags[k] == ENG_FLAG_LATIN) continue;
    const int64_t h = PH(wk.p[k]), w = PW(wk.p[k]), gb = wk.GapBefore(k), ga = wk.GapAfter(k);
    const bool hasNext = k + 1 < wk.n;
    if (wk.DateNext(k)) return;
    if (hasNext && VerSpaced(wk, k)) return;
    if ((wk.gate && VerOffCentre(wk, v, k, wk.refH / 3)) || (IsSpeck(h, w) && hasNext && ga > 3)) {
      wk.flags[k] = ENG_FLAG_NEVER;
      return;
    }
    if (wk.flags[k] == ENG_FLAG_DOUBTFUL && k > 0 && wk.flags[k - 1] == ENG_FLAG_LATIN && gb < wk.refW / 3) {
      wk.flags[k] = ENG_FLAG_LATIN;
      continue;
    }
    if (gb > v.far) return;
    if (!VerSizeChinese(wk, k, 3)) wk.flags[k] = ENG_FLAG_LATIN;
  }
}

// A doubtful character outside the windows; true when it became Latin and is to be taken as a seed.
bool VerOutside(Walk& wk, const VerLimits& v, int i) {
  const int64_t h = PH(wk.p[i]), w = PW(wk.p[i]);
  if (wk.DateNext(i)) return false;
  if (wk.gate && i + 1 < wk.n && VerSpaced(wk, i)) return false;
  if (VerOffCentre(wk, v, i, wk.refH / 3) || (h <= 3 && w <= 3) || h + w <= 9) {
    wk.flags[i] = ENG_FLAG_NEVER;
    return false;
  }
  if (VerSizeChinese(wk, i, 5)) return false;
  wk.flags[i] = ENG_FLAG_LATIN;
  return true;
}

// The walk over a line shared by both directions: seeds open a window state, the first non-Latin
// character after a run runs the forward window, characters outside the windows go to outside().
template <typename Back, typename Fwd, typename Out>
void WalkLine(Walk& wk, Back back, Fwd fwd, Out outside) {
  bool open = false;
  int i = 0;
  int retakes = 0;
  while (i < wk.n) {
    if (wk.flags[i] == ENG_FLAG_LATIN) {
      if (!open) back(i);
      open = true;
      ++i;
    } else if (open) {
      fwd(i);
      open = false;
      ++i;
    } else if (outside(i) && retakes++ < wk.n) {
      continue;  // joined: the walk takes it again at once as a seed
    } else {
      ++i;
    }
  }
}

// The reference sizes of a horizontal line taken from the region where the region has few
// characters read well (or is Latin) are the height of its lines' boxes. An option list's brackets
// and its letters' ascenders and descenders make that box a third taller than the line's characters,
// and against it every character the Latin run's windows reach is too small for one: on 200 and 300
// dpi scans "--backup[=备份类型]" went to the Western reading as "--backup[=er6~A~Y]", "常用选项:" as
// "常ffl选项：" and "[主机名:]文件" as "t主机名:l 文件". Where the line holds at least two
// characters read well as Chinese (under the distance from which a character counts as read at all
// well, 59), about square and taller than half the line, and their mean size is under three quarters
// of the reference, that mean is the line's reference, as long as it is at least 13/20 of the line's
// box: the pluses of a fixed-pitch line ("++enc=latin2"), which the Chinese classifier reads as 十,
// stand at 0.55 to 0.62 of their line's box, and they are letters' size, not characters'.
void OwnCharacterSize(const _lineinfocn* line, Walk* wk) {
  int64_t sumH = 0, sumW = 0;
  int k = 0, i = 0;
  for (const _charinfocn* c = line->chars; c && i < wk->n; c = c->next, ++i) {
    const int64_t h = c->bottom - c->top + 1, w = c->right - c->left + 1;
    if (c->code[0] < CN_ASCII_FIRST && !InAsciiSpec(c->code[0]) && c->dist[0] < 59 && 7 * w < 10 * h &&
        10 * h < 14 * w && 2 * h > wk->H0) {
      sumH += h;
      sumW += w;
      ++k;
    }
  }
  if (k >= 2 && 4 * (sumH / k) < 3 * wk->refH && 20 * (sumH / k) >= 13 * wk->H0) {
    wk->refH = sumH / k;
    wk->refW = sumW / k;
  }
}

bool SetupWalk(Walk* wk, _lineinfocn* line, tagRECT* bands, char* flags, _charproperty* properties, int lineIndex,
               tagmixenginfo mix, bool vertical, bool* skipFinal) {
  wk->flags = flags;
  wk->p = properties;
  wk->n = CountCharNum(line->chars);
  if (wk->n > CN_PASS_CHARS) wk->n = CN_PASS_CHARS;
  wk->mix = mix;
  const int64_t a = mix.referenceSize;
  int mh = 0, mw = 0;
  StatisticLineHei(vertical ? 1 : 0, line, &mh, &mw, (int)a);
  wk->H0 = vertical ? line->right - line->left : line->bottom - line->top;
  wk->lineLo = vertical ? line->left : line->top;
  wk->lineHi = vertical ? line->right : line->bottom;
  wk->bandTop = bands ? bands[lineIndex].top : wk->lineLo;
  wk->bandBottom = bands ? bands[lineIndex].bottom : wk->lineHi;
  int i = 0;
  for (const _charinfocn* c = line->chars; c && i < wk->n; c = c->next, ++i)
    wk->whole[i] = (c->flags & CN_WHOLE_GLYPH) != 0 && c->code[0] < CN_ASCII_FIRST;
  if (mh > 3 * a / 2) {
    wk->refH = mh;
    wk->refW = mw;
    wk->gate = true;
    *skipFinal = true;
  } else {
    // A vertical line measures its reference across the column by the mean width.
    wk->refH = vertical ? mix.meanWidth : mix.meanHeight;
    wk->refW = vertical ? mix.meanHeight : mix.meanWidth;
    const int64_t limit = vertical ? Min64(a, 40) : Min64(2 * a, 40);
    wk->gate = !(Abs64(wk->H0 - a) > limit || wk->H0 >= 81 || a >= 81);
    *skipFinal = false;
  }
  if (!vertical && !*skipFinal) OwnCharacterSize(line, wk);
  return wk->n > 0;
}

bool AllDigits(int from, int to, const _charproperty* p) {
  for (int i = from; i <= to; ++i)
    if (!IsNumberSn(p[i].code)) return false;
  return true;
}

}  // namespace

void StatisticLineHei(int vertical, _lineinfocn* line, int* meanHeight, int* meanWidth, int defaultHeight) {
  const int d = defaultHeight;
  int64_t sumH = 0, sumW = 0;
  int n = 0;
  for (_charinfocn* c = line ? line->chars : nullptr; c; c = c->next) {
    int64_t h = c->bottom - c->top + 1, w = c->right - c->left + 1;
    if (vertical) {
      const int64_t t = h;
      h = w;
      w = t;
    }
    if (!(6 * w < 10 * h && 10 * h < 15 * w) || c->code[0] >= CN_ASCII_FIRST || c->dist[0] >= 85) continue;
    if (!((d >= 32 && h >= 17 && w > 16) || (d < 32 && h > d / 2 && w > d / 2))) continue;
    sumH += h;
    sumW += w;
    ++n;
  }
  if (n < 2) {
    *meanHeight = d;
    *meanWidth = (int)sumW;
  } else {
    *meanHeight = (int)(sumH / n);
    *meanWidth = (int)(sumW / n);
  }
}

tagRECT GetMaybeEngRect(int from, int to, _charproperty* properties) {
  tagRECT r = properties[from].box;
  for (int i = from + 1; i <= to; ++i) r = UnioRect(r, properties[i].box);
  return r;
}

void CalcuTopBottom(_charproperty* properties, int from, int to, long& top, long& bottom) {
  top = (long)properties[from].box.top;
  bottom = (long)properties[from].box.bottom;
  for (int i = from + 1; i <= to; ++i) {
    if (properties[i].box.top < top) top = (long)properties[i].box.top;
    if (properties[i].box.bottom > bottom) bottom = (long)properties[i].box.bottom;
  }
}

int ALlbeDigital(int from, int to, _charproperty* properties) {
  if (to == from - 1) return 1;
  if (to < from - 1) return 0;
  for (int i = from; i <= to; ++i)
    if (properties[i].code < '0' || properties[i].code > '9') return 0;
  return 1;
}

int IfTrueEngRect(tagRECT box, tagRECT line, int vertical, int from, int to, char* flags, int meanHeight,
                  int meanWidth) {
  const int64_t h = box.bottom - box.top + 1, w = box.right - box.left + 1;
  const int64_t m = meanHeight > meanWidth ? meanHeight : meanWidth;
  if (h <= m / 3 + 2 || w <= m / 3 + 2 || (h < m / 2 && w < m / 2)) return 0;
  const int64_t L = vertical ? line.bottom - line.top + 1 : line.right - line.left + 1;
  if (h <= 2 * m && w <= 2 * L / 3) return 1;
  const int n = to - from + 1;
  int latin = 0;
  for (int i = from; i <= to; ++i) latin += flags[i] == ENG_FLAG_LATIN;
  return (n >= 30 && latin > 5) || (n < 30 && latin > n / 5) ? 1 : 0;
}

void CutOverRect(tagRECT* boxes, int count) {
  auto emptied = [](const tagRECT& r) { return r.top == 0 && r.bottom == 0; };
  for (int i = 0; i < count; ++i) {
    if (emptied(boxes[i])) continue;
    for (int j = i + 1; j < count; ++j) {
      tagRECT& a = boxes[i];
      tagRECT& b = boxes[j];
      if ((b.left < a.left && b.right >= a.right) || (b.left == a.left && b.right > a.right)) {
        a.top = a.bottom = 0;
        break;
      }
      if (b.left >= a.left && b.right <= a.right) b.top = b.bottom = 0;
    }
  }
}

int ExpandEngBlock(unsigned char* strip, int size, int width, int height, tagRECT* box) {
  const int s = size / 6;
  if (s < 1 || !strip || width <= 0 || height <= 0) return 1;
  const size_t stride = ((size_t)width + 7) / 8;
  int64_t left = box->left < 0 ? 0 : box->left, right = box->right > width - 1 ? width - 1 : box->right;
  if (box->top > height - 1) box->top = height - 1;
  if (box->bottom > height - 1) box->bottom = height - 1;
  if (box->top < 0) box->top = 0;
  if (box->bottom < 0) box->bottom = 0;
  auto rowInk = [&](int64_t y) {
    const unsigned char* row = strip + (size_t)y * stride;
    for (int64_t x = left; x <= right; ++x)
      if (row[x >> 3] & (0x80 >> (x & 7))) return true;
    return false;
  };
  int up = 0;
  for (int64_t y = box->top - 1; y >= 0 && up < s && rowInk(y); --y) ++up;
  box->top -= up;
  int down = 0;
  for (int64_t y = box->bottom + 1; y < height && down < s && rowInk(y); ++y) ++down;
  box->bottom += down;
  return 1;
}

void GrowOverFlatStrokes(const unsigned char* strip, int width, int height, int64_t limit, tagRECT* box) {
  if (!strip || width <= 0 || height <= 0 || box->left <= 0 || box->top < 0 || box->bottom >= height) return;
  const size_t stride = ((size_t)width + 7) / 8;
  const int64_t rows = box->bottom - box->top + 1, flat = rows / 8 > 2 ? rows / 8 : 2, blank = rows / 2;
  if (limit < 0) limit = 0;
  // A stroke is the run of inked columns between blanks; it is a dash when it is at least three
  // times as long as its ink is high and a third of the box's height long.
  int64_t left = box->left, run = 0, strokeLeft = -1, strokeRight = -1, top = 0, bottom = 0;
  auto dash = [&]() {
    const int64_t w = strokeRight - strokeLeft + 1, h = bottom - top + 1;
    return w >= 3 * h && 3 * w >= rows;
  };
  for (int64_t x = box->left - 1; x >= limit && x < width; --x) {
    int64_t ink = 0, first = -1, last = -1;
    for (int64_t y = box->top; y <= box->bottom; ++y)
      if (strip[(size_t)y * stride + (size_t)x / 8] & (0x80 >> (x & 7))) {
        ++ink;
        if (first < 0) first = y;
        last = y;
      }
    if (ink == 0) {
      if (strokeLeft >= 0) {
        if (!dash()) break;
        left = strokeLeft;
        strokeLeft = -1;
      }
      if (++run > blank) break;
      continue;
    }
    if (ink > flat) {
      strokeLeft = -1;
      break;
    }
    run = 0;
    if (strokeLeft < 0) strokeRight = x, top = first, bottom = last;
    strokeLeft = x;
    if (first < top) top = first;
    if (last > bottom) bottom = last;
  }
  if (strokeLeft >= 0 && dash()) left = strokeLeft;
  box->left = left;
}

void AjustEngFlagH(char* flags, short count, _charproperty* p, int refHeight, int refWidth) {
  const int n = count;
  const int64_t refH = refHeight, refW = refWidth, t = refW >= 30 ? refW / 6 : 5;
  for (int i = 1; i + 1 < n - 1; ++i) {
    if (flags[i - 1] != ENG_FLAG_LATIN || flags[i] == ENG_FLAG_LATIN || flags[i + 1] != ENG_FLAG_LATIN) continue;
    if (flags[i] == ENG_FLAG_NEVER) continue;
    const int64_t h = PH(p[i]), w = PW(p[i]);
    bool join = false;
    if (p[i].gap < t && p[i + 1].gap < t &&
        (h < 8 * refH / 10 || h > 12 * refH / 10 || w < 8 * refW / 10 || w > 12 * refW / 10))
      join = true;
    if (!(6 * refH / 10 <= h && h <= 14 * refH / 10 && 6 * refW / 10 <= w && w <= 14 * refW / 10)) join = true;
    if (join) {
      flags[i] = ENG_FLAG_LATIN;
      p[i].mark = 1;
    }
  }
}

void ExEngFlag(char* flags, short count, _charproperty* p, int refHeight, int refWidth) {
  const int n = count;
  const int64_t refH = refHeight, refW = refWidth, t = refW < 40 ? refW / 10 : 3;
  auto gapAfter = [&](int i) { return i + 1 < n ? (int64_t)p[i + 1].gap : 0; };
  // Gaps of one or two non-Latin characters between Latin ones, the second Latin one before the end.
  for (int i = 1; i < n; ++i) {
    if (flags[i - 1] != ENG_FLAG_LATIN || flags[i] == ENG_FLAG_LATIN) continue;
    int len = 0;
    if (i + 1 < n - 1 && flags[i + 1] == ENG_FLAG_LATIN) len = 1;
    else if (i + 2 < n - 1 && flags[i + 1] != ENG_FLAG_LATIN && flags[i + 2] == ENG_FLAG_LATIN) len = 2;
    for (int k = i; k < i + len; ++k)
      if (p[k].gap < t && gapAfter(k) < t) {
        flags[k] = ENG_FLAG_LATIN;
        p[k].mark = 1;
      }
  }
  // A tail of one or two after the line's last Latin character.
  int last = -1;
  for (int i = 0; i < n; ++i)
    if (flags[i] == ENG_FLAG_LATIN) last = i;
  if (last >= 0 && (n - 1 - last == 1 || n - 1 - last == 2))
    for (int k = last + 1; k < n; ++k) {
      const int64_t h = PH(p[k]), w = PW(p[k]);
      if (!(7 * refH / 10 <= h && h <= 12 * refH / 10 && 7 * refW / 10 <= w && w <= 12 * refW / 10)) {
        flags[k] = ENG_FLAG_LATIN;
        p[k].mark = 1;
      }
    }
}

void AjustEngFlagV(char* flags, short count, _charproperty* p, int refHeight, int refWidth) {
  const int n = count;
  if (n <= 0) return;
  const int64_t refH = refHeight, refW = refWidth;
  auto gapAfter = [&](int i) { return i + 1 < n ? (int64_t)p[i + 1].gap : 0; };
  const int64_t t1 = refW >= 40 ? refW / 4 : 10;
  for (int i = 1; i < n; ++i) {
    if (flags[i - 1] != ENG_FLAG_LATIN || flags[i] == ENG_FLAG_LATIN) continue;
    int len = 0;
    if (i + 1 < n && flags[i + 1] == ENG_FLAG_LATIN) len = 1;
    else if (i + 2 < n && flags[i + 1] != ENG_FLAG_LATIN && flags[i + 2] == ENG_FLAG_LATIN) len = 2;
    for (int k = i; k < i + len; ++k) {
      if (flags[k] == ENG_FLAG_NEVER) continue;
      const int64_t along = p[k].box.right - p[k].box.left + 1, across = p[k].box.bottom - p[k].box.top + 1;
      const bool fullSize = 8 * refH / 10 + 4 < along && along <= 12 * refH / 10 + 5 && 8 * refW / 10 + 4 < across &&
                            across <= 12 * refW / 10 + 5 && 5 * Abs64(refW * along - across * refH) <= refW * across;
      if ((p[k].gap < t1 && gapAfter(k) < t1) || !fullSize) flags[k] = ENG_FLAG_LATIN;
    }
  }
  // Every run grows by one character on each side (decided on the runs as they were).
  const int64_t t2 = refW < 32 ? 8 : refW / 4;
  char before[CN_PASS_CHARS];
  const int m = n < CN_PASS_CHARS ? n : CN_PASS_CHARS;
  memcpy(before, flags, (size_t)m);
  for (int i = 0; i < m; ++i) {
    if (before[i] == ENG_FLAG_LATIN || flags[i] == ENG_FLAG_NEVER) continue;
    const bool afterRun = i > 0 && before[i - 1] == ENG_FLAG_LATIN && p[i].gap < t2;
    const bool beforeRun = i + 1 < m && before[i + 1] == ENG_FLAG_LATIN && p[i + 1].gap < t2;
    if (afterRun || beforeRun) flags[i] = ENG_FLAG_LATIN;
  }
}

int GetHorEngBlock(_lineinfocn* line, tagRECT* bands, char* flags, _charproperty* properties, int lineIndex,
                   tagmixenginfo mix) {
  Walk wk;
  bool skipFinal = false;
  if (!SetupWalk(&wk, line, bands, flags, properties, lineIndex, mix, false, &skipFinal)) return 1;
  int mh = 0, mw = 0;
  StatisticLineHei(0, line, &mh, &mw, mix.referenceSize);
  WalkLine(
      wk, [&](int seed) { HorBackward(wk, seed); }, [&](int j) { HorForward(wk, j); },
      [&](int i) { return wk.gate && HorOutside(wk, i, mh); });
  if (!skipFinal) {
    if (mix.lineClass != 3) AjustEngFlagH(flags, (short)wk.n, properties, mix.meanHeight, mix.meanWidth);
    if (mix.lineClass == 1) ExEngFlag(flags, (short)wk.n, properties, mix.meanHeight, mix.meanWidth);
  }
  wk.JoinBaselinePieces();
  return 1;
}

int GetVerEngBlock(_lineinfocn* line, tagRECT* bands, char* flags, _charproperty* properties, int lineIndex,
                   tagmixenginfo mix) {
  Walk wk;
  bool skipFinal = false;
  if (!SetupWalk(&wk, line, bands, flags, properties, lineIndex, mix, true, &skipFinal)) return 1;
  VerLimits v;
  v.m = wk.refH > wk.refW ? wk.refH : wk.refW;
  v.s6 = wk.refH < 54 ? wk.refH / 6 : 8;
  v.far = 2 * wk.H0;
  WalkLine(
      wk, [&](int seed) { VerBackward(wk, v, seed); }, [&](int j) { VerForward(wk, v, j); },
      [&](int i) { return wk.flags[i] == ENG_FLAG_DOUBTFUL && VerOutside(wk, v, i); });
  if (!skipFinal) {
    if (mix.lineClass != 3) AjustEngFlagV(flags, (short)wk.n, properties, mix.meanHeight, mix.meanWidth);
    if (mix.lineClass == 1) ExEngFlag(flags, (short)wk.n, properties, mix.meanHeight, mix.meanWidth);
  }
  return 1;
}

int MakeCharProperties(_lineinfocn* line, int vertical, char* flags, _charproperty* properties) {
  int n = 0;
  int64_t prevRight = 0;
  for (_charinfocn* c = line->chars; c && n < CN_PASS_CHARS; c = c->next, ++n) {
    _charproperty& p = properties[n];
    if (vertical)
      p.box = tagRECT{c->top, c->left, c->bottom, c->right};
    else
      p.box = tagRECT{c->left, c->top, c->right, c->bottom};
    p.dist = c->dist[0];
    p.code = c->code[0];
    p.gap = n == 0 ? 0 : (int32_t)(p.box.left - prevRight - 1);
    p.mark = (int16_t)c->classMark;
    prevRight = p.box.right;
    if (p.code >= CN_ASCII_FIRST && p.code <= CN_ASCII_LAST)
      flags[n] = ENG_FLAG_LATIN;
    else if (p.dist >= 61)
      flags[n] = ENG_FLAG_DOUBTFUL;
    else
      flags[n] = ENG_FLAG_CHINESE;
  }
  return n;
}

int GetEngBlockList(int* wholeLine, _regioninfocn* region, _line** blocks, tagRECT* bands, tagmixenginfo mix) {
  *blocks = nullptr;
  if (wholeLine) *wholeLine = 0;
  if (!region) return 1;
  const bool vertical = (region->vertical & 1) != 0;
  _line** tail = blocks;
  int k = 0;
  for (_lineinfocn* line = region->lines; line; line = line->next, ++k) {
    const int64_t extent = vertical ? line->right - line->left + 1 : line->bottom - line->top + 1;
    if (extent >= 300) continue;
    char flags[CN_PASS_CHARS];
    _charproperty props[CN_PASS_CHARS];
    const int n = MakeCharProperties(line, vertical, flags, props);
    if (vertical)
      GetVerEngBlock(line, bands, flags, props, k, mix);
    else
      GetHorEngBlock(line, bands, flags, props, k, mix);
    SetLineMark(line, props);
    const int64_t G = Min64(2 * extent, 50);
    if (wholeLine) *wholeLine = 1;
    const tagRECT lineBox = {line->left, line->top, line->right, line->bottom};
    tagRECT boxes[CN_PASS_CHARS];
    int found = 0;
    auto close = [&](int from, int to) {
      // Digits stay with the Chinese reading in a row: a single one, and a run made only of digits,
      // which the Chinese recogniser reads nearly without fault at the sizes of print.
      if (!vertical && AllDigits(from, to, props)) return;
      const tagRECT box = GetMaybeEngRect(from, to, props);
      if (IfTrueEngRect(box, lineBox, vertical, from, to, flags, mix.meanHeight, mix.meanWidth)) boxes[found++] = box;
    };
    int from = -1;
    for (int i = 0; i < n; ++i) {
      if (flags[i] != ENG_FLAG_LATIN) {
        if (wholeLine) *wholeLine = 0;
        if (from >= 0) close(from, i - 1);
        from = -1;
      } else if (from < 0) {
        from = i;
      } else if (props[i].gap > G) {
        close(from, i - 1);
        from = i;
      }
    }
    if (from >= 0) close(from, n - 1);
    CutOverRect(boxes, found);
    for (int b = 0; b < found; ++b) {
      if (boxes[b].top == 0 && boxes[b].bottom == 0) continue;
      _line* node = (_line*)calloc(1, sizeof(_line));
      if (!node) {
        FreeLine(*blocks);
        *blocks = nullptr;
        return 0;
      }
      LINEInit(node);
      // Blocks are handed on in region coordinates: a vertical line's properties are transposed.
      const tagRECT& r = boxes[b];
      if (vertical) {
        node->left = r.top, node->top = r.left, node->right = r.bottom, node->bottom = r.right;
      } else {
        node->left = r.left, node->top = r.top, node->right = r.right, node->bottom = r.bottom;
      }
      *tail = node;
      tail = &node->next;
    }
  }
  return 1;
}
