// Colour-space resources.
#ifndef LIBOFD_CT_COLORSPACE_H
#define LIBOFD_CT_COLORSPACE_H

#include <memory>
#include <string>

#include "libofd/common.h"

namespace libofd {

class CT_ColorSpace : public CT_Base {
 public:
  CT_ColorSpace() = default;
  std::string GetType() const { return m_type; }
  void SetType(const std::string& type);  // "GRAY", "RGB" or "CMYK"
  int32_t GetBitsPerComponent() const { return m_bitsPerComponent; }
  void SetBitsPerComponent(int32_t bits);  // above 0
  ST_Loc GetProfile() const { return m_profile; }
  void SetProfile(const std::string& profile) { m_profile = ST_Loc(profile); }

  // The checked constructor of the format: an identifier other than 0 is registered in the
  // table (InvalidIDException when it is taken); a failure leaves the table as it was.
  static std::shared_ptr<CT_ColorSpace> Create(int32_t id, const std::shared_ptr<ID_Table>& table,
                                               const std::string& type, int32_t bitsPerComponent,
                                               const std::string& profile);

 private:
  std::string m_type;
  int32_t m_bitsPerComponent = 8;
  ST_Loc m_profile;
};

}  // namespace libofd

#endif
