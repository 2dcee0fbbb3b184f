// Scan session of one device: feeding sheets, rendering and handing out frames, failures and events.
#include "scan_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "event_thread.h"
#include "zt_scanner.h"

namespace wexadriver {

namespace {

uint8_t clamp_level(double v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(std::lround(v));
}

// Brightness 1..255 (128 neutral) shifts, contrast 1..7 (4 neutral) scales around the middle
// grey by 0.25 per step, gamma bends the result; defaults give the identity.
void tone_from_controls(FrameSettings& s, int brightness, int contrast, double gamma) {
  const double factor = 1.0 + (contrast - 4) * 0.25;
  const double inv_gamma = gamma > 0 ? 1.0 / gamma : 1.0;
  s.tone_identity = true;
  for (int v = 0; v < 256; ++v) {
    const double lin = (v - 128) * factor + 128 + (brightness - 128);
    const double c = lin <= 0 ? 0 : (lin >= 255 ? 255 : lin);
    const uint8_t out = clamp_level(255.0 * std::pow(c / 255.0, inv_gamma));
    s.tone[0][v] = s.tone[1][v] = s.tone[2][v] = out;
    if (out != v) s.tone_identity = false;
  }
}

// The custom gamma record: grey table at 32, then RGB master, red, green and blue tables.
void tone_from_record(FrameSettings& s, const std::vector<uint8_t>& g) {
  s.tone_identity = false;
  if (g.size() < static_cast<size_t>(kCustomGammaSize)) {
    s.tone_identity = true;
    return;
  }
  const uint8_t* gray = g.data() + 32;
  const uint8_t* master = g.data() + 288;
  const uint8_t* channel[3] = {g.data() + 544, g.data() + 800, g.data() + 1056};
  for (int v = 0; v < 256; ++v) {
    if (s.mode == ColorMode::Color) {
      for (int c = 0; c < 3; ++c) s.tone[c][v] = master[channel[c][v]];
    } else {
      s.tone[0][v] = s.tone[1][v] = s.tone[2][v] = gray[v];
    }
  }
}

}  // namespace

FrameSettings frame_settings(const OptionValues& o, const std::vector<uint8_t>& gamma) {
  FrameSettings s;
  const std::string mode = o.str("mode");
  s.mode = mode == kModeLineart ? ColorMode::Lineart : (mode == kModeGray ? ColorMode::Gray : ColorMode::Color);
  s.dpi = o.integer("resolution");
  const PaperSize* paper = paper_by_name(o.str("paper"));
  if (!paper) paper = paper_by_name(kPaperOriginal);
  s.paper_label = paper->label;
  s.paper_w_mm = paper->width_mm;
  s.paper_h_mm = paper->height_mm;
  s.custom_area = o.flag("is-custom-area");
  if (s.custom_area) {
    s.tl_x = o.real("tl-x");
    s.br_x = o.real("br-x");
    s.tl_y = o.real("tl-y");
    s.br_y = o.real("br-y");
  }
  if (o.str("page") == kPageFold)
    s.fold = o.str("fold-type") == kFoldTopBottom ? FoldLayout::Stacked : FoldLayout::SideBySide;
  s.exchange = o.flag("is-exchange");
  s.rotate_back = o.flag("is-rotate-bkg-180");
  s.threshold = o.integer("binary-threshold");
  s.reverse_bw = o.flag("reverse-bw");
  if (o.flag("is-custom-gamma"))
    tone_from_record(s, gamma);
  else
    tone_from_controls(s, o.integer("brightness"), o.integer("contrast"), o.real("gamma"));
  return s;
}

std::vector<int> sides_per_sheet(const OptionValues& o) {
  const std::string page = o.str("page");
  if (page == kPageSimplex) return {0};
  if (page == kPageFold) return {2};
  if (o.flag("is-exchange")) return {1, 0};
  return {0, 1};
}

void ScanSession::post(int event, uint32_t status) {
  zt_scanner_scan_event e{};
  e.status = status;
  if (event == ZT_SCANNER_EVENT_IMAGE) {
    e.frame = static_cast<uint32_t>(frame_no_);
    e.sheet = static_cast<uint32_t>(sheet_);
    e.side = static_cast<uint32_t>(side_);
    const int32_t p[6] = {geometry_.format, 1, geometry_.bytes_per_line, geometry_.pixels_per_line, geometry_.lines,
                          geometry_.depth};
    std::memcpy(e.parameters, p, sizeof p);
  }
  event_thread().post(device_, event, e);
}

void ScanSession::begin(const OptionValues& options, int count) {
  active_ = true;
  frames_ = 0;
  sheets_ = 0;
  frame_no_ = 0;
  double_feed_pending_ = false;
  double_fed_sheet_ = false;
  pending_sides_.clear();
  sheet_limit_ = options.str("scan-mode") == kScanModeCount ? options.integer("scan-count") : 0;
  if (count > 0) sheet_limit_ = sheet_limit_ > 0 ? std::min(sheet_limit_, count) : count;
  post(ZT_SCANNER_EVENT_SCAN_STARTED, 0);
}

void ScanSession::end(uint32_t status, uint32_t read_status) {
  if (active_) post(ZT_SCANNER_EVENT_SCAN_FINISHED, status);
  active_ = false;
  pending_sides_.clear();
  double_feed_pending_ = false;
  double_fed_sheet_ = false;
  read_status_ = read_status;
  // Once the session is over the last frame is gone; reads answer with the status that ended it.
  // Its memory stays for the next session (release() gives it back when the device closes).
  frame_valid_ = false;
  pos_ = 0;
  jam_pos_ = -1;
}

uint32_t ScanSession::start(const OptionValues& options, const std::vector<uint8_t>& gamma, int count,
                            Feeder& feeder, FeedCounters& counters, TextLog& device_log) {
  if (frame_valid_ && pos_ < static_cast<int64_t>(frame_.size())) return ZT_SCANNER_BUSY;
  if (feeder.cover_open) {
    device_log.add("start refused: cover open");
    end(ZT_SCANNER_COVER_OPEN, ZT_SCANNER_COVER_OPEN);
    return ZT_SCANNER_COVER_OPEN;
  }
  // With documents the feeder is empty once the next sheet would carry no page.
  const int pages_per_sheet = sides_per_sheet(options).size() > 1 || sides_per_sheet(options)[0] == 2 ? 2 : 1;
  const bool documents_out =
      feeder.documents && (feeder.next_sheet - 1) * pages_per_sheet >= feeder.documents->pages();
  if (!active_) {
    if (feeder.sheets <= 0 || documents_out) {
      device_log.add("start refused: feeder empty");
      read_status_ = ZT_SCANNER_NO_PAPER;
      return ZT_SCANNER_NO_PAPER;
    }
    begin(options, count);
  }
  if (pending_sides_.empty()) {
    if (double_feed_pending_) {
      end(ZT_SCANNER_DOUBLE_FEED, ZT_SCANNER_DOUBLE_FEED);
      return ZT_SCANNER_DOUBLE_FEED;
    }
    if ((sheet_limit_ > 0 && sheets_ >= sheet_limit_) || feeder.sheets <= 0 || documents_out) {
      end(0, ZT_SCANNER_NO_PAPER);
      return ZT_SCANNER_NO_PAPER;
    }
    sheet_ = feeder.next_sheet++;
    documents_ = feeder.documents;
    first_page_ = (sheet_ - 1) * pages_per_sheet;
    --feeder.sheets;
    ++sheets_;
    ++counters.total;
    ++counters.roller;
    device_log.add("sheet " + std::to_string(sheet_) + " fed, " + std::to_string(feeder.sheets) + " left");
    jam_pos_ = -1;
    double_fed_sheet_ = false;
    if (sheet_ == feeder.double_feed_at && options.flag("is-ultrosonic")) {
      device_log.add("double feed at sheet " + std::to_string(sheet_));
      const std::string handling = options.str("double-feed");
      if (handling == kDoubleFeedDiscard) {
        end(ZT_SCANNER_DOUBLE_FEED, ZT_SCANNER_DOUBLE_FEED);
        return ZT_SCANNER_DOUBLE_FEED;
      }
      // Checking: the session goes on; every frame of the pair is readable but its start answers
      // the double-feed status, so that the application can ask about it. Stopping: the frames come
      // as usual and the start after them ends the session.
      if (handling == kDoubleFeedCheck)
        double_fed_sheet_ = true;
      else
        double_feed_pending_ = true;
    }
    for (int side : sides_per_sheet(options)) pending_sides_.push_back(side);
    if (sheet_ == feeder.jam_at) {
      // The sheet stops half way through its first frame; the rest of it never arrives.
      device_log.add("paper jam at sheet " + std::to_string(sheet_));
      pending_sides_.resize(1);
      jam_pos_ = 0;
    }
  }
  side_ = pending_sides_.front();
  pending_sides_.pop_front();
  const uint32_t status = next_frame(gamma, options);
  return status == ZT_SCANNER_OK && double_fed_sheet_ ? ZT_SCANNER_DOUBLE_FEED : status;
}

uint32_t ScanSession::next_frame(const std::vector<uint8_t>& gamma, const OptionValues& options) {
  settings_ = frame_settings(options, gamma);
  geometry_ = frame_geometry(settings_);
  frame_valid_ = false;
  if (documents_)
    render_document_frame(settings_, *documents_, first_page_, side_ == 2 ? 0 : side_, frame_);
  else
    renderer_.render(settings_, sheet_, side_ == 2 ? 0 : side_, frame_);
  frame_valid_ = true;
  pos_ = 0;
  if (jam_pos_ == 0) jam_pos_ = static_cast<int64_t>(geometry_.lines / 2) * geometry_.bytes_per_line;
  ++frames_;
  ++frame_no_;
  read_status_ = 0;
  post(ZT_SCANNER_EVENT_IMAGE, 0);
  return ZT_SCANNER_OK;
}

uint32_t ScanSession::stop() {
  end(0, 0);
  return ZT_SCANNER_OK;
}

uint32_t ScanSession::read(void* buf, long* len) {
  if (!len || *len < 0) return ZT_SCANNER_INVALID_ARG;
  const long room = *len;
  *len = 0;
  if (!frame_valid_) return read_status_ ? read_status_ : ZT_SCANNER_INVALID_ARG;
  if (room > 0 && !buf) return ZT_SCANNER_INVALID_ARG;
  const int64_t size = static_cast<int64_t>(frame_.size());
  const int64_t stop_at = jam_pos_ >= 0 ? jam_pos_ : size;
  if (pos_ >= stop_at && jam_pos_ >= 0) {
    end(ZT_SCANNER_PAPER_JAM, ZT_SCANNER_PAPER_JAM);
    return ZT_SCANNER_PAPER_JAM;
  }
  const int64_t n = std::min<int64_t>(room, stop_at - pos_);
  if (n > 0) std::memcpy(buf, frame_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  *len = static_cast<long>(n);
  // The last bytes of a frame come together with the end-of-image status.
  return pos_ >= size ? ZT_SCANNER_END_OF_IMAGE : ZT_SCANNER_OK;
}

void ScanSession::release() {
  if (active_) return;
  renderer_.release();
  std::vector<uint8_t>().swap(frame_);
}

}  // namespace wexadriver
