// Model building from the interface records: identifiers, shared fonts and images, document
// information, outlines and the page layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "libofd/libofd_inernals.h"
#include "ofd_test_util.h"

using namespace libofd;

namespace {

// Records of a document with n pages, each with its image path and runs.
struct Records {
  std::vector<std::wstring> images;
  std::vector<std::vector<LibOfdTextData>> runs;
  std::vector<LibOfdPageData> pages;
  // Value 2 is what the tests with a background image and unseen text run under; the visible text
  // test sets mode to 0 before building.
  LibOfdMakeOfdOpt opt{2};
  LibOfdDocData doc{};

  // The C records hold raw pointers into this object's own vectors and opt, so a Records must
  // outlive its builds, and a copy would still point into the object it was copied from. The first
  // loop therefore fills all runs before the second takes their addresses.
  Records(const std::vector<std::wstring>& paths, const std::vector<std::vector<const wchar_t*>>& fonts) {
    images = paths;
    for (std::size_t p = 0; p < paths.size(); ++p) {
      runs.emplace_back();
      for (const wchar_t* font : fonts[p])
        runs.back().push_back(LibOfdTextData{L"run", LibOfdNewRect(10, 20, 100, 12), font, LibOfdNewColorRGBA(9, 8, 7, 255)});
    }
    for (std::size_t p = 0; p < paths.size(); ++p) {
      LibOfdPageData page{};
      // Widths grow by 10 per page (210, 220, 230), so a test can tell which page a box came from.
      page.size = LibOfdNewSize(210 + 10 * static_cast<double>(p), 297);
      page.image_path = images[p].c_str();
      page.text_data = runs[p].empty() ? nullptr : runs[p].data();
      page.text_data_num = static_cast<long>(runs[p].size());
      // Starts at a value no built page has, so a test can see that building writes the real
      // identifier back.
      page.page_id = -1;
      pages.push_back(page);
    }
    // Taken only after the last push_back, since a growing vector would move its elements and
    // leave this pointer dangling.
    doc.page_data = pages.data();
    doc.page_data_num = static_cast<long>(pages.size());
    doc.opt = &opt;
  }

  // Makes a fresh model on each call from whatever the records hold at that moment, so tests may
  // change opt or doc between calls. The page_id fields of the records are written again as well.
  std::shared_ptr<OFD> Build() {
    auto ofd = std::make_shared<OFD>();
    FillBaseData(ofd, &doc);
    FillDocumentsData(ofd, &doc);
    return ofd;
  }
};

// One counter numbers everything: page 1, image resource 2, image object 3, background layer 4,
// body layer 5, first text 6, its font 7, second text 8. The font takes its number when the first
// run needs it; the second run reuses that font, so 8 goes to the text itself.
TEST(Internals, IdentifiersFollowTheOrderOfMaking) {
  Records r({L"/a/p.jpg"}, {{nullptr, nullptr}});
  auto ofd = r.Build();
  auto doc = ofd->GetDocuments()[0];
  EXPECT_EQ(8, doc->GetCommonData()->GetMaxUnitID().GetID());
  auto page = doc->GetPages()->GetPages()[0];
  EXPECT_EQ(1, page->GetID().GetID());
  // The identifier also goes back into the caller's record, where the outline test compares it
  // with the target of an action.
  EXPECT_EQ(1, r.pages[0].page_id);
  EXPECT_EQ("Pages/Page_0/Content.xml", page->GetBaseLoc().GetPath());
  ASSERT_EQ(2u, page->GetContent().size());
  auto background = page->GetContent()[0];
  auto body = page->GetContent()[1];
  EXPECT_EQ("Background", background->GetType());
  EXPECT_EQ("Body", body->GetType());
  EXPECT_EQ(2, doc->GetDocumentRes()[0]->GetMultiMedia()[0]->GetID().GetID());
  EXPECT_EQ(3, background->GetImageObject()[0]->GetID().GetID());
  EXPECT_EQ(2, background->GetImageObject()[0]->GetResourceID().GetRefID());
  EXPECT_EQ("0.000000 0.000000 210.000000 297.000000", background->GetImageObject()[0]->GetBoundary().ToString());
  EXPECT_EQ(4, background->GetID().GetID());
  EXPECT_EQ(5, body->GetID().GetID());
  EXPECT_EQ(6, body->GetTextObject()[0]->GetID().GetID());
  EXPECT_EQ(7, doc->GetPublicRes()[0]->GetFonts()[0]->GetID().GetID());
  EXPECT_EQ(8, body->GetTextObject()[1]->GetID().GetID());
  auto text = body->GetTextObject()[0];
  EXPECT_FALSE(text->GetVisible());
  EXPECT_FALSE(text->GetFill());
  EXPECT_FALSE(text->GetStroke());
  EXPECT_EQ(12, text->GetSize());
  EXPECT_EQ("10.000000 20.000000 100.000000 12.000000", text->GetBoundary().ToString());
  // The code position is relative to the text box: X is 0 and Y stays below the height 12,
  // although the box itself starts at 10, 20.
  EXPECT_EQ(0, text->GetTextCode()[0]->GetX());
  EXPECT_EQ(10.3125, text->GetTextCode()[0]->GetY());
  // Viewers that ignore Visible still draw nothing (alpha 0), and the three characters of "run"
  // are spread over the box's 100 units.
  ASSERT_TRUE(text->GetFillColor());
  EXPECT_EQ(0, text->GetFillColor()->GetAlpha());
  // Three characters have two gaps between them, hence two values, each 100 / 3 printed with six
  // decimals.
  EXPECT_EQ("33.333333 33.333333", text->GetTextCode()[0]->GetDeltaX().GetAllContent());
}

TEST(Internals, FontsAreSharedByExactName) {
  // A null font name falls back to simsun, so the first two runs share one font. Names are
  // compared with case, so SimSun becomes a second one.
  Records r({L"p.jpg"}, {{nullptr, L"simsun", L"SimSun"}});
  auto doc = r.Build()->GetDocuments()[0];
  auto& fonts = doc->GetPublicRes()[0]->GetFonts();
  ASSERT_EQ(2u, fonts.size());
  EXPECT_EQ("simsun", fonts[0]->GetFontName());
  EXPECT_EQ("SimSun", fonts[1]->GetFontName());
  auto& texts = doc->GetPages()->GetPages()[0]->GetContent()[1]->GetTextObject();
  EXPECT_EQ(texts[0]->GetFont().GetRefID(), texts[1]->GetFont().GetRefID());
  EXPECT_NE(texts[0]->GetFont().GetRefID(), texts[2]->GetFont().GetRefID());
  Records chinese({L"p.jpg"}, {{L"\u5b8b\u4f53"}});
  // The two wide characters come out as UTF-8, three bytes each.
  EXPECT_EQ("\xE5\xAE\x8B\xE4\xBD\x93", chinese.Build()->GetDocuments()[0]->GetPublicRes()[0]->GetFonts()[0]->GetFontName());
  // An empty name is not treated like a null one: it gets no fallback and the build throws.
  Records empty({L"p.jpg"}, {{L""}});
  EXPECT_THROW(empty.Build(), InvalidValueException);
}

TEST(Internals, ImagesAreSharedByPath) {
  // Three pages naming one path give one stored image, yet each page keeps its own image object
  // that refers to it.
  Records same({L"/s/a.jpg", L"/s/a.jpg", L"/s/a.jpg"}, {{}, {}, {}});
  auto sameModel = same.Build();
  auto doc = sameModel->GetDocuments()[0];
  ASSERT_EQ(1u, doc->GetDocumentRes().size());
  ASSERT_EQ(1u, doc->GetDocumentRes()[0]->GetMultiMedia().size());
  EXPECT_EQ("image_1.jpg", doc->GetDocumentRes()[0]->GetMultiMedia()[0]->GetMediaFile());
  EXPECT_EQ("Image", doc->GetDocumentRes()[0]->GetMultiMedia()[0]->GetType());
  for (const auto& page : doc->GetPages()->GetPages()) EXPECT_EQ(1u, page->GetContent()[0]->GetImageObject().size());
  // Stored names count from 1 in order of first use and keep the extension exactly as written:
  // b.PNG becomes image_2.PNG, and a path without an extension gives a name without a dot.
  Records different({L"/s/a.jpg", L"/s/b.PNG", L"/s/c"}, {{}, {}, {}});
  auto model = different.Build();
  auto& media = model->GetDocuments()[0]->GetDocumentRes()[0]->GetMultiMedia();
  ASSERT_EQ(3u, media.size());
  EXPECT_EQ("image_1.jpg", media[0]->GetMediaFile());
  EXPECT_EQ("image_2.PNG", media[1]->GetMediaFile());
  EXPECT_EQ("image_3", media[2]->GetMediaFile());
  // Page folders count from 0, unlike the image names, so the third page is Page_2.
  EXPECT_EQ("Pages/Page_2/Content.xml", model->GetDocuments()[0]->GetPages()->GetPages()[2]->GetBaseLoc().GetPath());
}

TEST(Internals, VisibleModeDrawsRunsInTheirColours) {
  Records r({L"ignored"}, {{nullptr}});
  r.opt.mode = 0;
  r.pages[0].image_path = nullptr;  // not read in this mode
  auto page = r.Build()->GetDocuments()[0]->GetPages()->GetPages()[0];
  // There is no background layer in this mode, so the text layer is at index 0 rather than 1.
  ASSERT_EQ(1u, page->GetContent().size());
  auto text = page->GetContent()[0]->GetTextObject()[0];
  EXPECT_TRUE(text->GetVisible());
  EXPECT_TRUE(text->GetFill());
  // The colour value holds red, green and blue only; the alpha of the run is not part of it.
  EXPECT_EQ("9 8 7", text->GetFillColor()->GetValue().GetAllContent());
}

TEST(Internals, DocumentAreaIsTheFirstPage) {
  Records r({L"a.jpg", L"b.jpg"}, {{}, {}});
  auto doc = r.Build()->GetDocuments()[0];
  // The document takes 210 from page 0, while page 1 keeps its own width of 220.
  EXPECT_EQ(210, doc->GetCommonData()->GetPageArea()->GetPhysicalBox().GetDeltaX());
  EXPECT_EQ(220, doc->GetPages()->GetPages()[1]->GetArea()->GetPhysicalBox().GetDeltaX());
  EXPECT_EQ("PublicRes.xml", doc->GetCommonData()->GetPublicRes()[0].GetPath());
  EXPECT_EQ("DocumentRes.xml", doc->GetCommonData()->GetDocumentRes()[0].GetPath());
  // A page without runs still has its body layer, with an identifier.
  EXPECT_FALSE(doc->GetPages()->GetPages()[0]->GetContent()[1]->GetID().IsNull());
}

// The offset printed after the time is the zone's own, whole and half hours alike.
TEST(Internals, LocalTimeCarriesTheZoneOffset) {
  const char* saved = std::getenv("TZ");
  // Copied at once, because the setenv calls below may invalidate the pointer getenv gave. After
  // that, saved is only tested for null.
  const std::string previous = saved ? saved : "";
  const struct {
    // POSIX zone strings give what must be added to local time to reach UTC, so the sign is the
    // reverse of the printed one: CST-8 prints as +08:00 and NST3:30 as -03:30.
    const char* zone;
    const char* offset;
  } cases[] = {{"UTC0", "+00:00"}, {"CST-8", "+08:00"}, {"NST3:30", "-03:30"}, {"IST-5:30", "+05:30"}};
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    const std::string now = GetLocalTime();
    // 19 characters of date and time plus 6 of offset make 25.
    EXPECT_EQ(25u, now.size()) << c.zone << ": " << now;
    // The min keeps substr from throwing when the string is shorter than 19; the comparison then
    // fails normally.
    EXPECT_EQ(c.offset, now.substr(std::min<std::size_t>(19, now.size()))) << c.zone;
  }
  // An unset TZ differs from an empty one, so each is restored in its own way. The loop uses
  // EXPECT, not ASSERT, so a failed check still gets here and later tests keep their zone.
  if (saved)
    setenv("TZ", previous.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(Internals, DocumentInformation) {
  Records r({L"a.jpg"}, {{}});
  auto info = r.Build()->GetDocBodies()[0]->GetDocInfo();
  EXPECT_TRUE(std::regex_match(info->GetDocID(), std::regex("[0-9a-f]{32}")));
  EXPECT_TRUE(std::regex_match(info->GetCreationDate(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")));
  EXPECT_EQ(info->GetCreationDate(), info->GetModDate());
  EXPECT_EQ("", info->GetCreator());
  EXPECT_EQ("", info->GetCreatorVersion());
  // Building the same records twice gives two different document identifiers.
  EXPECT_NE(info->GetDocID(), r.Build()->GetDocBodies()[0]->GetDocInfo()->GetDocID());
  // With no doc_info at all the creator stays empty, as checked above; a zeroed record makes the
  // library put in its own name and version instead.
  LibOfdDocInfo blank{};
  r.doc.doc_info = &blank;
  info = r.Build()->GetDocBodies()[0]->GetDocInfo();
  EXPECT_EQ("libofd", info->GetCreator());
  EXPECT_EQ("0.7.0-alpha.7", info->GetCreatorVersion());
  EXPECT_EQ("", info->GetTitle());
  // Creator and version go together: a creator given without a version throws rather than taking
  // the default version.
  LibOfdDocInfo creatorOnly{};
  creatorOnly.creator = L"app";
  r.doc.doc_info = &creatorOnly;
  EXPECT_THROW(r.Build(), InvalidValueException);
  EXPECT_EQ("Doc_0/Document.xml", Records({L"a"}, {{}}).Build()->GetDocBodies()[0]->GetDocRoot().GetPath());
}

TEST(Internals, OutlineActionsNeedABuiltTargetPage) {
  Records r({L"a.jpg", L"b.jpg"}, {{}, {}});
  // The build has to come before FillOutlines, because the actions refer to pages by the
  // identifiers that building assigns.
  auto ofd = r.Build();
  LibOfdActionClick good{L"Fit", 1, LibOfdNewRect(1, 2, 3, 4), 1.5};
  // With two pages only the indexes 0 and 1 are valid. An action aimed at -1 or 2, or one with a
  // null type, is dropped, while its outline entry remains.
  LibOfdActionClick negative{L"Fit", -1, {}, 0};
  LibOfdActionClick past{L"Fit", 2, {}, 0};
  LibOfdActionClick untyped{nullptr, 0, {}, 0};
  // Declared from the innermost level outwards, since each entry points to the array of its
  // children.
  LibOfdOutline grandchildren[] = {{L"c", true, nullptr, 0, nullptr}};
  LibOfdOutline children[] = {{L"b1", true, grandchildren, 1, &negative}, {L"b2", false, nullptr, 0, &past}};
  LibOfdOutline top[] = {{L"a", true, children, 2, &good}, {L"d", true, nullptr, 0, &untyped}};
  r.doc.outline_data = top;
  r.doc.outline_data_num = 2;
  FillOutlines(ofd->GetDocuments()[0], &r.doc);
  FillOutlines(ofd->GetDocuments()[0], &r.doc);  // a second call appends
  auto& list = ofd->GetDocuments()[0]->GetOutlines()->GetOutlineElem();
  // Two top entries added by two calls make four.
  ASSERT_EQ(4u, list.size());
  ASSERT_EQ(1u, list[0]->GetActions().size());
  // The cast is unchecked and relies on the action being a goto, the kind made from a click record
  // here.
  auto go = std::static_pointer_cast<CT_Action_Act_Goto>(list[0]->GetActions()[0]->GetAct());
  EXPECT_EQ("CLICK", list[0]->GetActions()[0]->GetEvent());
  EXPECT_EQ(r.pages[1].page_id, go->Dest.GetPageId().GetRefID());
  // The rectangle is given as x, y, width and height, the destination as edges: right is 1 + 3 = 4
  // and bottom is 2 + 4 = 6.
  EXPECT_EQ(4, go->Dest.GetRight());
  EXPECT_EQ(6, go->Dest.GetBottom());
  EXPECT_EQ(1.5, go->Dest.GetZoom());
  EXPECT_TRUE(list[0]->GetOutlineElem()[0]->GetActions().empty());
  EXPECT_TRUE(list[0]->GetOutlineElem()[1]->GetActions().empty());
  EXPECT_FALSE(list[0]->GetOutlineElem()[1]->GetExpanded());
  EXPECT_EQ("c", list[0]->GetOutlineElem()[0]->GetOutlineElem()[0]->GetTitle());
  EXPECT_TRUE(list[1]->GetActions().empty());
  // Type names are matched with case. Unlike a null type, which only loses the action, an unknown
  // one such as "fit" throws.
  LibOfdActionClick badType{L"fit", 0, {}, 0};
  LibOfdOutline bad[] = {{L"x", true, nullptr, 0, &badType}};
  r.doc.outline_data = bad;
  r.doc.outline_data_num = 1;
  EXPECT_THROW(FillOutlines(ofd->GetDocuments()[0], &r.doc), InvalidValueException);
  // The list is a reference into the model, so this shows that the failed call appended nothing.
  EXPECT_EQ(4u, list.size());
}

TEST(Internals, Helpers) {
  // The caller owns the copy and frees it with delete[]. An empty text still gets an array holding
  // its terminator, not a null pointer.
  char* empty = NewCharCopy("");
  EXPECT_EQ('\0', empty[0]);
  delete[] empty;
  char* copy = NewCharCopy("abc");
  EXPECT_STREQ("abc", copy);
  delete[] copy;
  EXPECT_EQ(32u, GetUUID().size());
}

}  // namespace
