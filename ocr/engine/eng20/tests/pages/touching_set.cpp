// Rendering of the touching set and its cutting into segments of touching letters.
#include "touching_set.h"

#include <algorithm>
#include <fstream>

namespace eng20pages {

namespace {

// Renders one text in each combination of face, size, resolution and tracking, and cuts the ink of
// its words into connected pieces in which letters touch. ForEachTouchingPage makes the pages one
// at a time and passes them to a callback; TouchingSegments supplies such a callback, which labels
// each word box and matches the pieces with the truth boxes of neighbouring letters.
const char* kPairs = "rn mm oo ri ct cl ll tt ffi";

}  // namespace

const std::vector<Face>& TouchingFaces() {
  static const std::vector<Face> faces = {
      {"DejaVu Serif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
      {"DejaVu Serif Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"},
      {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
      {"Liberation Sans Bold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"},
      {"TeX Gyre Termes", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf"},
      {"TeX Gyre Termes Bold", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-bold.otf"},
  };
  return faces;
}

std::string TouchingText() {
  std::ifstream in("/usr/share/dict/american-english");
  std::string w, out = kPairs;
  int n = 0;
  while (std::getline(in, w)) {
    if (w.size() < 4 || w.size() > 7) continue;
    bool plain = true;
    for (char c : w) plain = plain && c >= 'a' && c <= 'z';
    // The short circuit lets n count plain words only, so the words taken are those with index 0,
    // 4000, 8000 and so on; counting other entries as well would change the text.
    if (!plain || n++ % 4000) continue;
    out += " " + w;
  }
  return out;
}

bool ForEachTouchingPage(const std::function<void(const TouchingPage&)>& fn, std::string* error) {
  const std::string text = TouchingText();
  // 6 faces, 3 sizes, 2 resolutions and 2 trackings make 72 pages.
  for (const Face& face : TouchingFaces())
    for (double size : {8.0, 10.0, 12.0})
      for (int dpi : {200, 300})
        for (int px : {1, 2}) {
          RenderOptions o;
          o.fontFile = face.file;
          o.pointSize = size;
          o.dpi = dpi;
          o.pageWidthPt = 400;
          o.pageHeightPt = 300;
          o.marginPt = 10;
          // Turns whole pixels into 1/1000 em: at 10 pt and 300 dpi an em is 41.67 pixels, so one
          // pixel is -24.
          o.tracking = -1000.0 * px / (size * dpi / 72.0);
          o.ligatures = false;
          TouchingPage tp{&face, size, dpi, px, TestPage()};
          if (!RenderTestPage(text, o, &tp.page, error)) return false;
          // The page lasts for this turn of the loop only, so fn must copy what it wants to keep.
          fn(tp);
        }
  return true;
}

std::vector<TouchingSeg> TouchingSegments(std::string* error) {
  std::vector<TouchingSeg> set;
  ForEachTouchingPage(
      [&](const TouchingPage& tp) {
        const TestPage& page = tp.page;
        for (const auto& line : page.lines)
          for (const auto& word : line.words) {
            const Box& wb = word.box;
            const int w = wb.right - wb.left + 1, h = wb.bottom - wb.top + 1;
            std::vector<int> sizes;
            std::vector<int> label = LabelInk(page, wb, &sizes);
            for (int id = 1; id < (int)sizes.size(); ++id) {
              // The component's box and the touching letter pairs inside it.
              int l = w, r = -1, t = h, bt = -1;
              for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                  if (label[y * w + x] == id) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), bt = std::max(bt, y);
              TouchingSeg ts;
              for (size_t c = 0; c + 1 < word.chars.size(); ++c) {
                const Box &a = word.chars[c].alone, &b = word.chars[c + 1].alone;
                // Boxes are inclusive: with a.right 10, b.left 11 is the next column and still
                // counts as touching, while 12 leaves a blank column and is skipped.
                if (a.Empty() || b.Empty() || b.left > a.right + 1) continue;
                int ca = (a.left + a.right) / 2 - wb.left, cb = (b.left + b.right) / 2 - wb.left;
                if (ca < l || ca > r || cb < l || cb > r) continue;
                // Both glyph bodies in this component: their centre columns hold its ink.
                ts.boundaries.push_back({std::min(a.right, b.left) - wb.left - l, std::max(a.right, b.left) - wb.left - l});
                ts.names.push_back(std::string(1, (char)word.chars[c].code) + std::string(1, (char)word.chars[c + 1].code));
              }
              // A lone letter or the dot of an i holds no pair and is dropped.
              if (ts.boundaries.empty()) continue;
              ts.face = tp.face->name;
              ts.left = wb.left + l;
              ts.top = wb.top + t;
              ts.width = r - l + 1;
              ts.height = bt - t + 1;
              ts.wordHeight = line.box.bottom - line.box.top;
              // Ink of other components that reaches into this box is written as paper.
              for (int y = t; y <= bt; ++y)
                for (int x = l; x <= r; ++x) ts.pixels.push_back(label[y * w + x] == id ? 255 : 0);
              set.push_back(ts);
            }
          }
      },
      error);
  return set;
}

}  // namespace eng20pages
