// Base64 codec with an exchangeable alphabet, optional line breaks and tolerant decoding.
#include <stdint.h>
#include <string.h>

#include "gb_json.h"

namespace gb {

// Converts bytes to Base64 text and back, using an alphabet held per object. Every accepted
// alphabet goes through install, which derives the reverse index and the padding character from
// it, so encode and decode on one object agree. A replacement alphabet is checked before it is
// installed, and a rejected one either leaves the current alphabet in place or, when too short,
// brings back the default. Decoding reports no errors: it skips line breaks, stops at padding and
// reads foreign characters as 0.
const char* const base64_default_table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {

constexpr size_t kAlphabet = 64;
// Line lengths in this range break lines; other values (0 to 3, and the larger ones) write one line.
constexpr unsigned long kMinLineBytes = 4;
// An argument of (unsigned int)-1, which is 4294967295 with 32-bit integers, lies above this limit
// and therefore gives one unbroken line.
constexpr unsigned long kMaxLineBytes = 2147483651UL;

}  // namespace

base64::base64() { install(base64_default_table); }

base64::~base64() = default;

// Copies a checked 64-character alphabet, rebuilds the index table and picks the padding character.
void base64::install(const char* table) {
  memcpy(base64_chars_, table, kAlphabet);
  base64_chars_[kAlphabet] = '\0';
  memset(base64_ind_, 0, sizeof base64_ind_);
  // Characters outside the alphabet keep the 0 from the memset, so decode reads them like the
  // alphabet's first character.
  for (size_t i = 0; i < kAlphabet; ++i) base64_ind_[static_cast<unsigned char>(table[i]) & 0x7F] = i;

  auto used = [this](int c) { return memchr(base64_chars_, c, kAlphabet) != nullptr; };
  padding_char_ = '=';
  if (used('=')) {
    padding_char_ = '!';
    // Tries '!' and then the characters from 34 upwards until one is free. The candidates 33 to
    // 125 are 93 characters and the alphabet occupies only 64, so the search succeeds.
    for (int c = 34; c <= 125 && used(padding_char_); ++c) padding_char_ = static_cast<char>(c);
  }
}

bool base64::set_base64_table(const char* table) {
  if (!table) {
    if (strcmp(base64_chars_, base64_default_table) != 0) install(base64_default_table);
    return true;
  }
  return initialize_base64_table(table);
}

bool base64::is_valid_base64_table(const char* table) {
  if (!table) return false;
  size_t length = strlen(table);
  if (length < kAlphabet) return false;
  for (size_t i = 0; i < kAlphabet; ++i) {
    // Only 7-bit characters have an index entry.
    if (static_cast<unsigned char>(table[i]) >= 128) return false;
  }
  for (size_t i = 0; i + 1 < kAlphabet; ++i) {
    // The search runs to the end of the string, not just to character 64: the default alphabet
    // followed by "=" passes, but followed by "A" it fails.
    if (memchr(table + i + 1, table[i], length - i - 1)) return false;
  }
  return true;
}

// A null table restores the default and succeeds; a table that is too short also restores the
// default but returns false. A table of full length that fails the check leaves the current
// alphabet unchanged.
bool base64::initialize_base64_table(const char* table) {
  if (!table || strlen(table) < kAlphabet) {
    if (strcmp(base64_chars_, base64_default_table) != 0) install(base64_default_table);
    return table == nullptr;
  }
  if (memcmp(table, base64_chars_, kAlphabet) == 0) return true;
  if (!is_valid_base64_table(table)) return false;
  install(table);
  return true;
}

std::string base64::encode(const char* data, unsigned long bytes, unsigned int line_bytes, bool need_padding) {
  std::string out;
  if (!data || bytes == 0) return out;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
  const bool breaks = line_bytes >= kMinLineBytes && line_bytes <= kMaxLineBytes;
  out.reserve(bytes / 3 * 4 + 4);

  unsigned long on_line = 0;
  unsigned long i = 0;
  for (; i + 3 <= bytes; i += 3) {
    const unsigned char b0 = in[i], b1 = in[i + 1], b2 = in[i + 2];
    out += base64_chars_[b0 >> 2];
    out += base64_chars_[((b0 & 3) << 4) | (b1 >> 4)];
    out += base64_chars_[((b1 & 15) << 2) | (b2 >> 6)];
    out += base64_chars_[b2 & 63];
    if (breaks) {
      on_line += 4;
      // Breaks once another group of four would not fit. With line_bytes 10 the count goes 4, 8,
      // and 8 > 6 ends the line at 8 characters. A last full group that fills its line is followed
      // by a break too.
      if (on_line > line_bytes - 4) {
        out += "\r\n";
        on_line = 0;
      }
    }
  }
  const unsigned long rest = bytes - i;
  // One leftover byte gives two characters: "M" (0x4D) splits into 19 and 16, hence "TQ", plus
  // "==" when padding is wanted.
  if (rest == 1) {
    const unsigned char b0 = in[i];
    out += base64_chars_[b0 >> 2];
    out += base64_chars_[(b0 & 3) << 4];
    if (need_padding) out.append(2, padding_char_);
  } else if (rest == 2) {
    const unsigned char b0 = in[i], b1 = in[i + 1];
    out += base64_chars_[b0 >> 2];
    out += base64_chars_[((b0 & 3) << 4) | (b1 >> 4)];
    out += base64_chars_[(b1 & 15) << 2];
    if (need_padding) out += padding_char_;
  }
  return out;
}

std::string base64::decode(const char* data, unsigned long bytes) {
  std::string out;
  // Lengths that are negative as a signed 32-bit number decode to nothing.
  if (!data || bytes == 0 || bytes > 0x7FFFFFFFUL) return out;
  out.reserve(bytes / 4 * 3 + 3);

  uint32_t group = 0;
  int filled = 0;
  for (unsigned long i = 0; i < bytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == '\r' || c == '\n') continue;
    // Padding ends the input; whatever follows it is ignored.
    if (c == static_cast<unsigned char>(padding_char_)) break;
    // Bytes of 128 and above are foreign characters: they count as 0 and are never an index.
    const uint32_t value = c < 128 ? base64_ind_[c] : 0;
    // The shifts are 18, 12, 6 and 0, which places four 6-bit values in one 24-bit group.
    group |= value << (18 - 6 * filled);
    if (++filled == 4) {
      out += static_cast<char>(group >> 16);
      out += static_cast<char>((group >> 8) & 0xFF);
      out += static_cast<char>(group & 0xFF);
      group = 0;
      filled = 0;
    }
  }
  // A lone trailing character still yields a byte, made of its six bits followed by two zero bits.
  if (filled == 1 || filled == 2) {
    out += static_cast<char>(group >> 16);
  } else if (filled == 3) {
    out += static_cast<char>(group >> 16);
    out += static_cast<char>((group >> 8) & 0xFF);
  }
  return out;
}

}  // namespace gb
