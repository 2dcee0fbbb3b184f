// Latin words inside Chinese lines, read with the real Western engine beside the Chinese one as a
// Chinese session reads them.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <vector>

#include "rendered_session.h"

// A Latin word set in the Chinese face's own letters reads as its letters: the pieces the Chinese
// classifier takes for characters ("fi" as 有 or 趾, "tio" as 玩) end on the letters' baseline, above
// the foot of the Chinese characters, and go to the Western reading with the rest of the word; a
// ligature the face draws comes back as its letters.
TEST(LatinWords, ReadInTheFacesOwnLetters) {
  const TestFont hei = {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", "WenQuanYi Zen Hei", false};
  struct Word {
    TestFont face;
    int pixels;
    const char* line;
    const char* word;
  };
  const Word words[] = {
      {HeldOutFonts()[0], 29, "修改configuration文件", "configuration"},
      {HeldOutFonts()[3], 29, "修改configuration文件", "configuration"},
      {HeldOutFonts()[2], 29, "修改configuration文件", "configuration"},
      {HeldOutFonts()[0], 29, "安装Debian系统的方法", "Debian"},
      {HeldOutFonts()[1], 29, "安装Debian系统的方法", "Debian"},
      {HeldOutFonts()[3], 29, "这是 Debian 的文件", "Debian"},
      {HeldOutFonts()[1], 29, "安装 Linux 内核的方法", "Linux"},
      {HeldOutFonts()[3], 29, "安装 Linux 内核的方法", "Linux"},
      // A hyphen inside the word: "t-" was read as 赃 and the hyphen's doubtful neighbour gave way.
      {HeldOutFonts()[0], 29, "以所谓的 shift-JIS 编码存储的文件", "shift-JIS"},
      {HeldOutFonts()[3], 29, "以所謂的 shift-JIS 編碼儲存的檔案", "shift-JIS"},
      {HeldOutFonts()[0], 33, "以所谓的 shift-JIS 编码存储的文件", "shift-JIS"},
      {hei, 29, "以所谓的 shift-JIS 编码存储的文件", "shift-JIS"},
      {HeldOutFonts()[0], 44, "安装Debian系统的方法", "Debian"},
      {hei, 29, "在Linux下运行程序", "Linux"},
      {hei, 44, "在Linux下运行程序", "Linux"},
      {HeldOutFonts()[2], 44, "修改con\uFB01guration文件", "configuration"},
      // The Kai face's f, read '£' first by the Western engine, at 400 dpi.
      {HeldOutFonts()[0], 58, "常用选项: -f, --file 文件, --force-local", "--file"},
  };
  int read = 0;
  for (const Word& w : words) {
    std::string got;
    // A missing face leaves its cases out, not the others'.
    if (!ReadRenderedLine(w.face, w.line, w.pixels, &got)) continue;
    ++read;
    got.erase(std::remove(got.begin(), got.end(), ' '), got.end());
    EXPECT_NE(got.find(w.word), std::string::npos) << w.face.family << " " << w.pixels << " px: " << got;
  }
  if (read == 0) GTEST_SKIP() << "no face of the cases is installed";
}

// A comma of the face's own letters hangs below their baseline; the Western engine's full stop over
// it is a comma, on the road of the Latin runs and on the whole line's.
TEST(LatinWords, CommaBelowTheBaselineStaysAComma) {
  const char* line = "选项: [ -a, --auto-compress ] [ -C, --directory 目录 ]";
  const struct {
    size_t face;
    int pixels;
  } cases[] = {{0, 44}, {1, 29}, {1, 44}};
  for (const auto& c : cases) {
    std::string got;
    if (!ReadRenderedLine(c.face, line, c.pixels, &got)) GTEST_SKIP() << "validation face missing";
    const std::string where = std::string(HeldOutFonts()[c.face].family) + " " + std::to_string(c.pixels) + " px: " + got;
    EXPECT_EQ(got.find("a."), std::string::npos) << where;
    EXPECT_EQ(got.find("C."), std::string::npos) << where;
  }
}

// A typographic quotation mark of a Latin run goes out as the curly mark its ink shows, not as the
// ASCII quote of the Western templates: the code listings of a typeset manual print ’ in a
// fixed-pitch face, its wedge leaning; a straight quote of the same face stands upright and stays.
TEST(LatinWords, TypographicQuotesKeepTheirForm) {
  const TestFont mono = {"/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", "Liberation Mono", false};
  const struct {
    const char* line;
    const char* mark;
    const char* other;
  } cases[] = {
      {"$ vim \u2019+e ++enc=latin2 file.txt\u2019", "\u2019", "'"},
      {"$ vim '+e ++enc=latin2 file.txt'", "'", "\u2019"},
  };
  int read = 0;
  for (const auto& c : cases)
    for (int pixels : {29, 38, 44}) {
      std::string got;
      if (!ReadRenderedLine(mono, c.line, pixels, &got)) continue;
      ++read;
      const std::string where = std::to_string(pixels) + " px: " + got;
      size_t marks = 0, others = 0;
      for (size_t at = got.find(c.mark); at != std::string::npos; at = got.find(c.mark, at + 1)) ++marks;
      for (size_t at = got.find(c.other); at != std::string::npos; at = got.find(c.other, at + 1)) ++others;
      EXPECT_EQ(marks, 2u) << where;
      EXPECT_EQ(others, 0u) << where;
    }
  if (read == 0) GTEST_SKIP() << "fixed-pitch face missing";
}

// Brackets around a Latin word keep the width the page prints: a face that centres its full-width
// brackets leaves room on both sides of "（iso-8859-1）", and of "（Prentice Hall）" after a character
// (whose ')' has no Chinese side: it takes the width of the '(' it closes); half-width brackets stay
// half-width.
TEST(LatinWords, MarksBesideLatinWordsKeepTheirWidth) {
  const TestFont hei = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei", false};
  const struct {
    const char* line;
    std::vector<int> sizes;
    std::vector<const char*> present, absent;
  } cases[] = {
      {"以latin1（iso-8859-1）编码存储的文件", {29, 38, 44}, {"（", "）"}, {"(", ")"}},
      {"标准的(通常为美国英语)手册页", {29, 38, 44}, {"(", ")"}, {"（", "）"}},
      {"计算机语言，第二版（Prentice Hall）12.3.2简单的", {29, 38, 44, 58}, {"（", "）"}, {"(", ")"}},
  };
  int read = 0;
  for (const auto& c : cases)
    for (int pixels : c.sizes) {
      std::string got;
      if (!ReadRenderedLine(hei, c.line, pixels, &got)) continue;
      ++read;
      const std::string where = std::to_string(pixels) + " px: " + got;
      for (const char* s : c.present) EXPECT_NE(got.find(s), std::string::npos) << s << " in " << where;
      for (const char* s : c.absent) EXPECT_EQ(got.find(s), std::string::npos) << s << " in " << where;
    }
  if (read == 0) GTEST_SKIP() << "face missing";
}

// Single letters between ideographic commas ("参数A、c、d、r、t") are as small as the Latin letters
// they are: the Chinese classifier's reading of such a box as a character (c and t as 七) gives way
// to the Western one.
TEST(LatinWords, SingleLettersBetweenMarksStayLetters) {
  const char* line = "须是操作参数A、c、d、r、t、u、x中的一个";
  int read = 0;
  for (int pixels : {38, 58}) {
    std::string got;
    if (!ReadRenderedLine(HeldOutFonts()[1], line, pixels, &got)) continue;
    ++read;
    got.erase(std::remove(got.begin(), got.end(), ' '), got.end());
    for (const char* letters : {"A、c、d、r", "u、"}) EXPECT_NE(got.find(letters), std::string::npos) << pixels << " px: " << got;
    EXPECT_EQ(got.find("七"), std::string::npos) << pixels << " px: " << got;
  }
  if (read == 0) GTEST_SKIP() << "validation face missing";
}

// A character with a narrow left part (冫 of 冻) right after a Latin word is read whole: the Latin
// letters' short ink lowers the line height the radical pair is measured by below the height of the
// line's characters, and the whole (冫 and 东 together) is wider than a character is tall.
TEST(LatinWords, NarrowLeftPartAfterALatinWordStaysWithItsCharacter) {
  const struct {
    size_t face;
    int pixels;
    const char* line;
    const char* whole;
    const char* rightPart;
  } cases[] = {
      {0, 29, "安装Debian冻结的版本", "冻", "东"},  // read ";东" before
      {0, 33, "安装Debian冻结的版本", "冻", "东"},
      {1, 29, "安装Debian冻结的版本", "冻", "东"},
      {3, 29, "安裝Debian凍結的版本", "凍", "東"},
  };
  int read = 0;
  for (const auto& c : cases) {
    std::string got;
    if (!ReadRenderedLine(HeldOutFonts()[c.face], c.line, c.pixels, &got)) continue;
    ++read;
    const std::string where = std::string(HeldOutFonts()[c.face].family) + " " + std::to_string(c.pixels) + " px: " + got;
    EXPECT_NE(got.find(c.whole), std::string::npos) << where;
    EXPECT_EQ(got.find(c.rightPart), std::string::npos) << where;
    EXPECT_EQ(got.find(';'), std::string::npos) << where;
    EXPECT_NE(got.find("Debian"), std::string::npos) << where;
  }
  if (read == 0) GTEST_SKIP() << "validation face missing";
}

// Reads the line of each case (its face, size and text) and hands the reading to check with a note of
// where it came from; a missing face leaves its cases out, and the test is skipped when none is there.
template <typename Cases, typename Check>
void ReadEachCase(const Cases& cases, Check check) {
  int read = 0;
  for (const auto& c : cases) {
    std::string got;
    if (!ReadRenderedLine(HeldOutFonts()[c.face], c.line, c.pixels, &got)) continue;
    ++read;
    check(c, got, std::string(HeldOutFonts()[c.face].family) + " " + std::to_string(c.pixels) + " px: " + got);
  }
  if (read == 0) GTEST_SKIP() << "validation face missing";
}

namespace {

// A line and a word its reading must hold.
struct LineWithWord {
  size_t face;
  int pixels;
  const char* line;
  const char* present;
};

}  // namespace

// A Latin letter and the narrow left part of the Chinese character after it, cut as one character
// ("r" and 氵 of 河 read 诊, "n" and 氵 of 沖 read 吋), come apart again: the letter goes with its word
// and the left part with the rest of its character. The whole character is then no Latin letter
// for being wide ("Debian冻：结", "tar[.总" before).
TEST(LatinWords, LatinLetterAndTheNextCharactersLeftPartComeApart) {
  const struct {
    size_t face;
    int pixels;
    const char* line;
    std::vector<const char*> present, absent;
  } cases[] = {
      {0, 38, "在foo测试bar河沙", {"bar河沙"}, {"可"}},  // "ba巧可沙" before
      {0, 44, "在foo测试bar河沙", {"bar河沙"}, {"可"}},  // "ba诊可沙"
      {4, 33, "Debian沖突", {"Debian沖突"}, {"吋"}},     // "Debia吋中突"
      {0, 29, "安装Debian冻结的版本", {"Debian冻结"}, {"：", ";"}},
      // 檔 and 汇 read whole as their look-alikes here (檣, 汜): one character between the word and
      // the next, no letter or piece of the left part.
      {3, 44, "用tar檔案", {"tar"}, {"4", "澀"}},     // "tar4澀案"
      {1, 29, "使用tar汇总", {"tar"}, {"讨", "匕"}},  // "ta讨匕总"
      {1, 33, "使用tar汇总", {"tar"}, {"[", "."}},    // "ta r[.总"
  };
  ReadEachCase(cases, [](const auto& c, const std::string& got, const std::string& where) {
    for (const char* s : c.present) EXPECT_NE(got.find(s), std::string::npos) << s << " in " << where;
    for (const char* s : c.absent) EXPECT_EQ(got.find(s), std::string::npos) << s << " in " << where;
    // The word, one character, then the line's last character: nothing of the cut stays between.
    const char* last = strstr(c.line, "tar") ? (strstr(c.line, "案") ? "案" : "总") : nullptr;
    if (!last) return;
    const size_t word = got.find("tar"), end = got.find(last);
    ASSERT_NE(word, std::string::npos) << where;
    ASSERT_NE(end, std::string::npos) << where;
    EXPECT_EQ(end - (word + 3), 3u) << where;  // one CJK character in UTF-8
  });
}

// The hyphens of options one pixel high in a thin face ("-u, --update" set at 33 px) are specks to
// the character segmentation, so no character covers them; the Latin run reads them with its word
// ("u， update", "X,extract， get" before).
TEST(LatinWords, HyphensOfOptionsAreRead) {
  const struct {
    size_t face;
    int pixels;
    const char* line;
    std::vector<const char*> present;
  } cases[] = {
      {0, 33, "-x, --extract, --get 从存档提取文件", {"--extract", "--get"}},
      {0, 33, "-u, --update 僅附加比存檔中的副本", {"--update"}},
      {0, 44, "-u, --update 僅附加比存檔中的副本", {"-u", "--update"}},
      {4, 33, "-u, --update 僅附加比存檔中的副本", {"--update"}},
      {4, 38, "-u, --update 僅附加比存檔中的副本", {"-u", "--update"}},
      {4, 44, "-t, --list 列出存檔中檔案的目錄", {"-t", "--list"}},
      // The first hyphen of "--" read 一 by the Chinese classifier ("-u，一-update" before).
      {5, 44, "-u, --update 僅將較新的檔案附加到存檔中", {"-u", "--update"}},
      {5, 48, "-r, --append 將檔案附加到存檔結尾", {"-r", "--append"}},
  };
  ReadEachCase(cases, [](const auto& c, const std::string& got, const std::string& where) {
    for (const char* s : c.present) EXPECT_NE(got.find(s), std::string::npos) << s << " in " << where;
    EXPECT_EQ(std::count(got.begin(), got.end(), '-'), std::count(c.line, c.line + strlen(c.line), '-')) << where;
  });
}

// A capital letter alone at the start of a Chinese line ("P" of a command in "P输出直到…"), which no
// Latin run takes up, and the letter of an option between its hyphen and comma ("-f, --file") read
// as their letters, not as the characters they resemble (壬, 尸, 千 before).
TEST(LatinWords, TallLettersAloneAmongCharactersReadAsLetters) {
  const LineWithWord cases[] = {
      {1, 58, "P输出直到遇到当前模式空间的第一个嵌入的换行符。", "P输出"},  // "壬输出" before
      {3, 58, "P輸出直到遇到當前模式空間的第一個嵌入的換行符。", "P輸出"},  // "尸輸出"
      {4, 58, "P輸出直到遇到當前模式空間的第一個嵌入的換行符。", "P輸出"},  // "壬輸出"
      {0, 44, "P输出直到遇到当前模式空间的第一个嵌入的换行符。", "P输出"},
      {2, 58, "仅附加 -f, --file 文件", "-f"},  // "-千，--file"
      {6, 58, "僅附加 -f, --file 文件", "-f"},
  };
  ReadEachCase(cases, [](const auto& c, const std::string& got, const std::string& where) {
    EXPECT_NE(got.find(c.present), std::string::npos) << c.present << " in " << where;
    if (c.present[0] == 'P') {
      EXPECT_EQ(got.rfind("P", 0), 0u) << where;  // nothing before the letter
    }
  });
}

// The tail of a j that the Kai face curls far left, under the letter before it, stays with its letter:
// the Western reading cut it off at the turn of its hook and the piece came out as a letter or a
// point of its own ("-ctjf", "-ccjf", "-c<jf", "foo.<jpg" before).
TEST(LatinWords, HookOfADescenderStaysWithItsLetter) {
  const LineWithWord cases[] = {
      {0, 40, "tar -cjf foo.tar.bz2 bar/ 用 bzip 为目录 bar 创建", "-cjf"},
      {0, 44, "tar -cjf foo.tar.bz2 bar/ 用 bzip 为目录 bar 创建", "-cjf"},
      {0, 46, "tar -cjf foo.tar.bz2 bar/ 用 bzip 为目录 bar 创建", "-cjf"},
      {3, 44, "tar -cjf foo.tar.bz2 bar/ 用 bzip 為目錄 bar 建立", "-cjf"},
      {0, 44, "使用 bzip2 -cjf 和 gzip -czf 命令", "-cjf"},
      // A point before the j sits on the baseline and stays a point.
      {1, 44, "打开 foo.jpg 文件和 a.jpg 图片", "oo.jpg"},
  };
  ReadEachCase(cases, [](const auto& c, const std::string& got, const std::string& where) {
    std::string joined = got;
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_NE(joined.find(c.present), std::string::npos) << c.present << " in " << where;
  });
}

// An option's letter cut with its hyphen as one piece and read as a character ("-F," as 王) before
// the comma that ends the window of the run after it: it ends on that run's Latin baseline and is
// read as Latin. A character before a comma and an option stays a character.
TEST(LatinWords, OptionLetterCutWithItsHyphenIsRead) {
  const LineWithWord cases[] = {
      {2, 40, "[ -F, --info-script 文件 ]", "-F"},  // "[王，--in[o-script" before
      {6, 40, "[ -F, --info-script 文件 ]", "-F"},
      {2, 40, "查看用法, --help 显示帮助", "用法"},
      {6, 40, "查看用法, --help 顯示幫助", "用法"},
      {0, 44, "查看用法, --help 显示帮助", "用法"},
      {0, 29, "创建一个新的存档 -d, --diff 找出", "-d"},  // "存档旦，--diff" before: "-d" is wider than a character
  };
  ReadEachCase(cases, [](const auto& c, const std::string& got, const std::string& where) {
    EXPECT_NE(got.find(c.present), std::string::npos) << c.present << " in " << where;
    EXPECT_EQ(got.find("王"), std::string::npos) << where;
  });
}

// On a light 200 dpi scan the point and the g of "tar.gz" in a Kai face come to the Chinese line as one
// piece from the small letters' height down below their foot, read as a character ("foo.tar吊z"
// before); the Western reading of the two stands.
TEST(LatinWords, DescenderLetterOfALightScanStaysInItsWord) {
  std::string got;
  if (!ReadRenderedLine(0, "tar -xzf foo.tar.gz 提取用 gzip 压缩的文件 foo.tar.gz", 33, &got, LightScan200))
    GTEST_SKIP() << "validation face missing";
  EXPECT_NE(got.find("oo.tar.gz"), std::string::npos) << got;
  EXPECT_EQ(got.find("吊"), std::string::npos) << got;
}

// The comma between two spellings of an option ("-f, --file 文件") is printed half-width and goes out
// so, though the line holds Chinese characters ("-f，--file" before).
TEST(LatinWords, CommaBetweenAnOptionsSpellingsStaysHalfWidth) {
  const LineWithWord cases[] = {
      {0, 44, "仅附加 -f, --file 文件", "f,"},
      {2, 44, "仅附加 -f, --file 文件", "f,"},
      {3, 44, "僅附加 -t, --list 列出存檔中檔案的目錄", "t,"},
  };
  ReadEachCase(cases, [](const auto& c, const std::string& got, const std::string& where) {
    EXPECT_NE(got.find(c.present), std::string::npos) << c.present << " in " << where;
    EXPECT_EQ(got.find("，"), std::string::npos) << where;
  });
}

// 式 after an option cut down its middle into two touching halves (工 with the foot of 弋, and the
// rest of 弋), read as "i" and "V", as 爹 and 弋, or as '?' and 裒: neither half is a narrow part of
// the character, and the whole reads well; it comes back as one character ("格iV", "程?裒" before).
TEST(LatinWords, CharacterCutIntoTwoHalvesAfterAnOptionComesBackWhole) {
  const LineWithWord cases[] = {
      {4, 40, "--format 格式", "格式"},
      {4, 44, "--format 格式", "格式"},
      {4, 50, "--format 格式", "格式"},
      {4, 56, "--format 格式", "格式"},
      {1, 44, "--format 格式", "格式"},
      {1, 50, "--format 格式", "格式"},
      {4, 44, "[ -I, --use-compress-program 程式 ] [ --ignore-case ]", "程式"},
      {0, 40, "[ -I, --use-compress-program 程式 ] [ --ignore-case ]", "程式"},
      {0, 50, "[ -I, --use-compress-program 程式 ] [ --ignore-case ]", "程式"},
      {3, 40, "[ -I, --use-compress-program 程式 ] [ --ignore-case ]", "程式"},
      {3, 50, "[ -I, --use-compress-program 程式 ] [ --ignore-case ]", "程式"},
  };
  ReadEachCase(cases, [](const auto& c, const std::string& got, const std::string& where) {
    EXPECT_NE(got.find(c.present), std::string::npos) << c.present << " in " << where;
  });
}
