// Path objects in the format's abbreviated path syntax.
#ifndef LIBOFD_CT_PATH_H
#define LIBOFD_CT_PATH_H

#include <string>

#include "libofd/CT_GraphicUnit.h"

namespace libofd {

class CT_Path : public CT_GraphicUnit {
 public:
  CT_Path(const std::string& abbreviatedData, bool stroke, bool fill, const std::string& rule);

  bool GetStroke() const { return m_stroke; }
  void SetStroke(bool v) { m_stroke = v; }
  bool GetFill() const { return m_fill; }
  void SetFill(bool v) { m_fill = v; }
  std::string GetRule() const { return m_rule; }
  void SetRule(const std::string& rule);  // "NonZero" or "Even-Odd"
  std::string GetAbbreviatedData() const { return m_data; }
  void SetAbbreviatedData(const std::string& data);  // refuses the empty text

 private:
  bool m_stroke = true;
  bool m_fill = false;
  std::string m_rule;
  std::string m_data;
};

}  // namespace libofd

#endif
