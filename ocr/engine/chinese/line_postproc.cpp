// Line candidate post-steps: small marks preferred for boxes much lower than the line's typical
// character, and known two-character words lowering the distances of their candidate pairs.
#include <stdlib.h>
#include <string.h>

#include <utility>

#include "chrec_cnrecog.h"
#include "line_postproc.h"
#include "mp50_tables.h"
#include "ocr_handle.h"

namespace {

// Each bin covers two pixels of height, so the histogram reaches heights 0 to 999; taller boxes
// are left out of it.
const int kHistogramBins = 500;
const int kBigramEntries = 32256;

const uint16_t kHeightClass2[] = {9580, 9587, 9588, 9604, 9643, 9645, 9647, 9648,
                                  9649, 9650, 9652, 9653, 9657, 9658, 9661, 9666};
const uint16_t kHeightClass3[] = {9603, 9642, 9644, 9646, 9654, 9655, 9656, 9659, 9660,
                                  9662, 9663, 9664, 9665, 9667, 9723, 9739, 9740};
const uint16_t kHeightClass4[] = {3222, 9589, 9591, 9606, 9639, 9641, 9671, 9673, 9674, 9675, 9720, 9721, 9722};

// Height class of a class index (1 ordinary, 2 ascender or descender letters, 3 small letters, 4
// low marks); 0 for codes that are no class index.
int HeightClass(uint16_t c) {
  // The three sets share no class index, so the order of these lookups does not affect the result.
  if (c >= MP50_CLASS_COUNT) return 0;
  if (Is_InSet(c, kHeightClass4, sizeof kHeightClass4 / 2)) return 4;
  if (Is_InSet(c, kHeightClass3, sizeof kHeightClass3 / 2)) return 3;
  if (Is_InSet(c, kHeightClass2, sizeof kHeightClass2 / 2)) return 2;
  return 1;
}

// Stops at 0 because an unsigned subtraction would wrap: 12 becomes 3 and 5 becomes 0, not 65532,
// which would sort the pair last.
uint16_t Lowered(uint16_t d) { return d > CN_WORD_PAIR_BONUS ? (uint16_t)(d - CN_WORD_PAIR_BONUS) : 0; }

// Start of the successor list of address a in the word-pair lists, or -1.
int BigramStart(const tagocrhandle* engine, uint16_t a) {
  if (engine == NULL || engine->pBigramIndex == NULL || engine->pBigramList == NULL) return -1;
  if (a == 0 || a >= kBigramEntries) return -1;
  // The index gives the position in pBigramList where the followers of address a begin. That run
  // ends at 0xFFFF, which in the index itself means that there are no followers.
  const uint16_t start = engine->pBigramIndex[a];
  return start == 0xFFFF || start >= kBigramEntries ? -1 : start;
}

bool IsWordPair(const tagocrhandle* engine, int first, int second) {
  if (first < 0 || second < 0) return false;
  const int start = BigramStart(engine, GetAddress(first));
  if (start < 0) return false;
  const uint16_t target = GetAddress(second);
  for (int k = start; k < kBigramEntries && engine->pBigramList[k] != 0xFFFF; ++k)
    if (engine->pBigramList[k] == target) return true;
  return false;
}

int MatchPair(const tagocrhandle* engine, tagINDEX* records, int a, int b, uint8_t* marks) {
  // Tests every candidate of box a against every candidate of box b. Only distances change here,
  // never the order, because marks is addressed by box and slot and a sort between two pairs would
  // make it point at other candidates.
  bool matched = false;
  tagINDEX& ra = records[a];
  tagINDEX& rb = records[b];
  for (int k = 0; k < CN_CANDIDATES && ra.code[k] != CN_CODE_END; ++k) {
    const int start = BigramStart(engine, GetAddress(ra.code[k]));
    if (start < 0) continue;
    for (int s = start; s < kBigramEntries && engine->pBigramList[s] != 0xFFFF; ++s) {
      const uint16_t follower = engine->pBigramList[s];
      for (int p = 0; p < CN_CANDIDATES && rb.code[p] != CN_CODE_END; ++p) {
        if (GetAddress(rb.code[p]) != follower) continue;
        matched = true;
        uint8_t& ma = marks[a * CN_CANDIDATES + k];
        uint8_t& mb = marks[b * CN_CANDIDATES + p];
        // The mark limits each candidate to one bonus. In a line ABC where B forms words with both
        // A and C, a distance of 30 for B drops to 21, not 12.
        if (!ma) {
          ra.dist[k] = Lowered(ra.dist[k]);
          ma = 1;
        }
        if (!mb) {
          rb.dist[p] = Lowered(rb.dist[p]);
          mb = 1;
        }
      }
    }
  }
  return matched ? 1 : 0;
}

}  // namespace

int PostProcessByCharHei(tagINDEX* records, int count) {
  if (records == NULL) return -1;
  if (count <= 0) return 0;
  int hist[kHistogramBins] = {0};
  for (int i = 0; i < count; ++i) {
    const int h = records[i].sHeight;
    if (h >= 0 && h < 2 * kHistogramBins) ++hist[h / 2];
  }
  int64_t cum = 0, sum = 0, num = 0;
  for (int i = 0; i < count; ++i) {
    const int h = records[i].sHeight;
    if (h < 0 || h >= 2 * kHistogramBins) continue;
    // Bins hold half heights, so ref is about half the typical height. For heights 40, 40, 40 and
    // 10 the walk averages bin 20 twice and stops, ref is 20, and only the box of height 10 counts
    // as low.
    const int bin = h / 2;
    if (4 * cum > 3 * (int64_t)count) {
      if (num > 0) break;
      sum += (int64_t)bin * hist[bin];
      num += hist[bin];
    }
    cum += hist[bin];
    if (8 * cum > count) {
      sum += (int64_t)bin * hist[bin];
      num += hist[bin];
    }
  }
  // No height was averaged, for instance because they all lie outside the histogram; the
  // candidates then stay as they are.
  if (num == 0) return 0;
  const int64_t ref = sum / num;
  for (int i = 0; i < count; ++i) {
    tagINDEX& r = records[i];
    const int best = HeightClass(r.code[0]);
    if ((best != 1 && best != 2) || r.sHeight >= ref) continue;
    for (int k = 1; k < CN_CANDIDATES && r.code[k] != CN_CODE_END; ++k)
      if (HeightClass(r.code[k]) == 4) {
        // Only the codes trade places. The promoted mark takes over the distance of slot 0, so it
        // is not pushed back by its own larger one in a later sort.
        std::swap(r.code[0], r.code[k]);
      }
  }
  return 0;
}

void QuickSortWord(uint16_t* codes, uint16_t* distances, int n) {
  if (codes == NULL || distances == NULL || n < 1 || codes[0] == CN_CODE_END) return;
  // Exchange sort, ascending and in place, that moves code and distance together and ignores
  // whatever follows the end mark. Distances 30, 12, 20 become 12, 30, 20 and then 12, 20, 30.
  for (int i = 0; i < n && codes[i] != CN_CODE_END; ++i)
    for (int j = i + 1; j < n && codes[j] != CN_CODE_END; ++j)
      if (distances[j] < distances[i]) {
        std::swap(distances[i], distances[j]);
        std::swap(codes[i], codes[j]);
      }
}

int rec_pstprs1(const tagocrhandle* engine, tagINDEX* records, int a, int b, uint8_t* marks) {
  return MatchPair(engine, records, a, b, marks) ? 0 : 2;
}

int rec_pstprs2(const tagocrhandle* engine, tagINDEX* records, int a, int b, uint8_t* marks) {
  return MatchPair(engine, records, a, b, marks) ? 1 : 2;
}

int postpr2(const tagocrhandle* engine, int a, int b, int c) {
  // Reads the lists only and changes no distance. A negative class index makes its pair fail, so
  // it can stand for a neighbour that does not exist.
  return (IsWordPair(engine, a, b) || IsWordPair(engine, b, c)) ? 1 : 0;
}

int PostProcess(const tagocrhandle* engine, tagINDEX* records, int count) {
  if (records == NULL || count <= 0) return 1;
  if (count > CN_WORD_PAIR_MAX_CHARS) count = CN_WORD_PAIR_MAX_CHARS;  // the marks hold 128 boxes
  uint8_t marks[CN_WORD_PAIR_MAX_CHARS * CN_CANDIDATES] = {0};
  // All pairs are matched before any box is sorted, since the marks and the slots must stay
  // aligned until the last pair is done.
  for (int i = 1; i < count; ++i) rec_pstprs1(engine, records, i - 1, i, marks);
  for (int i = 0; i < count; ++i) QuickSortWord(records[i].code, records[i].dist, CN_CANDIDATES);
  return 1;
}

int PostProcessAgain(const uint8_t* image, tagINDEX* r, int stride, int transposed) {
  if (image == NULL || r == NULL || r->sWidth <= 0 || r->sHeight <= 0) return 0;
  const int w = r->sWidth, h = r->sHeight;
  const uint16_t best = r->code[0];
  if (best != 3222 && best != 9673 && best != 9739) return 0;
  uint8_t* buf = (uint8_t*)malloc((size_t)w * h);
  if (buf == NULL) return -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // For a transposed line, x runs down the image rows and y along the columns, so the copy in
      // buf is upright and the count below works for both directions.
      const size_t at = transposed ? (size_t)(r->wTop + x) * stride + r->wLeft + y
                                   : (size_t)(r->wTop + y) * stride + r->wLeft + x;
      buf[(size_t)y * w + x] = image[at] != 0;
    }
  // Counts the top edges of ink runs over all columns. In a box 30 wide, one full stroke gives
  // about 30 and two give about 60; the limit is 50.
  int starts = 0;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      if (buf[(size_t)y * w + x] && (y == 0 || !buf[(size_t)(y - 1) * w + x])) ++starts;
  free(buf);
  if (starts <= (5 * w) / 3) return 0;
  int at = -1;
  for (int k = 0; k < CN_CANDIDATES && r->code[k] != CN_CODE_END; ++k)
    if (r->code[k] == 9606) at = k;
  if (at > 0) {
    r->code[at] = r->code[0];
    r->code[0] = 9606;
  } else if (at < 0) {
    // The class is not in the list yet, so the codes move down one slot to make room and the last
    // slot is lost. The distances keep their slots.
    memmove(r->code + 1, r->code, (CN_CANDIDATES - 1) * sizeof r->code[0]);
    r->code[0] = 9606;
  }
  return 0;
}
