// OFDWriter: writes a document model as the XML and media files of an OFD package into a folder,
// and packs that folder into the zip file that is the package.
#ifndef LIBOFD_OFD_WRITER_H
#define LIBOFD_OFD_WRITER_H

#include <memory>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

#include "libofd/OFD.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace libofd {

// The namespace URI that GB/T 33190 defines for the prefix ofd.
constexpr const char* kOfdNamespace = "http://www.ofdspec.org/2016";

// A part of the package held in memory until the package is packed: its entry name relative to
// the package root ("/" separators) and its bytes.
struct PackagePart {
  std::string name;
  std::string bytes;
};
using PackageParts = std::vector<PackagePart>;

class OFDWriter {
 public:
  // An empty root throws WritingException "path is empty"; one trailing "/" is dropped.
  OFDWriter(std::shared_ptr<OFD> ofd, const std::string& root);

  // OFD.xml, then per document its document file, page files and resource files with media.
  void WriteOfd() const;
  // The same package, but the page files go into pageParts instead of the root folder.
  void WriteOfd(PackageParts& pageParts) const;
  void RewriteOfdXml() const;

  // File writers.
  static void InitOfdXMLDocument(const char* rootName, tinyxml2::XMLDocument& doc, tinyxml2::XMLElement*& root);
  static void SaveXMLDocument(const tinyxml2::XMLDocument& doc, const std::string& path);
  static void WriteDocument(const std::shared_ptr<Document>& doc, const std::string& path);
  static void WritePage(const std::shared_ptr<Page>& page, const std::string& path);
  // The bytes WritePage would save: the page file in the compact frame.
  static std::string PrintPage(const std::shared_ptr<Page>& page);
  static void WriteRes(const std::shared_ptr<Res>& res, const std::string& path);

  // Element writers: each fills an element the caller has inserted; attributes and children in
  // the format's order, defaults left out, a missing required item throws WritingException.
  static void WriteBase(const std::shared_ptr<CT_Base>& obj, tinyxml2::XMLElement* e);
  static void WritePageArea(const std::shared_ptr<CT_PageArea>& area, tinyxml2::XMLElement* e);
  static void WritePageBlock(const std::shared_ptr<CT_PageBlock>& block, bool isLayer, tinyxml2::XMLElement* e);
  static void WriteTextObject(const std::shared_ptr<CT_Text>& text, tinyxml2::XMLElement* e);
  static void WritePathObject(const std::shared_ptr<CT_Path>& path, tinyxml2::XMLElement* e);
  static void WriteImageObject(const std::shared_ptr<CT_Image>& image, tinyxml2::XMLElement* e);
  static void WriteGraphicUnitAttributes(const std::shared_ptr<CT_GraphicUnit>& unit, tinyxml2::XMLElement* e);
  static void WriteGraphicUnitMembers(const std::shared_ptr<CT_GraphicUnit>& unit, tinyxml2::XMLElement* e);
  static void WriteColor(const std::shared_ptr<CT_Color>& color, tinyxml2::XMLElement* e);
  static void WriteColorSpace(const std::shared_ptr<CT_ColorSpace>& space, tinyxml2::XMLElement* e);
  static void WriteDrawParam(const std::shared_ptr<CT_DrawParam>& param, tinyxml2::XMLElement* e);
  static void WriteFont(const std::shared_ptr<CT_Font>& font, tinyxml2::XMLElement* e);
  static void WriteMultiMedia(const std::shared_ptr<CT_MultiMedia>& media, tinyxml2::XMLElement* e);

  static void SetAttributes(const std::shared_ptr<OFD>& ofd, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_Layer>& layer, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_GraphicUnit>& unit, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_Color>& color, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_Text>& text, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<TextCode>& code, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_Path>& path, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_Image>& image, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_ColorSpace>& space, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_DrawParam>& param, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_Font>& font, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_MultiMedia>& media, tinyxml2::XMLElement* e);
  static void SetAttributes(const std::shared_ptr<CT_OutlineElem>& outline, tinyxml2::XMLElement* e);

  // "width 0 0 height 0 0" of a box, in the six-decimal form.
  static std::string ConvertCtmString(const ST_Box& box);

  // Paths and packaging.
  static std::string GetTempDirName(const std::string& base, bool create, const std::string& prefix,
                                    const std::string& name);
  static void MakePath(const std::string& path, bool recreate);
  static std::string GetParentPath(const std::string& path);
  static std::string GetFilename(const std::string& path);
  static std::string GetFilenameExtension(const std::string& path);
  static std::string GetFilenameWithoutExtension(const std::string& path);
  static void EnumerateDirectory(const std::string& dir, std::vector<boost::filesystem::path>& out);
  static void ZipToFile(const std::string& dir, const std::string& zipFile);
  // The folder's files and, after them, the parts held in memory, each below folder entries for
  // every folder of its name that the folder on disk does not hold.
  static void ZipToFile(const std::string& dir, const std::string& zipFile, const PackageParts& parts);
  static void RemoveFiles(const std::string& path);

 private:
  void WriteDocuments(PackageParts* pageParts) const;
  static void BuildPage(const std::shared_ptr<Page>& page, tinyxml2::XMLDocument& doc);
  static void WriteDocumentFiles(const std::shared_ptr<Document>& doc, const std::string& path, const std::string& entry,
                                 PackageParts* pageParts);

  std::shared_ptr<OFD> m_ofd;
  std::string m_root;
};

}  // namespace libofd

#endif
