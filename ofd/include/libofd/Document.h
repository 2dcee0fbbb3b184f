// One document of a package: common data, outlines, resources and the page list.
#ifndef LIBOFD_DOCUMENT_H
#define LIBOFD_DOCUMENT_H

#include <memory>
#include <string>
#include <vector>

#include "libofd/CT_Outlines.h"
#include "libofd/Page.h"
#include "libofd/Res.h"
#include "libofd/common.h"

namespace libofd {

// Models one document as a tree: Document owns the common data, the outlines, the loaded resources
// and the page list, which in turn holds the pages. The parts hang on shared pointers, so a part
// fetched with a getter and then changed is changed in the document too. References are set with
// an ID table passed in by the caller, since CT_CommonData has no link to the table that Document
// keeps.
class CT_CommonData {
 public:
  ST_ID GetMaxUnitID() const { return m_maxUnitID; }
  void SetMaxUnitID(long id);  // refuses a negative value
  std::shared_ptr<CT_PageArea> GetPageArea() const { return m_pageArea; }
  void SetPageArea(std::shared_ptr<CT_PageArea> area);
  // Locations only; the loaded Res objects are in the lists of the same names in Document, and
  // adding to one list does not touch the other.
  std::vector<ST_Loc>& GetPublicRes() { return m_publicRes; }
  std::vector<ST_Loc>& GetDocumentRes() { return m_documentRes; }
  ST_RefID GetDefaultCS() const { return m_defaultCS; }
  void SetDefaultCS(long id, const std::shared_ptr<ID_Table>& table);

 private:
  ST_ID m_maxUnitID;
  std::shared_ptr<CT_PageArea> m_pageArea;
  std::vector<ST_Loc> m_publicRes;
  std::vector<ST_Loc> m_documentRes;
  ST_RefID m_defaultCS;
};

class CT_Pages {
 public:
  std::vector<std::shared_ptr<Page>>& GetPages() { return m_pages; }

 private:
  std::vector<std::shared_ptr<Page>> m_pages;
};

// A new Document has null common data, outlines, ID table and pages, so GetPages()->GetPages() is
// valid only after a page list has been set.
class Document {
 public:
  std::shared_ptr<CT_CommonData> GetCommonData() const { return m_commonData; }
  void SetCommonData(std::shared_ptr<CT_CommonData> data);
  std::shared_ptr<CT_Outlines> GetOutlines() const { return m_outlines; }
  // Null is accepted and leaves the document without outlines, so readers of GetOutlines must test
  // the pointer.
  void SetOutlines(std::shared_ptr<CT_Outlines> outlines) { m_outlines = std::move(outlines); }
  ST_Loc GetCustomTags() const { return m_customTags; }
  void SetCustomTags(const std::string& loc) { m_customTags = ST_Loc(loc); }
  ST_Loc GetExtensions() const { return m_extensions; }
  void SetExtensions(const std::string& loc) { m_extensions = ST_Loc(loc); }
  ST_Loc GetAnnotations() const { return m_annotations; }
  void SetAnnotations(const std::string& loc) { m_annotations = ST_Loc(loc); }
  std::vector<std::shared_ptr<Res>>& GetPublicRes() { return m_publicRes; }
  std::vector<std::shared_ptr<Res>>& GetDocumentRes() { return m_documentRes; }
  std::shared_ptr<CT_Pages> GetPages() const { return m_pages; }
  void SetPages(std::shared_ptr<CT_Pages> pages);
  std::shared_ptr<ID_Table> GetIdTable() const { return m_idTable; }
  void SetIdTable(std::shared_ptr<ID_Table> table);

  // Where the document's main file lies in the package; set only by the reader, whose page
  // reading takes its folder as the base of the pages' locations.
  ST_Loc document_loc;

 private:
  std::shared_ptr<CT_CommonData> m_commonData;
  std::shared_ptr<CT_Outlines> m_outlines;
  ST_Loc m_customTags, m_extensions, m_annotations;
  std::shared_ptr<ID_Table> m_idTable;
  std::vector<std::shared_ptr<Res>> m_publicRes;
  std::vector<std::shared_ptr<Res>> m_documentRes;
  std::shared_ptr<CT_Pages> m_pages;
};

}  // namespace libofd

#endif
