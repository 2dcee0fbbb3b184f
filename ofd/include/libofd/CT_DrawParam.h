// Drawing-parameter resources (line attributes and colours shared by graphic units).
#ifndef LIBOFD_CT_DRAWPARAM_H
#define LIBOFD_CT_DRAWPARAM_H

#include <memory>
#include <string>

#include "libofd/CT_Color.h"
#include "libofd/common.h"

namespace libofd {

// Defaults shared with graphic units: line width and miter limit, in page units.
constexpr double kDefaultLineWidth = 0.353;
constexpr double kDefaultMiterLimit = 4.234;

class CT_DrawParam : public CT_Base {
 public:
  CT_DrawParam(int32_t relative = 0, const std::shared_ptr<ID_Table>& table = nullptr,
               double lineWidth = kDefaultLineWidth, const std::string& join = "Miter",
               const std::string& cap = "Butt", double miterLimit = kDefaultMiterLimit, double dashOffset = 0,
               const std::string& dashPattern = "", const std::shared_ptr<CT_Color>& fillColor = nullptr,
               const std::shared_ptr<CT_Color>& strokeColor = nullptr);

  ST_RefID GetRelative() const { return m_relative; }
  void SetRelative(long id, const std::shared_ptr<ID_Table>& table);
  double GetLineWidth() const { return m_lineWidth; }
  void SetLineWidth(double width);  // not below 0
  std::string GetJoin() const { return m_join; }
  void SetJoin(const std::string& join);
  std::string GetCap() const { return m_cap; }
  void SetCap(const std::string& cap);
  double GetMiterLimit() const { return m_miterLimit; }
  void SetMiterLimit(double limit);  // only while the join is "Miter"
  double GetDashOffset() const { return m_dashOffset; }
  void SetDashOffset(double offset);  // only while a dash pattern is set
  ST_Array GetDashPattern() const { return m_dashPattern; }
  void SetDashPattern(const std::string& pattern);  // an empty text keeps the old pattern
  bool FillColorUsed() const { return m_fillUsed; }
  std::shared_ptr<CT_Color> GetFillColor() const { return m_fillColor; }
  void SetFillColor(const std::shared_ptr<CT_Color>& color);
  bool StrokeColorUsed() const { return m_strokeUsed; }
  std::shared_ptr<CT_Color> GetStrokeColor() const { return m_strokeColor; }
  void SetStrokeColor(const std::shared_ptr<CT_Color>& color);

 private:
  // The colour a parameter reports when none was given: black, under the attribute's name.
  static std::shared_ptr<CT_Color> BlackColor(const char* name);

  ST_RefID m_relative;
  std::string m_join;
  double m_lineWidth = kDefaultLineWidth;
  double m_dashOffset = 0;
  ST_Array m_dashPattern;
  std::string m_cap;
  double m_miterLimit = kDefaultMiterLimit;
  std::shared_ptr<CT_Color> m_fillColor;
  bool m_fillUsed = false;
  std::shared_ptr<CT_Color> m_strokeColor;
  bool m_strokeUsed = false;
};

}  // namespace libofd

#endif
