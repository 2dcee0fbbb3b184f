// Text objects: the font reference and the weight table; text runs in UTF-8.
#include "libofd/CT_Text.h"

#include "libofd/CharsetCvt.h"

namespace libofd {

void CT_Text::SetFont(long id, const std::shared_ptr<ID_Table>& table) {
  m_font = CheckedRef(id, table, "CT_Text对象的Font属性引用了未注册的ID: ");
}

void CT_Text::SetWeight(int32_t weight) {
  if (weight == 1000)
    m_weight = 900;
  else if (weight > 0 && weight <= 1000 && weight % 100 == 0)
    m_weight = weight;
  else
    m_weight = 400;
}

std::string TextCode::GetUTF8Text() const { return ws2utfs(m_text); }

}  // namespace libofd
