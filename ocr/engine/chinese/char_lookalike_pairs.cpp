// Two-character look-alike tests on the normalised glyph (已/巳, 己/已, 土/士, 官/宫, 人/入/八,
// 竞/竟, 吴/昊, 夭, 千, 卤/囟); kept beside the rules that the line recogniser applies, for the
// recogniser's later rules. Each returns one of its classes, or 0 for a null image.
#include <stdlib.h>

#include "line_postproc.h"

namespace {

int Runs(const uint8_t* img, int width, int y) { return GetHorStrokeNum(img, y, width, 0); }

int Count(const uint8_t* img, int width, int y) {
  int n = 0;
  for (int x = 0; x < width; ++x) n += img[(size_t)y * width + x] == 1;
  return n;
}

int ColumnCount(const uint8_t* img, int width, int height, int x) {
  int n = 0;
  for (int y = 0; y < height; ++y) n += img[(size_t)y * width + x] == 1;
  return n;
}

int ColumnsWithManyRuns(const uint8_t* img, int width, int height) {
  int n = 0;
  for (int x = 0; x < width; ++x) n += GetVertStrokeNum(img, x, width, height) >= 6;
  return n;
}

// First ink row of each column; `fill` where a column has none.
void TopProfile(const uint8_t* img, int width, int height, int fill, int* profile) {
  for (int x = 0; x < width; ++x) {
    profile[x] = fill;
    for (int y = 0; y < height; ++y)
      if (img[(size_t)y * width + x] != 0) {
        profile[x] = y;
        break;
      }
  }
}

// From the middle column outward, the column after the first step of 6 or more on each side.
bool ProfileSteps(const int* profile, int width, int* left, int* right) {
  const int mid = width / 2;
  *left = *right = -1;
  for (int x = mid; x > 0 && *left < 0; --x)
    if (abs(profile[x - 1] - profile[x]) >= 6) *left = x - 1;
  for (int x = mid; x + 1 < width && *right < 0; ++x)
    if (abs(profile[x + 1] - profile[x]) >= 6) *right = x + 1;
  return *left >= 0 && *right >= 0;
}

}  // namespace

int IsYiorSi(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  int twoRuns = 0;
  for (int y = 0; y < height / 2; ++y) {
    const int r = Runs(img, width, y);
    if (r != 2) continue;
    ++twoRuns;
    if (y > height / 3 && y + 1 < height && Runs(img, width, y + 1) == 1) break;
  }
  return twoRuns >= 11 ? 2577 : 3244;
}

int IsYiorJi(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  int start = -1;
  for (int y = height / 3 + 1; y + 1 < height && y <= height / 2; ++y)
    if (Runs(img, width, y) == 2 && Runs(img, width, y + 1) == 1) {
      start = y;
      break;
    }
  if (start < 0) return 1153;
  int twoRuns = 0;
  for (int y = start; y >= 0; --y) {
    if (Runs(img, width, y) == 2) ++twoRuns;
    if (y == 0 || Runs(img, width, y - 1) == 1) break;
  }
  return twoRuns >= 5 ? 3244 : 1153;
}

int IsShiorTu(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  int topWidest = 0;
  for (int y = 0; y < height; ++y) {
    const int n = Count(img, width, y);
    if (topWidest > width / 2 && n < Count(img, width, y > 0 ? y - 1 : 0)) break;
    if (n > topWidest) topWidest = n;
  }
  int bottomWidest = 0;
  for (int y = height - 1; y >= 0; --y) {
    const int n = Count(img, width, y);
    if (y < height - 1 && n < Count(img, width, y + 1)) break;
    if (n > bottomWidest) bottomWidest = n;
  }
  return bottomWidest > topWidest ? 2758 : 2474;
}

int IsGongorGuan(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  const int tall = (3 * (height + 4)) / 5 - 1;
  for (int x = 0; x < width; ++x)
    if (ColumnCount(img, width, height, x) >= tall) return 902;
  return 857;
}

// 八 leaves a gap in the column coverage; otherwise the lower rows' edges tell 人 (left stroke
// reaching furthest down-left from the join) from 入 (the join leaning left, the right stroke
// longer).
int IsRenorRu(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  bool seen = false, gap = false, after = false;
  for (int x = 0; x < width; ++x) {
    const bool ink = ColumnCount(img, width, height, x) > 0;
    if (ink && gap) after = true;
    if (!ink && seen) gap = true;
    if (ink) seen = true;
  }
  if (after) return 42;
  int leftReach = 0, rightReach = 0, rows = 0;
  for (int y = (2 * (height + 2)) / 5; y < height; ++y) {
    int l = -1, r = -1;
    for (int x = 0; x < width; ++x)
      if (img[(size_t)y * width + x] != 0) {
        if (l < 0) l = x;
        r = x;
      }
    if (l < 0) continue;
    leftReach += width / 2 - l;
    rightReach += r - width / 2;
    ++rows;
  }
  if (rows == 0) return 42;
  return rightReach > leftReach ? 2330 : 2298;
}

int IsJingorJing(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  return ColumnsWithManyRuns(img, width, height) >= 6 ? 1340 : 1341;
}

int IsHaoorWu(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  return ColumnsWithManyRuns(img, width, height) >= 6 ? 5439 : 2885;
}

int IsTianorYao(const uint8_t* img, int width, int height) {
  if (img == NULL || width <= 0 || width > 256) return 0;
  int profile[256];
  TopProfile(img, width, height, height, profile);
  int left, right;
  if (!ProfileSteps(profile, width, &left, &right)) return 0;
  return abs(profile[left] - profile[right]) >= 4 ? 3770 : 0;
}

int IsGanorQian(const uint8_t* img, int width, int height) {
  if (img == NULL || width <= 0 || width > 256) return 0;
  int profile[256];
  TopProfile(img, width, height, 64, profile);  // the array's fill value for empty columns
  int left, right;
  if (!ProfileSteps(profile, width, &left, &right)) return 0;
  return abs(profile[left] - profile[right]) < 4 ? 0 : 2168;
}

int IsLuorXin(const uint8_t* img, int width, int height) {
  if (img == NULL) return 0;
  int wide = 0;
  for (int y = 1; y < height && Count(img, width, y) < width - 34; ++y) wide += Count(img, width, y) > (width + 2) / 3;
  return wide == 1 ? 1708 : wide == 0 ? 3774 : 0;
}
