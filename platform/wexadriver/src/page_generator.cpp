// Draws the simulated test document (header, text lines, ruled table, gradient picture, page number).
#include "page_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "bitmap_font.h"

namespace wexadriver {

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBand{30, 60, 160};
constexpr Rgb kShade{220, 220, 220};
constexpr Rgb kRule{40, 40, 40};

inline uint8_t luma(int r, int g, int b) { return static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000); }

// A frame buffer with one clip region per sheet side; drawing takes page pixel coordinates,
// which the region maps to the frame (page origin `ox`, `oy` lands at the region's corner).
class Canvas {
 public:
  Canvas(int width, int height, int channels, std::vector<uint8_t>& buf)
      : w_(width), h_(height), ch_(channels), buf_(buf) {
    buf_.assign(static_cast<size_t>(w_) * h_ * ch_, 255);
  }

  void set_region(int rx, int ry, int rw, int rh, int ox, int oy) {
    rx_ = rx;
    ry_ = ry;
    rw_ = rw;
    rh_ = rh;
    ox_ = ox;
    oy_ = oy;
  }

  void fill(int x, int y, int w, int h, Rgb c) {
    int x0, y0, x1, y1;
    if (!clip(x, y, w, h, x0, y0, x1, y1)) return;
    for (int yy = y0; yy < y1; ++yy) {
      uint8_t* row = buf_.data() + (static_cast<size_t>(yy) * w_ + x0) * ch_;
      if (ch_ == 1) {
        std::memset(row, luma(c.r, c.g, c.b), static_cast<size_t>(x1 - x0));
      } else {
        for (int xx = x0; xx < x1; ++xx, row += 3) {
          row[0] = c.r;
          row[1] = c.g;
          row[2] = c.b;
        }
      }
    }
  }

  // Red grows to the right, green downwards, blue falls along the diagonal.
  void gradient(int x, int y, int w, int h) {
    int x0, y0, x1, y1;
    if (w <= 0 || h <= 0 || !clip(x, y, w, h, x0, y0, x1, y1)) return;
    for (int yy = y0; yy < y1; ++yy) {
      const int py = yy - ry_ + oy_ - y;  // position inside the picture
      const int g = py * 255 / std::max(1, h - 1);
      uint8_t* row = buf_.data() + (static_cast<size_t>(yy) * w_ + x0) * ch_;
      for (int xx = x0; xx < x1; ++xx) {
        const int px = xx - rx_ + ox_ - x;
        const int r = px * 255 / std::max(1, w - 1);
        const int b = 255 - (r + g) / 2;
        if (ch_ == 1) {
          *row++ = luma(r, g, b);
        } else {
          *row++ = static_cast<uint8_t>(r);
          *row++ = static_cast<uint8_t>(g);
          *row++ = static_cast<uint8_t>(b);
        }
      }
    }
  }

  // Returns the width drawn; `scale` frame pixels per font pixel.
  int text(int x, int y, int scale, const std::string& s, Rgb c) {
    for (size_t i = 0; i < s.size(); ++i) {
      const uint8_t* cols = glyph_columns(s[i]);
      const int gx = x + static_cast<int>(i) * kCellWidth * scale;
      for (int col = 0; col < kGlyphWidth; ++col) {
        const uint8_t bits = cols[col];
        if (!bits) continue;
        // Runs of set rows become one rectangle each.
        for (int row = 0; row < kGlyphHeight;) {
          if (!((bits >> row) & 1)) {
            ++row;
            continue;
          }
          int end = row;
          while (end < kGlyphHeight && ((bits >> end) & 1)) ++end;
          fill(gx + col * scale, y + row * scale, scale, (end - row) * scale, c);
          row = end;
        }
      }
    }
    return static_cast<int>(s.size()) * kCellWidth * scale;
  }

  // Turns the region by 180 degrees in place.
  void rotate_region() {
    for (int i = 0; i < (rh_ + 1) / 2; ++i) {
      const int j = rh_ - 1 - i;
      uint8_t* a = buf_.data() + (static_cast<size_t>(ry_ + i) * w_ + rx_) * ch_;
      uint8_t* b = buf_.data() + (static_cast<size_t>(ry_ + j) * w_ + rx_) * ch_;
      const int n = (i == j) ? rw_ / 2 : rw_;
      for (int k = 0; k < n; ++k) {
        uint8_t* p = a + static_cast<size_t>(k) * ch_;
        uint8_t* q = b + static_cast<size_t>(rw_ - 1 - k) * ch_;
        for (int c = 0; c < ch_; ++c) std::swap(p[c], q[c]);
      }
    }
  }

 private:
  bool clip(int x, int y, int w, int h, int& x0, int& y0, int& x1, int& y1) const {
    // Page -> frame coordinates, then into the region.
    long long fx0 = static_cast<long long>(x) - ox_ + rx_, fy0 = static_cast<long long>(y) - oy_ + ry_;
    long long fx1 = fx0 + w, fy1 = fy0 + h;
    fx0 = std::max<long long>(fx0, rx_);
    fy0 = std::max<long long>(fy0, ry_);
    fx1 = std::min<long long>(fx1, rx_ + rw_);
    fy1 = std::min<long long>(fy1, ry_ + rh_);
    if (fx0 >= fx1 || fy0 >= fy1) return false;
    x0 = static_cast<int>(fx0);
    y0 = static_cast<int>(fy0);
    x1 = static_cast<int>(fx1);
    y1 = static_cast<int>(fy1);
    return true;
  }

  int w_, h_, ch_;
  std::vector<uint8_t>& buf_;
  int rx_ = 0, ry_ = 0, rw_ = 0, rh_ = 0, ox_ = 0, oy_ = 0;
};

const char* const kWords[] = {
    "scanner", "document", "page", "sheet", "feeder", "roller", "image", "colour", "grey", "line",
    "table", "picture", "layout", "text", "paper", "tray", "sensor", "light", "lens", "motor",
    "archive", "invoice", "record", "letter", "report", "number", "total", "office", "batch", "copy",
    "quality", "sample", "margin", "border", "column", "row", "value", "order", "print", "file",
};

// Deterministic sequence for a page (a linear congruential generator).
struct Sequence {
  uint32_t state;
  explicit Sequence(int seed) : state(static_cast<uint32_t>(seed) * 2654435761u + 12345u) {}
  uint32_t next() {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  }
};

std::string format(const char* fmt, int a, int b = 0, int c = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

const char* mode_label(ColorMode m) {
  switch (m) {
    case ColorMode::Color: return "COLOUR";
    case ColorMode::Gray: return "GREY";
    case ColorMode::Lineart: return "LINEART";
  }
  return "";
}

// Draws one side of a sheet in page pixels; positions are millimetres of an A4 page scaled by
// `u` so that the whole document fits smaller or turned papers.
void draw_side(Canvas& cv, const FrameSettings& s, int sheet, int side) {
  const int dpi = s.dpi;
  const double u = std::min(s.paper_w_mm / 210.0, s.paper_h_mm / 297.0);
  auto P = [&](double mm) { return mm_to_px(mm * u, dpi); };
  auto scale_for = [&](double text_mm) {
    return std::max(1, static_cast<int>(std::lround(text_mm * u * dpi / 25.4 / kCellHeight)));
  };
  const int page = page_number(sheet, side);
  const int page_w = mm_to_px(s.paper_w_mm, dpi);
  const int page_h = mm_to_px(s.paper_h_mm, dpi);
  const int left = P(15);
  const int content_w = std::max(1, page_w - 2 * left);

  // Header band with the title.
  cv.fill(left, P(12), content_w, P(9), kBand);
  cv.text(left + P(3), P(14), scale_for(5), "WEXASCAN TEST DOCUMENT", kWhite);

  const int small = scale_for(3.5);
  const std::string info = "SHEET " + std::to_string(sheet) + (side ? "  BACK" : "  FRONT") + "  PAGE " +
                           std::to_string(page);
  cv.text(left, P(25), small, info, kBlack);
  std::string scan_line = format("SCAN %d DPI  ", dpi) + mode_label(s.mode) + "  " + s.paper_label;
  cv.text(left, P(31), small, scan_line, kBlack);

  // Body text: words of a fixed list in an order given by the page number.
  Sequence seq(page);
  const int cell = kCellWidth * small;
  const int chars_per_line = std::max(1, content_w / cell);
  for (int line = 0; line < 8; ++line) {
    std::string t;
    for (;;) {
      std::string w = kWords[seq.next() % (sizeof kWords / sizeof kWords[0])];
      if (t.empty()) w[0] = static_cast<char>(w[0] - 'a' + 'A');
      if (static_cast<int>(t.size() + 1 + w.size()) > chars_per_line) break;
      t += t.empty() ? w : " " + w;
    }
    if (t.empty()) t = "A";
    cv.text(left, P(40 + 6 * line), small, t, kBlack);
  }

  // Ruled table: a shaded header row and five rows of items.
  const int top = P(92), row_h = P(8), rule = std::max(1, P(0.3));
  const int rows = 6;
  const double col_frac[] = {0.0, 0.4, 0.6, 0.8, 1.0};
  cv.fill(left, top, content_w, row_h, kShade);
  for (int r = 0; r <= rows; ++r) cv.fill(left, top + r * row_h, content_w + rule, rule, kRule);
  for (double f : col_frac) cv.fill(left + static_cast<int>(content_w * f), top, rule, rows * row_h, kRule);
  const char* heads[] = {"ITEM", "QTY", "PRICE", "TOTAL"};
  const int pad = P(1.5);
  for (int c = 0; c < 4; ++c)
    cv.text(left + static_cast<int>(content_w * col_frac[c]) + pad, top + pad, small, heads[c], kBlack);
  for (int r = 1; r < rows; ++r) {
    const int qty = static_cast<int>(seq.next() % 20) + 1;
    const int price = static_cast<int>(seq.next() % 900) + 100;
    const std::string cells[] = {format("PART-%03d%d", page, r), format("%d", qty),
                                 format("%d.%02d", price / 100, price % 100),
                                 format("%d.%02d", qty * price / 100, qty * price % 100)};
    for (int c = 0; c < 4; ++c)
      cv.text(left + static_cast<int>(content_w * col_frac[c]) + pad, top + r * row_h + pad, small, cells[c],
              kBlack);
  }

  // Picture area: a framed gradient.
  const int pic_top = P(148), pic_w = std::min(content_w, P(120)), pic_h = P(60);
  const int frame = std::max(1, P(0.5));
  cv.fill(left, pic_top, pic_w, pic_h, kBlack);
  cv.gradient(left + frame, pic_top + frame, pic_w - 2 * frame, pic_h - 2 * frame);
  cv.text(left + pic_w + P(4), pic_top, small, "FIG. 1", kBlack);
  cv.text(left + pic_w + P(4), pic_top + P(6), small, "GRADIENT", kBlack);

  // Closing paragraph under the picture.
  cv.text(left, P(216), small, "NOTES", kBlack);
  for (int line = 0; line < 5; ++line) {
    std::string t = format("%d.", line + 1);
    for (;;) {
      const std::string w = kWords[seq.next() % (sizeof kWords / sizeof kWords[0])];
      if (static_cast<int>(t.size() + 1 + w.size()) > chars_per_line) break;
      t += " " + w;
    }
    cv.text(left, P(223 + 6 * line), small, t, kBlack);
  }

  // Page number centred at the foot of the page.
  const int num_scale = scale_for(4);
  const std::string num = format("- %d -", page);
  const int num_w = static_cast<int>(num.size()) * kCellWidth * num_scale;
  cv.text((page_w - num_w) / 2, page_h - P(15), num_scale, num, kBlack);
}

}  // namespace

int mm_to_px(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }

FrameGeometry frame_geometry(const FrameSettings& s) {
  FrameGeometry g;
  if (s.custom_area) {
    g.side_width = std::max(1, mm_to_px(s.br_x, s.dpi) - mm_to_px(s.tl_x, s.dpi));
    g.side_height = std::max(1, mm_to_px(s.br_y, s.dpi) - mm_to_px(s.tl_y, s.dpi));
  } else {
    g.side_width = std::max(1, mm_to_px(s.paper_w_mm, s.dpi));
    g.side_height = std::max(1, mm_to_px(s.paper_h_mm, s.dpi));
  }
  g.pixels_per_line = g.side_width * (s.fold == FoldLayout::SideBySide ? 2 : 1);
  g.lines = g.side_height * (s.fold == FoldLayout::Stacked ? 2 : 1);
  switch (s.mode) {
    case ColorMode::Color:
      g.format = kFrameRgb;
      g.depth = 8;
      g.bytes_per_line = g.pixels_per_line * 3;
      break;
    case ColorMode::Gray:
      g.format = kFrameGray;
      g.depth = 8;
      g.bytes_per_line = g.pixels_per_line;
      break;
    case ColorMode::Lineart:
      g.format = kFrameGray;
      g.depth = 1;
      g.bytes_per_line = (g.pixels_per_line + 7) / 8;
      break;
  }
  return g;
}

void render_frame(const FrameSettings& s, int sheet, int side, std::vector<uint8_t>& out) {
  const FrameGeometry g = frame_geometry(s);
  const int channels = s.mode == ColorMode::Color ? 3 : 1;
  std::vector<uint8_t> pixels;
  Canvas cv(g.pixels_per_line, g.lines, channels, pixels);
  const int ox = s.custom_area ? mm_to_px(s.tl_x, s.dpi) : 0;
  const int oy = s.custom_area ? mm_to_px(s.tl_y, s.dpi) : 0;

  // Which side goes where: one side, or both next to / above each other when folding.
  struct Part {
    int side, rx, ry;
  };
  std::vector<Part> parts;
  if (s.fold == FoldLayout::None) {
    parts.push_back({side, 0, 0});
  } else {
    const int first = s.exchange ? 1 : 0;
    const bool across = s.fold == FoldLayout::SideBySide;
    parts.push_back({first, 0, 0});
    parts.push_back({1 - first, across ? g.side_width : 0, across ? 0 : g.side_height});
  }
  for (const Part& p : parts) {
    cv.set_region(p.rx, p.ry, g.side_width, g.side_height, ox, oy);
    draw_side(cv, s, sheet, p.side);
    if (p.side == 1 && s.rotate_back) cv.rotate_region();
  }

  if (!s.tone_identity) {
    if (channels == 3) {
      for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        pixels[i] = s.tone[0][pixels[i]];
        pixels[i + 1] = s.tone[1][pixels[i + 1]];
        pixels[i + 2] = s.tone[2][pixels[i + 2]];
      }
    } else {
      for (uint8_t& v : pixels) v = s.tone[0][v];
    }
  }

  if (s.mode != ColorMode::Lineart) {
    out.swap(pixels);
    return;
  }
  // 1 bit per pixel, most significant bit first, 1 = black; bits past the line's end stay 0.
  out.assign(static_cast<size_t>(g.bytes()), 0);
  for (int y = 0; y < g.lines; ++y) {
    const uint8_t* src = pixels.data() + static_cast<size_t>(y) * g.pixels_per_line;
    uint8_t* dst = out.data() + static_cast<size_t>(y) * g.bytes_per_line;
    for (int x = 0; x < g.pixels_per_line; ++x) {
      const bool black = (src[x] < s.threshold) != s.reverse_bw;
      if (black) dst[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
    }
  }
}

}  // namespace wexadriver
