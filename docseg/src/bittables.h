// Constant byte tables of libdocseg, computed by the compiler from their rules: bit counts, first and
// last ink positions, the partial-byte masks and the ink runs of every byte value. Positions count
// from the most significant bit (0 = leftmost pixel).
#ifndef DOCSEG_BITTABLES_H
#define DOCSEG_BITTABLES_H

#include <stdint.h>

namespace docseg_tables {

constexpr bool Ink(int v, int pos) { return (v >> (7 - pos)) & 1; }

struct ByteCounts {
  int32_t v[256];
};

constexpr ByteCounts MakeTab256() {
  ByteCounts t{};
  for (int v = 0; v < 256; v++)
    for (int k = 0; k < 8; k++) t.v[v] += Ink(v, k) ? 1 : 0;
  return t;
}

// First and last ink position of each byte; for 0 the first is 7 and the last 0, so that no gap
// measured with them is ever small.
struct RunEnds {
  uint8_t first[256];
  uint8_t last[256];
};

constexpr RunEnds MakeRunEnds() {
  RunEnds t{};
  for (int v = 0; v < 256; v++) {
    int f = 7, l = 0;
    for (int k = 7; k >= 0; k--)
      if (Ink(v, k)) f = k;
    for (int k = 0; k < 8; k++)
      if (Ink(v, k)) l = k;
    t.first[v] = (uint8_t)f;
    t.last[v] = (uint8_t)l;
  }
  return t;
}

// Ink runs of one byte, where ink one or two white pixels apart counts as one run (so a byte never
// holds more than two runs), and whether its leftmost and rightmost pixels are ink.
struct SegIndex {
  uint8_t nRuns;
  uint8_t run[2][2];  // start and end position of each run, inclusive
  uint8_t pad[3];
  int32_t bLeft;
  int32_t bRight;
};

struct SegIndexTable {
  SegIndex v[256];
};

constexpr SegIndexTable MakeSegIndex() {
  SegIndexTable t{};
  for (int v = 0; v < 256; v++) {
    SegIndex e{};
    int start = -1, end = -1;
    for (int k = 0; k < 8; k++) {
      if (!Ink(v, k)) continue;
      if (start >= 0 && k - end > 3) {
        e.run[e.nRuns][0] = (uint8_t)start;
        e.run[e.nRuns][1] = (uint8_t)end;
        e.nRuns++;
        start = -1;
      }
      if (start < 0) start = k;
      end = k;
    }
    if (start >= 0) {
      e.run[e.nRuns][0] = (uint8_t)start;
      e.run[e.nRuns][1] = (uint8_t)end;
      e.nRuns++;
    }
    e.bLeft = Ink(v, 0) ? 1 : 0;
    e.bRight = Ink(v, 7) ? 1 : 0;
    t.v[v] = e;
  }
  return t;
}

// Partial-byte masks by position k.
struct Masks {
  uint8_t keep_first[8];    // bits 0 to k
  uint8_t keep_from[8];     // bits k to 7
  uint8_t clear_before[8];  // the bits left of k
  uint8_t clear_after[8];   // the bits right of k
  uint8_t clear_bit[8];     // every bit but k
};

constexpr Masks MakeMasks() {
  Masks m{};
  for (int k = 0; k < 8; k++) {
    m.keep_first[k] = (uint8_t)(0xFF00 >> (k + 1));
    m.keep_from[k] = (uint8_t)(0xFF >> k);
    m.clear_before[k] = (uint8_t)~(0xFF >> k);
    m.clear_after[k] = (uint8_t)(0xFF >> (k + 1));
    m.clear_bit[k] = (uint8_t)~(0x80 >> k);
  }
  return m;
}

inline constexpr ByteCounts kTab256 = MakeTab256();
inline constexpr RunEnds kRunEnds = MakeRunEnds();
inline constexpr SegIndexTable kSegIndex = MakeSegIndex();
inline constexpr Masks kMasks = MakeMasks();

static_assert(sizeof(SegIndex) == 16, "a run entry is 16 bytes");
static_assert(kSegIndex.v[0x05].nRuns == 1 && kSegIndex.v[0x05].run[0][0] == 5 && kSegIndex.v[0x05].run[0][1] == 7,
              "0x05 is one run");
static_assert(kMasks.keep_first[0] == 0x80 && kMasks.keep_first[7] == 0xFF && kMasks.clear_after[7] == 0,
              "mask rules");

}  // namespace docseg_tables

// The names the library's steps use.
inline constexpr const int32_t (&tab256)[256] = docseg_tables::kTab256.v;
inline constexpr const docseg_tables::SegIndex (&n_pSegIndexOfByte)[256] = docseg_tables::kSegIndex.v;

#endif
