// Image objects: a reference to the multimedia resource that holds the picture.
#ifndef LIBOFD_CT_IMAGE_H
#define LIBOFD_CT_IMAGE_H

#include "libofd/CT_GraphicUnit.h"

namespace libofd {

class CT_Image : public CT_GraphicUnit {
 public:
  explicit CT_Image(long resourceID = 0, const std::shared_ptr<ID_Table>& table = nullptr, int32_t substitution = 0);

  ST_RefID GetResourceID() const { return m_resourceID; }
  void SetResourceID(long id, const std::shared_ptr<ID_Table>& table);
  ST_RefID GetSubstitution() const { return m_substitution; }
  void SetSubstitution(long id, const std::shared_ptr<ID_Table>& table);

 private:
  friend class OFDParser;
  ST_RefID m_resourceID;
  ST_RefID m_substitution;
};

}  // namespace libofd

#endif
