// Image objects: the checked resource and substitution references.
#include "libofd/CT_Image.h"

#include "libofd/exception.h"

namespace libofd {

// Resolves an image's two references against the identifier table: id 0 skips either setter and a
// missing table also skips the resource, but a nonzero substitution still reaches CheckedRef,
// which throws when the table is null.
CT_Image::CT_Image(long resourceID, const std::shared_ptr<ID_Table>& table, int32_t substitution)
    : LIBOFD_DEFAULT_GRAPHIC_UNIT {
  if (resourceID != 0 && table) SetResourceID(resourceID, table);
  if (substitution != 0) SetSubstitution(substitution, table);
}

void CT_Image::SetResourceID(long id, const std::shared_ptr<ID_Table>& table) {
  m_resourceID = CheckedRef(id, table, "CT_Image对象的ResourceID属性引用了未注册的ID: ");
}

void CT_Image::SetSubstitution(long id, const std::shared_ptr<ID_Table>& table) {
  m_substitution = CheckedRef(id, table, "CT_Image对象的Substitution属性引用了未注册的ID: ");
}

}  // namespace libofd
