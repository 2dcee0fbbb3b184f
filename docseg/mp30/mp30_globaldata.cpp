// The recogniser's built-in model (the bytes of mp30db.bin, made by docseg/tools/mkmp30) and its
// computed tables: the directional pattern tables and the table of squares.
#include "mp30.h"

namespace mvmp30 {

namespace {

// A pattern table written as 64 hexadecimal digits, entry 0 in the most significant bit of the
// first digit, four entries a digit.
struct PatternTable {
  uint8_t v[256];
};

constexpr int HexDigit(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

constexpr PatternTable FromHex(const char (&hex)[65]) {
  PatternTable t{};
  for (int k = 0; k < 256; ++k) t.v[k] = (uint8_t)((HexDigit(hex[k / 4]) >> (3 - k % 4)) & 1);
  return t;
}

struct SquareTable {
  uint16_t v[512];
};

constexpr SquareTable Squares() {
  SquareTable t{};
  for (int k = 0; k <= 510; ++k) t.v[k] = (uint16_t)((k - 255) * (k - 255));
  t.v[511] = 0;
  return t;
}

constexpr PatternTable kPattern0 = FromHex("027F77774003400100234013C00340000002C003C802C4008002C002EEEEFE40");
constexpr PatternTable kPattern1 = FromHex("1000008008C888FC3F880888088C08FE7F103110111011FC3F11131001000008");
constexpr PatternTable kPattern2 = FromHex("00082AAE7A2A2A2F7040000E701000024000080E7000020EF454545E75541000");
constexpr PatternTable kPattern3 = FromHex("17550100050181000181A1808181FFF00FFF818101858180008180A00080AAE8");
constexpr SquareTable kSquares = Squares();

}  // namespace

// The model file is assembled into the read-only data of the library as it stands (its digest, in
// the comment, ties the compiled object to the file's content).
__asm__("# model sha256 " MP30_MODEL_SHA256 "\n"
        ".section .rodata\n"
        ".balign 16\n"
        ".globl mvmp30_builtin_model\n"
        ".type mvmp30_builtin_model, @object\n"
        ".hidden mvmp30_builtin_model\n"
        "mvmp30_builtin_model:\n"
        ".incbin \"" MP30_MODEL_BLOB "\"\n"
        ".size mvmp30_builtin_model, . - mvmp30_builtin_model\n"
        ".previous\n");
extern "C" __attribute__((visibility("hidden"))) const uint8_t mvmp30_builtin_model[];

const uint8_t* BuiltinModel() { return mvmp30_builtin_model; }

const uint16_t (&AbsSqrtmy)[512] = kSquares.v;
const uint8_t (&Kirsch0)[256] = kPattern0.v;
const uint8_t (&Kirsch1)[256] = kPattern1.v;
const uint8_t (&Kirsch2)[256] = kPattern2.v;
const uint8_t (&Kirsch3)[256] = kPattern3.v;

}  // namespace mvmp30
