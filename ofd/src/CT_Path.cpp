// Path objects: the fill rule and the required path data.
#include "libofd/CT_Path.h"

#include "libofd/exception.h"

namespace libofd {

// Fills a path object through its setters; empty data is skipped here, so a path can be built
// without any, while SetAbbreviatedData called directly refuses an empty string.
CT_Path::CT_Path(const std::string& abbreviatedData, bool stroke, bool fill, const std::string& rule)
    : LIBOFD_DEFAULT_GRAPHIC_UNIT {
  if (!abbreviatedData.empty()) SetAbbreviatedData(abbreviatedData);
  SetFill(fill);
  SetStroke(stroke);
  SetRule(rule);
}

void CT_Path::SetRule(const std::string& rule) {
  // The comparison is exact, so case and the hyphen in Even-Odd count.
  if (rule != "NonZero" && rule != "Even-Odd") throw InvalidValueException("CT_Path对象的Rule属性使用了非法值: " + rule);
  m_rule = rule;
}

void CT_Path::SetAbbreviatedData(const std::string& data) {
  if (data.empty()) throw InvalidValueException("Invalid value in AbbreviatedData in CT_Path: null pointer");
  m_data = data;
}

}  // namespace libofd
