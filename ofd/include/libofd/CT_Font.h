// Font resources.
#ifndef LIBOFD_CT_FONT_H
#define LIBOFD_CT_FONT_H

#include <string>

#include "libofd/common.h"

namespace libofd {

// Keeps a font's names, character set and four style flags as stored values. Only SetFontName
// checks its argument; SetCharset keeps whatever text it is given. The flags are not derived from
// the names, so GetBold stays false for a font named "Some Bold" until SetBold(true) is called.
class CT_Font : public CT_Base {
 public:
  std::string GetFontName() const { return m_fontName; }
  void SetFontName(const std::string& name);  // refuses the empty text
  std::string GetFamilyName() const { return m_familyName; }
  void SetFamilyName(const std::string& name) { m_familyName = name; }
  std::string GetCharset() const { return m_charset; }
  void SetCharset(const std::string& charset) { m_charset = charset; }  // "symbol", "prc", "big5", "unicode"
  bool GetItalic() const { return m_italic; }
  void SetItalic(bool v) { m_italic = v; }
  bool GetBold() const { return m_bold; }
  void SetBold(bool v) { m_bold = v; }
  bool GetSerif() const { return m_serif; }
  void SetSerif(bool v) { m_serif = v; }
  bool GetFixedWidth() const { return m_fixedWidth; }
  void SetFixedWidth(bool v) { m_fixedWidth = v; }

 private:
  // The friend can write the fields directly, so the check in SetFontName does not bind what it
  // stores.
  friend class OFDParser;
  std::string m_fontName;
  std::string m_familyName;
  std::string m_charset = "unicode";
  bool m_italic = false, m_bold = false, m_serif = false, m_fixedWidth = false;
};

}  // namespace libofd

#endif
