// The writer's file level: OFD.xml, the document file, page files and resource files with their
// media copies, each an XML document of its own in the common compact frame.
#include <tinyxml2.h>

#include <boost/filesystem.hpp>
#include <set>

#include "libofd/exception.h"
#include "libofd/ofd_writer.h"
#include "ofd_writer_internal.h"
#include "report.h"

namespace libofd {

using namespace writer;

namespace {

// Media file names already written into one document's folders, so that two entries that name
// the same file never overwrite each other.
using UsedMediaPaths = std::set<std::string>;

// A destination path not in use yet: the wanted one, else its stem with "_2", "_3"... appended.
std::string UniqueMediaPath(const std::string& folder, const std::string& file, UsedMediaPaths& used,
                            std::string& writtenName) {
  writtenName = file;
  std::string path = folder.empty() ? file : folder + "/" + file;
  for (int n = 2; used.count(path); ++n) {
    boost::filesystem::path f(file);
    writtenName = f.stem().string() + "_" + std::to_string(n) + f.extension().string();
    path = folder.empty() ? writtenName : folder + "/" + writtenName;
  }
  used.insert(path);
  return path;
}

// Writes one resource file; media entries land in (folder of the file)/BaseLoc/MediaFile.
void WriteResFile(const std::shared_ptr<Res>& res, const std::string& path, UsedMediaPaths& used) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  tinyxml2::XMLElement* root = nullptr;
  OFDWriter::InitOfdXMLDocument("ofd:Res", doc, root);
  if (!res->GetBaseLoc().IsNull())
    Attr(root, "BaseLoc", res->GetBaseLoc().GetPath());
  else
    ReportError("class Res lack the required attribute baseloc");
  if (!res->GetColorSpaces().empty()) {
    tinyxml2::XMLElement* list = Child(root, "ofd:ColorSpaces");
    for (const auto& space : res->GetColorSpaces()) OFDWriter::WriteColorSpace(space, Child(list, "ofd:ColorSpace"));
  }
  if (!res->GetDrawParams().empty()) {
    tinyxml2::XMLElement* list = Child(root, "ofd:DrawParams");
    for (const auto& param : res->GetDrawParams()) OFDWriter::WriteDrawParam(param, Child(list, "ofd:DrawParam"));
  }
  if (!res->GetFonts().empty()) {
    tinyxml2::XMLElement* list = Child(root, "ofd:Fonts");
    for (const auto& font : res->GetFonts()) OFDWriter::WriteFont(font, Child(list, "ofd:Font"));
  }
  if (!res->GetMultiMedia().empty()) {
    tinyxml2::XMLElement* list = Child(root, "ofd:MultiMedias");
    std::string folder = OFDWriter::GetParentPath(path);
    if (!res->GetBaseLoc().IsNull()) folder = folder.empty() ? res->GetBaseLoc().GetPath() : folder + "/" + res->GetBaseLoc().GetPath();
    for (const auto& media : res->GetMultiMedia()) {
      tinyxml2::XMLElement* e = Child(list, "ofd:MultiMedia");
      OFDWriter::WriteMultiMedia(media, e);
      std::string name;
      std::string dest = UniqueMediaPath(folder, media->GetMediaFile(), used, name);
      TextChild(e, "ofd:MediaFile", name);
      OFDWriter::MakePath(OFDWriter::GetParentPath(dest), false);
      const std::string source = media->GetMediaFileSourcePath();
      // A page image is packed from a second name of the file itself where the package's folder
      // lies on its disk: copying tens of megabytes of pictures only to pack them costs more than
      // the packing.
      boost::system::error_code linked;
      boost::filesystem::remove(dest, linked);
      boost::filesystem::create_hard_link(source, dest, linked);
      if (linked && !boost::filesystem::copy_file(source, dest, boost::filesystem::copy_options::overwrite_existing))
        throw WritingException("copy file failed: from " + source + " to " + dest);
    }
  }
  OFDWriter::SaveXMLDocument(doc, path);
}

// The resource files of one list: the first under the fixed name, any further one beside it
// with a number, so that several resources of a list never replace each other's file.
std::vector<std::string> ResFileNames(const char* stem, std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i)
    names.push_back(i == 0 ? std::string(stem) + ".xml" : std::string(stem) + "_" + std::to_string(i) + ".xml");
  return names;
}

// Lists the resource files of one kind. A kind without any resource gets no file, so it is not
// listed either: a reader would look for a part that is not in the package.
void ListResLocations(tinyxml2::XMLElement* common, const char* element, std::vector<ST_Loc>& locations,
                      const std::vector<std::string>& extraFiles) {
  if (extraFiles.empty()) return;
  std::set<std::string> listed;
  for (const auto& loc : locations) {
    TextChild(common, element, loc.GetPath());
    listed.insert(loc.GetPath());
  }
  for (std::size_t i = 1; i < extraFiles.size(); ++i)
    if (!listed.count(extraFiles[i])) TextChild(common, element, extraFiles[i]);
}

}  // namespace

OFDWriter::OFDWriter(std::shared_ptr<OFD> ofd, const std::string& root) : m_ofd(std::move(ofd)), m_root(root) {
  if (m_root.empty()) throw WritingException("path is empty");
  if (m_root.back() == '/') m_root.pop_back();
}

void OFDWriter::WriteOfd() const {
  RewriteOfdXml();
  WriteDocuments(nullptr);
}

void OFDWriter::WriteOfd(PackageParts& pageParts) const {
  RewriteOfdXml();
  WriteDocuments(&pageParts);
}

void OFDWriter::WriteDocuments(PackageParts* pageParts) const {
  auto& bodies = m_ofd->GetDocBodies();
  auto& documents = m_ofd->GetDocuments();
  // A body without a document (or the reverse) has nothing to pair with and is not written.
  for (std::size_t i = 0; i < bodies.size() && i < documents.size(); ++i) {
    const std::string entry = bodies[i]->GetDocRoot().GetPath();
    WriteDocumentFiles(documents[i], m_root + "/" + entry, entry, pageParts);
  }
}

void OFDWriter::RewriteOfdXml() const {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  tinyxml2::XMLElement* root = nullptr;
  InitOfdXMLDocument("ofd:OFD", doc, root);
  SetAttributes(m_ofd, root);
  for (const auto& body : m_ofd->GetDocBodies()) {
    tinyxml2::XMLElement* b = Child(root, "ofd:DocBody");
    if (!body->GetDocRoot().IsNull()) TextChild(b, "ofd:DocRoot", body->GetDocRoot().GetPath());
    tinyxml2::XMLElement* infoElement = Child(b, "ofd:DocInfo");
    std::shared_ptr<CT_DocInfo> info = body->GetDocInfo();
    if (!info || info->GetDocID().empty()) Missing("DocInfo", false, "DocID");
    TextChild(infoElement, "ofd:DocID", info->GetDocID());
    const std::pair<const char*, std::string> texts[] = {
        {"ofd:Title", info->GetTitle()},           {"ofd:Author", info->GetAuthor()},
        {"ofd:Subject", info->GetSubject()},       {"ofd:Abstract", info->GetAbstract()},
        {"ofd:CreationDate", info->GetCreationDate()}, {"ofd:ModDate", info->GetModDate()},
        {"ofd:DocUsage", info->GetDocUsage()},     {"ofd:Creator", info->GetCreator()},
        {"ofd:CreatorVersion", info->GetCreatorVersion()},
    };
    for (const auto& t : texts)
      if (!t.second.empty()) TextChild(infoElement, t.first, t.second);
    const auto custom = info->GetCustomDatas();
    if (!custom.empty()) {
      tinyxml2::XMLElement* list = Child(infoElement, "ofd:CustomDatas");
      for (const auto& entry : custom) {
        tinyxml2::XMLElement* c = TextChild(list, "ofd:CustomData", entry.at(1));
        Attr(c, "Name", entry.at(0));
      }
    }
  }
  SaveXMLDocument(doc, m_root + "/OFD.xml");
}

void OFDWriter::InitOfdXMLDocument(const char* rootName, tinyxml2::XMLDocument& doc, tinyxml2::XMLElement*& root) {
  doc.InsertEndChild(doc.NewDeclaration());
  root = doc.NewElement(rootName);
  doc.InsertEndChild(root);
  root->SetAttribute("xmlns:ofd", kOfdNamespace);
}

void OFDWriter::SaveXMLDocument(const tinyxml2::XMLDocument& doc, const std::string& path) {
  MakePath(GetParentPath(path), false);
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr;
  if (ok) {
    tinyxml2::XMLPrinter printer(f, true);
    doc.Print(&printer);
    // A full disk shows only when the buffered bytes are flushed, so both results count.
    ok = !std::ferror(f);
    ok = (std::fclose(f) == 0) && ok;
  }
  if (!ok) throw WritingException("Save file error: " + path);
}

void OFDWriter::WriteDocument(const std::shared_ptr<Document>& doc, const std::string& path) {
  WriteDocumentFiles(doc, path, std::string(), nullptr);
}

void OFDWriter::WriteDocumentFiles(const std::shared_ptr<Document>& doc, const std::string& path,
                                   const std::string& entry, PackageParts* pageParts) {
  tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
  tinyxml2::XMLElement* root = nullptr;
  InitOfdXMLDocument("ofd:Document", xml, root);
  const std::vector<std::string> publicFiles = ResFileNames("PublicRes", doc->GetPublicRes().size());
  const std::vector<std::string> documentFiles = ResFileNames("DocumentRes", doc->GetDocumentRes().size());
  if (std::shared_ptr<CT_CommonData> common = doc->GetCommonData()) {
    tinyxml2::XMLElement* c = Child(root, "ofd:CommonData");
    if (!common->GetMaxUnitID().IsNull())
      TextChild(c, "ofd:MaxUnitID", std::to_string(common->GetMaxUnitID().GetID()));
    else
      ReportError("CT_CommonData类型数据缺少必要的成员MaxUnitID");
    if (common->GetPageArea())
      WritePageArea(common->GetPageArea(), Child(c, "ofd:PageArea"));
    else
      ReportError("CT_CommonData类型数据缺少必要的成员PageArea");
    ListResLocations(c, "ofd:PublicRes", common->GetPublicRes(), publicFiles);
    ListResLocations(c, "ofd:DocumentRes", common->GetDocumentRes(), documentFiles);
  } else {
    ReportError("Document类型数据缺少必要的成员CommonData");
  }
  std::shared_ptr<CT_Pages> pages = doc->GetPages();
  if (pages) {
    tinyxml2::XMLElement* list = Child(root, "ofd:Pages");
    for (const auto& page : pages->GetPages()) {
      tinyxml2::XMLElement* p = Child(list, "ofd:Page");
      WriteBase(page, p);
      Attr(p, "BaseLoc", page->GetBaseLoc().GetPath());
    }
  } else {
    ReportError("Document类型数据缺少必要的成员Pages");
  }
  if (!doc->GetCustomTags().IsNull()) TextChild(root, "ofd:CustomTags", doc->GetCustomTags().GetPath());
  if (doc->GetOutlines() && !doc->GetOutlines()->GetOutlineElem().empty()) {
    tinyxml2::XMLElement* list = Child(root, "ofd:Outlines");
    for (const auto& entry : doc->GetOutlines()->GetOutlineElem()) SetAttributes(entry, Child(list, "ofd:OutlineElem"));
  }
  SaveXMLDocument(xml, path);

  const std::string folder = GetParentPath(path);
  const std::string prefix = folder.empty() ? "" : folder + "/";
  // Page files held in memory go into the package without a folder of their own on disk: one
  // folder per page costs more to make and remove again than the page costs to write.
  const std::string entryFolder = GetParentPath(entry);
  const std::string entryPrefix = entryFolder.empty() ? "" : entryFolder + "/";
  if (pages)
    for (const auto& page : pages->GetPages()) {
      if (pageParts)
        pageParts->push_back({entryPrefix + page->GetBaseLoc().GetPath(), PrintPage(page)});
      else
        WritePage(page, prefix + page->GetBaseLoc().GetPath());
    }
  UsedMediaPaths used;
  for (std::size_t i = 0; i < doc->GetPublicRes().size(); ++i)
    WriteResFile(doc->GetPublicRes()[i], prefix + publicFiles[i], used);
  for (std::size_t i = 0; i < doc->GetDocumentRes().size(); ++i)
    WriteResFile(doc->GetDocumentRes()[i], prefix + documentFiles[i], used);
}

void OFDWriter::WritePage(const std::shared_ptr<Page>& page, const std::string& path) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  BuildPage(page, doc);
  SaveXMLDocument(doc, path);
}

std::string OFDWriter::PrintPage(const std::shared_ptr<Page>& page) {
  // Printed as the model is walked: a document tree of thousands of text objects costs more to
  // build and free than the printing itself.
  PartPrinter out;
  StreamElement root = out.Root("ofd:Page");
  Attr(root, "xmlns:ofd", kOfdNamespace);
  PageContent(page, root);
  return out.Finish();
}

void OFDWriter::BuildPage(const std::shared_ptr<Page>& page, tinyxml2::XMLDocument& doc) {
  tinyxml2::XMLElement* root = nullptr;
  InitOfdXMLDocument("ofd:Page", doc, root);
  PageContent(page, root);
}

void OFDWriter::WriteRes(const std::shared_ptr<Res>& res, const std::string& path) {
  UsedMediaPaths used;
  WriteResFile(res, path, used);
}

}  // namespace libofd
