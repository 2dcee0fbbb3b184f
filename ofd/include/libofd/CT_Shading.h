// Shadings, patterns, glyph transforms and clipping areas: schema classes the library carries
// for users of its classes but never fills itself.
#ifndef LIBOFD_CT_SHADING_H
#define LIBOFD_CT_SHADING_H

#include <memory>
#include <string>
#include <vector>

#include "libofd/CT_Color.h"
#include "libofd/common.h"

namespace libofd {

class CT_Path;

// Map types "Direct", "Repeat", "Reflect"; reflect methods "Normal", "Column", "Row",
// "RowAndColumn"; relative-to "Object", "Page". None is checked.
struct CT_AxialShd_Color_Segment {
  double Position = 0;
  std::shared_ptr<CT_Color> Color;
};

struct CT_AxialShd {
  std::string MapType;
  double MapUnit = 0;
  int32_t Extend = 0;
  ST_Pos StartPoint, EndPoint;
  std::vector<std::shared_ptr<CT_AxialShd_Color_Segment>> Segments;
};

struct CT_RadialShd {
  std::string MapType;
  double MapUnit = 0, Eccentricity = 0, Angle = 0;
  ST_Pos StartPoint;
  double StartRadius = 0;
  ST_Pos EndPoint;
  double EndRadius = 0;
  int32_t Extend = 0;
  std::vector<std::shared_ptr<CT_AxialShd_Color_Segment>> Segments;
};

struct CT_Pattern {
  double Width = 0, Height = 0, XStep = 0, YStep = 0;
  std::string ReflectMethod, RelativeTo;
  ST_Array CTM;
};

struct CT_CGTransform {
  int32_t CodePosition = 0, CodeCount = 1, GlyphCount = 1;
};

struct CT_Clip_Area {
  std::shared_ptr<CT_Path> Path;
  ST_RefID DrawParam;
  ST_Array CTM;
};

struct CT_Clip {
  std::vector<std::shared_ptr<CT_Clip_Area>> Areas;
};

}  // namespace libofd

#endif
