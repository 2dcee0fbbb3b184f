// The estimates and the character check on the page corpus: the dominant character height against
// the font's x-height (Latin) or the character body (Chinese), the white gap between text lines
// against the gap measured on the page, and the real recogniser on the squarish components of the
// corpus pages against specks, halftone dots and rule crossings drawn beside them.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Doc.h"
#include "NCRec.h"
#include "corpus_pages.h"
#include "inimp30.h"
#include "page_util.h"

int MVMP30_Exit(void** handle);

namespace {

struct Truth {
  std::map<std::string, double> metric;
  std::vector<CRect> lines;
};

Truth ReadTruth(const std::string& pbmPath) {
  Truth t;
  std::ifstream f(pbmPath.substr(0, pbmPath.size() - 7) + ".truth");
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "metric") {
      std::string name;
      double v;
      in >> name >> v;
      t.metric[name] = v;
    } else if (kind == "line") {
      int l, tp, r, b;
      in >> l >> tp >> r >> b;
      t.lines.push_back(CRect(l, tp, r, b));
    }
  }
  return t;
}

int DpiOf(const std::string& name) { return atoi(name.substr(name.rfind('-') + 1).c_str()); }

Page PageOfCorpus(const CorpusPage& c) {
  Page p(c.width, c.height);
  p.bits = c.bits;
  return p;
}

TEST(CorpusEstimates, FontHeightAndLineGapOnTextPagesOfEachSize) {
  int pages = 0, gapsNear = 0;
  for (const std::string& path : CorpusPageFiles(DOCSEG_TEST_PAGES)) {
    if (path.find("/textsize-") == std::string::npos) continue;
    CorpusPage cp;
    ASSERT_TRUE(ReadCorpusPage(path, &cp)) << path;
    const Truth truth = ReadTruth(path);
    const bool chinese = cp.name.find("-zh") != std::string::npos;
    const double wantH = truth.metric.at(chinese ? "body" : "xheight");
    const double wantGap = truth.metric.at("linegap");
    TestDoc d(PageOfCorpus(cp), DpiOf(cp.name));
    CNCRec rec;
    ASSERT_EQ(1, rec.CreateNCRec(d->PageMap.pBits, cp.width, cp.height));
    ASSERT_EQ(1, rec.RecNameCard());
    int h = 0;
    d->GetFont(rec, h);
    d->SetFontHeight(h);
    ASSERT_EQ(0, d->CompressMap());
    ASSERT_EQ(0, d->GetFrame(d->SmallMap, 1));
    ASSERT_EQ(0, d->GetLineGap(d->SmallMap));
    printf("%-28s font %3d (truth %6.1f, %+5.1f%%)  line gap %3d (truth %5.1f, %+5.1f%%)\n", cp.name.c_str(), h,
           wantH, 100.0 * (h - wantH) / wantH, d->nHLineGap, wantGap, 100.0 * (d->nHLineGap - wantGap) / wantGap);
    // Heights below m = 0.06 x dpi are not counted: where the x-height lies below it (9 pt Latin)
    // the peak is the height of the ascenders instead.
    const int m = (int)(d->nDpi * 0.06);
    if (chinese || wantH - 1 >= m) EXPECT_LE(fabs(h - wantH), 0.15 * wantH) << cp.name;
    else EXPECT_GE(h, m + 2) << cp.name;
    // The gap histogram accepts its peak only when that gap is frequent enough over the whole
    // page; otherwise the estimate falls back to base + 1 rows of the quarter-scale map. Either way
    // the gap is less than the line pitch.
    EXPECT_GE(d->nHLineGap, 8) << cp.name;
    EXPECT_LT(d->nHLineGap, truth.metric.at("pitch")) << cp.name;
    const double off = fabs(d->nHLineGap - wantGap) / wantGap;
    gapsNear += off <= 0.25;
    pages++;
  }
  EXPECT_EQ(15, pages);
  printf("line gap within 25%%: %d of %d pages\n", gapsNear, pages);
}

// Negative samples about one character height h across, drawn on a page of their own.
enum Kind { SPECK, HALFTONE, CROSSING, KINDS };
const char* const kKindName[KINDS] = {"specks", "halftone dots", "rule crossings"};

void DrawNegative(Page& p, int kind, int x, int y, int h, std::mt19937& rng) {
  std::uniform_int_distribution<int> u(0, 1 << 20);
  if (kind == SPECK) {
    // A ragged blob of toner: overlapping discs in a small area.
    const int n = 2 + u(rng) % 4, s = h / 2 + u(rng) % (h / 2 + 1);
    for (int k = 0; k < n; k++) {
      const int cx = x + u(rng) % s, cy = y + u(rng) % s, r = 1 + u(rng) % (s / 3 + 1);
      for (int yy = cy - r; yy <= cy + r; yy++)
        for (int xx = cx - r; xx <= cx + r; xx++)
          if ((xx - cx) * (xx - cx) + (yy - cy) * (yy - cy) <= r * r) p.Set(xx, yy);
    }
  } else if (kind == HALFTONE) {
    // A patch of a screened grey: dots on a square grid, merged into one component where they touch.
    const int pitch = 3 + u(rng) % 4, r = pitch / 2 + u(rng) % 2, s = h + u(rng) % (h / 2 + 1);
    for (int gy = 0; gy < s; gy += pitch)
      for (int gx = 0; gx < s; gx += pitch)
        for (int yy = -r; yy <= r; yy++)
          for (int xx = -r; xx <= r; xx++)
            if (xx * xx + yy * yy <= r * r) p.Set(x + gx + xx, y + gy + yy);
  } else {
    // Where two ruling lines meet: a cross, a T or a corner of lines 2 to 5 pixels thick.
    const int t = 2 + u(rng) % 4, s = h + u(rng) % h, shape = u(rng) % 3, mx = x + s / 2, my = y + s / 2;
    p.Fill(shape == 2 ? mx : x, my, x + s, my + t - 1);
    p.Fill(mx, shape == 0 ? y : my, mx + t - 1, y + s);
  }
}

TEST(CorpusEstimates, CharacterCheckOnCorpusComponents) {
  void* mp30 = nullptr;
  ASSERT_EQ(1, InitializeMP30Path(&mp30));
  long chars = 0, accepted = 0;
  for (const std::string& path : CorpusPageFiles(DOCSEG_TEST_PAGES)) {
    if (path.find("-300dpi") == std::string::npos) continue;
    CorpusPage cp;
    ASSERT_TRUE(ReadCorpusPage(path, &cp));
    const Truth truth = ReadTruth(path);
    TestDoc d(PageOfCorpus(cp), 300);
    d->hMP30 = mp30;
    CNCRec rec;
    ASSERT_EQ(1, rec.CreateNCRec(d->PageMap.pBits, cp.width, cp.height));
    ASSERT_EQ(1, rec.RecNameCard());
    int h = 0;
    d->GetFont(rec, h);
    const STRU_FONTTYPE f = MakeFontType(h);
    long pageChars = 0, pageAccepted = 0;
    for (int i = 0; i < rec.nCNCNum; i++) {
      const CRect& r = rec.pCNCs[i].rect;
      const int w = r.Width(), ht = r.Height();
      // The squarish components the segmentation asks about: at least a third of h each way, at
      // most 2h, neither side more than twice the other, inside a text line of the truth.
      if (w < f.nH1_3 || ht < f.nH1_3 || w > f.nH2 || ht > f.nH2 || w > 2 * ht + 1 || ht > 2 * w + 1) continue;
      bool inLine = false;
      for (const CRect& l : truth.lines) inLine = inLine || (CRect(l).ContainRect(&r));
      if (!inLine) continue;
      pageChars++;
      pageAccepted += d->CheckIfChar(r);
    }
    printf("%-28s characters %5ld accepted %5.1f%%\n", cp.name.c_str(), pageChars, 100.0 * pageAccepted / pageChars);
    chars += pageChars;
    accepted += pageAccepted;
  }
  printf("characters: %ld, accepted %.1f%%\n", chars, 100.0 * accepted / chars);
  // The aims are 97 % of the characters accepted and 90 % of each kind of non-character refused.
  // The present model accepts about 97 % of the characters; it refuses most specks and halftone
  // patches and about a third of the rule crossings at text size (a cross or a T reads as a
  // Chinese character such as 十 or 丁). These floors, below the present figures, keep them from
  // falling back unnoticed.
  EXPECT_GE(accepted, 0.95 * chars);
  const double floors[KINDS] = {0.75, 0.90, 0.20};

  std::mt19937 rng(52);
  for (int kind = 0; kind < KINDS; kind++) {
    long kindAsked = 0, kindRefused = 0;
    for (int h : {24, 40, 80}) {  // the character heights of 200, 300 and 600 dpi pages
      Page p(40 * h, 12 * h);
      int n = 0;
      for (int y = h; y + 3 * h < p.height; y += 3 * h)
        for (int x = h; x + 3 * h < p.width; x += 3 * h, n++) DrawNegative(p, kind, x, y, h, rng);
      TestDoc d(p, 300);
      d->hMP30 = mp30;
      CNCRec rec;
      ASSERT_EQ(1, rec.CreateNCRec(d->PageMap.pBits, p.width, p.height));
      ASSERT_EQ(1, rec.RecNameCard());
      const STRU_FONTTYPE f = MakeFontType(h);
      long asked = 0, refused = 0;
      for (int i = 0; i < rec.nCNCNum; i++) {
        const CRect& r = rec.pCNCs[i].rect;
        if (r.Width() < f.nH1_3 && r.Height() < f.nH1_3) continue;  // too small to be asked about
        asked++;
        refused += !d->CheckIfChar(r);
      }
      printf("%-15s h %2d: %4ld asked, refused %5.1f%%\n", kKindName[kind], h, asked, 100.0 * refused / asked);
      kindAsked += asked;
      kindRefused += refused;
    }
    printf("%-15s refused %5.1f%%\n", kKindName[kind], 100.0 * kindRefused / kindAsked);
    EXPECT_GE(kindRefused, floors[kind] * kindAsked) << kKindName[kind];
  }
  MVMP30_Exit(&mp30);
}

}  // namespace
