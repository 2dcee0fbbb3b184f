// Record makers of the flat interface and the library's version text.
#include <cstdlib>

#include "libofd.h"

extern "C" {

const char* LIBOFD_VER = "libofd version: 0.7.0-alpha.7 built at 2022-01-17 09:21:56";

LibOfdSize LibOfdNewSize(double width, double height) { return LibOfdSize{width, height}; }

LibOfdRect LibOfdNewRect(double x, double y, double width, double height) { return LibOfdRect{x, y, width, height}; }

LibOfdColorRGBA LibOfdNewColorRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return LibOfdColorRGBA{r, g, b, a}; }

LibOfdTextData* LibOfdNewTextData(const wchar_t* text, double x, double y, double width, double height) {
  auto* record = static_cast<LibOfdTextData*>(std::calloc(1, sizeof(LibOfdTextData)));
  if (record == nullptr) return nullptr;
  // Only the pointer is kept, so the caller's string must stay alive until the document has been
  // built.
  record->text = text;
  record->rect = LibOfdRect{x, y, width, height};
  // A null font makes GetOrCreateFont use the default one.
  record->font_name = nullptr;
  record->color = LibOfdColorRGBA{0, 0, 0, 255};
  return record;
}

LibOfdPageData* LibOfdNewPageData(void) {
  auto* record = static_cast<LibOfdPageData*>(std::calloc(1, sizeof(LibOfdPageData)));
  if (record == nullptr) return nullptr;
  // Marks a page that has no id yet; FillPageData replaces it, and outlines ignore a target whose
  // id is still negative.
  record->page_id = -1;
  return record;
}

// All fields start null, so FillBaseData skips the texts and enters the library as creator.
LibOfdDocInfo* LibOfdNewDocInfo(void) { return static_cast<LibOfdDocInfo*>(std::calloc(1, sizeof(LibOfdDocInfo))); }

LibOfdActionClick* LibOfdNewActionClick(void) {
  auto* record = static_cast<LibOfdActionClick*>(std::calloc(1, sizeof(LibOfdActionClick)));
  if (record == nullptr) return nullptr;
  // Fails the range check in FillOutlinesVec, so a click whose page was never set produces no
  // action.
  record->page_index = -1;
  return record;
}

LibOfdOutline* LibOfdNewOutline(const wchar_t* title) {
  auto* record = static_cast<LibOfdOutline*>(std::calloc(1, sizeof(LibOfdOutline)));
  if (record == nullptr) return nullptr;
  record->title = title;
  record->expanded = true;
  return record;
}

LibOfdMakeOfdOpt* LibOfdNewMakeOfdOpt(void) {
  auto* record = static_cast<LibOfdMakeOfdOpt*>(std::calloc(1, sizeof(LibOfdMakeOfdOpt)));
  if (record == nullptr) return nullptr;
  // The image with hidden text above it, the same mode FillPageData takes when there is no option
  // record.
  record->mode = 2;
  return record;
}

// Zeroed counts and null arrays describe a document without pages or outlines.
LibOfdDocData* LibOfdNewDocData(void) { return static_cast<LibOfdDocData*>(std::calloc(1, sizeof(LibOfdDocData))); }

}  // extern "C"
