// The engine's output codes turned into Unicode with iconv.
#include "text_codes.h"

namespace imgproc {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Simplified Chinese output carries four symbols as the big-endian UTF-16 bytes of their values
// (euro, per mille, fullwidth yen, numero), not as GBK codes.
struct SymbolCode {
  std::uint16_t code;
  char32_t value;
};
constexpr SymbolCode kGbkSymbols[] = {{0xAC20, 0x20AC}, {0x3020, 0x2030}, {0xE5FF, 0xFFE5}, {0x1621, 0x2116}};
// The two code page 1252 holes in which the Western engine keeps its yen and numero signs.
constexpr SymbolCode kWesternHoles[] = {{0x81, 0xFFE5}, {0x8D, 0x2116}};

// The Western engine's classes below the printable codes. 20 to 25 are glyphs of several letters;
// the others are Pinyin letters with their tone, in groups of four (first to fourth tone) for a,
// o, e, i, u (0 to 19) and ü (26 to 29), and 30 for ü without tone. Code 0 is never a character.
constexpr char32_t kPinyinLetters[31] = {0,      U'á', U'ǎ', U'à', U'ō', U'ó', U'ǒ', U'ò', U'ē', U'é', U'ě',
                                         U'è',   U'ī', U'í', U'ǐ', U'ì', U'ū', U'ú', U'ǔ', U'ù', 0,    0,
                                         0,      0,    0,    0,    U'ǖ', U'ǘ', U'ǚ', U'ǜ', U'ü'};
constexpr const char32_t* kLigatureLetters[6] = {U"ff", U"fl", U"fi", U"ffl", U"ffi", U"rn"};
constexpr std::uint16_t kFirstLigature = 20, kLastLigature = 25, kLastClass = 30;

}  // namespace

CodeConverter::CodeConverter(CodeSet set) : m_set(set) {
  m_single = iconv_open("UTF-32LE", "CP1252");
  if (set == CodeSet::Gbk) m_wide = iconv_open("UTF-32LE", "CP936");
  if (set == CodeSet::Big5) m_wide = iconv_open("UTF-32LE", "CP950");
}

CodeConverter::~CodeConverter() {
  if (m_single != kNoConverter) iconv_close(m_single);
  if (m_wide != kNoConverter) iconv_close(m_wide);
}

bool CodeConverter::Ready() const {
  return m_single != kNoConverter && (m_set == CodeSet::Western || m_wide != kNoConverter);
}

char32_t CodeConverter::Through(iconv_t cd, const char* bytes, std::size_t count) {
  if (cd == kNoConverter) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for every code
  char* in = const_cast<char*>(bytes);
  std::size_t inLeft = count;
  unsigned char out[8] = {0};
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof out;
  if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
      sizeof out - outLeft != 4)
    return 0;
  return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<std::uint32_t>(out[3]) << 24));
}

std::u32string CodeConverter::Text(std::uint16_t code) {
  if (code >= kFirstLigature && code <= kLastLigature) return kLigatureLetters[code - kFirstLigature];
  if (code <= kLastClass) return kPinyinLetters[code] ? std::u32string(1, kPinyinLetters[code]) : std::u32string();
  const char32_t c = Character(code);
  return c ? std::u32string(1, c) : std::u32string();
}

char32_t CodeConverter::Character(std::uint16_t code) {
  if (code < 0x20) return 0;
  if (code < 0x80) return code;
  if (code < 0x100) {
    for (const SymbolCode& s : kWesternHoles)
      if (s.code == code) return s.value;
    const char byte = static_cast<char>(code);
    return Through(m_single, &byte, 1);
  }
  // Western output: the few codes above a byte are Unicode values already.
  if (m_set == CodeSet::Western) return code;
  if (m_set == CodeSet::Gbk)
    for (const SymbolCode& s : kGbkSymbols)
      if (s.code == code) return s.value;
  const char bytes[2] = {static_cast<char>(code & 0xff), static_cast<char>(code >> 8)};
  return Through(m_wide, bytes, 2);
}

}  // namespace imgproc
