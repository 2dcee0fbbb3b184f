// Reading OFD packages back through the flat interface: page counts and page images of packages
// written by libofd, by another tool, and hostile ones made with Python's zipfile.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "libofd.h"
#include "ofd_test_util.h"

using ofdtest::Exists;
using ofdtest::ListDir;
using ofdtest::ReadFile;
using ofdtest::TempDir;

namespace {

// Widens byte by byte, which is right for ASCII only; the temporary folder's path must therefore
// be ASCII too.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The packages are built once for the whole suite and shared, so tests only read them and write to
// temporary folders of their own.
class FlatReader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new TempDir();
    // The value MakeJpeg returns is kept as the reference that extracted files are compared with,
    // so s_jpegs[i] belongs to in<i>.jpg.
    for (int i = 0; i < 5; ++i) s_jpegs.push_back(ofdtest::MakeJpeg(s_dir->File("in" + std::to_string(i) + ".jpg"), 40 + i, 30, i));
    // Five pages written by libofd, each with its own image.
    std::vector<std::wstring> paths;
    // The paths are complete before a page takes its c_str(): a later push_back could move the
    // strings and leave the pages with dangling pointers. They must also live until LibOfdMakeOfd
    // returns.
    for (int i = 0; i < 5; ++i) paths.push_back(Wide(s_dir->File("in" + std::to_string(i) + ".jpg")));
    std::vector<LibOfdPageData> pages(5);
    LibOfdTextData run{L"t", LibOfdNewRect(1, 1, 5, 2), nullptr, LibOfdNewColorRGBA(0, 0, 0, 255)};
    // All five pages point to the same text run; only the image path differs.
    for (int i = 0; i < 5; ++i) pages[i] = LibOfdPageData{LibOfdNewSize(210, 297), paths[i].c_str(), &run, 1, -1};
    LibOfdMakeOfdOpt opt{2};
    LibOfdDocData doc{nullptr, pages.data(), 5, nullptr, 0, &opt};
    ASSERT_EQ(0, LibOfdMakeOfd(&doc, Wide(Package("five.ofd")).c_str()));
    // The script gets its output folder and two of the images, which is why the tests on its
    // packages compare with s_jpegs[0] and s_jpegs[1].
    ASSERT_EQ(0, ofdtest::Run("python3 '" SOURCE_DIR "/tests/make_packages.py' '" + s_dir->File("pk") + "' '" +
                              s_dir->File("in0.jpg") + "' '" + s_dir->File("in1.jpg") + "'"));
  }
  // The list is emptied because the setup appends to it: if the suite is repeated in one process,
  // index 0 must again be the first image.
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
    s_jpegs.clear();
  }
  // five.ofd lies at the top of the shared folder, the script's packages in its "pk" subfolder.
  static std::string Package(const std::string& name) {
    return name == "five.ofd" ? s_dir->File(name) : s_dir->File("pk/" + name);
  }

  static TempDir* s_dir;
  static std::vector<std::string> s_jpegs;
};

TempDir* FlatReader::s_dir = nullptr;
std::vector<std::string> FlatReader::s_jpegs;

// The buffer is filled with "#" so that a missing terminator shows up in the comparison. Five
// names of 9 characters, 4 line feeds and the terminator take 50 of the 80 places.
TEST_F(FlatReader, FivePagesCountAndExtractByteIdentical) {
  EXPECT_EQ(5, LibOfdPageCount(Wide(Package("five.ofd")).c_str()));
  TempDir out;
  // Neither level of this path exists yet; the extraction has to create both.
  const std::string target = out.File("new/folder");
  std::vector<wchar_t> names(16 * 5, L'#');
  ASSERT_EQ(0, LibOfdExtractPageImageAll(Wide(Package("five.ofd")).c_str(), Wide(target).c_str(), names.data()));
  EXPECT_EQ(std::wstring(L"00000.jpg\n00001.jpg\n00002.jpg\n00003.jpg\n00004.jpg"), std::wstring(names.data()));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s_jpegs[i], ReadFile(target + "/0000" + std::to_string(i) + ".jpg")) << i;
  EXPECT_EQ(5u, ListDir(target).size());

  wchar_t name[16];
  std::wmemset(name, L'#', 16);
  // The index counts from zero, so 3 is the fourth page, and the file keeps that number although
  // it is the only one extracted. The folder is passed with a trailing slash here and without one
  // above.
  ASSERT_EQ(0, LibOfdExtractPageImage(Wide(Package("five.ofd")).c_str(), Wide(out.path() + "/").c_str(), 3, name));
  EXPECT_STREQ(L"00003.jpg", name);
  EXPECT_EQ(s_jpegs[3], ReadFile(out.File("00003.jpg")));
}

TEST_F(FlatReader, PageIndexOutOfRange) {
  TempDir out;
  // The values lie just outside the valid range 0 to 4, one on each side. Both must return 1,
  // leave the name buffer unchanged and write no file.
  for (long index : {5L, -1L}) {
    wchar_t name[16] = L"untouched";
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, LibOfdExtractPageImage(Wide(Package("five.ofd")).c_str(), Wide(out.path()).c_str(), index, name));
    EXPECT_EQ("[WARN] have no page idx:" + std::to_string(index) + ", page_count: 5\n",
              testing::internal::GetCapturedStderr());
    EXPECT_STREQ(L"untouched", name);
  }
  EXPECT_TRUE(ListDir(out.path()).empty());
}

// A package that does not exist counts as 0 pages and makes extraction return 1, without any
// message on the error stream.
TEST_F(FlatReader, UnreadableFilesLeaveTheBufferAlone) {
  TempDir out;
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, LibOfdPageCount(Wide(out.File("missing.ofd")).c_str()));
  wchar_t names[16] = L"keep";
  EXPECT_EQ(1, LibOfdExtractPageImageAll(Wide(out.File("missing.ofd")).c_str(), Wide(out.path()).c_str(), names));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_STREQ(L"keep", names);
}

TEST_F(FlatReader, PackageOfAnotherTool) {
  EXPECT_EQ(1, LibOfdPageCount(Wide(Package("minimal.ofd")).c_str()));
  TempDir out;
  wchar_t name[16];
  ASSERT_EQ(0, LibOfdExtractPageImage(Wide(Package("minimal.ofd")).c_str(), Wide(out.path()).c_str(), 0, name));
  EXPECT_STREQ(L"00000.jpg", name);
  EXPECT_EQ(s_jpegs[0], ReadFile(out.File("00000.jpg")));
}

// Each hostile package: its count, the result of extracting all pages, and the files that may
// appear in the target folder (nothing is ever written beside it).
TEST_F(FlatReader, HostilePackages) {
  // The count and the extraction result are separate expectations: forged_image_size.ofd still
  // counts 1 page, but extracting it returns 1 and leaves no file. Output names come from the page
  // number, with at most an extension from the package, as in "00000.sh" for traversal.ofd.
  const struct {
    const char* package;
    long count;
    int extractAll;
    std::vector<std::string> files;
    const char* stderrStart;
  } cases[] = {
      {"no_ofd_xml.ofd", 0, 1, {}, "[ERROR] OFD.xml is not existed in zip file: "},
      {"no_pages.ofd", 0, 0, {}, ""},
      {"bad_id.ofd", 0, 1, {}, "[ERROR] bad lexical cast"},
      {"case_twins.ofd", 2, 0, {"00000.jpg", "00001.jpg"}, ""},
      {"forged_xml_size.ofd", 0, 0, {}, "[ERROR] Doc_0/Document.xml is too large to read"},
      {"forged_image_size.ofd", 1, 1, {}, "[ERROR] read Doc_0/Res/page0.jpg failed"},
      {"encrypted.ofd", 1, 1, {}, "[ERROR] cannot open Doc_0/Res/page0.jpg"},
      {"bomb.ofd", 0, 1, {}, "[ERROR] OFD.xml is too large to read"},
      {"traversal.ofd", 1, 0, {"00000.sh"}, ""},
      {"odd_extension.ofd", 1, 0, {"00000"}, ""},
  };
  for (const auto& c : cases) {
    // Adds the package's name to any failure in this round of the loop.
    SCOPED_TRACE(c.package);
    const std::wstring package = Wide(Package(c.package));
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.count, LibOfdPageCount(package.c_str()));
    // The count's messages are dropped, so the second capture holds only what the extraction
    // prints.
    testing::internal::GetCapturedStderr();
    TempDir parent;
    const std::string target = parent.File("out");
    std::vector<wchar_t> names(64, L'\0');
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.extractAll, LibOfdExtractPageImageAll(package.c_str(), Wide(target).c_str(), names.data()));
    const std::string err = testing::internal::GetCapturedStderr();
    // Only the start of the output is compared, since what follows may vary, such as a path.
    EXPECT_EQ(0u, err.find(c.stderrStart)) << err;
    EXPECT_EQ(c.files, ListDir(target));
    const std::vector<std::string> beside = ListDir(parent.path());
    // The target sits alone in a fresh parent folder, so a file that escaped one level up would be
    // listed here. An empty parent is accepted too, as a failed extraction may end before it
    // creates the target.
    EXPECT_TRUE(beside.empty() || beside == std::vector<std::string>{"out"});
  }
  // Entries that differ only in case each give their own data.
  TempDir out;
  // Passing null for the names is allowed; the files are written all the same.
  ASSERT_EQ(0, LibOfdExtractPageImageAll(Wide(Package("case_twins.ofd")).c_str(), Wide(out.path()).c_str(), nullptr));
  EXPECT_EQ(s_jpegs[0], ReadFile(out.File("00000.jpg")));
  EXPECT_EQ(s_jpegs[1], ReadFile(out.File("00001.jpg")));
}

}  // namespace
