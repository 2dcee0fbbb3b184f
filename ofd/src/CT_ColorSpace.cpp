// Colour spaces: type and depth checks, and registration under a chosen identifier.
#include "libofd/CT_ColorSpace.h"

#include "libofd/exception.h"

namespace libofd {

void CT_ColorSpace::SetType(const std::string& type) {
  if (type != "GRAY" && type != "RGB" && type != "CMYK")
    throw InvalidValueException("新建CT_ColorSpace对象时Type属性使用了无效的值：" + type);
  m_type = type;
}

void CT_ColorSpace::SetBitsPerComponent(int32_t bits) {
  if (bits <= 0)
    throw InvalidValueException("新建CT_ColorSpace对象时BitsPerComponent属性使用了无效的值： " + std::to_string(bits));
  m_bitsPerComponent = bits;
}

std::shared_ptr<CT_ColorSpace> CT_ColorSpace::Create(int32_t id, const std::shared_ptr<ID_Table>& table,
                                                     const std::string& type, int32_t bitsPerComponent,
                                                     const std::string& profile) {
  const bool registering = id != 0 && table;
  if (registering && table->contains(id))
    throw InvalidIDException("新建CT_ColorSpace对象时申请了已被使用的ID: " + std::to_string(id));
  auto space = std::make_shared<CT_ColorSpace>();
  // Every check runs before the registration, so a refused value leaves the table untouched.
  space->SetType(type);
  space->SetBitsPerComponent(bitsPerComponent);
  if (!profile.empty()) space->SetProfile(profile);
  if (registering) space->SetID(ST_ID(id), table);
  return space;
}

}  // namespace libofd
