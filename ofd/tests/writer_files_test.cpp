// The writer's files in the package folder, the temporary folder and the zip packing.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "libofd.h"
#include "libofd/exception.h"
#include "libofd/libofd_inernals.h"
#include "libofd/ofd_writer.h"
#include "ofd_test_util.h"

using namespace libofd;
using ofdtest::Exists;
using ofdtest::ReadFile;
using ofdtest::TempDir;

namespace {

// A model with one document whose parts each test adjusts.
struct Model {
  // The parts are shared pointers: doc also sits in ofd's document list, so what a test changes
  // through m.doc reaches the writer, which is given only ofd.
  std::shared_ptr<OFD> ofd = std::make_shared<OFD>();
  std::shared_ptr<Document> doc = std::make_shared<Document>();
  std::shared_ptr<ID_Table> table = std::make_shared<ID_Table>();

  // Leaves the page list out; a test that wants a complete document adds one with SetPages.
  Model() {
    ofd->SetDocType("OFD");
    ofd->SetOfdVersion("1.0");
    auto body = std::make_shared<DocBody>();
    body->SetDocRoot("Doc_0/Document.xml");
    auto info = std::make_shared<CT_DocInfo>();
    info->SetDocID("abc");
    body->SetDocInfo(info);
    // The body and the document go in together, both at index 0, so the root path
    // Doc_0/Document.xml in the body names the file of this document.
    ofd->GetDocBodies().push_back(body);
    ofd->GetDocuments().push_back(doc);
    doc->SetIdTable(table);
    auto common = std::make_shared<CT_CommonData>();
    common->SetMaxUnitID(0);
    auto area = std::make_shared<CT_PageArea>();
    // An A4 page in millimetres. The writer prints coordinates with six decimals, so 210 appears
    // as 210.000000 in the expected text.
    area->SetPhysicalBox(0, 0, 210, 297);
    common->SetPageArea(area);
    doc->SetCommonData(common);
  }
};

TEST(WriterFiles, RootWithATrailingSlashWritesTheSameFiles) {
  TempDir dir;
  Model m;
  m.doc->SetPages(std::make_shared<CT_Pages>());
  // The extra slash must neither change the XML nor move the files, which are read back below
  // through the path without it.
  OFDWriter(m.ofd, dir.path() + "/").WriteOfd();
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:OFD xmlns:ofd=\"http://www.ofdspec.org/2016\" DocType=\"OFD\" "
            "Version=\"1.0\"><ofd:DocBody><ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot><ofd:DocInfo><ofd:DocID>abc"
            "</ofd:DocID></ofd:DocInfo></ofd:DocBody></ofd:OFD>",
            ReadFile(dir.File("OFD.xml")));
  // An empty page list is still written; no page file follows.
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:Document xmlns:ofd=\"http://www.ofdspec.org/2016\">"
            "<ofd:CommonData><ofd:MaxUnitID>0</ofd:MaxUnitID><ofd:PageArea><ofd:PhysicalBox>0.000000 0.000000 "
            "210.000000 297.000000</ofd:PhysicalBox></ofd:PageArea></ofd:CommonData><ofd:Pages/></ofd:Document>",
            ReadFile(dir.File("Doc_0/Document.xml")));
  EXPECT_FALSE(Exists(dir.File("Doc_0/Pages")));
  // No WriteOfd call is needed here: an empty root folder is already refused by the constructor.
  EXPECT_THROW(OFDWriter(m.ofd, ""), WritingException);
}

TEST(WriterFiles, ResourceFilesThatAreNotWrittenAreNotListed) {
  // An image-only document has no fonts: its public resource file is neither written nor named.
  TempDir dir;
  Model m;
  m.doc->SetPages(std::make_shared<CT_Pages>());
  // These two lists only name the resource files, while the document's own resource lists hold
  // their contents. Both names are given, but only DocumentRes gets a Res below, so the PublicRes
  // name has nothing behind it.
  m.doc->GetCommonData()->GetPublicRes().push_back(ST_Loc("PublicRes.xml"));
  m.doc->GetCommonData()->GetDocumentRes().push_back(ST_Loc("DocumentRes.xml"));
  auto res = std::make_shared<Res>();
  res->SetBaseLoc("Res");
  m.doc->GetDocumentRes().push_back(res);
  OFDWriter(m.ofd, dir.path()).WriteOfd();
  const std::string doc = ReadFile(dir.File("Doc_0/Document.xml"));
  EXPECT_EQ(std::string::npos, doc.find("PublicRes"));
  // The name that does have a resource must survive, so leaving out the other one cannot be done
  // by dropping the whole list.
  EXPECT_NE(std::string::npos, doc.find("<ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes>"));
  EXPECT_FALSE(Exists(dir.File("Doc_0/PublicRes.xml")));
  EXPECT_TRUE(Exists(dir.File("Doc_0/DocumentRes.xml")));
}

TEST(WriterFiles, MissingPartsPrintAndWritingGoesOn) {
  TempDir dir;
  Model m;
  m.doc->GetOutlines();  // none
  auto bare = std::make_shared<Document>();
  // From here m.doc is no longer part of the model; the writer sees a document with neither common
  // data nor pages.
  m.ofd->GetDocuments()[0] = bare;
  // An outline list without entries leaves no trace: the document expected below is a single
  // self-closed element.
  bare->SetOutlines(std::make_shared<CT_Outlines>());
  // Capturing has to start before the write, and GetCapturedStderr ends it. The exact comparison
  // also fixes the order of the messages, CommonData before Pages.
  testing::internal::CaptureStderr();
  OFDWriter(m.ofd, dir.path()).WriteOfd();
  EXPECT_EQ("Document类型数据缺少必要的成员CommonData\nDocument类型数据缺少必要的成员Pages\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:Document xmlns:ofd=\"http://www.ofdspec.org/2016\"/>",
            ReadFile(dir.File("Doc_0/Document.xml")));
  auto noInfo = std::make_shared<OFD>(*m.ofd);
  // This body has no DocInfo at all, yet the message names DocID as the missing member of DocInfo.
  // Unlike the missing document parts above, this stops the write with an exception.
  noInfo->GetDocBodies()[0] = std::make_shared<DocBody>();
  try {
    OFDWriter(noInfo, dir.path()).RewriteOfdXml();
    // Reached only when nothing was thrown. The try block is used instead of EXPECT_THROW because
    // the message is checked as well.
    FAIL();
  } catch (WritingException& e) {
    EXPECT_STREQ("DocInfo类型数据缺少必要的成员DocID", e.what());
  }
}

TEST(WriterFiles, PageFileAndEmptyLayers) {
  TempDir dir;
  Model m;
  m.doc->SetPages(std::make_shared<CT_Pages>());
  auto page = std::make_shared<Page>();
  // IDs are drawn from the table in call order: the page takes 1, which Document.xml must show,
  // and the layer draws its own afterwards.
  SetNextID(page, m.table);
  // The location is relative to the document's folder, so the file lands in
  // Doc_0/Pages/Page_0/Content.xml, while Document.xml repeats the path as given here.
  page->SetBaseLoc("Pages/Page_0/Content.xml");
  page->GetPageResLocations().push_back(ST_Loc("PageRes.xml"));
  auto area = std::make_shared<CT_PageArea>();
  area->SetPhysicalBox(0, 0, 1, 2);
  page->SetArea(area);
  // A layer without objects is left out of the page file although it has an ID; what remains is an
  // empty Content element.
  auto empty = std::make_shared<CT_Layer>();
  SetNextID(empty, m.table);
  page->GetContent().push_back(empty);
  m.doc->GetPages()->GetPages().push_back(page);
  OFDWriter(m.ofd, dir.path()).WriteOfd();
  // Area comes before PageRes in the file even though the test sets them the other way round: the
  // writer, not the order of the calls, decides the sequence.
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Area>"
            "<ofd:PhysicalBox>0.000000 0.000000 1.000000 2.000000</ofd:PhysicalBox></ofd:Area><ofd:PageRes>PageRes.xml"
            "</ofd:PageRes><ofd:Content/></ofd:Page>",
            ReadFile(dir.File("Doc_0/Pages/Page_0/Content.xml")));
  EXPECT_NE(std::string::npos, ReadFile(dir.File("Doc_0/Document.xml"))
                                   .find("<ofd:Pages><ofd:Page ID=\"1\" BaseLoc=\"Pages/Page_0/Content.xml\"/></ofd:Pages>"));
}

TEST(WriterFiles, MediaEntriesNeverOverwriteEachOther) {
  TempDir dir;
  ofdtest::WriteFile(dir.File("a.jpg"), "first image");
  ofdtest::WriteFile(dir.File("b.jpg"), "second image");
  Model m;
  m.doc->SetPages(std::make_shared<CT_Pages>());
  // Two resources with the same base folder and the same media file name, differing only in their
  // source. Both would land in Res/image_1.jpg, so the second one has to give way.
  for (const char* source : {"a.jpg", "b.jpg"}) {
    auto res = std::make_shared<Res>();
    res->SetBaseLoc("Res");
    auto media = std::make_shared<CT_MultiMedia>();
    SetNextID(media, m.table);
    media->SetType("Image");
    media->SetMediaFile("image_1.jpg");
    media->SetMediaFileSourcePath(dir.File(source));
    res->GetMultiMedia().push_back(media);
    m.doc->GetDocumentRes().push_back(res);
  }
  const std::string out = dir.File("pkg");
  OFDWriter(m.ofd, out).WriteOfd();
  EXPECT_EQ("first image", ReadFile(out + "/Doc_0/Res/image_1.jpg"));
  // The second file gets its number before the extension, image_1_2.jpg, so its type stays
  // recognisable.
  EXPECT_EQ("second image", ReadFile(out + "/Doc_0/Res/image_1_2.jpg"));
  EXPECT_NE(std::string::npos, ReadFile(out + "/Doc_0/DocumentRes.xml").find("<ofd:MediaFile>image_1.jpg</ofd:MediaFile>"));
  // The entry in the XML must follow the renamed file, or the second image would show the first
  // one's picture. Each Res gets a file of its own, the second being DocumentRes_1.xml.
  EXPECT_NE(std::string::npos, ReadFile(out + "/Doc_0/DocumentRes_1.xml").find("<ofd:MediaFile>image_1_2.jpg</ofd:MediaFile>"));
  // The test put no resource names into the common data, so this entry comes from the writer
  // itself.
  EXPECT_NE(std::string::npos, ReadFile(out + "/Doc_0/Document.xml").find("<ofd:DocumentRes>DocumentRes_1.xml</ofd:DocumentRes>"));
  // A source that is missing ends the write with the file-system error.
  m.doc->GetDocumentRes()[0]->GetMultiMedia()[0]->SetMediaFileSourcePath(dir.File("gone.jpg"));
  // The error is Boost's own type, not WritingException, so a caller that wants to handle every
  // failed write has to catch both.
  EXPECT_THROW(OFDWriter(m.ofd, out).WriteOfd(), boost::filesystem::filesystem_error);
}

TEST(WriterFiles, TemporaryFolderNamesAndExclusiveCreation) {
  // With false as the second argument only the name is built and no folder made. An empty parent
  // adds no leading slash, and a parent that ends in a slash gets no second one.
  EXPECT_EQ(".tmpofd_x", OFDWriter::GetTempDirName("", false, ".tmpofd_", "x"));
  EXPECT_EQ("a/.tmpofd_x", OFDWriter::GetTempDirName("a", false, ".tmpofd_", "x"));
  EXPECT_EQ("a/.tmpofd_x", OFDWriter::GetTempDirName("a/", false, ".tmpofd_", "x"));
  TempDir dir;
  const std::string made = OFDWriter::GetTempDirName(dir.path(), true, ".tmpofd_", "y");
  // Missing parents are created first, as for the package's own files.
  EXPECT_EQ(dir.File("new/.tmpofd_z"), OFDWriter::GetTempDirName(dir.File("new"), true, ".tmpofd_", "z"));
  EXPECT_TRUE(Exists(dir.File("new/.tmpofd_z")));
  // The marker file shows whether later calls touch the contents of the existing folder.
  ofdtest::WriteFile(made + "/keep", "mine");
  // Somebody else's folder of the same name is an error and stays as it is.
  EXPECT_THROW(OFDWriter::GetTempDirName(dir.path(), true, ".tmpofd_", "y"), WritingException);
  EXPECT_EQ("mine", ReadFile(made + "/keep"));
  // The flag decides what happens to a folder that exists: false keeps its contents, true empties
  // it.
  OFDWriter::MakePath(made, false);
  EXPECT_EQ("mine", ReadFile(made + "/keep"));
  OFDWriter::MakePath(made, true);
  EXPECT_FALSE(Exists(made + "/keep"));
  EXPECT_THROW(OFDWriter::MakePath("", false), WritingException);
  // Removing a path that does not exist must pass quietly, since an exception here would fail the
  // test.
  OFDWriter::RemoveFiles(dir.File("never"));
  EXPECT_EQ("a/b", OFDWriter::GetParentPath("a/b/c.xml"));
  EXPECT_EQ("", OFDWriter::GetParentPath("c.xml"));
  EXPECT_EQ("b.png", OFDWriter::GetFilename("a/b.png"));
  EXPECT_EQ(".png", OFDWriter::GetFilenameExtension("a/b.png"));
  EXPECT_EQ("", OFDWriter::GetFilenameExtension("a/b"));
  // Only the extension is cut off; the folder part stays, unlike with GetFilename.
  EXPECT_EQ("a/b", OFDWriter::GetFilenameWithoutExtension("a/b.png"));
}

TEST(WriterFiles, ZipHoldsExactlyTheFolder) {
  TempDir dir;
  // The source folder has a temporary name on purpose, so that the check for .tmpofd below shows
  // whether its own name leaks into the entries.
  const std::string src = dir.File(".tmpofd_src");
  OFDWriter::MakePath(src + "/Doc_0/Res", false);
  ofdtest::WriteFile(src + "/Doc_0/Res/image_1.jpg", "jpeg");
  ofdtest::WriteFile(src + "/OFD.xml", "<x/>");
  const std::string target = dir.File("out.ofd");
  // The target already exists and is not a zip, so packing has to replace it rather than add to
  // it.
  ofdtest::WriteFile(target, "old");
  OFDWriter::ZipToFile(src, target);
  std::string names;
  ASSERT_EQ(0, ofdtest::Run("zipinfo -1 '" + target + "'", &names));
  // Position 0 means OFD.xml is the first entry, although it was written to the folder after the
  // image.
  EXPECT_EQ(0u, names.find("OFD.xml\n"));
  // Folders get entries of their own, ending in a slash.
  EXPECT_NE(std::string::npos, names.find("Doc_0/\n"));
  EXPECT_NE(std::string::npos, names.find("Doc_0/Res/image_1.jpg\n"));
  EXPECT_EQ(std::string::npos, names.find(".tmpofd"));
  // No entry may start with a slash. The search covers the second line onwards; the first is
  // already known to be OFD.xml.
  EXPECT_EQ(std::string::npos, names.find("\n/"));
  // A second package to the same target holds only its own entries.
  boost::filesystem::remove_all(src + "/Doc_0");
  OFDWriter::ZipToFile(src, target);
  ASSERT_EQ(0, ofdtest::Run("zipinfo -1 '" + target + "'", &names));
  EXPECT_EQ("OFD.xml\n", names);
  // An empty folder makes no package, and the old one stays.
  const std::string empty = dir.File("empty");
  OFDWriter::MakePath(empty, false);
  EXPECT_THROW(OFDWriter::ZipToFile(empty, target), WritingException);
  ASSERT_EQ(0, ofdtest::Run("zipinfo -1 '" + target + "'", &names));
  EXPECT_EQ("OFD.xml\n", names);
  // The exact listing also shows that neither the successful packings nor the refused one left a
  // temporary file beside the target.
  EXPECT_EQ((std::vector<std::string>{".tmpofd_src", "empty", "out.ofd"}), ofdtest::ListDir(dir.path()));
}

// The temporary folders' paths are plain ASCII.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The flat interface packs the page files from memory; the package must hold the same entries
// with the same bytes as the one packed from the page files on disk.
TEST(WriterFiles, PagesPackedFromMemoryMatchThePagesOnDisk) {
  TempDir dir;
  ofdtest::MakeJpeg(dir.File("p0.jpg"), 24, 16, 0);
  ofdtest::MakeJpeg(dir.File("p1.jpg"), 24, 16, 1);
  // The page records below keep only pointers into these strings and into runs, so both must stay
  // alive and unchanged until the model has been filled.
  const std::wstring images[] = {Wide(dir.File("p0.jpg")), Wide(dir.File("p1.jpg"))};
  std::vector<LibOfdTextData> runs = {
      {L"扫描 Scan <1> & \"2\"", LibOfdNewRect(10, 20, 100, 12), nullptr, LibOfdNewColorRGBA(0, 0, 0, 255)},
      {L"x", LibOfdNewRect(1, 2, 3, 4), L"KaiTi", LibOfdNewColorRGBA(0, 0, 0, 255)}};
  std::vector<LibOfdPageData> pages(3);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    pages[i].size = LibOfdNewSize(210, 297);
    // Pages 0 and 2 share the first image and page 1 has the second. Page 1 also carries no text,
    // so pages with and without a text layer are both compared.
    pages[i].image_path = images[i % 2].c_str();
    pages[i].text_data = i == 1 ? nullptr : runs.data();
    pages[i].text_data_num = i == 1 ? 0 : static_cast<long>(runs.size());
    pages[i].page_id = -1;
  }
  LibOfdMakeOfdOpt opt{2};
  LibOfdDocData data{};
  data.page_data = pages.data();
  data.page_data_num = static_cast<long>(pages.size());
  data.opt = &opt;
  auto ofd = std::make_shared<OFD>();
  FillBaseData(ofd, &data);
  FillDocumentsData(ofd, &data);

  const std::string onDisk = dir.File("disk"), inMemory = dir.File("memory");
  OFDWriter::MakePath(onDisk, false);
  OFDWriter::MakePath(inMemory, false);
  // The same model is written twice, so a difference between the packages points to the writing or
  // packing of the pages and not to the input.
  OFDWriter(ofd, onDisk).WriteOfd();
  OFDWriter::ZipToFile(onDisk, dir.File("disk.ofd"));
  // This overload hands the page files back in parts, in page order, and puts the remaining files
  // in the folder. ZipToFile then needs both to make a complete package.
  PackageParts parts;
  OFDWriter(ofd, inMemory).WriteOfd(parts);
  // An assertion rather than an expectation, because parts[2] and parts[0] are read afterwards.
  ASSERT_EQ(3u, parts.size());
  EXPECT_EQ("Doc_0/Pages/Page_2/Content.xml", parts[2].name);
  EXPECT_FALSE(Exists(inMemory + "/Doc_0/Pages"));
  OFDWriter::ZipToFile(inMemory, dir.File("memory.ofd"), parts);

  std::string diskNames, memoryNames;
  // The names are sorted because only the set of entries has to agree, not their order in the
  // package.
  ASSERT_EQ(0, ofdtest::Run("zipinfo -1 '" + dir.File("disk.ofd") + "' | sort", &diskNames));
  ASSERT_EQ(0, ofdtest::Run("zipinfo -1 '" + dir.File("memory.ofd") + "' | sort", &memoryNames));
  EXPECT_EQ(diskNames, memoryNames);
  // The Pages folders do not exist on disk here, so their entries have to be made from the names
  // of the parts.
  EXPECT_NE(std::string::npos, memoryNames.find("Doc_0/Pages/\nDoc_0/Pages/Page_0/\nDoc_0/Pages/Page_0/Content.xml\n"));
  ASSERT_EQ(0, ofdtest::Run("unzip -tq '" + dir.File("memory.ofd") + "' >/dev/null"));
  for (const std::string name : {"OFD.xml", "Doc_0/Document.xml", "Doc_0/Pages/Page_0/Content.xml",
                                 "Doc_0/Pages/Page_1/Content.xml", "Doc_0/Pages/Page_2/Content.xml", "Doc_0/PublicRes.xml",
                                 "Doc_0/DocumentRes.xml", "Doc_0/Res/image_1.jpg", "Doc_0/Res/image_2.jpg"}) {
    std::string fromDisk, fromMemory;
    ASSERT_EQ(0, ofdtest::Run("unzip -p '" + dir.File("disk.ofd") + "' '" + name + "'", &fromDisk)) << name;
    ASSERT_EQ(0, ofdtest::Run("unzip -p '" + dir.File("memory.ofd") + "' '" + name + "'", &fromMemory)) << name;
    // Two empty outputs would compare equal, so the content must be there as well.
    EXPECT_FALSE(fromMemory.empty()) << name;
    EXPECT_EQ(fromDisk, fromMemory) << name;
  }
  EXPECT_EQ(ReadFile(onDisk + "/Doc_0/Pages/Page_0/Content.xml"), parts[0].bytes);
}

}  // namespace
