// The walk that proves a JPEG's coded data whole without decoding it: it finds whole what encoders
// write, and it never calls whole data that libjpeg's decode finds damaged, over every kind of
// damage a byte can take.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "jpeg_scan.h"

namespace {

struct Error {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  int warnings = 0;
};

void OnError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Error*>(cinfo->err)->jump, 1); }
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) ++reinterpret_cast<Error*>(cinfo->err)->warnings;
}

struct Encoding {
  const char* name;
  int components;
  int hSample, vSample;  // of the first component; the others 1 × 1
  unsigned restartInterval;
  int restartRows;
  bool optimise;  // tables made for the picture (codes of many lengths)
  int quality;
};

// A picture of gradients and noise, so that blocks hold codes of every kind.
std::vector<unsigned char> Encode(const Encoding& e, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * e.components);
  unsigned seed = 12345;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t x = (i / e.components) % width, y = i / e.components / width;
    pixels[i] = static_cast<unsigned char>((x * 5 + y * 3 + (i % e.components) * 60 + ((seed >> 16) & 63)) & 255);
  }
  jpeg_compress_struct cinfo;
  Error err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return {};
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = e.components;
  cinfo.in_color_space = e.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, e.quality, TRUE);
  cinfo.comp_info[0].h_samp_factor = e.hSample;
  cinfo.comp_info[0].v_samp_factor = e.vSample;
  cinfo.restart_interval = e.restartInterval;
  cinfo.restart_in_rows = e.restartRows;
  cinfo.optimize_coding = e.optimise;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &pixels[static_cast<std::size_t>(cinfo.next_scanline) * width * e.components];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> bytes(out, out + size);
  std::free(out);
  return bytes;
}

enum class Walked { kWhole, kNotPlain, kNotWalked };

// What the walk makes of the bytes, set up as the library's check sets it up (the header read and
// the decoder started by libjpeg, the walk from where the scan's data begins); or, with `decode`,
// whether libjpeg decodes every row without an error or a warning after the header.
struct Reading {
  Walked walked = Walked::kNotWalked;
  bool clean = false;
};

Reading Read(const std::vector<unsigned char>& bytes, bool decode) {
  Reading reading;
  jpeg_decompress_struct cinfo;
  Error err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return reading;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  const std::size_t start = bytes.size() - cinfo.src->bytes_in_buffer;
  const bool oneScan = !jpeg_has_multiple_scans(&cinfo);
  cinfo.scale_num = 1;
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  if (decode) {
    err.warnings = 0;
    std::vector<unsigned char> row(static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW p = row.data();
      jpeg_read_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_decompress(&cinfo);
    reading.clean = err.warnings == 0;
  } else {
    imgfmt::ScanLayout layout;
    if (oneScan && err.warnings == 0 && bytes.size() - cinfo.src->bytes_in_buffer == start &&
        imgfmt::ScanLayoutOf(cinfo, &layout))
      reading.walked = imgfmt::ScanIsPlainlyWhole(bytes.data() + start, bytes.size() - start, layout)
                           ? Walked::kWhole
                           : Walked::kNotPlain;
  }
  jpeg_destroy_decompress(&cinfo);
  return reading;
}

Walked Walk(const std::vector<unsigned char>& bytes) { return Read(bytes, false).walked; }
bool DecodesClean(const std::vector<unsigned char>& bytes) { return Read(bytes, true).clean; }

// Where the coded data of the (one) scan begins: after the SOS segment.
std::size_t ScanStart(const std::vector<unsigned char>& bytes) {
  for (std::size_t i = 2; i + 3 < bytes.size();) {
    if (bytes[i] != 0xFF) return 0;
    const std::size_t length = (bytes[i + 2] << 8) | bytes[i + 3];
    if (bytes[i + 1] == 0xDA) return i + 2 + length;
    i += 2 + length;
  }
  return 0;
}

const Encoding kEncodings[] = {
    {"colour 4:2:0", 3, 2, 2, 0, 0, false, 80},
    {"colour 4:4:4", 3, 1, 1, 0, 0, false, 92},
    {"colour 4:2:2, tables of its own", 3, 2, 1, 0, 0, true, 75},
    {"grey", 1, 1, 1, 0, 0, false, 85},
    {"grey, restart every 3 MCUs", 1, 1, 1, 3, 0, false, 85},
    {"colour 4:2:0, restart every row, tables of its own", 3, 2, 2, 0, 1, true, 60},
    {"colour 4:2:0, restart every MCU", 3, 2, 2, 1, 0, false, 95},
};

TEST(JpegScanWalk, WhatEncodersWriteIsWhole) {
  for (const Encoding& e : kEncodings) {
    SCOPED_TRACE(e.name);
    for (const auto& size : {std::pair<int, int>{61, 45}, {8, 8}, {1, 1}, {250, 17}}) {
      const std::vector<unsigned char> bytes = Encode(e, size.first, size.second);
      ASSERT_FALSE(bytes.empty());
      ASSERT_TRUE(DecodesClean(bytes));
      EXPECT_EQ(Walked::kWhole, Walk(bytes)) << size.first << "x" << size.second;
    }
  }
}

// Every byte of the coded data and of the markers around it, damaged in each way: the walk may
// leave to the decode what it cannot call plainly whole, but what it calls whole decodes clean.
TEST(JpegScanWalk, NothingDamagedIsCalledWhole) {
  struct Damage {
    const char* name;
    // The bytes with the damage at `at`; empty when it does not apply there.
    std::vector<unsigned char> (*apply)(std::vector<unsigned char> bytes, std::size_t at);
  } damages[] = {
      {"cut", [](std::vector<unsigned char> b, std::size_t at) { b.resize(at); return b; }},
      {"bit flipped",
       [](std::vector<unsigned char> b, std::size_t at) {
         b[at] ^= static_cast<unsigned char>(1u << (at % 8));
         return b;
       }},
      {"byte set to FF",
       [](std::vector<unsigned char> b, std::size_t at) {
         b[at] = 0xFF;
         return b;
       }},
      {"byte set to 0",
       [](std::vector<unsigned char> b, std::size_t at) {
         b[at] = 0;
         return b;
       }},
      {"byte left out",
       [](std::vector<unsigned char> b, std::size_t at) {
         b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
         return b;
       }},
      {"byte put in",
       [](std::vector<unsigned char> b, std::size_t at) {
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<unsigned char>(at * 37));
         return b;
       }},
      {"marker put in",
       [](std::vector<unsigned char> b, std::size_t at) {
         const unsigned char marker[] = {0xFF, static_cast<unsigned char>(0xD0 + at % 10)};  // RST0..7, SOI, EOI
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), marker, marker + 2);
         return b;
       }},
  };
  for (const Encoding& e : kEncodings) {
    SCOPED_TRACE(e.name);
    const std::vector<unsigned char> bytes = Encode(e, 37, 19);
    const std::size_t start = ScanStart(bytes);
    ASSERT_GT(start, 0u);
    int wholeAfterDamage = 0;
    for (const Damage& d : damages) {
      SCOPED_TRACE(d.name);
      for (std::size_t at = start > 16 ? start - 16 : 0; at < bytes.size(); ++at) {
        const std::vector<unsigned char> damaged = d.apply(bytes, at);
        if (Walk(damaged) != Walked::kWhole) continue;
        ++wholeAfterDamage;  // a flipped extra bit or a changed sign leaves the codes as they were
        EXPECT_TRUE(DecodesClean(damaged)) << "at " << at << " of " << bytes.size();
      }
    }
    EXPECT_GT(wholeAfterDamage, 0);
  }
}

}  // namespace
