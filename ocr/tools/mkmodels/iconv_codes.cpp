// glibc iconv conversions of single characters for the builder's tables.
#include "iconv_codes.h"

namespace mkmodels {

// Each conversion goes through a Converter, which owns one iconv descriptor: Run resets it and
// converts one short string, while DecodePair and EncodeChar wrap Run to turn code bytes into a
// code point and back.
Converter::Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

Converter::~Converter() {
  if (ok()) iconv_close(cd_);
}

bool Converter::Run(const std::string& in, std::string* out) {
  if (!ok()) return false;
  // Puts the descriptor back in its initial state, so an earlier failed call cannot affect this
  // one.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  char buf[16];
  char* ip = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char* op = buf;
  size_t outLeft = sizeof buf;
  if (iconv(cd_, &ip, &inLeft, &op, &outLeft) == (size_t)-1 || inLeft != 0) return false;
  out->assign(buf, sizeof buf - outLeft);
  return true;
}

bool DecodePair(Converter& c, uint8_t lead, uint8_t trail, uint32_t* unicode) {
  std::string out;
  if (!c.Run(std::string{(char)lead, (char)trail}, &out) || out.size() != 4) return false;
  *unicode = (uint8_t)out[0] | (uint8_t)out[1] << 8 | (uint8_t)out[2] << 16 | (uint32_t)(uint8_t)out[3] << 24;
  return true;
}

uint16_t EncodeChar(Converter& c, uint32_t unicode) {
  std::string in(4, '\0'), out;
  for (int k = 0; k < 4; ++k) in[k] = (char)(unicode >> (8 * k));
  if (!c.Run(in, &out)) return 0;
  // Multiplying by 0x101 copies the byte into both halves: 0x41 becomes 0x4141.
  if (out.size() == 1) return (uint16_t)((uint8_t)out[0] * 0x101);
  if (out.size() == 2) return (uint16_t)((uint8_t)out[0] | (uint8_t)out[1] << 8);
  return 0;
}

}  // namespace mkmodels
