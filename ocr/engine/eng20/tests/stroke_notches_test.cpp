// The notches of stroke edges filled on small drawn images: a scan's stepped stem becomes straight,
// while holes, slits and the gaps between letters stay open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng20_fixtures.h"
#include "stroke_notches.h"

namespace {

// The first row sets the width, so there must be at least one row and no later row may be shorter.
// Any character other than '#' stays blank.
BitImage FromRows(const std::vector<std::string>& rows) {
  BitImage b((int)rows[0].size(), (int)rows.size());
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (rows[y][x] == '#') b.Set(x, y);
  return b;
}

// Inverse of FromRows, so a failed comparison prints the picture as rows of text instead of raw
// bits.
std::vector<std::string> ToRows(const BitImage& b) {
  std::vector<std::string> rows(b.height, std::string(b.width, '.'));
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.Get(x, y)) rows[y][x] = '#';
  return rows;
}

}  // namespace

// Ink above, below and on one side is not enough to fill a pixel. In the slit, column 3 of the
// middle row has all three and stays blank, as the pixel beyond it also has ink above and below.
// In the stepped stem, column 3 of the second row is filled, and there the pixel beyond has blank
// above and below.
TEST(StrokeNotches, FillsTheStepsOfAStemEdgeOnly) {
  const struct {
    const char* name;
    std::vector<std::string> before, after;
  } cases[] = {
      {"a stem stepping in on both sides every other row is straight again",
       {"...######...",
        "....####....",
        "...######...",
        "....#####...",
        "...######...",
        "...#####....",
        "...######..."},
       {"...######...",
        "...######...",
        "...######...",
        "...######...",
        "...######...",
        "...######...",
        "...######..."}},
      {"a straight stem has nothing to fill",
       {"...####...",
        "...####...",
        "...####...",
        "...####..."},
       {"...####...",
        "...####...",
        "...####...",
        "...####..."}},
      {"a hole of one pixel inside the ink stays",
       {"..#####..",
        "..##.##..",
        "..#####.."},
       {"..#####..",
        "..##.##..",
        "..#####.."}},
      {"a slit one row high between two bars stays open to its end",
       {"..########..",
        "..#.........",
        "..########.."},
       {"..########..",
        "..#.........",
        "..########.."}},
      {"a hole two pixels wide between two stems stays open",
       {"..######..",
        "..##..##..",
        "..######.."},
       {"..######..",
        "..##..##..",
        "..######.."}},
      {"stepped stems two pixels apart keep their gap",
       {"..###..###..",
        "..##....##..",
        "..###..###..",
        "..##....##..",
        "..###..###.."},
       {"..###..###..",
        "..###..###..",
        "..###..###..",
        "..###..###..",
        "..###..###.."}},
      {"stepped stems three pixels apart are filled and stay apart",
       {".###...###.",
        ".##.....##.",
        ".###...###."},
       {".###...###.",
        ".###...###.",
        ".###...###."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BitImage b = FromRows(c.before);
    // The expected count comes from the two pictures, so a new case needs no number of its own.
    // The first stem gives 2 + 1 + 1 = 4 for its second, fourth and sixth rows.
    int changed = 0;
    for (size_t y = 0; y < c.before.size(); ++y)
      for (size_t x = 0; x < c.before[y].size(); ++x) changed += c.before[y][x] != c.after[y][x];
    // The fill works in place on the bits and returns how many pixels it set. This line must run
    // before the picture is compared, because the call is made inside it.
    EXPECT_EQ(changed, FillStrokeNotches(b.bits.data(), b.width, b.height));
    // The count alone would pass if the right number of wrong pixels were filled, so the whole
    // picture is compared too.
    EXPECT_EQ(c.after, ToRows(b));
  }
}
