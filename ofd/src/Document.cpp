// Documents and their common data: the refusing setters of the structure classes.
#include "libofd/Document.h"

#include "libofd/exception.h"

namespace libofd {

// Guards the required parts of a document: the setters test their argument, throw and keep the old
// member if it fails, and store it otherwise. Page area, common data, pages and identifier table
// are held as shared pointers, so later changes made by another owner show through.
void CT_CommonData::SetMaxUnitID(long id) {
  if (id < 0) throw InvalidValueException("Invalid Value in MaxUnitID in CT_CommonData: " + std::to_string(id));
  m_maxUnitID = ST_ID(id);
}

void CT_CommonData::SetPageArea(std::shared_ptr<CT_PageArea> area) {
  if (!area) throw InvalidValueException("Invalid Value in PageArea in CT_CommonData: null pointer");
  m_pageArea = std::move(area);
}

void CT_CommonData::SetDefaultCS(long id, const std::shared_ptr<ID_Table>& table) {
  // The null test comes first because contains is called through the pointer. An unknown id raises
  // InvalidIDException, unlike the InvalidValueException of the other setters.
  if (!table || !table->contains(id))
    throw InvalidIDException("Unregistered ID in DefaultCS in CT_CommonData: " + std::to_string(id));
  m_defaultCS = ST_RefID(id);
}

void Document::SetCommonData(std::shared_ptr<CT_CommonData> data) {
  if (!data) throw InvalidValueException("Invalid Value in CommonData in Document: null pointer");
  m_commonData = std::move(data);
}

void Document::SetPages(std::shared_ptr<CT_Pages> pages) {
  if (!pages) throw InvalidValueException("Invalid Value in Pages in Document: null pointer");
  m_pages = std::move(pages);
}

void Document::SetIdTable(std::shared_ptr<ID_Table> table) {
  if (!table) throw InvalidValueException("新建Document对象ID_Table不可为空！！");
  m_idTable = std::move(table);
}

}  // namespace libofd
