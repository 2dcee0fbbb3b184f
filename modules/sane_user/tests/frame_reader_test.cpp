// Frames: parameter checks, reading whole frames from a scripted sane_read, and the images made of them.
#include <string.h>

#include <vector>

#include <gtest/gtest.h>

#include "frame_reader.h"

namespace {

using ztsane::DescribeFrame;
using ztsane::Frame;
using ztsane::FrameLayout;

// Follows a page through the three steps of the frame reader: DescribeFrame judges the parameters,
// ReadFrame collects the bytes, and WrapFrame makes an image of them. Instead of a backend,
// ScriptedRead delivers bytes whose values follow from their position, so lost or shifted data can
// be recognised. Its script and counters live in one global, which has to be reset before each new
// frame. The parameters built here are plain values, including impossible ones that the reader
// must refuse.
SANE_Parameters Params(SANE_Frame format, SANE_Int depth, SANE_Int ppl, SANE_Int bpl, SANE_Int lines) {
  SANE_Parameters p{};
  p.format = format;
  p.last_frame = SANE_TRUE;
  p.depth = depth;
  p.pixels_per_line = ppl;
  p.bytes_per_line = bpl;
  p.lines = lines;
  return p;
}

// Ten pixels need 2 bytes at 1 bit, 10 in 8-bit grey, 20 in 16-bit grey, 30 in 8-bit colour and 60
// in 16-bit colour. Longer lines are padded, shorter ones are refused. In the last row 0x7FFFFFFF
// pixels times 6 bytes would wrap to -6 in 32 bits, which any line length would seem to satisfy.
TEST(FrameReader, DescribeFrameTable) {
  const struct {
    const char* what;
    SANE_Parameters params;
    SANE_Status status;
    ZtUInt type;
    bool sixteenBit;
  } cases[] = {
      {"1-bit grey", Params(SANE_FRAME_GRAY, 1, 10, 2, 5), SANE_STATUS_GOOD, ZTBASE_IMGTYPE_BINARY, false},
      {"1-bit line one byte short", Params(SANE_FRAME_GRAY, 1, 10, 1, 5), SANE_STATUS_INVAL, 0, false},
      {"8-bit grey with padding", Params(SANE_FRAME_GRAY, 8, 10, 12, 5), SANE_STATUS_GOOD, ZTBASE_IMGTYPE_GRAY, false},
      {"16-bit grey is narrowed", Params(SANE_FRAME_GRAY, 16, 10, 20, 5), SANE_STATUS_GOOD, ZTBASE_IMGTYPE_GRAY, true},
      {"16-bit grey line too short", Params(SANE_FRAME_GRAY, 16, 10, 19, 5), SANE_STATUS_INVAL, 0, false},
      {"8-bit colour", Params(SANE_FRAME_RGB, 8, 10, 30, 5), SANE_STATUS_GOOD, ZTBASE_IMGTYPE_RGB, false},
      {"8-bit colour line too short", Params(SANE_FRAME_RGB, 8, 10, 29, 5), SANE_STATUS_INVAL, 0, false},
      {"16-bit colour is narrowed", Params(SANE_FRAME_RGB, 16, 10, 60, 5), SANE_STATUS_GOOD, ZTBASE_IMGTYPE_RGB, true},
      {"16-bit colour is not taken for 8-bit", Params(SANE_FRAME_RGB, 16, 10, 30, 5), SANE_STATUS_INVAL, 0, false},
      {"unknown length", Params(SANE_FRAME_RGB, 8, 10, 30, -1), SANE_STATUS_GOOD, ZTBASE_IMGTYPE_RGB, false},
      {"one colour channel: read, not handed over", Params(SANE_FRAME_RED, 8, 10, 10, 5), SANE_STATUS_GOOD, 0, false},
      {"1-bit colour: read, not handed over", Params(SANE_FRAME_RGB, 1, 10, 4, 5), SANE_STATUS_GOOD, 0, false},
      {"no bytes per line", Params(SANE_FRAME_GRAY, 8, 10, 0, 5), SANE_STATUS_INVAL, 0, false},
      {"no pixels per line", Params(SANE_FRAME_GRAY, 8, 0, 10, 5), SANE_STATUS_INVAL, 0, false},
      {"negative bytes per line", Params(SANE_FRAME_GRAY, 8, 10, -10, 5), SANE_STATUS_INVAL, 0, false},
      {"lines below -1", Params(SANE_FRAME_GRAY, 8, 10, 10, -2), SANE_STATUS_INVAL, 0, false},
      {"largest line the sizes allow", Params(SANE_FRAME_RGB, 16, 0x7FFFFFFF, 0x7FFFFFFF, 1), SANE_STATUS_INVAL, 0,
       false},
  };
  for (const auto& c : cases) {
    FrameLayout layout;
    EXPECT_EQ(DescribeFrame(c.params, &layout), c.status) << c.what;
    // Compared for refused parameters too: they must leave type 0 and no 16-bit mark. Type 0
    // together with GOOD means a frame that is read but gives no image.
    EXPECT_EQ(layout.imageType, c.type) << c.what;
    EXPECT_EQ(layout.sixteenBit, c.sixteenBit) << c.what;
  }
}

// A scripted sane_read: `available` bytes of a known pattern in chunks of at most `chunk`, then
// `endStatus` for every later call. `overReport` claims one byte more than was asked for.
struct ReadScript {
  size_t available = 0;
  size_t chunk = 4096;
  SANE_Status endStatus = SANE_STATUS_EOF;
  bool overReport = false;
  bool goodAfterEnd = false;  // the backend says GOOD with no data instead of its end status
  // Bytes delivered so far, which is also the pattern position where the next chunk continues.
  size_t sent = 0;
  int calls = 0;
};
// Global because sane_read is a plain function pointer with no argument for test data.
ReadScript g_script;

// Starts 3, 10, 17 and repeats only after 256 bytes, because 7 is odd. A lost line of 300 bytes or
// a lost chunk of 1000 therefore changes the values that follow.
uint8_t PatternByte(size_t i) { return static_cast<uint8_t>(i * 7 + 3); }

SANE_Status ScriptedRead(SANE_Handle, SANE_Byte* data, SANE_Int maxLen, SANE_Int* len) {
  ++g_script.calls;
  *len = 0;
  if (g_script.calls > 100000) return SANE_STATUS_IO_ERROR;  // never loop for ever in a test
  // Only the length is false; no data is written, so the reader has to reject the count itself.
  if (g_script.overReport) {
    *len = maxLen + 1;
    return SANE_STATUS_GOOD;
  }
  size_t rest = g_script.available - g_script.sent;
  // The end status comes in a call of its own after the last byte, never together with data.
  if (rest == 0) return g_script.goodAfterEnd ? SANE_STATUS_GOOD : g_script.endStatus;
  size_t n = std::min({rest, g_script.chunk, static_cast<size_t>(maxLen)});
  for (size_t i = 0; i < n; ++i) data[i] = PatternByte(g_script.sent + i);
  g_script.sent += n;
  *len = static_cast<SANE_Int>(n);
  return SANE_STATUS_GOOD;
}

// EOF before the first byte is passed on as EOF, which the scan thread takes for the end of the
// feeder. EOF inside a frame becomes an I/O error, so a torn page is not mistaken for a finished
// scan.
TEST(FrameReader, ReadFrameTable) {
  // 100 pixels of 8-bit colour, without padding.
  const size_t kLine = 300;
  const struct {
    const char* what;
    SANE_Int lines;
    size_t available;
    SANE_Status endStatus;
    bool overReport;
    bool goodAfterEnd;
    SANE_Status expected;
    SANE_Int expectedLines;
  } cases[] = {
      {"whole frame", 40, kLine * 40, SANE_STATUS_EOF, false, false, SANE_STATUS_GOOD, 40},
      {"frame ends early", 40, kLine * 39, SANE_STATUS_EOF, false, false, SANE_STATUS_IO_ERROR, 0},
      {"no byte before EOF", 40, 0, SANE_STATUS_EOF, false, false, SANE_STATUS_EOF, 0},
      {"cancelled half way", 40, kLine * 20, SANE_STATUS_CANCELLED, false, false, SANE_STATUS_CANCELLED, 0},
      {"jam half way", 40, kLine * 20, SANE_STATUS_JAMMED, false, false, SANE_STATUS_JAMMED, 0},
      {"more data than declared", 40, kLine * 41, SANE_STATUS_EOF, false, false, SANE_STATUS_IO_ERROR, 0},
      {"GOOD for ever after the frame", 40, kLine * 40, SANE_STATUS_EOF, false, true, SANE_STATUS_IO_ERROR, 0},
      {"backend reports more than it was asked", 40, kLine * 40, SANE_STATUS_EOF, true, false, SANE_STATUS_IO_ERROR, 0},
      {"unknown length grows to the end", -1, kLine * 3000, SANE_STATUS_EOF, false, false, SANE_STATUS_GOOD, 3000},
      {"unknown length, partial last line", -1, kLine * 10 + 7, SANE_STATUS_EOF, false, false, SANE_STATUS_IO_ERROR, 0},
      {"unknown length, nothing came", -1, 0, SANE_STATUS_EOF, false, false, SANE_STATUS_EOF, 0},
  };
  SANEAPI api{};
  api.sane_read_api = &ScriptedRead;
  for (const auto& c : cases) {
    // Clears sent and calls as well; otherwise the next row would start in the middle of the
    // pattern or with its data used up.
    g_script = ReadScript{};
    g_script.available = c.available;
    // A chunk ends 100 bytes into the fourth line, so lines must be joined across calls.
    g_script.chunk = 1000;  // not a multiple of the line
    g_script.endStatus = c.endStatus;
    g_script.overReport = c.overReport;
    g_script.goodAfterEnd = c.goodAfterEnd;
    Frame frame;
    int got = ztsane::ReadFrame(api, nullptr, Params(SANE_FRAME_RGB, 8, 100, kLine, c.lines), &frame);
    EXPECT_EQ(got, c.expected) << c.what;
    if (got != SANE_STATUS_GOOD) continue;
    // For a declared length of -1 this is the count worked out from the data: 900000 bytes divided
    // by 300 gives 3000 lines.
    EXPECT_EQ(frame.params.lines, c.expectedLines) << c.what;
    ASSERT_EQ(frame.size, kLine * size_t(c.expectedLines)) << c.what;
    // One flag for the whole frame, so a mismatch gives a single message instead of up to 900000.
    bool same = true;
    for (size_t i = 0; i < frame.size && same; ++i) same = frame.data.get()[i] == PatternByte(i);
    EXPECT_TRUE(same) << c.what << ": bytes differ from what the backend sent";
  }
}

TEST(FrameReader, FrameAboveTheLimitIsRefusedBeforeAllocating) {
  SANEAPI api{};
  api.sane_read_api = &ScriptedRead;
  g_script = ReadScript{};
  Frame frame;
  // 2^20 bytes a line times 2^13 lines is 8 GiB; the 32-bit product would have been 0.
  EXPECT_EQ(ztsane::ReadFrame(api, nullptr, Params(SANE_FRAME_GRAY, 8, 1 << 20, 1 << 20, 1 << 13), &frame),
            SANE_STATUS_NO_MEM);
  // 65536 x 65537 is 65536 in 32 bits; it must not be taken for a frame of one line.
  EXPECT_EQ(ztsane::ReadFrame(api, nullptr, Params(SANE_FRAME_GRAY, 8, 65536, 65536, 65537), &frame),
            SANE_STATUS_NO_MEM);
  // The refusal came from the declared sizes alone; the backend was not asked for a byte.
  EXPECT_EQ(g_script.calls, 0);
}

// The sizes repeat, shrink, grow with unknown length and grow again, so the one Frame must serve
// each case without keeping bytes or a size from the page before.
TEST(FrameReader, FramesOfOneScanShareTheBuffer) {
  SANEAPI api{};
  api.sane_read_api = &ScriptedRead;
  Frame frame;
  const struct {
    SANE_Int lines;
    size_t bytes;
  } frames[] = {{10, 3000}, {10, 3000}, {4, 1200}, {-1, 6000}, {30, 9000}};
  for (const auto& f : frames) {
    g_script = ReadScript{};
    g_script.available = f.bytes;
    ASSERT_EQ(ztsane::ReadFrame(api, nullptr, Params(SANE_FRAME_RGB, 8, 100, 300, f.lines), &frame), SANE_STATUS_GOOD);
    ASSERT_EQ(frame.size, f.bytes);
    // Capacity may exceed size, as after the 1200-byte frame that follows one of 3000.
    EXPECT_GE(frame.capacity, frame.size);
    for (size_t i = 0; i < frame.size; ++i) ASSERT_EQ(frame.data.get()[i], PatternByte(i)) << "byte " << i;
  }
  // The script is not reset here: its 9000 bytes are used up, so the reader meets EOF before any
  // data.
  EXPECT_EQ(ztsane::ReadFrame(api, nullptr, Params(SANE_FRAME_RGB, 8, 100, 300, 10), &frame), SANE_STATUS_EOF);
}

TEST(FrameReader, SixteenBitSamplesKeepTheirHighByte) {
  // Gives 20 bytes a line, 18 of samples and 2 of padding.
  const SANE_Int ppl = 3, lines = 2, bpl = ppl * 6 + 2;  // two bytes of padding a line
  Frame frame;
  frame.params = Params(SANE_FRAME_RGB, 16, ppl, bpl, lines);
  frame.size = frame.capacity = size_t(bpl) * lines;
  frame.data.reset(static_cast<uint8_t*>(calloc(1, frame.size)));
  for (SANE_Int y = 0; y < lines; ++y)
    for (SANE_Int i = 0; i < ppl * 3; ++i) {
      uint16_t v = static_cast<uint16_t>(((y * 16 + i) << 8) | 0xAB);
      memcpy(frame.data.get() + y * bpl + 2 * i, &v, 2);
    }
  FrameLayout layout;
  ASSERT_EQ(DescribeFrame(frame.params, &layout), SANE_STATUS_GOOD);
  ztsane::PixelBuffer narrowed;
  ZtImage image = nullptr;
  ASSERT_EQ(ztsane::WrapFrame(frame, layout, &narrowed, &image), 0u);
  ZtImageInfo info{};
  ZtBase_GetImageInfo(image, &info);
  EXPECT_EQ(info.type, ZTBASE_IMGTYPE_RGB);
  EXPECT_EQ(info.width, 3u);
  EXPECT_EQ(info.height, 2u);
  // Three pixels of three bytes: narrowing drops the padding along with the low bytes.
  EXPECT_EQ(info.widthStep, 9u);
  ZtByte* pixels = nullptr;
  ZtBase_GetImageData(image, &pixels);
  for (SANE_Int y = 0; y < lines; ++y)
    for (SANE_Int i = 0; i < ppl * 3; ++i) EXPECT_EQ(pixels[y * 9 + i], y * 16 + i);
  ZtBase_DestroyImage(image);
}

TEST(FrameReader, EightBitFramesAreWrappedWithoutCopy) {
  Frame frame;
  // Twelve 1-bit pixels would fit in 2 bytes, so half of each line is padding.
  frame.params = Params(SANE_FRAME_GRAY, 1, 12, 4, 3);  // lines padded to 4 bytes by the backend
  frame.size = frame.capacity = 12;
  frame.data.reset(static_cast<uint8_t*>(calloc(1, frame.size)));
  FrameLayout layout;
  ASSERT_EQ(DescribeFrame(frame.params, &layout), SANE_STATUS_GOOD);
  ztsane::PixelBuffer narrowed;
  ZtImage image = nullptr;
  ASSERT_EQ(ztsane::WrapFrame(frame, layout, &narrowed, &image), 0u);
  ZtByte* pixels = nullptr;
  ZtBase_GetImageData(image, &pixels);
  // The same address shows that the image uses the frame's own memory, so the frame must outlive
  // the image and must not be read into meanwhile.
  EXPECT_EQ(pixels, frame.data.get());
  // This buffer is filled only when 16-bit samples are narrowed.
  EXPECT_FALSE(narrowed);
  ZtImageInfo info{};
  ZtBase_GetImageInfo(image, &info);
  EXPECT_EQ(info.type, ZTBASE_IMGTYPE_BINARY);
  // The step stays at the backend's 4 bytes, since the lines are left where they are.
  EXPECT_EQ(info.widthStep, 4u);
  ZtBase_DestroyImage(image);
}

}  // namespace
