// Title and column-block pages: FreeType glyphs on a baseline (Latin) or centred in square cells
// (Chinese), every box of the truth taken from the ink placed.
#include "title_pages.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace {

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = (unsigned char)s[i];
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t u = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); k++) u = (u << 6) | ((unsigned char)s[i + k] & 0x3F);
    out.push_back(u);
    i += n;
  }
  return out;
}

void AppendUtf8(uint32_t u, std::string* s) {
  if (u < 0x80) {
    s->push_back((char)u);
  } else if (u < 0x800) {
    s->push_back((char)(0xC0 | (u >> 6)));
    s->push_back((char)(0x80 | (u & 0x3F)));
  } else {
    s->push_back((char)(0xE0 | (u >> 12)));
    s->push_back((char)(0x80 | ((u >> 6) & 0x3F)));
    s->push_back((char)(0x80 | (u & 0x3F)));
  }
}

std::string ReadAll(const std::string& path) {
  std::string data;
  gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (!f) return data;
  char buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.append(buf, (size_t)n);
  gzclose(f);
  return data;
}

const CRect kEmpty(0, 0, -1, -1);

void Grow(CRect& box, const CRect& r) {
  if (r.right < r.left) return;
  if (box.right < box.left)
    box = r;
  else
    box.UnionRect(&box, &r);
}

// A page with a FreeType face: glyphs drawn at a pen position on a baseline, or centred in a cell.
class Setter {
 public:
  ~Setter() {
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  // The face of path whose family is family (the first face when empty).
  bool Open(const std::string& path, const std::string& family, std::string* error) {
    if (FT_Init_FreeType(&lib_)) return false;
    for (long i = 0;; i++) {
      if (FT_New_Face(lib_, path.c_str(), i, &face_)) break;
      if (family.empty() || (face_->family_name && family == face_->family_name)) return true;
      const long n = face_->num_faces;
      FT_Done_Face(face_);
      face_ = nullptr;
      if (i + 1 >= n) break;
    }
    *error = "no face " + family + " in " + path;
    return false;
  }
  void Page(CorpusPage& p, int dpi, const std::string& name) {
    page_ = &p;
    p.name = name;
    p.width = (int)(210.0 / 25.4 * dpi + 0.5);
    p.height = (int)(297.0 / 25.4 * dpi + 0.5);
    p.lineBytes = (p.width + 7) / 8;
    p.bits.assign((size_t)p.lineBytes * p.height, 0);
  }
  // Draws u at em pixels with its origin at (x, baseline); returns the ink box (empty when none) and
  // advances x.
  CRect Draw(uint32_t u, int em, int& x, int baseline) {
    CRect ink = kEmpty;
    FT_Set_Pixel_Sizes(face_, 0, (FT_UInt)em);
    if (FT_Load_Char(face_, u, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return ink;
    const FT_GlyphSlot g = face_->glyph;
    const int x0 = x + g->bitmap_left, y0 = baseline - g->bitmap_top;
    ink = Blit(g, x0, y0);
    x += (int)(g->advance.x >> 6);
    return ink;
  }
  // Draws u centred in the em x em cell at (l, t).
  CRect DrawInCell(uint32_t u, int em, int l, int t) {
    FT_Set_Pixel_Sizes(face_, 0, (FT_UInt)em);
    if (FT_Load_Char(face_, u, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return kEmpty;
    const FT_GlyphSlot g = face_->glyph;
    const int w = (int)g->bitmap.width, h = (int)g->bitmap.rows;
    if (w > em || h > em) return kEmpty;
    return Blit(g, l + (em - w) / 2, t + (em - h) / 2);
  }
  int Advance(uint32_t u, int em) {
    FT_Set_Pixel_Sizes(face_, 0, (FT_UInt)em);
    if (FT_Load_Char(face_, u, FT_LOAD_DEFAULT)) return 0;
    return (int)(face_->glyph->advance.x >> 6);
  }
  void Finish() {
    CorpusPage& p = *page_;
    std::string head = "P4\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n";
    p.pbm.assign(head.begin(), head.end());
    p.pbm.insert(p.pbm.end(), p.bits.begin(), p.bits.end());
  }

 private:
  CRect Blit(const FT_GlyphSlot g, int x0, int y0) {
    CorpusPage& p = *page_;
    CRect ink = kEmpty;
    const FT_Bitmap& b = g->bitmap;
    for (int y = 0; y < (int)b.rows; y++)
      for (int x = 0; x < (int)b.width; x++) {
        if (!((b.buffer[y * b.pitch + x / 8] >> (7 - x % 8)) & 1)) continue;
        const int px = x0 + x, py = y0 + y;
        if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
        p.bits[(size_t)py * p.lineBytes + px / 8] |= (uint8_t)(0x80 >> (px % 8));
        Grow(ink, CRect(px, py, px, py));
      }
    return ink;
  }

  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  CorpusPage* page_ = nullptr;
};

}  // namespace

std::string ChineseTextOf(const std::string& path) {
  std::string out;
  for (uint32_t u : DecodeUtf8(ReadAll(path)))
    if (u >= 0x4E00 && u <= 0x9FFF) AppendUtf8(u, &out);
  return out;
}

std::vector<std::string> WordsOf(const std::string& path) {
  std::vector<std::string> words;
  std::string w;
  for (char c : ReadAll(path)) {
    if (isalnum((unsigned char)c)) {
      w.push_back(c);
    } else if (!w.empty()) {
      words.push_back(w);
      w.clear();
    }
  }
  return words;
}

bool MakeHeadingPage(const std::string& fontPath, const std::vector<std::string>& words, int dpi, int bodyPt,
                     HeadingPage* out, std::string* error) {
  Setter s;
  if (!s.Open(fontPath, "", error)) return false;
  s.Page(out->page, dpi, "headings-" + std::to_string(bodyPt) + "pt-" + std::to_string(dpi) + "dpi");
  out->headings.clear();
  out->paragraphs.clear();
  out->marks.clear();
  const int body = dpi * bodyPt / 72, lead = body * 3 / 2, margin = dpi;
  const int right = out->page.width - margin, bottom = out->page.height - margin - 2 * lead;
  size_t w = 0;
  auto next = [&]() -> const std::string& { return words[w++ % words.size()]; };
  int y = margin;
  const double scales[] = {2.5, 2, 1.5, 2, 2.5, 1.5, 2};
  int mark = 1;
  for (int section = 0; section < 7; section++) {
    const double scale = scales[section];
    const int em = (int)(body * scale);
    if (y + em + 6 * lead > bottom) break;
    // The heading: three words of larger type.
    y += em;
    int x = margin;
    CRect box = kEmpty;
    for (int k = 0; k < 3; k++) {
      for (char c : next()) Grow(box, s.Draw((unsigned char)c, em, x, y));
      x += em / 3;
    }
    out->headings.push_back({box, scale});
    y += em / 2 + lead;
    // A paragraph of five lines; the second ends with a footnote mark, the fourth with a short
    // number set beside it, the last is short.
    CRect para = kEmpty;
    for (int line = 0; line < 5; line++) {
      x = margin + (line == 0 ? 2 * body : 0);
      CRect lineBox = kEmpty;
      const int end = line == 4 ? margin + (right - margin) / 3 : right - 4 * body;
      while (x < end) {
        const std::string& word = next();
        int width = 0;
        for (char c : word) width += s.Advance((unsigned char)c, body);
        if (x + width > end) break;
        for (char c : word) Grow(lineBox, s.Draw((unsigned char)c, body, x, y));
        x += body / 3;
      }
      if (line == 1 || line == 3) {
        CRect m = kEmpty;
        const std::string label = std::to_string(mark++ * (line == 3 ? 17 : 1));
        int mx = x - body / 3 + (line == 3 ? body : 1);
        for (char c : label) Grow(m, s.Draw((unsigned char)c, line == 1 ? body * 3 / 5 : body, mx, line == 1 ? y - body * 2 / 5 : y));
        out->marks.push_back({m, lineBox});
        Grow(lineBox, m);
      }
      Grow(para, lineBox);
      y += lead;
    }
    out->paragraphs.push_back(para);
    y += lead;
  }
  // The page number, centred under the text.
  int x = out->page.width / 2 - body / 2;
  CRect number = kEmpty;
  for (char c : std::string("12")) Grow(number, s.Draw((unsigned char)c, body, x, out->page.height - margin));
  out->pageNumber = number;
  s.Finish();
  return true;
}

bool MakeColumnBlockPage(const std::string& fontPath, const std::string& family, const std::string& text, int dpi, int pt,
                         int nBlocks, bool horizontal, ColumnBlockPage* out, std::string* error) {
  Setter s;
  if (!s.Open(fontPath, family, error)) return false;
  s.Page(out->page, dpi, std::string(horizontal ? "rows-" : "columns-") + std::to_string(nBlocks) + "blocks-" +
                             std::to_string(pt) + "pt-" + std::to_string(dpi) + "dpi");
  out->blocks.clear();
  const std::vector<uint32_t> chars = DecodeUtf8(text);
  size_t at = 0;
  const int em = dpi * pt / 72, step = em * 9 / 8, pitch = em * 3 / 2, margin = dpi * 3 / 4;
  const int W = out->page.width, H = out->page.height;
  // Places the cell at (along, across) of the text direction: down a column from the top right
  // edge, or along a line from the top left.
  auto cell = [&](int along, int across, int size) {
    const uint32_t u = chars[at++ % chars.size()];
    return horizontal ? s.DrawInCell(u, size, margin + along, margin + across)
                      : s.DrawInCell(u, size, W - margin - across - size, margin + along);
  };
  const int extent = (horizontal ? W : H) - 2 * margin;  // room along the text direction
  const int room = (horizontal ? H : W) - 2 * margin;    // room across it
  // The heading: eight characters at twice the size.
  out->heading = kEmpty;
  for (int k = 0; k < 8; k++) Grow(out->heading, cell(k * 2 * step, 0, 2 * em));
  int across = 2 * em + 2 * em;  // the heading stands two characters clear of the text
  const int blockRoom = (room - across) / nBlocks;
  for (int b = 0; b < nBlocks; b++) {
    // Blocks of different lengths and widths, a wide gap between them.
    const int length = extent * (10 - 2 * b) / 10 / step * step;
    const int lines = std::max(3, (blockRoom - 3 * em) / pitch - b);
    CRect block = kEmpty;
    for (int l = 0; l < lines; l++) {
      const int n = l == lines - 1 ? length / step / 2 : length / step;  // a short last line
      for (int k = 0; k < n; k++) Grow(block, cell(k * step, across + l * pitch, em));
    }
    out->blocks.push_back(block);
    across += lines * pitch + 3 * em;
  }
  s.Finish();
  return true;
}
