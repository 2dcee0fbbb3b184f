// Colours of graphic units and drawing parameters.
#ifndef LIBOFD_CT_COLOR_H
#define LIBOFD_CT_COLOR_H

#include <cstdint>
#include <memory>

#include "libofd/common.h"

namespace libofd {

// Four 8-bit channels; the flat interface's LibOfdColorRGBA has this layout.
struct ColorRGBA {
  uint8_t r, g, b, a;
};

class CT_Color {
 public:
  CT_Color() = default;
  // Value "r g b" and the alpha of the channels; no index, no colour space.
  static std::shared_ptr<CT_Color> Parse(ColorRGBA rgba);

  ST_Array GetValue() const { return m_value; }
  void SetValue(const std::string& text) { m_value = ST_Array("Value", text); }
  bool IndexUsed() const { return m_indexUsed; }
  int32_t GetIndex() const;  // IllegalAccessException while no index was set
  void SetIndex(int32_t index);
  ST_RefID GetColorSpace() const { return m_colorSpace; }
  void SetColorSpace(long id, const std::shared_ptr<ID_Table>& table);
  int32_t GetAlpha() const { return m_alpha; }
  void SetAlpha(int32_t alpha);

 private:
  friend class CT_DrawParam;
  ST_Array m_value;
  int32_t m_index = 0;
  bool m_indexUsed = false;
  ST_RefID m_colorSpace;
  int32_t m_alpha = 255;
};

}  // namespace libofd

#endif
