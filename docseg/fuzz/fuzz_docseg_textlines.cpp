// Feeds the text orientation, the line cutting, the clustering of horizontal and vertical lines,
// the titles and the discrete passes random component sets over random pages: components of random
// boxes grouped into plain regions and non-text regions (tables, pictures, rules), a random
// character height, line gap, direction and resolution. The plain regions are cut into lines, the
// lines and columns clustered, the titles gathered from what is left and handed back, the discrete
// passes run on arrays refilled from the lists, and a projection from the page map scans a random
// rectangle into small gap arrays. Checks that no component is lost or named by a
// region that does not hold it, then fails each allocation of the run in turn: every such run must
// report failure or its normal result and leak nothing.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "Region.h"
#include "alloc.h"
#include "Title.h"
#include "hText.h"
#include "inimp30.h"
#include "vText.h"
#include "linecross.h"

namespace {

// The character check of the title pass asks the recogniser; one serves every run.
void* recogniser = nullptr;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int Byte() { return at < size ? data[at++] : 0; }
  int U16() { return Byte() | (Byte() << 8); }
};

// One run from the same bytes: the page, its regions, the cutting and the clustering.
struct Run {
  std::vector<BlockIndex> comps;
  CRegionArray plain, tables, pictures, hrules, vrules, drawings, hlist, vlist;
  CTitleArray titles;
  Doc* doc = nullptr;
  STRU_FONTTYPE font{};
  int io = 0, lineGap = 0;
  CRect scan;
  int scanRows = 0, scanCols = 0;

  explicit Run(const uint8_t* data, size_t size) {
    Input in{data, size};
    const int width = 16 + in.U16() % 3000, height = 16 + in.U16() % 3000;
    font = MakeFontType(2 + in.Byte() % 60);
    io = in.Byte() % 3;
    lineGap = in.Byte() % 64;
    const int regions = 1 + in.Byte() % 12;
    const int n = in.Byte() % 200;
    comps.reserve((size_t)n);
    std::vector<int> owner;
    for (int k = 0; k < n; k++) {
      const int l = in.U16() % width, t = in.U16() % height;
      int w = in.Byte() % 64;
      if (in.Byte() % 8 == 0) w += in.U16() % 800;  // now and then a long one: rules, tables
      const int h = in.Byte() % 64;
      comps.push_back(BlockIndex{CRect(l, t, l + w, t + h), (long long)in.U16(), nullptr});
      owner.push_back(in.Byte() % (regions + 4));
    }
    // Owners 0..regions-1 are plain regions; the last four kinds are one region per component.
    std::vector<CRegion*> made((size_t)regions, nullptr);
    for (int k = 0; k < n; k++) {
      BlockIndex& c = comps[(size_t)k];
      const int o = owner[(size_t)k];
      if (o < regions) {
        if (!made[(size_t)o]) {
          made[(size_t)o] = NewRegion(c.rect, CRegion::PLAIN);
          Check(made[(size_t)o] && plain.Add(made[(size_t)o]) >= 0);
        }
        Check(made[(size_t)o]->AddCnc(&c));
        UnionRect(&made[(size_t)o]->rect, &c.rect);
        continue;
      }
      static const CRegion::ATTRIBUTE kinds[4] = {CRegion::TABLE, CRegion::PICTURE, CRegion::HRULE, CRegion::VRULE};
      CRegionArray* into[4] = {&tables, &pictures, &hrules, &vrules};
      CRegion* r = NewRegion(c.rect, kinds[o - regions]);
      Check(r && r->AddCnc(&c) && into[o - regions]->Add(r) >= 0);
    }
    for (int i = 0; i < plain.nSize; i++) plain.At(i)->SetRegionFont(font);

    // A page of the input's bytes for the projection from the map, and a rectangle on it.
    doc = static_cast<Doc*>(operator new(sizeof(Doc)));
    DocInit(*doc);
    const int pw = 8 + in.Byte() % 120, ph = 8 + in.Byte() % 120, lb = (pw + 7) / 8;
    uint8_t* bits = (uint8_t*)docseg_malloc((size_t)lb * ph);
    Check(bits != nullptr);
    for (int i = 0; i < lb * ph; i++) bits[i] = (uint8_t)in.Byte();
    doc->PageMap = MAPINFO{pw, ph, lb, 0, pw - 1, 0, ph - 1, bits, lb * ph};
    doc->nDpi = 50 + in.Byte() * 2;
    doc->hMP30 = recogniser;
    const int sl = in.Byte() % 140 - 10, st = in.Byte() % 140 - 10;
    scan = CRect(sl, st, sl + in.Byte() % 80, st + in.Byte() % 80);
    scanRows = scan.Height() + 1;
    scanCols = scan.Width() + 1;
  }
  ~Run() {
    doc->~Doc();
    operator delete(doc);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Every component named by a region is held by it, and a component held by a region of an
  // array names a region.
  void CheckLinks() {
    for (BlockIndex& c : comps) {
      if (!c.pRegion) continue;
      bool in = false;
      for (int k = 0; k < c.pRegion->Count(); k++) in = in || c.pRegion->Cnc(k) == &c;
      Check(in);
    }
    for (CRegionArray* a : {&plain, &tables, &pictures, &hrules, &vrules, &hlist, &vlist, (CRegionArray*)&titles})
      for (int i = 0; i < a->nSize; i++)
        for (int k = 0; k < a->At(i)->Count(); k++) Check(a->At(i)->Cnc(k)->pRegion != nullptr);
  }

  // 0 or DOCSEG_FAILED.
  int Go() {
    // The projection from the page map into arrays of little room, over rows and columns of a
    // rectangle that need not be the region's own.
    if (plain.nSize > 0) {
      CRegion& r = *plain.At(0);
      lineARRAY rows = {0, 0, nullptr}, cols = {0, 0, nullptr};
      unsigned char* marks = (unsigned char*)docseg_calloc((size_t)(scanRows + scanCols), 1);
      if (marks && lineARRAY_Init(rows, 3) && lineARRAY_Init(cols, 3)) {
        int dir = 1 + io % 2;
        r.ProjectLineByMap(*doc, rows, cols, io - 1, marks, marks + scanRows, font, dir, 1, 1, &scan, 0);
        Check(rows.nNum <= rows.nMaxNum && cols.nNum <= cols.nMaxNum);
      }
      rows.Release();
      cols.Release();
      docseg_free(marks);
    }
    const int n = plain.nSize;
    for (int i = 0; i < n; i++)
      if (plain.At(i)->attribute == CRegion::PLAIN && plain.At(i)->CutToTextLine(plain, font) == (int)DOCSEG_FAILED)
        return DOCSEG_FAILED;
    {
      // Columns into the vertical array, everything else into the horizontal one.
      CHTextRegionArray lines;
      CVTextRegionArray columns;
      for (int i = plain.nSize - 1; i >= 0; i--) {
        CRegion& r = *plain.At(i);
        if (r.Count() == 0) continue;
        const int added = r.attribute == CRegion::VTEXT ? columns.AddRegion(r, 3) : lines.AddRegion(r, 2);
        if (added == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      }
      int r = lines.ClusterTextLines(lineGap, drawings, tables, pictures, hrules, vrules, hlist, font, io, nullptr);
      if (r != 0) return r;
      r = columns.ClusterTextLines(lineGap, drawings, tables, pictures, hrules, vrules, vlist, font, &hlist);
      if (r != 0) return r;
    }
    plain.PickRegions();
    // Titles gathered from what is left, clustered against the rules and handed back.
    titles.nDpi = doc->nDpi;
    if (titles.PickComponent(plain, font, io) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    if (titles.PickComponent(pictures, font, io) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    if (titles.Cluster(doc, hrules, vrules, font, io) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    if (titles.PickTitle(hlist, vlist, pictures, font) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    // The discrete passes on arrays refilled from the lists.
    {
      CHTextRegionArray lines;
      for (int i = 0; i < hlist.nSize; i++)
        if (hlist.At(i)->Count() > 0 && lines.AddRegion(*hlist.At(i), 2) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      if (lines.CombineDiscrete(lineGap, drawings, tables, pictures, hrules, vrules, hlist, vlist, io & 1, font, io) ==
          (int)DOCSEG_FAILED)
        return DOCSEG_FAILED;
    }
    hlist.PickRegions();
    {
      CVTextRegionArray columns;
      for (int i = 0; i < vlist.nSize; i++)
        if (vlist.At(i)->Count() > 0 && columns.AddRegion(*vlist.At(i), 3) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
      if (columns.CombineDiscrete(lineGap, drawings, tables, pictures, hrules, vrules, vlist, hlist, font) ==
          (int)DOCSEG_FAILED)
        return DOCSEG_FAILED;
    }
    vlist.PickRegions();
    for (int i = 0; i < hlist.nSize; i++)
      if (hlist.At(i)->GetLineNum(font) == (int)DOCSEG_FAILED) return DOCSEG_FAILED;
    return 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  if (!recogniser) Check(InitializeMP30Path(&recogniser) == 1);
  long calls = 0;
  {
    Run run(data, size);
    docseg_alloc_fail_at(0);
    Check(run.Go() == 0);
    calls = docseg_alloc_count();
    run.CheckLinks();
  }
  for (long k = 1; k <= calls && k <= 24; k++) {
    Run run(data, size);
    docseg_alloc_fail_at(k);
    const int r = run.Go();
    docseg_alloc_fail_at(0);
    Check(r == 0 || r == (int)DOCSEG_FAILED);
    run.CheckLinks();
  }
  return 0;
}
