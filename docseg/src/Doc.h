// The page record Doc that every segmentation and skew step works on, its bitmap descriptor MAPINFO
// and the font statistics STRU_FONTTYPE.
#ifndef DOCSEG_DOC_H
#define DOCSEG_DOC_H

#include <stdint.h>

#include "docseg.h"
#include "line_str.h"
#include "rect.h"

// Result codes of the steps; every caller passes them up unchanged.
enum {
  DOCSEG_OK = 0,
  DOCSEG_TOO_LARGE = 0x0FFFFFFE,  // page too large, map too small or no page frame
  DOCSEG_FAILED = 0x0FFFFFFF,     // a working step failed (allocation or growth)
};

// The resolutions (dots per inch) the steps can measure: their size thresholds are fractions of
// the resolution, so that below 50 dpi they fall to a pixel or none and every component is a
// character (the line searches then cost the square of the components), and above 2,400 dpi
// their products leave 32 bits. The entry points refuse the others as a bad argument.
constexpr long kMinDpi = 50;
constexpr long kMaxDpi = 2400;
inline bool MeasurableDpi(long dpi) { return dpi >= kMinDpi && dpi <= kMaxDpi; }

// A packed 1-bit map: rows of nLineBytes bytes, most significant bit first, 1 = ink. The working
// rectangle is kept in the order left, right, top, bottom. Copies share pBits; whoever allocated
// it frees it (Doc frees its two maps).
struct MAPINFO {
  int32_t nWidth;
  int32_t nHeight;
  int32_t nLineBytes;  // (nWidth + 7) / 8
  int32_t nLeft;
  int32_t nRight;      // inclusive
  int32_t nTop;
  int32_t nBottom;     // inclusive
  uint8_t* pBits;      // nBitsSize bytes
  int32_t nBitsSize;   // nHeight * nLineBytes
};

// The twenty sizes derived from the page's dominant character height h, named by their multiple
// of h; passed by value.
struct STRU_FONTTYPE {
  int32_t nH1, nH2, nH3, nH4, nH5, nH6, nH8, nH10, nH20;
  int32_t nH2_3, nH4_5, nH3_4, nH3_2, nH1_2, nH2_5, nH1_10, nH5_4, nH5_3, nH1_3, nH1_4;
};

// The statistics of height h, each division truncating toward zero.
STRU_FONTTYPE MakeFontType(int h);

class CNCRec;
struct rectARRAY;
struct rect_str;
struct pointARRAY;
struct lineARRAY;
struct cross_TAB;
struct blockARRAY;
struct block_str;
struct BlockIndex;
class _Array;
class CRegion;
class CRegionArray;
typedef _Array CCNCArray;

// One page of one entry-point call. It has no constructor: DocInit makes an empty record, then the
// caller sets PageMap, nDpi and nMode. The destructor frees the bits of both maps.
class Doc {
 public:
  MAPINFO SmallMap;             // quarter-scale map, made by CompressMap
  MAPINFO PageMap;              // the page at full resolution, cleaned in place
  int32_t nDpi;
  int32_t SearchDir[4][2];      // walking directions of the cell-block search: (column, row) steps
  STRU_FONTTYPE Font;
  void* pLineMap;               // line map of the ruling-line search
  int32_t nLineMapWidth;
  void* hMP30;                  // handle of the character recogniser
  int32_t nFontHeight;          // dominant character height
  int32_t nSmallFontHeight;     // nFontHeight / 4
  int32_t nVLineGap;
  int32_t nHLineGap;
  int32_t nMode;
  // DOCSEG_FAILED once a step whose answer cannot carry a failure ran out of memory (the character
  // check keeps its rectangle then); the segmentation fails the call on it.
  int32_t nOutOfMemory;
  uint8_t BitTab[256][8];       // [v][k]: bit k of v, from the most significant bit

  ~Doc();

  // The page segmentation of PageMap in mode nMode: 0 with list set to the areas in reading order
  // (null when none survive; not written otherwise), DOCSEG_TOO_LARGE when a map is narrower or
  // lower than 3 pixels, DOCSEG_FAILED when a working step failed (the recogniser included).
  // io is set to nMode and left as the text steps leave it.
  int Seg(CArea*& list, int& io);

  void FillTab();
  // Fills Font from h and sets nFontHeight = h and nSmallFontHeight = h / 4.
  void SetFontHeight(int h);

  // Page-map cleaning.
  int CutBookSide(int k);
  void CutBlackRubbish();
  void CutSide();
  int ClearRect(MAPINFO& map, line_str& r);
  int CompressMap();
  int DilateMap(MAPINFO& map);
  int DelPot(MAPINFO& map);
  int ErrodeMap(MAPINFO& map);

  // Pixel counts.
  int h_len(MAPINFO& map, int firstByte, int lastByte, int firstBit, int lastBit);
  int v_len(MAPINFO& map, int byte, int bit, int count);
  int sequential_h_len(MAPINFO& map, int x, int y, int len, int& start);
  int sequential_v_len(MAPINFO& map, int x, int y, int len, int& start);

  int GetImage(CRect r, MAPINFO map, unsigned char* buf);
  int PutImage(CRect r, MAPINFO map, unsigned char* buf);

  // Components.
  int PickTinyBlocks(CNCRec& cnc);
  int GetTextCNCNum(CNCRec& cnc, CRect& r, int* pAll);
  int KickRect(rectARRAY& a, int minArea, int minSide);
  int CombineSelf(rectARRAY& a, int dx, int dy);
  int CombineSelf_dis(rectARRAY& a, int dx, int dy);

  // Page frame: the map's working rectangle becomes the box of its content, blank margins and thin
  // edge specks cut away; n lightly inked lines in a row count as content. 0, or DOCSEG_TOO_LARGE
  // when there is no frame (the four values are written either way) or no bits.
  int GetFrame(MAPINFO& map, int n);

  // Run and band scans. runs holds capacity records (RunBufferSize of the scanned length).
  void h_GetLine(MAPINFO& map, line_str* runs, int capacity, int& count, int& row, int value, int minLen);
  void v_GetLine(MAPINFO& map, line_str* runs, int capacity, int& count, int& column, int value, int minLen);
  int h_Combine(lineARRAY& bands, line_str* runs, int& count, int& row, int dy, int dx);
  int v_Combine(lineARRAY& bands, line_str* runs, int& count, int& column, int dx, int dy);
  int h_adjust(lineARRAY& bands, int nearDist, int slack);
  int v_adjust(lineARRAY& bands, int nearDist, int slack);
  int h_classify(lineARRAY& in, lineARRAY& out, int minLen, int minThick);
  void sort(lineARRAY& lines);

  // Grid of ruling lines: lines outside the grid dropped, crossings recorded, cells traced.
  int Pre_GetCross(lineARRAY& h, lineARRAY& v);
  void GetCross(lineARRAY& h, lineARRAY& v, cross_TAB& t);
  int GetBlock(cross_TAB& t, blockARRAY& b);
  int search(block_str& block, cross_TAB& t, int direction, int row, int column, int depth);
  int Trace(block_str& block, cross_TAB& t, int direction, int row, int column, int depth, int& triesLeft);
  int adjust(blockARRAY& b);

  // Character check of a rectangle of PageMap with the recogniser hMP30.
  int CheckIfChar(CRect r);

  // Character height and line gaps.
  int GetFont(CNCRec& cnc, int& h);
  int GetLineGap(MAPINFO& map);
  int GetHLineGap(lineARRAY& bands, int minLen, int& gap);
  int GetVLineGap(lineARRAY& bands, int minLen, int& gap);

  // Regions.
  int MergeCharacter(BlockIndex& a, BlockIndex& b, CRegionArray& regions, int minOverlap, int maxSideGap,
                     int minSideOverlap, int maxStackGap);
  int PickCNCs(CCNCArray& cncs);
  int PickCNCToRegion(CRegion& r, CNCRec& cnc, int partial, int takeNonText);

  // Tables from ruling lines (the line map pLineMap must exist). GetTable_FromDrawing judges one
  // component by the rules inside its box and appends its rules near the box, or long ones, to
  // hRules and vRules; GetTable_FromLine judges a region by the white gaps between its
  // components. 0 not a table (text-like), 1 a table, 2 not a table (picture-like, or too many
  // virtual rules), DOCSEG_FAILED when memory ran out.
  int GetTable_FromDrawing(BlockIndex block, CNCRec& cnc, lineARRAY& hRules, lineARRAY& vRules, int frameOnly);
  int GetTable_FromLine(CNCRec& cnc, BlockIndex block, int skipTextLimit);
  // Counts of long lines: wider than 4/5 of map's working rectangle, taller than 4/5 of it, taller
  // than 8h, and taller than 4/5 of it once the pieces of broken vertical lines are joined.
  int long_hline(lineARRAY& lines, MAPINFO& map);
  int long_vline(lineARRAY& lines, MAPINFO& map);
  int long_vline_font(lineARRAY& lines, MAPINFO& map);
  int stick_long_vline(lineARRAY& lines, MAPINFO& map);
  // Merges, in place, the lines that meet once grown by dx and dy; 0, or DOCSEG_FAILED (lines
  // unchanged) when the marks cannot be had.
  int CombineBlackLine(lineARRAY& lines, int dx, int dy);
  // Removes the lines thicker than limit (across the line: vertical 1 measures the width); 0.
  int kick_bold_line(lineARRAY& lines, int limit, int vertical);

  // Classes every large component of cnc (labelled on CncMap) as a table, picture, drawing, rule or
  // underline region and hands the components left free to FreeCNCs; the component records of the
  // rules made from collected lines go to cnc's rule store. 0, or DOCSEG_FAILED (the regions made
  // so far stay in their arrays).
  int CutLargeCNC(MAPINFO& CncMap, CNCRec& cnc, CRegionArray& Tables, CRegionArray& Pictures, CCNCArray& FreeCNCs,
                  CRegionArray& HRules, CRegionArray& VRules, CRegionArray& Drawings);

  // Skew of the page (run and rise, rise / run the slope of its horizontal lines, positive when the
  // content descends to the right): table rules, then word slants, then one long rule. 0 found,
  // 1 not found, DOCSEG_TOO_LARGE no frame, DOCSEG_FAILED labelling failed. reserved is not read.
  int Skew(int& run, int& rise, void* reserved);
  int TextSkew(MAPINFO& map, int& run, int& rise, void* reserved);
  void GetTableAndLine(MAPINFO map, CNCRec& cnc, rectARRAY& tables, lineARRAY& hlines, lineARRAY& vlines, long);
  void GetTable(MAPINFO map, CNCRec& cnc, rectARRAY& tables, long size);
  int is_rate(CNCRec& cnc, int i);
  int TableSkew(rectARRAY& tables, MAPINFO& map, int& run, int& rise);
  int is_form(rect_str& r, int& run, int& rise, MAPINFO& map);
  void PassTrough(unsigned char* out, rect_str& r, MAPINFO& map);
  int GetLargeRect(CNCRec& cnc, rectARRAY& out, int w, int h);
  int LineSkew(CNCRec& cnc, long);
  // Word skew: the slant of text in tiles of map (rise per 2000 in rise); 0 found, 1 not found,
  // else a tile's failure code; vertical, when given, tells whether the tiles read columns.
  int WordSkew(MAPINFO& map, rectARRAY& large, int font, int& rise, void* reserved, int mode, bool* vertical = nullptr);
  int Rect_WordSkew(rect_str& tile, rectARRAY& large, int& nRowSlant, int& nColSlant, void* reserved, tagSIZE size);
  int Word_Dir(unsigned char* bits, int width, int height, int font, int k, int& nSide, int& nStack);
  int Area_WordSkew(MAPINFO& map);
  // Skew from the first ink met from the frame's sides (run 2000, rise per 2000).
  int BorderSkew(MAPINFO& map, int& run, int& rise);
  int v_Skew(MAPINFO& map, int& rise);
  int h_Skew(MAPINFO& map, int& rise);
  double preGetSkew(pointARRAY& points);
  int edgeSkew(double& slope, int* profile, int from, int to, int none);
};

// Makes an empty page record: both maps, the sizes, gaps, handles and mode zero, BitTab filled.
void DocInit(Doc& doc);
// Copies a caller's page (rows of (width + 7) / 8 bytes, sides within the entry points' limits)
// into PageMap with the whole page as working rectangle and the pad bits cleared; 0 when the copy
// cannot be had.
BOOL DocCopyPage(Doc& doc, const unsigned char* bits, int width, int height);

// Byte-per-pixel morphology over width x height images of 0 and 1.
void erode(unsigned char* src, int width, int height, unsigned char* dst);
void dilate(unsigned char* src, int width, int height, unsigned char* dst);
int Morph_Open(unsigned char* src, int width, int height, unsigned char* dst);
int Morph_Close(unsigned char* src, int width, int height, unsigned char* dst);

#endif
