// Table-line construction of the form extractor: pieces joined into lines, lines filed into table
// lines by their height (or position) under the page's skew rotation, and the grid positions.
#ifndef DOCSEG_FORMEX_TABLELINE_H
#define DOCSEG_FORMEX_TABLELINE_H

#include "FormEx.h"
#include "Image.h"

namespace formex {

// Rotated coordinates of a point (64-bit products, arithmetic shift).
int RotateX(void* ctx, int x, int y);
int RotateY(void* ctx, int x, int y);
// Rotated x and y of a line's centre.
int RecorrectX(void* ctx, list_line* l);
int RecorrectY(void* ctx, list_line* l);

// Where a join walk over one candidate list may skip ahead: every line from the list's head to
// last (none when null) lies so far before any piece at s or beyond that the walk would pass it
// by. A scan keeps one per list, starting as {nullptr, INT_MIN}, while only the joins below change
// that list; without it a walk goes over every line before the piece, which costs the square of
// the pieces on a page of specks.
struct JoinHint {
  slink* last;
  int s;
};

// Join a scanned piece to a candidate list: 1 when the piece itself was linked in (the list owns
// it), 0 when it was merged into a line of the list or could not be linked; the caller then frees
// the piece. The result is the same with a hint or without.
int ConnectHorizontalLine(void* ctx, slist* lines, list_line* piece, JoinHint* hint = nullptr);
int ConnectVerticalLine(void* ctx, slist* lines, list_line* piece, JoinHint* hint = nullptr);

// File a long line into the table lines; the line is always consumed (kept, merged or freed).
void CreateHorTableLine(void* ctx, slist** hLines, list_line* line);
void CreateVertTableLine(void* ctx, slist** vLines, list_line* line);
// File a short line: 1 when kept (merged or filed), 0 when not (the caller still owns it).
int AddSmallHorTableLine(void* ctx, slist** hLines, list_line* line);
int AddSmallVertTableLine(void* ctx, slist** vLines, list_line* line);

// hPos/nHPos and vPos/nVPos from the table lines.
void GenerateLinesXY(void* ctx);

}  // namespace formex

#endif
