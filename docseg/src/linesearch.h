// The ruling-line search of the page segmentation: the line map it reads, its candidate-line
// records, the banded scan of one rectangle (SearchLine) with its bridging, candidate joining,
// grouping by ruling position and grid positions, and the entry LFindLine that keeps the long,
// thin lines of a grid.
#ifndef DOCSEG_LINESEARCH_H
#define DOCSEG_LINESEARCH_H

#include <stdint.h>

#include "Doc.h"
#include "Slist.h"
#include "linecross.h"
#include "rect.h"

// Limits of one search: groups (ruling positions) per direction; further groups are ignored. The
// position lists hold one per group plus the two border positions.
constexpr int kMaxLineGroups = 300;
constexpr int kMaxLinePositions = kMaxLineGroups + 2;
// Window rows of the band scan: the previous, the current and the next band of 8 rows.
constexpr int kLineWindowRows = 24;
// SearchLine's answer when memory ran out (its other answers are -1, 0 and 1).
constexpr int kSearchLineNoMemory = -2;

// An output line of the search, normalised (x0 <= x1, y0 <= y1). Lists of them start with a
// zero-filled dummy head owned by the caller.
struct line_node {
  int32_t x0, y0, x1, y1;
  line_node* next;
};

// One run a candidate line was built from.
struct line_piece {
  int32_t x0, y0, x1, y1;
  line_piece* next;
};

// A candidate line: its two end points (left then right, or top then bottom; a merged line may
// slant), the largest deviation of a merged end point (spread; 1 for a new run, 8 or more takes no
// further runs) and the chain of its runs, which it owns.
struct list_line {
  int32_t x0, y0, x1, y1;
  int32_t spread;
  line_piece* head;
  line_piece* tail;
};

// The line map: a copy of a page map with rows padded to whole 16-bit words. Create_hMem gives a
// block of this header followed by nHeight rows of nRowBytes bytes; delete_hMem frees it. Reads
// outside the rows or bytes of the map come back blank.
struct LineMapHeader {
  int32_t nHeight;
  int32_t nRowBytes;
};

// Optional record of a block read: left rounded down to a byte, top, width (bytes x 8), rows.
struct ImgBlkInfo {
  int32_t x, y, width, height;
};

// Line map of the page map: 1 with lineMap the new map and rowWidth its row width in pixels
// (((nLineBytes + 1) / 2) x 16); 0 (lineMap null) when the block cannot be had or the map has no
// bits.
int Create_hMem(MAPINFO& map, void*& lineMap, int& rowWidth);
// Frees a line map and nulls the pointer; nothing for null.
void delete_hMem(void*& lineMap);

// Appends the long, thin lines of the grid found in rect: horizontal lines longer than minLength
// and thinner than maxThickness to hLines, vertical ones to vLines (growing by 10 records), with
// ends reaching within maxThickness + 2 of the rectangle's sides pulled out to them. 0 whether or
// not lines were found (a rectangle narrower than 20 pixels adds none), DOCSEG_FAILED when memory
// ran out or an array could not grow (the array that could not grow is left empty).
int LFindLine(CRect& rect, lineARRAY& hLines, lineARRAY& vLines, int minLength, int maxThickness, void*& lineMap,
              int& rowWidth);

// The window of the search: rowSize is set to the bytes a block row of the rectangle from left to
// right needs (plus the spare byte), and the 24 rows the scan uses are allocated zeroed into rows.
// The large block of other searches is not needed (blockSize 0, block null). 1, or 0 (nothing
// held) when memory ran out.
int MemoryAlloc(int left, int right, int& blockSize, int& rowSize, unsigned char*& block, unsigned char** rows);
// Frees the block and the window rows, skipping null entries, and nulls them.
void MemoryFree(unsigned char*& block, unsigned char** rows);

// Searches the inclusive rectangle (clipped to the line map) for a grid of ruling lines. -1 when it
// is narrower than 20 pixels or the window rows are too short for it, kSearchLineNoMemory when
// memory ran out (nothing added), 0 when a grid was found (the lines follow the two dummy heads,
// longest first), 1 when there is no grid (nothing added).
int SearchLine(int left, int top, int right, int bottom, line_node*& hHead, line_node*& vHead, int& blockSize,
               int& rowSize, unsigned char** rows, void*& lineMap, int& rowWidth);

// Copies rows y0 .. y1 - 1, bytes x0 / 8 .. x1 / 8 of the line map into dest (complemented with
// invert), clearing the pixels left of x0 and right of x1; copies only when dest is not null and
// y1 > y0. Returns bytes per row times rows.
int GetImgBlock(int x0, int y0, int x1, int y1, char* dest, ImgBlkInfo* info, int invert, void*& lineMap,
                int& rowWidth);

// Joining a run to the candidates: 1 when it was added as a new candidate, 0 when it was merged
// into one (its pieces moved there; the caller frees the emptied run), -1 when memory ran out
// (the caller still owns the run).
int ConnectHorizontalLine(slist* list, list_line* run);
int ConnectVerticalLine(slist* list, list_line* run);

// Puts a long candidate into the group of its ruling position: 1 when a group holds it, 0 when the
// group limit was reached or -1 when memory ran out (in both the caller still owns it).
int CreateHorTableLine(slist** groups, list_line* line, int& groupCount);
int CreateVertTableLine(slist** groups, list_line* line, int& groupCount);
// Attaches a shorter line to a group, or makes it one, when it fits the grid positions: 1 when it
// was kept, 0 when not and -1 when memory ran out (in both the caller still owns it).
int AddSmallHorTableLine(slist** groups, list_line* line, int* columnPositions, int& groupCount,
                         int& columnPositionCount);
int AddSmallVertTableLine(slist** groups, list_line* line, int* rowPositions, int& groupCount, int& rowPositionCount);
// Recomputes the row positions from the horizontal groups and the column positions from the
// vertical groups, with the borders the other direction's extent adds.
void GenerateLinesXY(slist** hGroups, slist** vGroups, int* rowPositions, int* columnPositions, int& hGroupCount,
                     int& vGroupCount, int& rowPositionCount, int& columnPositionCount);

// Appends r, growing the array by 10 records when full; 0 when it could not grow (the array is
// then left empty).
BOOL AppendLineGrowing(lineARRAY& a, const line_str& r);

// A horizontal and a vertical line array of one test, released with the pair.
struct LinePair {
  lineARRAY h{0, 0, nullptr};
  lineARRAY v{0, 0, nullptr};
  LinePair() = default;
  LinePair(const LinePair&) = delete;
  LinePair& operator=(const LinePair&) = delete;
  ~LinePair() {
    h.Release();
    v.Release();
  }
  // Room for n records in each; 0 when memory ran out.
  BOOL Init(int n) { return lineARRAY_Init(h, n) && lineARRAY_Init(v, n); }
};

// Candidate-line records.
list_line* init_list_line();
line_piece* init_listline_line(list_line* line);
void move_single_line(list_line* from, list_line* to);
void free_list_line(list_line* line);
line_piece* get_line(list_line* line);
// Frees a list of candidates with every candidate in it (nothing for null).
void slist_delete(slist* list);
int RecorrectX(list_line* line);
int RecorrectY(list_line* line);

// Ordered insertion behind the dummy head: before the first node whose length is not greater.
void InsertHLine(line_node* head, line_node* line);
void InsertVLine(line_node* head, line_node* line);
// Frees a chain of nodes through next (the given node included).
void Free_Line(line_node* line);

#endif
