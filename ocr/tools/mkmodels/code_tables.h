// The output code tables of the built-in Chinese models, made from the class list: GBK, Unicode and
// Big5 codes per class, the character-address codes, the symbol codes and the two traditional folds.
#ifndef MKMODELS_CODE_TABLES_H
#define MKMODELS_CODE_TABLES_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "class_list.h"

namespace mkmodels {

enum {
  kBig5Entries = 10000,
  kBig5LastClass = 9751,  // Big5 codes stop after this class
  kAddressEntries = 9750,
  kSymbolCodeEntries = 172,
  kContFirst = 6721,  // contCode: raw classes 6721..8794
  kContCount = 2074,
  kFoldFirst = 6722,  // FT2JTcontCode: classes 6722..9577
  kFoldCount = 2856,
};

// Codes as the engine stores them: lead byte in the low byte, a one-byte code in both bytes (in
// symbolGbk in the low byte alone).
struct CodeTables {
  std::vector<uint16_t> ftGbk;       // g_pwmp50FtGBKCode: each class's own GBK code
  std::vector<uint16_t> chnUni;      // g_pwmp50ChnUni: the Unicode value of that code (code page 936)
  std::vector<uint16_t> big5;        // g_pwmp50Big5: own Big5 code (code page 950), 0 for none
  std::vector<uint16_t> gbkAddress;  // g_pwGBKCode: traditional classes take their simplified form
  std::vector<uint16_t> symbolGbk;   // m_pwSymbolGBKCode: classes 9578..9749
  std::vector<uint16_t> contCode;    // classifier fold of raw classes 6721..8794
  std::vector<uint16_t> ft2jt;       // FT2JTcontCode: post-step fold of classes 6722..9577
};

// Builds the tables from the classes and the traditional-to-simplified map: a traditional class
// folds to the class of its simplified form when there is one, else to itself. False with a
// message when a class has no GBK code that iconv maps back to its character.
bool BuildCodeTables(const std::vector<ClassEntry>& classes, const std::map<uint32_t, uint32_t>& toSimplified,
                     CodeTables* out, std::string* error);

// Checks the folds and codes the recogniser names (6722 內 reported as 1937 内 and so on); the failures.
std::vector<std::string> CheckCodeAnchors(const CodeTables& tables);

// The 15-bit character address of a g_pwGBKCode entry: (lead byte & 0x7F) x 256 + trail byte.
inline uint16_t AddressOf(uint16_t gbkAddressEntry) {
  return (uint16_t)(((gbkAddressEntry & 0x7F) << 8) + (gbkAddressEntry >> 8));
}

}  // namespace mkmodels

#endif
