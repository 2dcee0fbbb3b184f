// One SANE frame: checking its parameters, reading it whole into memory, wrapping it as an image.
#include "frame_reader.h"

#include <limits.h>
#include <string.h>

#include <algorithm>

namespace ztsane {

namespace {

// First room for a frame of unknown length: this many lines, doubled whenever it fills.
constexpr uint64_t kUnknownLengthFirstLines = 512;

// sane_read takes a SANE_Int length; ask for at most this much per call.
SANE_Int ReadChunk(uint64_t rest) { return rest > uint64_t(INT_MAX) ? INT_MAX : static_cast<SANE_Int>(rest); }

}  // namespace

SANE_Status DescribeFrame(const SANE_Parameters& params, FrameLayout* layout) {
  *layout = FrameLayout{};
  if (params.bytes_per_line <= 0 || params.pixels_per_line <= 0 || params.lines < -1) return SANE_STATUS_INVAL;
  const uint64_t pixels = static_cast<uint64_t>(params.pixels_per_line);
  uint64_t needed = 0;
  if (params.format == SANE_FRAME_GRAY) {
    layout->channels = 1;
    if (params.depth == 1) {
      layout->imageType = ZTBASE_IMGTYPE_BINARY;
      needed = (pixels + 7) / 8;
    } else if (params.depth == 8 || params.depth == 16) {
      layout->imageType = ZTBASE_IMGTYPE_GRAY;
      layout->sixteenBit = params.depth == 16;
      needed = pixels * (params.depth / 8);
    }
  } else if (params.format == SANE_FRAME_RGB) {
    layout->channels = 3;
    if (params.depth == 8 || params.depth == 16) {
      layout->imageType = ZTBASE_IMGTYPE_RGB;
      layout->sixteenBit = params.depth == 16;
      needed = pixels * 3 * (params.depth / 8);
    }
  }
  if (layout->imageType == 0) {
    // Single-channel frames and unusual depths are read and counted but not handed over.
    layout->channels = 0;
    return SANE_STATUS_GOOD;
  }
  if (static_cast<uint64_t>(params.bytes_per_line) < needed) {
    *layout = FrameLayout{};
    return SANE_STATUS_INVAL;
  }
  return SANE_STATUS_GOOD;
}

namespace {

// Room for `bytes` in the frame's buffer. Keeps the buffer when it is large enough already (pages of
// one scan have one size, so the memory of the first page serves them all); `keep` also keeps its
// bytes when it must grow.
bool Reserve(Frame* frame, uint64_t bytes, bool keep) {
  if (frame->data && frame->capacity >= bytes) return true;
  if (keep) {
    uint8_t* moved = static_cast<uint8_t*>(realloc(frame->data.get(), bytes ? bytes : 1));
    if (!moved) return false;
    frame->data.release();
    frame->data.reset(moved);
  } else {
    frame->data.reset();
    frame->data.reset(static_cast<uint8_t*>(malloc(bytes ? bytes : 1)));
    if (!frame->data) {
      frame->capacity = 0;
      return false;
    }
  }
  frame->capacity = static_cast<size_t>(bytes);
  return true;
}

}  // namespace

int ReadFrame(const SANEAPI& api, SANE_Handle handle, const SANE_Parameters& params, Frame* frame) {
  frame->params = params;
  frame->size = 0;
  const uint64_t line = static_cast<uint64_t>(params.bytes_per_line);
  const bool unknownLength = params.lines < 0;
  const uint64_t largest = kMaxFrameBytes / line * line;  // whole lines only
  uint64_t limit;
  if (unknownLength) {
    limit = std::min(line * kUnknownLengthFirstLines, largest);
  } else {
    limit = line * static_cast<uint64_t>(params.lines);  // both below 2^31: no overflow in 64 bits
    if (limit > kMaxFrameBytes) return SANE_STATUS_NO_MEM;
  }
  if (!Reserve(frame, limit, false)) return SANE_STATUS_NO_MEM;

  uint64_t offset = 0;
  int status;
  do {
    if (unknownLength && offset == limit) {
      // Grow until EOF, up to the frame limit.
      uint64_t grown = std::min(limit * 2, largest);
      if (grown <= limit || !Reserve(frame, grown, true)) return SANE_STATUS_NO_MEM;
      limit = grown;
    }
    const uint64_t rest = limit - offset;
    const SANE_Int ask = ReadChunk(rest);
    SANE_Int got = 0;
    status = static_cast<int>(api.sane_read_api(handle, frame->data.get() + offset, ask, &got));
    if (status != SANE_STATUS_GOOD) break;
    if (got < 0 || got > ask) return SANE_STATUS_IO_ERROR;
    // Data beyond the declared frame: a backend that no longer agrees with its own parameters.
    if (rest == 0 && !unknownLength) return SANE_STATUS_IO_ERROR;
    offset += static_cast<uint64_t>(got);
  } while (true);

  if (status != SANE_STATUS_EOF) return status;
  if (offset == 0) return SANE_STATUS_EOF;
  if (unknownLength) {
    if (offset % line != 0) return SANE_STATUS_IO_ERROR;
    frame->params.lines = static_cast<SANE_Int>(offset / line);
  } else if (offset != limit) {
    return SANE_STATUS_IO_ERROR;
  }
  frame->size = static_cast<size_t>(offset);
  return SANE_STATUS_GOOD;
}

ZtResult WrapFrame(const Frame& frame, const FrameLayout& layout, PixelBuffer* narrowed, ZtImage* image) {
  if (layout.imageType == 0 || !frame.data || frame.size == 0 || frame.params.lines <= 0) return ZTBASE_ERR_INVALIDARG;
  const SANE_Parameters& p = frame.params;
  ZtImageInfo info{};
  info.width = static_cast<ZtUInt>(p.pixels_per_line);
  info.height = static_cast<ZtUInt>(p.lines);
  info.type = layout.imageType;
  info.origin = ZTBASE_IMGORIGIN_TOP;
  uint8_t* pixels = frame.data.get();
  info.widthStep = static_cast<ZtUInt>(p.bytes_per_line);
  if (layout.sixteenBit) {
    // SANE's 16-bit samples are in the machine's byte order; keep the high byte of each.
    const uint64_t samples = uint64_t(p.pixels_per_line) * layout.channels;
    const uint64_t lines = uint64_t(p.lines);
    narrowed->reset(static_cast<uint8_t*>(malloc(samples * lines)));
    if (!*narrowed) return ZTBASE_ERR_OUTOFMEMORY;
    for (uint64_t y = 0; y < lines; ++y) {
      const uint8_t* src = frame.data.get() + y * uint64_t(p.bytes_per_line);
      uint8_t* dst = narrowed->get() + y * samples;
      for (uint64_t i = 0; i < samples; ++i) {
        uint16_t v;
        memcpy(&v, src + 2 * i, sizeof v);
        dst[i] = static_cast<uint8_t>(v >> 8);
      }
    }
    pixels = narrowed->get();
    info.widthStep = static_cast<ZtUInt>(samples);
  }
  return ZtBase_CreateImageWithData(pixels, &info, image);
}

}  // namespace ztsane
