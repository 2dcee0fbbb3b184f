// Destinations: the table of destination types and the zoom limit.
#include "libofd/CT_Outlines.h"

#include "libofd/exception.h"

namespace libofd {

void CT_Dest::SetType(const std::string& type) {
  for (const char* known : {"XYZ", "Fit", "FitH", "FitV", "FitR"})
    if (type == known) {
      m_type = type;
      return;
    }
  throw InvalidValueException("Invalid value in dest_type in CT_Dest");
}

double CT_Dest::GetZoom() const {
  if (64.0 < m_zoom) return 64.0;
  if (m_zoom < 0.0) return 0.0;
  return m_zoom;  // NaN passes both tests unchanged
}

}  // namespace libofd
