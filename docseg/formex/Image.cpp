// The form extractor's image view and its ruling-line records.
#include "Image.h"

#include <string.h>

#include "alloc.h"

namespace formex {

namespace {
// Gives bounded access to the caller's packed 1-bit buffer and manages ruling lines as circular,
// doubly linked chains of heap-allocated pieces. The two meet in EliminateFormLine, which takes
// pieces off a chain with get_line and clears their pixels through Erase. A piece belongs to one
// chain at a time: moving a chain empties its source, and detaching a piece hands it to the caller
// to free.
const unsigned char kClearBit[8] = {0x7f, 0xbf, 0xdf, 0xef, 0xf7, 0xfb, 0xfd, 0xfe};

inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
}  // namespace

CImage::CImage(unsigned char* b, int w, int h) : width((w + 7) / 8 * 8), height(h), bits(b) {}

int CImage::GetImgBlock(int x0, int y0, int x1, int y1, char* dst, ImgBlkInfo* info, int) {
  int bpr = x1 / 8 - x0 / 8 + 1;
  int rows = y1 - y0 + 1;
  if (info) {
    info->x = x0 - x0 % 8;
    info->y = y0;
    info->width = bpr * 8;
    info->height = rows;
  }
  // The size is returned even without a copy, so a null dst serves as a size query; info is
  // already filled by then.
  if (!dst || rows < 1 || bpr < 1 || x0 < 0) return bpr * rows;
  int srcBpr = width / 8;
  // For x0 = 10 and x1 = 21, bytes 1 and 2 are copied with lead 0x3f and trail 0xfc. When both
  // ends share a byte, both masks apply to it.
  unsigned char lead = (unsigned char)(0xff >> (x0 % 8));
  unsigned char trail = (unsigned char)(0xff << (7 - x1 % 8));
  for (int r = 0; r < rows; ++r) {
    unsigned char* out = (unsigned char*)dst + (size_t)r * bpr;
    int y = y0 + r;
    if (y < 0 || y >= height) {
      memset(out, 0, bpr);
      continue;
    }
    const unsigned char* row = bits + (size_t)y * srcBpr;
    int first = x0 / 8;
    // A block starting beyond the right edge would make this negative, hence the floor of 0; the
    // remaining bytes are blanked.
    int inside = Max(0, Min(bpr, srcBpr - first));
    memcpy(out, row + first, inside);
    memset(out + inside, 0, bpr - inside);
    out[0] &= lead;
    out[bpr - 1] &= trail;
  }
  return bpr * rows;
}

void CImage::Erase(int x0, int y0, int x1, int y1) {
  int bpr = width / 8;
  if (y1 < y0 || bpr <= 0) return;
  if (y0 == y1) {
    if (y0 < 0 || y0 >= height) return;
    // For x0 = 20 and x1 = 45 this clears bytes 1 to 6, which is columns 8 to 55.
    int a = Max(x0 / 8 - 1, 0), b = Min(x1 / 8 + 1, bpr - 1);
    if (b >= a) memset(bits + (size_t)y0 * bpr + a, 0, b - a + 1);
    return;
  }
  if (x0 < 0 || x0 >= width) return;
  unsigned char mask = kClearBit[x0 % 8];
  for (int y = Max(y0, 0); y <= Min(y1, height - 1); ++y) bits[(size_t)y * bpr + x0 / 8] &= mask;
}

list_line* init_list_line() {
  list_line* l = (list_line*)docseg_calloc(1, sizeof(list_line));
  return l;
}

int init_listline_line(list_line* l) {
  if (l->first) return 1;
  line_node* n = (line_node*)docseg_malloc(sizeof(line_node));
  if (!n) return 0;
  n->x0 = l->x0;
  n->y0 = l->y0;
  n->x1 = l->x1;
  n->y1 = l->y1;
  n->prev = n->next = n;
  l->first = l->last = n;
  return 1;
}

int move_single_line(list_line* from, list_line* to) {
  if (!from->first) return 1;
  if (!to->first) {
    to->first = from->first;
    to->last = from->last;
  } else {
    // The old to->last is needed for the first two links, so it is replaced only after the ring is
    // closed. from and to must be different lines, or the clearing below would lose the chain.
    to->last->next = from->first;
    from->first->prev = to->last;
    from->last->next = to->first;
    to->first->prev = from->last;
    to->last = from->last;
  }
  from->first = from->last = nullptr;
  return 1;
}

line_node* get_line(list_line* l) {
  line_node* n = l->first;
  if (!n) return nullptr;
  if (n == l->last) {
    l->first = l->last = nullptr;
  } else {
    // The ring is closed again around the gap; the detached piece keeps its old links, which must
    // not be followed.
    l->first = n->next;
    l->first->prev = l->last;
    l->last->next = l->first;
  }
  return n;
}

line_node* GetFirstLine(list_line* l) { return l->first; }

void free_list_line(list_line* l) {
  if (!l) return;
  while (line_node* n = get_line(l)) docseg_free(n);
  docseg_free(l);
}

void EliminateFormLine(CImage* img, list_line* l) {
  while (line_node* n = get_line(l)) {
    int x0 = n->x0, y0 = n->y0, x1 = n->x1, y1 = n->y1;
    docseg_free(n);
    if (y0 != y1) {
      int ya = Max(y0, 0), yb = Min(y1, img->height - 1);
      // For x0 = x1 = 100 the columns are 98 to 103; near an edge the clamping makes some repeat,
      // which is harmless because clearing twice changes nothing.
      int a = Max(x0 - 2, 0), b = Min(x1 + 3, img->width - 1);
      const int cols[6] = {a, a + 1, x0, x0 + 1, b - 1, b};
      for (int c : cols) img->Erase(c, ya, c, yb);
    } else {
      int xa = Max(x0, 0), xb = Min(x1, img->width - 1);
      int a = Max(y0 - 2, 0), b = Min(y0 + 2, img->height - 1);
      const int rows[5] = {a, a + 1, y0, b - 1, b};
      for (int r : rows) img->Erase(xa, r, xb, r);
    }
  }
}

namespace {
void FreeLineItem(void* item) { free_list_line((list_line*)item); }
}  // namespace

void slist_delete(slist* list) { slist_delete_items(list, FreeLineItem); }

void drop_line_list(slist** list) {
  slist_delete(*list);
  *list = nullptr;
}

}  // namespace formex
