// Model building from the interface records: package root, document, outlines, shared fonts and
// page images, and the time, uuid and text-copy helpers of the flat interface.
#include "libofd/libofd_inernals.h"

#include <algorithm>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "libofd/CharsetCvt.h"
#include "libofd/exception.h"
#include "libofd/ofd_writer.h"

namespace libofd {

namespace {

// Pointers the records must carry; a null one is refused before anything is built from it.
template <typename T>
const T* Required(const T* pointer, const char* what) {
  if (pointer == nullptr) throw InvalidValueException(std::string("Invalid Value in ") + what + ": null pointer");
  // The pointer comes back unchanged, so the check can wrap an argument in place, as in
  // ws2utfs(Required(record.title, ...)).
  return pointer;
}

}  // namespace

// Sets up the package root with a single DocBody. Without a doc_info record the function returns
// early, and the body carries only its id and the two dates; the creator fields are set only when
// a record is given.
void FillBaseData(const std::shared_ptr<OFD>& ofd, const LibOfdDocData* doc_data) {
  ofd->SetDocType("OFD");
  ofd->SetOfdVersion("1.0");
  auto body = std::make_shared<DocBody>();
  ofd->GetDocBodies().push_back(body);
  body->SetDocRoot("Doc_0/Document.xml");
  auto info = std::make_shared<CT_DocInfo>();
  body->SetDocInfo(info);
  info->SetDocID(GetUUID());
  // One reading serves both dates, so a new document has equal creation and modification times.
  const std::string now = GetLocalTime();
  info->SetCreationDate(now);
  info->SetModDate(now);
  if (doc_data == nullptr || doc_data->doc_info == nullptr) return;
  const LibOfdDocInfo* in = doc_data->doc_info;
  if (in->title) info->SetTitle(ws2utfs(in->title));
  if (in->author) info->SetAuthor(ws2utfs(in->author));
  if (in->subject) info->SetSubject(ws2utfs(in->subject));
  if (in->abstract) info->SetAbstract(ws2utfs(in->abstract));
  if (in->doc_usage) info->SetDocUsage(ws2utfs(in->doc_usage));
  // Creator and version are set as a pair. A caller's creator needs a creator_version, and a null
  // one throws; without a creator the library's own name and version are used, and a
  // creator_version given alone is ignored.
  if (in->creator) {
    info->SetCreator(ws2utfs(in->creator));
    info->SetCreatorVersion(ws2utfs(Required(in->creator_version, "creator_version in LibOfdDocInfo")));
  } else {
    info->SetCreator(ws2utfs(LIBOFD_DOC_CREATOR));
    info->SetCreatorVersion(ws2utfs(kLibOfdVersion));
  }
}

// Builds the document tree and then its pages. The id table has to be on the document before the
// page loop, because FillPageData fetches it from there. The document is listed in ofd before it
// is filled, so an exception from a page leaves it there half built.
void FillDocumentsData(const std::shared_ptr<OFD>& ofd, const LibOfdDocData* doc_data) {
  Required(doc_data, "doc_data");
  // A null page_data is accepted when the count is zero; the result is then a document without
  // pages or physical box.
  if (doc_data->page_data_num > 0) Required(doc_data->page_data, "page_data in LibOfdDocData");
  auto table = std::make_shared<ID_Table>();
  auto document = std::make_shared<Document>();
  ofd->GetDocuments().push_back(document);
  document->SetIdTable(table);
  auto common = std::make_shared<CT_CommonData>();
  document->SetCommonData(common);
  auto area = std::make_shared<CT_PageArea>();
  common->SetPageArea(area);
  // The first page's size serves as the document-wide page area. FillPageData gives each page an
  // area of its own as well, so later pages may differ in size.
  if (doc_data->page_data_num > 0) {
    const LibOfdSize& size = doc_data->page_data[0].size;
    area->SetPhysicalBox(0, 0, size.width, size.height);
  }
  common->GetPublicRes().push_back(ST_Loc("PublicRes.xml"));
  common->GetDocumentRes().push_back(ST_Loc("DocumentRes.xml"));
  document->SetPages(std::make_shared<CT_Pages>());
  // FillPageData advances both counters by reference: the first page goes to Pages/Page_0, while
  // image numbers start at 1 and move on only when a new image is registered.
  long page_counter = 0;
  long image_counter = 1;
  for (long i = 0; i < doc_data->page_data_num; ++i) {
    auto page = std::make_shared<Page>();
    document->GetPages()->GetPages().push_back(page);
    FillPageData(page, page_counter, image_counter, document, doc_data, i);
  }
  // Read after the last page, because pages, layers, images, fonts and text runs all draw their
  // ids from this table while the pages are built.
  common->SetMaxUnitID(static_cast<long>(table->size()));
}

// Run this after FillDocumentsData: a click needs the page_id that FillPageData writes back into
// the page record. Before that, a record from LibOfdNewPageData still holds -1 and its outlines
// would get no action.
void FillOutlines(std::shared_ptr<Document>& document, const LibOfdDocData* doc_data) {
  Required(doc_data, "doc_data");
  if (!document->GetOutlines()) document->SetOutlines(std::make_shared<CT_Outlines>());
  FillOutlinesVec(document->GetOutlines()->GetOutlineElem(), doc_data->outline_data, doc_data->outline_data_num,
                  doc_data);
}

void FillOutlinesVec(std::vector<std::shared_ptr<CT_OutlineElem>>& list, const LibOfdOutline* records, long count,
                     const LibOfdDocData* doc_data) {
  if (count > 0) Required(records, "outline array in LibOfdOutline");
  for (long i = 0; i < count; ++i) {
    const LibOfdOutline& record = records[i];
    std::string title = ws2utfs(Required(record.title, "title in LibOfdOutline"));
    auto element = std::make_shared<CT_OutlineElem>(title);
    element->SetExpanded(record.expanded);
    const LibOfdActionClick* click = record.action;
    // A click that fails one of these tests is dropped without an error, and the outline keeps its
    // title alone. With 3 pages, page_index 0 to 2 passes, while 3 or the initial -1 does not.
    if (click && click->dest_type && click->page_index >= 0 && click->page_index < doc_data->page_data_num &&
        doc_data->page_data && doc_data->page_data[click->page_index].page_id >= 0) {
      std::string event = "CLICK";
      auto action = std::make_shared<CT_Action>(event);
      auto go = std::make_shared<CT_Action_Act_Goto>();
      go->Dest.SetPageId(ST_RefID(doc_data->page_data[click->page_index].page_id));
      go->Dest.SetType(ws2utfs(click->dest_type));
      go->Dest.SetLeft(click->rect.x);
      go->Dest.SetTop(click->rect.y);
      // The record holds a corner and a size, the destination holds edges: x 10 with width 50
      // gives left 10 and right 60.
      go->Dest.SetRight(click->rect.x + click->rect.width);
      go->Dest.SetBottom(click->rect.y + click->rect.height);
      go->Dest.SetZoom(click->zoom);
      action->SetAct(go);
      element->GetActions().push_back(action);
    }
    if (record.children_num > 0)
      FillOutlinesVec(element->GetOutlineElem(), record.children, record.children_num, doc_data);
    // Children are built first, so a null title below this element throws before the element joins
    // the list.
    list.push_back(element);
  }
}

// Shares one font per name across the document: an existing font is returned with the id it has,
// and only a new one takes an id. A null name stands for kDefaultFontName.
std::shared_ptr<CT_Font> GetOrCreateFont(const wchar_t* font_name, const std::shared_ptr<Document>& document,
                                         const std::shared_ptr<ID_Table>& id_table) {
  // Font names go through UTF-8 like every other text: the XML files are UTF-8.
  const std::string name = font_name ? ws2utfs(font_name) : std::string(kDefaultFontName);
  auto& resources = document->GetPublicRes();
  for (const auto& res : resources)
    for (const auto& font : res->GetFonts())
      if (font->GetFontName() == name) return font;
  auto font = std::make_shared<CT_Font>();
  font->SetFontName(name);  // refused before the font is listed, so a bad name leaves no trace
  if (resources.empty()) {
    resources.push_back(std::make_shared<Res>());
    resources.back()->SetBaseLoc("Res");
  }
  resources.back()->GetFonts().push_back(font);
  // The id must be set before returning, since FillPageData puts it into the text object straight
  // away.
  SetNextID(font, id_table);
  return font;
}

// Shares one media entry per source path, so pages showing the same file refer to one resource and
// image_counter stays put for the repeats.
std::shared_ptr<CT_MultiMedia> GetOrSetImageObject(const std::string& path, long& image_counter,
                                                   const std::shared_ptr<Document>& document,
                                                   const std::shared_ptr<ID_Table>& id_table) {
  auto& resources = document->GetDocumentRes();
  for (const auto& res : resources)
    for (const auto& media : res->GetMultiMedia())
      if (media->GetMediaFileSourcePath() == path) return media;
  std::shared_ptr<Res> target;
  // Searches from the back for a resource file that already holds media. One without media is
  // passed over, and a new one is added if none qualifies.
  for (auto it = resources.rbegin(); it != resources.rend() && !target; ++it)
    if (!(*it)->GetMultiMedia().empty()) target = *it;
  if (!target) {
    target = std::make_shared<Res>();
    target->SetBaseLoc("Res");
    resources.push_back(target);
  }
  auto media = std::make_shared<CT_MultiMedia>();
  target->GetMultiMedia().push_back(media);
  SetNextID(media, id_table);
  media->SetType("Image");
  media->SetMediaFileSourcePath(path);
  // The stored name comes from the counter, not from the source name, so sources of equal name in
  // different folders stay apart: counter 3 gives image_3 plus the extension.
  media->SetMediaFile("image_" + std::to_string(image_counter) + OFDWriter::GetFilenameExtension(path));
  ++image_counter;
  return media;
}

std::string GetLocalTime() {
  // Local time and its offset both come from one reading of the clock: two readings a second apart
  // around a minute's turn would print an offset such as "+07:59".
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local))
    return "1970-01-01T00:00:00+00:00";
  // The sign is split off so that division and remainder work on a positive number: an offset of
  // -12600 seconds is -210 minutes, magnitude 210, printed as -03:30.
  const long minutes = local.tm_gmtoff / 60;
  const long magnitude = minutes < 0 ? -minutes : minutes;
  char text[48];
  // A four-digit year takes 19 characters here, and the 6 of the offset are appended at that
  // position, well within the 48.
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  std::snprintf(text + length, sizeof text - length, "%c%02ld:%02ld", minutes < 0 ? '-' : '+', magnitude / 60,
                magnitude % 60);
  return text;
}

std::string GetUUID() {
  std::string text = boost::uuids::to_string(boost::uuids::random_generator()());
  // Dropping the 4 hyphens turns the 36-character form into 32 hex digits.
  text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
  return text;
}

// The caller owns the array and releases it with delete[]. The trailing () zeroes it, which
// supplies the terminator; an empty text gives an array of one zero.
char* NewCharCopy(const std::string& text) {
  char* copy = new char[text.size() + 1]();
  std::memcpy(copy, text.data(), text.size());
  return copy;
}

}  // namespace libofd
