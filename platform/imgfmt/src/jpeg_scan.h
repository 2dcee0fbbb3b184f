// A walk over the Huffman-coded data of a one-scan sequential JPEG that proves it whole without
// decoding a coefficient: the codes of every block, the restart markers in their order and the end
// marker where the scan ends.
#ifndef IMGFMT_JPEG_SCAN_H
#define IMGFMT_JPEG_SCAN_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace imgfmt {

// A Huffman table as the file defines it: the count of codes of each length 1..16 (bits[1..16])
// and their symbols in code order.
struct ScanHuffman {
  const std::uint8_t* bits = nullptr;    // 17 entries, bits[0] unused
  const std::uint8_t* values = nullptr;  // 256 entries
};

// Limit of blocks in one MCU (the format's own limit).
constexpr unsigned kScanMaxBlocks = 10;

struct ScanLayout {
  std::uint64_t mcus = 0;             // MCUs in the scan
  unsigned restartInterval = 0;       // MCUs between restart markers; 0: none
  unsigned blocks = 0;                // blocks in each MCU, at most kScanMaxBlocks
  // The tables below that each block of an MCU is coded with.
  unsigned dcOfBlock[kScanMaxBlocks] = {};
  unsigned acOfBlock[kScanMaxBlocks] = {};
  ScanHuffman dc[4], ac[4];  // a table the file leaves undefined has no bits
};

// The layout of the one scan of a sequential Huffman-coded file as libjpeg has set it up when
// jpeg_start_decompress has returned; false for anything else (progressive, several scans,
// arithmetic coding, a scan that leaves out coefficients).
bool ScanLayoutOf(const jpeg_decompress_struct& cinfo, ScanLayout* layout);

// True when `data` (the bytes after the scan's header) holds exactly the scan's MCUs, each code
// one of its table's, the restart markers in turn between intervals, each interval ending inside
// its last byte, and the end marker right after the last MCU. False says only that the data is
// not so plainly whole (a bad code, a marker too early, a stray byte, fill bytes, a second scan):
// the caller's full decode then decides.
bool ScanIsPlainlyWhole(const std::uint8_t* data, std::size_t size, const ScanLayout& layout);

}  // namespace imgfmt

#endif
