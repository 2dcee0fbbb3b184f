// Drawing parameters: line attributes with their dependent checks, and the default colours.
#include "libofd/CT_DrawParam.h"

#include "libofd/exception.h"

namespace libofd {

// Builds and checks line attributes and the two colours of a drawing parameter. The constructor
// passes most values through the setters, so they obey the same rules as later changes. Some
// checks read other fields, which makes the order of calls matter: the join comes before the miter
// limit, and the dash pattern before the dash offset.
std::shared_ptr<CT_Color> CT_DrawParam::BlackColor(const char* name) {
  auto color = std::make_shared<CT_Color>();
  color->m_value = ST_Array(name, "0 0 0");
  return color;
}

CT_DrawParam::CT_DrawParam(int32_t relative, const std::shared_ptr<ID_Table>& table, double lineWidth,
                           const std::string& join, const std::string& cap, double miterLimit, double dashOffset,
                           const std::string& dashPattern, const std::shared_ptr<CT_Color>& fillColor,
                           const std::shared_ptr<CT_Color>& strokeColor) {
  // Zero means no relative; without a table the reference is skipped silently.
  if (relative != 0 && table) SetRelative(relative, table);
  SetLineWidth(lineWidth);
  SetJoin(join);
  SetCap(cap);
  SetMiterLimit(miterLimit);
  // Assigned directly because SetDashOffset throws while the pattern is null, and the pattern is
  // set only on the next line.
  m_dashOffset = dashOffset;
  SetDashPattern(dashPattern);
  if (fillColor) {
    m_fillColor = fillColor;
    m_fillUsed = true;
  } else {
    // The default black leaves the used flag alone, so it stays distinguishable from a black the
    // caller passed in.
    m_fillColor = BlackColor("FillColor");
  }
  if (strokeColor) {
    m_strokeColor = strokeColor;
    m_strokeUsed = true;
  } else {
    m_strokeColor = BlackColor("StrokeColor");
  }
}

void CT_DrawParam::SetRelative(long id, const std::shared_ptr<ID_Table>& table) {
  m_relative = CheckedRef(id, table, "CT_DrawParam对象的Relative属性引用了尚未注册的ID: ");
}

void CT_DrawParam::SetLineWidth(double width) {
  // Zero is accepted; only negative widths throw.
  if (width < 0) throw InvalidValueException("CT_DrawParam对象的LineWidth属性使用了非法的值: " + FormatDouble(width));
  m_lineWidth = width;
}

void CT_DrawParam::SetJoin(const std::string& join) {
  if (join != "Miter" && join != "Round" && join != "Bevel")
    throw InvalidValueException("CT_DrawParam对象的Join属性使用了非法的值: " + join);
  m_join = join;
}

void CT_DrawParam::SetCap(const std::string& cap) {
  if (cap != "Butt" && cap != "Round" && cap != "Square")
    throw InvalidValueException("CT_DrawParam对象的Cap属性使用了非法的值: " + cap);
  m_cap = cap;
}

void CT_DrawParam::SetMiterLimit(double limit) {
  // Tests the join held now; changing the join later does not recheck or reset a stored limit.
  if (m_join != "Miter") throw InvalidValueException("Try to set MiterLimit in CT_DrawParam, when its Join is not Miter");
  m_miterLimit = limit;
}

void CT_DrawParam::SetDashOffset(double offset) {
  if (m_dashPattern.IsNull()) throw InvalidValueException("CT_DrawParam对象的DashOffset属性，在DashPattern未出现时设置");
  m_dashOffset = offset;
}

void CT_DrawParam::SetDashPattern(const std::string& pattern) {
  // An empty text keeps the current pattern, so it cannot clear one.
  if (pattern.empty()) return;
  m_dashPattern = ST_Array("DashPattern", pattern);
}

void CT_DrawParam::SetFillColor(const std::shared_ptr<CT_Color>& color) {
  // Null is ignored, so a colour is always kept once set.
  if (!color) return;
  m_fillColor = color;
  m_fillUsed = true;
}

void CT_DrawParam::SetStrokeColor(const std::shared_ptr<CT_Color>& color) {
  if (!color) return;
  m_strokeColor = color;
  m_strokeUsed = true;
}

}  // namespace libofd
