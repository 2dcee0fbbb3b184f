// Layout of the flat interface's records (callers build them) and the defaults of their makers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "libofd.h"
#include "libofd/CT_Color.h"

namespace {

// The records are an interface of their own: these offsets are what outside callers compile against.
static_assert(sizeof(LibOfdSize) == 16 && offsetof(LibOfdSize, height) == 8, "LibOfdSize");
// Four fields of 8 bytes each follow one another without gaps: 4 x 8 = 32. LibOfdTextData and
// LibOfdActionClick embed this record by value, so a size change here also moves the fields behind
// it there.
static_assert(sizeof(LibOfdRect) == 32 && offsetof(LibOfdRect, y) == 8 && offsetof(LibOfdRect, width) == 16 &&
                  offsetof(LibOfdRect, height) == 24,
              "LibOfdRect");
// The four channels are single bytes with alpha last at offset 3, so the record has no padding.
static_assert(sizeof(LibOfdColorRGBA) == 4 && offsetof(LibOfdColorRGBA, a) == 3, "LibOfdColorRGBA");
// This compares sizes only. The order of the channels inside libofd::ColorRGBA is not covered by
// it.
static_assert(sizeof(LibOfdColorRGBA) == sizeof(libofd::ColorRGBA), "colour layouts agree");
// The embedded rect fills bytes 8 to 39, so font_name starts at 40. The 4-byte color ends at 52,
// and 8-byte alignment rounds the size up to 56. These numbers assume 8-byte pointers, so a 32-bit
// build stops here at compile time.
static_assert(offsetof(LibOfdTextData, text) == 0 && offsetof(LibOfdTextData, rect) == 8 &&
                  offsetof(LibOfdTextData, font_name) == 40 && offsetof(LibOfdTextData, color) == 48 &&
                  sizeof(LibOfdTextData) == 56,
              "LibOfdTextData");
// The 16-byte size record is embedded by value, which puts image_path at 16. The remaining four
// fields each start on a multiple of 8.
static_assert(offsetof(LibOfdPageData, size) == 0 && offsetof(LibOfdPageData, image_path) == 16 &&
                  offsetof(LibOfdPageData, text_data) == 24 && offsetof(LibOfdPageData, text_data_num) == 32 &&
                  offsetof(LibOfdPageData, page_id) == 40 && sizeof(LibOfdPageData) == 48,
              "LibOfdPageData");
// Seven slots of 8 bytes give 56. Swapping two of them would still compile for a caller and mix up
// the texts, which is why each offset is pinned and not just the size.
static_assert(offsetof(LibOfdDocInfo, title) == 0 && offsetof(LibOfdDocInfo, author) == 8 &&
                  offsetof(LibOfdDocInfo, subject) == 16 && offsetof(LibOfdDocInfo, abstract) == 24 &&
                  offsetof(LibOfdDocInfo, doc_usage) == 32 && offsetof(LibOfdDocInfo, creator) == 40 &&
                  offsetof(LibOfdDocInfo, creator_version) == 48 && sizeof(LibOfdDocInfo) == 56,
              "LibOfdDocInfo");
// The 32-byte rect runs from 16 to 47 and zoom follows at 48.
static_assert(offsetof(LibOfdActionClick, dest_type) == 0 && offsetof(LibOfdActionClick, page_index) == 8 &&
                  offsetof(LibOfdActionClick, rect) == 16 && offsetof(LibOfdActionClick, zoom) == 48 &&
                  sizeof(LibOfdActionClick) == 56,
              "LibOfdActionClick");
// The flag is one byte at offset 8, and seven bytes of padding follow before children at 16. The
// operand of sizeof is not evaluated, so the null pointer in the last condition is never read.
static_assert(offsetof(LibOfdOutline, title) == 0 && offsetof(LibOfdOutline, expanded) == 8 &&
                  offsetof(LibOfdOutline, children) == 16 && offsetof(LibOfdOutline, children_num) == 24 &&
                  offsetof(LibOfdOutline, action) == 32 && sizeof(LibOfdOutline) == 40 &&
                  sizeof(((LibOfdOutline*)0)->expanded) == 1,
              "LibOfdOutline");
static_assert(sizeof(LibOfdMakeOfdOpt) == 4, "LibOfdMakeOfdOpt");
// Six slots of 8 bytes give 48. A new field would have to go at the end to leave the existing
// offsets alone, and the size check would still need its new value.
static_assert(offsetof(LibOfdDocData, doc_info) == 0 && offsetof(LibOfdDocData, page_data) == 8 &&
                  offsetof(LibOfdDocData, page_data_num) == 16 && offsetof(LibOfdDocData, outline_data) == 24 &&
                  offsetof(LibOfdDocData, outline_data_num) == 32 && offsetof(LibOfdDocData, opt) == 40 &&
                  sizeof(LibOfdDocData) == 48,
              "LibOfdDocData");

// The makers tested here return their records by value, so nothing has to be released.
TEST(Records, ValueMakers) {
  LibOfdColorRGBA c = LibOfdNewColorRGBA(1, 2, 3, 4);
  unsigned char bytes[4];
  // Copying the raw bytes checks the order in memory, which reading the fields by name would not
  // show.
  std::memcpy(bytes, &c, 4);
  EXPECT_EQ(1, bytes[0]);
  EXPECT_EQ(2, bytes[1]);
  EXPECT_EQ(3, bytes[2]);
  EXPECT_EQ(4, bytes[3]);
  LibOfdSize s = LibOfdNewSize(210, 297);
  EXPECT_EQ(297, s.height);
  LibOfdRect r = LibOfdNewRect(1, 2, 3, 4);
  EXPECT_EQ(3, r.width);
}

// The makers here return heap records that the loop at the end frees. The checks are of the EXPECT
// kind, which go on after a failure, so a wrong default does not skip the release.
TEST(Records, AllocatedMakersGiveTheirDefaults) {
  LibOfdPageData* page = LibOfdNewPageData();
  // The default of -1 sets an unassigned page_id apart from 0. A record that a caller fills with
  // zeros by hand therefore differs from one returned by its maker; the same holds for mode, the
  // alpha of a text and the expanded flag.
  EXPECT_EQ(-1, page->page_id);
  EXPECT_EQ(0, page->text_data_num);
  EXPECT_EQ(nullptr, page->image_path);
  LibOfdMakeOfdOpt* opt = LibOfdNewMakeOfdOpt();
  EXPECT_EQ(2, opt->mode);
  LibOfdTextData* run = LibOfdNewTextData(L"t", 1, 2, 3, 4);
  EXPECT_STREQ(L"t", run->text);
  EXPECT_EQ(4, run->rect.height);
  EXPECT_EQ(nullptr, run->font_name);
  // A new text is opaque: alpha starts at 255 while red starts at 0.
  EXPECT_EQ(255, run->color.a);
  EXPECT_EQ(0, run->color.r);
  LibOfdActionClick* click = LibOfdNewActionClick();
  EXPECT_EQ(-1, click->page_index);
  EXPECT_EQ(nullptr, click->dest_type);
  EXPECT_EQ(0, click->zoom);
  LibOfdOutline* outline = LibOfdNewOutline(L"Chapter");
  EXPECT_TRUE(outline->expanded);
  EXPECT_EQ(nullptr, outline->children);
  EXPECT_EQ(0, outline->children_num);
  LibOfdDocInfo* info = LibOfdNewDocInfo();
  EXPECT_EQ(nullptr, info->creator);
  LibOfdDocData* doc = LibOfdNewDocData();
  EXPECT_EQ(nullptr, doc->opt);
  EXPECT_EQ(0, doc->page_data_num);
  // The whole version text is compared, so this literal has to change together with LIBOFD_VER.
  EXPECT_STREQ("libofd version: 0.7.0-alpha.7 built at 2022-01-17 09:21:56", LIBOFD_VER);
  // The header promises that the caller releases the records with free().
  for (void* p : {static_cast<void*>(page), static_cast<void*>(opt), static_cast<void*>(run),
                  static_cast<void*>(click), static_cast<void*>(outline), static_cast<void*>(info),
                  static_cast<void*>(doc)})
    std::free(p);
}

}  // namespace
