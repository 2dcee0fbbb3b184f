// Titles, vertical column blocks and the discrete passes on pages set with FreeType: headings at
// 1.5, 2 and 2.5 times the body size over paragraphs with footnote marks, short numbers and a page
// number (Latin text of the GPL in DejaVu Serif), and vertical Chinese pages of one to three column
// blocks under a heading column (manpages-zh and the Debian reference in Noto Sans CJK SC and TC),
// the same text also set horizontally. Each page runs through the text steps of the segmentation.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "textline_harness.h"
#include "title_pages.h"

namespace {

const char kSerif[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const char kCjk[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// The live region of the list best matching want, or -1 below 0.7.
int Match(const CRect& want, const CRegionArray& got) {
  int best = -1;
  double iou = 0.7;
  for (int i = 0; i < got.nSize; i++)
    if (got.At(i)->Count() > 0 && IoU(want, got.At(i)->rect) >= iou) {
      iou = IoU(want, got.At(i)->rect);
      best = i;
    }
  return best;
}

const CRegion* Holding(tagPOINT p, const CRegionArray& list) {
  for (int i = 0; i < list.nSize; i++)
    if (list.At(i)->Count() > 0 && list.At(i)->rect.PtInRect(p)) return list.At(i);
  return nullptr;
}

Page PageOf(const CorpusPage& cp) {
  Page page(cp.width, cp.height);
  page.bits = cp.bits;
  return page;
}

TEST(CorpusTitles, HeadingsMarksAndPageNumbers) {
  const std::vector<std::string> words = WordsOf("/usr/share/common-licenses/GPL-3");
  ASSERT_GT(words.size(), 1000u);
  int big = 0, bigOwn = 0, small = 0, smallOwn = 0, marks = 0, marksIn = 0, numbers = 0, numbersOwn = 0;
  for (int pt : {10, 12}) {
    for (size_t start : {0, 400}) {
      HeadingPage hp;
      std::string error;
      std::vector<std::string> text(words.begin() + start, words.end());
      ASSERT_TRUE(MakeHeadingPage(kSerif, text, 300, pt, &hp, &error)) << error;
      TextLineRun run(PageOf(hp.page), 300);
      ASSERT_EQ(0, run.PrepareLines()) << hp.page.name;
      ASSERT_EQ(0, run.Cluster()) << hp.page.name;
      ASSERT_EQ(0, run.Finish()) << hp.page.name;
      EXPECT_GT(run.titlesPicked, 0) << hp.page.name;
      for (const Heading& h : hp.headings) {
        // A region of its own: it matches the heading and holds no paragraph's centre.
        const int m = Match(h.box, run.HList);
        bool own = m >= 0;
        for (const CRect& p : hp.paragraphs) own = own && !run.HList.At(m)->rect.PtInRect(p.CenterPoint());
        (h.scale >= 2 ? big : small)++;
        (h.scale >= 2 ? bigOwn : smallOwn) += own;
      }
      for (const Mark& k : hp.marks) {
        const CRegion* r = Holding(k.box.CenterPoint(), run.HList);
        marks++;
        marksIn += r && r->rect.PtInRect(k.line.CenterPoint());
      }
      numbers++;
      numbersOwn += Match(hp.pageNumber, run.HList) >= 0;
    }
  }
  printf("headings at 2x and more: %d of %d regions of their own; at 1.5x: %d of %d\n", bigOwn, big, smallOwn, small);
  printf("marks and short numbers in their line: %d of %d; page numbers alone: %d of %d\n", marksIn, marks,
         numbersOwn, numbers);
  EXPECT_GE(bigOwn * 10, big * 9);
  EXPECT_GE(marksIn * 10, marks * 9);
  EXPECT_EQ(numbers, numbersOwn);
}

struct Source {
  const char* family;
  const char* path;
};

TEST(CorpusTitles, VerticalColumnBlocks) {
  const Source sources[] = {{"Noto Sans CJK SC", "/usr/share/man/zh_CN/man1/ls.1.gz"},
                            {"Noto Sans CJK TC", "/usr/share/doc/debian-reference-zh-tw/docs/ch02.zh-tw.html"}};
  int blocks = 0, found = 0, ordered = 0, pages = 0, headings = 0, hBlocks = 0, hFound = 0;
  for (const Source& src : sources) {
    const std::string text = ChineseTextOf(src.path);
    ASSERT_GT(text.size(), 3000u) << src.path;
    // 10, 12 and 14 points with one, two and three blocks.
    for (int n = 1; n <= 3; n++) {
      const int pt = 8 + 2 * n;
      {
        for (bool horizontal : {false, true}) {
          ColumnBlockPage cp;
          std::string error;
          ASSERT_TRUE(MakeColumnBlockPage(kCjk, src.family, text, 300, pt, n, horizontal, &cp, &error)) << error;
          TextLineRun run(PageOf(cp.page), 300);
          ASSERT_EQ(0, run.PrepareLines()) << cp.page.name;
          ASSERT_EQ(0, run.Cluster()) << cp.page.name;
          ASSERT_EQ(0, run.Finish()) << cp.page.name;
          if (horizontal) {
            for (const CRect& b : cp.blocks) {
              hBlocks++;
              hFound += Match(b, run.HList) >= 0;
            }
            continue;
          }
          pages++;
          ASSERT_EQ(0, run.VList.RectOrder(2));
          int previous = -1;
          bool inOrder = true;
          for (const CRect& b : cp.blocks) {
            const int m = Match(b, run.VList);
            blocks++;
            found += m >= 0;
            if (m >= 0) {
              inOrder = inOrder && m > previous;
              previous = m;
            }
          }
          ordered += inOrder;
          // The heading column goes through the titles (cut, clustered and handed back whole).
          headings += Match(cp.heading, run.VList) >= 0 && run.titlesBack > 0;
        }
      }
    }
  }
  printf("vertical blocks found: %d of %d; pages in right-to-left order: %d of %d; heading columns: %d of %d\n",
         found, blocks, ordered, pages, headings, pages);
  printf("the same text set horizontally: %d of %d blocks\n", hFound, hBlocks);
  EXPECT_GE(found * 10, blocks * 9);
  EXPECT_EQ(pages, ordered);
  EXPECT_GE(headings * 10, pages * 9);
  EXPECT_GE(hFound * 10, hBlocks * 9);
}

}  // namespace
