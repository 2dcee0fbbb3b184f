// Titles: regions set in larger type than the body (and some single lines and picture-like
// regions), gathered into a title array, clustered piece by piece into whole headings, oriented
// straight from the page map and handed back to the page's text and picture lists.
#ifndef DOCSEG_TITLE_H
#define DOCSEG_TITLE_H

#include <stdint.h>

#include "Region.h"

// The title candidates of one page run. The array owns the regions it holds, as every
// CRegionArray does; a region moved out of it belongs to the array it moved to.
class CTitleArray : public CRegionArray {
 public:
  int32_t nDpi = 0;  // the page's resolution; the creator sets it from the Doc

  // Moves or cuts the candidates of source into this array. 0, or DOCSEG_FAILED when memory ran out
  // (every region stays in one of the two arrays).
  int PickComponent(CRegionArray& source, STRU_FONTTYPE font, int& direction);
  // CombineRect, CombineInIt and CombineNear in turn: 1 when anything merged, else 0, DOCSEG_FAILED
  // when working memory could not be had.
  int Cluster(Doc* doc, CRegionArray& obstacles1, CRegionArray& obstacles2, STRU_FONTTYPE font, int& direction);
  // Clusters pieces of similar size lying along one row or column, with no region of the obstacle
  // arrays under their union, and merges each cluster (GetRect). sizeMode 0 limits the pieces to
  // 1.5 inch, any other value to 3/8 inch. 1 when merged, 0 when not, DOCSEG_FAILED.
  int CombineRect(int maxSizeDiff, int sizeMode, CRegionArray& obstacles1, CRegionArray& obstacles2);
  // Merges the members (member[k] != 0, one entry per region) that belong together along the
  // cluster's direction. 1 when any were merged.
  BOOL GetRect(int* member);
  // Regions lying inside another are absorbed by it; 1 when any were.
  BOOL CombineInIt();
  // Neighbouring single-line pieces of one title line or column are merged. 1 when any were, 0 when
  // not, DOCSEG_FAILED when an orientation could not be had.
  int CombineNear(Doc* doc, STRU_FONTTYPE font, int& direction);
  // Horizontal regions to h, vertical ones to v, large picture-like ones to p; the rest stays. 0, or
  // DOCSEG_FAILED when a target cannot grow (the region then stays here).
  int PickTitle(CRegionArray& h, CRegionArray& v, CRegionArray& p, STRU_FONTTYPE font);
};

// The clustering of CombineRect over n items, kept apart from the geometry: link(i, j) says whether
// two items belong to one cluster. Item i (in order) joins the first cluster holding an item it
// links with; every later cluster it also links with is folded into that one; an item that links
// with none opens the first free slot. Items with active[i] == 0 take no part. slotOf receives each
// item's slot (-1 for none); slots are numbered as opened, a freed slot being reused first.
// inUse (n entries) receives 1 for the slots still in use. Linear memory: no table of n x n.
template <class Link>
void ClusterSlots(int n, const unsigned char* active, Link link, int* slotOf, unsigned char* inUse,
                  unsigned char* linked) {
  for (int i = 0; i < n; i++) {
    slotOf[i] = -1;
    inUse[i] = 0;
  }
  for (int i = 0; i < n; i++) {
    if (!active[i]) continue;
    // A slot's membership changes only while that slot is the one looked at, so the slots i links
    // with can be found before any of them is changed.
    for (int s = 0; s < n; s++) linked[s] = 0;
    for (int j = 0; j < i; j++)
      if (slotOf[j] >= 0 && !linked[slotOf[j]] && link(i, j)) linked[slotOf[j]] = 1;
    int first = -1;
    for (int s = 0; s < n; s++) {
      if (!inUse[s] || !linked[s]) continue;
      if (first < 0) {
        first = s;
        continue;
      }
      for (int j = 0; j < i; j++)
        if (slotOf[j] == s) slotOf[j] = first;
      inUse[s] = 0;
    }
    if (first < 0) {
      for (first = 0; inUse[first]; first++) {
      }
      inUse[first] = 1;
    }
    slotOf[i] = first;
  }
}

#endif
