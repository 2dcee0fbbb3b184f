// The interval dynamic programme of the third round over the pieces between a block's cut lines, its
// path with the claims on the word's marks, and the driver that loosens the acceptance limit.
#include <stdlib.h>
#include <string.h>

#include "eng20_classifier.h"
#include "letter_split.h"
#include "third_round_dynamic.h"

namespace {

int Width(const tagENG20RECT& r) { return r.right - r.left + 1; }

int HasMarkFlag(const CSegData* p) { return p && p->markMerged ? 1 : 0; }

int MarkCount(TGlobalData* g) { return g && g->wordComponents ? g->wordComponents->nSize : 0; }

// The mark component a piece claims, or -1.
int ClaimedMark(const CSegData* p, int marks) {
  if (!p || !p->markList || marks <= 0) return -1;
  const int c = (int16_t)p->markList[0];
  return c >= 0 && c < marks ? c : -1;
}

// value is cleared as well because ResetProgramme leaves it alone. Without that, the next round of
// the programme would bring the cell back.
void InvalidateCell(_dynrecogrst* dyn, int a, int b) {
  dyn->value[a][b] = kDynNone;
  dyn->count[a][b] = kDynNone;
  dyn->cost[a][b] = kDynNone;
  if (dyn->piece[a][b]) dyn->piece[a][b]->measure = -2;
}

// A split the programme refuses: a whole read as its letter should not yield to that letter plus a
// dash that lies mostly inside it.
int DashInsideWhole(_dynrecogrst* dyn, CSegData* block, int i, int k, int j) {
  if (dyn->split[i][k] != kDynNone || dyn->split[k][j] != kDynNone) return 0;
  CSegData* whole = dyn->piece[i][j];
  CSegData* left = dyn->piece[i][k];
  CSegData* right = dyn->piece[k][j];
  if (!whole || !left || !right || whole->count <= 0 || !IsConnectedSegPoint(block, k)) return 0;
  CSegData* letter = nullptr;
  CSegData* dash = nullptr;
  for (int side = 0; side < 2; ++side) {
    CSegData* a = side ? right : left;
    CSegData* b = side ? left : right;
    if (a->count > 0 && b->count > 0 && a->code[0] == whole->code[0] && (b->code[0] == '-' || b->code[0] == '_')) {
      letter = a;
      dash = b;
    }
  }
  if (!letter) return 0;
  const int span = (letter->box.right > dash->box.right ? letter->box.right : dash->box.right) -
                   (letter->box.left < dash->box.left ? letter->box.left : dash->box.left) + 1;
  // The difference is how far the dash sticks out of the letter. For a letter in columns 0 to 19,
  // a dash in 12 to 21 sticks out by 2, and 4 < 10 refuses the split; a dash in 16 to 25 sticks
  // out by 6, and 12 < 10 fails.
  return 2 * (span - Width(letter->box)) < Width(dash->box) ? 1 : 0;
}

}  // namespace

// Overwrites the piece pointers without freeing them, so a table that holds pieces must go through
// DYNRECOGRSTTerm first.
void DYNRECOGRSTInit(_dynrecogrst* dyn) {
  if (!dyn) return;
  for (int i = 0; i < kDynLines; ++i)
    for (int j = 0; j < kDynLines; ++j) {
      dyn->cost[i][j] = dyn->count[i][j] = dyn->split[i][j] = dyn->value[i][j] = kDynNone;
      dyn->piece[i][j] = nullptr;
    }
  memset(dyn->swapped, 0, sizeof(dyn->swapped));
  memset(dyn->lineFlags, 0, sizeof(dyn->lineFlags));
  memset(dyn->path, 0, sizeof(dyn->path));
  dyn->result = kDynNone;
}

// The table owns the pieces on both sides of the diagonal: [a][b] with a < b is the piece in use,
// [b][a] its alternative.
void DYNRECOGRSTTerm(_dynrecogrst* dyn) {
  if (!dyn) return;
  for (int i = 0; i < kDynLines; ++i)
    for (int j = 0; j < kDynLines; ++j) {
      DeleteCSegData(dyn->piece[i][j]);
      dyn->piece[i][j] = nullptr;
    }
}

// Path value 2 says that the piece starting at this line carries a mark. If the piece in use has
// none but its alternative does, the alternative is meant.
CSegData* PathPiece(_dynrecogrst* dyn, int a, int b) {
  CSegData* p = dyn->piece[a][b];
  if (dyn->path[a] == 2 && !HasMarkFlag(p) && HasMarkFlag(dyn->piece[b][a])) return dyn->piece[b][a];
  return p;
}

// Recurses into the left part and loops on the right. The left must come first: it writes 1 to the
// shared line, and the right part may then raise that to 2. The path has to be zero between i and
// j beforehand.
void TraceBackOptiPosi(_dynrecogrst* dyn, unsigned char* path, int i, int j) {
  while (dyn->split[i][j] != kDynNone) {
    const int k = dyn->split[i][j];
    // A split must lie strictly inside its span, which makes every step shorter and so ends the
    // recursion.
    if (k <= i || k >= j) break;
    TraceBackOptiPosi(dyn, path, i, k);
    i = k;
  }
  if (path[i] != 2) path[i] = 1;
  path[j] = 1;
  if (HasMarkFlag(dyn->piece[i][j])) path[i] = 2;
}

// Measures the decomposition that the split table describes at this moment, so the caller sets
// split[i][j] first. The results are the summed cost and the number of characters; a count of 0
// means invalid.
void WordRec3_ComputeVal(_dynrecogrst* dyn, int i, int j, int& cost, int& count, unsigned char* scratch) {
  cost = 0;
  count = 0;
  memset(scratch + i, 0, (size_t)(j - i + 1));
  TraceBackOptiPosi(dyn, scratch, i, j);
  int lines[kDynLines];
  int n = 0;
  for (int k = i; k <= j; ++k)
    if (scratch[k]) lines[n++] = k;
  int at = 0;
  while (at < n - 1) {
    const int a = lines[at];
    // Path pieces that together form a piece known as one character count as that character.
    int joined = -1;
    // Takes the shortest undivided span that covers at least two path pieces.
    for (int e = at + 2; e < n && joined < 0; ++e)
      if (dyn->split[a][lines[e]] == kDynNone && dyn->count[a][lines[e]] != kDynNone) joined = e;
    if (joined >= 0) {
      int64_t sum = 0;
      int pieces = 0;
      for (int e = at; e < joined; ++e) {
        if (dyn->count[lines[e]][lines[e + 1]] < 1) {
          // The path still hands out every piece it runs through, so an invalid one spoils it here too.
          cost = 0;
          count = 0;
          return;
        }
        sum += dyn->value[lines[e]][lines[e + 1]];
        ++pieces;
      }
      // The joined pieces enter with their mean, rounded up: values 10 and 15 give (25 + 1) / 2 =
      // 13, counted as one character.
      cost += (int)((sum + pieces - 1) / pieces);
      ++count;
      at = joined;
      continue;
    }
    const int b = lines[at + 1];
    if (dyn->count[a][b] < 1) {
      // An invalid piece (a mark cut from ink, say) makes the whole decomposition invalid, so it is never
      // chosen where any other reading exists.
      cost = 0;
      count = 0;
      return;
    }
    cost += dyn->value[a][b];
    ++count;
    at += 1;
  }
}

// Fills the table by growing length, so both halves of a span are settled before it is tried.
// Returns the mean cost per character of the best reading, rounded down, or -2 when there is no
// valid one.
int CalcuOptimiDis(_dynrecogrst* dyn, int first, int last, CSegData* block, unsigned char* scratch,
                   TGlobalData* g) {
  if (!dyn || first < 0 || last >= kDynLines || first >= last) return -2;
  for (int len = 1; len <= last - first; ++len)
    for (int i = first; i + len <= last; ++i) {
      const int j = i + len;
      // Every span starts as a single piece; the splits then have to match or beat that.
      dyn->cost[i][j] = dyn->value[i][j];
      dyn->count[i][j] = dyn->value[i][j] != kDynNone ? 1 : kDynNone;
      dyn->split[i][j] = kDynNone;
      CSegData* p = dyn->piece[i][j];
      if (p && p->count > 0 && g && g->markLevel[p->code[0] & 0xFF] && p->code[0] != '"' &&
          (dyn->value[i][j] == -1 || IsConnectedSegPoint(block, i) || IsConnectedSegPoint(block, j))) {
        // Count 0 differs from kDynNone: the piece exists but is not valid by itself. A valid
        // split can replace it, and the test below can still recognise two such halves.
        dyn->count[i][j] = 0;
        dyn->cost[i][j] = kDynNone;
      }
      for (int k = i + 1; k < j; ++k) {
        if (dyn->count[i][k] == kDynNone || dyn->count[k][j] == kDynNone) continue;
        // Two invalid halves at a connected cut, with another connected cut at an end of the span,
        // are struck out for good, so that no longer span builds on them either.
        if (dyn->count[i][k] == 0 && dyn->count[k][j] == 0 && IsConnectedSegPoint(block, k) &&
            (IsConnectedSegPoint(block, i) || IsConnectedSegPoint(block, j))) {
          InvalidateCell(dyn, i, k);
          InvalidateCell(dyn, k, j);
          continue;
        }
        const int before = dyn->split[i][j];
        // Set on trial because WordRec3_ComputeVal follows the split table. A refused split puts
        // the old value back.
        dyn->split[i][j] = k;
        int c = 0, cnt = 0;
        WordRec3_ComputeVal(dyn, i, j, c, cnt, scratch);
        const int32_t have = dyn->count[i][j];
        // Compares means without dividing, in 64 bits against overflow. One character of cost 30
        // against two of total 50 gives 60 >= 50, so the split wins; equal means also go to the
        // split. Where nothing stood before, even an invalid split is taken.
        bool accept = have == kDynNone || (have == 0 && cnt > 0) ||
                      (have > 0 && cnt > 0 && (int64_t)dyn->cost[i][j] * cnt >= (int64_t)c * have);
        if (accept && DashInsideWhole(dyn, block, i, k, j)) accept = false;
        if (!accept) {
          dyn->split[i][j] = before;
          continue;
        }
        dyn->cost[i][j] = c;
        dyn->count[i][j] = cnt;
      }
    }
  if (dyn->count[first][last] == kDynNone || dyn->count[first][last] <= 0) return -2;
  return dyn->cost[first][last] / dyn->count[first][last];
}

// Returns 1 when no mark is claimed by two pieces of the path. Otherwise it changes pieces and
// values and returns 0; the path is then out of date and the programme must run again.
int CheckValidPath(_dynrecogrst* dyn, unsigned char* path, int i, int j, TGlobalData* g) {
  const int marks = MarkCount(g);
  int lines[kDynLines];
  int n = 0;
  for (int k = i; k <= j; ++k)
    if (path[k]) lines[n++] = k;
  int valid = 1;
  for (int c = 0; c < marks; ++c) {
    int claimants[kDynLines];
    int m = 0;
    for (int e = 0; e + 1 < n; ++e) {
      const int a = lines[e], b = lines[e + 1];
      CSegData* p = dyn->piece[a][b];
      if (HasMarkFlag(p) && dyn->piece[b][a] && ClaimedMark(p, marks) == c) claimants[m++] = e;
    }
    if (m < 2) continue;
    valid = 0;
    // The last claimant keeps the mark. With three of them, the first two are changed to their
    // alternatives.
    for (int t = 0; t + 1 < m; ++t) {
      const int a = lines[claimants[t]], b = lines[claimants[t] + 1];
      if (dyn->swapped[a][b]) {
        // Its alternative claimed the mark as well: the piece sits out the rest of this pass, which
        // bounds the repair.
        dyn->value[a][b] = kDynNone;
        continue;
      }
      CSegData* p = dyn->piece[a][b];
      dyn->piece[a][b] = dyn->piece[b][a];
      dyn->piece[b][a] = p;
      // The old value moves to the mirrored cell along with its piece, and the new piece brings
      // its own measure as value.
      dyn->value[b][a] = dyn->value[a][b];
      dyn->value[a][b] = dyn->piece[a][b]->measure;
      dyn->swapped[a][b] = dyn->swapped[b][a] = 1;
    }
  }
  return valid;
}

// Tells whether every line of the decomposition stored for i to j is also on the path. The path
// may hold further lines in between.
int CheckSamePath(_dynrecogrst* dyn, unsigned char* path, int i, int j) {
  while (dyn->split[i][j] != kDynNone) {
    const int k = dyn->split[i][j];
    if (k <= i || k >= j) break;
    if (!CheckSamePath(dyn, path, i, k)) return 0;
    i = k;
  }
  return path[i] && path[j] ? 1 : 0;
}

// A line with either flag has to be a cut, so a path that runs across it is rejected.
int CheckValuePath(_dynrecogrst* dyn, unsigned char* path, int i, int j) {
  for (int k = i; k <= j; ++k)
    if ((dyn->lineFlags[k] & (kLineNoCross | kLineEndBefore)) && !path[k]) return 0;
  return 1;
}

namespace {

// Leaves value, piece and swapped as they are, since the repair made by CheckValidPath has to last
// into the next round.
void ResetProgramme(_dynrecogrst* dyn) {
  memset(dyn->path, 0, sizeof(dyn->path));
  for (int a = 0; a < kDynLines; ++a)
    for (int b = 0; b < kDynLines; ++b) dyn->cost[a][b] = dyn->count[a][b] = dyn->split[a][b] = kDynNone;
}

// The programme and its repair until no mark is claimed twice: 1 with a path in dyn->path, else 0.
int ChoosePath(_dynrecogrst* dyn, int i, int j, CSegData* block, unsigned char* scratch, TGlobalData* g) {
  for (;;) {
    ResetProgramme(dyn);
    dyn->result = CalcuOptimiDis(dyn, i, j, block, scratch, g);
    if (dyn->result == -2) {
      dyn->result = kDynNone;
      return 0;
    }
    TraceBackOptiPosi(dyn, dyn->path, i, j);
    if (CheckValidPath(dyn, dyn->path, i, j, g)) return 1;
  }
}

}  // namespace

// Pieces and values must be filled in before the call. Cost, count, split and path are reset for
// the whole table, not just between i and j.
int CalcuOptiPath_K(_dynrecogrst* dyn, int i, int j, CSegData* block, TGlobalData* g) {
  unsigned char scratch[kDynLines];
  if (!dyn || i < 0 || j >= kDynLines || i >= j) return 0;
  return ChoosePath(dyn, i, j, block, scratch, g);
}

namespace {

// Everything WordRec3_DynamicRec allocates, freed on every exit.
struct DynamicWork {
  ENG20Array pieces{}, dotPieces{}, features{};
  _dynrecogrst* dyn = nullptr;
  unsigned char* pixels = nullptr;
  uint8_t* starts = nullptr;
  uint8_t* ends = nullptr;
  int* markUsed = nullptr;
  tagENG20RECT* boxes = nullptr;
  unsigned char scratch[kDynLines];
  bool ok = false;

  // n must be at least 2, because there is one box fewer than lines. ok is set last, and the work
  // may be used only when it is true.
  DynamicWork(CSegData* block, int n, TGlobalData* g) {
    const int marks = MarkCount(g);
    const size_t area = (size_t)(block->box.right - block->box.left + 1) * (size_t)(block->box.bottom - block->box.top + 1);
    if (!ArrayInit(&pieces, 50, 50) || !ArrayInit(&dotPieces, 50, 50) || !ArrayInit(&features, 50, 50)) return;
    dyn = (_dynrecogrst*)malloc(sizeof(_dynrecogrst));
    pixels = (unsigned char*)malloc(area ? area : 1);
    starts = (uint8_t*)calloc((size_t)n, 1);
    ends = (uint8_t*)calloc((size_t)n, 1);
    markUsed = (int*)calloc((size_t)marks + 1, sizeof(int));
    boxes = (tagENG20RECT*)calloc((size_t)(n - 1), sizeof(tagENG20RECT));
    if (!dyn || !pixels || !starts || !ends || !markUsed || !boxes) return;
    DYNRECOGRSTInit(dyn);
    ok = true;
  }
  ~DynamicWork() {
    // The chosen pieces are the table's or the dot pieces' own records; only the latter are freed here.
    CSegDataArrayFreeItem(&dotPieces);
    ArrayTerm(&dotPieces);
    ArrayTerm(&pieces);
    for (int k = 0; k < features.nSize; ++k) free(features.pData[k]);
    ArrayTerm(&features);
    if (dyn) DYNRECOGRSTTerm(dyn);
    free(dyn);
    free(pixels);
    free(starts);
    free(ends);
    free(markUsed);
    free(boxes);
  }
};

}  // namespace

// Returns the number of characters written to out, or 0 when there is no reading or the number of
// lines does not fit the table.
int WordRec3_DynamicRec(_charinfo* out, CSegData* block, TGlobalData* g) {
  if (!out || !block || !block->splitLines || !g) return 0;
  const int n = block->splitLines->nSize;
  if (n < 2 || n > kDynLines - 1) return 0;
  DynamicWork work(block, n, g);
  if (!work.ok) return 0;
  _dynrecogrst* dyn = work.dyn;

  const int H = block->box.bottom - block->box.top + 1;
  // w becomes the smallest of a sixth of the block height and a third of each known letter height:
  // 60, 33 and 24 rows give 10, 11 and 8, so w is 8.
  int w = H / 6, capH = -2, xh = -2;
  const int top = g->lineMetrics[0], mean = g->lineMetrics[1], base = g->lineMetrics[2];
  if (top != -2 && base != -2) {
    capH = base - top + 1;
    if (capH / 3 < w) w = capH / 3;
  }
  if (mean != -2 && base != -2) {
    xh = base - mean + 1;
    if (xh / 3 < w) w = xh / 3;
  }
  WordRec3_GetBlockRect(block, work.boxes);

  // The first limit is 49 * 3 / 2 = 73, cut to 50. While no path is found it grows to 75, 112, 168
  // and 252, where the loop ends.
  int ceiling = 50, previous = 49, limit = 0;
  do {
    limit = previous * 3 / 2;
    if (limit > ceiling) limit = ceiling;
    for (int a = 0; a < kDynLines; ++a)
      for (int b = 0; b < kDynLines; ++b) dyn->count[a][b] = 0;
    // Each pass recognises the pieces anew under its own limit, so the swaps of the last pass no
    // longer apply.
    memset(dyn->swapped, 0, sizeof(dyn->swapped));
    WordRec3_CanidateRec(dyn, &work.features, block, limit, capH, xh, w, work.boxes, work.pixels, g);
    PostProcDynamicRst(dyn, 0, n - 1, block, work.pixels, &work.features, g);
    if (!ChoosePath(dyn, 0, n - 1, block, work.scratch, g)) {
      ceiling = limit * 3 / 2;
    } else {
      // With a path found, its worst measure becomes the ceiling. If that is within the limit the
      // loop ends; a worst piece of 60 under limit 50 leads to one more pass with limit 60.
      ceiling = -2;
      for (int a = 0; a < n - 1;) {
        int b = a + 1;
        while (b < n && !dyn->path[b]) ++b;
        if (b >= n) break;
        CSegData* p = PathPiece(dyn, a, b);
        if (p && p->measure > ceiling) ceiling = p->measure;
        a = b;
      }
    }
    previous = limit;
  } while (limit < ceiling && limit < 201);
  if (dyn->result == kDynNone) return 0;

  const int marks = MarkCount(g);
  // Advances only when a piece was stored, which keeps starts and ends in step with the pieces
  // array.
  int chosen = 0;
  for (int a = 0; a < n - 1;) {
    int b = a + 1;
    while (b < n && !dyn->path[b]) ++b;
    if (b >= n) break;
    CSegData* p = PathPiece(dyn, a, b);
    if (p && ArrayAdd(&work.pieces, p) >= 0) {
      // The list ends at a negative entry, or after as many entries as there are marks.
      for (int k = 0; p->markList && k < marks && (int16_t)p->markList[k] >= 0; ++k)
        if (p->markList[k] < marks) work.markUsed[p->markList[k]] = 1;
      work.starts[chosen] = (uint8_t)a;
      work.ends[chosen] = (uint8_t)b;
      ++chosen;
    }
    a = b;
  }
  WordRec3_CheckDot(&work.pieces, &work.dotPieces, work.markUsed, block, work.starts, work.ends, work.pixels, g);
  ENG20Array groups{};
  if (!ArrayInit(&groups, 1, 1) || ArrayAdd(&groups, &work.pieces) < 0) {
    ArrayTerm(&groups);
    return 0;
  }
  const int written = GetResult(&groups, out, g);
  ArrayTerm(&groups);
  // The boxes come out relative to the word, so the word's top and left are added to each.
  for (int k = 0; k < written; ++k) {
    out[k].box.top = (int16_t)(out[k].box.top + g->wordRect[1]);
    out[k].box.bottom = (int16_t)(out[k].box.bottom + g->wordRect[1]);
    out[k].box.left = (int16_t)(out[k].box.left + g->wordRect[0]);
    out[k].box.right = (int16_t)(out[k].box.right + g->wordRect[0]);
  }
  return written;
}
