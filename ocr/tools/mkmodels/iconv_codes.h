// Code conversions of the builder through glibc's iconv (no locale involved): GB 2312 and Big5
// positions to Unicode, and Unicode to the engine's form of a GBK (code page 936) or Big5 (950) code.
#ifndef MKMODELS_ICONV_CODES_H
#define MKMODELS_ICONV_CODES_H

#include <iconv.h>
#include <stdint.h>

#include <string>

namespace mkmodels {

// Converts between a code page and UTF-32 one character at a time.
class Converter {
 public:
  Converter(const char* to, const char* from);
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != (iconv_t)-1; }
  // Bytes in, bytes out; false when the input is no whole character.
  bool Run(const std::string& in, std::string* out);

 private:
  iconv_t cd_;
};

// The character of a two-byte code, through a converter to UTF-32LE.
bool DecodePair(Converter& toUtf32, uint8_t lead, uint8_t trail, uint32_t* unicode);

// The engine's form of a code, through a converter from UTF-32LE: lead byte low; a one-byte code
// in both bytes; 0 when the code page has no code for the character.
uint16_t EncodeChar(Converter& fromUtf32, uint32_t unicode);

}  // namespace mkmodels

#endif
