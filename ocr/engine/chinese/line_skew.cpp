// Straightening of slanted text lines: five shear corrections tried on the column profile, the one
// that opens the most blank columns applied; the row shifts of byte and packed line images.
#include <stdlib.h>
#include <string.h>

#include "exnewcut.h"

// Row shifts round(i tan a) for rows i away from the middle: a = 12.5, 15 and 20 degrees.
const uint8_t DeltaX10[256] = {
    0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7,
    7, 7, 8, 8, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14,
    14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 16, 17, 17, 17, 17, 18, 18, 18, 18, 18, 19, 19, 19, 19, 20, 20, 20, 20, 20, 21, 21, 21,
    21, 22, 22, 22, 22, 22, 23, 23, 23, 23, 23, 24, 24, 24, 24, 25, 25, 25, 25, 25, 26, 26, 26, 26, 27, 27, 27, 27, 27, 28, 28, 28,
    28, 29, 29, 29, 29, 29, 30, 30, 30, 30, 31, 31, 31, 31, 31, 32, 32, 32, 32, 33, 33, 33, 33, 33, 34, 34, 34, 34, 35, 35, 35, 35,
    35, 36, 36, 36, 36, 37, 37, 37, 37, 37, 38, 38, 38, 38, 39, 39, 39, 39, 39, 40, 40, 40, 40, 41, 41, 41, 41, 41, 42, 42, 42, 42,
    43, 43, 43, 43, 43, 44, 44, 44, 44, 45, 45, 45, 45, 45, 46, 46, 46, 46, 47, 47, 47, 47, 47, 48, 48, 48, 48, 49, 49, 49, 49, 49,
    50, 50, 50, 50, 51, 51, 51, 51, 51, 52, 52, 52, 52, 53, 53, 53, 53, 53, 54, 54, 54, 54, 55, 55, 55, 55, 55, 56, 56, 56, 56, 57,
};
// Indexed by the distance in rows from the middle: entry 100 is 27, as 100 tan 15 is 26.8.
// Corrections 2 and 4 share this table with opposite signs.
const uint8_t DeltaX15[256] = {
    0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 8, 8, 8, 8,
    9, 9, 9, 9, 10, 10, 10, 10, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 16, 16, 16, 16, 17, 17,
    17, 17, 18, 18, 18, 18, 19, 19, 19, 20, 20, 20, 20, 21, 21, 21, 21, 22, 22, 22, 23, 23, 23, 23, 24, 24, 24, 24, 25, 25, 25, 25,
    26, 26, 26, 27, 27, 27, 27, 28, 28, 28, 28, 29, 29, 29, 29, 30, 30, 30, 31, 31, 31, 31, 32, 32, 32, 32, 33, 33, 33, 33, 34, 34,
    34, 35, 35, 35, 35, 36, 36, 36, 36, 37, 37, 37, 38, 38, 38, 38, 39, 39, 39, 39, 40, 40, 40, 40, 41, 41, 41, 42, 42, 42, 42, 43,
    43, 43, 43, 44, 44, 44, 44, 45, 45, 45, 46, 46, 46, 46, 47, 47, 47, 47, 48, 48, 48, 48, 49, 49, 49, 50, 50, 50, 50, 51, 51, 51,
    51, 52, 52, 52, 53, 53, 53, 53, 54, 54, 54, 54, 55, 55, 55, 55, 56, 56, 56, 57, 57, 57, 57, 58, 58, 58, 58, 59, 59, 59, 59, 60,
    60, 60, 61, 61, 61, 61, 62, 62, 62, 62, 63, 63, 63, 64, 64, 64, 64, 65, 65, 65, 65, 66, 66, 66, 66, 67, 67, 67, 68, 68, 68, 68,
};
const uint8_t DeltaX20[256] = {
    0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 11, 11, 11,
    12, 12, 12, 13, 13, 13, 14, 14, 15, 15, 15, 16, 16, 16, 17, 17, 17, 18, 18, 19, 19, 19, 20, 20, 20, 21, 21, 21, 22, 22, 23, 23,
    23, 24, 24, 24, 25, 25, 25, 26, 26, 27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 30, 31, 31, 31, 32, 32, 32, 33, 33, 33, 34, 34, 35,
    35, 35, 36, 36, 36, 37, 37, 37, 38, 38, 39, 39, 39, 40, 40, 40, 41, 41, 41, 42, 42, 43, 43, 43, 44, 44, 44, 45, 45, 45, 46, 46,
    47, 47, 47, 48, 48, 48, 49, 49, 49, 50, 50, 51, 51, 51, 52, 52, 52, 53, 53, 54, 54, 54, 55, 55, 55, 56, 56, 56, 57, 57, 58, 58,
    58, 59, 59, 59, 60, 60, 60, 61, 61, 62, 62, 62, 63, 63, 63, 64, 64, 64, 65, 65, 66, 66, 66, 67, 67, 67, 68, 68, 68, 69, 69, 70,
    70, 70, 71, 71, 71, 72, 72, 72, 73, 73, 74, 74, 74, 75, 75, 75, 76, 76, 76, 77, 77, 78, 78, 78, 79, 79, 79, 80, 80, 80, 81, 81,
    82, 82, 82, 83, 83, 83, 84, 84, 84, 85, 85, 86, 86, 86, 87, 87, 87, 88, 88, 88, 89, 89, 90, 90, 90, 91, 91, 91, 92, 92, 92, 93,
};

namespace {

// A height of 249 puts the middle at row 125, so the largest table index used is 124 and every row
// of an accepted image has a shift of its own.
const int kMinSide = 8, kMaxWidth = 8000, kMaxHeight = 249;

// Corrections 1 to 3 lean one way with growing angle, while 4 and 5 reuse the two larger angles
// and get their sign turned in RowShift. NULL means no correction, which callers treat as leaving
// the image alone.
const uint8_t* Table(int correction) {
  switch (correction) {
    case 1: return DeltaX10;
    case 2: case 4: return DeltaX15;
    case 3: case 5: return DeltaX20;
    default: return NULL;
  }
}

int Clamp(int x, int width) { return x < 0 ? 0 : x >= width ? width - 1 : x; }

// Rates how well a column profile falls apart into characters. The profile 0 3 0 0 5 0 has four
// blank columns and two gaps that begin after ink, so it scores 4 + 2 * 2 = 8.
struct ProfileScore {
  int zeros, ends;
  int score() const { return zeros + 2 * ends; }
};

ProfileScore Score(const int* p, int width) {
  ProfileScore s = {0, 0};
  for (int x = 0; x < width; ++x)
    if (p[x] == 0) {
      ++s.zeros;
      // A blank run at the left edge has no ink before it and counts only through its columns, not
      // as a gap.
      if (x >= 1 && p[x - 1] != 0) ++s.ends;
    }
  return s;
}

// Row shift of a correction: negative moves the row left. Row `half` and rows beyond the table stay.
int RowShift(int correction, int r, int half) {
  const uint8_t* d = Table(correction);
  if (d == NULL || r == half) return 0;
  int s;
  // Rows above the middle go left and rows below go right, by equal amounts at equal distance.
  // With 40 rows, half is 20, and correction 2 moves row 0 left by 5 and row 39 right by 5;
  // correction 4 does the reverse.
  if (r < half) s = half - 1 - r < 256 ? -d[half - 1 - r] : 0;
  else s = r - half < 256 ? d[r - half] : 0;
  return correction >= 4 ? -s : s;
}

}  // namespace

int SkewLineProcessEx(unsigned char* image, int width, int height) {
  if (image == NULL || width < kMinSide || width > kMaxWidth || height < kMinSide || height > kMaxHeight) return 0;
  // One block holds six profiles of width counters: number 0 for the untouched image, number j for
  // the image as correction j would leave it. The image itself is not moved until one has been
  // chosen.
  int* p = (int*)calloc((size_t)6 * width, sizeof(int));
  if (p == NULL) return 0;
  const int half = (height + 1) / 2;
  for (int j = 0; j < 6; ++j)
    for (int x = 0; x < width; ++x) p[j * width + x] += image[(size_t)(half - 1) * width + x] != 0;
  for (int r = 0; r < height; ++r) {
    // Row half - 1 has already been added to all six profiles and row half is left out of all six,
    // so neither tips the comparison.
    if (r == half - 1 || r == half) continue;
    const unsigned char* row = image + (size_t)r * width;
    for (int x = 0; x < width; ++x) {
      if (!row[x]) continue;
      ++p[x];
      for (int j = 1; j <= 5; ++j) {
        const int shift = RowShift(j, r, half);
        // Ink that would leave the image is counted in the edge column, so a correction gains no
        // blank columns by pushing ink out of the profile.
        ++p[j * width + Clamp(x + shift, width)];
      }
    }
  }
  ProfileScore s[6];
  for (int j = 0; j < 6; ++j) s[j] = Score(p + j * width, width);
  free(p);
  const int s0 = s[0].score();
  // The gain demanded over the untouched image grows as blank columns get fewer: width 600 with a
  // score of 120 needs more than 20 points, and differences below 144, even negative ones, need
  // more than 5.
  const int margin = width - s0 < 144 ? 5 : (width - s0) / 24;
  int best = s0 + margin, c = 0;
  // The smallest angle is accepted only if the next larger one in the same direction also beats
  // the untouched image, and if no gaps are lost.
  if (best < s[1].score() && s0 < s[2].score() && s[1].ends >= s[0].ends) {
    c = 1;
    best = s[1].score();
  }
  // The bar rises to the score of each accepted correction, so the margin is paid once and a tie
  // keeps the lower number.
  for (int j = 2; j <= 5; ++j)
    if (best < s[j].score() && s[j].ends >= s[0].ends) {
      c = j;
      best = s[j].score();
    }
  // With c still 0 there is no table and the call returns without touching the image.
  EOCR_DoSkewLineProcessEx(image, width, height, c);
  return c;
}

int EOCR_LeftShiftLineImageEx(unsigned char* row, int length, int shift) {
  if (row == NULL || length < shift || shift <= 0) return 1;
  // Source and target overlap, which memmove allows. The freed end is then blanked, or the old
  // pixels there would appear twice; a shift equal to the length clears the whole row.
  memmove(row, row + shift, (size_t)(length - shift));
  memset(row + length - shift, 0, (size_t)shift);
  return 1;
}

int EOCR_RightShiftLineImageEx(unsigned char* row, int length, int shift) {
  if (row == NULL || length < shift || shift <= 0) return 1;
  // Mirror of the left shift: the freed pixels are at the start of the row.
  memmove(row + shift, row, (size_t)(length - shift));
  memset(row, 0, (size_t)shift);
  return 1;
}

void EOCR_DoSkewLineProcessEx(unsigned char* image, int width, int height, int correction) {
  if (image == NULL || width <= 0 || height <= 0 || Table(correction) == NULL) return;
  const int half = (height + 1) / 2;
  for (int r = 0; r < height; ++r) {
    // Uses the same RowShift as the scoring, so the rows move as they were rated, except that ink
    // shifted past the edge is dropped here. A shift wider than the row leaves it unmoved.
    const int s = RowShift(correction, r, half);
    unsigned char* row = image + (size_t)r * width;
    if (s < 0 && -s <= width) EOCR_LeftShiftLineImageEx(row, width, -s);
    else if (s > 0 && s <= width) EOCR_RightShiftLineImageEx(row, width, s);
  }
}

namespace {

// The leftmost pixel is the highest bit of its byte: pixel 10 is in byte 1 under mask 0x20.
int Bit(const unsigned char* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }
void SetBit(unsigned char* row, int x, int v) {
  const unsigned char m = (unsigned char)(0x80 >> (x & 7));
  row[x >> 3] = v ? (unsigned char)(row[x >> 3] | m) : (unsigned char)(row[x >> 3] & ~m);
}

}  // namespace

// Packed rows: length is in pixels, the shifts carry bits across byte boundaries.
int EOCR_LeftShiftLineImage(unsigned char* row, int length, int shift) {
  if (row == NULL || length < shift || shift <= 0) return 1;
  // Goes left to right so that each source pixel is read before it is overwritten. Padding bits
  // past length are not touched.
  for (int x = 0; x < length - shift; ++x) SetBit(row, x, Bit(row, x + shift));
  for (int x = length - shift; x < length; ++x) SetBit(row, x, 0);
  return 1;
}

int EOCR_RightShiftLineImage(unsigned char* row, int length, int shift) {
  if (row == NULL || length < shift || shift <= 0) return 1;
  // Runs from the right end for the same reason: going upwards would read pixels that had already
  // been replaced.
  for (int x = length - 1; x >= shift; --x) SetBit(row, x, Bit(row, x - shift));
  for (int x = 0; x < shift; ++x) SetBit(row, x, 0);
  return 1;
}

void EOCR_DoSkewLineProcess(unsigned char* image, int width, int height, int correction) {
  if (image == NULL || width <= 0 || height <= 0 || Table(correction) == NULL) return;
  // Rows start on byte boundaries: a width of 100 takes 13 bytes, and the 4 spare bits stay
  // outside the shift.
  const int half = (height + 1) / 2, bytes = (width + 7) / 8;
  for (int r = 0; r < height; ++r) {
    const int s = RowShift(correction, r, half);
    unsigned char* row = image + (size_t)r * bytes;
    if (s < 0 && -s <= width) EOCR_LeftShiftLineImage(row, width, -s);
    else if (s > 0 && s <= width) EOCR_RightShiftLineImage(row, width, s);
  }
}
