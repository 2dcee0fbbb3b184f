// Ruling-line snapping of the unruled-form path: the vertical ruling lines that the table-line
// search left confirm, extend or create column lines; horizontal ones move, widen or insert row
// lines; every span of a row line then gets the range of cells it covers.
#ifndef DOCSEG_FORMEX_SNAPPING_H
#define DOCSEG_FORMEX_SNAPPING_H

#include "FormEx.h"
#include "Image.h"
#include "TabColCluster.h"

namespace formex {

// vPos / hPos = the centre of each vertical / horizontal ruling-line list.
void GenerateXY(void* ctx);
// Consumes every vertical list of the context; returns 1.
int AddFindColine(void* ctx, _tabcolcluster* clusters, _tabrowline* lines, int R, int H, int w,
                  int h);
int InsertTabCol(_tabcolcluster* clusters, slist* list, int x, _tabrowline* lines, int R, int w,
                 int H);
int AddGapandAjustColine(list_line* piece, int x, int R, _tabcoline* line, _tabrowline* lines);
int InsertTabRow(slist* list, int y, _tabcolist* columnLists, int* R, _tabrowline* lines);
int AddandAjustRow(list_line* piece, int y, _tabrowline* line, int w);
void GetLineLogPosi(_rowposi* spans, _tabcolist* columnList);
// The horizontal-line stage: consumes every horizontal list of the context, snapping, widening or
// inserting row lines, then merges row lines closer than 2H / 3. H is already capped.
void SnapRowLines(void* ctx, _tabrowline* lines, _tabcolist** columnLists, int* R, int H, int w,
                  int h);

}  // namespace formex

#endif
