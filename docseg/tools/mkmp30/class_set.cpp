// The recogniser's class list: GB 2312 in code order, then frequent Big5 level-1 characters outside
// it, characters of Big5-HKSCS outside GBK, 34 further characters, and the symbols.
#include <stdio.h>

#include <algorithm>
#include <map>
#include <set>

#include "iconv_codes.h"
#include "mkmp30.h"
#include "text_data.h"

namespace mkmp30 {

namespace {

const int kGb2312Count = 6763;
const int kBig5FrequentCount = 2032;
const int kSecondSetCount = 749;
const int kAdditionalCount = 34;
const int kSymbolCount = 172;

bool IsIdeograph(uint32_t u) {
  return (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
         (u >= 0x20000 && u <= 0x2FFFF);
}

// Two-byte codes of a code page in lead, trail order, with their characters.
std::vector<std::pair<uint16_t, uint32_t>> Decode(const char* codePage, int leadFirst, int leadLast,
                                                   const std::vector<std::pair<int, int>>& trailRanges) {
  mkmodels::Converter toUtf32("UTF-32LE", codePage);
  std::vector<std::pair<uint16_t, uint32_t>> out;
  for (int lead = leadFirst; lead <= leadLast; ++lead)
    for (const auto& r : trailRanges)
      for (int trail = r.first; trail <= r.second; ++trail) {
        uint32_t u = 0;
        if (mkmodels::DecodePair(toUtf32, (uint8_t)lead, (uint8_t)trail, &u)) out.push_back({(uint16_t)(lead << 8 | trail), u});
      }
  return out;
}

}  // namespace

bool BuildClasses(const std::string& dataDir, ClassSetList* out, std::string* error) {
  std::vector<mkmodels::CharFrequency> freq;
  if (!mkmodels::ReadCharFrequencies(dataDir + "/char_frequency.tsv", &freq, error)) return false;
  std::map<uint32_t, uint64_t> traditional;
  for (const auto& f : freq) traditional[f.ch] = f.traditional;
  out->classes.clear();
  std::set<uint32_t> taken;
  auto add = [&](uint32_t u, ClassSet set, const std::string& why) {
    ClassEntry e;
    e.unicode = u;
    e.set = set;
    e.why = why;
    out->classes.push_back(e);
    taken.insert(u);
  };
  // GB 2312 rows 16..87, every character (level 2 included), in code order.
  for (const auto& c : Decode("GB2312", 0xB0, 0xF7, {{0xA1, 0xFE}})) add(c.second, kSetChinese, (c.first >> 8) < 0xD8 ? "GB 2312 level 1" : "GB 2312 level 2");
  if ((int)out->classes.size() != kGb2312Count) {
    *error = "GB 2312 gives " + std::to_string(out->classes.size()) + " characters, not 6763";
    return false;
  }
  // Big5 level 1 (A440..C67E) outside GB 2312, most frequent in traditional text first.
  std::vector<std::pair<uint16_t, uint32_t>> big5;
  for (const auto& c : Decode("BIG5", 0xA4, 0xC6, {{0x40, 0x7E}, {0xA1, 0xFE}}))
    if (c.first <= 0xC67E && !taken.count(c.second) && IsIdeograph(c.second)) big5.push_back(c);
  std::stable_sort(big5.begin(), big5.end(), [&](const std::pair<uint16_t, uint32_t>& a, const std::pair<uint16_t, uint32_t>& b) {
    return traditional[a.second] > traditional[b.second];
  });
  if ((int)big5.size() < kBig5FrequentCount + kAdditionalCount) {
    *error = "too few Big5 level-1 characters outside GB 2312";
    return false;
  }
  for (int i = 0; i < kBig5FrequentCount; ++i) add(big5[i].second, kSetChinese, "Big5 level 1 outside GB 2312, frequency rank " + std::to_string(i + 1));
  // Big5-HKSCS characters outside GBK and outside the classes above, that the HK face draws.
  mkmodels::Converter toGbk("GBK", "UTF-32LE");
  std::unique_ptr<mkmodels::FontFace> hk;
  {
    std::string e;
    hk = mkmodels::FontFace::Open("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK HK", &e);
    if (!hk) {
      *error = e;
      return false;
    }
  }
  std::vector<std::pair<uint16_t, uint32_t>> hkscs;
  std::set<uint32_t> inBig5;
  for (const auto& c : Decode("BIG5", 0xA1, 0xF9, {{0x40, 0x7E}, {0xA1, 0xFE}})) inBig5.insert(c.second);
  for (const auto& c : Decode("BIG5-HKSCS", 0x87, 0xFE, {{0x40, 0x7E}, {0xA1, 0xFE}}))
    if (IsIdeograph(c.second) && !inBig5.count(c.second) && !taken.count(c.second) &&
        mkmodels::EncodeChar(toGbk, c.second) == 0 && hk->HasChar(c.second)) {
      hkscs.push_back(c);
      taken.insert(c.second);  // a character with two codes is listed once
    }
  for (const auto& c : hkscs) taken.erase(c.second);
  std::stable_sort(hkscs.begin(), hkscs.end(), [&](const std::pair<uint16_t, uint32_t>& a, const std::pair<uint16_t, uint32_t>& b) {
    return traditional[a.second] > traditional[b.second];
  });
  if ((int)hkscs.size() < kSecondSetCount) {
    *error = "too few Big5-HKSCS characters outside GBK: " + std::to_string(hkscs.size());
    return false;
  }
  for (int i = 0; i < kSecondSetCount; ++i) {
    char code[16];
    snprintf(code, sizeof code, "%04X", hkscs[i].first);
    add(hkscs[i].second, kSetSecond, std::string("Big5-HKSCS ") + code + " outside GBK");
  }
  // The next 34 Big5 level-1 characters by frequency.
  for (int i = 0; i < kAdditionalCount; ++i)
    add(big5[kBig5FrequentCount + i].second, kSetAdditional,
        "Big5 level 1 outside GB 2312, frequency rank " + std::to_string(kBig5FrequentCount + i + 1));
  // Symbols: printable ASCII, then the punctuation and signs of GB 2312 row 1 (full-width forms
  // of ASCII characters left out: they normalise to the same glyph). A symbol whose clean renders
  // normalise to a near-solid box ('.', '-', '|', 'l', ...) is left out: a template of that shape
  // would take specks and rule ends for characters.
  std::vector<uint32_t> candidates;
  for (uint32_t c = 0x21; c <= 0x7E; ++c) candidates.push_back(c);
  for (const auto& c : Decode("GB2312", 0xA1, 0xA1, {{0xA2, 0xFE}}))
    if (!(c.second >= 0xFF01 && c.second <= 0xFF5E)) candidates.push_back(c.second);
  for (const auto& c : Decode("GB2312", 0xA2, 0xA2, {{0xA1, 0xFE}})) candidates.push_back(c.second);
  const FontSet fonts = OpenFonts([](FontRole r) { return r == kTrainLatin || r == kTrainCjk; });
  out->symbolChars.clear();
  for (uint32_t c : candidates) {
    if ((int)out->symbolChars.size() == kSymbolCount) break;
    std::vector<double> shares;
    for (const auto& f : fonts) {
      mkmodels::Bitmap ink;
      mkmodels::Rng rng(1);
      if (!f || !f->HasChar(c) || !RenderSample(*f, c, DrawSampleDegradation(&rng, 0, 44, 44), &rng, &ink)) continue;
      uint8_t g[64 * 64];
      NormaliseBlob(ink, g);
      shares.push_back(InkShare(g));
    }
    if (shares.size() < 3) continue;
    std::sort(shares.begin(), shares.end());
    if (shares[shares.size() / 4] >= kNearSolidShare) continue;  // most renders are near-solid boxes
    out->symbolChars.push_back(c);
    add(c, kSetSymbol, c < 0x80 ? "printable ASCII" : "GB 2312 punctuation and signs");
  }
  if ((int)out->symbolChars.size() != kSymbolCount) {
    *error = "too few symbols";
    return false;
  }
  out->symbolChars.push_back(out->symbolChars[5]);
  return true;
}

std::string ClassListText(const ClassSetList& list) {
  std::string s =
      "# Classes of libdocseg's MP30 recogniser; made by docseg/tools/mkmp30 (see docseg/tools/mkmp30/model_report.txt).\n"
      "# Symbol index 172 (no class of its own, answered as class 9583) is a second form of symbol index 5,\n"
      "# trained on italic faces.\n"
      "# index\tunicode\tcharacter\tchoice\n";
  for (size_t i = 0; i < list.classes.size(); ++i) {
    const uint32_t u = list.classes[i].unicode;
    char utf8[8] = {0};
    if (u < 0x80) {
      utf8[0] = (char)u;
    } else if (u < 0x800) {
      utf8[0] = (char)(0xC0 | u >> 6), utf8[1] = (char)(0x80 | (u & 63));
    } else if (u < 0x10000) {
      utf8[0] = (char)(0xE0 | u >> 12), utf8[1] = (char)(0x80 | ((u >> 6) & 63)), utf8[2] = (char)(0x80 | (u & 63));
    } else {
      utf8[0] = (char)(0xF0 | u >> 18), utf8[1] = (char)(0x80 | ((u >> 12) & 63)), utf8[2] = (char)(0x80 | ((u >> 6) & 63)),
      utf8[3] = (char)(0x80 | (u & 63));
    }
    char line[160];
    snprintf(line, sizeof line, "%zu\tU+%04X\t%s\t%s\n", i, u, utf8, list.classes[i].why.c_str());
    s += line;
  }
  return s;
}

}  // namespace mkmp30
