// Field readings on rendered lines: e-mail and web addresses and telephone numbers after their
// labels, set in the test faces at 300 dpi and read through the line entry point with a field kind.
// The floors are the shares the engine reaches today; each miss is printed. What loses the others
// (bench/eng20_fields_bench lists the misreadings stage by stage): a straight 'l' ranked behind ')' by
// the narrow-glyph templates; an 'l' and the dot beside it (".", a colon's lower dot) read together
// as 'L' or 'J' by the second round; an italic 'f' read as "J'"; in italics a colon that touches the
// letter before it (no label cut), and in digit fields a colon's upper dot read as '9'.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "eng20_engine.h"
#include "field_lines.h"
#include "page_set.h"
#include "region_text.h"
#include "test_pages.h"

using eng20pages::Face;
using eng20pages::FieldLine;
using eng20pages::TestPage;

namespace {

// Reads a rendered line through the line entry point with the field kind.
std::string ReadField(TGlobalData* g, TestPage& page, int kind) {
  _recblock block;
  block.box = {(int16_t)page.block.top, (int16_t)page.block.bottom, (int16_t)page.block.left,
               (int16_t)page.block.right};
  block.next = nullptr;
  _regioninfo* r = MV_ENG20_RECOGSPECIAL_ENGSTR(g, page.bits.data(), page.width, page.height, &block, kind);
  std::string s = eng20pages::FieldText(r);
  MV_ENG20_FREERGNINFO_ENGSTR(r);
  return s;
}

// The share of lines of one kind read exactly, over every page-test face.
double ExactShare(TGlobalData* g, int kind) {
  int exact = 0, total = 0;
  for (const Face& face : eng20pages::PageTestFaces()) {
    for (const FieldLine& line : eng20pages::FieldLines(kind)) {
      TestPage page;
      std::string error;
      EXPECT_TRUE(eng20pages::RenderFieldLine(line.text, face, &page, &error)) << error;
      const std::string got = ReadField(g, page, kind);
      ++total;
      if (got == line.expect) ++exact;
      else printf("kind %d %s: \"%s\" read \"%s\"\n", kind, face.name.c_str(), line.expect, got.c_str());
    }
  }
  printf("kind %d: %d of %d lines exact\n", kind, exact, total);
  return total ? (double)exact / total : 0;
}

using Engine = eng20pages::EnglishEngine;

}  // namespace

TEST(Eng20FieldPages, EmailAddressesAfterTheirLabels) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  EXPECT_GE(ExactShare(e.g, eng20pages::kFieldEmail), 34.0 / 48);
}

TEST(Eng20FieldPages, WebAddressesAfterTheirLabels) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  EXPECT_GE(ExactShare(e.g, eng20pages::kFieldWeb), 31.0 / 48);
}

TEST(Eng20FieldPages, NumbersAfterTheirLabels) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  EXPECT_GE(ExactShare(e.g, eng20pages::kFieldDigits), 39.0 / 48);
}

// A sloped l inside a word of an address is the letter: the slashes of the sloped faces, where the
// address holds them between letters too, stand across half their height or more.
TEST(Eng20FieldPages, SlopedLInsideAnAddressWordIsNoSlash) {
  const FieldLine lines[] = {
      {"Web: www.example.net/help", "www.example.net/help"},
      {"Homepage: http://www.mail.org/lists", "http://www.mail.org/lists"},
      {"Internet: www.hotel.de/all", "www.hotel.de/all"},
  };
  Engine e;
  ASSERT_NE(nullptr, e.g);
  for (const Face& face : eng20pages::PageTestFaces()) {
    if (face.name != "Caladea-Italic" && face.name != "Libertine-Italic") continue;
    for (const FieldLine& line : lines) {
      SCOPED_TRACE(face.name + ": " + line.text);
      TestPage page;
      std::string error;
      ASSERT_TRUE(eng20pages::RenderFieldLine(line.text, face, &page, &error)) << error;
      EXPECT_EQ(line.expect, ReadField(e.g, page, eng20pages::kFieldWeb));
    }
  }
}
