// Colours: the checked index, colour-space reference and alpha.
#include "libofd/CT_Color.h"

#include "libofd/exception.h"

namespace libofd {

// Builds colours from RGBA values and guards the fields that have limits: a refused value throws
// before its field is assigned, so the old one stays. For example, (255, 0, 0, 128) becomes the
// value text "255 0 0" with alpha 128.
std::shared_ptr<CT_Color> CT_Color::Parse(ColorRGBA rgba) {
  auto color = std::make_shared<CT_Color>();
  color->SetValue(std::to_string(rgba.r) + " " + std::to_string(rgba.g) + " " + std::to_string(rgba.b));
  color->SetAlpha(rgba.a);
  return color;
}

int32_t CT_Color::GetIndex() const {
  // Zero is a valid index, so a separate flag tells whether one was set.
  if (!m_indexUsed) throw IllegalAccessException("Try to access uninitialized value Index in CT_Color");
  return m_index;
}

void CT_Color::SetIndex(int32_t index) {
  if (index < 0) throw InvalidValueException("Try to assign a negative value to Index in CT_Color");
  m_index = index;
  m_indexUsed = true;
}

void CT_Color::SetColorSpace(long id, const std::shared_ptr<ID_Table>& table) {
  // The check accepts the identifier of any registered object, not just a colour space.
  m_colorSpace = CheckedRef(id, table, "CT_Color的ColorSpace属性引用了未被注册的ID: ");
}

void CT_Color::SetAlpha(int32_t alpha) {
  if (alpha < 0 || alpha > 255) throw InvalidValueException("CT_Color的Alpha属性使用了无效的属性值： " + std::to_string(alpha));
  m_alpha = alpha;
}

}  // namespace libofd
