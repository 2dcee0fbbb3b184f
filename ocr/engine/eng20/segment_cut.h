// Cutting touching characters: the sorted arrays of cut lines and sectors, the outlines of a segment
// with their extrema, and the piece of a segment between two cut lines.
#ifndef ENG20_SEGMENT_CUT_H
#define ENG20_SEGMENT_CUT_H

#include "segdata.h"

struct TGlobalData;

// Cut-line and segment arrays (split_lines.cpp). A new split-line array: size 50, growing by 50; null
// when memory runs out.
ENG20Array* NewSplitLineArray();
int CSplitLineArrayAddSort(ENG20Array* lines, CSplitLine* line);
int CSplitSectorArrayPickMin(ENG20Array* sectors, int tolerance);
void DeleteCSplitLineArray(ENG20Array* lines);
void CSegDataArrayFreeItem(ENG20Array* segs);
void DeleteCSegDataArray(ENG20Array* segs);
void CSegCandiArrayFreeItem(ENG20Array* candis);
void CNCArrayFreeItem(ENG20Array* comps);
CSplitLine* GetSplitLine(CSegData* seg, int i);
// A zeroed cut line with edges for rows rows; null without memory.
CSplitLine* NewCSplitLine(int rows);
void AddSplitLineArray(CSegData* dst, CSegData* src, TGlobalData* g);
int ContourPointArrayAdd(CContourPointArray* arr, tagENG20POINT& p, int direction);
void ContourPointInit(CContourPoint& point);
#ifdef ENG20_DEBUG_WRITERS
// Appends the piece between lines from and to as a bitmap record to path (debug builds only).
void GetSplitChar(CSegData* seg, uint8_t* unused, int from, int to, int unused2, char* path);
#endif

// Outlines and extrema of a segment (contour.cpp).
int GetLeftRightSide(CSegData* seg);
int IsEdge(CSegData* seg, int x, int y);
int SearchEdge(CSegData* seg, int x, int y, int direction, tagENG20POINT& next);
int GetContour(CSegData* seg);
void SearchExtremum(CSegData* seg, TGlobalData* g);
void GetInnerExtremum(CSegData* seg);
void GetFlatExtremum(CSegData* seg, TGlobalData* g);
// Marks cut lines rejected (flags bit 2) that would leave an inkless piece or a sliver (cut_line_rejection.cpp).
void CombineLittleSplitLine(CSegData* seg);
// Segment images from a component's runs, read as min..max columns (adjust_data.cpp).
int GetAdjustData(CSegData* seg, ENG20BlockIndex& component, int unused);
int GetAdjustDataFrOrg(CSegData* seg, ENG20BlockIndex& component, int unused, int unused2, TGlobalData* g);
void RefreshBaseLine(CSegData* seg, TGlobalData* g);

// Ends of a cut, its check and its path; the preparation of a segment for cutting (split_points.cpp,
// split_path.cpp).
int SearchUpperSplitPoint(CSegData* seg, int lowerIndex, int range);
int SearchLowerSplitPoint(CSegData* seg, int upperIndex, int range);
int SearchMaxDisLowerSplitPoint(CSegData* seg, int upperIndex);
int SearchMaxDisLowerSplitPoint(CSegData* seg, int x, int y);
int SearchMaxDisUpperSplitPoint(CSegData* seg, int x, int y);
int GetLowMinDistRightSkew(CSegData* seg, CContourPoint* p, int lowerIndex, int& dist);
int GetLowMinDistHortCut(CSegData* seg, CContourPoint* p, int lowerIndex, int& dist);
// An index at or past the end of the upper outline answers -1 with dist 0x7FFFFFFF.
int GetUppMinDistRightSkew(CSegData* seg, CContourPoint* p, int upperIndex, int& dist);
int GetBlackInfo(CSegData* seg, int lowerIndex, int upperIndex, int& runs, int& rows);
int GetBlackInfo(CSegData* seg, CSplitLine& line, int& runs, int& rows);
int IsMultiStroke(CSegData* seg, int x);
int GetStroke(CSegData* seg, CContourPoint* p, CContourPoint* q);
int CheckSplitLine(CSegData* seg, CSplitLine& line, TGlobalData* g);
int SearchSplitPath(CSegData* seg, CSplitLine& line, int scale, TGlobalData* g, int check);
int GetSplitPoint(CSegData* seg, int unused, int search, TGlobalData* g);
// The four empty outline arrays (room for min(width x height, 7000) points each) and a new split-line
// array of a segment; 0, with none of them kept, when memory runs out.
int NewCutWork(CSegData* seg);
void DropOutlines(CSegData* seg);
// Sets a line's extents (smallest right edge, largest left edge) over rows rows.
void SetLineExtents(CSplitLine* line, int rows);
// Moves the segment's cut lines and side profiles from its own columns to word columns; a segment
// without lines loses its empty array.
void ShiftCutsToWord(CSegData* seg);
int GetScaleSegData(CSegData* copy, CSegData* source, unsigned char* pixels, int scale);
int GetRealSplitPoint(CSegData* full, CSegData* scaled, int scale);
// The search that proposes cut lines on traced outlines.
void SearchSplitLine(CSegData* seg, TGlobalData* g, int scale);
// ORs the kind bits of a proposed line into its flags and, in the third round, bit 2 when its ends lie
// outside the line metrics.
void GetSplitLineStatus(CSegData* seg, CSplitLine* line, int scale, TGlobalData* g);

// The piece right of line `from` (none when negative) and left of line `to` (none at or past the line
// count), edges in columns from the segment's left column; null when it has no columns or no ink rows.
CSegData* SplitToChar(CSegData* seg, unsigned char* buffer, int from, int to, TGlobalData* g, int unused);
int Is_a(CSegData* seg);

#endif
