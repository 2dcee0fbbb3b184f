// The page scores against Debian's python3-levenshtein: the character error rate of a few read pages
// and the word error rate of a few texts, computed by both.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "eng20_engine.h"
#include "page_score.h"
#include "region_text.h"
#include "test_pages.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  return fclose(f) == 0 && ok;
}

// Levenshtein.distance over the collapsed texts, divided by the truth's length; the system's python,
// where Debian's module lives. The bytes are read as Latin-1, one character a byte as the engine's own
// count takes them: the engine's codes 0x80 to 0x9F include some that code page 1252 leaves undefined.
double PythonCer(const std::string& truth, const std::string& read) {
  const std::string dir = testing::TempDir();
  if (!WriteFile(dir + "truth.txt", truth) || !WriteFile(dir + "read.txt", read)) return -1;
  const std::string cmd =
      "/usr/bin/python3 -c \"import Levenshtein,re,sys\n"
      "t=re.sub(r'[ \\t\\n\\r]+',' ',open(sys.argv[1],encoding='latin-1').read()).strip(' ')\n"
      "r=re.sub(r'[ \\t\\n\\r]+',' ',open(sys.argv[2],encoding='latin-1').read()).strip(' ')\n"
      "print(Levenshtein.distance(t,r)/len(t))\" " + dir + "truth.txt " + dir + "read.txt";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  double cer = -1;
  if (fscanf(p, "%lf", &cer) != 1) cer = -1;
  pclose(p);
  return cer;
}

}  // namespace

TEST(Eng20PageScore, CerAgreesWithPythonLevenshtein) {
  TGlobalData* engine = nullptr;
  ENG20LangList english = {{0, 0, 0}, 0};
  ASSERT_EQ(0, MV_ENG20_Init(&engine, english));
  const char* fonts[] = {"/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf",
                         "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RI.otf"};
  for (const char* font : fonts) {
    eng20pages::RenderOptions o;
    o.fontFile = font;
    o.pageWidthPt = 420;
    o.pageHeightPt = 200;
    o.marginPt = 24;
    eng20pages::TestPage page;
    std::string error;
    ASSERT_TRUE(eng20pages::RenderTestPage(eng20pages::SampleText(1), o, &page, &error)) << error;
    const std::string read = eng20pages::ReadBlock(engine, page.bits.data(), page.width, page.height, page.block.top,
                                                   page.block.bottom, page.block.left, page.block.right);
    const std::string truth = eng20pages::PlainText(page);
    const double ours = eng20pages::CharErrorRate(truth, read), theirs = PythonCer(truth, read);
    ASSERT_GE(theirs, 0) << "python3-levenshtein";
    EXPECT_NEAR(theirs, ours, 1e-9) << font;
  }
  MV_ENG20_Term(engine);
  // Word error rates on texts of known distance: one word replaced, one dropped, in five.
  EXPECT_DOUBLE_EQ(0.4, eng20pages::WordErrorRate("the quick  brown fox jumps", "the quack brown\nfox"));
  EXPECT_DOUBLE_EQ(0.0, eng20pages::CharErrorRate(" a  b\n", "a b"));
}

// Accented letters read right: only those the alignment pairs with the same code count, whatever
// else the reading drops or adds around them (code page 1252 bytes).
TEST(Eng20PageScore, AccentedLettersCountedThroughTheAlignment) {
  struct Case {
    const char* truth;
    const char* read;
    long letters, exact;
  } cases[] = {
      {"d\xE9j\xE0 vu", "d\xE9j\xE0 vu", 2, 2},        // déjà vu
      {"d\xE9j\xE0 vu", "dej\xE0  vu", 2, 1},           // é read as e
      {"d\xE9j\xE0 vu", "xd\xE9ja", 2, 1},              // a letter inserted before, à read as a
      {"Stra\xDF" "e \xFC" "ber", "Strasse uber", 1, 0},  // ß is not an accented letter
      {"\xC6 \xD7 \x9F", "\xC6 \xD7 \x9F", 1, 1},  // Æ and × are not, Ÿ is
      {"\xF6", "", 1, 0},
      {"plain", "plan", 0, 0},
  };
  for (const Case& c : cases) {
    const eng20pages::AccentedCount n = eng20pages::AccentedLettersRead(c.truth, c.read);
    EXPECT_EQ(c.letters, n.letters) << c.truth;
    EXPECT_EQ(c.exact, n.exact) << c.truth << " / " << c.read;
  }
}

// Each stretch of differences counts once, under the kind of error it shows (code page 1252 bytes).
TEST(Eng20PageScore, ErrorKindsOfAReading) {
  struct Case {
    const char* truth;
    const char* read;
    long spaceInside, spaceLost, pairAsOne, digitLetter, mark, accent, other;
  } cases[] = {
      {"install the server", "install the server", 0, 0, 0, 0, 0, 0, 0},
      {"install it", "in stall it", 1, 0, 0, 0, 0, 0, 0},
      {"of the", "ofthe", 0, 1, 0, 0, 0, 0, 0},
      {"install the server", "instaH the sewer", 0, 0, 2, 0, 0, 0, 0},
      {"x11 (1)", "xll (l)", 0, 0, 0, 2, 0, 0, 0},  // the two l's of x11 differ as one stretch
      {"\x93" "Debian\x94 \x96 free", "\"Debian\" - free", 0, 0, 0, 0, 3, 0, 0},
      {"\xEEle int\xE9rieure", "Ue interieure", 0, 0, 0, 0, 0, 2, 0},  // île -> Ue: the accent lost with the l
      {"plain", "plan", 0, 0, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const eng20pages::ErrorKinds k = eng20pages::CountErrorKinds(c.truth, c.read);
    SCOPED_TRACE(c.read);
    EXPECT_EQ(c.spaceInside, k.spaceInside);
    EXPECT_EQ(c.spaceLost, k.spaceLost);
    EXPECT_EQ(c.pairAsOne, k.pairAsOne);
    EXPECT_EQ(c.digitLetter, k.digitLetter);
    EXPECT_EQ(c.mark, k.mark);
    EXPECT_EQ(c.accent, k.accent);
    EXPECT_EQ(c.other, k.other);
  }
}
