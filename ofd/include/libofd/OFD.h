// The package root (OFD.xml): document entries with their information, and the documents.
#ifndef LIBOFD_OFD_H
#define LIBOFD_OFD_H

#include <memory>
#include <string>
#include <vector>

#include "libofd/Document.h"
#include "libofd/common.h"

namespace libofd {

// Models the package root in two parallel lists: OFD keeps DocBody entries, each with its
// information block and the locations of its document and signatures, and beside them the Document
// objects themselves. Both lists are handed out by reference and edited in place, and no method
// here matches one to the other, so whoever adds or removes an entry has to handle both lists.
// Most text values are stored unchecked, dates included.
class CT_DocInfo {
 public:
  // Eleven arguments in a row are plain strings, so two swapped ones still compile; keep to the
  // declared order. With every argument defaulted, explicit stops a lone string from silently
  // converting to a CT_DocInfo.
  explicit CT_DocInfo(const std::string& docID = "", const std::string& title = "", const std::string& author = "",
                      const std::string& subject = "", const std::string& abstract = "",
                      const std::string& creationDate = "", const std::string& modDate = "",
                      const std::string& docUsage = "", const std::string& cover = "",
                      const std::string& creator = "", const std::string& creatorVersion = "",
                      std::vector<std::vector<std::string>> customDatas = {});

  std::string GetDocID() const { return m_docID; }
  void SetDocID(const std::string& id);  // refuses the empty text
  std::string GetTitle() const { return m_title; }
  void SetTitle(const std::string& v) { m_title = v; }
  std::string GetAuthor() const { return m_author; }
  void SetAuthor(const std::string& v) { m_author = v; }
  std::string GetSubject() const { return m_subject; }
  void SetSubject(const std::string& v) { m_subject = v; }
  std::string GetAbstract() const { return m_abstract; }
  void SetAbstract(const std::string& v) { m_abstract = v; }
  std::string GetCreationDate() const { return m_creationDate; }
  void SetCreationDate(const std::string& v) { m_creationDate = v; }
  std::string GetModDate() const { return m_modDate; }
  void SetModDate(const std::string& v) { m_modDate = v; }
  std::string GetDocUsage() const { return m_docUsage; }
  void SetDocUsage(const std::string& v) { m_docUsage = v; }
  ST_Loc GetCover() const { return m_cover; }
  void SetCover(const std::string& v) { m_cover = ST_Loc(v); }
  std::string GetCreator() const { return m_creator; }
  void SetCreator(const std::string& v) { m_creator = v; }
  std::string GetCreatorVersion() const { return m_creatorVersion; }
  void SetCreatorVersion(const std::string& v) { m_creatorVersion = v; }
  // Each entry: name first, value second.
  std::vector<std::vector<std::string>> GetCustomDatas() const { return m_customDatas; }
  // Replaces the whole list. GetCustomDatas returns a copy, so to add a pair fetch the list,
  // append to it and set it back; appending to the returned copy alone changes nothing here. Entry
  // sizes are not checked: an entry {"Key"} is stored although it has no second element to read.
  void SetCustomDatas(std::vector<std::vector<std::string>> v) { m_customDatas = std::move(v); }
  // Copies every member of the other except the custom data.
  void copy(const CT_DocInfo& other);

 private:
  std::string m_docID, m_title, m_author, m_subject, m_abstract, m_creationDate, m_modDate, m_docUsage;
  ST_Loc m_cover;
  std::string m_creator, m_creatorVersion;
  std::vector<std::vector<std::string>> m_customDatas;
};

class DocBody {
 public:
  explicit DocBody(const std::shared_ptr<CT_DocInfo>& info = nullptr, const std::string& docRoot = "",
                   const std::string& signatures = "");
  // Returns the shared object, not a copy: a change made through it shows in this entry and for
  // every other holder of the pointer.
  std::shared_ptr<CT_DocInfo> GetDocInfo() const { return m_docInfo; }
  void SetDocInfo(const std::shared_ptr<CT_DocInfo>& info);
  ST_Loc GetDocRoot() const { return m_docRoot; }
  void SetDocRoot(const std::string& loc) { m_docRoot = ST_Loc(loc); }
  ST_Loc GetSignatures() const { return m_signatures; }
  void SetSignatures(const std::string& loc) { m_signatures = ST_Loc(loc); }

 private:
  std::shared_ptr<CT_DocInfo> m_docInfo;
  ST_Loc m_docRoot;
  ST_Loc m_signatures;
};

class OFD {
 public:
  std::vector<std::shared_ptr<DocBody>>& GetDocBodies() { return m_docBodies; }
  // Appending a Document here creates no DocBody.
  std::vector<std::shared_ptr<Document>>& GetDocuments() { return m_documents; }
  ST_Loc GetRootPath() const { return m_rootPath; }
  void SetRootPath(const std::string& path) { m_rootPath = ST_Loc(path); }
  std::string GetOfdVersion() const { return m_version; }
  void SetOfdVersion(const std::string& version);  // refuses the empty text
  std::string GetDocType() const { return m_docType; }
  void SetDocType(const std::string& type);  // refuses the empty text

 private:
  ST_Loc m_rootPath;
  // This and m_docType start empty, and their setters refuse the empty text, so an empty result
  // from either getter means that no value has been set.
  std::string m_version;
  std::string m_docType;
  std::vector<std::shared_ptr<DocBody>> m_docBodies;
  std::vector<std::shared_ptr<Document>> m_documents;
};

}  // namespace libofd

#endif
