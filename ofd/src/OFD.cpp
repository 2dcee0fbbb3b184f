// The package root, its document entries and the document information.
#include "libofd/OFD.h"

#include "libofd/exception.h"

namespace libofd {

// Stores the package root, its document entries and their descriptive data. The constructors take
// an empty docID, root or signatures text, or a null info pointer, as not given and skip the
// setter, so an object can start out incomplete. Called directly, the setters for document id,
// info, version and type refuse empty or null values and keep what was stored.
CT_DocInfo::CT_DocInfo(const std::string& docID, const std::string& title, const std::string& author,
                       const std::string& subject, const std::string& abstract, const std::string& creationDate,
                       const std::string& modDate, const std::string& docUsage, const std::string& cover,
                       const std::string& creator, const std::string& creatorVersion,
                       std::vector<std::vector<std::string>> customDatas) {
  if (!docID.empty()) SetDocID(docID);
  SetTitle(title);
  SetAuthor(author);
  SetSubject(subject);
  SetAbstract(abstract);
  SetCreationDate(creationDate);
  SetModDate(modDate);
  SetDocUsage(docUsage);
  SetCover(cover);
  SetCreator(creator);
  SetCreatorVersion(creatorVersion);
  SetCustomDatas(std::move(customDatas));
}

void CT_DocInfo::SetDocID(const std::string& id) {
  if (id.empty()) throw InvalidValueException("Invalid Value in DocID in CT_DocInfo: null pointer");
  m_docID = id;
}

// Takes over everything from other except the custom data, which stays this object's own.
void CT_DocInfo::copy(const CT_DocInfo& other) {
  // The custom data must be moved aside first, because the assignment overwrites every member,
  // this one included.
  std::vector<std::vector<std::string>> keep = std::move(m_customDatas);
  *this = other;
  m_customDatas = std::move(keep);
}

DocBody::DocBody(const std::shared_ptr<CT_DocInfo>& info, const std::string& docRoot, const std::string& signatures) {
  if (info) SetDocInfo(info);
  if (!docRoot.empty()) SetDocRoot(docRoot);
  if (!signatures.empty()) SetSignatures(signatures);
}

void DocBody::SetDocInfo(const std::shared_ptr<CT_DocInfo>& info) {
  if (!info) throw InvalidValueException("Invalid Value in DocInfo in DocBody: null pointer");
  // The entry shares the info object with the caller instead of copying it.
  m_docInfo = info;
}

void OFD::SetOfdVersion(const std::string& version) {
  if (version.empty()) throw InvalidValueException("Invalid Value in Version in OFD: null");
  m_version = version;
}

void OFD::SetDocType(const std::string& type) {
  if (type.empty()) throw InvalidValueException("Invalid Value in DocType in OFD: null");
  m_docType = type;
}

}  // namespace libofd
