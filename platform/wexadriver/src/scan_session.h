// Feeder and scan session: sheets, frames per sheet, reading, injected failures and scan events.
#ifndef WEXADRIVER_SCAN_SESSION_H
#define WEXADRIVER_SCAN_SESSION_H

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "document_feeder.h"

#include "option_values.h"
#include "page_generator.h"
#include "text_log.h"

namespace wexadriver {

constexpr int kCustomGammaSize = 1312;

struct Feeder {
  int sheets = 0;       // sheets left in the feeder
  int next_sheet = 1;   // number of the next sheet since the feeder was loaded
  int jam_at = 0;       // sheet that jams (0 none)
  int double_feed_at = 0;
  bool cover_open = false;
  // Real documents in place of the drawn pages: sheet k carries their pages from (k - 1) × the
  // pages a sheet takes (two in duplex), and the feeder is empty after the last page.
  std::shared_ptr<const DocumentStack> documents;
  void load(int count) {
    sheets = count < 0 ? 0 : count;
    next_sheet = 1;
  }
};

// Counters of the physical device that scanning advances.
struct FeedCounters {
  int total = 0;   // "total-cnt"
  int roller = 0;  // "roll-cnt"
};

// The frame settings the options give: mode, resolution, paper, area, folding, tone tables.
// `gamma` is the 1312-byte custom gamma record (its tables apply while "is-custom-gamma" is on).
FrameSettings frame_settings(const OptionValues& options, const std::vector<uint8_t>& gamma);

// Sides scanned per sheet in order: {0}, {0, 1}, {1, 0} (exchanged) or {2} (folded).
std::vector<int> sides_per_sheet(const OptionValues& options);

class ScanSession {
 public:
  // `device` is the driver handle that events name.
  explicit ScanSession(void* device) : device_(device) {}

  // Begins the next frame. `count` > 0 limits the sheets of the session.
  uint32_t start(const OptionValues& options, const std::vector<uint8_t>& gamma, int count, Feeder& feeder,
                 FeedCounters& counters, TextLog& device_log);
  // Ends the session; the rest of the current sheet is dropped.
  uint32_t stop();
  uint32_t read(void* buf, long* len);
  // Gives the frame memory back; the device closed (nothing happens during a session).
  void release();

  bool has_frame() const { return frame_valid_; }
  const FrameGeometry& geometry() const { return geometry_; }
  const uint8_t* frame_data() const { return frame_.data(); }
  int frame_number() const { return frame_no_; }
  int sheet() const { return sheet_; }
  int side() const { return side_; }
  int dpi() const { return settings_.dpi; }
  bool active() const { return active_; }
  bool mid_frame() const { return frame_valid_ && pos_ > 0 && pos_ < static_cast<int64_t>(frame_.size()); }
  int64_t buffered_bytes() const { return frame_valid_ ? static_cast<int64_t>(frame_.size()) - pos_ : 0; }

 private:
  void begin(const OptionValues& options, int count);
  void end(uint32_t status, uint32_t read_status);
  void post(int event, uint32_t status);
  uint32_t next_frame(const std::vector<uint8_t>& gamma, const OptionValues& options);

  void* device_;
  bool active_ = false;
  int frames_ = 0;        // frames of this session
  int sheets_ = 0;        // sheets fed in this session
  int sheet_limit_ = 0;   // 0 = until the feeder is empty
  std::deque<int> pending_sides_;
  bool double_feed_pending_ = false;  // the fed pair was scanned; the next start reports it
  bool double_fed_sheet_ = false;     // the current sheet is a pair to check: its frames start with 0xDE09
  uint32_t read_status_ = 0;          // what read answers without a frame (0: invalid argument)

  bool frame_valid_ = false;
  FrameSettings settings_;
  FrameGeometry geometry_;
  std::vector<uint8_t> frame_;  // reused from frame to frame, like a scanner's DMA buffer
  FrameRenderer renderer_;
  std::shared_ptr<const DocumentStack> documents_;  // of the feeder, while a session runs
  int first_page_ = 0;                               // document page on the current sheet's front
  int64_t pos_ = 0;
  int64_t jam_pos_ = -1;  // where the jam stops the frame, -1 none
  int frame_no_ = 0;
  int sheet_ = 0;
  int side_ = 0;
};

}  // namespace wexadriver

#endif
