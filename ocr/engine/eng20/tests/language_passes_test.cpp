// Tests of the language passes and the UTF-16 text dump.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "language_passes.h"
#include "word_tables.h"

namespace {

typedef void (*Pass)(_regioninfo*, TGlobalData*);

// One row of the table: in holds one character code per byte, out the first codes of the word
// after the pass. Both are std::string because the pinyin codes start at 0, so that row gives its
// length, 5, explicitly.
struct PassCase {
  const char* name;
  Pass pass;
  std::string in;
  std::string out;
};

TEST(Eng20LanguagePasses, SplitsTable) {
  // The expected pinyin texts follow groups of four codes per vowel in the order a, o, e, i, u,
  // with the tone mark chosen by the remainder. Code 0x0B is 11 = 2 x 4 + 3, so it gives e and the
  // fourth mark.
  const PassCase cases[] = {
      {"german sharp s", German_Process, "\xDF", "B/"},
      {"german umlauts", German_Process, "\xC4\xF6\xFC" "e", "A:o:u:e"},
      {"german leaves accents", German_Process, "\xE9", "\xE9"},
      {"finnish ring", Finnish_Process, "\xC5\xE5", "A.a."},
      {"french guillemets", French_Process, "\xAB" "x\xBB", "<~x>~"},
      {"french accents", French_Process, "\xE0\xE2\xE9\xEB\xE7", "a`a^e/e:c,"},
      {"spanish", Spanish_Process, "\xF1\xE1\xFC", "n~a/u:"},
      {"europe letters", Europe_Process, "\xC6\xF8\xC3\xE5", "AEo*A~a."},
      {"europe other high codes", Europe_Process, "\xA9\xFD" "a", "~~~~a"},
      {"pinyin a third tone", Pinyin_Process, "\x02", "a^"},
      {"pinyin groups", Pinyin_Process, std::string("\x00\x05\x0B\x0C\x13", 5), "a-o/e`i-u`"},
      {"pinyin u umlaut", Pinyin_Process, "\x1A\x1D\x1E", "v-v`u:"},
      {"pinyin ligature classes stay", Pinyin_Process, "\x14", "\x14"},
  };
  TableEngine e;
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CharRow> rows;
    // Left edges lie 10 columns apart, so the input characters never share one; the loop below can
    // therefore take two neighbours with equal left edges for a letter and its mark. The second
    // candidate, x at distance 90, shows whether the whole candidate list was copied.
    for (size_t k = 0; k < c.in.size(); ++k) rows.push_back({c.in.substr(k, 1) + "x", {40, 90}, 10 * (int)k, 0,
                                                              10 * (int)k + 8, 20, 0x40});
    TableRegion region({{rows}});
    _wordinfo& w = region.words[0][0]->word;
    w.charCount = (int16_t)rows.size();
    c.pass(&region.region, e.g);
    EXPECT_EQ(region.words[0][0]->Codes(), c.out);
    // The count must grow with the inserted marks: the single sharp s becomes two characters.
    EXPECT_EQ(w.charCount, (int)c.out.size());
    EXPECT_EQ(e.g->currentLine, &region.lines[0]);
    // The mark is a full copy of its letter but for the first code.
    for (_charinfo* ch = w.chars; ch && ch->next; ch = ch->next)
      if (ch->next->box.left == ch->box.left) {
        EXPECT_EQ(ch->next->box.right, ch->box.right);
        EXPECT_EQ(ch->next->flags, 0x40u);
        EXPECT_EQ(ch->next->code[1], 'x');
        EXPECT_EQ(ch->next->dist[1], 90);
      }
  }
  German_Process(nullptr, e.g);  // a null list does nothing
}

// Keeps zero bytes, which UTF-16 text is full of. A file that cannot be opened reads as an empty
// string, so the comparison fails.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(Eng20LanguagePasses, SaveUniTxtWritesUtf16) {
  // A writable array, since mkdtemp replaces the X characters in place.
  char dir[] = "/tmp/eng20_unitxtXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/out.txt";
  // Two lines of one region (the second word with two leading spaces), then a region of one line.
  TableRegion first({{{{"A", {}, 0, 0, 5, 9}, {"\xE9", {}, 6, 0, 11, 9}}, {{"\x80", {}, 20, 0, 25, 9}}},
                     {{{"\x81", {}, 0, 20, 5, 29}, {"\x8D", {}, 6, 20, 11, 29}, {"\x93", {}, 12, 20, 17, 29}}}});
  first.words[0][1]->word.spaceCount = 2;
  TableRegion second({{{{"z", {}, 0, 40, 5, 49}}}});
  first.region.next = &second.region;
  ASSERT_EQ(SaveUniTxt(&first.region, path.c_str()), 1);
  const std::string bytes = ReadFile(path);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ((unsigned char)bytes[0], 0xFF);
  EXPECT_EQ((unsigned char)bytes[1], 0xFE);
  const std::string utf8 = path + ".utf8";
  ASSERT_EQ(system(("iconv -f UTF-16LE -t UTF-8 " + path + " > " + utf8).c_str()), 0);
  // Naming the byte order makes iconv keep the mark as a character, hence EF BB BF in front. Each
  // line ends in CR LF and each region adds one more.
  EXPECT_EQ(ReadFile(utf8), "\xEF\xBB\xBF" "A\xC3\xA9  \xE2\x82\xAC\r\n\xEF\xBF\xA5\xE2\x84\x96\xE2\x80\x9C\r\n\r\n"
                            "z\r\n\r\n");
  // second is destroyed before first, so the link must not outlast this test's use of it.
  first.region.next = nullptr;
  // An empty list gives only the byte-order mark; an existing file is truncated.
  ASSERT_EQ(SaveUniTxt(nullptr, path.c_str()), 1);
  EXPECT_EQ(ReadFile(path), "\xFF\xFE");
  EXPECT_EQ(SaveUniTxt(nullptr, (std::string(dir) + "/missing/x.txt").c_str()), 0);
  // rmdir removes only an empty directory, so both files go first.
  unlink(utf8.c_str());
  unlink(path.c_str());
  rmdir(dir);
}

}  // namespace
