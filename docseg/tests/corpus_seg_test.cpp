// The whole segmentation on a few corpus pages at 300 dpi and on a vertical page set with FreeType:
// text, headings, pictures and tables found as areas of their own, in reading order, every area
// inside the page; mode 2 turns the vertical page into horizontal areas only. The full corpus at
// 200, 300 and 600 dpi is scored by the benchmark.
#include <gtest/gtest.h>

#include <string>

#include "corpus_pages.h"
#include "docseg.h"
#include "seg_eval.h"
#include "title_pages.h"

namespace {

const std::string kPages = DOCSEG_TEST_PAGES;
const char kCjk[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

std::vector<segeval::Area> Segment(const CorpusPage& p, int dpi, int mode, int* io = nullptr) {
  int dir = -1;
  CArea* list = seg(const_cast<uint8_t*>(p.bits.data()), p.width, p.height, dpi, mode, dir);
  std::vector<segeval::Area> areas = segeval::AreasOf(list);
  DelLink(list);
  if (io) *io = dir;
  return areas;
}

TEST(CorpusSeg, PagesWithHeadingsFiguresAndTables) {
  segeval::Score all;
  for (const char* name : {"onecol-en-300dpi", "tables-en-300dpi"}) {
    CorpusPage p;
    ASSERT_TRUE(ReadCorpusPage(kPages + "/" + name + ".pbm.gz", &p)) << name;
    segeval::Truth t;
    ASSERT_TRUE(segeval::ReadTruth(kPages + "/" + name + ".truth", 300, &t)) << name;
    segeval::KeepRuledTables(&t, p.bits.data(), p.lineBytes, p.width, p.height);
    const std::vector<segeval::Area> areas = Segment(p, 300, 0);
    for (const segeval::Area& a : areas) {
      EXPECT_TRUE(a.box.left >= 0 && a.box.top >= 0 && a.box.right < p.width && a.box.bottom < p.height &&
                  a.box.left <= a.box.right && a.box.top <= a.box.bottom)
          << name;
    }
    const segeval::Score s = segeval::ScorePage(t, areas);
    segeval::Print(name, s);
    all.Add(s);
  }
  EXPECT_GE(all.text.Recall(), 50.0);
  EXPECT_GE(all.table.Recall(), 50.0);
  EXPECT_GT(all.Tau(), 0.5);
}

TEST(CorpusSeg, VerticalPageAndModeTwo) {
  const std::string text = ChineseTextOf("/usr/share/man/zh_CN/man1/ls.1.gz");
  ASSERT_GT(text.size(), 3000u);
  ColumnBlockPage cp;
  std::string error;
  ASSERT_TRUE(MakeColumnBlockPage(kCjk, "Noto Sans CJK SC", text, 300, 12, 2, false, &cp, &error)) << error;
  int vertical = 0, found = 0;
  const std::vector<segeval::Area> areas = Segment(cp.page, 300, 0);
  for (const segeval::Area& a : areas) vertical += a.kind == segeval::kVertical;
  for (const CRect& b : cp.blocks) found += segeval::Best(b, areas, segeval::kVertical) >= 0;
  EXPECT_GT(vertical, 0);
  EXPECT_EQ((int)cp.blocks.size(), found);
  int io = -1;
  for (const segeval::Area& a : Segment(cp.page, 300, 2, &io)) EXPECT_NE(segeval::kVertical, a.kind);
}

}  // namespace
