// The line cutting and the clustering of horizontal text lines on the two-column pages of the
// corpus, against the boxes of their truth: the text lines of pdftotext -bbox-layout, the paragraph
// boxes, the displayed fractions, the dashes inside lines and the caption right above the ruled
// table.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "corpus_pages.h"
#include "docseg.h"
#include "textline_harness.h"

namespace {

struct Truth {
  std::vector<CRect> lines, paragraphs, fractions, dashes, notes;
};

Truth ReadTruth(const std::string& pbmPath) {
  Truth t;
  std::ifstream f(pbmPath.substr(0, pbmPath.size() - 7) + ".truth");
  std::string line;
  std::map<std::string, std::vector<CRect>*> marks = {
      {"paragraph", &t.paragraphs}, {"equation", &t.fractions}, {"dash", &t.dashes}, {"note", &t.notes}};
  while (std::getline(f, line)) {
    std::istringstream in(line);
    std::string kind, name;
    int l, tp, r, b;
    in >> kind;
    if (kind == "line" && (in >> l >> tp >> r >> b))
      t.lines.push_back(CRect(l, tp, r, b));
    else if (marks.count(kind) && (in >> name >> l >> tp >> r >> b))
      marks[kind]->push_back(CRect(l, tp, r, b));
  }
  return t;
}

double Best(const CRect& want, const CRegionArray& got) {
  double best = 0;
  for (int i = 0; i < got.nSize; i++)
    if (got.At(i)->Count() > 0) best = std::max(best, IoU(want, got.At(i)->rect));
  return best;
}

bool Meets(const CRect& a, const CRegionArray& rules) {
  for (int i = 0; i < rules.nSize; i++) {
    CRect r = rules.At(i)->rect;
    if (IntersectRect(r, const_cast<CRect&>(a))) return true;
  }
  return false;
}

int DpiOf(const std::string& name) { return atoi(name.substr(name.rfind('-') + 1).c_str()); }

// The two-column pages of the corpus with their truth.
struct ColumnsPage {
  CorpusPage cp;
  Truth truth;
  Page page() const {
    Page p(cp.width, cp.height);
    p.bits = cp.bits;
    return p;
  }
};

std::vector<ColumnsPage> ColumnsPages() {
  std::vector<ColumnsPage> out;
  for (const std::string& path : CorpusPageFiles(DOCSEG_TEST_PAGES)) {
    if (path.find("/columns-") == std::string::npos) continue;
    ColumnsPage c;
    if (!ReadCorpusPage(path, &c.cp)) {
      ADD_FAILURE() << path;
      continue;
    }
    c.truth = ReadTruth(path);
    out.push_back(std::move(c));
  }
  return out;
}

TEST(CorpusTextLines, TwoColumnPages) {
  int pages = 0, paragraphs = 0, paragraphsFound = 0, fractions = 0, fractionsJoined = 0, dashes = 0, dashesDropped = 0,
      notes = 0, notesKept = 0;
  for (const ColumnsPage& c : ColumnsPages()) {
    const CorpusPage& cp = c.cp;
    const Truth& truth = c.truth;
    ASSERT_FALSE(truth.paragraphs.empty()) << cp.name;
    TextLineRun run(c.page(), DpiOf(cp.name));
    ASSERT_EQ(0, run.PrepareLines()) << cp.name;
    const STRU_FONTTYPE f = run.doc->Font;

    std::vector<bool> dashRule;
    for (const CRect& d : truth.dashes) dashRule.push_back(Meets(d, run.HRules));

    ASSERT_EQ(0, run.Cluster()) << cp.name;
    int pageParagraphs = 0, pageFound = 0;
    for (const CRect& p : truth.paragraphs) {
      pageParagraphs++;
      const double best = Best(p, run.HList);
      pageFound += best >= 0.7;
      if (best < 0.7)
        printf("  %s: paragraph %d %d %d %d best IoU %.2f\n", cp.name.c_str(), p.left, p.top, p.right, p.bottom, best);
    }
    printf("%-28s h %2d line gap %2d: paragraphs %d of %d\n", cp.name.c_str(), f.nH1, run.nHLineGap, pageFound,
           pageParagraphs);

    // Displayed fractions: one block with their bar, which leaves the rules.
    for (const CRect& e : truth.fractions) {
      const bool ok = Best(e, run.HList) >= 0.7 && !Meets(e, run.HRules);
      fractionsJoined += ok;
      fractions++;
      if (!ok) printf("  %s: fraction %d %d %d %d not joined\n", cp.name.c_str(), e.left, e.top, e.right, e.bottom);
    }
    // Dashes inside lines were rules after the classification and are none after the clustering.
    for (size_t k = 0; k < truth.dashes.size(); k++) {
      EXPECT_TRUE(dashRule[k]) << cp.name << " dash " << k;
      const bool ok = !Meets(truth.dashes[k], run.HRules);
      dashesDropped += ok;
      dashes++;
      if (!ok) printf("  %s: dash %d %d still a rule\n", cp.name.c_str(), truth.dashes[k].left, truth.dashes[k].top);
    }
    // The caption right above the ruled table is a table note, not stacked onto the text above.
    for (const CRect& n : truth.notes) {
      const CRegion* note = nullptr;
      for (int i = 0; i < run.HList.nSize; i++)
        if (run.HList.At(i)->Count() > 0 && run.HList.At(i)->rect.PtInRect(n.CenterPoint())) note = run.HList.At(i);
      const bool ok = note && note->nFlag == 1 && note->rect.top >= n.top - f.nH1;
      notesKept += ok;
      notes++;
      if (!ok) printf("  %s: caption %d %d %s\n", cp.name.c_str(), n.left, n.top, note ? "not a note" : "not found");
    }
    pages++;
    paragraphs += pageParagraphs;
    paragraphsFound += pageFound;
  }
  EXPECT_EQ(4, pages);
  printf(
      "paragraphs %d of %d (%.1f%%), fractions joined %d of %d, dashes dropped %d of %d, captions kept as notes %d of "
      "%d\n",
      paragraphsFound, paragraphs, 100.0 * paragraphsFound / paragraphs, fractionsJoined, fractions, dashesDropped,
      dashes, notesKept, notes);
  EXPECT_GE(paragraphsFound, 0.9 * paragraphs);
  EXPECT_EQ(notes, notesKept);
  // Floors at the present figures. The 9 pt pages reach the clustering as whole lines; on the 12 pt
  // pages the justified word spaces are wider than the reach of the character merging, so the
  // lines arrive as words: a dash lies between two pieces of its line, further apart than any join
  // reaches, when the rules inside text are looked for. The gap across the centred dots of a
  // fraction's term is wider than the joins reach on the 12 pt pages, so neither half of the term
  // is centred on the bar.
  EXPECT_GE(fractionsJoined, 3);
  EXPECT_GE(dashesDropped, 4);
}

// The truth lines inside a paragraph box, pieces on one row (a line that a dash splits) united.
std::vector<CRect> LinesOf(const CRect& p, const std::vector<CRect>& lines) {
  std::vector<CRect> out;
  const CRect slack(p.left - 2, p.top - 4, p.right + 2, p.bottom + 4);
  for (const CRect& l : lines) {
    if (!slack.ContainRect(&l)) continue;
    bool joined = false;
    for (CRect& o : out)
      if (abs(o.top - l.top) < 5) {
        UnionRect(&o, const_cast<CRect*>(&l));
        joined = true;
      }
    if (!joined) out.push_back(l);
  }
  return out;
}

TEST(CorpusTextLines, ParagraphsOfTenLinesAndMoreCutIntoTheirLines) {
  int paragraphs = 0, horizontal = 0, lines = 0, found = 0, regions = 0;
  for (const ColumnsPage& c : ColumnsPages()) {
    const CorpusPage& cp = c.cp;
    const Truth& truth = c.truth;
    TextLineRun run(c.page(), DpiOf(cp.name));
    ASSERT_EQ(0, run.Prepare());
    ASSERT_EQ(0, run.Cut());
    const STRU_FONTTYPE f = run.doc->Font;
    for (const CRect& p : truth.paragraphs) {
      const std::vector<CRect> want = LinesOf(p, truth.lines);
      if (want.size() < 10) continue;
      // The paragraph as one plain region of the free components inside its box.
      CRegionArray owner, out;
      CRegion* block = NewRegion(CRect(0, 0, 0, 0), CRegion::PLAIN);
      owner.Add(block);
      const CRect slack(p.left - 4, p.top - 8, p.right + 4, p.bottom + 8);
      for (int i = 0; i < run.FreeCNCs.nSize; i++) {
        BlockIndex* c = (BlockIndex*)run.FreeCNCs.pData[i];
        if (slack.ContainRect(&c->rect)) block->AddCnc(c);
      }
      block->UnionRect();
      block->SetRegionFont(f);
      ASSERT_EQ(1, block->CutToTextLine(out, f)) << cp.name << " paragraph at " << p.top;
      // A paragraph where two lines touch (a descender on an ascender) has a band taller than three
      // lines: it is not decided and falls into cells, which still hold its lines.
      horizontal += block->attribute == CRegion::HTEXT && block->nLineGap > 0;
      int pageFound = 0;
      for (const CRect& l : want) pageFound += Best(l, out) >= 0.8;
      printf("%-28s paragraph at %4d: %2zu lines, %2d regions, %2d lines matched, attribute %d, line gap %d\n",
             cp.name.c_str(), p.top, want.size(), out.GetSize(), pageFound, block->attribute, block->nLineGap);
      paragraphs++;
      lines += (int)want.size();
      found += pageFound;
      regions += out.GetSize();
      // The line regions go with out, which frees the components again for the next paragraph.
    }
  }
  printf("paragraphs of ten lines or more: %d, horizontal %d, lines %d, matched %d, regions %d\n", paragraphs,
         horizontal, lines, found, regions);
  EXPECT_GE(paragraphs, 8);
  EXPECT_GE(horizontal, 0.8 * paragraphs);
  EXPECT_GE(found, 0.95 * lines);
  EXPECT_LE(regions, lines + lines / 20);
}


// The same paragraphs as the segmentation cuts them: the regions that the character merging made
// and the line cutting cut (steps up to the plain regions), without a region built by hand. A
// paragraph whose words the character merging does not join (the 12 pt pages, whose justified word
// spaces are wider than its reach) reaches the cutting as words and comes out as word pieces.
TEST(CorpusTextLines, ParagraphsOfTenLinesAndMoreThroughTheSegmentation) {
  int paragraphs = 0, lines = 0, found = 0, evenGap = 0;
  for (const ColumnsPage& c : ColumnsPages()) {
    const CorpusPage& cp = c.cp;
    const Truth& truth = c.truth;
    TextLineRun run(c.page(), DpiOf(cp.name));
    ASSERT_EQ(0, run.Prepare());
    ASSERT_EQ(0, run.Cut());
    run.seg.Recount();
    ASSERT_EQ(0, run.seg.Characters());
    for (const CRect& p : truth.paragraphs) {
      const std::vector<CRect> want = LinesOf(p, truth.lines);
      if (want.size() < 10) continue;
      int pageFound = 0, gaps = 0;
      for (const CRect& l : want) {
        const CRegion* best = nullptr;
        double iou = 0;
        for (int i = 0; i < run.Regions.nSize; i++) {
          const CRegion* r = run.Regions.At(i);
          if (r->attribute != CRegion::HTEXT || r->Count() == 0) continue;
          const double v = IoU(l, r->rect);
          if (v > iou) {
            iou = v;
            best = r;
          }
        }
        if (iou < 0.8) continue;
        pageFound++;
        gaps += best->nLineGap > 0;
      }
      printf("%-28s paragraph at %4d: %2zu lines, %2d cut as lines of attribute 1, %2d with a line gap\n",
             cp.name.c_str(), p.top, want.size(), pageFound, gaps);
      paragraphs++;
      lines += (int)want.size();
      found += pageFound;
      evenGap += gaps;
    }
  }
  printf("paragraphs of ten lines or more: %d, lines %d, cut as lines %d, with a line gap %d\n", paragraphs, lines,
         found, evenGap);
  EXPECT_GE(paragraphs, 12);
  // Floors at the present figures: the 9 pt paragraphs come out line by line, the 12 pt ones as words.
  EXPECT_GE(found, 70);
}

// The paragraphs in the areas that the whole segmentation hands back.
TEST(CorpusTextLines, ParagraphsAmongTheSegmentationsAreas) {
  int paragraphs = 0, found = 0;
  for (const ColumnsPage& c : ColumnsPages()) {
    CorpusPage cp = c.cp;
    const Truth& truth = c.truth;
    int io = 0;
    CArea* list = seg(cp.bits.data(), cp.width, cp.height, DpiOf(cp.name), 0, io);
    ASSERT_NE(nullptr, list) << cp.name;
    int pageFound = 0;
    for (const CRect& p : truth.paragraphs) {
      double best = 0;
      for (CArea* a = list; a; a = a->next)
        if (a->type == 2) best = std::max(best, IoU(p, CRect(a->left, a->top, a->right, a->bottom)));
      pageFound += best >= 0.7;
      if (best < 0.7)
        printf("  %s: paragraph %d %d %d %d best IoU %.2f\n", cp.name.c_str(), p.left, p.top, p.right, p.bottom, best);
    }
    DelLink(list);
    printf("%-28s paragraphs among the areas %d of %zu\n", cp.name.c_str(), pageFound, truth.paragraphs.size());
    paragraphs += (int)truth.paragraphs.size();
    found += pageFound;
  }
  printf("paragraphs among the areas: %d of %d (%.1f%%)\n", found, paragraphs, 100.0 * found / paragraphs);
  // A floor at the present figure.
  EXPECT_GE(found, 31);
}

}  // namespace
