// Small builders of layout arrays shared by the layout tests.
#ifndef LAYOUT_TEST_UTIL_H
#define LAYOUT_TEST_UTIL_H

#include <vector>

#include "layout_array.h"

inline rectARRAY Rects(std::vector<rect_str> v) {
  rectARRAY a;
  rectARRAYInit(&a);
  rectARRAY_SetSize(&a, (int)v.size() + 1);
  for (auto& r : v) a.items[a.count++] = r;
  return a;
}

inline rect_str R(int l, int t, int r, int b, int type = 2, int mark = 0) { return rect_str{l, t, r, b, mark, 0, type}; }

#endif
