// Connected components by runs: byte-wise run extraction, two rows of runs, merging and compaction.
#include "components.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Runs of ink inside one byte after joining runs separated by at most 2 white pixels.
struct ByteRuns {
  uint8_t count;
  // Two entries suffice: joined runs are at least 3 white pixels apart, so three runs would need 3
  // + 2 * 3 = 9 bits.
  uint8_t first[2], last[2];
  bool firstInk, lastInk;
};

struct RunTable {
  ByteRuns e[256];
  RunTable() : e() {
    for (int v = 0; v < 256; ++v) {
      ByteRuns& r = e[v];
      r.count = 0;
      int k = 0;
      while (k < 8) {
        if (!(v & (0x80 >> k))) {
          ++k;
          continue;
        }
        int end = k;
        while (end + 1 < 8 && (v & (0x80 >> (end + 1)))) ++end;
        // For 0x91, ink at bits 0, 3 and 7, bit 3 leaves a gap of 2 and extends the first run to
        // 0..3, while bit 7 leaves a gap of 3 and opens a second run 7..7.
        if (r.count > 0 && k - r.last[r.count - 1] - 1 <= 2) {
          r.last[r.count - 1] = (uint8_t)end;
        } else {
          r.first[r.count] = (uint8_t)k;
          r.last[r.count] = (uint8_t)end;
          ++r.count;
        }
        k = end + 1;
      }
      r.firstInk = (v & 0x80) != 0;
      r.lastInk = (v & 0x01) != 0;
    }
  }
};

struct Run {
  int32_t first, last;
  // Index into Labeller::comps; -1 until the row loop assigns it.
  int64_t comp;
};

const int kInitialComponents = 1000;
const int kMinRuns = 2500;
const int kCompactStep = 10000;

// Extracts the runs of one row; returns the count, or -1 when the buffer would overflow.
int RowRuns(const RunTable& table, const uint8_t* row, int lineBytes, Run* runs, int capacity) {
  int n = 0;
  bool open = false;  // the last run reaches the right edge of the previous byte
  for (int j = 0; j < lineBytes; ++j) {
    const ByteRuns& br = table.e[row[j]];
    const int base = j * 8;
    int i = 0;
    if (open) {
      // A run carries over a byte boundary only when the pixels on both sides of it are ink. The
      // byte's first run then extends the open one instead of being added, hence i = 1.
      if (br.firstInk) {
        runs[n - 1].last = base + br.last[0];
        i = 1;
      } else {
        runs[n - 1].last = base - 1;
      }
    }
    for (; i < br.count; ++i) {
      if (n >= capacity) return -1;
      runs[n].first = base + br.first[i];
      runs[n].last = base + br.last[i];
      runs[n].comp = -1;
      ++n;
    }
    open = br.lastInk;
  }
  return n;
}

// Growing table of components plus a parallel flag array. A component absorbed by another is only
// flagged in merged, so indices held by runs stay usable until Compact renumbers them.
struct Labeller {
  DocBlockIndex* comps = nullptr;
  uint8_t* merged = nullptr;
  int64_t count = 0, capacity = 0;

  bool Grow() {
    int64_t cap = capacity + kInitialComponents;
    DocBlockIndex* c = (DocBlockIndex*)realloc(comps, sizeof(DocBlockIndex) * (size_t)cap);
    if (!c) return false;
    // Stored before the second realloc: if that one fails, comps must already point to the live
    // memory so that the caller can free it.
    comps = c;
    uint8_t* m = (uint8_t*)realloc(merged, (size_t)cap);
    if (!m) return false;
    merged = m;
    memset(merged + capacity, 0, (size_t)(cap - capacity));
    memset(comps + capacity, 0, sizeof(DocBlockIndex) * (size_t)(cap - capacity));
    capacity = cap;
    return true;
  }
  // Moves the live components down; remap[old] = new index.
  int64_t Compact(int64_t* remap) {
    int64_t n = 0;
    // Order is kept and n never passes i, so the move can be done in place.
    for (int64_t i = 0; i < count; ++i) {
      if (merged[i]) {
        remap[i] = -1;
        continue;
      }
      remap[i] = n;
      comps[n++] = comps[i];
    }
    memset(merged, 0, (size_t)count);
    count = n;
    return n;
  }
};

}  // namespace

void CNCRecInit(DocCNCRec* rec) { memset(rec, 0, sizeof(*rec)); }

void CNCRecFree(DocCNCRec* rec) {
  free(rec->comps);
  rec->comps = nullptr;
}

// Only borrows bits, which must stay valid until the labelling has run. Rows are padded to whole
// bytes, so a width of 10 takes 2 bytes per row.
int CNCRec_CreateNCRec(DocCNCRec* rec, const uint8_t* bits, int width, int height) {
  rec->bits = bits;
  rec->width = width;
  rec->height = height;
  rec->lineBytes = (width + 7) / 8;
  return 1;
}

int CNCRec_RecNameCard(DocCNCRec* rec) { return CNCRec_GetRunLength(rec) ? 1 : 0; }

// Labels row by row, keeping only the current and the previous row of runs. Each run joins the
// components it touches above or opens a new one. comps is overwritten unfreed, so an earlier
// result must be released with CNCRecFree first.
int CNCRec_GetRunLength(DocCNCRec* rec) {
  rec->count = 0;
  rec->comps = nullptr;
  if (rec->height < 1 || rec->width < 1) return 1;
  const RunTable table;
  // Each byte holds at most two runs, so twice the row's bytes always suffices.
  const int runCap = rec->lineBytes * 2 + 2 > kMinRuns ? rec->lineBytes * 2 + 2 : kMinRuns;
  Run* cur = (Run*)malloc(sizeof(Run) * (size_t)runCap);
  Run* prev = (Run*)malloc(sizeof(Run) * (size_t)runCap);
  int64_t* remap = nullptr;
  Labeller lab;
  auto fail = [&]() {
    free(cur);
    free(prev);
    free(remap);
    free(lab.comps);
    free(lab.merged);
    rec->comps = nullptr;
    rec->count = 0;
    return 0;
  };
  if (!cur || !prev || !lab.Grow()) return fail();
  int prevCount = 0;
  int64_t threshold = kCompactStep;
  for (int y = 0; y < rec->height; ++y) {
    int n = RowRuns(table, rec->bits + (size_t)y * rec->lineBytes, rec->lineBytes, cur, runCap);
    if (n < 0) return fail();
    int start = 0;  // where the search for the next run begins in the previous row
    for (int i = 0; i < n; ++i) {
      Run& r = cur[i];
      int firstTouch = -1, lastTouch = -1;
      for (int p = start; p < prevCount; ++p) {
        // The 1 pixel of slack here and in the next test makes diagonal contact count: a run 5..7
        // above touches a run starting at 8.
        if (prev[p].first - 1 > r.last) break;  // wholly right of r
        if (prev[p].last + 1 >= r.first) {
          if (firstTouch < 0) firstTouch = p;
          lastTouch = p;
        }
      }
      // Counts the white pixels that were joined into the run as well, so the area can exceed the
      // ink.
      int32_t len = r.last - r.first + 1;
      if (firstTouch < 0) {
        if (lab.count >= lab.capacity && !lab.Grow()) return fail();
        lab.comps[lab.count] = DocBlockIndex{r.first, r.last, y, y, len};
        r.comp = lab.count++;
        continue;
      }
      // The last run touched may also touch the next run of this row, as when 0..20 lies above
      // 0..3 and 10..12, so the search resumes on it and not after it.
      start = lastTouch;
      // The lowest index among the touched components survives; the others are folded into it.
      int64_t c = prev[firstTouch].comp;
      for (int p = firstTouch; p <= lastTouch; ++p)
        if (prev[p].last + 1 >= r.first && prev[p].comp < c) c = prev[p].comp;
      DocBlockIndex& cc = lab.comps[c];
      for (int p = firstTouch; p <= lastTouch; ++p) {
        int64_t k = prev[p].comp;
        // The merged test keeps a component that touches r through several runs from having its
        // area added twice.
        if (k == c || prev[p].last + 1 < r.first || lab.merged[k]) continue;
        DocBlockIndex& kk = lab.comps[k];
        if (kk.top < cc.top) cc.top = kk.top;
        if (kk.bottom > cc.bottom) cc.bottom = kk.bottom;
        if (kk.left < cc.left) cc.left = kk.left;
        if (kk.right > cc.right) cc.right = kk.right;
        cc.area += kk.area;
        lab.merged[k] = 1;
        // Runs that can still be read, those already labelled in this row and those further right
        // above, must not keep the index of an absorbed component. Compact would map it to -1.
        for (int q = 0; q < i; ++q)
          if (cur[q].comp == k) cur[q].comp = c;
        for (int q = lastTouch + 1; q < prevCount; ++q)
          if (prev[q].comp == k) prev[q].comp = c;
      }
      prev[lastTouch].comp = c;
      r.comp = c;
      if (r.first < cc.left) cc.left = r.first;
      if (r.last > cc.right) cc.right = r.last;
      cc.bottom = y;
      cc.area += len;
    }
    // Drops absorbed entries now and then to bound the table. The next limit counts from the
    // survivors: if 4000 remain, it is 14000, so a page with many live components is not compacted
    // on each row.
    if (lab.count >= threshold) {
      int64_t* m = (int64_t*)realloc(remap, sizeof(int64_t) * (size_t)lab.count);
      if (!m) return fail();
      remap = m;
      lab.Compact(remap);
      // Only this row needs new indices; prev is about to be replaced by it.
      for (int i = 0; i < n; ++i) cur[i].comp = remap[cur[i].comp];
      threshold = lab.count + kCompactStep;
    }
    Run* t = prev;
    prev = cur;
    cur = t;
    prevCount = n;
  }
  // Asks for at least one entry, since a realloc to size 0 may return null and would look like
  // exhausted memory.
  int64_t* m = (int64_t*)realloc(remap, sizeof(int64_t) * (size_t)(lab.count ? lab.count : 1));
  if (!m) return fail();
  remap = m;
  lab.Compact(remap);
  free(cur);
  free(prev);
  free(remap);
  free(lab.merged);
  if (lab.count == 0) {
    free(lab.comps);
    rec->comps = nullptr;
    rec->count = 0;
    return 1;
  }
  // Trims to the exact count. If the realloc fails, the larger block is still valid and is handed
  // over instead.
  DocBlockIndex* exact = (DocBlockIndex*)realloc(lab.comps, sizeof(DocBlockIndex) * (size_t)lab.count);
  rec->comps = exact ? exact : lab.comps;
  rec->count = (int32_t)lab.count;
  return 1;
}
