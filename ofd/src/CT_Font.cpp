// Fonts: the one checked member, the font name.
#include "libofd/CT_Font.h"

#include "libofd/exception.h"

namespace libofd {

void CT_Font::SetFontName(const std::string& name) {
  if (name.empty()) throw InvalidValueException("Invalid value in FontName in CT_Font: null");
  m_fontName = name;
}

}  // namespace libofd
