// Vertical Chinese pages: monochrome FreeType glyphs placed in right-to-left columns.
#include "vertical_page.h"

#include <algorithm>

#include "render.h"

namespace {

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = (unsigned char)s[i];
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Keeps the lead byte's payload bits; each later byte adds six more. E4 B8 AD has n = 3 and
    // mask 0x0F, so u goes 0x4, 0x138, 0x4E2D.
    uint32_t u = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); k++) u = (u << 6) | ((unsigned char)s[i + k] & 0x3F);
    out.push_back(u);
    i += n;
  }
  return out;
}

}  // namespace

bool MakeVerticalPage(const std::string& fontPath, const std::string& family, const std::string& text, int dpi,
                      VerticalPage* out, std::string* error) {
  std::unique_ptr<mkmodels::FontFace> face = mkmodels::FontFace::Open(fontPath, family, error);
  if (!face) return false;
  CorpusPage& p = out->page;
  p.name = "vertical-" + std::to_string(dpi) + "dpi";
  p.width = (int)(210.0 / 25.4 * dpi + 0.5);
  p.height = (int)(297.0 / 25.4 * dpi + 0.5);
  // Rows are padded to whole bytes, as binary PBM wants: at 300 dpi, 2480 pixels take 310 bytes.
  p.lineBytes = (p.width + 7) / 8;
  p.bits.assign((size_t)p.lineBytes * p.height, 0);
  out->glyphs.clear();
  out->columns.clear();
  // At 300 dpi em is 50, step 62, colStep 80 and margin 240 pixels.
  const int em = dpi * 12 / 72;              // 12-point characters
  const int step = em * 5 / 4, colStep = em * 8 / 5;
  const int margin = dpi * 4 / 5;
  int col = 0, y = margin;
  // right < left marks a column with no ink yet; closeColumn drops such a column and restores this
  // state.
  CRect column(0, 0, -1, -1);
  auto closeColumn = [&]() {
    if (column.right >= column.left) out->columns.push_back(column);
    column = CRect(0, 0, -1, -1);
  };
  for (uint32_t u : DecodeUtf8(text)) {
    mkmodels::Bitmap g;
    // A skipped character leaves no gap, as y stays put. The size test keeps ink inside its em
    // cell.
    if (u == ' ' || !face->RenderMono(u, em, &g) || g.width > em || g.height > em) continue;
    if (y + em > p.height - margin) {
      closeColumn();
      col++;
      y = margin;
    }
    const int cellRight = p.width - margin - col * colStep;
    // The column before was already closed, so the final closeColumn adds nothing after this
    // break.
    if (cellRight - em < margin) break;  // the page is full
    // Centred in its cell, the glyph's own ink box is the truth.
    const int x0 = cellRight - em + (em - g.width) / 2, y0 = y + (em - g.height) / 2;
    // Starts inverted so that the first ink pixel sets all four sides, which are inclusive.
    CRect ink(p.width, p.height, -1, -1);
    for (int gy = 0; gy < g.height; gy++)
      for (int gx = 0; gx < g.width; gx++) {
        if (!g.at(gx, gy)) continue;
        const int x = x0 + gx, yy = y0 + gy;
        // The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1.
        p.bits[(size_t)yy * p.lineBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
        ink.left = std::min<int>(ink.left, x);
        ink.right = std::max<int>(ink.right, x);
        ink.top = std::min<int>(ink.top, yy);
        ink.bottom = std::max<int>(ink.bottom, yy);
      }
    if (ink.right >= ink.left) {
      out->glyphs.push_back(ink);
      if (column.right < column.left) column = ink;
      else column.UnionRect(&column, &ink);
    }
    y += step;
  }
  // The last column is still open when the text runs out.
  closeColumn();
  std::string head = "P4\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n";
  p.pbm.assign(head.begin(), head.end());
  p.pbm.insert(p.pbm.end(), p.bits.begin(), p.bits.end());
  return true;
}
