// The ruling-line search: line map, candidate records, the banded scan of a rectangle with its
// pair and row bridging, the joining of runs into candidates, groups by ruling position, the grid
// positions, and the output of the lines of a grid.
#include "linesearch.h"

#include <stdlib.h>
#include <string.h>

#include "alloc.h"

namespace {

inline int Abs(int v) { return v < 0 ? -v : v; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

const unsigned char kPairMask[4] = {0xC0, 0x30, 0x0C, 0x03};

inline LineMapHeader* HeaderOf(void* lineMap) { return (LineMapHeader*)lineMap; }
inline uint8_t* RowsOf(void* lineMap) { return (uint8_t*)lineMap + sizeof(LineMapHeader); }

// ---- node-level list edits (no allocation where a node can be reused) ----

void LinkAfter(slist* list, slink* n, slink* after) {
  if (!list->head) {
    n->prev = n->next = n;
    list->head = list->tail = n;
    return;
  }
  n->prev = after;
  n->next = after->next;
  after->next->prev = n;
  after->next = n;
  if (list->tail == after) list->tail = n;
}

void LinkAtHead(slist* list, slink* n) {
  if (!list->head) {
    LinkAfter(list, n, nullptr);
    return;
  }
  LinkAfter(list, n, list->tail);
  list->head = n;
  list->tail = n->prev;
}

void Detach(slist* list, slink* n) {
  if (n->next == n) {
    list->head = list->tail = nullptr;
    return;
  }
  n->prev->next = n->next;
  n->next->prev = n->prev;
  if (list->head == n) list->head = n->next;
  if (list->tail == n) list->tail = n->prev;
}

inline list_line* Item(slink* n) { return (list_line*)n->item; }

// ---- groups ----

// Centre across the line (y for horizontal lines, x for vertical ones) and the group position.
inline int CrossCentre(const list_line* l, bool vertical) { return vertical ? (l->x0 + l->x1) / 2 : (l->y0 + l->y1) / 2; }
inline int GroupPosition(slist* g, bool vertical) { return CrossCentre(Item(g->head), vertical); }

// Along-the-line coordinates of a line's two ends.
inline int Lo(const list_line* l, bool vertical) { return vertical ? l->y0 : l->x0; }
inline int Hi(const list_line* l, bool vertical) { return vertical ? l->y1 : l->x1; }

// Merges run R into candidate E: E takes R's first end when it lies before E's along the line and
// R's second end when it lies beyond; E's spread grows to the largest deviation, across the line,
// of the four old end points from the new end on their side of the new centre. R's pieces move to E.
void MergeRun(list_line* E, list_line* R, bool vertical) {
  const bool takeFirst = Lo(R, vertical) < Lo(E, vertical), takeSecond = Hi(E, vertical) < Hi(R, vertical);
  const int nx0 = takeFirst ? R->x0 : E->x0, ny0 = takeFirst ? R->y0 : E->y0;
  const int nx1 = takeSecond ? R->x1 : E->x1, ny1 = takeSecond ? R->y1 : E->y1;
  const int c = vertical ? (ny0 + ny1) / 2 : (nx0 + nx1) / 2;
  const int px[4] = {E->x0, E->x1, R->x0, R->x1}, py[4] = {E->y0, E->y1, R->y0, R->y1};
  for (int k = 0; k < 4; k++) {
    const int along = vertical ? py[k] : px[k], across = vertical ? px[k] : py[k];
    const int end = along < c ? (vertical ? nx0 : ny0) : (vertical ? nx1 : ny1);
    E->spread = Max(E->spread, Abs(across - end));
  }
  E->x0 = nx0;
  E->y0 = ny0;
  E->x1 = nx1;
  E->y1 = ny1;
  move_single_line(R, E);
}

// The group search of a line centred at m: the index of the group within 14 pixels (found) or
// -1, and the insertion index (the first group 16 or more beyond m, or the count).
int FindGroup(slist** groups, int count, int m, bool vertical, int& insertAt) {
  insertAt = count;
  for (int i = 0; i < count; i++) {
    const int d = GroupPosition(groups[i], vertical) - m;
    if (d >= -14 && d <= 14) return i;
    if (d >= 16) {
      insertAt = i;
      return -1;
    }
  }
  return -1;
}

// Absorbs into N the lines of group g that overlap it along the line with a gap of at most gap
// pixels; the others keep their order. N heads the group when it absorbed any (the node of the
// first absorbed line is reused); the number absorbed.
int AbsorbIntoLine(slist* g, list_line* N, int gap, bool vertical) {
  const int m = CrossCentre(N, vertical);
  slink* reused = nullptr;
  int absorbed = 0;
  slink* n = g->head;
  const int count0 = [&] {
    int c = 0;
    if (g->head)
      for (slink* s = g->head;; s = s->next) {
        c++;
        if (s == g->tail) break;
      }
    return c;
  }();
  for (int k = 0; k < count0; k++) {
    slink* next = n->next;
    list_line* E = Item(n);
    const bool touches = Lo(N, vertical) < Lo(E, vertical) ? !(Hi(N, vertical) < Lo(E, vertical) - gap)
                                                           : !(Hi(E, vertical) + gap < Lo(N, vertical));
    if (touches) {
      if (Lo(E, vertical) < Lo(N, vertical)) {
        N->x0 = E->x0;
        N->y0 = E->y0;
      }
      if (Hi(N, vertical) < Hi(E, vertical)) {
        N->x1 = E->x1;
        N->y1 = E->y1;
      }
      N->spread = Max(Max(N->spread, E->spread), Abs(m - CrossCentre(E, vertical)));
      move_single_line(E, N);
      free_list_line(E);
      Detach(g, n);
      if (!reused) reused = n;
      else docseg_free(n);
      absorbed++;
    }
    n = next;
  }
  if (reused) {
    reused->item = N;
    LinkAtHead(g, reused);
  }
  return absorbed;
}

// A new group holding only line at index at (later groups move up); 0 at the group limit, -1
// when memory ran out.
int InsertGroup(slist** groups, int& count, int at, list_line* line) {
  if (count >= kMaxLineGroups) return 0;
  slist* g = slist_init();
  if (!g) return -1;
  if (!add_at_head(g, line)) {
    docseg_free(g);
    return -1;
  }
  for (int i = count; i > at; i--) groups[i] = groups[i - 1];
  groups[at] = g;
  count++;
  return 1;
}

int CreateTableLine(slist** groups, list_line* N, int& count, bool vertical) {
  int insertAt;
  const int found = FindGroup(groups, count, CrossCentre(N, vertical), vertical, insertAt);
  if (found < 0) return InsertGroup(groups, count, insertAt, N);
  if (AbsorbIntoLine(groups[found], N, 16, vertical) > 0) return 1;
  return add_at_head(groups[found], N) ? 1 : -1;
}

// First k with positions[k] > c; -1 when there is none or k = 0 (c before the first position).
int IntervalOf(const int* positions, int count, int c) {
  if (count <= 0) return -1;
  for (int k = 0; k < count; k++)
    if (positions[k] > c) return k > 0 && positions[k] > positions[k - 1] ? k : -1;
  return -1;
}

// ---- the band scan ----

struct SearchWork {
  int n = 0;            // bytes of a block row
  unsigned char* bands = nullptr;  // 8 work rows and 8 row-fill rows, then the solid and pair-fill rows
  int32_t* c1 = nullptr;  // column states of the solid pairs
  int32_t* c2 = nullptr;  // column states of the thin pairs
  slist* lists[6] = {};   // horizontal, thin horizontal, vertical, thin vertical, medium h, medium v
  slist* hGroups[kMaxLineGroups] = {};
  slist* vGroups[kMaxLineGroups] = {};
  int hGroupCount = 0, vGroupCount = 0;
  int rowPositions[kMaxLinePositions] = {};
  int columnPositions[kMaxLinePositions] = {};
  int rowCount = 0, columnCount = 0;

  unsigned char* Work(int k) { return bands + (size_t)k * 2 * n; }
  unsigned char* Fill(int k) { return bands + (size_t)k * 2 * n + n; }
  unsigned char* Solid() { return bands + (size_t)16 * n; }
  unsigned char* PairFill() { return bands + (size_t)17 * n; }

  void FreeBands() {
    docseg_free(bands);
    docseg_free(c1);
    bands = nullptr;
    c1 = c2 = nullptr;
  }
  void FreeGroups() {
    for (int i = 0; i < hGroupCount; i++) slist_delete(hGroups[i]);
    for (int i = 0; i < vGroupCount; i++) slist_delete(vGroups[i]);
    hGroupCount = vGroupCount = 0;
  }
  void FreeLists() {
    for (slist*& l : lists) {
      slist_delete(l);
      l = nullptr;
    }
  }
  void FreeAll() {
    FreeBands();
    FreeLists();
    FreeGroups();
  }
};

enum { kHor = 0, kThinHor = 1, kVer = 2, kThinVer = 3, kMedHor = 4, kMedVer = 5 };

// A one-run candidate with spread 1 and its first piece; null when memory ran out.
list_line* NewRun(int x0, int y0, int x1, int y1) {
  list_line* l = init_list_line();
  if (!l) return nullptr;
  l->x0 = x0;
  l->y0 = y0;
  l->x1 = x1;
  l->y1 = y1;
  l->spread = 1;
  if (!init_listline_line(l)) {
    free_list_line(l);
    return nullptr;
  }
  return l;
}

// Offers a run to a candidate list; 0 when memory ran out.
BOOL Offer(slist* list, bool vertical, int x0, int y0, int x1, int y1) {
  list_line* run = NewRun(x0, y0, x1, y1);
  if (!run) return 0;
  const int r = vertical ? ConnectVerticalLine(list, run) : ConnectHorizontalLine(list, run);
  if (r != 1) free_list_line(run);
  return r >= 0;
}

// The runs of 0xFF bytes (at least 6 bytes, the last byte of the row not examined) of one band
// row as horizontal candidates; 0 when memory ran out.
BOOL HorizontalRuns(const unsigned char* row, int n, int L, int y, slist* list) {
  for (int j = 0; j < n - 1;) {
    if (row[j] != 0xFF) {
      j++;
      continue;
    }
    const int s = j;
    while (j < n - 1 && row[j] == 0xFF) j++;
    const int e = j - 1;
    if (e - s >= 5 && !Offer(list, false, 8 * s + L + 4, y, 8 * e + L + 4, y)) return 0;
  }
  return 1;
}

inline bool PairMarked(const unsigned char* row, int q) { return (row[q >> 2] & kPairMask[q & 3]) != 0; }
inline void MarkPair(unsigned char* row, int q) { row[q >> 2] |= kPairMask[q & 3]; }

// One band of rows t .. t + 7 in window rows 8 .. 15; 0 when memory ran out.
BOOL ScanBand(SearchWork& w, unsigned char** win, int t, int L) {
  const int n = w.n;
  unsigned char* solid = w.Solid();
  unsigned char* pairFill = w.PairFill();
  for (int k = 0; k < 8; k++) {
    memcpy(w.Work(k), win[8 + k], n);
    memset(w.Fill(k), 0, n);
  }
  // Pair bridging: ink 2 to 8 pixels wide between blank pairs counts as solid through the band.
  int blankPair = -100;
  for (int j = 0; j < n; j++) {
    unsigned char all = 0xFF, any = 0;
    for (int k = 8; k < 16; k++) {
      all &= win[k][j];
      any |= win[k][j];
    }
    solid[j] = all;
    pairFill[j] = 0;
    for (int p = 0; p < 4; p++) {
      if (any & kPairMask[p]) continue;
      const int q = 4 * j + p;
      if (q - blankPair >= 2 && q - blankPair <= 5)
        for (int m = blankPair + 1; m < q; m++) {
          MarkPair(solid, m);
          MarkPair(pairFill, m);
        }
      blankPair = q;
    }
  }
  // Row bridging: ink 1 to 6 rows high between blank bytes becomes full ink in the band.
  for (int j = 0; j < n; j++) {
    int blankRow = -100;
    for (int r = 0; r < kLineWindowRows; r++) {
      if (win[r][j]) continue;
      if (r - blankRow >= 2 && r - blankRow <= 7)
        for (int m = Max(blankRow + 1, 8); m < r && m < 16; m++) w.Work(m - 8)[j] = w.Fill(m - 8)[j] = 0xFF;
      blankRow = r;
    }
  }
  for (int k = 0; k < 8; k++)
    if (!HorizontalRuns(w.Fill(k), n, L, t + k, w.lists[kThinHor]) ||
        !HorizontalRuns(w.Work(k), n, L, t + k, w.lists[kHor]))
      return 0;
  const int pairs = 4 * n;
  for (int q = 0; q < pairs; q++) {
    const int x = L + 2 * q;
    if (!PairMarked(solid, q)) {
      if (t - w.c1[q] >= 41 && !Offer(w.lists[kVer], true, x, w.c1[q] + 8, x, t - 1)) return 0;
      w.c1[q] = t;
    }
    if (!PairMarked(pairFill, q)) {
      if (t - w.c2[q] >= 31) {
        // The run ends at the last inked row of the previous band.
        int m = 1;
        while (m < 9 && !PairMarked(win[8 - m], q)) m++;
        if (!Offer(w.lists[kThinVer], true, x, w.c2[q] + 8, x, t - m)) return 0;
      }
      w.c2[q] = t;
    } else if (t - w.c2[q] == 8) {
      // The run starts in this band: its top is its first inked row.
      int b = 0;
      while (b < 8 && !PairMarked(win[8 + b], q)) b++;
      w.c2[q] = t + b - 8;
    }
  }
  return 1;
}

// Reads block row y of the rectangle into dst; rows past bottom, or a read of the wrong size,
// are blank.
void ReadBlockRow(unsigned char* dst, int n, int y, int left, int right, int bottom, void*& lineMap, int& rowWidth) {
  if (y > bottom || GetImgBlock(left, y, right, y + 1, (char*)dst, nullptr, 0, lineMap, rowWidth) != n)
    memset(dst, 0, n);
}

// Files candidates by length: groups from longMin, the medium list from mediumMin, the rest freed.
BOOL FileByLength(SearchWork& w, slist* from, bool vertical, int mediumMin) {
  list_line* l;
  while ((l = (list_line*)get_from_head(from)) != nullptr) {
    const int len = Hi(l, vertical) - Lo(l, vertical);
    int r = 0;
    if (len >= 200) r = vertical ? CreateVertTableLine(w.vGroups, l, w.vGroupCount)
                                 : CreateHorTableLine(w.hGroups, l, w.hGroupCount);
    else if (len >= mediumMin) r = add_at_tail(w.lists[vertical ? kMedVer : kMedHor], l) ? 1 : -1;
    if (r != 1) free_list_line(l);
    if (r < 0) return 0;
  }
  return 1;
}

// Offers shorter lines to the grid; those not kept go to the medium list, or are freed when
// toMedium is false.
BOOL OfferToGrid(SearchWork& w, slist* from, bool vertical, bool toMedium) {
  list_line* l;
  while ((l = (list_line*)get_from_head(from)) != nullptr) {
    int r = vertical ? AddSmallVertTableLine(w.vGroups, l, w.rowPositions, w.vGroupCount, w.rowCount)
                     : AddSmallHorTableLine(w.hGroups, l, w.columnPositions, w.hGroupCount, w.columnCount);
    if (r == 0 && toMedium) r = add_at_tail(w.lists[vertical ? kMedVer : kMedHor], l) ? 1 : -1;
    if (r != 1) free_list_line(l);
    if (r < 0) return 0;
  }
  return 1;
}

void Generate(SearchWork& w) {
  GenerateLinesXY(w.hGroups, w.vGroups, w.rowPositions, w.columnPositions, w.hGroupCount, w.vGroupCount, w.rowCount,
                  w.columnCount);
}

// The lines of the groups as normalised nodes behind head, longest first; short ones dropped.
BOOL OutputGroups(slist** groups, int count, line_node* head, bool vertical) {
  for (int i = 0; i < count; i++) {
    if (!groups[i]->head) continue;
    for (slink* s = groups[i]->head;; s = s->next) {
      const list_line* l = Item(s);
      const int len = vertical ? Abs(l->y1 - l->y0) : Abs(l->x1 - l->x0);
      if (len >= (vertical ? 30 : 50)) {
        line_node* node = (line_node*)docseg_malloc(sizeof(line_node));
        if (!node) return 0;
        node->x0 = Min(l->x0, l->x1);
        node->x1 = Max(l->x0, l->x1);
        node->y0 = Min(l->y0, l->y1);
        node->y1 = Max(l->y0, l->y1);
        node->next = nullptr;
        if (vertical) InsertVLine(head, node);
        else InsertHLine(head, node);
      }
      if (s == groups[i]->tail) break;
    }
  }
  return 1;
}

}  // namespace

// ---- line map ----

int Create_hMem(MAPINFO& map, void*& lineMap, int& rowWidth) {
  lineMap = nullptr;
  rowWidth = 0;
  if (!map.pBits || map.nHeight <= 0 || map.nLineBytes <= 0 ||
      (long long)map.nHeight * map.nLineBytes > map.nBitsSize)
    return 0;
  const int width = (map.nLineBytes + 1) / 2 * 16, bytes = width / 8;
  void* block = docseg_calloc(sizeof(LineMapHeader) + (size_t)map.nHeight * bytes, 1);
  if (!block) return 0;
  HeaderOf(block)->nHeight = map.nHeight;
  HeaderOf(block)->nRowBytes = bytes;
  uint8_t* rows = RowsOf(block);
  for (int y = 0; y < map.nHeight; y++)
    memcpy(rows + (size_t)y * bytes, map.pBits + (size_t)y * map.nLineBytes, map.nLineBytes);
  lineMap = block;
  rowWidth = width;
  return 1;
}

void delete_hMem(void*& lineMap) {
  docseg_free(lineMap);
  lineMap = nullptr;
}

int GetImgBlock(int x0, int y0, int x1, int y1, char* dest, ImgBlkInfo* info, int invert, void*& lineMap,
                int& rowWidth) {
  const int first = x0 / 8, n = (x1 + 8) / 8 - first, rows = y1 - y0;
  if (info) *info = ImgBlkInfo{x0 - x0 % 8, y0, n * 8, rows};
  if (dest && rows > 0 && n > 0) {
    const LineMapHeader* h = lineMap ? HeaderOf(lineMap) : nullptr;
    const int stride = rowWidth / 8;
    for (int y = y0; y < y1; y++) {
      unsigned char* d = (unsigned char*)dest + (size_t)(y - y0) * n;
      memset(d, 0, n);
      // Rows and bytes outside the map read as blank.
      if (h && y >= 0 && y < h->nHeight && stride <= h->nRowBytes) {
        const uint8_t* src = RowsOf(lineMap) + (size_t)y * h->nRowBytes;
        const int a = Max(first, 0), b = Min(first + n, stride);
        if (b > a) memcpy(d + (a - first), src + a, b - a);
      }
      if (invert)
        for (int i = 0; i < n; i++) d[i] = (unsigned char)~d[i];
      d[0] &= (unsigned char)(0xFF >> (x0 & 7));
      d[n - 1] &= (unsigned char)(0xFF << (7 - (x1 & 7)));
    }
  }
  return n * rows;
}

// ---- candidate records ----

list_line* init_list_line() {
  list_line* l = (list_line*)docseg_calloc(1, sizeof(list_line));
  return l;
}

line_piece* init_listline_line(list_line* line) {
  if (line->head) return line->head;
  line_piece* p = (line_piece*)docseg_malloc(sizeof(line_piece));
  if (!p) return nullptr;
  *p = line_piece{line->x0, line->y0, line->x1, line->y1, nullptr};
  line->head = line->tail = p;
  return p;
}

void move_single_line(list_line* from, list_line* to) {
  if (!from->head) return;
  if (to->tail) to->tail->next = from->head;
  else to->head = from->head;
  to->tail = from->tail;
  from->head = from->tail = nullptr;
}

void free_list_line(list_line* line) {
  if (!line) return;
  line_piece* p;
  while ((p = get_line(line)) != nullptr) docseg_free(p);
  docseg_free(line);
}

line_piece* get_line(list_line* line) {
  line_piece* p = line->head;
  if (!p) return nullptr;
  line->head = p->next;
  if (!line->head) line->tail = nullptr;
  p->next = nullptr;
  return p;
}

void slist_delete(slist* list) {
  slist_delete_items(list, [](void* item) { free_list_line((list_line*)item); });
}

int RecorrectX(list_line* line) { return (line->x0 + line->x1) / 2; }
int RecorrectY(list_line* line) { return (line->y0 + line->y1) / 2; }

void InsertHLine(line_node* head, line_node* line) {
  const int len = line->x1 - line->x0;
  line_node* at = head;
  while (at->next && at->next->x1 - at->next->x0 > len) at = at->next;
  line->next = at->next;
  at->next = line;
}

void InsertVLine(line_node* head, line_node* line) {
  const int len = line->y1 - line->y0;
  line_node* at = head;
  while (at->next && at->next->y1 - at->next->y0 > len) at = at->next;
  line->next = at->next;
  at->next = line;
}

void Free_Line(line_node* line) {
  while (line) {
    line_node* next = line->next;
    docseg_free(line);
    line = next;
  }
}

// ---- joining runs ----

int ConnectHorizontalLine(slist* list, list_line* R) {
  const int m = (R->y0 + R->y1) / 2;
  if (list->head) {
    for (slink* s = list->tail;; s = s->prev) {
      list_line* E = Item(s);
      const int d = (E->y0 + E->y1) / 2 - m;
      if (E->spread >= 8 || d > E->spread + 2) return insert_after_link(list, R, s) ? 1 : -1;
      if (!(d < -2 - E->spread || E->x1 < R->x0 || R->x1 < E->x0)) {
        MergeRun(E, R, false);
        return 0;
      }
      if (s == list->head) break;
    }
  }
  return add_at_tail(list, R) ? 1 : -1;
}

int ConnectVerticalLine(slist* list, list_line* R) {
  const int m = (R->x0 + R->x1) / 2;
  slink* start = list->tail;  // where the placing by x order starts (null: at the head)
  if (list->head) {
    for (slink* s = list->head;; s = s->next) {
      list_line* E = Item(s);
      const int d = (E->x0 + E->x1) / 2 - m;
      if (E->spread >= 8 || d > E->spread + 2) {
        start = s == list->head ? nullptr : s->prev;
        break;
      }
      if (!(d < -2 - E->spread || !(R->y0 < E->y1 && E->y0 < R->y1))) {
        MergeRun(E, R, true);
        return 0;
      }
      if (s == list->tail) break;
    }
  }
  // Placing by x order: behind the first candidate, from start toward the head, that lies wholly
  // at or left of the run.
  slink* after = nullptr;
  if (start)
    for (slink* s = start;; s = s->prev) {
      const list_line* E = Item(s);
      if (E->x0 <= R->x0 && E->x1 <= R->x0) {
        after = s;
        break;
      }
      if (s == list->head) break;
    }
  return insert_after_link(list, R, after) ? 1 : -1;
}

// ---- groups and grid positions ----

int CreateHorTableLine(slist** groups, list_line* line, int& groupCount) {
  return CreateTableLine(groups, line, groupCount, false);
}

int CreateVertTableLine(slist** groups, list_line* line, int& groupCount) {
  return CreateTableLine(groups, line, groupCount, true);
}

int AddSmallHorTableLine(slist** groups, list_line* N, int* columnPositions, int& groupCount,
                         int& columnPositionCount) {
  int insertAt;
  const int found = FindGroup(groups, groupCount, (N->y0 + N->y1) / 2, false, insertAt);
  if (found >= 0 && AbsorbIntoLine(groups[found], N, 32, false) > 0) return 1;
  const int c = (N->x0 + N->x1) / 2;
  const int k = IntervalOf(columnPositions, columnPositionCount, c);
  if (k < 0) return 0;
  const int span = columnPositions[k] - columnPositions[k - 1];
  const int share = (N->x1 - N->x0) * 16 / span;
  if (found >= 0) {
    if (share < 5) return 0;
    return add_at_head(groups[found], N) ? 1 : -1;
  }
  if (share < 10) return 0;
  return InsertGroup(groups, groupCount, insertAt, N);
}

int AddSmallVertTableLine(slist** groups, list_line* N, int* rowPositions, int& groupCount, int& rowPositionCount) {
  int insertAt;
  const int found = FindGroup(groups, groupCount, (N->x0 + N->x1) / 2, true, insertAt);
  if (found >= 0 && AbsorbIntoLine(groups[found], N, 32, true) > 0) return 1;
  const int c = (N->y0 + N->y1) / 2;
  const int k = IntervalOf(rowPositions, rowPositionCount, c);
  if (k < 0) return 0;
  const int lo = rowPositions[k - 1], hi = rowPositions[k], span = hi - lo;
  if (found >= 0) {
    // Attached only when it reaches into an outer quarter of the interval.
    const bool outer = N->y0 < (4 * lo + span) / 4 || (3 * hi + lo) / 4 < N->y1;
    if ((N->y1 - N->y0) * 16 / span < 5 || !outer) return 0;
    return add_at_head(groups[found], N) ? 1 : -1;
  }
  if ((Min(hi, N->y1) - Max(N->y0, lo)) * 16 / span < 11) return 0;
  return InsertGroup(groups, groupCount, insertAt, N);
}

namespace {

// Smallest and largest of the across coordinates (both ends) of the lines of a group.
void AcrossRange(slist* g, bool vertical, int& lo, int& hi) {
  if (!g->head) return;
  for (slink* s = g->head;; s = s->next) {
    const list_line* l = Item(s);
    const int a = vertical ? l->x0 : l->y0, b = vertical ? l->x1 : l->y1;
    lo = Min(lo, Min(a, b));
    hi = Max(hi, Max(a, b));
    if (s == g->tail) break;
  }
}

// Along extent of all lines of the groups: smallest start and largest end.
void AlongExtent(slist** groups, int count, bool vertical, int& lo, int& hi) {
  lo = 30000;
  hi = -30000;
  for (int i = 0; i < count; i++) {
    if (!groups[i]->head) continue;
    for (slink* s = groups[i]->head;; s = s->next) {
      lo = Min(lo, Lo(Item(s), vertical));
      hi = Max(hi, Hi(Item(s), vertical));
      if (s == groups[i]->tail) break;
    }
  }
}

// Positions of the groups, close ones (less than 30 apart) merged, then the borders of the other
// direction's extent added when they lie more than 40 beyond the outer positions.
void Positions(slist** groups, int count, bool vertical, int extentLo, int extentHi, int* pos, int& n) {
  int raw[kMaxLineGroups];
  for (int i = 0; i < count; i++) {
    int lo = 1 << 30, hi = -(1 << 30);
    AcrossRange(groups[i], vertical, lo, hi);
    raw[i] = (hi + lo) / 2;
  }
  n = 1;
  if (count > 0) pos[0] = raw[0];
  for (int i = 1; i < count; i++) {
    if (raw[i] - raw[i - 1] < 30) {
      int lo = 1 << 30, hi = -(1 << 30);
      AcrossRange(groups[i - 1], vertical, lo, hi);
      AcrossRange(groups[i], vertical, lo, hi);
      pos[n - 1] = (hi + lo) / 2;
    } else {
      pos[n++] = raw[i];
    }
  }
  if (extentLo < pos[0] - 40) {
    memmove(pos + 1, pos, sizeof(int) * n);
    pos[0] = extentLo;
    n++;
  }
  if (pos[n - 1] + 40 < extentHi) pos[n++] = extentHi;
}

}  // namespace

void GenerateLinesXY(slist** hGroups, slist** vGroups, int* rowPositions, int* columnPositions, int& hGroupCount,
                     int& vGroupCount, int& rowPositionCount, int& columnPositionCount) {
  int vLo, vHi, hLo, hHi;
  AlongExtent(vGroups, vGroupCount, true, vLo, vHi);
  AlongExtent(hGroups, hGroupCount, false, hLo, hHi);
  Positions(vGroups, vGroupCount, true, hLo, hHi, columnPositions, columnPositionCount);
  Positions(hGroups, hGroupCount, false, vLo, vHi, rowPositions, rowPositionCount);
}

// ---- the search ----

int MemoryAlloc(int left, int right, int& blockSize, int& rowSize, unsigned char*& block, unsigned char** rows) {
  blockSize = 0;
  block = nullptr;
  rowSize = right >= left ? right / 8 - left / 8 + 2 : 1;
  for (int k = 0; k < kLineWindowRows; k++) rows[k] = nullptr;
  for (int k = 0; k < kLineWindowRows; k++) {
    rows[k] = (unsigned char*)docseg_calloc((size_t)rowSize, 1);
    if (!rows[k]) {
      MemoryFree(block, rows);
      return 0;
    }
  }
  return 1;
}

void MemoryFree(unsigned char*& block, unsigned char** rows) {
  docseg_free(block);
  block = nullptr;
  for (int k = 0; k < kLineWindowRows; k++) {
    docseg_free(rows[k]);
    rows[k] = nullptr;
  }
}

int SearchLine(int left, int top, int right, int bottom, line_node*& hHead, line_node*& vHead, int& blockSize,
               int& rowSize, unsigned char** rows, void*& lineMap, int& rowWidth) {
  (void)blockSize;
  if (right - left < 20) return -1;
  // Clip to the map: the rectangle may come from outside input.
  const LineMapHeader* h = lineMap ? HeaderOf(lineMap) : nullptr;
  if (!h || rowWidth <= 0) return -1;
  left = Max(left, 0);
  top = Max(top, 0);
  right = Min(right, rowWidth - 1);
  bottom = Min(bottom, h->nHeight - 1);
  if (right - left < 20 || bottom < top) return -1;
  const int n = right / 8 - left / 8 + 1, L = left - left % 8;
  if (rowSize < n + 1) return -1;

  SearchWork* w = docseg_new<SearchWork>();
  if (!w) return kSearchLineNoMemory;
  w->n = n;
  w->bands = (unsigned char*)docseg_malloc((size_t)18 * n);
  w->c1 = (int32_t*)docseg_malloc(sizeof(int32_t) * 8 * (size_t)n);
  bool ok = w->bands && w->c1;
  for (slist*& l : w->lists) ok = ok && (l = slist_init()) != nullptr;
  if (!ok) {
    w->FreeAll();
    docseg_delete(w);
    return kSearchLineNoMemory;
  }
  w->c2 = w->c1 + 4 * n;
  for (int q = 0; q < 4 * n; q++) w->c1[q] = w->c2[q] = top;

  unsigned char* win[kLineWindowRows];
  for (int k = 0; k < kLineWindowRows; k++) win[k] = rows[k];
  for (int k = 8; k < 16; k++) memset(win[k], 0, n);
  for (int k = 0; k < 8; k++)
    if (GetImgBlock(left, top + k, right, top + k + 1, (char*)win[16 + k], nullptr, 0, lineMap, rowWidth) != n)
      memset(win[16 + k], 0, n);

  for (int t = top; t <= bottom + 9 && ok; t += 8) {
    unsigned char* old[8];
    for (int k = 0; k < 8; k++) old[k] = win[k];
    for (int k = 0; k < 16; k++) win[k] = win[k + 8];
    for (int k = 0; k < 8; k++) {
      win[16 + k] = old[k];
      ReadBlockRow(win[16 + k], n, t + 8 + k, left, right, bottom, lineMap, rowWidth);
    }
    ok = ScanBand(*w, win, t, L);
  }
  w->FreeBands();

  ok = ok && FileByLength(*w, w->lists[kHor], false, 100) && FileByLength(*w, w->lists[kVer], true, 160);
  if (ok) Generate(*w);
  ok = ok && OfferToGrid(*w, w->lists[kThinHor], false, true) && OfferToGrid(*w, w->lists[kThinVer], true, true);
  if (ok) Generate(*w);
  ok = ok && OfferToGrid(*w, w->lists[kMedHor], false, false) && OfferToGrid(*w, w->lists[kMedVer], true, false);
  w->FreeLists();
  if (!ok) {
    w->FreeGroups();
    docseg_delete(w);
    return kSearchLineNoMemory;
  }
  Generate(*w);

  int result = 1;
  if (w->columnCount >= 2 && w->rowCount >= 2) {
    if (!OutputGroups(w->hGroups, w->hGroupCount, hHead, false) ||
        !OutputGroups(w->vGroups, w->vGroupCount, vHead, true)) {
      Free_Line(hHead->next);
      Free_Line(vHead->next);
      hHead->next = vHead->next = nullptr;
      result = kSearchLineNoMemory;
    } else {
      result = 0;
    }
  }
  w->FreeGroups();
  docseg_delete(w);
  return result;
}
