// What recognition found on a page, and its plain text.
#include "page_text.h"

namespace imgproc {

bool PageText::Empty() const {
  for (const TextRegion& region : regions)
    for (const TextLine& line : region.lines)
      if (!line.words.empty()) return false;
  return true;
}

std::u32string PageText::Plain() const {
  std::u32string out;
  for (const TextRegion& region : regions) {
    if (!out.empty()) out += U'\n';
    for (const TextLine& line : region.lines) {
      for (std::size_t w = 0; w < line.words.size(); ++w) {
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

}  // namespace imgproc
