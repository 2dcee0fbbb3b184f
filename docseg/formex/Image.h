// The form extractor's view of a 1-bit page (block copies and erasing) and its ruling-line records:
// a line under construction with its circular chain of scanned pieces.
#ifndef DOCSEG_FORMEX_IMAGE_H
#define DOCSEG_FORMEX_IMAGE_H

#include "Slist.h"

namespace formex {

// Result of a block copy: left edge (rounded down to a byte), first row, copied width in pixels
// (bytes per row times 8) and rows.
struct ImgBlkInfo {
  int x;
  int y;
  int width;
  int height;
};

// A view of the caller's image: one bit per pixel, most significant bit leftmost, 1 = ink, rows of
// width / 8 bytes without gaps. It owns nothing; Erase changes the caller's buffer.
class CImage {
 public:
  CImage(unsigned char* bits, int w, int h);
  // Copies rows y0..y1 and bytes x0 / 8 .. x1 / 8 (inclusive) into dst, packed, with the pixels
  // left of x0 and right of x1 cleared; returns bytes per row times rows whether or not anything
  // is copied (nothing when dst is null or there is no row). Rows or bytes outside the image are
  // copied as blank.
  int GetImgBlock(int x0, int y0, int x1, int y1, char* dst, ImgBlkInfo* info, int unused);
  // y0 == y1: clears whole bytes x0 / 8 - 1 .. x1 / 8 + 1 of row y0. y1 > y0: clears the pixel
  // at column x0 in rows y0..y1. y1 < y0: nothing. Parts outside the image are skipped.
  void Erase(int x0, int y0, int x1, int y1);

  int width;  // the caller's width rounded up to a multiple of 8
  int height;
  unsigned char* bits;
};

// One scanned piece; pieces of a line form a circular chain (a lone piece points to itself).
struct line_node {
  int x0, y0, x1, y1;
  line_node* prev;
  line_node* next;
};

// A ruling line: end points (left then right end, or top then bottom end), its spread dev (the
// largest perpendicular distance seen between its pieces and its ends) and its pieces, which it
// owns.
struct list_line {
  int x0, y0, x1, y1;
  int dev;
  line_node* first;
  line_node* last;
};

// A line with an empty chain; coordinates and dev are the caller's to fill. Null when out of
// memory.
list_line* init_list_line();
// Gives an empty chain one piece with the line's own coordinates; 1 when the chain is non-empty,
// 0 when the piece cannot be allocated.
int init_listline_line(list_line* l);
// Appends the chain of from to the chain of to and leaves from empty; returns 1.
int move_single_line(list_line* from, list_line* to);
// Frees every piece and the line (nothing for null).
void free_list_line(list_line* l);
// Detaches the first piece and returns it (the caller frees it); null for an empty chain.
line_node* get_line(list_line* l);
line_node* GetFirstLine(list_line* l);
// Erases every piece of l from img (five rows around a horizontal piece, six columns around a
// vertical one) and empties the chain; l stays allocated.
void EliminateFormLine(CImage* img, list_line* l);

// Frees a list of ruling lines with every line in it (nothing for null).
void slist_delete(slist* list);
// Frees every line of the list and the list itself, and clears the caller's pointer.
void drop_line_list(slist** list);

}  // namespace formex

#endif
