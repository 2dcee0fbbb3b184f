// Test-document pages: frame geometry and the pixels of one frame, deterministic per settings and sheet.
#ifndef WEXADRIVER_PAGE_GENERATOR_H
#define WEXADRIVER_PAGE_GENERATOR_H

#include <cstdint>
#include <string>
#include <vector>

namespace wexadriver {

enum class ColorMode { Color, Gray, Lineart };
enum class FoldLayout { None, SideBySide, Stacked };

// SANE frame formats.
constexpr int kFrameGray = 0;
constexpr int kFrameRgb = 1;

struct FrameSettings {
  ColorMode mode = ColorMode::Color;
  int dpi = 200;
  std::string paper_label = "A4";  // ASCII name printed on the page
  double paper_w_mm = 210;
  double paper_h_mm = 297;
  bool custom_area = false;
  double tl_x = 0, tl_y = 0, br_x = 210, br_y = 297;  // millimetres
  FoldLayout fold = FoldLayout::None;
  bool exchange = false;       // folded frames put the back first
  bool rotate_back = false;    // the back side is turned by 180 degrees
  bool tone_identity = true;   // skip the tone tables
  uint8_t tone[3][256] = {};   // per channel (red, green, blue); grey and lineart use [0]
  int threshold = 127;         // lineart: a grey level below it is black
  bool reverse_bw = false;     // lineart: black and white swapped
};

struct FrameGeometry {
  int format = kFrameRgb;
  int depth = 8;
  int pixels_per_line = 0;
  int lines = 0;
  int bytes_per_line = 0;
  int side_width = 0;   // one side of the sheet within the frame
  int side_height = 0;
  int64_t bytes() const { return static_cast<int64_t>(bytes_per_line) * lines; }
};

// Pixels of a length in millimetres at dpi (rounded to the nearest pixel).
int mm_to_px(double mm, int dpi);

FrameGeometry frame_geometry(const FrameSettings& s);

// A rectangle of frame pixels that a page drew on: [x0, x1) x [y0, y1).
struct DrawnRect {
  int x0, y0, x1, y1;
};

bool operator==(const FrameSettings& a, const FrameSettings& b);

// Renders frames into a buffer it is handed again each time, as a scanner's DMA buffer is
// reused. What every page of the same settings shares (band, table rules, picture) is drawn once
// into a layer of its own; a frame is that layer plus what differs per page (sheet and page
// numbers, text). With the settings of the frame before, only the rectangles that frame drew are
// restored from the layer, so a page costs its own text and not a fresh frame.
// The bytes are exactly those of render_frame.
class FrameRenderer {
 public:
  // `out` must be the buffer of the previous call (or any buffer: then the whole frame is drawn).
  void render(const FrameSettings& s, int sheet, int side, std::vector<uint8_t>& out);
  // Gives the memory back (a device that closes).
  void release();

 private:
  std::vector<uint8_t> static_;  // the shared layer, in the frame's pixel format before packing
  FrameSettings static_settings_;
  bool static_turned_ = false;
  bool static_valid_ = false;
  bool valid_ = false;
  const uint8_t* last_out_ = nullptr;
  std::vector<uint8_t> grey_;  // the drawn grey page of a lineart frame
  std::vector<DrawnRect> drawn_;
};

// Renders the frame of `sheet` (1-based): side 0 front, 1 back, or both when folding. The bytes
// follow the SANE frame: RGB interleaved, 8-bit grey, or 1-bit lines MSB first with 1 = black;
// lines are bytes_per_line long with no padding beyond the last whole byte.
void render_frame(const FrameSettings& s, int sheet, int side, std::vector<uint8_t>& out);

// One side's place in a frame: the side (0 front, 1 back) and its region's top left corner.
struct FramePart {
  int side, rx, ry;
};
// The sides in a frame of `side`: that side alone, or both next to or above each other when folding.
std::vector<FramePart> frame_parts(const FrameSettings& s, const FrameGeometry& g, int side);

// The tone tables of `s` applied to drawn pixels of `channels` channels (nothing with identity tone).
void apply_tone(const FrameSettings& s, int channels, std::vector<uint8_t>& pixels);
// One grey line packed as a lineart line: 1 bit per pixel, most significant bit first, 1 = black.
void pack_lineart_row(const FrameSettings& s, const FrameGeometry& g, const uint8_t* grey, uint8_t* dst);
// Drawn pixels (RGB or grey, pixels_per_line × lines) as the frame's bytes in `out`: tone applied,
// lineart packed; `pixels` may be taken over.
void finish_frame(const FrameSettings& s, const FrameGeometry& g, std::vector<uint8_t>& pixels,
                  std::vector<uint8_t>& out);

// Page number printed on a side: the sheets carry pages 1, 2 on sheet 1, 3, 4 on sheet 2, ...
inline int page_number(int sheet, int side) { return 2 * (sheet - 1) + side + 1; }

}  // namespace wexadriver

#endif
