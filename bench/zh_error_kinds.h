// The error kinds of the Chinese benchmarks: a page's reading aligned with its truth (code points,
// white space left out, widths not folded) and the misreadings that make most of the Chinese chain's
// errors counted one by one, so that a mend shows in the kind it aims at.
#ifndef ZH_ERROR_KINDS_H
#define ZH_ERROR_KINDS_H

#include <stdint.h>

#include <string>
#include <vector>

enum ZhErrorKind {
  kZhOneLost,         // 一 read as anything else
  kZhSplit,           // a Chinese character read as two
  kZhLatinAsChinese,  // a Latin letter or digit read as a Chinese character or a bracket
  kZhHalfWidth,       // a full-width mark returned half-width (or 。 as o, 0, °)
  kZhLookAlike,       // a pair of the look-alike list
  kZhLigature,        // a ligature of a Latin run returned as a Chinese character
  kZhKinds
};

inline const char* ZhErrorKindName(int k) {
  static const char* const names[kZhKinds] = {"one", "split", "latin", "width", "alike", "lig"};
  return names[k];
}

struct ZhErrorCounts {
  int n[kZhKinds] = {0, 0, 0, 0, 0, 0};
};

inline bool ZhIsHan(uint32_t c) {
  return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FFFF);
}

inline bool ZhIsLatinAlnum(uint32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The half-width form a full-width mark is confused with, 0 when it has none.
inline uint32_t ZhHalfWidthOf(uint32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E && !ZhIsLatinAlnum(c - 0xFEE0)) return c - 0xFEE0;
  switch (c) {
    case 0x3001: return ',';  // 、
    case 0x3002: return '.';  // 。
    case 0x300C: case 0x300E: return '[';
    case 0x300D: case 0x300F: return ']';
    case 0x2014: return '-';
    case 0x2026: return '.';
    case 0x201C: case 0x201D: return '"';
    case 0x2018: case 0x2019: return '\'';
    default: return 0;
  }
}

inline bool ZhIsLookAlikePair(uint32_t a, uint32_t b) {
  static const char32_t pairs[][2] = {{U'二', U'三'}, {U'未', U'末'}, {U'已', U'己'}, {U'已', U'巳'}, {U'己', U'巳'},
                                      {U'大', U'人'}, {U'更', U'史'}, {U'爲', U'蔦'}, {U'爲', U'為'}, {U'裏', U'裹'},
                                      {U'人', U'入'}, {U'土', U'士'}, {U'日', U'曰'}, {U'戊', U'戌'}, {U'天', U'夭'}};
  for (const auto& p : pairs)
    if ((a == p[0] && b == p[1]) || (a == p[1] && b == p[0])) return true;
  return false;
}

// Levenshtein alignment: for every step the truth index and the reading index, -1 on the side that
// has no character there (an insertion or a deletion).
inline std::vector<std::pair<int, int>> ZhAlign(const std::u32string& t, const std::u32string& r) {
  const size_t n = t.size(), m = r.size();
  std::vector<uint32_t> d((n + 1) * (m + 1));
  for (size_t i = 0; i <= n; ++i) d[i * (m + 1)] = (uint32_t)i;
  for (size_t j = 0; j <= m; ++j) d[j] = (uint32_t)j;
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j) {
      uint32_t best = d[(i - 1) * (m + 1) + j - 1] + (t[i - 1] == r[j - 1] ? 0 : 1);
      best = std::min(best, d[(i - 1) * (m + 1) + j] + 1);
      best = std::min(best, d[i * (m + 1) + j - 1] + 1);
      d[i * (m + 1) + j] = best;
    }
  std::vector<std::pair<int, int>> steps;
  size_t i = n, j = m;
  while (i > 0 || j > 0) {
    const uint32_t here = d[i * (m + 1) + j];
    if (i > 0 && j > 0 && here == d[(i - 1) * (m + 1) + j - 1] + (t[i - 1] == r[j - 1] ? 0 : 1)) {
      steps.push_back({(int)--i, (int)--j});
    } else if (i > 0 && here == d[(i - 1) * (m + 1) + j] + 1) {
      steps.push_back({(int)--i, -1});
    } else {
      steps.push_back({-1, (int)--j});
    }
  }
  return std::vector<std::pair<int, int>>(steps.rbegin(), steps.rend());
}

inline std::u32string ZhWithoutSpace(const std::u32string& s) {
  std::u32string out;
  for (char32_t c : s)
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != 0x3000 && c != 0xA0 && c != 0xFEFF) out.push_back(c);
  return out;
}

// The error kinds of one page: truth and reading as code points (white space is dropped here).
inline ZhErrorCounts CountZhErrorKinds(const std::u32string& truthIn, const std::u32string& readIn) {
  const std::u32string t = ZhWithoutSpace(truthIn), r = ZhWithoutSpace(readIn);
  const std::vector<std::pair<int, int>> steps = ZhAlign(t, r);
  ZhErrorCounts out;
  for (size_t k = 0; k < steps.size(); ++k) {
    const int ti = steps[k].first, ri = steps[k].second;
    if (ti < 0) continue;
    const uint32_t tc = t[(size_t)ti], rc = ri >= 0 ? r[(size_t)ri] : 0;
    if (rc == tc) continue;
    if (tc == 0x4E00) ++out.n[kZhOneLost];
    const bool insertionBeside = (k > 0 && steps[k - 1].first < 0) || (k + 1 < steps.size() && steps[k + 1].first < 0);
    if (ZhIsHan(tc) && ri >= 0 && insertionBeside) ++out.n[kZhSplit];
    // A ligature: the f of fi, fl, ff read as something that is no Latin letter, the next letter lost.
    const bool ligature = tc == 'f' && (size_t)ti + 1 < t.size() &&
                          (t[(size_t)ti + 1] == 'i' || t[(size_t)ti + 1] == 'l' || t[(size_t)ti + 1] == 'f') &&
                          ri >= 0 && !ZhIsLatinAlnum(rc);
    if (ligature) {
      ++out.n[kZhLigature];
    } else if (ZhIsLatinAlnum(tc) && ri >= 0 &&
               (ZhIsHan(rc) || rc == '[' || rc == ']' || rc == '|' || rc == 0x2227 || rc == 0x2228)) {
      ++out.n[kZhLatinAsChinese];
    }
    const uint32_t half = ZhHalfWidthOf(tc);
    if (half && ri >= 0 &&
        (rc == half || (tc == 0x3002 && (rc == 'o' || rc == 'O' || rc == '0' || rc == 0xB0 || rc == 0x25CB))))
      ++out.n[kZhHalfWidth];
    if (ri >= 0 && ZhIsLookAlikePair(tc, rc)) ++out.n[kZhLookAlike];
  }
  return out;
}

#endif
