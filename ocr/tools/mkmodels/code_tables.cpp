// Output code tables and traditional folds from the class list, with glibc iconv as the reference.
#include "code_tables.h"

#include <stdio.h>

#include "iconv_codes.h"

namespace mkmodels {

namespace {

// Tells the two forms apart by the low byte, which holds the lead byte: two-byte codes have lead
// bytes from 0x81 up, while '!' is stored as 0x2121 and its low byte 0x21 falls below.
bool IsTwoByte(uint16_t code) { return (code & 0xFF) >= 0x81; }

// The character of an engine-form code, or 0 when the converter does not take it.
uint32_t CharOf(Converter& toUtf32, uint16_t code) {
  uint32_t u = 0;
  if (code == 0) return 0;
  if (IsTwoByte(code)) return DecodePair(toUtf32, (uint8_t)code, (uint8_t)(code >> 8), &u) ? u : 0;
  std::string out;
  // A one-byte code repeats its byte in the high half, so just the low byte is converted; one
  // UTF-32LE character must come back as exactly four bytes.
  if (!toUtf32.Run(std::string(1, (char)(code & 0xFF)), &out) || out.size() != 4) return 0;
  return (uint8_t)out[0] | (uint8_t)out[1] << 8;
}

}  // namespace

bool BuildCodeTables(const std::vector<ClassEntry>& classes, const std::map<uint32_t, uint32_t>& toSimplified,
                     CodeTables* out, std::string* error) {
  Converter fromGbk("UTF-32LE", "CP936"), fromBig5("UTF-32LE", "CP950"), toGbk("CP936", "UTF-32LE");
  if (!fromGbk.ok() || !fromBig5.ok() || !toGbk.ok()) {
    *error = "iconv lacks CP936 or CP950";
    return false;
  }
  if (classes.size() != (size_t)kClassCount) {
    *error = "the class list has " + std::to_string(classes.size()) + " classes";
    return false;
  }
  *out = CodeTables();
  out->ftGbk.assign(kClassCount, 0);
  out->chnUni.assign(kClassCount, 0);
  out->big5.assign(kBig5Entries, 0);
  for (int c = 0; c < kClassCount; ++c) {
    const ClassEntry& e = classes[c];
    const uint32_t back = CharOf(fromGbk, e.gbk);
    // Zero would otherwise pass when a class has neither character nor code, and chnUni has room
    // for 16 bits only. The check also lets the folds below use 0 for "no simplified form", since
    // no class can hold it.
    if (back != e.unicode || back == 0 || back > 0xFFFF) {
      char why[96];
      snprintf(why, sizeof why, "class %d (U+%04X) has no GBK code that maps back to it", c, e.unicode);
      *error = why;
      return false;
    }
    out->ftGbk[c] = e.gbk;
    out->chnUni[c] = (uint16_t)back;
    // Only codes that code page 950 reads back as the class's own character.
    if (c <= kBig5LastClass && CharOf(fromBig5, e.big5) == e.unicode) out->big5[c] = e.big5;
  }

  // The first class of each character, for the folds.
  std::map<uint32_t, int> classOf;
  // Counting down lets the lowest index win if a character occurs twice. ASCII and symbol classes
  // stay out, so a fold cannot lead to them.
  for (int c = kAsciiFirst - 1; c >= 0; --c) classOf[classes[c].unicode] = c;
  auto simplifiedOf = [&](int c) -> uint32_t {
    const auto it = toSimplified.find(classes[c].unicode);
    return it == toSimplified.end() ? 0 : it->second;
  };
  // One lookup, not a chain: 6722 內 gives 内, whose class is 1937. A character without a mapping
  // yields 0, which classOf does not hold, so it keeps its own class, as does one whose simplified
  // form has no class.
  auto fold = [&](int c) -> uint16_t {
    const auto it = classOf.find(simplifiedOf(c));
    return it == classOf.end() || it->second == c ? (uint16_t)c : (uint16_t)it->second;
  };
  for (int i = 0; i < kContCount; ++i) out->contCode.push_back(fold(kContFirst + i));
  for (int i = 0; i < kFoldCount; ++i) out->ft2jt.push_back(fold(kFoldFirst + i));

  out->gbkAddress.assign(kAddressEntries, 0);
  for (int c = 0; c < kAddressEntries; ++c) {
    uint16_t code = out->ftGbk[c];
    // Unlike a fold, this needs no class for the simplified form, just a two-byte GBK code;
    // failing that, the class's own code stays.
    if (c >= kFoldFirst && c < kAsciiFirst && simplifiedOf(c) != 0) {
      const uint16_t simplified = EncodeChar(toGbk, simplifiedOf(c));
      if (IsTwoByte(simplified)) code = simplified;
    }
    out->gbkAddress[c] = code;
  }
  for (int k = 0; k < kSymbolCodeEntries; ++k) {
    const uint16_t code = out->ftGbk[kAsciiFirst + k];
    out->symbolGbk.push_back(IsTwoByte(code) ? code : (uint16_t)(code & 0xFF));
  }
  return true;
}

std::vector<std::string> CheckCodeAnchors(const CodeTables& t) {
  struct Expect {
    const char* what;
    int got, want;
  };
  // Reads -1 past the end of a table, a value no 16-bit code can equal.
  const auto at = [](const std::vector<uint16_t>& v, size_t i) { return i < v.size() ? (int)v[i] : -1; };
  const Expect expects[] = {
      {"contCode of 6721 (folds to itself)", at(t.contCode, 0), 6721},
      {"contCode of 6722 內", at(t.contCode, 1), 1937},
      {"contCode of 6723 勻", at(t.contCode, 2), 3423},
      {"FT2JTcontCode of 6722 內", at(t.ft2jt, 0), 1937},
      {"FT2JTcontCode of 6724 弔", at(t.ft2jt, 2), 554},
      {"GBK code of class 9578 '!'", at(t.ftGbk, 9578), 0x2121},
      {"symbol GBK code of class 9578 '!'", at(t.symbolGbk, 0), 0x21},
      {"address code of 6722 內 (that of 内)", at(t.gbkAddress, 6722), at(t.ftGbk, 1937)},
  };
  std::vector<std::string> failures;
  for (const Expect& e : expects)
    if (e.got != e.want) failures.push_back(std::string(e.what) + " is " + std::to_string(e.got) + ", not " +
                                            std::to_string(e.want));
  return failures;
}

}  // namespace mkmodels
