// Cells of a ruled form: the grid of table lines measured per band, one cell per enclosed region,
// merged across and down, and the erasing of the rules used.
#ifndef DOCSEG_FORMEX_RECFORM_H
#define DOCSEG_FORMEX_RECFORM_H

#include "FormEx.h"
#include "Image.h"
#include "docseg.h"

namespace formex {

// Ruled extraction within the inclusive rectangle into the zeroed form: 1 with the form filled and
// its ruling erased from img; 0 with img unchanged (the form may hold partial rows, which its
// owner frees; the context's lists are left for OverflowHandle). A rectangle that does not lie
// inside the image gives 0.
int ListCut(void* ctx, int x0, int y0, int x1, int y1, CImage* img, SForm* form);
// Merges every row whose cells all continue the cells above (no top rule, same spans) into the row
// above, and renumbers the rows. When memory runs out the form is left as it was.
void AdjustForm(SForm* form);
// Per column band (horizontal line) or row band (vertical line): the line's position and
// thickness there, 0 and 0 where it does not reach; nVPos - 1 (nHPos - 1) entries.
void GetHListLinePos(void* ctx, list_line* line, int* pos, int* width);
void GetVListLinePos(void* ctx, list_line* line, int* pos, int* width);
// Frees every line list and table line of the context and clears them.
void OverflowHandle(void* ctx);
// 1 when row `row` holds a cell with col0 rect.left and col1 rect.right.
int IsSameCell(SForm* form, int row, tagRECT rect);

// Frees the rows and arrays of a form and leaves it empty (the record itself stays).
void free_form_rows(SForm* form);

}  // namespace formex

#endif
