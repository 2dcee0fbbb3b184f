// The corpus guard of the Western engine: the handful of corpus pages of the page set, read again and
// held to the character error rates recorded in the page baseline (bench/eng20_eval/baseline.txt,
// written by eng20_eval beside tesseract's figures). A page may not get worse by more than 0.2 points.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "eng20_engine.h"
#include "page_score.h"
#include "page_set.h"
#include "region_text.h"

using namespace eng20pages;

TEST(Eng20Corpus, PagesKeepTheirBaseline) {
  std::ifstream in(ENG20_BASELINE);
  ASSERT_TRUE(in) << ENG20_BASELINE;
  std::map<std::string, double> recorded;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ss(line);
    std::string tag, name;
    double cer = 0;
    if (ss >> tag >> name >> cer && tag == "corpus") recorded[name] = cer;
  }
  ASSERT_EQ(CorpusPages().size(), recorded.size());
  TGlobalData* engine = nullptr;
  ENG20LangList english = {{0, 0, 0}, 0};
  ASSERT_EQ(0, MV_ENG20_Init(&engine, english));
  for (const CorpusPage& c : CorpusPages()) {
    SCOPED_TRACE(c.Name());
    TestPage page;
    std::string error;
    ASSERT_TRUE(RenderCorpusPage(c, &page, &error)) << error;
    const std::string read = ReadBlock(engine, page.bits.data(), page.width, page.height, page.block.top,
                                       page.block.bottom, page.block.left, page.block.right);
    const double cer = 100 * CharErrorRate(PlainText(page), read);
    printf("%s: CER %.2f %% (baseline %.2f %%)\n", c.Name().c_str(), cer, recorded[c.Name()]);
    EXPECT_LE(cer, recorded[c.Name()] + 0.2);
  }
  MV_ENG20_Term(engine);
}
