// The base of every graphic object on a page: boundary, visibility, line attributes, colours.
#ifndef LIBOFD_CT_GRAPHICUNIT_H
#define LIBOFD_CT_GRAPHICUNIT_H

#include <memory>
#include <string>

#include "libofd/CT_Color.h"
#include "libofd/CT_DrawParam.h"
#include "libofd/common.h"

namespace libofd {

class CT_GraphicUnit : public CT_Base {
 public:
  // Applies the values through the checked setters in the order of the arguments (a join other
  // than "Miter" therefore fails on the miter limit). A boundary of four zeros stays null.
  CT_GraphicUnit(double x, double y, double width, double height, const std::string& name, bool visible,
                 int32_t drawParam, const std::shared_ptr<ID_Table>& table, double lineWidth, const std::string& cap,
                 const std::string& join, double miterLimit, double dashOffset, const std::string& dashPattern,
                 int32_t alpha, const std::shared_ptr<CT_Color>& fillColor,
                 const std::shared_ptr<CT_Color>& strokeColor);

  ST_Box GetBoundary() const { return m_boundary; }
  void SetBoundary(double x, double y, double width, double height) { m_boundary = ST_Box(x, y, width, height); }
  std::string GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  bool GetVisible() const { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }
  ST_Array GetCTM() const { return m_ctm; }
  ST_RefID GetDrawParam() const { return m_drawParam; }
  void SetDrawParam(long id, const std::shared_ptr<ID_Table>& table);
  double GetLineWidth() const { return m_lineWidth; }
  void SetLineWidth(double width) { m_lineWidth = width; }
  std::string GetCap() const { return m_cap; }
  void SetCap(const std::string& cap);
  std::string GetJoin() const { return m_join; }
  void SetJoin(const std::string& join);
  double GetMiterLimit() const { return m_miterLimit; }
  void SetMiterLimit(double limit);
  double GetDashOffset() const { return m_dashOffset; }
  void SetDashOffset(double offset);
  ST_Array GetDashPattern() const { return m_dashPattern; }
  void SetDashPattern(const std::string& pattern) { m_dashPattern = ST_Array("DashPattern", pattern); }
  int32_t GetAlpha() const { return m_alpha; }
  void SetAlpha(int32_t alpha);
  std::shared_ptr<CT_Color> GetFillColor() const { return m_fillColor; }
  void SetFillColor(const std::shared_ptr<CT_Color>& color) {
    if (color) m_fillColor = color;
  }
  std::shared_ptr<CT_Color> GetStrokeColor() const { return m_strokeColor; }
  void SetStrokeColor(const std::shared_ptr<CT_Color>& color) {
    if (color) m_strokeColor = color;
  }

 private:
  friend class OFDParser;  // the reader fills boundary and CTM of images as they stand in the file
  ST_Box m_boundary;
  std::string m_name;
  bool m_visible = true;
  ST_Array m_ctm;
  ST_RefID m_drawParam;
  double m_lineWidth = kDefaultLineWidth;
  std::string m_cap = "Butt";
  std::string m_join = "Miter";
  double m_miterLimit = kDefaultMiterLimit;
  double m_dashOffset = 0;
  ST_Array m_dashPattern{"DashPattern", ""};
  int32_t m_alpha = 255;
  std::shared_ptr<CT_Color> m_fillColor;
  std::shared_ptr<CT_Color> m_strokeColor;
};

// The graphic-unit part that CT_Text, CT_Image and CT_Path start from.
#define LIBOFD_DEFAULT_GRAPHIC_UNIT \
  CT_GraphicUnit(0, 0, 0, 0, "", true, 0, nullptr, kDefaultLineWidth, "Butt", "Miter", kDefaultMiterLimit, 0, "", 255, nullptr, nullptr)

}  // namespace libofd

#endif
