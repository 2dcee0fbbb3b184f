// English pages read end to end by the Western engine: rendered in faces no model was trained on,
// read through the page entry point and compared with their truth.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <string>
#include <vector>

#include "eng20_engine.h"
#include "page_score.h"
#include "page_set.h"
#include "word_recognition.h"
#include "region_text.h"
#include "test_pages.h"

using eng20pages::RenderOptions;
using eng20pages::TestPage;

namespace {

const char* kCarlito = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";

RenderOptions TextOptions(const char* font, double size, double heightPt, const std::vector<std::string>& languages) {
  RenderOptions o;
  o.languages = languages;
  o.fontFile = font;
  o.pointSize = size;
  o.dpi = 300;
  o.pageWidthPt = 420;
  o.pageHeightPt = heightPt;
  o.marginPt = 24;
  return o;
}

TestPage RenderText(const std::string& text, const char* font = kCarlito, double size = 12, double heightPt = 300,
                    const std::vector<std::string>& languages = {"en"}) {
  const RenderOptions o = TextOptions(font, size, heightPt, languages);
  TestPage page;
  std::string error;
  EXPECT_TRUE(eng20pages::RenderTestPage(text, o, &page, &error)) << error;
  return page;
}

TestPage Render(const char* font, double size, int paragraphs) {
  return RenderText(eng20pages::SampleText(paragraphs), font, size);
}

// Progress values and cancel answers of one call; the callbacks take no context, so they live here.
std::vector<int> g_progress;
int g_cancelCalls = 0, g_cancelFrom = 1 << 30;
int RecordProgress(int percent) {
  g_progress.push_back(percent);
  return 0;
}
int CancelLater() { return ++g_cancelCalls >= g_cancelFrom ? 1 : 0; }
void ResetCallbacks(int cancelFrom) {
  g_progress.clear();
  g_cancelCalls = 0;
  g_cancelFrom = cancelFrom;
}

int CountLines(const _regioninfo* r) {
  int n = 0;
  for (; r; r = r->next)
    for (const _lineinfo* l = r->lines; l; l = l->next) ++n;
  return n;
}

_recblock BlockOf(const TestPage& page) {
  _recblock b;
  b.box = {(int16_t)page.block.top, (int16_t)page.block.bottom, (int16_t)page.block.left, (int16_t)page.block.right};
  b.next = nullptr;
  return b;
}

using Engine = eng20pages::EnglishEngine;

// Each of `words` (code page 1252) comes out whole, with its exact codes, as a word of the block's reading.
void ExpectWords(TGlobalData* g, TestPage& page, const std::vector<const char*>& words) {
  const std::string read = eng20pages::ReadBlock(g, page.bits.data(), page.width, page.height, page.block.top,
                                                 page.block.bottom, page.block.left, page.block.right);
  const std::vector<std::string> got = eng20pages::Words(read);
  for (const char* w : words)
    EXPECT_NE(got.end(), std::find(got.begin(), got.end(), std::string(w))) << w << " in \"" << read << "\"";
}

}  // namespace

TEST(Eng20Recognition, RenderedEnglishPageReadsAsItsText) {
  const char* fonts[] = {"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
                         "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf"};
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const char* font : fonts) {
    TestPage page = Render(font, 12, 2);
    _recblock block = BlockOf(page);
    _regioninfo* regions = MV_ENG20_RECOGIMG_ENGSTR(e.g, page.bits.data(), page.width, page.height, &block, nullptr,
                                                    nullptr);
    ASSERT_NE(nullptr, regions) << font;
    const std::string read = eng20pages::RegionsText(regions);
    const std::string truth = eng20pages::PlainText(page);
    const double cer = eng20pages::CharErrorRate(truth, read);
    printf("%s: CER %.2f %%\n%s\n", font, 100 * cer, read.c_str());
    EXPECT_LT(cer, 0.25) << read;
    MV_ENG20_FREERGNINFO_ENGSTR(regions);
  }
}

// Short lines whose words are read one by one: each word of `words` (code page 1252) must come out
// whole, with its exact codes, as a word of the reading (the line around it may differ).
TEST(Eng20Recognition, SmallLinesKeepTheirWords) {
  const std::string noto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                    termes = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf",
                    mono = "/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf",
                    sloped = "/usr/share/fonts/truetype/noto/NotoSans-Italic.ttf",
                    libertine = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf",
                    serif = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc";
  const std::string caladea = "/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf",
                    carlitoItalic = "/usr/share/fonts/truetype/crosextra/Carlito-Italic.ttf",
                    notoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                    typewriter = "/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf";
  const std::vector<std::string> plain = {"en"}, typeset = {"en", "marks"};
  struct Case {
    const char* name;
    std::string font;
    double size;
    std::vector<std::string> languages;
    const char* text;  // UTF-8
    std::vector<const char*> words;
  } cases[] = {
      // The stem-to-stem gaps of a r, u r, a m are set wider than the line's other letter gaps but
      // remain letter gaps.
      {"stem pairs", noto, 12, plain, "The Software and its source are free software, like any program you make sure of.",
       {"Software", "source", "software,", "program", "sure"}},
      // At 10 pt the same face sets its stem pairs as wide as its narrowest spaces, and an 'r' before a
      // 't' narrows a space to a letter gap: the words on either side settle the break.
      {"loose sans", noto, 10, plain,
       "the GNU General Public License for the program, or the Source of a library under which you make it",
       {"Public", "or", "Source", "program,", "library"}},
      {"loose sans pairs", noto, 10, plain, "as a free program could make it; of the software, including all its parts.",
       {"program", "software,", "parts."}},
      // Letters set close enough to be read as one: two l's as an 'H' without a bar, the arm of an 'r'
      // meeting a 'v' as a 'w' with a straight left stem, 'ry' and 'ty' as a 'W' with a tail.
      {"touching pairs serif", caladea, 10, plain, "You install the server; it will run very well.", {"install", "server;"}},
      {"touching pairs sans", notoSans, 10, plain, "You shall install all of it; it will run very well, with security.",
       {"shall", "install", "all", "will", "very", "security."}},
      // The "fi" ligature of a sans face at 12 pt joins the i's dot to the f's hook; the stem left of the
      // i came back as an 'o'.
      {"fi ligature", "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 12, plain,
       "Search the files for definitions of the defined file.", {"files", "definitions", "defined", "file."}},
      // The same face joins "ft" and "tt" by one bar; the piece matches the "ff" class. A real "ff" stays.
      {"ft and tt ligatures", "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 12, plain,
       "The software was attached after the offer to submit it.", {"software", "attached", "after", "offer", "submit"}},
      {"tt ligature", "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 10, plain,
       "It was attached and permitted, then submitted as written.", {"attached", "permitted,", "submitted", "written."}},
      // An i between small letters read as a bracket; its dot stands apart above it, a bracket has none.
      {"i as a bracket, sans", "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 12, plain,
       "The section (possibly with a wish) of the claim(s) is here.", {"section", "(possibly", "wish)", "claim(s)"}},
      {"i as a bracket, typewriter", "/usr/share/texmf/fonts/opentype/public/lm/lmmonolt10-regular.otf", 10, plain,
       "as you wish), in that section) of the equivalent) work", {"wish),", "section)", "equivalent)"}},
      // A sloped sans 'l' at 10 pt matches an 'i''s template best; it has no dot apart.
      {"sloped l without a dot", carlitoItalic, 10, plain, "The Preamble of the Holder is a semblance of it.",
       {"Preamble", "Holder", "semblance"}},
      // The footed 'r' of a fixed-pitch face came back as an 'i' with no dot, and the barred 'f' of another
      // as a pound sign; the right letter is among the candidates.
      {"fixed-pitch r", mono, 12, plain, "or the owner", {"or", "owner"}},
      // Read as a capital I standing small, the same r became a final 'i' before that rule could look:
      // its top serif reaches as far left as its foot.
      {"fixed-pitch r made small", mono, 12, plain, "the copyright owner or entity authorized by", {"or", "owner"}},
      {"fixed-pitch r made small, direct", mono, 12, plain, "the power, direct or indirect, to cause the", {"or"}},
      {"fixed-pitch r made small, more", mono, 12, plain, "fifty percent (50%) or more of the", {"or"}},
      {"fixed-pitch f", "/usr/share/fonts/opentype/linux-libertine/LinLibertine_M.otf", 12, plain,
       "of the form for software", {"of", "form", "for", "software"}},
      // The barred f read as a pound sign twice in a word, or beside the face's l read as a capital I,
      // or within brackets and quotes.
      {"fixed-pitch f, with more", "/usr/share/fonts/opentype/linux-libertine/LinLibertine_M.otf", 12, plain,
       "The files of the offer (if any) differ from the \"fee\".", {"files", "offer", "(if", "differ", "\"fee\"."}},
      // A sloped serif 'm' at 12 pt matches the "rn" class best.
      {"sloped m", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-italic.otf", 12, plain,
       "mean terms document may made name, common communication",
       {"mean", "terms", "document", "may", "made", "name,", "common", "communication"}},
      // A geometric sans sets its 't' as tall as its ascenders; without an f's hook at its top it is no 'f'.
      {"tall t", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-italic.otf", 10, plain,
       "the terms and conditions of it, to the total date", {"terms", "conditions", "to", "date"}},
      // A sloped serif 'y' with a curled tail matches the g's templates; its top is open between its arms.
      {"sloped y", "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-italic.otf", 10, plain,
       "for any copyright, they go", {"any", "copyright,", "they", "go"}},
      {"touching pairs sloped", carlitoItalic, 10, plain, "You shall install all the files; it will tell you.",
       {"shall", "install", "all", "will", "tell"}},
      // An italic a whose stem joins its bowl by hairlines reads poorly whole; cut through the
      // hairlines, its bowl read as a 'c' and its stem as an 'l', or joined to the letter after it.
      {"italic a", "/usr/share/fonts/opentype/urw-base35/P052-Italic.otf", 10, plain,
       "a data that can be a name of a part", {"a", "data", "that", "can", "name", "part"}},
      // The two bars of an '=' are strokes of one width, one over the other: neither is a mark over the
      // other to be dropped.
      {"equals sign", termes, 10, plain, "Type rm --interactive=once a=rwx --mode=MODE now.",
       {"--interactive=once", "a=rwx", "--mode=MODE"}},
      // A manual page's section after its name, on a line without the l's the width of a one is
      // measured against.
      {"section after a name", termes, 10, plain, "See tac(1) and shred(1) now.", {"tac(1)", "shred(1)"}},
      // A hyphen before a stem, apart from it, is no '4': a 4 is one stroke.
      {"hyphen before a stem", termes, 10, plain, "Use rm -I or First-In now.", {"-I", "First-In"}},
      // An address holds no space, and its scheme is spelt as printed (the t's of "http" read as f's).
      {"addresses", "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 10, plain,
       "See https://www.debian.org/doc/ and http://fsf.org/ or www.gnu.org/licenses/ now.",
       {"https://www.debian.org/doc/", "http://fsf.org/", "www.gnu.org/licenses/"}},
      // At 12 pt the templates take the 'V' of a Times face for a 'Y'; its arms still part low down.
      {"large V", termes, 12, plain, "Version 2.1 of the Standard Version, YOUR Yes, VERY, You Yet",
       {"Version", "Version,", "YOUR", "Yes,", "VERY,", "You", "Yet"}},
      // A fixed-pitch line: the blank that a narrow letter leaves in its cell is no space.
      {"fixed pitch", mono, 12, plain,
       "Each \"Contributor\" of the files. See claim(s), \"License\" and Definitions.",
       {"\"Contributor\"", "files.", "claim(s),", "\"License\"", "Definitions."}},
      // So is a typewriter face whose glyphs the templates hold mostly as proportional ones.
      {"fixed pitch, typewriter face", typewriter, 10, plain, "fee below). thereof. wish), others. Software; now",
       {"below).", "thereof.", "wish),", "others.", "Software;"}},
      // Its hyphens are as wide as its x-height, as a proportional face's dashes are; narrower than a
      // cell, they stay hyphens.
      {"typewriter hyphens", typewriter, 10, plain, "a non-free and more-or-less program--to see",
       {"non-free", "more-or-less", "program--to"}},
      // Typographic quotes and dashes leave as their code page 1252 codes...
      {"typographic marks", termes, 10, typeset, "Search for \u201CDebian\u201D \u2013 it\u2019s free \u2014 for all.",
       {"\x93" "Debian\x94", "\x96", "it\x92s", "\x97"}},
      // An opening quote close to the hook of an 'f' came back with it as an "ff" ligature or as a
      // letter of its own; its strokes float above the x-height, as no letter's ink does.
      {"quote before f", termes, 10, typeset, "Search for \u201CDebian\u201D and it\u2019s \u2018free\u2019 for all.",
       {"\x93" "Debian\x94", "it\x92s", "\x91" "free\x92"}},
      {"quote before f, Noto Serif", serif, 10, typeset, "Search for \u201CDebian\u201D and it\u2019s \u2018free\u2019 for all.",
       {"\x93" "Debian\x94", "\x91" "free\x92"}},
      // A page that opens its quotes with the closing mark (as the Debian manuals do) has no opening
      // shape to measure its marks against; at 10 pt the curl of a Times or Libertine mark is lost in
      // the pixels, its thin tail under the head still turns left.
      {"closing marks alone", termes, 10, typeset, "Set \u201Dnoatime\u201D and it\u2019s done.",
       {"\x94noatime\x94", "it\x92s"}},
      {"closing marks alone, Libertine", libertine, 10, typeset, "Set \u201Dnoatime\u201D and it\u2019s done.",
       {"\x94noatime\x94", "it\x92s"}},
      // A sans mark at 10 pt is as thick down its tail as under its head and hardly curls; its tail's
      // end still steps back left, as the foot of its straight wedge does not.
      {"closing marks alone, sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 10, typeset,
       "Set \u201Dnoatime\u201D and it\u2019s done.", {"\x94noatime\x94", "it\x92s"}},
      // The straight quotes of a serif face are wedges that narrow about their middle.
      {"straight wedges", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 10, typeset,
       "Set \"noatime\" and it's done.", {"\"noatime\"", "it's"}},
      {"straight wedges, sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 10, typeset,
       "Set \"noatime\" and it's done.", {"\"noatime\"", "it's"}},
      // A tilde of a small serif face is a flat wave, no dash.
      {"tilde", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 10, typeset,
       "Run cd ~/bin and see \u2013 it\u2019s there.", {"~/bin", "\x96"}},
      // ...and so does the bullet of a list item...
      {"bullet", termes, 10, typeset, "\u2022 Install the package first and then read its manual.", {"\x95", "Install"}},
      // ...straight ones as ASCII, also on a line that holds typographic ones.
      {"straight quotes", mono, 10, typeset, "Type \"dpkg -l\" in \u201Cthe shell\u201D now",
       {"\"dpkg", "-l\"", "\x93the", "shell\x94"}},
      // The commas of a sloped face are round enough for the templates to take them for periods; they
      // stay commas by their height and their tail below the baseline.
      {"sloped commas", sloped, 12, plain, "One, two, three, and four, five, six, seven and eight, nine. Ten, eleven.",
       {"One,", "two,", "three,", "nine.", "eleven."}},
      // A sloped serif face's commas match the period's template so closely that the comma is not even a
      // candidate; their tails below the baseline tell.
      {"sloped serif commas", "/usr/share/fonts/truetype/crosextra/Caladea-Italic.ttf", 10, plain,
       "USE, control, by the form, of it, and so.", {"USE,", "control,", "form,", "it,", "so."}},
      // A sloped serif one has a flag and a foot that the templates take for a bracket's arms.
      {"sloped one", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-italic.otf", 10, plain,
       "1. Definitions in 1999 and 2.1 of 11 now", {"1.", "1999", "2.1", "11"}},
      // At 12 pt the templates offer no one at all for it, and section numbers read "].].".
      {"sloped one at 12 pt", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-italic.otf", 12, plain,
       "1. Definitions 1.1. \"Contributor\" means each one, as in Section 2.1, or 1.2. of it.",
       {"1.", "1.1.", "2.1,", "1.2."}},
      // The one and the period of a numbered line stand apart; together they look like an 'L'.
      {"numbered line", libertine, 12, plain, "1. Definitions. 1.6. Larger Work. 1.9. Modifications.",
       {"1.", "1.6.", "1.9."}},
      // A sloped serif face's one and its point were kept as one piece read as the one ("12." for "1.2.").
      {"numbered line, sloped", "/usr/share/fonts/truetype/crosextra/Caladea-Italic.ttf", 12, plain,
       "1. Definitions 1.2. Version 1.3. Contribution 1.10. Larger", {"1.", "1.2.", "1.3.", "1.10."}},
      // A one among letters, shorter than the line's ascenders and wide with its flag and foot, stays a
      // digit although the templates rank it after the 'l'.
      {"one among letters", serif, 10, plain, "See x11 and (1) at 1.1 or all the hold now.",
       {"x11", "(1)", "1.1", "all", "hold"}},
      // Where the one stands as tall as the ascenders (Times) or the templates rank it first, its flag
      // still makes it wider than the l's of its line.
      {"one as tall as l", termes, 10, plain, "See x11 and (1) at 1.1 or all the hold now; we will tell all.",
       {"x11", "(1)", "1.1", "all", "hold", "will", "tell"}},
      // Ones the templates rank as 'l' can outnumber the line's l's; the l's of words the word list
      // knows set the width they are measured against.
      {"ones outnumber the l's", termes, 10, plain, "Set x11 and 11 or 1.1 and 11.1 at (1); we will hold all.",
       {"x11", "11", "1.1", "11.1", "(1);", "will", "hold"}},
      {"one read first", "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 10, plain,
       "See x11 and (1) at 1.1 or all the hold now; we will tell all.", {"x11", "(1)", "1.1", "all", "will"}},
      // The commands ln and ls keep their small l where the face sets it apart from the capital I;
      // the words In, Is and It keep their capital.
      {"ln and ls in Times", termes, 10, plain, "Use ln to link and ls to list. In short, It is so. Is it? Call lt.",
       {"ln", "ls", "In", "It", "Is", "lt."}},
      {"ln and ls in a serif", caladea, 10, plain, "Use ln to link and ls to list. In short, It is so. Is it?",
       {"ln", "ls", "In", "It", "Is"}},
      {"ln and ls in a sans", notoSans, 10, plain, "Use ln to link and ls to list. In short, It is so. Is it?",
       {"In", "It", "Is"}},
      // Where the two are one stroke, an option after the word tells the command.
      {"ls and ln before options, sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 10,
       typeset, "Use \u201Dls -l\u201D to list, ln -s to link. Is it so? In short, Is -5 less?",
       {"\x94ls", "ln", "Is", "In"}},
      // A typewriter face's l has a flag and a foot that its I has not: the templates rank the I far
      // behind, and the command keeps its l.
      {"ls in a typewriter face", "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", 10, plain,
       "Run ls now. It is so.", {"ls", "It"}},
      {"ls in a sans typewriter face", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 10, plain,
       "Run ls now. It is so.", {"ls", "It"}},
  };
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPage page = RenderText(c.text, c.font.c_str(), c.size, 80, c.languages);
    ExpectWords(e.g, page, c.words);
  }
}

// The hook of an f reaches over the space after it ("of the"): the blank between the f's bar and the
// t's is a space's, though their boxes stand as close as letters. A page of the set in a sans face at
// 12 pt, whose spacing the line's other gaps settle.
TEST(Eng20Recognition, HookOfAnFOverASpace) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  eng20pages::Face sans;
  for (const eng20pages::Face& f : eng20pages::ValidationFaces())
    if (f.name == "NotoSans") sans = f;
  ASSERT_FALSE(sans.file.empty());
  const std::string text = eng20pages::TextSlice(eng20pages::LicenseText("Artistic"), 0, 4000);
  ASSERT_FALSE(text.empty());
  TestPage page;
  std::string error;
  ASSERT_TRUE(eng20pages::RenderSetPage(text, sans, 12, 1, &page, &error)) << error;
  const std::string read = eng20pages::ReadBlock(e.g, page.bits.data(), page.width, page.height, page.block.top,
                                                 page.block.bottom, page.block.left, page.block.right);
  const std::vector<std::string> got = eng20pages::Words(read), truth = eng20pages::Words(eng20pages::PlainText(page));
  EXPECT_EQ(0, std::count(got.begin(), got.end(), std::string("ofthe"))) << read;
  EXPECT_EQ(std::count(truth.begin(), truth.end(), std::string("of")), std::count(got.begin(), got.end(), std::string("of")));
}

// The specks of a scan, a pixel or two of ink on the paper between words and lines, are no periods:
// no word of the reading is punctuation that the text does not hold; nor is a piece broken off a letter.
TEST(Eng20Recognition, SpecksOfAScanAreNoPeriods) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  const std::string text = eng20pages::SampleText(1);
  const std::vector<std::string> truthWords = eng20pages::Words(text);
  for (double size : {8.0, 10.0, 12.0}) {
    SCOPED_TRACE(size);
    RenderOptions o = TextOptions(kCarlito, size, 300, {"en"});
    o.seed = 3;
    o.threshold = 112;
    o.blur = 0.6;
    o.speckle = 0.0015;
    TestPage page;
    std::string error;
    ASSERT_TRUE(eng20pages::RenderTestPage(text, o, &page, &error)) << error;
    const std::string read = eng20pages::ReadBlock(e.g, page.bits.data(), page.width, page.height, page.block.top,
                                                   page.block.bottom, page.block.left, page.block.right);
    int stray = 0;
    for (const std::string& w : eng20pages::Words(read))
      if (w.find_first_not_of(".,:;'`") == std::string::npos &&
          std::find(truthWords.begin(), truthWords.end(), w) == truthWords.end())
        ++stray;
    EXPECT_EQ(0, stray) << read;
  }
  // The period of a sans with a large x-height is a sixth of it at 10 pt, and stays.
  TestPage sans = RenderText("See a. b. and c. at the end. Then a, b, c; go.",
                             "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 10, 80);
  ExpectWords(e.g, sans, {"a.", "b.", "c.", "end.", "a,", "c;", "go."});
  // The tail of a sloped 's' that a scan's threshold broke off is no period before the rest of it.
  RenderOptions o = TextOptions("/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-italic.otf", 10, 80,
                                {"en"});
  o.threshold = 128;
  o.blur = 0.6;
  TestPage page;
  std::string error;
  ASSERT_TRUE(eng20pages::RenderTestPage("1. Definitions. \"License\" shall mean the terms and conditions for use, systems", o,
                                         &page, &error))
      << error;
  ExpectWords(e.g, page, {"systems"});
}

namespace {

// A wide line of a plain-text heading and its run of marks; turned by `rotation` degrees (not 0), it is a
// scanned copy: blurred and speckled with the given seed.
RenderOptions RunOfMarksOptions(const char* font, double size, int seed, double rotation) {
  RenderOptions o = TextOptions(font, size, 120, {"en"});
  o.pageWidthPt = 560;
  if (rotation != 0) {
    o.seed = seed;
    o.threshold = 128;
    o.blur = 0.6;
    o.speckle = 0.0015;
    o.rotation = rotation;
  }
  return o;
}

}  // namespace

// A run of '=' or '-' typed after a heading, as plain-text licences underline their titles, comes out
// whole on its line: where a column band holds nothing else at its height the thin bars are no rule to
// drop, the lower bar of an '=' is no underline, the run's equal gaps are no word spaces, and a run of
// more dashes than an unread stretch may hold is still read.
TEST(Eng20Recognition, TypedRunsOfMarksStayWhole) {
  const std::string libertine = "/usr/share/fonts/opentype/linux-libertine/";
  const std::string title = "Mozilla Public License Version 2.0 ==================================\n"
                            "1. Definitions --------------\n";
  const std::string grants = "2. License Grants and Conditions --------------------------------\n2.1. Grants\n";
  struct Case {
    std::string font;
    double size;
    const std::string& text;
    double rotation;  // a scanned copy: turned, blurred and speckled
    std::vector<const char*> words;
  } cases[] = {
      {libertine + "LinLibertine_R.otf", 10, title, 0,
       {"Mozilla", "Public", "License", "Version", "2.0", "==================================", "Definitions",
        "--------------"}},
      {libertine + "LinLibertine_R.otf", 12, title, 0, {"Version", "2.0", "==================================", "--------------"}},
      {libertine + "LinLibertine_RI.otf", 10, grants, 0, {"Conditions", "--------------------------------"}},
      // An '=' as wide as two narrow letters, its bars six rows apart and one a row thicker.
      {"/usr/share/fonts/truetype/crosextra/Caladea-Italic.ttf", 12, title, 0,
       {"Version", "2.0", "==================================", "--------------"}},
      {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 10, title, -0.8,
       {"Version", "==================================", "--------------"}},
  };
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font + " " + std::to_string(c.size) + " " + std::to_string(c.rotation));
    const RenderOptions o = RunOfMarksOptions(c.font.c_str(), c.size, 29, c.rotation);
    TestPage page;
    std::string error;
    ASSERT_TRUE(eng20pages::RenderTestPage(c.text, o, &page, &error)) << error;
    ExpectWords(e.g, page, c.words);
  }
}

// Accented vowels leave with the code of the mark printed on them, and the letters around keep theirs.
TEST(Eng20Recognition, AccentedVowelsKeepTheirMark) {
  struct Case {
    const char* name;
    int language;
    const char* font;
    double size;
    std::vector<std::string> languages;
    const char* text;  // UTF-8
    std::vector<const char*> words;  // code page 1252
  } cases[] = {
      // In a sloped face the stem and acute of an 'i', joined, come out of the templates a few points
      // nearer a dotted 'i'; the acute's lean keeps the accented code.
      {"sloped acute on i", 111, "/usr/share/fonts/truetype/crosextra/Caladea-Italic.ttf", 12, {"en", "pt"},
       "Os s\u00EDmbolos de sa\u00EDda e o n\u00EDvel da minha vida.",
       {"s\xEDmbolos", "sa\xED" "da", "n\xEDvel", "minha", "vida."}},
      // The apostrophe beside the top of an 'l' came back with it as an accented vowel: the piece has
      // the l's stem and no bowl below the mark.
      {"apostrophe after l", 103, "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf", 10,
       {"en", "fr"}, "Sur l'\u00EEle, la fa\u00E7ade int\u00E9rieure de l'\u00E9glise est \u00E9clair\u00E9e.",
       {"l'\xEEle,", "fa\xE7" "ade", "int\xE9rieure", "l'\xE9glise", "\xE9" "clair\xE9" "e."}},
      // Dutch stresses with an acute that its letters lack; the nearest class has a diaeresis, which
      // the single leaning mark is not.
      {"Dutch acute", 110, "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 10, {"en", "nl", "es", "de"},
       "Maak \u00E9\u00E9n kopie v\u00F3\u00F3r de zaak, Zo\u00EB en Belgi\u00EB.",
       {"\xE9\xE9n", "v\xF3\xF3r", "Zo\xEB", "Belgi\xEB."}},
      // A sloped paren touching the one after it lies nearest an O with a diaeresis, which has its
      // dots apart from the letter; the letters with a mark keep it.
      {"paren and one are no O-diaeresis", 104, "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RI.otf", 10,
       {"en", "de"}, "RM(1) Benutzerbefehle RM(1)\nSiehe shred(1) oder CAT(1) hier, m\u00FCssen \u00FCber",
       {"RM(1)", "CAT(1)", "m\xFC" "ssen", "\xFC" "ber"}},
      // The italic a of a face read with Spanish: the clusters of the accented letters hold as many
      // templates as the English ones, so that the a's own clusters are still compared.
      {"italic a beside Spanish accents", 105, "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RI.otf", 11,
       {"en", "es"}, "La primera p\u00E1gina del usuario arbitrario a\u00F1ade c\u00F3mo.",
       {"primera", "p\xE1gina", "arbitrario", "a\xF1" "ade", "c\xF3mo."}},
      // A face that sets the acute onto its capital O: the close match keeps its mark.
      {"acute touching a capital", 105, "/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf", 12, {"en", "es"},
       "[OPCI\u00D3N] \u00D3rdenes de la OPCI\u00D3N.", {"[OPCI\xD3N]", "\xD3rdenes", "OPCI\xD3N."}},
      // The two dots over a sloped capital A lie nearer a grave accent in the templates; a grave is
      // one piece of ink, a diaeresis two.
      {"two dots are a diaeresis", 107, "/usr/share/fonts/truetype/crosextra/Carlito-Italic.ttf", 10, {"en", "sv"},
       "Ange L\u00C4NKNAMN och \u00C4NDELSE f\u00F6r filen.", {"L\xC4NKNAMN", "\xC4NDELSE", "f\xF6r"}},
      // A sloped A's ring lies nearer the circumflex in the templates; a ring closes round a hole.
      {"ring is no circumflex", 109, "/usr/share/fonts/truetype/noto/NotoSans-Italic.ttf", 10, {"en", "no"},
       "Lenke til M\u00C5L og M\u00C5Let p\u00E5 \u00C5l.", {"M\xC5L", "M\xC5Let", "p\xE5"}},
      // The tilde over a capital A lies nearer the acute in the templates; its wave tells it.
      {"tilde on a capital", 111, "/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf", 10, {"en", "pt"},
       "Use a OP\u00C7\u00C3O; N\u00C3O h\u00E1 outra, n\u00E3o p\u00F5e.",
       {"OP\xC7\xC3O;", "N\xC3O", "h\xE1", "n\xE3o", "p\xF5" "e."}},
      // Tildes and acutes over letters of x-height alone: in the column band that holds only them the
      // row of marks is flat and must still join the letters' row.
      {"tilde row over short letters", 111, "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf", 10,
       {"en", "pt"}, "o grupo de arquivos fornecido e o dono de cada arquivo n\u00E3o ser\u00E1 um s\u00F3 usu\u00E1rio",
       {"n\xE3o", "ser\xE1", "s\xF3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGlobalData* g = nullptr;
    ASSERT_EQ(0, MV_ENG20_Init(&g, ENG20LangList{{c.language, 0, 0}, 1}));
    TestPage page = RenderText(c.text, c.font, c.size, 80, c.languages);
    ExpectWords(g, page, c.words);
    MV_ENG20_Term(g);
  }
}

// With Pinyin loaded a page of tone letters leaves the engine as letters followed by their marks (the
// renderer's truth holds the engine's Pinyin classes).
TEST(Eng20Recognition, PinyinPageLeavesAsLetterAndMark) {
  // Every tone letter once: a o e i u and u-umlaut in the four tones.
  const std::string line = "m\u0101 m\u00E1 m\u01CE m\u00E0 b\u014D p\u00F3 f\u01D2 m\u00F2 d\u0113 t\u00E9 n\u011B "
                           "l\u00E8 y\u012B q\u00ED x\u01D0 j\u00EC w\u016B c\u00FA s\u01D4 r\u00F9 l\u01D6 "
                           "l\u01D8 n\u01DA l\u01DC";
  const std::string written = "ma- ma/ ma^ ma` bo- po/ fo^ mo` de- te/ ne^ le` yi- qi/ xi^ ji` wu- cu/ su^ ru` lv- "
                              "lv/ nv^ lv`";
  RenderOptions o;
  o.fontFile = kCarlito;
  o.pointSize = 12;
  o.pageWidthPt = 420;
  o.pageHeightPt = 200;
  o.marginPt = 24;
  o.languages = {"en", "pinyin"};
  TestPage page;
  std::string error;
  ASSERT_TRUE(eng20pages::RenderTestPage(line + "\n" + line, o, &page, &error)) << error;
  const std::string truth = eng20pages::PlainText(page);
  ASSERT_GE(truth.size(), 4u);
  EXPECT_EQ(truth.substr(0, 4), std::string("m\x00 m", 4));
  TGlobalData* g = nullptr;
  ASSERT_EQ(0, MV_ENG20_Init(&g, ENG20LangList{{ENG20_LANG_PINYIN, 0, 0}, 1}));
  _recblock block = BlockOf(page);
  _regioninfo* regions = MV_ENG20_RECOGIMG_ENGSTR(g, page.bits.data(), page.width, page.height, &block, nullptr, nullptr);
  ASSERT_NE(nullptr, regions);
  const std::string read = eng20pages::RegionsText(regions);
  for (char c : read)
    if (c != '\n') {
      EXPECT_GE((unsigned char)c, 32) << read;
    }
  const double cer = eng20pages::CharErrorRate(written + " " + written, read);
  printf("CER %.2f %%\n%s\n", 100 * cer, read.c_str());
  EXPECT_LT(cer, 0.1) << read;
  MV_ENG20_FREERGNINFO_ENGSTR(regions);
  MV_ENG20_Term(g);
}

// The page driver's cases: nothing to read, cancel after the first line, and the progress reported for
// short and long pages (each run is checked for leaks by the sanitizer build).
TEST(Eng20Drivers, PageCases) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  {
    TestPage page = RenderText("blank");
    std::fill(page.bits.begin(), page.bits.end(), 0);
    _recblock block = BlockOf(page);
    EXPECT_EQ(nullptr, MV_ENG20_RECOGIMG_ENGSTR(e.g, page.bits.data(), page.width, page.height, &block,
                                                RecordProgress, CancelLater));
  }
  const struct {
    const char* what;
    std::string text;
    int cancelFrom;  // the cancel call that answers non-zero (the first comes before the lines)
    bool result;
    std::vector<int> progress;
  } cases[] = {
      {"cancel after the first line", "The scanner feeds\nEach sheet past\nThe sensor here", 2, false, {20}},
      {"three lines", "The scanner feeds\nEach sheet past\nThe sensor here", 1 << 30, true, {20, 40, 60, 90}},
      {"eight lines", "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight", 1 << 30, true,
       {20, 30, 40, 50, 60, 70, 80, 90}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestPage page = RenderText(c.text);
    _recblock block = BlockOf(page);
    ResetCallbacks(c.cancelFrom);
    _regioninfo* r = MV_ENG20_RECOGIMG_ENGSTR(e.g, page.bits.data(), page.width, page.height, &block, RecordProgress,
                                              CancelLater);
    EXPECT_EQ(c.result, r != nullptr);
    if (r) {
      EXPECT_EQ((int)page.lines.size(), CountLines(r));
    }
    EXPECT_EQ(c.progress, g_progress);
    EXPECT_EQ(nullptr, e.g->progress);
    EXPECT_EQ(nullptr, e.g->cancel);
    EXPECT_EQ(nullptr, e.g->suspectImages);
    MV_ENG20_FREERGNINFO_ENGSTR(r);
  }
}

// The line path reads one line a block: of three lines the tallest stays.
TEST(Eng20Drivers, LinePathKeepsTheTallestLine) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  TestPage page = RenderText("ones ours\nJumpy Type\nsaw our sun");
  ASSERT_EQ(3u, page.lines.size());
  _recblock block = BlockOf(page);
  _regioninfo* r = MV_ENG20_RECOGLINE_ENGSTR(e.g, page.bits.data(), page.width, page.height, &block);
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(nullptr, r->next);
  ASSERT_EQ(1, r->lineCount);
  ASSERT_NE(nullptr, r->lines);
  EXPECT_EQ(nullptr, r->lines->next);
  const eng20pages::Box& tall = page.lines[1].box;
  EXPECT_LE(r->lines->box.top, tall.top + 2);
  EXPECT_GE(r->lines->box.bottom, tall.bottom - 2);
  MV_ENG20_FREERGNINFO_ENGSTR(r);
}

// A drop capital taller than its lines is erased by line finding from the engine's own copy of the
// page: the caller's image comes back as it was handed in.
TEST(Eng20Drivers, DropCapitalLeavesTheCallersPageAlone) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  TestPage page = RenderText(eng20pages::SampleText(1));
  TestPage capital = RenderText("W", kCarlito, 60, 200);
  // The capital's ink goes into the left margin beside the first lines.
  const int dx = page.block.left - capital.block.right - 8 - 0, dy = page.block.top - capital.block.top;
  for (int y = capital.block.top; y <= capital.block.bottom; ++y)
    for (int x = capital.block.left; x <= capital.block.right; ++x)
      if (capital.Ink(x, y) && x + dx >= 0 && y + dy < page.height)
        page.bits[(size_t)(y + dy) * ((page.width + 7) / 8) + (x + dx) / 8] |= (uint8_t)(0x80 >> ((x + dx) & 7));
  _recblock block = BlockOf(page);
  block.box.left = (int16_t)std::max(0, capital.block.left + dx);
  const std::vector<uint8_t> before = page.bits;
  _regioninfo* r = MV_ENG20_RECOGIMG_ENGSTR(e.g, page.bits.data(), page.width, page.height, &block, nullptr, nullptr);
  EXPECT_NE(nullptr, r);
  EXPECT_EQ(before, page.bits);
  MV_ENG20_FREERGNINFO_ENGSTR(r);
  r = MV_ENG20_RECOGLINE_ENGSTR(e.g, page.bits.data(), page.width, page.height, &block);
  EXPECT_EQ(before, page.bits);
  MV_ENG20_FREERGNINFO_ENGSTR(r);
}

// A word that gives no character (here one of more than 100 components) is neither added to the
// line nor counted.
TEST(Eng20Drivers, WordWithoutCharactersIsNotAdded) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  TestPage page = RenderText("Text");
  const int rowBytes = (page.width + 7) / 8;
  // A comb of 120 strokes, each 1 pixel wide and as tall as the text, right of the word.
  const int top = page.lines[0].box.top, bottom = page.lines[0].box.bottom;
  const int left = page.lines[0].box.right + 60;
  ASSERT_LT(left + 240, page.width);
  for (int k = 0; k < 120; ++k)
    for (int y = top; y <= bottom; ++y) page.bits[(size_t)y * rowBytes + (left + 2 * k) / 8] |= (uint8_t)(0x80 >> ((left + 2 * k) & 7));
  _regioninfo* regions = nullptr;
  _recblock block = BlockOf(page);
  block.box.right = (int16_t)(left + 240);
  regions = ENG20_LineSeg(page.bits.data(), (int16_t)page.width, (int16_t)page.height, &block, e.g);
  ASSERT_NE(nullptr, regions);
  ASSERT_NE(nullptr, regions->lines);
  e.g->pageImage = page.bits.data();
  e.g->pageWidth = (int16_t)page.width;
  e.g->pageHeight = (int16_t)page.height;
  e.g->suspectImages = NewENG20Array();
  ASSERT_NE(nullptr, e.g->suspectImages);
  Change2Strict_Sector(e.g);
  _lineinfo* line = regions->lines;
  const int n = LineCharRec(page.bits.data(), page.width, page.height, line, nullptr, block.box, e.g);
  int chars = 0, words = 0;
  for (_wordinfo* w = line->words; w; w = w->next, ++words) chars += w->charCount;
  EXPECT_EQ(n, chars);
  EXPECT_EQ(1, words);
  EXPECT_EQ(words, line->wordCount);
  EXPECT_GE(n, 3);
  DeleteCSuspectImgArray(e.g->suspectImages);
  e.g->suspectImages = nullptr;
  e.g->pageImage = nullptr;
  DeleteRgn(regions);
}

// A u with a diaeresis touching the letter before it ("fü", "rü" in a tight roman face): the valley
// cut between the u's stems left one stem with one dot as an i, and the rest read "fi" ("fiir").
TEST(Eng20Recognition, DiaeresisLetterKeepsItsStemsTogether) {
  struct Case {
    int threshold;  // grey coverage at which a pixel is ink
    const char* text;  // UTF-8
    const char* word;  // code page 1252
  } cases[] = {
      {112, "Fehlermeldungen unterdr\u00FCcken, eine Diagnose f\u00FCr", "f\xFCr"},
      {128, "Fehlermeldungen unterdr\u00FCcken, eine Diagnose f\u00FCr", "f\xFCr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threshold);
    RenderOptions o;
    o.languages = {"en", "de"};
    o.fontFile = "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf";
    o.pointSize = 10;
    o.pageWidthPt = 420;
    o.pageHeightPt = 80;
    o.marginPt = 24;
    o.threshold = c.threshold;
    o.tracking = -30;  // the letters touch
    TestPage page;
    std::string error;
    ASSERT_TRUE(eng20pages::RenderTestPage(c.text, o, &page, &error)) << error;
    TGlobalData* g = nullptr;
    ASSERT_EQ(0, MV_ENG20_Init(&g, ENG20LangList{{104, 0, 0}, 1}));
    ExpectWords(g, page, {c.word});
    MV_ENG20_Term(g);
  }
}

namespace {

// The grain of a 1-bit scanner along stroke edges: on every other row each horizontal run of ink at
// least three pixels long loses its first and last pixel, so that a stem's sides step in and out.
void NotchStrokeEdges(TestPage* page) {
  const int stride = (page->width + 7) / 8;
  for (int y = 1; y < page->height; y += 2) {
    uint8_t* row = page->bits.data() + (size_t)y * stride;
    auto clear = [row](int x) { row[x / 8] = (uint8_t)(row[x / 8] & ~(0x80 >> (x & 7))); };
    for (int x = 0; x < page->width;) {
      if (!page->Ink(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < page->width && page->Ink(end + 1, y)) ++end;
      if (end - x >= 2) {
        clear(x);
        clear(end);
      }
      x = end + 1;
    }
  }
}

}  // namespace

// A serif line of a 1-bit scan whose stems step in and out by a pixel from row to row: the 'l's read as
// 'l' and keep their neighbours apart (read as they came, "played" came out "pbyed" and "also" "aWo").
TEST(Eng20Recognition, NotchedStemsOfAScanReadAsTheirLetters) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (double size : {9.0, 10.0, 12.0}) {
    SCOPED_TRACE(size);
    TestPage page = RenderText("Any additional notes played will be added into the track, and all of it may also be "
                               "let go. Simply use the controls to locate the last bar.",
                               "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", size, 80);
    NotchStrokeEdges(&page);
    ExpectWords(e.g, page, {"additional", "played", "will", "all", "also", "let", "Simply", "controls", "locate", "last"});
  }
}

namespace {

// Each line's first word, an 'o', becomes a disc as wide as the o's box is high.
void DrawBullets(TestPage* page) {
  const int stride = (page->width + 7) / 8;
  for (const eng20pages::TruthLine& line : page->lines) {
    const eng20pages::Box o = line.words[0].box;
    const int d = o.bottom - o.top + 1;
    const double cx = (o.left + o.right) / 2.0, cy = (o.top + o.bottom) / 2.0, r = d / 2.0;
    for (int y = o.top; y <= o.bottom; ++y)
      for (int x = (int)(cx - r) - 1; x <= (int)(cx + r) + 1; ++x) {
        uint8_t& byte = page->bits[(size_t)y * stride + x / 8];
        const bool in = (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r;
        byte = (uint8_t)(in ? byte | (0x80 >> (x & 7)) : byte & ~(0x80 >> (x & 7)));
      }
  }
}

// The first word of each line of a block's reading.
std::vector<std::string> FirstWords(const std::string& read) {
  std::vector<std::string> firsts;
  size_t at = 0;
  while (at < read.size()) {
    const size_t end = read.find('\n', at);
    const std::string l = read.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!l.empty()) firsts.push_back(eng20pages::Words(l)[0]);
    at = end == std::string::npos ? read.size() : end + 1;
  }
  return firsts;
}

// The first words of a three-item list set in `font` whose items begin with a drawn disc (with an 'o'
// where `discs` is false).
std::vector<std::string> BulletsRead(TGlobalData* g, const char* font, double size, bool discs = true) {
  TestPage page = RenderText("o One or all tracks may be moved at the touch of a key.\n"
                             "o Optional remote control and time code.\n"
                             "o Exclusive real time erase makes editing fast.",
                             font, size, 120);
  if (discs) DrawBullets(&page);
  const std::string read = eng20pages::ReadBlock(g, page.bits.data(), page.width, page.height, page.block.top,
                                                 page.block.bottom, page.block.left, page.block.right);
  printf("%s\n", read.c_str());
  return FirstWords(read);
}

}  // namespace

// The round bullets of a list leave as bullets, not as the quote whose template lies nearest (the
// bullets of a brochure scan, discs of the x-height, read "'").
TEST(Eng20Recognition, ListBulletsAreBullets) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (double size : {10.0, 12.0}) {
    SCOPED_TRACE(size);
    EXPECT_EQ((std::vector<std::string>{"\x95", "\x95", "\x95"}),
              BulletsRead(e.g, "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", size));
  }
}

namespace {

struct BulletFace {
  const char* font;
  double size;
};

// Each face's list reads its three discs as bullets; with `letters`, the same list begun with real
// 'o's reads them as 'o's.
void ExpectBulletsRead(std::initializer_list<BulletFace> faces, bool letters) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const BulletFace& c : faces) {
    SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.size) + " pt");
    EXPECT_EQ((std::vector<std::string>{"\x95", "\x95", "\x95"}), BulletsRead(e.g, c.font, c.size));
    if (letters) {
      EXPECT_EQ((std::vector<std::string>{"o", "o", "o"}), BulletsRead(e.g, c.font, c.size, false));
    }
  }
}

}  // namespace

// Nor as a letter that reaches above the x-height: the disc keeps to the x-height rows, and in these
// faces its nearest template is a 'K'.
TEST(Eng20Recognition, ListBulletsAreNoCapitals) {
  ExpectBulletsRead({{"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 12},
                     {"/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf", 14}},
                    false);
}

// Nor as the small 'e' whose template a disc takes in serif faces: the disc has no eye, and the 'o'
// that begins each line in its place has its counter and stays.
TEST(Eng20Recognition, ListBulletsAreNoSmallE) {
  ExpectBulletsRead({{"/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf", 10},
                     {"/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf", 9},
                     {"/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf", 11},
                     {"/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf", 8}},
                    true);
}

// Two l's that a blurred scan joins into one piece come back as an 'n' ("We win instan an the sman
// files and ten an who can"); the piece rises to the ascenders, an n stands in the x-height, and the
// n's of "an", "in" and "own" stay.
TEST(Eng20Recognition, JoinedDoubleLsAreNoN) {
  const std::string caladea = "/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf",
                    libertine = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf";
  struct Case {
    std::string font;
    double size;
    int threshold;
    double blur;
  } cases[] = {
      {caladea, 10, 128, 0.8},
      {caladea, 10, 96, 1.2},
      {caladea, 11, 96, 1.2},
      {libertine, 9, 96, 0.8},
  };
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font + " " + std::to_string(c.size) + " pt, blur " + std::to_string(c.blur));
    RenderOptions o = TextOptions(c.font.c_str(), c.size, 80, {"en"});
    o.threshold = c.threshold;
    o.blur = c.blur;
    TestPage page;
    std::string error;
    ASSERT_TRUE(eng20pages::RenderTestPage("We will install all the small files and tell all who call an inn of their own.",
                                           o, &page, &error))
        << error;
    ExpectWords(e.g, page, {"will", "install", "all", "small", "tell", "call", "an", "inn", "own."});
  }
}

namespace {

// A line set with the typographic marks in a face and size, and words its reading must hold.
struct MarkedLine {
  const char* font;
  double size;
  const char* text;
  std::vector<const char*> words;
};

void ExpectMarkedLines(const std::vector<MarkedLine>& lines) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const MarkedLine& c : lines) {
    SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.size) + " pt");
    TestPage page = RenderText(c.text, c.font, c.size, 80, {"en", "marks"});
    ExpectWords(e.g, page, c.words);
  }
}

}  // namespace

// The two strokes of an opening double quote in a fixed-pitch face stand a pixel apart and can reach
// the classifier one by one, each read as a single quote ("\x91\x91ls\x94"); the mark is the double one.
// So can those of a proportional sans face at 10 pt, which stand more than half a stroke apart.
TEST(Eng20Recognition, DoubleQuoteStrokesStayOneMark) {
  const char* const mono = "Type \"dpkg -l\" in \u201Cthe shell\u201D or \u201Cls\u201D now";
  const std::vector<const char*> monoWords = {"\"dpkg", "\x93the", "shell\x94", "\x93ls\x94"};
  ExpectMarkedLines({
      {"/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", 10, mono, monoWords},
      {"/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf", 9, mono, monoWords},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 8, mono, monoWords},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 10,
       "1. Definitions. \u201CLicense\u201D shall mean the terms and \u201CYou\u201D (or \u201CYour\u201D) shall mean",
       {"\x93License\x94", "\x93You\x94", "(or", "\x93Your\x94)"}},
  });
}

// A sloped sans face draws its curly quotes as wedges without a head, slanted apart: the opening marks
// lean back against the letters' slant and the closing ones well past it, where its straight quotes
// lean with the letters. Both curly kinds left as the straight ASCII quote ("\"License\"").
TEST(Eng20Recognition, SlantedWedgeQuotesLeaveAsTheirMarks) {
  const char* adventorItalic = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-italic.otf";
  const char* text = "Type \"make\" and it's done, the \u201CLicense\u201D or \u2018Source\u2019 form you\u2019re given";
  const std::vector<const char*> words = {"\"make\"", "it's", "\x93License\x94", "\x91Source\x92", "you\x92re"};
  ExpectMarkedLines({{adventorItalic, 10, text, words}, {adventorItalic, 12, text, words}});
}

// A fixed-pitch face's apostrophe at 12 pt sweeps a long tail down to the left that weighs as much as
// its round head; on a line without opening marks it closed nothing ("Licensor's"). The face's
// straight apostrophe, a wedge, stays ASCII.
TEST(Eng20Recognition, SweptApostropheOfAFixedPitchFaceCloses) {
  const char* const lmMono = "/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf";
  ExpectMarkedLines({{lmMono, 12, "the Licensor\u2019s work and it's done, you\u2019re the authors\u2019 heir",
                      {"Licensor\x92s", "it's", "you\x92re", "authors\x92"}}});
}

// The two strokes of an opening double quote that a face sets close together come as one piece whose
// nearest template is a sign: '#' in a fixed-pitch and a sloped serif face, '&' or '9' in a serif face
// ("#source\x94", "#Terms\"", "&Derivative", "9Larger"). The piece floats above the x-height's middle,
// where the signs stand on the baseline as they do in "#3 & 4" and "9 or 19".
TEST(Eng20Recognition, OpeningQuoteReadAsASignIsTheQuote) {
  const char* const lmRomanItalic = "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-italic.otf";
  const char* const lowerCase = "See #3 & 4 of the \u201Cprogram\u201D and \u201Csource\u201D form of \u201Cmodified\u201D works";
  ExpectMarkedLines({
      {lmRomanItalic, 10, "See #3 & 4 of the \u201CTerms\u201D and \u201CSource\u201D form of the \u201CContributor\u201D now",
       {"#3", "&", "\x93Terms\x94", "\x93Source\x94", "\x93" "Contributor\x94"}},
      {lmRomanItalic, 12, lowerCase, {"\x93program\x94", "\x93source\x94", "\x93modified\x94"}},
      {"/usr/share/fonts/opentype/linux-libertine/LinLibertine_M.otf", 10, lowerCase,
       {"#3", "&", "\x93program\x94", "\x93source\x94"}},
      {"/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf", 10,
       "The \u201CLicense\u201D and \u201CProgram\u201D and \u201CDerivative Works\u201D and \u201CObject\u201D form",
       {"\x93License\x94", "\x93" "Derivative", "\x93Object\x94"}},
      {"/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf", 12,
       "1.7. \u201CLarger Work\u201D means a work that combines 9 or 19 files with",
       {"1.7.", "\x93Larger", "Work\x94", "9", "19"}},
  });
}

// A closing double quote after a word of x-height letters stands over them with a blank row between,
// and the row division of a stretch of the line that holds no tall letter kept only a trace of its
// heads: the mark was lost from the line ("Software  means"). The quotes come back with the letters.
TEST(Eng20Recognition, ClosingQuoteOverLowLettersStaysInItsLine) {
  const char* const libertine = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf";
  ExpectMarkedLines({
      {libertine, 10, "1.4. \u201CCovered Software\u201D means Source Code Form",
       {"\x93" "Covered", "Software\x94", "means"}},
      {libertine, 10, "1.6. \u201CExecutable Form\u201D means any form of the work", {"Form\x94", "means"}},
      // At 12 pt the heads' ink ends three blank rows over the letters.
      {libertine, 12, "1.3. \u201CContribution\u201D means the work", {"\223Contribution\224", "means"}},
      {libertine, 12, "1.8. \u201CLicense\u201D means this document.", {"\x93License\x94", "means"}},
  });
}

// An opening quote stands a few blank columns before the capital or small letter it opens, and the
// third round's re-cut of the word read the two as one doubtful letter in place of the well-read one
// ("Micense\x94", "wou\x94", "tontribution", "kontrol", "\xA9ontribution", "%ontrol", "ffirtistic"). The
// quote stays apart and the letter keeps its reading.
TEST(Eng20Recognition, OpeningQuoteStaysApartFromTheLetterItOpens) {
  const char* const libertine = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf";
  const char* const libertineItalic = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RI.otf";
  const char* const terms =
      "The \u201CLicense\u201D of \u201CYou\u201D and \u201Ccontrol\u201D or \u201CSource\u201D form";
  const char* const definition =
      "1.3. \u201CContribution\u201D means the \u201CLicense\u201D of \u201CYou\u201D and \u201Ccontrol\u201D or";
  const char* const license = "\x93License\x94";
  const char* const you = "\x93You\x94";
  const char* const control = "\223control\224";  // octal: a hexadecimal escape would take the c
  ExpectMarkedLines({
      {libertine, 10, terms, {license, you, control, "\x93Source\x94"}},
      {libertine, 12, terms, {license, you, control, "\x93Source\x94"}},
      {libertineItalic, 10, definition, {"\223Contribution\224", license}},
      {libertineItalic, 12, definition, {license, you, control}},
      // Re-cut, the quote and the A read as one ligature, "ffi".
      {libertine,
       12,
       "The \u201CArtistic License\u201D Preamble and \u201CPackage\u201D refers",
       {"\223Artistic", "\x93Package\x94"}},
  });
}

// A hyphen before an 'l' stands a blank column apart from it, yet a serif face's pair at 9 and 10 pt
// came back as one piece read '4' ("Unix4ike", "line4ength"). The bar and the stem are the hyphen and the
// letter; a '4' among digits stays.
TEST(Eng20Recognition, HyphenBeforeAStemIsNoFour) {
  const char* const serif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
  const char* const text = "In the Unix-like shell a left-hand line-length of 40 or 64 columns";
  const std::vector<const char*> words = {"Unix-like", "left-hand", "line-length", "40", "64"};
  ExpectMarkedLines({{serif, 9, text, words}, {serif, 10, text, words}});
}

// An arrow to the right, which code page 1252 lacks, leaves as "->" (the arrow of a manual's line
// "/var/run -> /run" as the page printed it at 10 pt, drawn over a placeholder word), not as the
// division sign its template lies nearest; a division sign drawn as wide, its dots over the middle of
// its bar, is no arrow.
TEST(Eng20Recognition, RightArrowLeavesAsItsTwoCharacters) {
  static const char* const kArrow[] = {
      "..................##.....", "...................##....", "...................###...",
      "....................###..", ".########################", "#########################",
      "....................###..", "...................###...", "...................##....",
      "..................##.....",
  };
  static const char* const kDivision[] = {
      "..........###............", "..........###............", ".........................",
      ".........................", ".########################", "#########################",
      ".........................", ".........................", "..........###............",
      "..........###............",
  };
  Engine e;
  ASSERT_NE(nullptr, e.g);
  TestPage page = RenderText("See /var/run m /run and 6 m 3 now.",
                             "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 10, 80);
  ASSERT_FALSE(page.lines.empty());
  ASSERT_GE(page.lines[0].words.size(), 7u);
  const int stride = (page.width + 7) / 8;
  auto set = [&](int x, int y, bool ink) {
    uint8_t& byte = page.bits[(size_t)y * stride + x / 8];
    byte = (uint8_t)(ink ? byte | (0x80 >> (x & 7)) : byte & ~(0x80 >> (x & 7)));
  };
  // Each placeholder 'm' gives way to a drawing of 25 columns and 10 rows about its middle.
  auto draw = [&](const eng20pages::Box& m, const char* const* rows) {
    for (int y = m.top; y <= m.bottom; ++y)
      for (int x = m.left; x <= m.right; ++x) set(x, y, false);
    const int top = (m.top + m.bottom) / 2 - 5, left = (m.left + m.right) / 2 - 12;
    for (int r = 0; r < 10; ++r)
      for (int k = 0; k < 25; ++k) set(left + k, top + r, rows[r][k] == '#');
  };
  draw(page.lines[0].words[2].box, kArrow);
  draw(page.lines[0].words[6].box, kDivision);
  const std::string read = eng20pages::ReadBlock(e.g, page.bits.data(), page.width, page.height, page.block.top,
                                                 page.block.bottom, page.block.left, page.block.right);
  const std::vector<std::string> words = eng20pages::Words(read);
  EXPECT_EQ(1, std::count(words.begin(), words.end(), std::string("->"))) << read;
  ExpectWords(e.g, page, {"/var/run", "->", "/run"});
}

// A stem that begins a word of small letters is an 'l' where the word list knows the word so and not
// with a capital: a sloped serif face at 14 pt read every such l as 'I' ("Iibrary", "Iicense"); the
// words In, It and Is keep their capital. So is one that begins the part after a hyphen ("Unix-Iike").
TEST(Eng20Recognition, WordInitialStemIsASmallL) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  TestPage page = RenderText("In a library the license lists like local lines. It is less long; Is it legal? In law. "
                             "A Unix-like command-line tool.",
                             "/usr/share/fonts/truetype/crosextra/Caladea-Italic.ttf", 14, 80);
  ExpectWords(e.g, page,
              {"In", "library", "license", "lists", "like", "lines.", "It", "less", "Is", "Unix-like", "command-line"});
}

// On a scanned copy (turned, blurred, speckled) a speck beside an '=' of a typed run made it look like a
// division sign, whose template then took it, and the page, having learned the sign from it, read more
// '=' of the run as the sign. A division sign's bar crosses its middle; an '=' leaves its middle blank.
TEST(Eng20Recognition, ScannedEqualsSignsAreNoDivisionSigns) {
  const std::string title = "Mozilla Public License Version 2.0 ==================================\n"
                            "1. Definitions --------------\n";
  struct Case {
    const char* font;
    double size;
    int seed;
    double rotation;
  } cases[] = {
      {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf", 10, 7, -0.8},
      {"/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf", 12, 3, -0.8},
      {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 10, 3, -0.8},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", 8, 29, 0.5},
      {"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 11, 3, 0.5},
  };
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.size) + " pt, seed " + std::to_string(c.seed));
    const RenderOptions o = RunOfMarksOptions(c.font, c.size, c.seed, c.rotation);
    TestPage page;
    std::string error;
    ASSERT_TRUE(eng20pages::RenderTestPage(title, o, &page, &error)) << error;
    const std::string read = eng20pages::ReadBlock(e.g, page.bits.data(), page.width, page.height, page.block.top,
                                                   page.block.bottom, page.block.left, page.block.right);
    EXPECT_EQ(std::string::npos, read.find('\xF7')) << read;
    EXPECT_NE(std::string::npos, read.find("=====")) << read;
  }
}

namespace {

// A line set as a thin scan would give it: ink from `threshold`, a blur of `blur` pixels, turned by
// `rotation` degrees.
TestPage RenderScanLine(const char* font, double size, double heightPt, int threshold, double blur, double rotation,
                        const std::string& text) {
  RenderOptions o = TextOptions(font, size, heightPt, {"en"});
  o.threshold = threshold;
  o.blur = blur;
  o.rotation = rotation;
  TestPage page;
  std::string error;
  EXPECT_TRUE(eng20pages::RenderTestPage(text, o, &page, &error)) << error;
  return page;
}

}  // namespace

namespace {

const char* const kNotoItalic = "/usr/share/fonts/truetype/noto/NotoSans-Italic.ttf";
const char* const kLibertineItalic = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RI.otf";
const char* const kTermesItalic = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-italic.otf";
const char* const kCaladeaItalic = "/usr/share/fonts/truetype/crosextra/Caladea-Italic.ttf";

struct FaceSize {
  const char* font;
  double size;
};

// The text set clean in each face and size on a page `heightPt` high holds the words.
void ExpectWordsInFaces(const std::vector<FaceSize>& faces, double heightPt, const std::string& text,
                        const std::vector<const char*>& words) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const FaceSize& f : faces) {
    SCOPED_TRACE(std::string(f.font) + " " + std::to_string(f.size) + " pt");
    TestPage page = RenderScanLine(f.font, f.size, heightPt, 128, 0, 0, text);
    ASSERT_FALSE(page.bits.empty());
    ExpectWords(e.g, page, words);
  }
}

}  // namespace

// The spacing parted a sloped y with the comma after it from its word ("librar" and "Y,"); the piece
// got its case alone, as tall as a capital, and the word list joined it back as "librarY,". The
// capitals of words of their own stay.
TEST(Eng20Recognition, SlopedYJoinedToItsWordIsSmall) {
  const char* adventor = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-italic.otf";
  ExpectWordsInFaces({{adventor, 10}, {adventor, 12}}, 80,
                     "the library, the library and any copy of the library, or many. Yet YES, a Young army, Yale "
                     "Yard.",
                     {"library,", "library", "any", "Yet", "YES,", "Young", "army,", "Yale", "Yard."});
}

// A sloped comma drawn as a stroke without a round head reads '.', and the rule that hangs it below the
// base line passed over the marks after a g or p, whose feet hang there too; those periods, as tall as
// the commas, then made every comma of the line a period by the line's mark heights ("using.",
// "License."). The period that ends the line stays.
TEST(Eng20Recognition, SlopedCommaAfterADescenderIsAComma) {
  const char* adventor = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-italic.otf";
  ExpectWordsInFaces({{adventor, 10}, {adventor, 12}}, 80,
                     "the License, the authorship, making, using, selling, Street, sale, form, copying, infringed, "
                     "and the end.",
                     {"License,", "authorship,", "making,", "using,", "selling,", "Street,", "copying,", "infringed,",
                      "end."});
}

// The apostrophes and quotes of a sloped face stand right of the letters' feet by the slant: a word's
// closing apostrophe kept the next word ("authors'protection") and a closing quote was spaced off the
// word it closes ("Contribution. \""). An apostrophe inside a word stays in it.
TEST(Eng20Recognition, SlopedQuotesAndApostrophesKeepTheirWords) {
  const std::vector<FaceSize> faces = {
      {kNotoItalic, 10}, {kNotoItalic, 12}, {kLibertineItalic, 12}, {kTermesItalic, 12}, {kCaladeaItalic, 10}};
  ExpectWordsInFaces(faces, 120,
                     "the developers' and authors' protection, for the users' sake, \"License\" and \"Contribution.\" "
                     "you're the Licensor's work.",
                     {"authors'", "protection,", "users'", "sake,", "\"License\"", "\"Contribution.\"", "you're",
                      "Licensor's"});
}

// A bracket opened in an earlier word is closed after a well-read letter of a later one: the f of
// "from)" and "fee.)" in sloped faces has a '[' among its candidates and was made the word's opener
// ("derived[rom)", "the[ee.)"). Brackets opened and closed in one word stay paired.
TEST(Eng20Recognition, BracketOpenedInAnEarlierWordTakesNoLetter) {
  const std::vector<FaceSize> faces = {
      {kLibertineItalic, 10}, {kLibertineItalic, 12}, {kTermesItalic, 10}, {kCaladeaItalic, 10}, {kNotoItalic, 12}};
  ExpectWordsInFaces(faces, 80, "(or a work derived from) and (if the work is paid for, the fee.) or (free)",
                     {"derived", "from)", "fee.)", "(free)"});
}

// A sloped sans sets its one in a digit's cell, with a wide bearing on its left: the point and the
// one before it are both narrow marks, and the section numbers of a sloped line were cut apart there
// ("2. 1. Grants", "1. 10.", "1. 11. \"Patent").
TEST(Eng20Recognition, SlopedSectionNumbersKeepTheirOnes) {
  const char* carlitoItalic = "/usr/share/fonts/truetype/crosextra/Carlito-Italic.ttf";
  const std::vector<FaceSize> faces = {{carlitoItalic, 12}, {carlitoItalic, 10}, {kNotoItalic, 10}};
  const struct {
    const char* text;
    std::vector<const char*> words;
  } lines[] = {
      {"2.1. Grants", {"2.1.", "Grants"}},
      {"1.10. Modifications", {"1.10.", "Modifications"}},
      {"1.11. \"Patent Claims\" of a Contributor means any patent claim(s), including without limitation,",
       {"1.11.", "\"Patent", "of", "means"}},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.text);
    ExpectWordsInFaces(faces, 80, l.text, l.words);
  }
}

// A one with a foot fills its box; the space after it before a word was taken for the bearing of a
// narrow mark and lost ("2.1with"), also where the one is read 'l' until the word rules make it a digit
// ("Sections lthrough 9"). Ones in words of digits and letters stay joined.
TEST(Eng20Recognition, FootedOneKeepsTheSpaceAfterIt) {
  const char* caladea = "/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf";
  const char* carlito = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";
  const struct {
    std::vector<FaceSize> faces;
    const char* text;
    std::vector<const char*> words;
  } lines[] = {
      {{{caladea, 10}, {caladea, 12}},
       "The licenses granted in Section 2.1 with respect to any Contribution become effective for each Contribution "
       "on the date",
       {"2.1", "with", "respect"}},
      {{{caladea, 10}},
       "\"License\" shall mean the terms and conditions for use, reproduction, and distribution as defined by "
       "Sections 1 through 9 of this document.",
       {"Sections", "1", "through", "9"}},
      {{{carlito, 10}}, "of the 1st and 21st, the 11th of x11 and 2nd, or 1a", {"1st", "21st,", "11th", "x11", "1a"}},
  };
  for (const auto& l : lines) {
    SCOPED_TRACE(l.text);
    ExpectWordsInFaces(l.faces, 80, l.text, l.words);
  }
}

// A face whose comma is a slanted stroke without a round head reads it as a period; the stroke's lower
// part hangs below the base line, which a period never does. The periods of the line stay periods.
TEST(Eng20Recognition, CommaStrokesBelowTheBaseLineAreCommas) {
  const char* adventor = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-italic.otf";
  struct Case {
    double size;
    int threshold;
    double blur;
  } cases[] = {{10, 128, 0}, {12, 128, 0}, {10, 128, 0.6}};
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " pt, blur " + std::to_string(c.blur));
    TestPage page = RenderScanLine(adventor, c.size, 80, c.threshold, c.blur, 0,
                                   "The license, the power, whole, of, thereof. Form, work, and the rest. End.");
    ASSERT_FALSE(page.bits.empty());
    ExpectWords(e.g, page, {"license,", "power,", "whole,", "of,", "Form,", "work,", "End."});
  }
}

// A light sloped face's comma has a hairline tail that breaks off under its head at small sizes; the
// head on the base line and the piece under it were joined into a colon ("use: reproduction:"). A colon's
// lower dot stands on the base line: the pair is the comma. The line's real colons stay colons.
TEST(Eng20Recognition, CommaWithItsTailBrokenOffIsNoColon) {
  const char* lmItalic = "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-italic.otf";
  struct Case {
    double size;
    double blur;
  } cases[] = {{10, 0}, {10, 0.4}};
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " pt, blur " + std::to_string(c.blur));
    TestPage page = RenderScanLine(lmItalic, c.size, 80, 128, c.blur, 0,
                                   "Note: the terms, conditions, and use, reproduction, of this, that: one.");
    ASSERT_FALSE(page.bits.empty());
    ExpectWords(e.g, page, {"Note:", "terms,", "conditions,", "use,", "reproduction,", "this,", "that:"});
  }
}

// On a turned scan the base line of a long word, measured at its first letters, lies a row or more below
// the letters at its far end: the tail of the comma after it did not hang below that line and the comma
// read as a period. The line's periods stay periods.
TEST(Eng20Recognition, CommaAfterALongWordOfATurnedScanIsAComma) {
  const char* termes = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";
  const std::string text =
      "The REPRODUCTION, representatives, worldwide, definition, Version 2.0, control, and the rest. End.";
  struct Case {
    int threshold;
    double rotation;
  } cases[] = {{96, -1.0},  {112, -1.0}, {96, -0.8}, {112, -0.8}, {96, -0.6},
               {112, -0.6}, {128, -0.6}, {96, 0.8},  {112, 0.8},  {128, 0.8}};
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE("threshold " + std::to_string(c.threshold) + ", turned " + std::to_string(c.rotation));
    TestPage page = RenderScanLine(termes, 10, 80, c.threshold, 0.6, c.rotation, text);
    ASSERT_FALSE(page.bits.empty());
    ExpectWords(
        e.g, page,
        {"REPRODUCTION,", "representatives,", "worldwide,", "definition,", "2.0,", "control,", "rest.", "End."});
  }
}

// A geometric sans sets its t as tall as its f, a bare stem up to the top; the templates took every such
// t for an f ("affached to fhe nofice"). The f's hook makes its top wider than its stem, and an f of a
// scanned serif face whose hook broke off keeps a tapering top: both stay f's.
TEST(Eng20Recognition, TallTWithoutAHookIsNoF) {
  const char* adventor = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreadventor-italic.otf";
  const char* termes = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";
  const std::string text = "the terms that is at a table attached to the notice of the software for free of fact.";
  struct Case {
    const char* font;
    double size;
    int threshold;
    double blur;
    double rotation;
  } cases[] = {{adventor, 10, 128, 0, 0}, {adventor, 12, 128, 0, 0}, {adventor, 10, 112, 0.6, 0.5},
               {termes, 10, 112, 0.6, 0.5}, {termes, 10, 96, 0.6, -0.5}};
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.size) + " pt, threshold " + std::to_string(c.threshold));
    TestPage page = RenderScanLine(c.font, c.size, 80, c.threshold, c.blur, c.rotation, text);
    ASSERT_FALSE(page.bits.empty());
    ExpectWords(e.g, page, {"the", "terms", "that", "table", "attached", "notice", "of", "software", "for", "free"});
  }
}

// The sloped stem of an italic l, hooked at its foot, runs as a z's diagonal does: a piece three times
// as tall as it is wide read z first, and the case rule made it a capital ("aZZ the ZegaZ fiZes").
// No z is so narrow; the l stays, and so does a real z or Z beside it.
TEST(Eng20Recognition, SlopedLIsNoZ) {
  const char* lmItalic = "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-italic.otf";
  const std::string text = "all the legal files shall also be held, as its title tells, while the old ones fell. "
                           "Zero size Zone.";
  struct Case {
    double size;
    int threshold;
    double blur;
    double rotation;
  } cases[] = {{12, 128, 0, 0}, {12, 112, 0.6, 0.5}, {14, 112, 0.6, 0.5}};
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " pt, threshold " + std::to_string(c.threshold));
    TestPage page = RenderScanLine(lmItalic, c.size, 80, c.threshold, c.blur, c.rotation, text);
    ASSERT_FALSE(page.bits.empty());
    ExpectWords(e.g, page, {"all", "legal", "shall", "also", "held,", "title", "tells,", "old", "fell.", "Zero", "size",
                            "Zone."});
  }
}

// The hairlines of a light sloped face break on a scan; the small pieces left under a letter's stroke
// above the base line were read as periods and commas inside the words ("f.h.c" for "the", "an.cl",
// "d.ocuan.cn.f"): thirteen on this line, where the text has none. They are pieces of the letters;
// the few pieces left beside a letter's foot on the base line ("c..nd") stay marks.
TEST(Eng20Recognition, BrokenHairlinesAreNoPeriods) {
  TestPage page = RenderScanLine("/usr/share/texmf/fonts/opentype/public/lm/lmroman10-italic.otf", 10, 100, 128, 0.6,
                                 -0.8,
                                 "the terms and conditions for use, reproduction, and distribution as defined by "
                                 "Sections 1 through 9 of this document. Licensor shall mean the copyright owner.");
  ASSERT_FALSE(page.bits.empty());
  Engine e;
  ASSERT_NE(nullptr, e.g);
  const std::string read = eng20pages::ReadBlock(e.g, page.bits.data(), page.width, page.height, page.block.top,
                                                 page.block.bottom, page.block.left, page.block.right);
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  int inside = 0;
  for (size_t i = 1; i + 1 < read.size(); ++i)
    if ((read[i] == '.' || read[i] == ',') && letter(read[i - 1])) {
      size_t j = i;
      while (j + 1 < read.size() && (read[j + 1] == '.' || read[j + 1] == ',')) ++j;
      if (j + 1 < read.size() && letter(read[j + 1])) ++inside;
    }
  EXPECT_LE(inside, 3) << read;
  ExpectWords(e.g, page, {"the"});
}

// On a thin scan of a serif face the link between a g's bowl and its lower loop breaks; the loop was
// set aside as a mark under the bowl and the bowl read 'o' ("includino", "leoal", "exercisino").
TEST(Eng20Recognition, CutOffLoopOfAGStaysWithItsBowl) {
  TestPage page = RenderScanLine("/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf", 10, 100,
                                 128, 0.6, -0.8,
                                 "granting, including, legal, outstanding, exercising, managed by, original, "
                                 "copyright. Legal entity, the power.");
  ASSERT_FALSE(page.bits.empty());
  Engine e;
  ASSERT_NE(nullptr, e.g);
  ExpectWords(e.g, page, {"granting,", "including,", "legal,", "outstanding,", "exercising,", "original,", "Legal"});
}

// Specks of a scan land over letters. A speck of one pixel over the right stem of an n was taken for
// the dot of an i and the n cut into "ri" ("uriion", "arid", "iri"); an n standing alone and an n
// touching the letter before it read alike.
TEST(Eng20Recognition, SpeckOverAnNIsNoDotOfAnI) {
  const char* lmMono = "/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf";
  const std::vector<const char*> words = {"union", "and", "intended", "in"};
  for (int rowsAbove : {5, 7}) {
    SCOPED_TRACE("speck " + std::to_string(rowsAbove) + " rows above the n");
    TestPage page = RenderScanLine(lmMono, 10, 80, 96, 0.6, 0, "The initial union and the intended change in time.");
    ASSERT_FALSE(page.bits.empty());
    // Over the n of each word, one pixel above the right stem's second column from the right.
    int specks = 0;
    for (const eng20pages::TruthLine& line : page.lines)
      for (const eng20pages::TruthWord& word : line.words) {
        std::string text;
        for (const eng20pages::TruthChar& c : word.chars) text += (char)c.code;
        if (std::find(words.begin(), words.end(), text) == words.end()) continue;
        for (const eng20pages::TruthChar& c : word.chars)
          if (c.code == 'n') {
            const int x = c.ink.right - 2, y = c.ink.top - rowsAbove;
            page.bits[(size_t)y * ((page.width + 7) / 8) + x / 8] |= (uint8_t)(0x80 >> (x % 8));
            ++specks;
            break;
          }
      }
    ASSERT_EQ((int)words.size(), specks);
    Engine e;
    ASSERT_NE(nullptr, e.g);
    ExpectWords(e.g, page, {"union", "and", "intended", "in"});
  }
}

// A scan strews one-pixel specks over the page; two of them one above the other past the end of a
// short line were read as a word of their own, ':' or 'i', whether they stood a letter's height or a
// few rows apart. At these sizes a colon's dots and an i's dot are two pixels or more each way; the
// colon and the i of the text stay.
TEST(Eng20Recognition, SpecksPastALineEndAreNoWord) {
  const struct {
    const char* font;
    double size;
    int threshold;
  } cases[] = {{"/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 10, 96},
               {"/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf", 10, 112},
               {"/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf", 12, 96}};
  const std::string text =
      "The Contributor Version means the following: a file or part\n"
      "letter i of a list.\n"
      "It says that";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.size) + " pt");
    TestPage page = RenderScanLine(c.font, c.size, 100, c.threshold, 0.6, 0, text);
    ASSERT_FALSE(page.bits.empty());
    ASSERT_EQ(3u, page.lines.size());
    // Past the second line's end: pairs of specks 14 and 17 rows apart, each in one column; past the
    // third line's end a pair 4 rows apart.
    const eng20pages::Box& line = page.lines[1].box;
    const eng20pages::Box& last = page.lines[2].box;
    const int middle = (line.top + line.bottom) / 2, bpr = (page.width + 7) / 8;
    const int lastMiddle = (last.top + last.bottom) / 2;
    const int specks[][2] = {{line.right + 60, middle - 7},     {line.right + 60, middle + 7},
                             {line.right + 140, middle - 10},   {line.right + 140, middle + 7},
                             {last.right + 66, lastMiddle - 9}, {last.right + 66, lastMiddle - 5}};
    for (const auto& at : specks) {
      ASSERT_LT(at[0], page.block.right);
      page.bits[(size_t)at[1] * bpr + at[0] / 8] |= (uint8_t)(0x80 >> (at[0] % 8));
    }
    Engine e;
    ASSERT_NE(nullptr, e.g);
    const std::string read = eng20pages::ReadBlock(e.g, page.bits.data(), page.width, page.height, page.block.top,
                                                   page.block.bottom, page.block.left, page.block.right);
    EXPECT_EQ(eng20pages::Words(eng20pages::PlainText(page)), eng20pages::Words(read)) << read;
  }
}

// In a mono face the gaps between words are narrow; two specks of a scan in such a gap, or between two
// letters, one above the other, were kept as a colon or semicolon of the word ("in;the", "f:iles",
// "can;do"). In a word 20 rows tall or more no mark is a speck of one pixel.
TEST(Eng20Recognition, SpecksInAMonoWordAreNoMarks) {
  TestPage page = RenderScanLine("/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf", 10, 80, 112, 0.6, 0,
                                 "they occur in the area of files so we can do it.");
  ASSERT_FALSE(page.bits.empty());
  ASSERT_EQ(1u, page.lines.size());
  const int bpr = (page.width + 7) / 8;
  auto speck = [&](int x, int y) { page.bits[(size_t)y * bpr + x / 8] |= (uint8_t)(0x80 >> (x % 8)); };
  // Two specks 7 rows apart, half way between the last letter of `left` and the letter after it.
  auto pairAfter = [&](const std::string& left, size_t letter) {
    for (const eng20pages::TruthLine& line : page.lines)
      for (size_t w = 0; w < line.words.size(); ++w) {
        std::string text;
        for (const eng20pages::TruthChar& c : line.words[w].chars) text += (char)c.code;
        if (text != left) continue;
        const eng20pages::TruthChar& a = line.words[w].chars[letter];
        const eng20pages::TruthChar& b =
            letter + 1 < line.words[w].chars.size() ? line.words[w].chars[letter + 1] : line.words[w + 1].chars[0];
        const int x = (a.ink.right + b.ink.left) / 2, y = b.ink.bottom - 14;
        speck(x, y);
        speck(x, y + 7);
        return true;
      }
    return false;
  };
  ASSERT_TRUE(pairAfter("in", 1));
  ASSERT_TRUE(pairAfter("files", 0));
  ASSERT_TRUE(pairAfter("can", 2));
  Engine e;
  ASSERT_NE(nullptr, e.g);
  ExpectWords(e.g, page, {"in", "the", "files", "can", "do"});
}

namespace {

// One scan look of a rendered line: the ink threshold, the blur and the turn.
struct ScanLook {
  int threshold;
  double blur;
  double rotation;
};

// The line in `font` at `size`, scanned with each look, holds each of `words`.
void ExpectWordsOnScans(const char* font, double size, std::initializer_list<ScanLook> looks, const std::string& text,
                        const std::vector<const char*>& words) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const ScanLook& look : looks) {
    SCOPED_TRACE("threshold " + std::to_string(look.threshold) + ", blur " + std::to_string(look.blur));
    TestPage page = RenderScanLine(font, size, 80, look.threshold, look.blur, look.rotation, text);
    ASSERT_FALSE(page.bits.empty());
    ExpectWords(e.g, page, words);
  }
}

}  // namespace

// A sans face sets its capitals a little lower than its ascenders; on a scan an L at the start of a
// word stood half tall by the lines' tolerance and was made a 't' ("tegal", "tibrary"). A t's bar
// reaches left of its stem, an L's stem is its leftmost ink: the L stays, the t's stay t's.
TEST(Eng20Recognition, CapitalLOfASansScanIsNoT) {
  ExpectWordsOnScans("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 12, {{96, 0.6, 0.3}, {112, 0.6, 0.3}},
                     "The Legal Entity of the Library is Licensable to the terms.",
                     {"Legal", "Library", "Licensable", "to", "the", "terms."});
}

// A section number's one and its period were filed together for the second round, which read the pair
// as one '1' and lost the period ("12." for "1.2."). A dot wholly right of the stroke is no part of it.
TEST(Eng20Recognition, PeriodAfterASectionNumbersOneStays) {
  ExpectWordsOnScans("/usr/share/fonts/truetype/crosextra/Caladea-Italic.ttf", 10, {{128, 0, 0}, {128, 0.6, 0}},
                     "1.2. Contributor Version 1.4. Covered Software 1.6. Larger Work",
                     {"1.2.", "1.4.", "1.6.", "Contributor", "Covered"});
}

// A closing bracket a few blank columns right of an l or a period was filed with it for the second
// round, which kept the pair whole as the one letter it was most like ("commerciaD", "feeD").
TEST(Eng20Recognition, BracketBesideALetterIsNoPartOfIt) {
  const std::string gyre = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";
  const std::string caladea = "/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf";
  const struct {
    std::string font;
    double size;
  } faces[] = {{caladea, 10}, {gyre, 10}, {gyre, 12}};
  for (const auto& f : faces) {
    SCOPED_TRACE(f.font + " " + std::to_string(f.size) + " pt");
    ExpectWordsOnScans(f.font.c_str(), f.size, {{96, 0.6, 0.3}, {128, 0.6, 0.3}},
                       "as part of a larger (possibly commercial) software distribution,\n"
                       "(to the market that must bear the fee.) Freely Available",
                       {"commercial)", "fee.)"});
  }
}

// The zero of a numbered line's "0." read as a capital O, with nothing in the word to tell them apart.
TEST(Eng20Recognition, ZeroOfANumberedLineIsNoO) {
  const char* fonts[] = {"/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf",
                         "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf",
                         "/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf",
                         "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf"};
  for (const char* font : fonts) {
    SCOPED_TRACE(font);
    ExpectWordsOnScans(font, 10, {{96, 0.6, 0.3}, {128, 0.6, 0.3}},
                       "TERMS AND CONDITIONS\n0. Definitions.\n"
                       "\"This License\" refers to version 3 of the GNU General Public License.\n1. Source Code.\n",
                       {"0.", "Definitions."});
  }
}

// A list label at a line's start ("c) rename any ...") has no tall letter among its neighbours; the
// case rule by the neighbours' heights then did nothing and the c kept the capital reading of the scan
// ("C) rename"). The neighbours' x-height alone tells it; a capital label stays a capital.
TEST(Eng20Recognition, SmallListLabelAtALineStartStaysSmall) {
  ExpectWordsOnScans("/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf", 10,
                     {{96, 0.6, 0.3}, {112, 0.6, 0.3}, {128, 0.6, 0.3}},
                     "c) rename any non-standard executables so the names do not conflict,\n"
                     "C) use the modified Package only within your corporation.",
                     {"c)", "C)", "rename", "use"});
}

// On a thin scan of a sans face the t's bar runs into the i after it, and the pair read as one 'b' or
// 'h' with the i's dot kept over its right half ("Foundabon", "verbabm", "prachcal"). Real b's and
// h's of the line stay.
TEST(Eng20Recognition, JoinedTiIsNoBOrH) {
  const char* carlito = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";
  const std::string text =
      "the Foundation gave verbatim practical protection to both and effectively the notice of which number.";
  const int thresholds[] = {96, 112, 128};
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (int threshold : thresholds) {
    SCOPED_TRACE("threshold " + std::to_string(threshold));
    TestPage page = RenderScanLine(carlito, 10, 80, threshold, 0.6, 0, text);
    ASSERT_FALSE(page.bits.empty());
    ExpectWords(e.g, page,
                {"Foundation", "verbatim", "practical", "protection", "both", "effectively", "notice", "which",
                 "number."});
  }
}

namespace {

// A packed 1-bit strip from a binary PBM (P4) file; false when it cannot be read.
bool ReadPbm(const std::string& path, std::vector<uint8_t>* bits, int* width, int* height) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  char magic[3] = {0};
  const bool header = fscanf(f, "%2s %d %d", magic, width, height) == 3 && std::string(magic) == "P4" &&
                      *width > 0 && *height > 0 && fgetc(f) != EOF;
  bits->assign(header ? (size_t)(*width + 7) / 8 * (size_t)*height : 0, 0);
  const bool ok = header && fread(bits->data(), 1, bits->size(), f) == bits->size();
  fclose(f);
  return ok;
}

// A fixture strip read through the line entry point and through the page entry point, in the block
// (the whole strip without one); no readings when the file cannot be read.
std::vector<std::string> ReadStrip(TGlobalData* g, const char* file, const _engrect* box = nullptr) {
  std::vector<uint8_t> bits;
  int width = 0, height = 0;
  if (!ReadPbm(std::string(ENG20_FIXTURES) + "/" + file, &bits, &width, &height)) return {};
  _recblock block;
  block.box = box ? *box : _engrect{0, (int16_t)(height - 1), 0, (int16_t)(width - 1)};
  block.next = nullptr;
  _regioninfo* line = MV_ENG20_RECOGLINE_ENGSTR(g, bits.data(), width, height, &block);
  const std::string fromLine = eng20pages::RegionsText(line);
  MV_ENG20_FREERGNINFO_ENGSTR(line);
  const _engrect& b = block.box;
  return {fromLine, eng20pages::ReadBlock(g, bits.data(), width, height, b.top, b.bottom, b.left, b.right)};
}

}  // namespace

// On a 200 dpi scan of a manual page (strips of our own render of it) the scan leaves an 'n' one
// component that reads 'n' well, and the split search cut it through its right stem into two pieces
// that both read doubtfully: "Debiar>" ('r' 63 and '>' 76 for an 'n' at 26) and "Latiua2" ('u' 64 and
// 'a' 93 for an 'n' at 20). A letter cut into pieces that all read worse than it stays whole, through
// the line entry point the Latin runs of the Chinese chain use and through the page entry point. (The
// scan's L of "Latin2" reads as an 'l' either way; the word is held from its second letter.)
TEST(Eng20Recognition, ScannedLetterCutIntoDoubtfulPiecesStaysWhole) {
  struct Case {
    const char* file;
    _engrect block;
    const char* text;  // what the reading ends with
  };
  const Case cases[] = {
      {"scan200_n_debian.pbm", {4, 24, 8, 84}, "Debian"},
      {"scan200_n_latin2.pbm", {2, 28, 11, 69}, "atin2"},
  };
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::string> reads = ReadStrip(e.g, c.file, &c.block);
    ASSERT_EQ(reads.size(), 2u);
    const size_t n = strlen(c.text);
    for (const std::string& read : reads)
      EXPECT_TRUE(read.size() >= n && read.size() <= n + 1 && read.compare(read.size() - n, n, c.text) == 0) << read;
  }
}

// On the scans a point that touches the foot of the letter before it ("debian.org" at 200 dpi,
// "blah.txt" at 300 dpi, strips as the Chinese chain hands them over) is read right with its letter by
// the second round ('n' at 20, 'h' at 24), but the words stay doubtful for other letters and are cut
// again, where the path through the stem reads 'r' or 'E' and 'v' at 54 to 108. The letters that read
// well keep their reading, through the line entry point and through the page entry point.
TEST(Eng20Recognition, ScannedLetterTouchingItsPointKeepsItsReading) {
  struct Case {
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"scan200_n_point_debian_org.pbm", "debian.org"},
      {"scan300_h_point_blah.pbm", "blah.txt"},
  };
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<std::string> reads = ReadStrip(e.g, c.file);
    ASSERT_EQ(reads.size(), 2u);
    for (const std::string& read : reads) EXPECT_EQ(read.substr(0, read.find_last_not_of("\n ") + 1), c.text);
  }
}

// On a scan of a mono face the a's foot serif runs into the m's along the bottom rows ("same",
// "program", "named"). The join showed no cut, and the pair was cut after the m's first stem instead:
// the left piece read as a doubtful 'a' and the rest as 'n' ("sane", "progran", "naned").
TEST(Eng20Recognition, FeetOfAMonoFaceRunTogetherAreCutAtTheJoin) {
  const char* mono = "/usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf";
  const std::string text = "It is the same program, for example, as the programs named in common use.";
  const struct {
    double size;
    int threshold;
    std::vector<const char*> words;
  } cases[] = {
      {10, 112, {"same", "program,", "example,", "programs", "named", "common"}},
      {10, 128, {"same", "program,", "example,", "programs", "named", "common"}},
      {12, 112, {"same", "program,", "example,", "programs", "named", "common"}},
      {12, 128, {"same", "program,", "example,", "programs", "common"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " pt");
    ExpectWordsOnScans(mono, c.size, {{c.threshold, 0.6, 0.3}}, text, c.words);
  }
}
