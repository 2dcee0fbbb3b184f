// The line scan: white bands of the reduced map that separate blocks, plus the map edges.
#ifndef LINE_SCAN_H
#define LINE_SCAN_H

#include "layout_doc.h"

uint32_t Doc_Scan(_doc* doc, MAPINFO* map, lineARRAY* hlines, lineARRAY* vlines, int gap, int hBase, int vBase);
// Runs of `value` pixels of at least minLength along one row (window L..R) or column (T..B); the
// run buffer holds `capacity` runs and a row stops collecting when it is full.
uint32_t Doc_h_GetLine(_doc* doc, const MAPINFO* map, line_str* runs, int capacity, int* count, int row, int value,
                       int minLength);
uint32_t Doc_v_GetLine(_doc* doc, const MAPINFO* map, line_str* runs, int capacity, int* count, int column, int value,
                       int minLength);
uint32_t Doc_h_Combine(lineARRAY* lines, const line_str* runs, int count, int row, int rowTolerance, int endTolerance);
uint32_t Doc_v_Combine(lineARRAY* lines, const line_str* runs, int count, int column, int columnTolerance,
                       int endTolerance);
uint32_t Doc_h_adjust(lineARRAY* lines, int tolerance, int gap);
uint32_t Doc_v_adjust(lineARRAY* lines, int tolerance, int gap);
int Doc_h_GetLineWidth(_doc* doc, const lineARRAY* lines, int minLength, int32_t* thickness, int base);
int Doc_v_GetLineWidth(_doc* doc, const lineARRAY* lines, int minLength, int32_t* thickness, int base);
uint32_t Doc_h_classify(const lineARRAY* work, lineARRAY* lines, int minLength, int minThickness);
uint32_t Doc_v_classify(_doc* doc, lineARRAY* work, lineARRAY* lines, int minLength, int minThickness);
uint32_t Doc_ConnectLine(lineARRAY* lines, int gapX, int gapY, int vertical);
uint32_t Doc_KickShortLine(lineARRAY* lines, int minLength, int vertical);
uint32_t Doc_h_refine(_doc* doc, const MAPINFO* map, lineARRAY* lines, int tolerance);
uint32_t Doc_v_refine(_doc* doc, const MAPINFO* map, lineARRAY* lines, int tolerance);
void Doc_sort(lineARRAY* lines);

// The run buffer size of the scan.
enum { DOC_RUN_BUFFER = 1000 };

#endif
