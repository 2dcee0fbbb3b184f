// Text objects: font reference, size, style and their text runs.
#ifndef LIBOFD_CT_TEXT_H
#define LIBOFD_CT_TEXT_H

#include <memory>
#include <vector>

#include "libofd/CT_GraphicUnit.h"
#include "libofd/TextCode.h"

namespace libofd {

// Adds font, size, style and a list of text runs to the graphic-unit base. The runs are edited in
// place through the reference from GetTextCode, so no setter here sees a run being added or
// removed. Apart from the font and the weight, the setters declared here store their values
// unchecked.
class CT_Text : public CT_GraphicUnit {
 public:
  // The base has no default constructor, so the macro supplies its full argument list.
  CT_Text() : LIBOFD_DEFAULT_GRAPHIC_UNIT {}

  ST_RefID GetFont() const { return m_font; }
  void SetFont(long id, const std::shared_ptr<ID_Table>& table);
  double GetSize() const { return m_size; }
  void SetSize(double size) {
    m_size = size;
    // Tells a size that was set from the initial 0: after SetSize(0), GetSize still gives 0 but
    // SizeUsed gives true. No method clears the flag again.
    m_sizeUsed = true;
  }
  bool SizeUsed() const { return m_sizeUsed; }
  bool GetStroke() const { return m_stroke; }
  void SetStroke(bool v) { m_stroke = v; }
  bool GetFill() const { return m_fill; }
  void SetFill(bool v) { m_fill = v; }
  double GetHScale() const { return m_hScale; }
  void SetHScale(double v) { m_hScale = v; }
  int32_t GetReadDirection() const { return m_readDirection; }
  void SetReadDirection(int32_t v) { m_readDirection = v; }
  int32_t GetCharDirection() const { return m_charDirection; }
  void SetCharDirection(int32_t v) { m_charDirection = v; }
  int32_t GetWeight() const { return m_weight; }
  void SetWeight(int32_t weight);  // 100..900 kept, 1000 becomes 900, anything else 400
  bool GetItalic() const { return m_italic; }
  void SetItalic(bool v) { m_italic = v; }
  std::vector<std::shared_ptr<TextCode>>& GetTextCode() { return m_textCodes; }

 private:
  ST_RefID m_font;
  double m_size = 0;
  bool m_sizeUsed = false;
  bool m_stroke = false;
  bool m_fill = false;
  double m_hScale = 1.0;
  int32_t m_readDirection = 0;
  int32_t m_charDirection = 0;
  int32_t m_weight = 400;
  bool m_italic = false;
  std::vector<std::shared_ptr<TextCode>> m_textCodes;
};

}  // namespace libofd

#endif
