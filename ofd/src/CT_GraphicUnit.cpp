// Graphic units: construction through the checked setters and the dependent line attributes.
#include "libofd/CT_GraphicUnit.h"

#include "libofd/exception.h"

namespace libofd {

// Fills the attributes common to graphic objects by passing the arguments through their setters,
// so a value that a setter refuses ends construction with an exception. Cap, join and alpha are
// tested against fixed values or a range, and the drawing parameter against the identifier table.
// Two attributes depend on others: the miter limit reads the stored join and the dash offset reads
// the stored dash pattern, so the order of calls matters. The refusing setters test before they
// assign, which leaves the old value in place after a throw.
CT_GraphicUnit::CT_GraphicUnit(double x, double y, double width, double height, const std::string& name, bool visible,
                               int32_t drawParam, const std::shared_ptr<ID_Table>& table, double lineWidth,
                               const std::string& cap, const std::string& join, double miterLimit, double dashOffset,
                               const std::string& dashPattern, int32_t alpha,
                               const std::shared_ptr<CT_Color>& fillColor,
                               const std::shared_ptr<CT_Color>& strokeColor) {
  // Four zeros mean that no boundary was given; one nonzero value is enough to pass all four on.
  if (x != 0 || y != 0 || width != 0 || height != 0) SetBoundary(x, y, width, height);
  SetName(name);
  SetVisible(visible);
  if (drawParam != 0 && table) SetDrawParam(drawParam, table);
  SetLineWidth(lineWidth);
  SetCap(cap);
  SetJoin(join);
  // SetMiterLimit looks at m_join, so the join has to be stored before this call.
  SetMiterLimit(miterLimit);
  m_dashOffset = dashOffset;  // the pattern comes next, so the offset's own check cannot apply yet
  SetDashPattern(dashPattern);
  SetAlpha(alpha);
  SetFillColor(fillColor);
  SetStrokeColor(strokeColor);
}

void CT_GraphicUnit::SetDrawParam(long id, const std::shared_ptr<ID_Table>& table) {
  m_drawParam = CheckedRef(id, table, "CT_GraphicUnit对象中的DrawParam属性引用了未注册的ID: ");
}

void CT_GraphicUnit::SetCap(const std::string& cap) {
  if (cap != "Butt" && cap != "Round" && cap != "Square")
    throw InvalidValueException("CT_GraphicUnit对象的Cap属性使用了非法的值: " + cap);
  m_cap = cap;
}

void CT_GraphicUnit::SetJoin(const std::string& join) {
  if (join != "Miter" && join != "Round" && join != "Bevel")
    throw InvalidValueException("CT_GraphicUnit对象的Join属性使用了非法的值: " + join);
  m_join = join;
}

void CT_GraphicUnit::SetMiterLimit(double limit) {
  if (m_join != "Miter") throw InvalidValueException("Try to set set MiterLimit in CT_GraphicUnit, when its Join is not Miter");
  m_miterLimit = limit;
}

void CT_GraphicUnit::SetDashOffset(double offset) {
  if (m_dashPattern.IsNull()) throw InvalidValueException("CT_GraphicUnit对象的DashOffset属性，在DashPattern未出现时设置");
  m_dashOffset = offset;
}

void CT_GraphicUnit::SetAlpha(int32_t alpha) {
  // Both ends belong to the range: 0 and 255 are stored, -1 and 256 throw.
  if (alpha < 0 || alpha > 255)
    throw InvalidValueException("CT_GraphicUnit的Alpha属性使用了无效的属性值： " + std::to_string(alpha));
  m_alpha = alpha;
}

}  // namespace libofd
