// Writing OFD packages through the flat interface of libofd.so, checked with unzip, zipinfo and xmllint.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <tinyxml2.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "libofd.h"
#include "ofd_test_util.h"

using ofdtest::Exists;
using ofdtest::ListDir;
using ofdtest::ReadFile;

using ofdtest::TempDir;

namespace {

// Widens byte by byte, which is right for ASCII alone: a UTF-8 path with a three-byte character
// would come out as three wrong wide characters.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// One A4 page with a JPEG and the given runs, default options: the record set a scanner hands over.
struct OnePage {
  // Owns the wide path that page.image_path points into, so it has to live as long as the page is
  // used.
  std::wstring image;
  // Owns the runs behind page.text_data. A test may change an element in place and the page sees
  // it, but adding a run here could move the buffer and leave the page with a stale pointer and an
  // old count.
  std::vector<LibOfdTextData> runs;
  LibOfdPageData page{};
  LibOfdMakeOfdOpt opt{2};
  LibOfdDocData doc{};

  // Wires the structs together by raw pointer: doc to page and opt, page to image and runs. A
  // copied OnePage would still point into the object it was copied from, so tests build one in
  // place and then adjust its fields.
  explicit OnePage(const std::string& imagePath) : image(Wide(imagePath)) {
    // The text mixes Chinese characters with <, >, & and quotes, so that both the UTF-8 conversion
    // and the XML escaping have to work for it to be read back unchanged.
    runs.push_back(LibOfdTextData{L"扫描 Scan <1> & \"2\"", LibOfdNewRect(10, 20, 100, 12), nullptr,
                                  LibOfdNewColorRGBA(0, 0, 0, 255)});
    page.size = LibOfdNewSize(210, 297);
    page.image_path = image.c_str();
    page.text_data = runs.data();
    page.text_data_num = static_cast<long>(runs.size());
    // A start value that the writer has to replace: after a successful build the first test
    // expects 1 here.
    page.page_id = -1;
    doc.page_data = &page;
    doc.page_data_num = 1;
    doc.opt = &opt;
  }
};

// The exit status is not looked at, so a failed extraction shows up as a mismatch in whatever the
// caller compares.
std::string Unzipped(const std::string& package, const std::string& entry) {
  std::string out;
  ofdtest::Run("unzip -p '" + package + "' '" + entry + "'", &out);
  return out;
}

// Keeps the names in archive order, duplicates included, because the caller checks which entry
// comes first.
std::vector<std::string> Entries(const std::string& package) {
  std::string out;
  EXPECT_EQ(0, ofdtest::Run("zipinfo -1 '" + package + "'", &out));
  std::vector<std::string> names;
  size_t start = 0;
  // Cuts at each newline and restarts one past it: "a\nb\n" gives "a" and "b". Text after the last
  // newline would be dropped, which is why the loop adds no empty name at the end.
  for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) names.push_back(out.substr(start, nl - start));
  return names;
}

// Looks for leftovers by name pattern rather than for an empty folder, so it also works where the
// target and the source images lie in the same folder.
bool NoTempFolder(const std::string& dir) {
  for (const auto& name : ListDir(dir))
    if (name.rfind(".tmpofd_", 0) == 0 || name.find(".part") != std::string::npos) return false;
  return true;
}

// Collects every ID attribute and reference of an XML part.
void CollectIds(const tinyxml2::XMLElement* e, std::vector<long>& ids, std::set<long>& refs) {
  // Siblings are walked by the loop and children by recursion. A null element ends the loop at
  // once, so a leaf or a missing root needs no check of its own.
  for (; e; e = e->NextSiblingElement()) {
    // IDs go into a vector, which keeps duplicates for the caller to find; references go into a
    // set, since many objects may share one target.
    if (const char* id = e->Attribute("ID")) ids.push_back(std::stol(id));
    for (const char* ref : {"ResourceID", "Font", "PageID"})
      if (const char* v = e->Attribute(ref)) refs.insert(std::stol(v));
    CollectIds(e->FirstChildElement(), ids, refs);
  }
}

TEST(FlatWriter, OnePageMakesAValidPackage) {
  TempDir dir;
  const std::string jpeg = ofdtest::MakeJpeg(dir.File("page.jpg"), 80, 60);
  OnePage data(dir.File("page.jpg"));
  const std::string target = dir.File("out.ofd");
  ASSERT_EQ(0, LibOfdMakeOfd(&data.doc, Wide(target).c_str()));
  // The page was handed over by pointer, and the writer stores the ID it assigned back into the
  // caller's struct.
  EXPECT_EQ(1, data.page.page_id);
  EXPECT_TRUE(NoTempFolder(dir.path()));
  EXPECT_EQ(0, ofdtest::Run("unzip -tq '" + target + "' >/dev/null"));

  std::vector<std::string> entries = Entries(target);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ("OFD.xml", entries[0]);
  const std::set<std::string> names(entries.begin(), entries.end());
  for (const char* expected : {"Doc_0/", "Doc_0/Document.xml", "Doc_0/Pages/Page_0/Content.xml", "Doc_0/PublicRes.xml",
                               "Doc_0/DocumentRes.xml", "Doc_0/Res/image_1.jpg"})
    EXPECT_TRUE(names.count(expected)) << expected;

  std::vector<long> ids;
  std::set<long> refs;
  long maxUnitId = 0;
  for (const auto& name : entries) {
    // The length test comes first because size() - 4 would wrap around for a shorter name and
    // compare() would throw. Folder entries such as "Doc_0/" are skipped here too.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0) continue;
    const std::string xml = Unzipped(target, name);
    // Finding the text at position 0 means that the part starts with it: no byte order mark before
    // the declaration and no line break between it and the root element.
    EXPECT_EQ(0u, xml.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ofd:")) << name;
    EXPECT_NE(std::string::npos, xml.find("xmlns:ofd=\"http://www.ofdspec.org/2016\"")) << name;
    EXPECT_EQ(0, ofdtest::Run("unzip -p '" + target + "' '" + name + "' | xmllint --noout - 2>&1")) << name;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(tinyxml2::XML_SUCCESS, doc.Parse(xml.c_str())) << name;
    // Both collections grow over all parts, so uniqueness and references are checked across the
    // package: an object on the page may refer to a resource declared in another part.
    CollectIds(doc.RootElement(), ids, refs);
    if (name == "Doc_0/Document.xml")
      maxUnitId = std::stol(doc.RootElement()->FirstChildElement("ofd:CommonData")->FirstChildElement("ofd:MaxUnitID")->GetText());
    if (name == "Doc_0/Pages/Page_0/Content.xml") {
      // The text is looked up in the last layer, behind the background layer that holds the image.
      // A missing element on the way gives a null pointer and crashes the test instead of failing
      // it.
      const tinyxml2::XMLElement* code = doc.RootElement()
                                             ->FirstChildElement("ofd:Content")
                                             ->LastChildElement("ofd:Layer")
                                             ->FirstChildElement("ofd:TextObject")
                                             ->FirstChildElement("ofd:TextCode");
      // The parser has already undone the escaping, so the comparison is with the plain text that
      // was passed in.
      EXPECT_STREQ("扫描 Scan <1> & \"2\"", code->GetText());
    }
  }
  // Page, media, image, background and body layers, text and font: seven objects, each ID once.
  std::multiset<long> counted(ids.begin(), ids.end());
  for (long id : counted) EXPECT_EQ(1u, counted.count(id)) << id;
  EXPECT_EQ(7u, counted.size());
  EXPECT_EQ(7, maxUnitId);
  // Together with the checks above this ties MaxUnitID to the IDs in use: seven different ones,
  // none above 7.
  for (long id : ids) EXPECT_LE(id, maxUnitId);
  for (long r : refs) EXPECT_TRUE(counted.count(r)) << r;
  // The image must arrive byte for byte, neither decoded nor compressed again.
  EXPECT_EQ(jpeg, Unzipped(target, "Doc_0/Res/image_1.jpg"));
}

TEST(FlatWriter, NoPagesFailsWithoutLeavingAnything) {
  TempDir dir;
  OnePage data(dir.File("none.jpg"));
  // The page pointer stays valid and just the count is zero, so the count alone has to cause the
  // failure.
  data.doc.page_data_num = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, LibOfdMakeOfd(&data.doc, Wide(dir.File("out.ofd")).c_str()));
  std::string err = testing::internal::GetCapturedStderr();
  // Two lines in this order: the refused pages first, then the close that fails as a result. The
  // end of the second line is left open, so its wording may change.
  EXPECT_EQ(0u, err.find("ERROR: [LibOfdAddPages] page_data_num must large 0\nERROR: [LibOfdClose] ")) << err;
  EXPECT_TRUE(ListDir(dir.path()).empty());
}

// Stderr is captured once for each step to pin down when the error appears: adding the page stays
// silent about the absent file, and closing reports it.
TEST(FlatWriter, MissingImageFailsAtClose) {
  TempDir dir;
  OnePage data(dir.File("missing.jpg"));
  LibOfdFile* file = LibOfdCreateFile(Wide(dir.File("out.ofd")).c_str());
  ASSERT_NE(nullptr, file);
  testing::internal::CaptureStderr();
  LibOfdAddPages(file, &data.page, 1);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, LibOfdClose(file));
  EXPECT_EQ(0u, testing::internal::GetCapturedStderr().find("ERROR: [LibOfdClose] "));
  EXPECT_TRUE(ListDir(dir.path()).empty());
}

TEST(FlatWriter, NullHandlesAndOutOfOrderCalls) {
  // Each row pairs a call with all it may print. The rows with a count of 0 show the order of the
  // checks: for pages a zero count is reported even before the null file, while for outlines it is
  // a silent no-op.
  const struct {
    std::function<void()> call;
    const char* line;
  } cases[] = {
      {[] { EXPECT_EQ(1, LibOfdClose(nullptr)); }, "ERROR: [LibOfdClose] file or writer is not ready\n"},
      {[] { LibOfdDiscard(nullptr); }, ""},
      {[] { LibOfdAddDocInfo(nullptr, nullptr); }, "ERROR: [LibOfdAddDocInfo] file is not ready\n"},
      {[] { LibOfdAddPages(nullptr, nullptr, 1); }, "ERROR: [LibOfdAddPages] file is not ready\n"},
      {[] { LibOfdAddPages(nullptr, nullptr, 0); }, "ERROR: [LibOfdAddPages] page_data_num must large 0\n"},
      {[] { LibOfdAddOutlines(nullptr, nullptr, 1); }, "ERROR: [LibOfdAddOutlines] file is not ready\n"},
      {[] { LibOfdAddOutlines(nullptr, nullptr, 0); }, ""},
      {[] { EXPECT_EQ(1, LibOfdMakeOfd(nullptr, L"")); },
       "Invalid Value in ofd_file: empty path\nERROR: [LibOfdMakeOfd] Create file failed\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    c.call();
    EXPECT_EQ(c.line, testing::internal::GetCapturedStderr());
  }
  TempDir dir;
  LibOfdFile* file = LibOfdCreateFile(Wide(dir.File("o.ofd")).c_str());
  testing::internal::CaptureStderr();
  LibOfdOutline outline{L"t", true, nullptr, 0, nullptr};
  // No page has been added yet, so there is no document to hang the outline on. The second call
  // has a count of 0 and must add no line to the expected output.
  LibOfdAddOutlines(file, &outline, 1);
  LibOfdAddOutlines(file, &outline, 0);
  EXPECT_EQ("ERROR: [LibOfdAddOutlines] documents is empty\n", testing::internal::GetCapturedStderr());
  // Ends a writer that is not going to be closed; nothing may remain in the folder afterwards.
  LibOfdDiscard(file);
  EXPECT_TRUE(ListDir(dir.path()).empty());
}

TEST(FlatWriter, DocInfoGivenTwiceWarnsAndTheLaterOneWins) {
  TempDir dir;
  ofdtest::MakeJpeg(dir.File("p.jpg"), 16, 16);
  OnePage data(dir.File("p.jpg"));
  LibOfdDocInfo first{L"first", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  LibOfdDocInfo second{L"second", L"author", nullptr, nullptr, nullptr, L"scanner", L"2.1"};
  LibOfdDocInfo late{L"late", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  const std::string target = dir.File("out.ofd");
  LibOfdFile* file = LibOfdCreateFile(Wide(target).c_str());
  // This warning goes to stdout, unlike the errors. One captured line for two calls shows that the
  // first call is silent.
  testing::internal::CaptureStdout();
  LibOfdAddDocInfo(file, &first);
  LibOfdAddDocInfo(file, &second);
  EXPECT_EQ("WARN: [LibOfdAddDocInfo] overwrite doc_info\n", testing::internal::GetCapturedStdout());
  LibOfdAddPages(file, &data.page, 1);
  testing::internal::CaptureStdout();
  // Information that arrives after the pages no longer reaches the package: the title below stays
  // "second". What the call prints is caught and thrown away, so it is not part of the test.
  LibOfdAddDocInfo(file, &late);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, LibOfdClose(file));
  const std::string ofd = Unzipped(target, "OFD.xml");
  EXPECT_NE(std::string::npos, ofd.find("<ofd:Title>second</ofd:Title><ofd:Author>author</ofd:Author>"));
  EXPECT_NE(std::string::npos, ofd.find("<ofd:Creator>scanner</ofd:Creator><ofd:CreatorVersion>2.1</ofd:CreatorVersion>"));
  EXPECT_EQ(std::string::npos, ofd.find("late"));
}

TEST(FlatWriter, NullTextsFailTheBuildAndNothingIsWritten) {
  TempDir dir;
  ofdtest::MakeJpeg(dir.File("p.jpg"), 16, 16);
  OnePage data(dir.File("p.jpg"));
  // The page already points at this run, so the change takes effect without rewiring anything.
  data.runs[0].text = nullptr;
  LibOfdFile* file = LibOfdCreateFile(Wide(dir.File("out.ofd")).c_str());
  testing::internal::CaptureStderr();
  LibOfdAddPages(file, &data.page, 1);
  EXPECT_EQ("ERROR: [LibOfdAddPages] OFD Editing Exception with Invalid Value:Invalid Value in text in "
            "LibOfdTextData: null pointer\n",
            testing::internal::GetCapturedStderr());
  testing::internal::CaptureStderr();
  // Adding pages returns no status, so the earlier failure has to be remembered by the file and
  // make the close fail.
  EXPECT_EQ(1, LibOfdClose(file));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ListDir(dir.path()).size() == 1);  // only p.jpg

  // The same failures through the one-call form, each with its own line.
  OnePage noOpt(dir.File("p.jpg"));
  noOpt.doc.opt = nullptr;
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, LibOfdMakeOfd(&noOpt.doc, Wide(dir.File("b.ofd")).c_str()));
  EXPECT_EQ("ERROR: [LibOfdMakeOfd] Invalid Value in opt in LibOfdDocData: null pointer\n",
            testing::internal::GetCapturedStderr());
  OnePage badOutline(dir.File("p.jpg"));
  LibOfdOutline untitled{nullptr, true, nullptr, 0, nullptr};
  badOutline.doc.outline_data = &untitled;
  badOutline.doc.outline_data_num = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, LibOfdMakeOfd(&badOutline.doc, Wide(dir.File("c.ofd")).c_str()));
  EXPECT_EQ("ERROR: [LibOfdMakeOfd] Invalid Value in title in LibOfdOutline: null pointer\n",
            testing::internal::GetCapturedStderr());
  // Covers all three attempts: no target and no temporary folder may be left beside the source
  // image.
  EXPECT_EQ(std::vector<std::string>{"p.jpg"}, ListDir(dir.path()));
}

TEST(FlatWriter, OutlinesWithActionsReachTheDocument) {
  TempDir dir;
  ofdtest::MakeJpeg(dir.File("p.jpg"), 16, 16);
  OnePage data(dir.File("p.jpg"));
  // The rectangle is given as x, y, width and height but written as edges: 0 + 10 gives Right 10,
  // and 5 + 10 gives Bottom 15. Page index 0 becomes PageID 1, the ID of that page.
  LibOfdActionClick click{L"XYZ", 0, LibOfdNewRect(0, 5, 10, 10), 2};
  // Page index 1 does not exist in a document of one page. The build still succeeds, and the child
  // is expected without any Actions.
  LibOfdActionClick outside{L"Fit", 1, LibOfdNewRect(0, 0, 0, 0), 0};
  LibOfdOutline children[] = {{L"1.1", true, nullptr, 0, &outside}};
  LibOfdOutline top[] = {{L"第一章", false, children, 1, &click}};
  data.doc.outline_data = top;
  data.doc.outline_data_num = 1;
  const std::string target = dir.File("out.ofd");
  ASSERT_EQ(0, LibOfdMakeOfd(&data.doc, Wide(target).c_str()));
  const std::string doc = Unzipped(target, "Doc_0/Document.xml");
  // The expected text also fixes what is left out: no Left for an edge of 0, and neither Expanded
  // nor Count for an expanded child without children.
  EXPECT_NE(std::string::npos,
            doc.find("<ofd:Outlines><ofd:OutlineElem Title=\"第一章\" Expanded=\"false\" Count=\"1\"><ofd:OutlineElem "
                     "Title=\"1.1\"/><ofd:Actions><ofd:Action Event=\"CLICK\"><ofd:Goto><ofd:Dest Type=\"XYZ\" "
                     "PageID=\"1\" Top=\"5\" Right=\"10\" Bottom=\"15\" Zoom=\"2\"/></ofd:Goto></ofd:Action>"
                     "</ofd:Actions></ofd:OutlineElem></ofd:Outlines>"))
      << doc;
}

// A small file system of its own, filled up by the package: the old target must survive.
TEST(FlatWriter, FullFileSystemKeepsTheOldTarget) {
  TempDir dir;
  const std::string mnt = dir.File("mnt");
  ASSERT_EQ(0, ofdtest::Run("mkdir '" + mnt + "'"));
  // Mounting needs privileges that a build machine may not grant, so the test is skipped there
  // instead of failing.
  if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string target = mnt + "/out.ofd";
  ofdtest::WriteFile(target, "old package");
  // An image of about 600 KiB that does not compress: the temporary copy fits, the package does not.
  std::string noise(600 * 1024, '\0');
  // A fixed seed makes the same bytes on each run. The top byte of the state is used because the
  // low bits of such a generator repeat after short periods; unsigned overflow simply wraps.
  unsigned state = 12345;
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  // Written outside the mount, so the source image takes none of the 1 MiB. Two copies of 614,400
  // bytes make 1,228,800, more than the 1,048,576 available.
  ofdtest::WriteFile(dir.File("big.jpg"), noise);
  OnePage data(dir.File("big.jpg"));
  testing::internal::CaptureStderr();
  int result = LibOfdMakeOfd(&data.doc, Wide(target).c_str());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, result);
  EXPECT_EQ(0u, err.find("ERROR: [LibOfdClose] ")) << err;
  EXPECT_EQ("old package", ReadFile(target));
  EXPECT_TRUE(NoTempFolder(mnt));
  // Unmounted before dir is destroyed, so that the folder can be removed. The checks since the
  // build are EXPECTs, which do not return early, so this line is still reached when one of them
  // fails.
  umount(mnt.c_str());
}

}  // namespace
