// OFDParser: reads an OFD package back into the part of the model that page counting and page
// image extraction need.
#ifndef LIBOFD_OFD_PARSER_H
#define LIBOFD_OFD_PARSER_H

#include <map>
#include <memory>
#include <string>

#include "libofd/OFD.h"
#include "libofd/ofd_package.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace libofd {

// Pages a package may declare, over all its documents: far above any scanned document, and a
// bound on what a package can make us allocate per page. A package that declares more is refused
// by Load with a ParsingFormatException before any page of the offending document is built.
constexpr long kMaxPages = 100000;

class OFDParser {
 public:
  OFDParser() = default;
  ~OFDParser() = default;
  OFDParser(const OFDParser&) = delete;
  OFDParser& operator=(const OFDParser&) = delete;

  // Errors in the package's values (an empty DocType, a non-numeric ID) are thrown.
  bool Load(const std::string& filename);
  void Close();
  // The page of the first document, its content read on the first request; null on failure.
  std::shared_ptr<Page> GetPage(long index) const;
  std::shared_ptr<CT_MultiMedia> GetRefMedia(long id) const;
  bool Extract(const std::string& name, const std::string& dest, ExtractBudget* budget = nullptr);
  // The stated size of an entry of the package; nothing when not loaded or there is no such entry.
  std::optional<uint64_t> EntrySize(const std::string& name) const;
  // Bytes of the package file; 0 when not loaded.
  uint64_t package_size() const { return m_loaded ? m_package->file_size() : 0; }
  bool is_loaded() const { return m_loaded; }
  std::string ofd_file() const { return m_filename; }
  // Pages of the first document: the one GetPage serves.
  long page_count() const { return m_pageCount; }

 private:
  void ResetOfdObjects();
  bool Parse(const std::unique_ptr<OFDPackage>& package);
  bool ReadOfd(const tinyxml2::XMLDocument& doc, const std::unique_ptr<OFDPackage>& package);
  std::shared_ptr<Document> ReadDocument(const std::string& path, const std::unique_ptr<OFDPackage>& package);
  void ReadRes(const std::string& path, const std::unique_ptr<OFDPackage>& package);
  static bool LoadXml(const std::string& name, const std::unique_ptr<OFDPackage>& package, tinyxml2::XMLDocument& doc);
  static void ReadDocInfo(std::shared_ptr<CT_DocInfo>& info, const tinyxml2::XMLElement* element);

  bool m_loaded = false;
  std::string m_filename;
  std::unique_ptr<OFDPackage> m_package;
  std::map<long, std::shared_ptr<CT_MultiMedia>> m_media;
  std::map<long, std::shared_ptr<CT_Font>> m_fonts;
  long m_pageCount = 0;
  long m_pagesRead = 0;  // pages of all documents read by the current load
  std::unique_ptr<OFD> m_ofd;
};

}  // namespace libofd

#endif
