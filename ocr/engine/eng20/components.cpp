// Connected components of a word image: 8-connected run-length labelling with the separation of an
// underline that touches the letters, noise specks, little marks set aside, and broken pieces of one
// character joined by a one-pixel link.
//
// Components point at entries of the record's run buffer. Whenever a component is deleted, the entries
// that point at it are handed to the component that now holds those runs, or cleared when none does,
// so no entry is left pointing at freed memory.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "components.h"
#include "eng20_engine.h"

namespace {

const int kRowRunLimit = 256;       // a row with this many runs cannot be a word
const int kRunBufferLimit = 80000;  // entries of the run buffer at most
const int kComponentLimit = 501;
const int kNoiseComponents = 71;    // noise removal starts at this many components
const int kRowAreaLimit = 1024;     // entries one row may hold while an underline is split
const int kMaxJoinPasses = 12;
// Runs per row of the word image that one joined character may hold at most. A glyph holds a few
// runs a row (joins on text pages stay under 5); a speckled blob joined piece by piece into one
// component made every join cost the whole component and the joining the square of its pieces.
const int kJoinedRunsPerRow = 16;
const int kFarDistance = 134217727;  // 2^27 - 1: no run pair measured

int Height(const ENG20BlockIndex* b) { return b->box.bottom - b->box.top + 1; }
int Width(const ENG20BlockIndex* b) { return b->box.right - b->box.left + 1; }
bool IsMerged(const ENG20BlockIndex* b) { return b->leftTop.x == -1; }
void SetMerged(ENG20BlockIndex* b, bool merged) { b->leftTop.x = merged ? -1 : 0; }
int RunsOf(const ENG20BlockIndex* b) { return b->runs ? b->runs->nSize : 0; }
RL* RunAt(const ENG20BlockIndex* b, int i) { return (RL*)b->runs->pData[i]; }
ENG20BlockIndex* Component(ENG20Array& a, int i) { return (ENG20BlockIndex*)a.pData[i]; }

// 8-connected touch of a run of the previous row with the columns first..last.
bool Touches(const RL& prev, int first, int last) { return RunMax(&prev) + 1 >= first && last >= RunMin(&prev) - 1; }

bool IsTiny(int w, int h) { return (w == 1 && h < 4) || (h == 1 && w < 4); }

// Two bars of one width over the same columns: the strokes of an '=' (their thickness may differ by a
// row), which no rule for marks over a stroke is about. With `alike` they are also of about one
// thickness, as the rules for underlines below letters need to tell an '=' from a bar under a letter.
bool StackedBars(const ENG20BlockIndex* a, const ENG20BlockIndex* b, bool alike) {
  const int w = Width(a), h = Height(a), bw = Width(b), bh = Height(b);
  return w > max(3, 2 * h) && bw > max(3, 2 * bh) && abs(bw - w) <= max(2, w / 4) &&
         abs(b->box.left - a->box.left) <= max(2, w / 4) && (!alike || max(h, bh) <= 2 * min(h, bh) + 1);
}

// Points every run entry of the buffer that names `from` at `to` (null clears it).
void Redirect(ENG20CNCRec* rec, int count, ENG20BlockIndex* from, ENG20BlockIndex* to) {
  if (!rec || !rec->runs) return;
  for (int i = 0; i < count; ++i)
    if (rec->runs[i].block == from) rec->runs[i].block = to;
}

// Deletes a component that is no longer in any array; the buffer entries naming it are cleared.
void DiscardComponent(ENG20CNCRec* rec, ENG20BlockIndex* b) {
  if (rec) Redirect(rec, rec->runCount, b, nullptr);
  DeleteBlockIndex(b);
}

// Appends one run to a component, widening its box and adding the run's pixels.
bool AddRun(ENG20BlockIndex* b, RL* run) {
  if (ArrayAdd(b->runs, run) < 0) return false;
  if (RunMin(run) < b->box.left) b->box.left = (int16_t)RunMin(run);
  if (RunMax(run) > b->box.right) b->box.right = (int16_t)RunMax(run);
  if (run->row > b->box.bottom) b->box.bottom = run->row;
  if (run->row < b->box.top) b->box.top = run->row;
  b->pixels = (uint16_t)(b->pixels + (RunMax(run) - RunMin(run) + 1));
  run->block = b;
  return true;
}

// Extracts the runs of one packed row into `out`; -1 when the row reaches `limit` runs.
int RowRuns(const uint8_t* row, int width, int y, RL* out, int limit) {
  int n = 0;
  for (int x = NextPixel(row, width, 0, true); x < width; x = NextPixel(row, width, x, true)) {
    const int start = x;
    x = NextPixel(row, width, x, false);
    if (n >= limit) return -1;
    out[n].first = (int16_t)start;
    out[n].last = (int16_t)(x - 1);
    out[n].row = (int16_t)y;
    out[n].block = nullptr;
    ++n;
  }
  return n;
}

bool RowInk(const ENG20CNCRec* rec, int y, int from, int to) {
  if (y < 0 || y >= rec->height) return false;
  const uint8_t* row = rec->image + (size_t)y * rec->bytesPerRow;
  for (int x = max(from, 0); x <= to && x < rec->width; ++x)
    if (row[x >> 3] & (0x80 >> (x & 7))) return true;
  return false;
}

// Run-length labelling of the record's image copy with the underline separation.
struct Labeller {
  ENG20CNCRec* rec;
  TGlobalData* g;
  int top = 0, H = 0;
  int prevStart = 0, prevCount = 0;
  int rowStart = 0, rowCount = 0;
  bool longRun = false, cutDone = false;
  int lastLinkedRow = 0;
  int prevFlatCount = 0;
  int removedTotal = 0;
  int handled[kRowAreaLimit][2];
  int handledCount = 0;
  ENG20BlockIndex* touching[kRowAreaLimit];
  int touchingPrev[kRowAreaLimit];
  int touchCount = 0;
  uint8_t* combined = nullptr;  // OR of three rows for the long-run test

  RL& Run(int i) { return rec->runs[rowStart + i]; }

  void CollectTouching(int first, int last) {
    touchCount = 0;
    for (int p = prevStart; p < prevStart + prevCount && touchCount < kRowAreaLimit; ++p) {
      RL& prev = rec->runs[p];
      if (prev.block && Touches(prev, first, last)) {
        touching[touchCount] = prev.block;
        touchingPrev[touchCount] = p;
        ++touchCount;
      }
    }
  }

  bool IsHandled(int first, int last) const {
    for (int i = 0; i < handledCount; ++i)
      if (first <= handled[i][1] && handled[i][0] <= last) return true;
    return false;
  }
  void MarkHandled(int first, int last) {
    if (handledCount >= kRowAreaLimit) return;
    handled[handledCount][0] = first;
    handled[handledCount][1] = last;
    ++handledCount;
  }

  void DeleteRowRun(int i) {
    memmove(&Run(i), &Run(i + 1), sizeof(RL) * (size_t)(rowCount - i - 1));
    --rowCount;
  }

  // A component loses all its runs (it is deleted at the end of labelling).
  void DropRuns(ENG20BlockIndex* b) {
    if (b->runs) b->runs->nSize = 0;
    Redirect(rec, rowStart + rowCount, b, nullptr);
  }

  bool NewComponent(int i, int y) {
    ENG20BlockIndex* b = (ENG20BlockIndex*)malloc(sizeof(ENG20BlockIndex));
    if (!b) return false;
    if (!BlockIndexInit(b)) {
      free(b);
      return false;
    }
    RL* run = &Run(i);
    CMyRectAssign(b->box, RunMin(run), y, RunMax(run), y);
    if (!AddRun(b, run)) {
      run->block = nullptr;
      DeleteBlockIndex(b);
      return false;
    }
    if (ArrayAdd(&rec->components, b) < 0) {
      run->block = nullptr;
      DeleteBlockIndex(b);
      return false;
    }
    lastLinkedRow = y;
    if (rec->components.nSize >= kNoiseComponents) {
      int before = rec->components.nSize;
      RemoveNoise(rec, removedTotal < kNoiseComponents ? min(y, top + H / 2) : y, g);
      removedTotal += before - rec->components.nSize;
    }
    return true;
  }

  // Ordinary linking of run i with the components collected in `touching`.
  bool Link(int i, int y) {
    ENG20BlockIndex* taker = nullptr;
    for (int k = touchCount - 1; k >= 0 && !taker; --k)
      if (RunsOf(touching[k]) > 0 && !IsMerged(touching[k])) taker = touching[k];
    if (!taker) return NewComponent(i, y);
    if (!AddRun(taker, &Run(i))) return false;
    lastLinkedRow = y;
    for (int k = 0; k < touchCount; ++k) {
      ENG20BlockIndex* other = touching[k];
      if (other == taker || RunsOf(other) == 0 || IsMerged(other)) continue;
      if (other->box.top < taker->box.top) taker->box.top = other->box.top;
      if (other->box.left < taker->box.left) taker->box.left = other->box.left;
      if (other->box.right > taker->box.right) taker->box.right = other->box.right;
      taker->pixels = (uint16_t)(taker->pixels + other->pixels);
      for (int r = 0; r < RunsOf(other); ++r)
        if (ArrayAdd(taker->runs, RunAt(other, r)) < 0) return false;
      SetMerged(other, true);
      // This row's runs so far and the previous row's runs now lead to the taker.
      for (int r = 0; r < i; ++r)
        if (Run(r).block == other) Run(r).block = taker;
      for (int p = prevStart; p < prevStart + prevCount; ++p)
        if (rec->runs[p].block == other) rec->runs[p].block = taker;
      for (int t = k + 1; t < touchCount; ++t)
        if (touching[t] == other) touching[t] = taker;
    }
    return true;
  }

  // Long-run test: sets the flag when a run below the letters is far wider than the text is tall and a
  // letter ended just above it.
  bool LongRunTest(int i, int y) {
    RL& run = Run(i);
    int first = RunMin(&run), last = RunMax(&run);
    int width = last - first + 1;
    if (y < rec->height - 1 && width >= H / 2 + 1) {
      int bpr = rec->bytesPerRow;
      if (!combined) {
        combined = (uint8_t*)malloc((size_t)bpr);
        if (!combined) return false;
      }
      const uint8_t* r0 = rec->image + (size_t)y * bpr;
      const uint8_t* r1 = r0 + bpr;
      const uint8_t* r2 = y + 2 < rec->height ? r1 + bpr : r1;
      for (int b = 0; b < bpr; ++b) combined[b] = (uint8_t)(r0[b] | r1[b] | r2[b]);
      int joinGap = min(3, H / 10);
      int jf = -1, jl = -1;
      for (int x = 0; x < rec->width;) {
        if (!(combined[x >> 3] & (0x80 >> (x & 7)))) {
          ++x;
          continue;
        }
        int s = x;
        while (x < rec->width && (combined[x >> 3] & (0x80 >> (x & 7)))) ++x;
        int e = x - 1;
        if (jf >= 0 && s - jl <= joinGap) {
          jl = e;
        } else {
          if (jf >= 0 && jf <= first && jl >= last) break;
          jf = s;
          jl = e;
        }
      }
      if (jf >= 0 && jf <= first && jl >= last) {
        width = jl - jf + 1;
        first = jf;
        last = jl;
      }
    }
    int n = lastLinkedRow - top + 1;
    if (width <= max(H, 2 * n)) return true;
    for (int c = 0; c < rec->components.nSize; ++c) {
      ENG20BlockIndex* b = Component(rec->components, c);
      if (RunsOf(b) == 0 || IsMerged(b)) continue;
      if (Height(b) - 1 >= H / 4 && b->box.bottom <= y - 2 && y - b->box.bottom <= Height(b) - 1 &&
          b->box.left < last && first < b->box.right) {
        longRun = true;
        break;
      }
    }
    return true;
  }

  enum Outcome { kLink, kNew, kGone, kSplitJoined, kSplitAgain, kFail };

  // Splits an underline run into one copy per touching run of the previous row.
  Outcome Split(int i, int y) {
    RL run = Run(i);
    int rf = RunMin(&run), rl = RunMax(&run);
    int n = touchCount;
    int cf[kRowAreaLimit], cl[kRowAreaLimit];
    bool keep[kRowAreaLimit];
    ENG20BlockIndex* owner[kRowAreaLimit];
    for (int k = 0; k < n; ++k) keep[k] = true;
    for (int k = 0; k < n; ++k) {
      if (!keep[k]) continue;
      ENG20BlockIndex* c = touching[k];
      owner[k] = c;
      const RL& p = rec->runs[touchingPrev[k]];
      if (Height(c) - 1 < min(2, H / 15)) {
        DropRuns(c);
        keep[k] = false;
        continue;
      }
      int from = RunMin(&p), to = RunMax(&p);
      if (Height(c) - 1 < H / 4 && Width(c) - 1 < H / 4) {
        int m = -1;
        for (int t = k + 1; t < n; ++t)
          if (Height(touching[t]) > Height(c)) {
            m = t;
            break;
          }
        if (m >= 0 && touching[m]->box.left <= c->box.right && Height(touching[m]) >= H / 2) {
          to = RunMax(&rec->runs[touchingPrev[m]]);
          for (int t = k + 1; t <= m; ++t) keep[t] = false;
        }
      }
      cf[k] = max(from, rf);
      cl[k] = min(to, rl);
      if (cf[k] > cl[k]) keep[k] = false;
    }
    int kept = 0;
    bool removed = false;
    for (int k = 0; k < n; ++k) {
      if (keep[k]) ++kept;
      else removed = true;
    }
    if (rowCount - 1 + kept > kRowAreaLimit || rowStart + rowCount - 1 + kept > rec->runCapacity) return kFail;
    // The copies take the run's place in the row.
    memmove(&Run(i + kept), &Run(i + 1), sizeof(RL) * (size_t)(rowCount - i - 1));
    rowCount += kept - 1;
    int at = i;
    ENG20BlockIndex* firstOwner = nullptr;
    for (int k = 0; k < n; ++k) {
      if (!keep[k]) continue;
      if (!firstOwner) firstOwner = owner[k];
      Run(at).first = (int16_t)cf[k];
      Run(at).last = (int16_t)cl[k];
      Run(at).row = (int16_t)y;
      Run(at).block = nullptr;
      ++at;
    }
    MarkHandled(rf, rl);
    if (kept == 0) return kGone;
    if (removed) return kSplitAgain;
    if (!AddRun(firstOwner, &Run(i))) return kFail;
    lastLinkedRow = y;
    return kSplitJoined;
  }

  // What becomes of run i once the underline has been cut off.
  Outcome AfterCut(int i, int y) {
    RL& run = Run(i);
    int first = RunMin(&run), last = RunMax(&run), width = last - first + 1;
    bool nextInk = RowInk(rec, y + 1, first, last);
    if (!nextInk) {
      if (touchCount == 0) {
        MarkHandled(first, last);
        DeleteRowRun(i);
        return kGone;
      }
      if (width < H / 2) {
        int lim = min(4, H / 10);
        bool allSmall = true;
        for (int k = 0; k < touchCount; ++k)
          if (Height(touching[k]) >= lim) allSmall = false;
        MarkHandled(first, last);
        if (!allSmall) return kLink;
        for (int k = 0; k < touchCount; ++k) DropRuns(touching[k]);
        DeleteRowRun(i);
        return kGone;
      }
      return Split(i, y);
    }
    if (touchCount == 0) {
      MarkHandled(first, last);
      if (width < H / 4) return kNew;
      DeleteRowRun(i);
      return kGone;
    }
    if (width < H / 2) {
      MarkHandled(first, last);
      return kLink;
    }
    return Split(i, y);
  }

  // A flat piece under a bar of its own columns close above it is the lower stroke of an '=', not a
  // dash of an underline: a row of equals signs set low in a word ("2.0 ====") was cut off as one.
  bool UnderTwinBar(const ENG20BlockIndex* b) const {
    for (int i = 0; i < rec->components.nSize; ++i) {
      const ENG20BlockIndex* c = Component(rec->components, i);
      if (c != b && !IsMerged(c) && c->box.bottom < b->box.top && StackedBars(c, b, true) &&
          b->box.top - c->box.bottom <= 4 * max(Height(b), Height(c)))
        return true;
    }
    return false;
  }

  // The cut test after a row: flat pieces that ended here, or the long-run flag.
  bool CutTest(int y, int* cutRow) {
    int lim = min(5, H / 10);
    int count = 0, smallestTop = y;
    for (int p = prevStart; p < prevStart + prevCount;) {
      ENG20BlockIndex* b = rec->runs[p].block;
      if (!b) {
        ++p;
        continue;
      }
      bool touches = false;
      int q = p;
      for (; q < prevStart + prevCount && rec->runs[q].block == b; ++q)
        for (int r = 0; r < rowCount && !touches; ++r)
          if (Touches(rec->runs[q], RunMin(&Run(r)), RunMax(&Run(r)))) touches = true;
      if (!touches && Height(b) - 1 < lim && Width(b) - 1 >= lim && !UnderTwinBar(b)) {
        ++count;
        if (b->box.top < smallestTop) smallestTop = b->box.top;
      }
      p = q;
    }
    bool cut = longRun || (count >= 4 && 2 * (count + prevFlatCount) > prevCount);
    prevFlatCount = count;
    *cutRow = smallestTop - 3;
    return cut;
  }

  bool RunRows() {
    int height = rec->height;
    for (int y = 0; y <= height; ++y) {
      rowStart = rec->runCount;
      rowCount = 0;
      handledCount = 0;
      if (y < height) {
        int room = rec->runCapacity - rowStart;
        if (room <= 0) return false;
        int n = RowRuns(rec->image + (size_t)y * rec->bytesPerRow, rec->width, y, &rec->runs[rowStart],
                        min(kRowRunLimit - 1, room));
        if (n < 0) return false;
        rowCount = n;
      }
      bool below = H > 0 && y - top > 2 * H / 3;
      for (int i = 0; i < rowCount;) {
        int first = RunMin(&Run(i)), last = RunMax(&Run(i));
        CollectTouching(first, last);
        Outcome what = kLink;
        if (below) {
          if (!longRun && !LongRunTest(i, y)) return false;
          if (cutDone && !IsHandled(first, last)) what = AfterCut(i, y);
        }
        switch (what) {
          case kFail: return false;
          case kGone: break;                 // the row closed over the run
          case kSplitAgain: break;           // its copies are linked from its place on
          case kSplitJoined: ++i; break;     // the first copy joined; the others follow
          case kNew:
            if (!NewComponent(i, y)) return false;
            ++i;
            break;
          case kLink:
            if (!Link(i, y)) return false;
            ++i;
            break;
        }
      }
      int cutRow = 0;
      bool cut = !cutDone && below && CutTest(y, &cutRow);
      rec->runCount = rowStart + rowCount;
      if (y < height - 1 && rec->runCapacity - rec->runCount < kRowRunLimit) return false;
      if (rec->components.nSize >= kComponentLimit) return false;
      if (cut) {
        cutDone = true;
        longRun = true;
        AdjustBlockIndex(rec, (short)cutRow, 0);
        prevStart = rec->runCount;
        while (prevStart > 0 && rec->runs[prevStart - 1].row == cutRow) --prevStart;
        prevCount = rec->runCount - prevStart;
        y = max(cutRow, -1);  // the loop goes on with the row after the cut
        continue;
      }
      prevStart = rowStart;
      prevCount = rowCount;
    }
    return true;
  }
};

bool Doomed(const ENG20BlockIndex* b) { return IsMerged(b) || RunsOf(b) == 0; }

// The live component that took over the runs of a merged one (null when there is none). Runs past
// the buffer's end (dropped by the underline cut) are not looked at.
ENG20BlockIndex* Survivor(const ENG20CNCRec* rec, ENG20BlockIndex* b) {
  for (int hops = 0; hops < 16 && b && Doomed(b); ++hops) {
    ENG20BlockIndex* next = nullptr;
    for (int r = RunsOf(b) - 1; r >= 0 && !next; --r) {
      const RL* run = RunAt(b, r);
      if (run < rec->runs || run >= rec->runs + rec->runCount) continue;
      if (run->block && run->block != b) next = run->block;
    }
    b = next;
  }
  return b && !Doomed(b) ? b : nullptr;
}

}  // namespace

int GetRunLength(ENG20CNCRec* rec, TGlobalData* g) {
  int height = rec->height, bpr = rec->bytesPerRow;
  int top = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rec->image + (size_t)y * bpr;
    bool ink = false;
    for (int b = 0; b < bpr && !ink; ++b) ink = row[b] != 0;
    if (ink) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  free(rec->runs);
  rec->runs = nullptr;
  rec->runCount = 0;
  long capacity = (long)height * kRowRunLimit;
  rec->runCapacity = (int)(capacity <= kRunBufferLimit ? capacity : kRunBufferLimit);
  rec->runs = rec->runCapacity > 0 ? (RL*)malloc(sizeof(RL) * (size_t)rec->runCapacity) : nullptr;
  if (!rec->runs) {
    rec->runCapacity = 0;
    return 0;
  }
  Labeller* lab = (Labeller*)malloc(sizeof(Labeller));
  if (!lab) return 0;
  new (lab) Labeller();
  lab->rec = rec;
  lab->g = g;
  lab->top = top < 0 ? 0 : top;
  lab->H = bottom - top + 1;
  if (top < 0) lab->H = 0;
  lab->lastLinkedRow = lab->top - 1;
  bool ok = lab->RunRows();
  free(lab->combined);
  free(lab);
  if (!ok) return 0;
  // Components merged into others or left without runs are deleted; their entries follow their runs.
  for (int i = rec->components.nSize - 1; i >= 0; --i) {
    ENG20BlockIndex* b = Component(rec->components, i);
    if (!Doomed(b)) continue;
    Redirect(rec, rec->runCount, b, Survivor(rec, b));
  }
  for (int i = rec->components.nSize - 1; i >= 0; --i) {
    ENG20BlockIndex* b = Component(rec->components, i);
    if (!Doomed(b)) continue;
    ArrayRemoveAt(&rec->components, i);
    DeleteBlockIndex(b);
  }
  return 1;
}

ENG20BlockIndex* RemoveBlock(ENG20CNCRec* rec, int index) {
  if (index < 0 || index >= rec->components.nSize) return nullptr;
  ENG20BlockIndex* b = Component(rec->components, index);
  if (rec->image) {
    for (int r = 0; r < RunsOf(b); ++r) {
      const RL* run = RunAt(b, r);
      if (run->row < 0 || run->row >= rec->height) continue;
      uint8_t* row = rec->image + (size_t)run->row * rec->bytesPerRow;
      int from = max(RunMin(run), 0), to = min(RunMax(run), rec->width - 1);
      for (int x = from; x <= to;) {
        if ((x & 7) == 0 && x + 7 <= to) {
          row[x >> 3] = 0;
          x += 8;
        } else {
          row[x >> 3] &= (uint8_t)~(0x80 >> (x & 7));
          ++x;
        }
      }
    }
  }
  ArrayRemoveAt(&rec->components, index);
  return b;
}

void RemoveNoise(ENG20CNCRec* rec, int row, TGlobalData* g) {
  for (int i = rec->components.nSize - 1; i >= 0; --i) {
    ENG20BlockIndex* b = Component(rec->components, i);
    if (IsMerged(b) || b->box.bottom >= row - 1) continue;
    int w = Width(b), h = Height(b);
    if (!((w == 1 && h <= 4) || (h == 1 && w >= 2 && w <= 4))) continue;
    // The buffer holds its runs in row order, so the entries naming the speck are all at or below its
    // top row: cleared here, they need no walk over the whole buffer (which made a page of specks cost
    // the square of their number).
    for (int r = rec->runCount - 1; r >= 0 && rec->runs[r].row >= b->box.top; --r)
      if (rec->runs[r].block == b) rec->runs[r].block = nullptr;
    if (g) ++g->noiseCount;
    DeleteBlockIndex(RemoveBlock(rec, i));
  }
}

void AdjustBlockIndex(ENG20CNCRec* rec, short row, short) {
  int y = row;
  for (int i = 0; i < rec->components.nSize; ++i) {
    ENG20BlockIndex* b = Component(rec->components, i);
    if (b->box.bottom == y) {
      SetMerged(b, false);
    } else if (b->box.top > y) {
      SetMerged(b, true);
    } else if (b->box.bottom > y) {
      int keep = 0;
      while (keep < RunsOf(b) && RunAt(b, keep)->row <= y) ++keep;
      if (keep > 0) {
        int left = RunMin(RunAt(b, 0)), right = RunMax(RunAt(b, 0));
        for (int r = 1; r < keep; ++r) {
          left = min(left, RunMin(RunAt(b, r)));
          right = max(right, RunMax(RunAt(b, r)));
        }
        b->box.left = (int16_t)left;
        b->box.right = (int16_t)right;
      } else if (RunsOf(b) > 0) {
        b->box.left = (int16_t)RunMin(RunAt(b, 0));
        b->box.right = (int16_t)RunMax(RunAt(b, 0));
      }
      if (b->runs) b->runs->nSize = keep;
      b->box.bottom = (int16_t)y;
      SetMerged(b, false);
    }
  }
  while (rec->runCount > 0 && rec->runs[rec->runCount - 1].row > y) {
    rec->runs[rec->runCount - 1].block = nullptr;
    --rec->runCount;
  }
}

void Sort(ENG20CNCRec* rec) {
  ENG20Array& a = rec->components;
  for (int i = 0; i + 1 < a.nSize; ++i)
    for (int j = i + 1; j < a.nSize; ++j)
      if (Component(a, j)->box.left < Component(a, i)->box.left) {
        void* t = a.pData[i];
        a.pData[i] = a.pData[j];
        a.pData[j] = t;
      }
}

void PickLittle(ENG20CNCRec* rec, int maxWidth, int maxHeight, int markLimit) {
  ENG20Array& list = rec->components;
  int t = maxWidth;
  for (int i = list.nSize - 1; i >= 0; --i) {
    ENG20BlockIndex* c = Component(list, i);
    int w = Width(c), h = Height(c);
    // A speck one pixel thick is a scan's noise once the word is 20 rows tall (t of 6): at that size
    // every dot and mark is two pixels or more each way, and two specks kept one above the other
    // stood for a colon or semicolon inside the word.
    if (t >= 6 && IsTiny(w, h)) {
      DiscardComponent(rec, RemoveBlock(rec, i));
      continue;
    }
    bool toMarks = c->box.bottom < markLimit;
    if (!toMarks && h > maxHeight) continue;
    for (int j = 0; !toMarks && j < list.nSize; ++j) {
      ENG20BlockIndex* d = Component(list, j);
      if (d == c) continue;
      int dw = Width(d), dh = Height(d);
      bool stroke = dw > t || dh > maxHeight || dw > max(3, 2 * dh) || dh > max(3, 2 * dw);
      if (!stroke) continue;
      if (StackedBars(c, d, false)) continue;  // no mark over a stroke
      int span = max(abs(d->box.left - c->box.right), abs(d->box.right - c->box.left)) + 1;
      if (span > w + dw - max(1, min(w, dw) / 2)) continue;
      int vspan = max(abs(d->box.bottom - c->box.top), abs(d->box.top - c->box.bottom)) + 1;
      if (vspan >= h + dh - 1 || max(w, h) < dh / 3) toMarks = true;
    }
    if (toMarks) {
      RemoveBlock(rec, i);
      if (!ArrayInsertAt(&rec->marks, 0, c)) DiscardComponent(rec, c);
      continue;
    }
    if (IsTiny(w, h) && c->box.top < rec->height / 2) {
      bool partner = false;
      for (int j = 0; j < list.nSize && !partner; ++j) {
        ENG20BlockIndex* d = Component(list, j);
        if (d == c) continue;
        int dw = Width(d), dh = Height(d);
        if (dw > t || dh > maxHeight || dw > max(3, 2 * dh) || dh > max(3, 2 * dw)) continue;
        int span = max(abs(d->box.left - c->box.right), abs(d->box.right - c->box.left)) + 1;
        if (span <= w + dw - min(2, w)) partner = true;
      }
      if (!partner) DiscardComponent(rec, RemoveBlock(rec, i));
    }
  }
}

void SearchStartEndPoint(ENG20BlockIndex& block) {
  int n = RunsOf(&block);
  if (n == 0) return;
  int left = 0x7FFF, right = -0x8000;
  for (int r = 0; r < n; ++r) {
    left = min(left, RunMin(RunAt(&block, r)));
    right = max(right, RunMax(RunAt(&block, r)));
  }
  int lt = 0x7FFF, lb = -0x8000, rt = 0x7FFF, rb = -0x8000;
  for (int r = 0; r < n; ++r) {
    const RL* run = RunAt(&block, r);
    if (RunMin(run) == left) {
      lt = min(lt, run->row);
      lb = max(lb, run->row);
    }
    if (RunMax(run) == right) {
      rt = min(rt, run->row);
      rb = max(rb, run->row);
    }
  }
  PointAssign(block.leftTop, left, lt);
  PointAssign(block.leftBottom, left, lb);
  PointAssign(block.rightTop, right, rt);
  PointAssign(block.rightBottom, right, rb);
}

namespace {

// Squared distance of the nearest points of two runs, and the points (p on ra, q on rb).
int RunDistance(const RL* ra, const RL* rb, int& px, int& py, int& qx, int& qy) {
  const int fa = RunMin(ra), la = RunMax(ra), ya = ra->row;
  const int fb = RunMin(rb), lb = RunMax(rb), yb = rb->row;
  if (ya == yb) {
    if (lb < fa) {
      px = lb; py = ya; qx = fa; qy = ya;
    } else {
      px = la; py = ya; qx = fb; qy = ya;
    }
    return (px - qx) * (px - qx);
  }
  if (fa <= lb && fb <= la) {
    const int c = max(fa, fb);
    px = c; py = min(ya, yb); qx = c; qy = max(ya, yb);
    return (ya - yb) * (ya - yb);
  }
  if (fb > la) {
    px = la; py = ya; qx = fb; qy = yb;
    return (la - fb) * (la - fb) + (ya - yb) * (ya - yb);
  }
  px = lb; py = yb; qx = fa; qy = ya;
  return (lb - fa) * (lb - fa) + (ya - yb) * (ya - yb);
}

// Below this many run pairs the plain walk over all pairs is as quick as sorting b's runs by row.
const long kPairsForRowSearch = 4096;

}  // namespace

int MinDisExhaustive(ENG20BlockIndex& a, ENG20BlockIndex& b, int& x1, int& y1, int& x2, int& y2) {
  int best = kFarDistance;
  for (int i = 0; i < RunsOf(&a); ++i) {
    for (int j = 0; j < RunsOf(&b); ++j) {
      int px, py, qx, qy;
      const int d = RunDistance(RunAt(&a, i), RunAt(&b, j), px, py, qx, qy);
      if (d < best) {
        best = d;
        x1 = px; y1 = py; x2 = qx; y2 = qy;
      }
    }
  }
  return best;
}

// The same pair as the walk over all pairs (the first in a's and then b's run order among the
// nearest), found by looking only at b's rows that can still be nearer than the best pair so far:
// joining the pieces of a speckled word runs this once per piece against a growing component, and
// the walk over all pairs made that quadratic in the word's runs.
int MinDis(ENG20BlockIndex& a, ENG20BlockIndex& b, int& x1, int& y1, int& x2, int& y2) {
  const int na = RunsOf(&a), nb = RunsOf(&b);
  if ((long)na * nb < kPairsForRowSearch) return MinDisExhaustive(a, b, x1, y1, x2, y2);
  int top = 0x7FFF, bottom = -0x8000;
  for (int j = 0; j < nb; ++j) {
    top = min(top, (int)RunAt(&b, j)->row);
    bottom = max(bottom, (int)RunAt(&b, j)->row);
  }
  const int rows = bottom - top + 1;
  if (rows <= 0) return MinDisExhaustive(a, b, x1, y1, x2, y2);
  // b's run indices by row, each row in b's own order (a counting sort).
  int* start = (int*)calloc((size_t)rows + 1, sizeof(int));
  int* order = (int*)malloc(sizeof(int) * (size_t)nb);
  if (!start || !order) {
    free(start);
    free(order);
    return MinDisExhaustive(a, b, x1, y1, x2, y2);
  }
  for (int j = 0; j < nb; ++j) ++start[RunAt(&b, j)->row - top + 1];
  for (int r = 0; r < rows; ++r) start[r + 1] += start[r];
  for (int j = 0; j < nb; ++j) {
    const int r = RunAt(&b, j)->row - top;
    order[start[r]++] = j;
  }
  // start[r] now ends row r; shift back so that row r is order[start[r - 1] .. start[r]).
  for (int r = rows; r > 0; --r) start[r] = start[r - 1];
  start[0] = 0;
  int best = kFarDistance;
  for (int i = 0; i < na; ++i) {
    if (best == 0) break;  // nothing is nearer than touching
    const RL* ra = RunAt(&a, i);
    // A row dy away is at least dy * dy away: rows are taken outwards from the run's own, and once
    // dy * dy passes the nearest pair found, no further row can give one as near.
    int found = -1, px = 0, py = 0, qx = 0, qy = 0, nearest = best;
    const int farthest = max(abs(ra->row - top), abs(ra->row - bottom));
    for (int dy = 0; (long)dy * dy <= nearest && dy <= farthest; ++dy) {
      for (int side = 0; side < (dy ? 2 : 1); ++side) {
        const int row = side ? ra->row - dy : ra->row + dy;
        if (row < top || row > bottom) continue;
        for (int k = start[row - top]; k < start[row - top + 1]; ++k) {
          const int j = order[k];
          int cx, cy, ex, ey;
          const int d = RunDistance(ra, RunAt(&b, j), cx, cy, ex, ey);
          if (d < nearest || (d == nearest && found >= 0 && j < found)) {
            nearest = d;
            found = j;
            px = cx; py = cy; qx = ex; qy = ey;
          }
        }
      }
    }
    if (found >= 0) {
      best = nearest;
      x1 = px; y1 = py; x2 = qx; y2 = qy;
    }
  }
  free(start);
  free(order);
  return best;
}

namespace {

// Appends one link run (no component) to the buffer and to the component's run list.
bool AddLinkRun(ENG20CNCRec* rec, ENG20BlockIndex* a, int first, int last, int row) {
  if (rec->runCount >= rec->runCapacity) return false;
  RL* run = &rec->runs[rec->runCount];
  run->first = (int16_t)first;
  run->last = (int16_t)last;
  run->row = (int16_t)row;
  run->block = nullptr;
  if (ArrayAdd(a->runs, run) < 0) return false;
  ++rec->runCount;
  return true;
}

// Joins b into a with a one-pixel link between their nearest points; false when the buffer is full.
bool JoinPieces(ENG20CNCRec* rec, ENG20BlockIndex* a, ENG20BlockIndex* b) {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  MinDis(*a, *b, x1, y1, x2, y2);
  if (rec->runCount + abs(y2 - y1) + 1 > rec->runCapacity) return false;
  if (y1 == y2) {
    if (!AddLinkRun(rec, a, x1, x2, y1)) return false;
  } else {
    int step = y2 > y1 ? 1 : -1;
    int prevX = x1;
    if (!AddLinkRun(rec, a, x1, x1, y1)) return false;
    for (int y = y1 + step;; y += step) {
      int x = x2 + (x1 - x2) * (y - y2) / (y1 - y2);
      // Kept in walking order: a link running leftwards has first > last.
      if (!AddLinkRun(rec, a, prevX, x, y)) return false;
      prevX = x;
      if (y == y2) break;
    }
  }
  UnionRect(&a->box, &b->box);
  a->pixels = (uint16_t)(a->pixels + b->pixels);
  for (int r = 0; r < RunsOf(b); ++r)
    if (ArrayAdd(a->runs, RunAt(b, r)) < 0) return false;
  Redirect(rec, rec->runCount, b, a);
  SearchStartEndPoint(*a);
  return true;
}

}  // namespace

int CombineSameChar(ENG20CNCRec* rec, TGlobalData* g) {
  int inkHeight = g ? g->wordInkBox[1] - g->wordInkBox[0] : 0;
  ENG20Array& list = rec->components;
  int joined = 0;
  for (int i = list.nSize - 2; i >= 0; --i) {
    if (i + 1 >= list.nSize) continue;
    if (rec->runCount >= rec->runCapacity - 254) break;
    ENG20BlockIndex* a = Component(list, i);
    ENG20BlockIndex* b = Component(list, i + 1);
    int aw = Width(a), bw = Width(b);
    int overlap = a->box.right - b->box.left;
    int m = min(aw, bw);
    bool candidate = overlap >= 4 * m / 5 && Height(b) - 1 < 3 * bw;
    if (!candidate) candidate = a->box.right - b->box.right > max(b->box.left - a->box.left, bw) * 3 / 2;
    if (!candidate) continue;
    bool aFlat = Height(a) - 1 < inkHeight / 5, bFlat = Height(b) - 1 < inkHeight / 5;
    if (StackedBars(a, b, true)) aFlat = bFlat = true;  // an '=' whose lower bar is a row thinner is no underline
    if (bFlat && bw >= inkHeight && !aFlat) {
      ArrayRemoveAt(&list, i + 1);
      DiscardComponent(rec, b);
      continue;
    }
    if (aFlat && aw >= inkHeight && !bFlat) {
      ArrayRemoveAt(&list, i);
      DiscardComponent(rec, a);
      continue;
    }
    if ((long)RunsOf(a) + RunsOf(b) > (long)kJoinedRunsPerRow * rec->height) continue;
    if (!JoinPieces(rec, a, b)) break;
    ArrayRemoveAt(&list, i + 1);
    DeleteBlockIndex(b);
    joined = 1;
  }
  return joined;
}

int CopyImage(ENG20CNCRec* rec, const uint8_t* image, int width, int height) {
  if (!rec || !image || width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) return 0;
  rec->width = (int16_t)width;
  rec->height = (int16_t)height;
  rec->bytesPerRow = (int16_t)((width + 7) / 8);
  size_t bytes = (size_t)rec->bytesPerRow * (size_t)height;
  free(rec->image);
  rec->image = (uint8_t*)malloc(bytes);
  if (!rec->image) return 0;
  memcpy(rec->image, image, bytes);
  return 1;
}

int GetBlocks(ENG20CNCRec* rec, uint8_t* image, int width, int height, int minSize, TGlobalData* g, int markLimit) {
  if (!CopyImage(rec, image, width, height)) return 0;
  if (!GetRunLength(rec, g)) {
    free(rec->image);
    rec->image = nullptr;
    return 0;
  }
  if (rec->components.nSize == 0) return 0;
  rec->box = Component(rec->components, 0)->box;
  for (int i = 1; i < rec->components.nSize; ++i) UnionRect(&rec->box, &Component(rec->components, i)->box);
  Sort(rec);
  int t = max(minSize, (rec->box.bottom - rec->box.top + 1) / 4 + 1);
  PickLittle(rec, t, t, markLimit);
  if (rec->components.nSize == 0) return 0;
  rec->box = Component(rec->components, 0)->box;
  for (int i = 1; i < rec->components.nSize; ++i) UnionRect(&rec->box, &Component(rec->components, i)->box);
  if (rec->box.bottom - rec->box.top < 5) return 1;
  for (int i = rec->components.nSize - 1; i >= 0; --i) SearchStartEndPoint(*Component(rec->components, i));
  for (int pass = 0; pass < kMaxJoinPasses && CombineSameChar(rec, g); ++pass) {
  }
  free(rec->image);
  rec->image = nullptr;
  return 1;
}

void DelBlocks(ENG20CNCRec* rec, ENG20Array* list, int row, int size) {
  if (!list) return;
  for (int i = list->nSize - 1; i >= 0; --i) {
    ENG20BlockIndex* b = Component(*list, i);
    if (b->box.bottom >= row) continue;
    bool small = Height(b) - 1 < size && Width(b) - 1 < size;
    if (small && b->box.top > 0 && b->box.bottom >= row / 2) continue;
    ArrayRemoveAt(list, i);
    DiscardComponent(rec, b);
  }
}

void FreeCNCRec(ENG20CNCRec* rec) {
  if (!rec) return;
  ENG20Array* arrays[3] = {&rec->components, &rec->marks, &rec->spare};
  for (ENG20Array* a : arrays) {
    CNCArrayTerm(a);
    ArrayTerm(a);
  }
  free(rec->image);
  rec->image = nullptr;
  free(rec->runs);
  rec->runs = nullptr;
  rec->runCount = 0;
  rec->runCapacity = 0;
}
