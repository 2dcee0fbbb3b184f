// The OFD parser: OFD.xml, the documents, their resource files and, on request, the layers and
// image objects of a page. Locations name zip entries only, never paths on disk.
#include "libofd/ofd_parser.h"

#include <tinyxml2.h>

#include <boost/filesystem/path.hpp>

#include "libofd/exception.h"

namespace libofd {

namespace {

// Joins two locations as path append does: one "/" between them, nothing resolved.
std::string Join(const std::string& left, const std::string& right) {
  if (right.empty()) return left;
  // An empty left side leaves the right one unchanged, which suits files at the package root,
  // whose Parent is empty. "Doc_0" and "PublicRes.xml" give "Doc_0/PublicRes.xml".
  if (left.empty() || left.back() == '/' || right.front() == '/') return left + right;
  return left + "/" + right;
}

std::string Parent(const std::string& path) { return boost::filesystem::path(path).parent_path().string(); }

// The text of an element that has some; null when it is missing or empty.
const char* TextOf(const tinyxml2::XMLElement* e) {
  // Null is accepted so that the result of FirstChildElement can be passed in unchecked.
  if (e == nullptr) return nullptr;
  const char* text = e->GetText();
  return text && *text ? text : nullptr;
}

template <typename F>
void ForEachChild(const tinyxml2::XMLElement* parent, const char* name, F&& f) {
  // A missing parent counts as one without children, so optional groups such as ofd:Fonts need no
  // test by the caller. A return inside the callback only moves on to the next child.
  if (parent == nullptr) return;
  for (const tinyxml2::XMLElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name)) f(e);
}

}  // namespace

// Loads a package and replaces the one held before. The new package stays in a local until parsing
// has succeeded; after a failure m_loaded is false, and the page, media and extraction calls
// answer with null, nullopt or false.
bool OFDParser::Load(const std::string& filename) {
  Close();
  auto package = std::make_unique<OFDPackage>();
  if (!package->Load(filename)) return false;
  if (!Parse(package)) return false;
  m_loaded = true;
  m_filename = filename;
  m_package = std::move(package);
  return true;
}

void OFDParser::Close() {
  // Objects left by a failed load are not cleared here, since m_loaded was never set for them;
  // Parse resets them when the next load reaches it.
  if (!m_loaded) return;
  ResetOfdObjects();
  m_loaded = false;
  m_filename.clear();
  m_package.reset();
}

void OFDParser::ResetOfdObjects() {
  m_pageCount = 0;
  m_pagesRead = 0;
  m_ofd.reset();
  m_media.clear();
  m_fonts.clear();
}

// Reads an entry through the package, which applies its size and markup checks. False covers a
// missing entry and malformed XML alike, while a ParsingFormatException from the package passes
// through.
bool OFDParser::LoadXml(const std::string& name, const std::unique_ptr<OFDPackage>& package, tinyxml2::XMLDocument& doc) {
  std::string text;
  bool found = false;
  std::tie(text, found) = package->GetFileContent(name);
  if (!found) return false;
  return doc.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS;
}

// Takes the package as an argument because m_package is set only after parsing has succeeded.
// OFD.xml is the one part whose absence or bad XML fails the load here.
bool OFDParser::Parse(const std::unique_ptr<OFDPackage>& package) {
  ResetOfdObjects();
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!LoadXml("OFD.xml", package, doc) || doc.RootElement() == nullptr) return false;
  return ReadOfd(doc, package);
}

bool OFDParser::ReadOfd(const tinyxml2::XMLDocument& doc, const std::unique_ptr<OFDPackage>& package) {
  auto ofd = std::make_unique<OFD>();
  ofd->SetRootPath("/");
  const tinyxml2::XMLElement* root = doc.RootElement();
  for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a; a = a->Next()) {
    if (std::string(a->Name()) == "DocType") ofd->SetDocType(a->Value());
    if (std::string(a->Name()) == "Version") ofd->SetOfdVersion(a->Value());
  }
  m_ofd = std::move(ofd);  // held while the documents are read, so the first one is known
  // A body whose document cannot be read stays in the list of bodies but adds no document, so the
  // two lists may differ in length and must not be matched by index.
  ForEachChild(root, "ofd:DocBody", [&](const tinyxml2::XMLElement* b) {
    auto body = std::make_shared<DocBody>();
    std::string docRoot;
    if (const char* text = TextOf(b->FirstChildElement("ofd:DocRoot"))) {
      docRoot = text;
      body->SetDocRoot(docRoot);
    }
    auto info = std::make_shared<CT_DocInfo>();
    body->SetDocInfo(info);
    ReadDocInfo(info, b->FirstChildElement("ofd:DocInfo"));
    m_ofd->GetDocBodies().push_back(body);
    if (auto document = ReadDocument(docRoot, package)) {
      // The page count is that of the first document that could be read, the same one GetPage
      // takes its pages from. The test has to come before the push below, or it would never be
      // true.
      if (m_ofd->GetDocuments().empty()) m_pageCount = static_cast<long>(document->GetPages()->GetPages().size());
      m_ofd->GetDocuments().push_back(document);
    }
  });
  return true;
}

void OFDParser::ReadDocInfo(std::shared_ptr<CT_DocInfo>& info, const tinyxml2::XMLElement* element) {
  if (element == nullptr) return;
  // Pairs each element name with its setter, so a further text field needs only a new row. A
  // missing or empty element leaves its field untouched.
  const struct {
    const char* name;
    void (CT_DocInfo::*set)(const std::string&);
  } fields[] = {
      {"ofd:DocID", &CT_DocInfo::SetDocID},          {"ofd:Title", &CT_DocInfo::SetTitle},
      {"ofd:Author", &CT_DocInfo::SetAuthor},        {"ofd:CreationDate", &CT_DocInfo::SetCreationDate},
      {"ofd:ModDate", &CT_DocInfo::SetModDate},      {"ofd:Creator", &CT_DocInfo::SetCreator},
      {"ofd:CreatorVersion", &CT_DocInfo::SetCreatorVersion},
  };
  for (const auto& f : fields)
    if (const char* text = TextOf(element->FirstChildElement(f.name))) ((*info).*f.set)(text);
}

// Reads one document, the resource files it names and its list of pages; the content of the pages
// is left to GetPage. Null means that the file could not be read or has no ofd:Pages.
std::shared_ptr<Document> OFDParser::ReadDocument(const std::string& path, const std::unique_ptr<OFDPackage>& package) {
  tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!LoadXml(path, package, xml) || xml.RootElement() == nullptr) return nullptr;
  const tinyxml2::XMLElement* root = xml.RootElement();
  // Resource locations are relative to the folder of the document file: "Doc_0" for
  // "Doc_0/Document.xml".
  const std::string folder = Parent(path);
  auto document = std::make_shared<Document>();
  if (const tinyxml2::XMLElement* c = root->FirstChildElement("ofd:CommonData")) {
    auto common = std::make_shared<CT_CommonData>();
    document->SetCommonData(common);
    if (const char* text = TextOf(c->FirstChildElement("ofd:MaxUnitID"))) {
      const long id = ST_ID::Parse(text).GetID();
      // A negative id is ignored, and the common data keeps its initial value.
      if (id >= 0) common->SetMaxUnitID(id);
    }
    if (const tinyxml2::XMLElement* a = c->FirstChildElement("ofd:PageArea")) {
      auto area = std::make_shared<CT_PageArea>();
      common->SetPageArea(area);
      ForEachChild(a, "ofd:PhysicalBox", [&](const tinyxml2::XMLElement* box) {
        if (const char* text = TextOf(box)) area->m_physical = ST_Box::Parse(text);
      });
    }
    ForEachChild(c, "ofd:PublicRes", [&](const tinyxml2::XMLElement* r) {
      if (const char* text = TextOf(r)) {
        common->GetPublicRes().push_back(ST_Loc(text));
        // Read at once, so that the media and fonts are known before a page asks for them. A
        // resource file that cannot be read does not stop the document.
        ReadRes(Join(folder, ST_Loc(text).GetPath()), package);
      }
    });
    ForEachChild(c, "ofd:DocumentRes", [&](const tinyxml2::XMLElement* r) {
      if (const char* text = TextOf(r)) {
        common->GetDocumentRes().push_back(ST_Loc(text));
        ReadRes(Join(folder, ST_Loc(text).GetPath()), package);
      }
    });
  }
  document->SetPages(std::make_shared<CT_Pages>());
  const tinyxml2::XMLElement* pages = root->FirstChildElement("ofd:Pages");
  if (pages == nullptr) return nullptr;
  // The pages are counted before one of them is built: the count is what the package claims.
  long declared = 0;
  ForEachChild(pages, "ofd:Page", [&](const tinyxml2::XMLElement*) { ++declared; });
  // The limit covers all documents of the package together. With a limit of 100 and 70 pages
  // counted so far, a document declaring 40 is refused, as 40 is more than the remaining 30. Since
  // m_pagesRead never passes the limit, the difference cannot turn negative.
  if (declared > kMaxPages - m_pagesRead)
    throw ParsingFormatException("the package declares more than " + std::to_string(kMaxPages) + " pages");
  m_pagesRead += declared;
  ForEachChild(pages, "ofd:Page", [&](const tinyxml2::XMLElement* p) {
    auto page = std::make_shared<Page>();
    for (const tinyxml2::XMLAttribute* a = p->FirstAttribute(); a; a = a->Next()) {
      const std::string name = a->Name();
      if (name == "ID") page->m_id = ST_ID::Parse(a->Value());
      if (name == "BaseLoc") page->SetBaseLoc(a->Value());
    }
    // Pages lacking an id or a location are left out, so the list can be shorter than the declared
    // count, and page indexes run over the kept pages.
    if (!page->GetID().IsNull() && !page->GetBaseLoc().IsNull()) document->GetPages()->GetPages().push_back(page);
  });
  // GetPage needs this path later to resolve the page's location against the document's folder.
  document->document_loc = ST_Loc(path);
  return document;
}

// Adds the media and fonts of one resource file to the parser's maps, keyed by id. An unreadable
// file adds nothing and raises no error of its own.
void OFDParser::ReadRes(const std::string& path, const std::unique_ptr<OFDPackage>& package) {
  tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!LoadXml(path, package, xml) || xml.RootElement() == nullptr) return;
  const tinyxml2::XMLElement* root = xml.RootElement();
  std::string base = Parent(path);
  // BaseLoc is relative to the resource file's folder. For "Doc_0/DocumentRes.xml" with BaseLoc
  // "Res", the media file "image_1.png" becomes "Doc_0/Res/image_1.png", the entry name that
  // Extract looks up.
  if (const char* loc = root->Attribute("BaseLoc")) base = Join(base, loc);
  ForEachChild(root->FirstChildElement("ofd:MultiMedias"), "ofd:MultiMedia", [&](const tinyxml2::XMLElement* m) {
    auto media = std::make_shared<CT_MultiMedia>();
    for (const tinyxml2::XMLAttribute* a = m->FirstAttribute(); a; a = a->Next()) {
      const std::string name = a->Name();
      if (name == "ID") media->m_id = ST_ID::Parse(a->Value());
      if (name == "Type") media->SetType(a->Value());
    }
    if (media->GetID().IsNull()) return;
    if (const char* file = TextOf(m->FirstChildElement("ofd:MediaFile"))) media->SetMediaFile(Join(base, file));
    // Media without a file are not registered, so an image referring to one finds no media in
    // GetRefMedia.
    if (!media->GetMediaFile().empty()) m_media.emplace(media->GetID().GetID(), media);
  });
  ForEachChild(root->FirstChildElement("ofd:Fonts"), "ofd:Font", [&](const tinyxml2::XMLElement* f) {
    auto font = std::make_shared<CT_Font>();
    for (const tinyxml2::XMLAttribute* a = f->FirstAttribute(); a; a = a->Next()) {
      const std::string name = a->Name();
      if (name == "ID") font->m_id = ST_ID::Parse(a->Value());
      if (name == "FontName") font->SetFontName(a->Value());
      if (name == "FamilyName") font->m_familyName = a->Value();
      if (name == "Charset") font->m_charset = a->Value();
    }
    if (!font->GetID().IsNull()) m_fonts.emplace(font->GetID().GetID(), font);
  });
}

// Returns a page of the first document and reads its layers on first use. The page is shared with
// the document, so layers added here remain for later calls although the method is const. Null
// covers a bad index as well as content that cannot be read.
std::shared_ptr<Page> OFDParser::GetPage(long index) const {
  if (!m_loaded || index < 0 || index >= m_pageCount || !m_ofd || m_ofd->GetDocuments().empty()) return nullptr;
  const auto& document = m_ofd->GetDocuments().front();
  auto& pages = document->GetPages()->GetPages();
  if (static_cast<std::size_t>(index) >= pages.size()) return nullptr;
  std::shared_ptr<Page> page = pages[static_cast<std::size_t>(index)];
  // Layers are already there from an earlier call; parsing again would append them a second time.
  if (!page->GetContent().empty()) return page;
  tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
  // The page's location is relative to the document's folder: "Doc_0/Document.xml" and
  // "Pages/Page_0/Content.xml" give "Doc_0/Pages/Page_0/Content.xml".
  const std::string content = Join(Parent(document->document_loc.GetPath()), page->GetBaseLoc().GetPath());
  if (!LoadXml(content, m_package, xml) || xml.RootElement() == nullptr) return nullptr;
  const tinyxml2::XMLElement* layers = xml.RootElement()->FirstChildElement("ofd:Content");
  if (layers == nullptr) return nullptr;
  ForEachChild(layers, "ofd:Layer", [&](const tinyxml2::XMLElement* l) {
    auto layer = std::make_shared<CT_Layer>();
    for (const tinyxml2::XMLAttribute* a = l->FirstAttribute(); a; a = a->Next()) {
      const std::string name = a->Name();
      if (name == "ID") layer->m_id = ST_ID::Parse(a->Value());
      if (name == "Type") layer->m_type = a->Value();
    }
    // A layer without an id is dropped together with its images.
    if (layer->GetID().IsNull()) return;
    ForEachChild(l, "ofd:ImageObject", [&](const tinyxml2::XMLElement* i) {
      auto image = std::make_shared<CT_Image>();
      for (const tinyxml2::XMLAttribute* a = i->FirstAttribute(); a; a = a->Next()) {
        const std::string name = a->Name();
        if (name == "ID") image->m_id = ST_ID::Parse(a->Value());
        if (name == "Boundary") image->m_boundary = ST_Box::Parse(a->Value());
        if (name == "ResourceID") image->m_resourceID = ST_RefID::Parse(a->Value());
        if (name == "CTM") image->m_ctm = ST_Array::Parse("CTM", a->Value());
      }
      // Images are kept even without an id or a resource; ExtractPageImageWithParser tests the
      // resource id itself.
      layer->GetImageObject().push_back(image);
    });
    page->GetContent().push_back(layer);
  });
  return page;
}

// Resolves the resource id of an image object to its media entry; null when nothing is loaded or
// no resource file registered that id.
std::shared_ptr<CT_MultiMedia> OFDParser::GetRefMedia(long id) const {
  if (!m_loaded) return nullptr;
  auto it = m_media.find(id);
  return it == m_media.end() ? nullptr : it->second;
}

bool OFDParser::Extract(const std::string& name, const std::string& dest, ExtractBudget* budget) {
  // The flag is tested first because m_package is null until a load has succeeded.
  return m_loaded && m_package->Extract(name, dest, budget);
}

// nullopt means that nothing is loaded or the entry does not exist, which callers can tell from an
// existing entry of size 0.
std::optional<uint64_t> OFDParser::EntrySize(const std::string& name) const {
  if (!m_loaded) return std::nullopt;
  return m_package->EntrySize(name);
}

}  // namespace libofd
