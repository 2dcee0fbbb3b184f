// One positioned run of text inside a text object.
#ifndef LIBOFD_TEXTCODE_H
#define LIBOFD_TEXTCODE_H

#include <string>

#include "libofd/common.h"

namespace libofd {

class TextCode {
 public:
  double GetX() const { return m_x; }
  void SetX(double x) { m_x = x; }
  double GetY() const { return m_y; }
  void SetY(double y) { m_y = y; }
  ST_Array GetDeltaX() const { return m_deltaX; }
  void SetDeltaX(const std::string& text) { m_deltaX = ST_Array("DeltaX", text); }
  ST_Array GetDeltaY() const { return m_deltaY; }
  void SetDeltaY(const std::string& text) { m_deltaY = ST_Array("DeltaY", text); }
  std::wstring GetText() const { return m_text; }
  void SetText(const std::wstring& text) { m_text = text; }
  // The form the writer prints: converted on every call, nothing cached.
  std::string GetUTF8Text() const;

 private:
  double m_x = 0, m_y = 0;
  ST_Array m_deltaX, m_deltaY;
  std::wstring m_text;
};

}  // namespace libofd

#endif
