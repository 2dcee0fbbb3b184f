// tesseract 5 as the Western engine's peer: one LSTM reader on one thread, fed the same grey pages,
// its UTF-8 output brought to code page 1252 as the engine writes it.
#ifndef ENG20_TESSERACT_PEER_H
#define ENG20_TESSERACT_PEER_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include <tesseract/baseapi.h>

#include "test_pages.h"

namespace eng20pages {

// UTF-8 as code page 1252 (typographic forms iconv can transliterate, ligatures spelled out); a
// character with no such form becomes '?', or is left out with dropUnmapped.
std::string To1252(const std::string& utf8, bool dropUnmapped = false);

// tesseract's OpenMP runtime reads OMP_THREAD_LIMIT when the program loads, before main can set it:
// a program that measures the peer calls this first, and is run again with the limit set when it
// was not (argv as main received it). Returns only when the limit is in force.
void KeepTesseractOnOneThread(char** argv);

class TesseractPeer {
 public:
  // Opens Debian's traineddata of the language ("eng", "fra", ...) for the LSTM engine; false when
  // the data is missing.
  bool Open(const std::string& language, tesseract::PageSegMode mode);
  // Reads the box of a grey page (the whole page when box is empty) at 300 dpi; code page 1252.
  std::string Read(const std::vector<uint8_t>& grey, int width, int height, const Box& box = Box());
  ~TesseractPeer();

 private:
  std::unique_ptr<tesseract::TessBaseAPI> api_;
};

}  // namespace eng20pages

#endif
