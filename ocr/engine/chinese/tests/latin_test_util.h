// Builders of the Latin-run tests: one-line regions of Chinese-side characters.
#ifndef LATIN_TEST_UTIL_H
#define LATIN_TEST_UTIL_H

#include <stdlib.h>

#include <vector>

#include "mixenglish.h"

struct Ch {
  uint16_t code;
  uint16_t dist;
  int left, top, right, bottom;
};

// A region of one line holding the characters; the caller frees it with DeleteRgn_Cn.
inline _regioninfocn* Region(const std::vector<Ch>& chars, tagRECT line, bool vertical = false) {
  _regioninfocn* r = (_regioninfocn*)calloc(1, sizeof(_regioninfocn));
  _lineinfocn* l = (_lineinfocn*)calloc(1, sizeof(_lineinfocn));
  r->lineCount = 1;
  r->lines = l;
  r->vertical = vertical ? 1 : 0;
  r->left = line.left, r->top = line.top, r->right = line.right, r->bottom = line.bottom;
  l->left = line.left, l->top = line.top, l->right = line.right, l->bottom = line.bottom;
  _charinfocn** tail = &l->chars;
  for (const Ch& c : chars) {
    _charinfocn* n = (_charinfocn*)calloc(1, sizeof(_charinfocn));
    n->count = 1;
    n->code[0] = c.code;
    n->code[1] = CN_CODE_END;
    n->dist[0] = c.dist;
    n->left = c.left, n->top = c.top, n->right = c.right, n->bottom = c.bottom;
    *tail = n;
    tail = &n->next;
    ++l->count;
  }
  return r;
}

// Characters of 30 x 30 set along a row from x0 with the given gap; code per character.
inline std::vector<Ch> Row(const std::vector<uint16_t>& codes, int gap = 5, int x0 = 4) {
  std::vector<Ch> out;
  int x = x0;
  for (uint16_t code : codes) {
    const bool half = code >= CN_ASCII_FIRST && code <= CN_ASCII_LAST;  // Latin and digits: half width
    const int w = half ? 15 : 30;
    out.push_back({code, 20, x, 2, x + w - 1, 31});
    x += w + gap;
  }
  return out;
}

#endif
