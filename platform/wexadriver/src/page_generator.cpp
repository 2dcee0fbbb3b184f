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

// The shared parts of a page (Static) and those that differ from page to page (Dynamic).
enum class Layer { Static, Dynamic, Both };

inline uint8_t luma(int r, int g, int b) { return static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000); }

// A frame buffer with one clip region per sheet side; drawing takes page pixel coordinates,
// which the region maps to the frame (page origin `ox`, `oy` lands at the region's corner).
class Canvas {
 public:
  // `buf` holds width x height x channels bytes already (white, or a cached earlier frame).
  Canvas(int width, int height, int channels, std::vector<uint8_t>& buf, std::vector<DrawnRect>* log = nullptr)
      : w_(width), h_(height), ch_(channels), buf_(buf), log_(log) {}

  // `turned`: the side lies turned by 180 degrees in its region (a back side with is-rotate-bkg-180).
  void set_region(int rx, int ry, int rw, int rh, int ox, int oy, bool turned = false) {
    rx_ = rx;
    ry_ = ry;
    rw_ = rw;
    rh_ = rh;
    ox_ = ox;
    oy_ = oy;
    turned_ = turned;
  }

  // Which layer this canvas draws: the parts of a page that every page of the same settings
  // shares, the parts that differ from page to page, or both.
  void draw_layer(Layer layer) { layer_ = layer; }
  // The layer of the elements drawn next.
  void element_layer(Layer layer) { element_ = layer; }

  void fill(int x, int y, int w, int h, Rgb c) {
    int x0, y0, x1, y1;
    if (!drawn_now() || !clip(x, y, w, h, x0, y0, x1, y1)) return;
    turn(x0, y0, x1, y1);
    record(x0, y0, x1, y1);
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
    if (!drawn_now() || w <= 0 || h <= 0 || !clip(x, y, w, h, x0, y0, x1, y1)) return;
    int t0 = x0, u0 = y0, t1 = x1, u1 = y1;
    turn(t0, u0, t1, u1);
    record(t0, u0, t1, u1);
    for (int yy = y0; yy < y1; ++yy) {
      const int py = yy - ry_ + oy_ - y;  // position inside the picture
      const int g = py * 255 / std::max(1, h - 1);
      // A turned region gets the row from the far end, right to left.
      const int ty = turned_ ? 2 * ry_ + rh_ - 1 - yy : yy;
      const int tx = turned_ ? 2 * rx_ + rw_ - 1 - x0 : x0;
      uint8_t* row = buf_.data() + (static_cast<size_t>(ty) * w_ + tx) * ch_;
      const std::ptrdiff_t step = turned_ ? -ch_ : ch_;
      for (int xx = x0; xx < x1; ++xx, row += step) {
        const int px = xx - rx_ + ox_ - x;
        const int r = px * 255 / std::max(1, w - 1);
        const int b = 255 - (r + g) / 2;
        if (ch_ == 1) {
          row[0] = luma(r, g, b);
        } else {
          row[0] = static_cast<uint8_t>(r);
          row[1] = static_cast<uint8_t>(g);
          row[2] = static_cast<uint8_t>(b);
        }
      }
    }
  }

  // Returns the width drawn; `scale` frame pixels per font pixel. A text is logged as one
  // rectangle around all it drew, so that restoring it is one copy per line and not per stroke.
  int text(int x, int y, int scale, const std::string& s, Rgb c) {
    merging_ = true;
    merged_any_ = false;
    const int width = glyphs(x, y, scale, s, c);
    merging_ = false;
    if (merged_any_ && log_) log_->push_back(merged_);
    return width;
  }

  int glyphs(int x, int y, int scale, const std::string& s, Rgb c) {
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

  // Copies a rectangle of frame pixels from another canvas of the same size.
  void copy_from(const std::vector<uint8_t>& other, const DrawnRect& r) {
    for (int yy = r.y0; yy < r.y1; ++yy) {
      const size_t at = (static_cast<size_t>(yy) * w_ + r.x0) * ch_;
      std::memcpy(buf_.data() + at, other.data() + at, static_cast<size_t>(r.x1 - r.x0) * ch_);
    }
  }

  size_t logged() const { return log_ ? log_->size() : 0; }

 private:
  void record(int x0, int y0, int x1, int y1) {
    if (!log_) return;
    if (!merging_) {
      log_->push_back({x0, y0, x1, y1});
    } else if (!merged_any_) {
      merged_ = {x0, y0, x1, y1};
      merged_any_ = true;
    } else {
      merged_ = {std::min(merged_.x0, x0), std::min(merged_.y0, y0), std::max(merged_.x1, x1), std::max(merged_.y1, y1)};
    }
  }

  bool drawn_now() const { return layer_ == Layer::Both || layer_ == element_; }

  // A rectangle of the region, turned by 180 degrees when the region is.
  void turn(int& x0, int& y0, int& x1, int& y1) const {
    if (!turned_) return;
    const int nx0 = 2 * rx_ + rw_ - x1, nx1 = 2 * rx_ + rw_ - x0;
    const int ny0 = 2 * ry_ + rh_ - y1, ny1 = 2 * ry_ + rh_ - y0;
    x0 = nx0;
    x1 = nx1;
    y0 = ny0;
    y1 = ny1;
  }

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
  std::vector<DrawnRect>* log_;
  int rx_ = 0, ry_ = 0, rw_ = 0, rh_ = 0, ox_ = 0, oy_ = 0;
  bool turned_ = false;
  bool merging_ = false;  // inside text(): the strokes add up to one rectangle
  bool merged_any_ = false;
  DrawnRect merged_{};
  Layer layer_ = Layer::Both;
  Layer element_ = Layer::Both;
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
  cv.element_layer(Layer::Static);
  cv.fill(left, P(12), content_w, P(9), kBand);
  cv.text(left + P(3), P(14), scale_for(5), "WEXASCAN TEST DOCUMENT", kWhite);

  cv.element_layer(Layer::Dynamic);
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
  cv.element_layer(Layer::Static);
  cv.fill(left, top, content_w, row_h, kShade);
  for (int r = 0; r <= rows; ++r) cv.fill(left, top + r * row_h, content_w + rule, rule, kRule);
  for (double f : col_frac) cv.fill(left + static_cast<int>(content_w * f), top, rule, rows * row_h, kRule);
  const char* heads[] = {"ITEM", "QTY", "PRICE", "TOTAL"};
  const int pad = P(1.5);
  for (int c = 0; c < 4; ++c)
    cv.text(left + static_cast<int>(content_w * col_frac[c]) + pad, top + pad, small, heads[c], kBlack);
  cv.element_layer(Layer::Dynamic);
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
  cv.element_layer(Layer::Static);
  cv.fill(left, pic_top, pic_w, pic_h, kBlack);
  cv.gradient(left + frame, pic_top + frame, pic_w - 2 * frame, pic_h - 2 * frame);
  cv.text(left + pic_w + P(4), pic_top, small, "FIG. 1", kBlack);
  cv.text(left + pic_w + P(4), pic_top + P(6), small, "GRADIENT", kBlack);

  // Closing paragraph under the picture.
  cv.text(left, P(216), small, "NOTES", kBlack);
  cv.element_layer(Layer::Dynamic);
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

bool operator==(const FrameSettings& a, const FrameSettings& b) {
  return a.mode == b.mode && a.dpi == b.dpi && a.paper_label == b.paper_label && a.paper_w_mm == b.paper_w_mm &&
         a.paper_h_mm == b.paper_h_mm && a.custom_area == b.custom_area && a.tl_x == b.tl_x && a.tl_y == b.tl_y &&
         a.br_x == b.br_x && a.br_y == b.br_y && a.fold == b.fold && a.exchange == b.exchange &&
         a.rotate_back == b.rotate_back && a.tone_identity == b.tone_identity &&
         std::memcmp(a.tone, b.tone, sizeof a.tone) == 0 && a.threshold == b.threshold && a.reverse_bw == b.reverse_bw;
}

std::vector<FramePart> frame_parts(const FrameSettings& s, const FrameGeometry& g, int side) {
  if (s.fold == FoldLayout::None) return {{side, 0, 0}};
  const int first = s.exchange ? 1 : 0;
  const bool across = s.fold == FoldLayout::SideBySide;
  return {{first, 0, 0}, {1 - first, across ? g.side_width : 0, across ? 0 : g.side_height}};
}

void apply_tone(const FrameSettings& s, int channels, std::vector<uint8_t>& pixels) {
  if (s.tone_identity) return;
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

void pack_lineart_row(const FrameSettings& s, const FrameGeometry& g, const uint8_t* grey, uint8_t* dst) {
  std::memset(dst, 0, static_cast<size_t>(g.bytes_per_line));
  for (int x = 0; x < g.pixels_per_line; ++x) {
    const bool black = (grey[x] < s.threshold) != s.reverse_bw;
    if (black) dst[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
  }
}

void finish_frame(const FrameSettings& s, const FrameGeometry& g, std::vector<uint8_t>& pixels,
                  std::vector<uint8_t>& out) {
  const int channels = s.mode == ColorMode::Color ? 3 : 1;
  apply_tone(s, channels, pixels);
  if (s.mode != ColorMode::Lineart) {
    out.swap(pixels);
    return;
  }
  out.assign(static_cast<size_t>(g.bytes()), 0);
  for (int y = 0; y < g.lines; ++y)
    pack_lineart_row(s, g, pixels.data() + static_cast<size_t>(y) * g.pixels_per_line,
                     out.data() + static_cast<size_t>(y) * g.bytes_per_line);
}

void FrameRenderer::render(const FrameSettings& s, int sheet, int side, std::vector<uint8_t>& out) {
  const FrameGeometry g = frame_geometry(s);
  const int channels = s.mode == ColorMode::Color ? 3 : 1;
  const bool lineart = s.mode == ColorMode::Lineart;
  const size_t canvas_bytes = static_cast<size_t>(g.pixels_per_line) * g.lines * channels;
  const int ox = s.custom_area ? mm_to_px(s.tl_x, s.dpi) : 0;
  const int oy = s.custom_area ? mm_to_px(s.tl_y, s.dpi) : 0;

  const std::vector<FramePart> parts = frame_parts(s, g, side);
  auto draw = [&](Canvas& cv, Layer layer) {
    cv.draw_layer(layer);
    for (const FramePart& p : parts) {
      cv.set_region(p.rx, p.ry, g.side_width, g.side_height, ox, oy, p.side == 1 && s.rotate_back);
      draw_side(cv, s, sheet, p.side);
    }
  };

  // The shared layer of these settings and this side's orientation, drawn once.
  const bool turned = s.fold == FoldLayout::None && side == 1 && s.rotate_back;
  const bool same_static = static_valid_ && s == static_settings_ && turned == static_turned_ &&
                           static_.size() == canvas_bytes;
  if (!same_static) {
    static_.assign(canvas_bytes, 255);
    Canvas layer(g.pixels_per_line, g.lines, channels, static_);
    draw(layer, Layer::Static);
    static_settings_ = s;
    static_turned_ = turned;
    static_valid_ = true;
  }

  // The pixels drawn for a lineart frame are grey and packed afterwards; the others are the frame.
  std::vector<uint8_t>& pixels = lineart ? grey_ : out;
  // The buffer still holds the last frame over the same shared layer: only what that frame drew
  // differs from the layer. Tone tables change every pixel, so they take the whole page.
  const bool incremental = same_static && valid_ && s.tone_identity && pixels.size() == canvas_bytes &&
                           (!lineart || out.size() == static_cast<size_t>(g.bytes())) && out.data() == last_out_;
  std::vector<DrawnRect> previous;
  previous.swap(drawn_);
  drawn_.clear();
  Canvas cv(g.pixels_per_line, g.lines, channels, pixels, &drawn_);
  if (incremental) {
    for (const DrawnRect& r : previous) cv.copy_from(static_, r);
  } else {
    // assign() keeps the capacity: a frame of the same size or smaller reuses the memory.
    pixels.assign(static_.begin(), static_.end());
    previous.clear();
  }
  draw(cv, Layer::Dynamic);

  apply_tone(s, channels, pixels);

  if (lineart) {
    // 1 bit per pixel, most significant bit first, 1 = black; bits past the line's end stay 0.
    // Only the lines something was drawn on or restored on change.
    std::vector<uint8_t> rows(static_cast<size_t>(g.lines), incremental ? 0 : 1);
    if (incremental) {
      for (const auto* list : {&previous, &drawn_})
        for (const DrawnRect& r : *list) std::fill(rows.begin() + r.y0, rows.begin() + r.y1, 1);
    } else {
      out.assign(static_cast<size_t>(g.bytes()), 0);
    }
    for (int y = 0; y < g.lines; ++y) {
      if (!rows[static_cast<size_t>(y)]) continue;
      pack_lineart_row(s, g, pixels.data() + static_cast<size_t>(y) * g.pixels_per_line,
                       out.data() + static_cast<size_t>(y) * g.bytes_per_line);
    }
  }
  last_out_ = out.data();
  valid_ = true;
}

void FrameRenderer::release() {
  std::vector<uint8_t>().swap(static_);
  static_valid_ = false;
  std::vector<uint8_t>().swap(grey_);
  std::vector<DrawnRect>().swap(drawn_);
  valid_ = false;
  last_out_ = nullptr;
}

void render_frame(const FrameSettings& s, int sheet, int side, std::vector<uint8_t>& out) {
  FrameRenderer r;
  r.render(s, sheet, side, out);
}

}  // namespace wexadriver
