// libtiff over bytes in memory and over a file descriptor, with messages kept out of stderr.
#ifndef IMGFMT_TIFF_IO_H
#define IMGFMT_TIFF_IO_H

#include <cstdint>
#include <vector>

#include <tiffio.h>

namespace imgfmt {

// A growable in-memory file; reading needs only `data`.
struct TiffMemoryFile {
  std::vector<std::uint8_t>* data = nullptr;
  const std::uint8_t* readOnly = nullptr;
  std::uint64_t size = 0;  // bytes of readOnly
  std::uint64_t offset = 0;
};

// Opens bytes for reading ("r") or a growable buffer for writing ("w"); null on failure.
// `errors`, when given, counts the errors libtiff reports while the handle lives.
TIFF* OpenTiffMemory(TiffMemoryFile* file, const char* mode, int* errors = nullptr);
// Opens a file descriptor that the caller keeps (closing the TIFF does not close it).
TIFF* OpenTiffDescriptor(int* fd, const char* mode);

}  // namespace imgfmt

#endif
