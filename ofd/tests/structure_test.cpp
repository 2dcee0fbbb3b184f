// Document structure classes: refusing setters, copies, and a 3-page model's identifiers.
#include <gtest/gtest.h>

#include <set>

#include "libofd/OFD.h"
#include "libofd/exception.h"
#include "ofd_test_util.h"

using namespace libofd;
using ofdtest::ThrownWhat;

namespace {

// The refused values are of two kinds, empty texts and null pointers. An empty text is reported as
// "null", and a null pointer is named as such in the texts of DocBody and Document.
TEST(Structure, RefusingSettersAndTheirTexts) {
  OFD ofd;
  EXPECT_EQ("Invalid Value in Version in OFD: null", ThrownWhat([&] { ofd.SetOfdVersion(""); }));
  EXPECT_EQ("Invalid Value in DocType in OFD: null", ThrownWhat([&] { ofd.SetDocType(""); }));
  DocBody body;
  EXPECT_EQ(nullptr, body.GetDocInfo());
  EXPECT_EQ("Invalid Value in DocInfo in DocBody: null pointer", ThrownWhat([&] { body.SetDocInfo(nullptr); }));
  // The pointer is still null after the refused call, as it was before it.
  EXPECT_EQ(nullptr, body.GetDocInfo());
  // The root goes through a location value, which drops one trailing slash, so "Doc_0/" is read
  // back as "Doc_0".
  body.SetDocRoot("Doc_0/");
  EXPECT_EQ("Doc_0", body.GetDocRoot().GetPath());
  Document doc;
  EXPECT_EQ("Invalid Value in CommonData in Document: null pointer", ThrownWhat([&] { doc.SetCommonData(nullptr); }));
  EXPECT_EQ("Invalid Value in Pages in Document: null pointer", ThrownWhat([&] { doc.SetPages(nullptr); }));
  EXPECT_EQ("新建Document对象ID_Table不可为空！！", ThrownWhat([&] { doc.SetIdTable(nullptr); }));
  // Outlines are optional: null is accepted and clears them. A real object is set first, because a
  // new document might hold null anyway and the check would then prove nothing. The area of a page
  // is tested the same way below.
  doc.SetOutlines(std::make_shared<CT_Outlines>());
  doc.SetOutlines(nullptr);
  EXPECT_EQ(nullptr, doc.GetOutlines());
  Page page;
  page.SetArea(std::make_shared<CT_PageArea>());
  page.SetArea(nullptr);
  EXPECT_EQ(nullptr, page.GetArea());
}

TEST(Structure, CommonDataChecks) {
  CT_CommonData data;
  // Zero is accepted as the largest identifier and gives a non-null value, since null is a flag of
  // its own and not the number 0. Only below zero does the setter throw.
  data.SetMaxUnitID(0);
  EXPECT_FALSE(data.GetMaxUnitID().IsNull());
  EXPECT_EQ("Invalid Value in MaxUnitID in CT_CommonData: -1", ThrownWhat([&] { data.SetMaxUnitID(-1); }));
  EXPECT_EQ("Invalid Value in PageArea in CT_CommonData: null pointer", ThrownWhat([&] { data.SetPageArea(nullptr); }));
  auto table = std::make_shared<ID_Table>();
  // The refused reference leaves DefaultCS null, so nothing is stored before the lookup in the
  // table succeeds.
  EXPECT_EQ("Unregistered ID in DefaultCS in CT_CommonData: 4", ThrownWhat([&] { data.SetDefaultCS(4, table); }));
  EXPECT_TRUE(data.GetDefaultCS().IsNull());
  auto page = std::make_shared<Page>();
  // Registering a page under 4 is enough to make the earlier refused reference to 4 pass.
  page->SetID(ST_ID(4), table);
  data.SetDefaultCS(4, table);  // any registered object is accepted
  EXPECT_EQ(4, data.GetDefaultCS().GetRefID());
}

TEST(Structure, DocInfoConstructionAndCopy) {
  CT_DocInfo empty;
  EXPECT_EQ("", empty.GetDocID());
  EXPECT_EQ("Invalid Value in DocID in CT_DocInfo: null pointer", ThrownWhat([&] { empty.SetDocID(""); }));
  // The arguments are passed by position and eleven of them are texts, so two swapped ones would
  // still compile. The checks after the copy pick out the first, second, ninth and eleventh.
  CT_DocInfo full("id", "T", "A", "S", "Ab", "c", "m", "u", "cover/", "cr", "1.0", {{"k", "v"}});
  CT_DocInfo target;
  // The target gets its own custom entry before the copy. The copy carries over the plain fields
  // but not this list, so "mine" is still the only entry afterwards and "k" from the source does
  // not appear.
  target.SetCustomDatas({{"mine", "x"}});
  target.copy(full);
  EXPECT_EQ("id", target.GetDocID());
  EXPECT_EQ("T", target.GetTitle());
  EXPECT_EQ("cover", target.GetCover().GetPath());
  EXPECT_EQ("1.0", target.GetCreatorVersion());
  ASSERT_EQ(1u, target.GetCustomDatas().size());
  EXPECT_EQ("mine", target.GetCustomDatas()[0][0]);
}

// Each box has its own null flag, so setting the physical one leaves the other three unset.
TEST(Structure, PageAreaBoxes) {
  CT_PageArea area;
  area.SetPhysicalBox(0, 0, 210, 297);
  EXPECT_FALSE(area.GetPhysicalBox().IsNull());
  EXPECT_TRUE(area.GetApplicationBox().IsNull());
  EXPECT_TRUE(area.GetContentBox().IsNull());
  EXPECT_TRUE(area.GetBleedBox().IsNull());
}

TEST(Structure, ThreePageModelHasUniqueIdentifiers) {
  auto table = std::make_shared<ID_Table>();
  auto doc = std::make_shared<Document>();
  doc->SetIdTable(table);
  doc->SetPages(std::make_shared<CT_Pages>());
  // The set drops duplicates, so a repeated identifier would show up as a size below 12. It is
  // also sorted, which lets begin and rbegin give the smallest and the largest.
  std::set<long> ids;
  for (int p = 0; p < 3; ++p) {
    auto page = std::make_shared<Page>();
    doc->GetPages()->GetPages().push_back(page);
    // The page, the layer and the texts all draw their identifiers from the one table, which is
    // what keeps them unique across object types and pages.
    SetNextID(page, table);
    auto layer = std::make_shared<CT_Layer>();
    page->GetContent().push_back(layer);
    SetNextID(layer, table);
    for (int t = 0; t < 2; ++t) {
      auto text = std::make_shared<CT_Text>();
      layer->GetTextObject().push_back(text);
      SetNextID(text, table);
    }
    for (const auto& l : page->GetContent()) {
      ids.insert(l->GetID().GetID());
      for (const auto& t : l->GetTextObject()) ids.insert(t->GetID().GetID());
    }
    ids.insert(page->GetID().GetID());
  }
  // Each page contributes itself, one layer and two texts, that is 4 identifiers, and 3 x 4 = 12.
  EXPECT_EQ(12u, ids.size());
  EXPECT_EQ(12u, table->size());
  // Twelve different whole numbers with 1 as the smallest and 12 as the largest leave no gaps, so
  // 5, used below, is surely taken.
  EXPECT_EQ(1, *ids.begin());
  EXPECT_EQ(12, *ids.rbegin());
  // A second registration of a taken identifier is refused and changes nothing.
  auto extra = std::make_shared<Page>();
  EXPECT_THROW(extra->SetID(ST_ID(5), table), InvalidIDException);
  EXPECT_EQ(12u, table->size());
}

}  // namespace
