// Latin words inside Chinese lines, read with the real Western engine beside the Chinese one as a
// Chinese session reads them.
#include <gtest/gtest.h>

#include <algorithm>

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
      {HeldOutFonts()[0], 44, "安装Debian系统的方法", "Debian"},
      {hei, 29, "在Linux下运行程序", "Linux"},
      {hei, 44, "在Linux下运行程序", "Linux"},
      {HeldOutFonts()[2], 44, "修改con\uFB01guration文件", "configuration"},
  };
  for (const Word& w : words) {
    std::string got;
    if (!ReadRenderedLine(w.face, w.line, w.pixels, &got)) GTEST_SKIP() << w.face.family << " missing";
    got.erase(std::remove(got.begin(), got.end(), ' '), got.end());
    EXPECT_NE(got.find(w.word), std::string::npos) << w.face.family << " " << w.pixels << " px: " << got;
  }
}
