// One SANE frame: checking its parameters, reading it whole into memory, wrapping it as an image.
#ifndef ZTSANE_FRAME_READER_H
#define ZTSANE_FRAME_READER_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>

#include <sane/sane.h>

#include "ZtBase.h"
#include "sane_ex.h"

namespace ztsane {

// Largest frame the library holds in memory (bytes). Far above any page of the suite's scanners
// (A3 at 1200 dpi colour is under 1 GiB); it keeps corrupt parameters from asking for terabytes.
constexpr uint64_t kMaxFrameBytes = uint64_t(1) << 32;

struct FreeDeleter {
  void operator()(uint8_t* p) const { free(p); }
};
using PixelBuffer = std::unique_ptr<uint8_t, FreeDeleter>;

// How a frame becomes an image.
struct FrameLayout {
  ZtUInt imageType = 0;  // ZTBASE_IMGTYPE_ value; 0 when the format is not handed over
  ZtUInt channels = 0;
  bool sixteenBit = false;  // samples are narrowed to 8 bits before the hand-over
};

// The layout of a frame, or SANE_STATUS_INVAL when its parameters contradict themselves (sizes not
// positive, a line shorter than its pixels need, lines below -1).
SANE_Status DescribeFrame(const SANE_Parameters& params, FrameLayout* layout);

// A frame read whole. For a frame of unknown length, lines is set from the bytes that came. The
// buffer stays with the frame from one read to the next.
struct Frame {
  SANE_Parameters params{};
  PixelBuffer data;
  size_t capacity = 0;  // bytes the buffer holds
  size_t size = 0;      // bytes read
};

// Reads one frame with sane_read until EOF, into the frame's buffer (made larger when needed). SANE_STATUS_GOOD: a whole frame; SANE_STATUS_EOF: the
// frame ended before any byte came; anything else: the status that ended the scan (the backend's,
// SANE_STATUS_NO_MEM, or SANE_STATUS_IO_ERROR for a frame shorter or longer than declared).
int ReadFrame(const SANEAPI& api, SANE_Handle handle, const SANE_Parameters& params, Frame* frame);

// Wraps a whole frame as an image without copying (narrowing 16-bit samples into `narrowed`, which
// the image then borrows). 0 and the image, or the ZtBase_ result when no image can be made.
ZtResult WrapFrame(const Frame& frame, const FrameLayout& layout, PixelBuffer* narrowed, ZtImage* image);

}  // namespace ztsane

#endif
