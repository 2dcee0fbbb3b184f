// Readers of the builder's committed text statistics (UTF-8 TSV, '#' lines are comments).
#include "text_data.h"

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#ifndef MKMODELS_DATA_DIR
// Without a definition from the build, the folder is relative, so it depends on the working
// directory of the process.
#define MKMODELS_DATA_DIR "data"
#endif

namespace mkmodels {

std::string DefaultDataDir() { return MKMODELS_DATA_DIR; }

// Clears the output first; on failure it keeps the code points decoded before the malformed
// sequence.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>* out) {
  out->clear();
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = (uint8_t)text[i];
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // sequence, such as a stray 0x80..0xBF.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut off by the end of the text fails here, which keeps the reads of text[i + k]
    // below in range.
    if (extra < 0 || i + (size_t)extra >= text.size()) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
    // bytes. For C3 A9 this gives 3, and the loop then makes 3 << 6 | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? b : (uint32_t)(b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
      const uint8_t c = (uint8_t)text[i + k];
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3F);
    }
    out->push_back(cp);
    i += (size_t)extra + 1;
  }
  return true;
}

namespace {

// Calls row(fields) for every non-comment line; false with "file:line: why" on the first bad one.
template <typename Row>
bool ForEachRow(const std::string& path, size_t fieldCount, std::string* error, Row row) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    // An empty field after a final tab is not produced by getline, so such a row fails the field
    // count.
    for (std::string f; std::getline(ss, f, '\t');) fields.push_back(f);
    std::string why;
    // The row callback runs only when the count matches, so the callbacks can index their fields
    // without checking.
    if (fields.size() != fieldCount)
      why = "expected " + std::to_string(fieldCount) + " fields";
    else if (!row(fields, &why) && why.empty())
      why = "bad field";
    if (!why.empty()) {
      *error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

// Accepts 1 to 18 decimal digits and nothing else; 18 digits stay below 2^64, so the conversion
// cannot overflow.
bool ParseCount(const std::string& s, uint64_t* value) {
  if (s.empty() || s.size() > 18) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  *value = strtoull(s.c_str(), nullptr, 10);
  return true;
}

bool OneChar(const std::string& s, uint32_t* ch) {
  std::vector<uint32_t> cps;
  if (!DecodeUtf8(s, &cps) || cps.size() != 1) return false;
  *ch = cps[0];
  return true;
}

}  // namespace

// Rows ahead of a bad one remain in the output when this returns false.
bool ReadCharFrequencies(const std::string& path, std::vector<CharFrequency>* out, std::string* error) {
  out->clear();
  return ForEachRow(path, 3, error, [&](const std::vector<std::string>& f, std::string*) {
    CharFrequency e;
    if (!OneChar(f[0], &e.ch) || !ParseCount(f[1], &e.simplified) || !ParseCount(f[2], &e.traditional)) return false;
    out->push_back(e);
    return true;
  });
}

bool ReadTraditionalToSimplified(const std::string& path, std::map<uint32_t, uint32_t>* out, std::string* error) {
  out->clear();
  return ForEachRow(path, 2, error, [&](const std::vector<std::string>& f, std::string* why) {
    uint32_t t, s;
    if (!OneChar(f[0], &t) || !OneChar(f[1], &s)) return false;
    // emplace leaves the first mapping in place when the key repeats, and the message set here
    // replaces the general "bad field".
    if (!out->emplace(t, s).second) *why = "character listed twice";
    return why->empty();
  });
}

// A word of any length other than two code points fails the whole read instead of being skipped.
bool ReadTwoCharWords(const std::string& path, std::vector<WordCount>* out, std::string* error) {
  out->clear();
  return ForEachRow(path, 2, error, [&](const std::vector<std::string>& f, std::string*) {
    std::vector<uint32_t> cps;
    WordCount w;
    if (!DecodeUtf8(f[0], &cps) || cps.size() != 2 || !ParseCount(f[1], &w.count)) return false;
    w.first = cps[0];
    w.second = cps[1];
    out->push_back(w);
    return true;
  });
}

}  // namespace mkmodels
