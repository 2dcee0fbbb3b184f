// Readers of the text statistics that the builder takes from data/ (character frequencies, the
// traditional-to-simplified map, two-character words): UTF-8 TSV files with '#' comment lines.
#ifndef MKMODELS_TEXT_DATA_H
#define MKMODELS_TEXT_DATA_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

namespace mkmodels {

// The folder of data/ in the source tree, where the committed statistics live.
std::string DefaultDataDir();

// Splits one UTF-8 string into code points; false on a malformed sequence.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>* out);

struct CharFrequency {
  uint32_t ch = 0;
  uint64_t simplified = 0;   // count in the dictionary's simplified text
  uint64_t traditional = 0;  // count in its conversion to traditional text
};

struct WordCount {
  uint32_t first = 0, second = 0;
  uint64_t count = 0;
};

// Each reader fills its output in file order; false with a message naming the file and line.
bool ReadCharFrequencies(const std::string& path, std::vector<CharFrequency>* out, std::string* error);
bool ReadTraditionalToSimplified(const std::string& path, std::map<uint32_t, uint32_t>* out, std::string* error);
bool ReadTwoCharWords(const std::string& path, std::vector<WordCount>* out, std::string* error);

}  // namespace mkmodels

#endif
