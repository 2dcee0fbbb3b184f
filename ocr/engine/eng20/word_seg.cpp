// Coarse word pieces of a line strip: cut at blank column runs wider than a fifth of the ink height
// (at least 20 columns), small marks joined to a neighbour, and long pieces cut under 600 columns.
#include <stdlib.h>
#include <string.h>

#include "eng20_engine.h"
#include "line_finding.h"

namespace {

const int kLongPiece = 603;  // pieces this wide or wider are cut

_engword* NewPiece(int left, int right, int height) {
  _engword* w = (_engword*)malloc(sizeof(_engword));
  if (!w) return nullptr;
  w->top = 0;
  w->bottom = (int16_t)(height - 1);
  w->left = (int16_t)left;
  w->right = (int16_t)right;
  w->next = nullptr;
  return w;
}

// The column of the long piece to cut at: the least ink from the middle (at most 500 columns in) up to
// column 599, else from column 100 on; an empty column is taken at once.
int CutColumn(const int* proj, int left, int right) {
  int c = min(left + 500, left + (right - left) / 2);
  int best = c;
  for (int x = c; x <= left + 599; ++x) {
    if (proj[x] < proj[best]) best = x;
    if (proj[x] == 0) return x;
  }
  for (int x = left + 100; x <= left + 499; ++x) {
    if (proj[x] < proj[best]) best = x;
    if (proj[x] == 0) return x;
  }
  return best;
}

}  // namespace

void DeleteEngWord(_engword* pieces) {
  while (pieces) {
    _engword* next = pieces->next;
    free(pieces);
    pieces = next;
  }
}

int GetBlockRealHeight(const uint8_t* strip, int16_t bytesPerRow, int16_t height, _engword* piece) {
  if (piece->bottom < piece->top) return 1;
  int first = -1, last = -1;
  int left = max(piece->left, 0), right = min((int)piece->right, bytesPerRow * 8 - 1);
  if (strip && left <= right) {
    int bl = left / 8, br = right / 8;
    uint8_t lm = (uint8_t)(0xFF >> (left & 7)), rm = (uint8_t)(0xFF << (7 - (right & 7)));
    if (bl == br) lm = rm = (uint8_t)(lm & rm);
    for (int y = max((int)piece->top, 0); y <= min((int)piece->bottom, height - 1); ++y) {
      const uint8_t* row = strip + (size_t)y * bytesPerRow;
      bool ink = false;
      for (int b = bl; b <= br && !ink; ++b) {
        uint8_t v = row[b];
        if (b == bl) v &= lm;
        if (b == br) v &= rm;
        ink = v != 0;
      }
      if (ink) {
        if (first < 0) first = y;
        last = y;
      }
    }
  }
  if (first < 0) return piece->top - piece->bottom + 1;
  return last - first + 1;
}

_engword* ENG20_WordSeg(const uint8_t* strip, int16_t width, int16_t height) {
  if (!strip || width < 0 || height <= 0) return nullptr;
  if (width == 0) return NewPiece(0, -1, height);
  int bpr = (width + 7) / 8;
  int cols = bpr * 8;
  int* proj = (int*)calloc((size_t)cols, sizeof(int));
  if (!proj) return nullptr;
  int firstRow = -1, lastRow = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = strip + (size_t)y * bpr;
    bool ink = false;
    for (int b = 0; b < bpr; ++b) {
      uint8_t v = row[b];
      if (!v) continue;
      ink = true;
      for (int k = 0; k < 8; ++k)
        if (v & (0x80 >> k)) ++proj[b * 8 + k];
    }
    if (ink) {
      if (firstRow < 0) firstRow = y;
      lastRow = y;
    }
  }
  int H = firstRow < 0 ? 0 : lastRow - firstRow + 1;
  int gapMin = max(H / 5, 20);
  _engword* head = nullptr;
  _engword** tail = &head;
  bool failed = false;
  int pieceStart = 0, blankStart = -1;
  for (int x = 0; x < width && !failed; ++x) {
    if (proj[x] == 0) {
      if (blankStart < 0) blankStart = x;
      continue;
    }
    if (blankStart >= 0 && x - 1 - blankStart >= gapMin) {
      if (blankStart > 0) {
        _engword* w = NewPiece(pieceStart, blankStart, height);
        if (!w) {
          failed = true;
          break;
        }
        *tail = w;
        tail = &w->next;
      }
      pieceStart = x;
    }
    blankStart = -1;
  }
  if (!failed) {
    int end = blankStart >= 0 ? blankStart : width - 1;
    _engword* w = NewPiece(pieceStart, end, height);
    if (w) {
      *tail = w;
      tail = &w->next;
    } else {
      failed = true;
    }
  }
  // Small pieces (dashes, stray marks) join the piece before them, or the next one when first.
  _engword* prev = nullptr;
  for (_engword* p = head; p && !failed;) {
    int d = p->right - p->left;
    int r = GetBlockRealHeight(strip, (int16_t)bpr, height, p);
    if (d < H && r < 2 * d && 2 * r < H) {
      if (prev) {
        prev->right = p->right;
        prev->next = p->next;
        _engword* next = p->next;
        free(p);
        p = next;
        continue;
      }
      if (p->next) {
        _engword* next = p->next;
        next->left = p->left;
        head = next;
        free(p);
        prev = next;
        p = next->next;
        continue;
      }
    }
    prev = p;
    p = p->next;
  }
  // Long pieces are cut so that recognition never sees one much over 600 columns.
  for (_engword* p = head; p;) {
    if (p->right - p->left < kLongPiece) {
      p = p->next;
      continue;
    }
    int m = CutColumn(proj, p->left, p->right);
    _engword* rest = NewPiece(m + 1, p->right, height);
    if (!rest) break;
    p->right = (int16_t)(m - 1);
    rest->next = p->next;
    p->next = rest;
    p = rest;
  }
  free(proj);
  return head;
}
