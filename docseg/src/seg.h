// The working state of one page segmentation and its steps in groups, as Doc::Seg runs them; tests
// run the groups one by one to look at the collections between them.
#ifndef DOCSEG_SEG_H
#define DOCSEG_SEG_H

#include "Doc.h"
#include "NCRec.h"
#include "Region.h"
#include "Title.h"
#include "hText.h"
#include "vText.h"

// Every collection of one call. The page record is the caller's and must hold its page, dpi and
// mode; the recogniser is the caller's too. Every group answers 0 or the code the segmentation
// stops with (DOCSEG_FAILED, or DOCSEG_TOO_LARGE from the speck removal); after a failure the
// state is only fit for destruction, which releases every region and component.
class SegPipeline {
 public:
  explicit SegPipeline(Doc& doc);
  ~SegPipeline();
  SegPipeline(const SegPipeline&) = delete;
  SegPipeline& operator=(const SegPipeline&) = delete;

  // Cleaning, the dilated copy labelled, the character height, the specks, frame and line gaps.
  int Prepare();
  // Tables, pictures, rules and drawings out of the large components.
  int CutLarge();
  // The character height estimated again without the components the large ones took.
  void Recount();
  // Free components merged into characters, gathered into regions and cut into lines.
  int Characters();
  // Text given up to the tables and pictures it overlaps; tall thin pieces taken as rules.
  int Settle();
  // The lines by direction with their gaps, the page's orientation, the line arrays filled.
  int Orient();
  // The two clustering passes in the page's order.
  int Cluster(int& io);
  // The lines cut where they run over pictures, then the pictures merged (third: the horizontal
  // list once more after the vertical one).
  int IntersectPictures(bool third);
  // Titles oriented from the page map, the lists sorted by it, the title candidates gathered.
  int OrientTitles(int& io);
  // The title candidates picked from the plain regions and pictures.
  int GatherTitles(int& io);
  // The titles clustered and handed back to the lists.
  int ClusterTitles(int& io);
  // What is left classed by its kind and size into the lists.
  int ClassRest(int& io);
  // The pictures against the lists again, overlapping text settled, stray vertical pieces moved.
  int SettleLists();
  // The discrete passes and the character check of lone components.
  int Discrete(int& io);
  // Mode 2's single list, the last settling, non-text into the output lists, noise and order.
  int Finish();
  // The output list, horizontal list first (null when nothing is left): 0 or DOCSEG_FAILED (list
  // untouched).
  int Output(CArea*& list);

  // All of the above in order.
  int Run(int& io, CArea*& list);

  Doc& d;
  CNCRec cnc;  // first, so that it outlives every region pointing at its components
  MAPINFO CncMap;
  CRegionArray Tables, Pictures, HRules, VRules, Drawings, Regions, HList, VList;
  CCNCArray FreeCNCs;
  CTitleArray Titles;
  CHTextRegionArray HLines;
  CVTextRegionArray VLines;
  int nOrient;      // 1 horizontal page, 2 vertical
  int bManyRules;   // at least 8 rule-like regions after the character merging
  int nWideFlat;    // regions wider than 10h and flatter than h/2 after the character merging
  CRect page;       // (0, 0, width, height): the corner-dust tests' page

 private:
  int CombineInterText();
  int HorizontalPass(int& io, bool first);
  int VerticalPass(bool first);
};

// The drivers of the entry points: the short-page rule, the size limits, the page copied into a
// page record with its pad bits cleared, and the segmentation. 0 with list set, DOCSEG_TOO_LARGE,
// or DOCSEG_FAILED; the page, the dpi and the rectangle must have passed the entry points' checks.
int Seg(unsigned char* bits, long width, long height, long dpi, int mode, CArea*& list, CRect& rect, int& io);
// As Seg; path is never read.
int SegPath(unsigned char* bits, long width, long height, long dpi, int mode, CArea*& list, CRect& rect, char* path,
            int& io);
// segRect with a text argument that is never read; not exported.
CArea* segRectPath(unsigned char* bits, unsigned int width, unsigned int height, int dpi, int mode, tagRECT rect,
                   char* path, int& io);

#endif
