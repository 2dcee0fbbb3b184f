// Segments drawn from text pictures ('#' ink) and cut lines laid by hand, for the cutting tests.
#ifndef ENG20_CUT_FIXTURES_H
#define ENG20_CUT_FIXTURES_H

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "segment_cut.h"

// A segment owning its pixels; the box starts at (left, top).
struct DrawnSeg {
  CSegData seg;
  DrawnSeg(const std::vector<std::string>& rows, int left = 0, int top = 0) {
    CSegDataInit(&seg);
    int h = (int)rows.size(), w = h ? (int)rows[0].size() : 0;
    seg.box = tagENG20RECT{(int16_t)left, (int16_t)top, (int16_t)(left + w - 1), (int16_t)(top + h - 1)};
    seg.width = (int16_t)w;
    seg.pixels = (uint8_t*)calloc((size_t)(w * h > 0 ? w * h : 1), 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) seg.pixels[y * w + x] = rows[y][x] == '#' ? 255 : 0;
  }
  DrawnSeg(int w, int h, int left = 0, int top = 0) : DrawnSeg(std::vector<std::string>(h, std::string(w, '.')), left, top) {}
  ~DrawnSeg() { CSegDataTerm(&seg); }
  uint8_t& At(int x, int y) { return seg.pixels[y * seg.width + x]; }
  // Characteristic points from the ink, as components give them: the first and last ink column, each
  // at its first and last ink row.
  void SetPointsFromInk() {
    int w = seg.width, h = seg.box.bottom - seg.box.top + 1, left = w, right = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y)) {
          left = x < left ? x : left;
          right = x > right ? x : right;
        }
    int lt = h, lb = -1, rt = h, rb = -1;
    for (int y = 0; y < h; ++y) {
      if (left < w && At(left, y)) lt = y < lt ? y : lt, lb = y;
      if (right >= 0 && At(right, y)) rt = y < rt ? y : rt, rb = y;
    }
    SetPoints(0, {(int16_t)left, (int16_t)lt}, {(int16_t)right, (int16_t)rt}, {(int16_t)left, (int16_t)lb},
              {(int16_t)right, (int16_t)rb});
  }
  // The four outline arrays, empty, with room for n points each.
  void AllocOutlines(int n) {
    CContourPointArray** arrays[4] = {&seg.upperContour, &seg.lowerContour, &seg.upperInner, &seg.lowerInner};
    for (CContourPointArray** a : arrays) {
      DeleteContourPointArray(*a);
      *a = (CContourPointArray*)malloc(sizeof(CContourPointArray));
      ContourPointArrayInit(*a, n);
    }
  }
  // Empty when the outline runs from `from` to `to` over edge pixels, each an 8-neighbour of the last;
  // otherwise what is wrong.
  std::string CheckOutline(const CContourPointArray* a, tagENG20POINT from, tagENG20POINT to) {
    if (from.x == to.x && from.y == to.y) return a->count == 0 ? "" : "points on an empty trace";
    if (a->count == 0) return "no points";
    tagENG20POINT prev = from;
    for (int i = 0; i < a->count; ++i) {
      const CContourPoint& p = a->points[i];
      if (!IsEdge(&seg, p.x, p.y)) return "point " + std::to_string(i) + " is not an edge pixel";
      if (abs(p.x - prev.x) > 1 || abs(p.y - prev.y) > 1 || (p.x == prev.x && p.y == prev.y))
        return "point " + std::to_string(i) + " is not a neighbour of the one before";
      prev = tagENG20POINT{p.x, p.y};
    }
    if (prev.x != to.x || prev.y != to.y) return "does not end at the end point";
    return "";
  }
  // Characteristic points of one set: left-top, right-top, left-bottom, right-bottom.
  void SetPoints(int set, tagENG20POINT lt, tagENG20POINT rt, tagENG20POINT lb, tagENG20POINT rb) {
    seg.charPoint[set] = lt;
    seg.charPoint[2 + set] = rt;
    seg.charPoint[4 + set] = lb;
    seg.charPoint[6 + set] = rb;
    if (seg.charSetCount < set + 1) seg.charSetCount = set + 1;
  }
};

// A cut line with every row's edges set to (left, left + 1) unless given per row.
inline CSplitLine* HandLine(int rows, int upper, int lower, int left = 0) {
  CSplitLine* l = (CSplitLine*)malloc(sizeof(CSplitLine));
  memset(l, 0, sizeof(*l));
  CSplitLineInit(l, rows);
  l->upperIndex = (int16_t)upper;
  l->lowerIndex = (int16_t)lower;
  for (int r = 0; r < rows; ++r) {
    l->leftEdge[r] = (int16_t)left;
    l->rightEdge[r] = (int16_t)(left + 1);
  }
  l->leftPartRight = (int16_t)left;
  l->rightPartLeft = (int16_t)(left + 1);
  return l;
}

// Two arches joined by a bar low between them (8 rows of 20 columns).
inline std::vector<std::string> TwoArchesJoinedLow() {
  return {"....................", ".#######....#######.", ".##...##....##...##.", ".##...##....##...##.",
          ".##...##....##...##.", ".##...########...##.", ".##...##....##...##.", ".##...##....##...##."};
}

#endif
