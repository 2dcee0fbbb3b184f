// The package reader and the parser on small packages built in the test.
#include <gtest/gtest.h>
#include <zip.h>

#include <boost/lexical_cast.hpp>

#include "libofd/exception.h"
#include "libofd/ofd_package.h"
#include "libofd/ofd_parser.h"
#include "ofd_test_util.h"

using namespace libofd;
using ofdtest::TempDir;

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// Writes the parts in the given order, replacing any archive at that path. The sources only borrow
// the part strings (last argument 0) and libzip reads them in zip_close, so parts must stay alive
// until then.
std::string MakeZip(const std::string& path, const Parts& parts) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& part : parts) {
    zip_source_t* s = zip_source_buffer(z, part.second.data(), part.second.size(), 0);
    zip_file_add(z, part.first.c_str(), s, 0);
  }
  zip_close(z);
  return path;
}

// Has to be defined above kContent, which is built from it when the file's globals are initialised
// in order. The leading space lets it follow an element name directly.
const std::string kNs = " xmlns:ofd=\"http://www.ofdspec.org/2016\"";

// The attributes text must begin with a space, because it is joined straight after the namespace.
std::string Ofd(const std::string& attributes, const std::string& docRoot = "Doc_0/Document.xml") {
  return "<ofd:OFD" + kNs + attributes + "><ofd:DocBody><ofd:DocInfo><ofd:DocID>d</ofd:DocID><ofd:Title>T&amp;</ofd:Title>"
         "</ofd:DocInfo><ofd:DocRoot>" + docRoot + "</ofd:DocRoot></ofd:DocBody></ofd:OFD>";
}

std::string Doc(const std::string& pages, const std::string& res = "<ofd:PublicRes>PublicRes.xml</ofd:PublicRes>"
                                                                   "<ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes>") {
  return "<ofd:Document" + kNs + "><ofd:CommonData><ofd:MaxUnitID>9</ofd:MaxUnitID><ofd:PageArea><ofd:PhysicalBox>0 0 1 1"
         "</ofd:PhysicalBox><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox></ofd:PageArea>" + res + "</ofd:CommonData>" +
         pages + "</ofd:Document>";
}

// The file name is relative to the BaseLoc "Res", so public.jpg in a resource part of Doc_0 is
// found at Doc_0/Res/public.jpg.
std::string Res(long id, const std::string& file) {
  return "<ofd:Res" + kNs + " BaseLoc=\"Res\"><ofd:MultiMedias><ofd:MultiMedia ID=\"" + std::to_string(id) +
         "\" Type=\"Image\"><ofd:MediaFile>" + file + "</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>"
         "<ofd:Fonts><ofd:Font ID=\"50\" FontName=\"simsun\"/></ofd:Fonts></ofd:Res>";
}

// The first layer lacks an ID and the second has an unknown type. The second puts a text object
// between two images, the latter of which has no ResourceID, so one page covers both what is
// dropped and what is kept.
const std::string kContent = "<ofd:Page" + kNs + "><ofd:Content>"
    "<ofd:Layer Type=\"Body\"><ofd:ImageObject ID=\"1\" ResourceID=\"7\"/></ofd:Layer>"
    "<ofd:Layer ID=\"3\" Type=\"Whatever\"><ofd:ImageObject ID=\"4\" ResourceID=\"7\" Boundary=\"0 0 210 297\"/>"
    "<ofd:TextObject ID=\"5\"/><ofd:ImageObject ID=\"6\"/></ofd:Layer></ofd:Content></ofd:Page>";

// Tests patch these parts by position: index 0 is OFD.xml and index 1 is Document.xml, so the
// order must stay. Both resource parts use ID 7 on purpose, to show which one wins.
Parts Standard(const std::string& pages) {
  return {{"OFD.xml", Ofd(" DocType=\"OFD\" Version=\"1.0\"")},
          {"Doc_0/Document.xml", Doc(pages)},
          {"Doc_0/PublicRes.xml", Res(7, "public.jpg")},
          {"Doc_0/DocumentRes.xml", Res(7, "document.jpg")},
          {"Doc_0/Pages/Page_0/Content.xml", kContent},
          {"Doc_0/Res/public.jpg", "JPEG"}};
}

TEST(Package, LoadListsAndReads) {
  TempDir dir;
  OFDPackage pkg;
  // Captured to check that a missing package fails without printing anything.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(pkg.Load(dir.File("missing.ofd")));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_FALSE(pkg.is_loaded());
  EXPECT_EQ("", pkg.filename());
  // The explicit length 5 keeps the zero byte inside the string; a plain literal would end at it.
  const std::string a = MakeZip(dir.File("a.zip"), {{"x.xml", std::string("ab\0cd", 5)}, {"empty", ""},
                                                   {"big", std::string(10000, 'z')}});
  const std::string b = MakeZip(dir.File("b.zip"), {{"only", "1"}});
  ASSERT_TRUE(pkg.Load(a));
  // The text stops at the first zero byte, so five stored bytes come back as two.
  EXPECT_EQ("ab", std::get<0>(pkg.GetFileContent("x.xml")));
  // The flag separates an empty part, which gives true, from an absent one, which gives false with
  // the same empty text.
  EXPECT_EQ(std::make_tuple(std::string(), true), pkg.GetFileContent("empty"));
  testing::internal::CaptureStderr();
  // Part names are matched with case, so X.xml does not find x.xml.
  EXPECT_EQ(std::make_tuple(std::string(), false), pkg.GetFileContent("X.xml"));
  EXPECT_EQ("[ERROR] X.xml is not existed in zip file: " + a + "\n", testing::internal::GetCapturedStderr());
  ofdtest::WriteFile(dir.File("old"), "previous content that is longer");
  // Extract creates the missing folders deep and chain itself.
  ASSERT_TRUE(pkg.Extract("big", dir.File("deep/chain/out")));
  EXPECT_EQ(std::string(10000, 'z'), ofdtest::ReadFile(dir.File("deep/chain/out")));
  // Extracting an empty part over a longer file must leave nothing of the old content.
  ASSERT_TRUE(pkg.Extract("empty", dir.File("old")));
  EXPECT_EQ("", ofdtest::ReadFile(dir.File("old")));
  // Loading again replaces the first package, so x.xml can no longer be found.
  ASSERT_TRUE(pkg.Load(b));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(std::get<1>(pkg.GetFileContent("x.xml")));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ("1", std::get<0>(pkg.GetFileContent("only")));
}

TEST(Parser, ReadsWhatExtractionNeeds) {
  TempDir dir;
  const std::string pages = "<ofd:Pages><ofd:Page ID=\"0\" BaseLoc=\"Pages/Page_0/Content.xml\"/><ofd:Page ID=\"8\"/>"
                            "<ofd:Other/><ofd:Page BaseLoc=\"x\"/></ofd:Pages>";
  OFDParser parser;
  // Asking before anything is loaded gives null rather than failing.
  EXPECT_EQ(nullptr, parser.GetPage(0));
  ASSERT_TRUE(parser.Load(MakeZip(dir.File("p.ofd"), Standard(pages))));
  EXPECT_EQ(1, parser.page_count());  // only the page with both ID and BaseLoc, ID 0 included
  EXPECT_EQ(nullptr, parser.GetPage(1));
  EXPECT_EQ(nullptr, parser.GetPage(-1));
  auto page = parser.GetPage(0);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(page, parser.GetPage(0));  // read once, kept
  ASSERT_EQ(1u, page->GetContent().size());  // the layer without ID is dropped
  auto layer = page->GetContent()[0];
  EXPECT_EQ("Whatever", layer->GetType());
  ASSERT_EQ(2u, layer->GetImageObject().size());  // the text object between them is skipped
  EXPECT_EQ(7, layer->GetImageObject()[0]->GetResourceID().GetRefID());
  EXPECT_EQ(297, layer->GetImageObject()[0]->GetBoundary().GetDeltaY());
  EXPECT_TRUE(layer->GetImageObject()[1]->GetResourceID().IsNull());
  // The same ID in the public and the document resources: the public one is kept.
  EXPECT_EQ("Doc_0/Res/public.jpg", parser.GetRefMedia(7)->GetMediaFile());
  EXPECT_EQ(nullptr, parser.GetRefMedia(8));
  // Closing forgets the resources as well as the archive, so lookup and extraction both fail
  // afterwards.
  parser.Close();
  EXPECT_EQ(nullptr, parser.GetRefMedia(7));
  EXPECT_FALSE(parser.Extract("Doc_0/Res/public.jpg", dir.File("x")));
}

TEST(Parser, DocumentsThatCannotBeReadAreLeftOut) {
  TempDir dir;
  OFDParser parser;
  // Standard("") gives a document with no Pages element at all.
  Parts noPages = Standard("");
  ASSERT_TRUE(parser.Load(MakeZip(dir.File("a.ofd"), noPages)));
  EXPECT_EQ(0, parser.page_count());
  EXPECT_NE(nullptr, parser.GetRefMedia(7));  // its resources were read all the same
  // The namespace is the same but the elements have no ofd: prefix. The package still loads, with
  // no pages, and its missing Version raises no error.
  Parts defaultNs = {{"OFD.xml", "<OFD xmlns=\"http://www.ofdspec.org/2016\"><DocBody/></OFD>"}};
  ASSERT_TRUE(parser.Load(MakeZip(dir.File("b.ofd"), defaultNs)));
  EXPECT_EQ(0, parser.page_count());
  Parts spaced = Standard("<ofd:Pages><ofd:Page ID=\"1\" BaseLoc=\"Pages/Page_0/Content.xml\"/></ofd:Pages>");
  // The spaces around the path are not trimmed, so no part has that name and the document is left
  // out while Load still succeeds. The capture keeps the resulting message out of the test output.
  spaced[0].second = Ofd(" DocType=\"OFD\" Version=\"1.0\"", " Doc_0/Document.xml ");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(parser.Load(MakeZip(dir.File("c.ofd"), spaced)));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(0, parser.page_count());
  Parts notXml = {{"OFD.xml", "<ofd:OFD"}};
  // Broken XML makes Load return false, and the parser is then not loaded even though the packages
  // before it were.
  EXPECT_FALSE(parser.Load(MakeZip(dir.File("d.ofd"), notXml)));
  EXPECT_FALSE(parser.is_loaded());
  Parts noVersion = Standard("");
  // An empty Version, unlike broken XML, throws out of Load instead of making it return false.
  noVersion[0].second = Ofd(" DocType=\"OFD\" Version=\"\"");
  try {
    parser.Load(MakeZip(dir.File("e.ofd"), noVersion));
    FAIL();
  } catch (InvalidValueException& e) {
    EXPECT_STREQ("Invalid Value in Version in OFD: null", e.what());
  }
  Parts badBox = Standard("<ofd:Pages/>");
  // Both Doc calls build the same text, so the offset found in one fits the other. The 11
  // characters of the second box are replaced by one with a letter as its width, and the
  // conversion error leaves Load as a boost exception.
  badBox[1].second = Doc("<ofd:Pages/>").replace(Doc("<ofd:Pages/>").find("0 0 210 297"), 11, "0 0 a 297");
  EXPECT_THROW(parser.Load(MakeZip(dir.File("f.ofd"), badBox)), boost::bad_lexical_cast);
}

TEST(Parser, PageCountComesFromTheDocumentThatServesThePages) {
  TempDir dir;
  Parts two = Standard("<ofd:Pages><ofd:Page ID=\"1\" BaseLoc=\"Pages/Page_0/Content.xml\"/></ofd:Pages>");
  two[0].second = "<ofd:OFD" + kNs + " DocType=\"OFD\" Version=\"1.0\"><ofd:DocBody><ofd:DocRoot>Doc_0/Document.xml"
                  "</ofd:DocRoot></ofd:DocBody><ofd:DocBody><ofd:DocRoot>Doc_1/Document.xml</ofd:DocRoot></ofd:DocBody>"
                  "</ofd:OFD>";
  std::string three;
  // These pages name a part "p" that is not in the package; they are there only to be counted.
  for (int i = 0; i < 3; ++i) three += "<ofd:Page ID=\"" + std::to_string(i + 1) + "\" BaseLoc=\"p\"/>";
  // The second document has three pages and, with an empty res, no resource parts.
  two.push_back({"Doc_1/Document.xml", Doc("<ofd:Pages>" + three + "</ofd:Pages>", "")});
  OFDParser parser;
  ASSERT_TRUE(parser.Load(MakeZip(dir.File("two.ofd"), two)));
  // The first document has one page, so 3 would mean the last document was counted and 4 that both
  // were added up. GetPage must agree with the count: index 0 exists and index 1 does not.
  EXPECT_EQ(1, parser.page_count());
  EXPECT_NE(nullptr, parser.GetPage(0));
  EXPECT_EQ(nullptr, parser.GetPage(1));
}

}  // namespace
