// Recognised text as RTF: a paragraph a line, an empty paragraph between regions, a page break
// between pages; characters beyond ASCII as RTF Unicode escapes.
#include "ZtImgProc.h"
#include "document_output.h"

namespace imgproc {

namespace {

// Text of one character in RTF: the control characters escaped, beyond ASCII \uN with "?" for
// readers without Unicode (\uc1), N signed 16-bit, characters beyond the BMP as surrogate pairs.
void AppendRtf(char32_t c, std::string* out) {
  if (c == U'\\' || c == U'{' || c == U'}') {
    *out += '\\';
    *out += static_cast<char>(c);
  } else if (c >= 0x20 && c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c >= 0x80 && c < 0x10000) {
    const int n = c < 0x8000 ? static_cast<int>(c) : static_cast<int>(c) - 0x10000;
    *out += "\\u" + std::to_string(n) + "?";
  } else if (c >= 0x10000 && c < 0x110000) {
    const char32_t v = c - 0x10000;
    AppendRtf(0xD800 + (v >> 10), out);
    AppendRtf(0xDC00 + (v & 0x3FF), out);
  }
}

}  // namespace

ZtResult WriteRecognisedRtf(const std::vector<DocumentPage>& pages, const std::string& fileName) {
  // SimSun for the Chinese text, with the RTF's own character set 134 (GB2312) as the hint.
  std::string rtf = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) rtf += "\\page\n";
    if (!pages[p].text) continue;
    bool firstRegion = true;
    for (const TextRegion& region : pages[p].text->regions) {
      if (!firstRegion) rtf += "\\pard\\par\n";
      firstRegion = false;
      for (const TextLine& line : region.lines) {
        rtf += "\\pard\\f0 ";
        for (std::size_t w = 0; w < line.words.size(); ++w) {
          if (w > 0 && !line.vertical) rtf += ' ';
          for (char32_t c : line.words[w].text) AppendRtf(c, &rtf);
        }
        rtf += "\\par\n";
      }
    }
  }
  rtf += "}\n";
  ReplacingOutput out;
  const ZtResult opened = out.Open(fileName);
  if (opened != ZTBASE_ERR_OK) return opened;
  if (!out.Write(rtf.data(), rtf.size())) return ZTBASE_ERR_OPENFAIL;
  return out.Commit();
}

}  // namespace imgproc
