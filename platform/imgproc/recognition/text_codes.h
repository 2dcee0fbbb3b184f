// The engine's output codes turned into Unicode with iconv: GBK (CP936) or Big5 (CP950) for
// Chinese languages, code page 1252 and the engine's own four Unicode values for Western ones, and
// the Western engine's classes below the printable codes (ligatures, Pinyin letters), which reach
// the output of either chain as single bytes.
#ifndef IMGPROC_TEXT_CODES_H
#define IMGPROC_TEXT_CODES_H

#include <iconv.h>

#include <cstdint>
#include <string>

namespace imgproc {

enum class CodeSet { Gbk, Big5, Western };

class CodeConverter {
 public:
  explicit CodeConverter(CodeSet set);
  ~CodeConverter();
  CodeConverter(const CodeConverter&) = delete;
  CodeConverter& operator=(const CodeConverter&) = delete;

  // False when iconv has no converter for the set.
  bool Ready() const;
  // The characters one output code stands for (a two-byte code holds its lead byte in the low
  // byte): one, two or three for a ligature class; empty when the code names no character.
  std::u32string Text(std::uint16_t code);

 private:
  // A code from the printable ones on: its one character, or 0.
  char32_t Character(std::uint16_t code);
  char32_t Through(iconv_t cd, const char* bytes, std::size_t count);

  CodeSet m_set;
  iconv_t m_wide = reinterpret_cast<iconv_t>(-1);    // CP936 or CP950
  iconv_t m_single = reinterpret_cast<iconv_t>(-1);  // CP1252
};

}  // namespace imgproc

#endif
