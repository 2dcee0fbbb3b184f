// What recognition found on a page, and its plain text.
#include "page_text.h"

namespace imgproc {

// Answers whether a page holds any words, flattens its regions and lines into plain text, and
// converts text between UTF-32 and UTF-8. Emptiness is judged by words, so regions or lines
// without words still count as an empty page.
bool PageText::Empty() const {
  for (const TextRegion& region : regions)
    for (const TextLine& line : region.lines)
      if (!line.words.empty()) return false;
  return true;
}

std::u32string PageText::Plain() const {
  std::u32string out;
  for (const TextRegion& region : regions) {
    // The previous region's last line already ended in a newline, so this second one makes the
    // empty line between regions.
    if (!out.empty()) out += U'\n';
    for (const TextLine& line : region.lines) {
      for (std::size_t w = 0; w < line.words.size(); ++w) {
        // Words of a vertical line are single characters and are joined without spaces.
        if (w > 0 && !line.vertical) out += U' ';
        out += line.words[w].text;
      }
      out += U'\n';
    }
  }
  return out;
}

std::string Utf8Of(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // For example U+4E2D becomes E4 B8 AD: the top 4 bits, then two groups of 6.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u32string Utf32Of(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    bool valid = b < 0x80 || extra > 0;
    for (int k = 1; valid && k <= extra; ++k) {
      // Past the end a 0 is used, which is no continuation byte, so a sequence cut short is
      // invalid.
      const unsigned char next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (valid) {
      out += c;
      i += 1 + extra;
    } else {
      // Only the lead byte is consumed, so the bytes after it are decoded afresh: C3 41 gives
      // U+00C3 and then "A".
      out += static_cast<char32_t>(b);
      i += 1;
    }
  }
  return out;
}

}  // namespace imgproc
