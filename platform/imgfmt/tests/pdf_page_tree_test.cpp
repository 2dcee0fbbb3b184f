// Pages of PDFs with many pages: the page process finds a late page by the tree's counts, and a
// tree that does not add up, loops or points nowhere still gives poppler's pages or a failure code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "ZtImgFmt.h"
#include "page_tree.h"
#include "pdf_tree.h"
#include "test_pages.h"

using namespace imgtest;

namespace {

// More pages than poppler's own walk serves, so that late pages go through the tree's counts.
constexpr ZtUInt kPages = 5000;

void Replace(std::string* text, const std::string& from, const std::string& to) {
  const std::size_t at = text->find(from);
  ASSERT_NE(std::string::npos, at) << from << " in " << *text;
  text->replace(at, from.size(), to);
}

// The table entry of object `num` points at the file's first byte.
void PointEntryAtStart(std::string* pdf, std::size_t num) {
  const std::size_t xref = std::stoul(pdf->substr(pdf->rfind("startxref") + 10));
  const std::size_t entries = pdf->find("0000000000 65535 f \n", xref);
  ASSERT_NE(std::string::npos, entries);
  pdf->replace(entries + 20 * num, 10, "0000000000");
}

struct TreeCase {
  const char* name;
  // Changes the lowest node `node` (its object text) or the file's bytes.
  std::function<void(PageTreePdf*, std::string* node)> change;
  std::function<void(std::string*, std::size_t node)> changeBytes;
  bool exact;  // every page has its own size; otherwise each answers its size or a failure
};

// The value of a node's /Count as it is written.
std::string CountOf(const std::string& node) {
  const std::size_t at = node.find("/Count ") + 7;
  return node.substr(at, node.find(' ', at) - at);
}

class ManyPageTrees : public ::testing::TestWithParam<TreeCase> {};

TEST_P(ManyPageTrees, LatePagesAreThePagesOfTheTree) {
  PageTreePdf tree(kPages, 16);
  ASSERT_GT(tree.lowest.size(), 300u);
  constexpr std::size_t kChanged = 300;  // pages from about 4300 on
  if (GetParam().change) GetParam().change(&tree, &tree.objects[tree.lowest[kChanged] - 1]);
  std::string pdf = tree.Bytes();
  if (GetParam().changeBytes) GetParam().changeBytes(&pdf, tree.lowest[kChanged]);
  TempDir dir;
  const std::string path = dir.File("tree.pdf");
  WriteBytes(path, std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
  ZtImgFmtReader__* reader = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
  ZtUInt count = 0;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_GetImagePageCount(reader, &count));
  EXPECT_EQ(kPages, count);
  const ZtUInt first = tree.lowestFirst[kChanged];
  for (ZtUInt page : {kPages - 1, kPages - 2, first, first + 1, first - 1, first + 9, 4096u, 4097u, 0u, 4095u, 1u}) {
    ZtResult result;
    const std::uint32_t size = PageSize(reader, page, &result);
    if (GetParam().exact || result == ZTBASE_ERR_OK) EXPECT_EQ(tree.sizes[page], size) << "page " << page;
    else EXPECT_EQ(ZTIMGFMT_ERR_FILEDATA, result) << "page " << page;
  }
  // The reader still serves pages, pixels included.
  ZtResult result;
  EXPECT_EQ(tree.sizes[0], PageSize(reader, 0, &result));
  ZtImage image = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, kPages - 3, nullptr, 0, 1, &image));
  ImagePtr owned(image);
  const ZtImageInfo info = InfoOf(image);
  EXPECT_EQ(tree.sizes[kPages - 3], info.width << 16 | info.height);
  ZtImgFmt_CloseImageReader(reader);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ManyPageTrees,
    ::testing::Values(
        TreeCase{"balanced", nullptr, nullptr, true},
        // A node that claims more pages than it holds: its pages still come in the tree's order.
        TreeCase{"count_too_large",
                 [](PageTreePdf*, std::string* node) { Replace(node, "/Count " + CountOf(*node), "/Count 1" + CountOf(*node)); },
                 nullptr, true},
        TreeCase{"count_indirect",
                 [](PageTreePdf* t, std::string* node) {
                   t->objects.push_back(CountOf(*node));
                   Replace(node, "/Count " + CountOf(*node), "/Count " + std::to_string(t->objects.size()) + " 0 R");
                 },
                 nullptr, true},
        TreeCase{"kids_indirect",
                 [](PageTreePdf* t, std::string* node) {
                   const std::size_t open = node->find('['), close = node->find(']');
                   t->objects.push_back(node->substr(open, close - open + 1));
                   node->replace(open, close - open + 1, std::to_string(t->objects.size()) + " 0 R");
                 },
                 nullptr, true},
        TreeCase{"loop_to_root", [](PageTreePdf*, std::string* node) { Replace(node, "/Kids [", "/Kids [3 0 R "); },
                 nullptr, false},
        TreeCase{"kid_beyond_the_table",
                 [](PageTreePdf*, std::string* node) { Replace(node, "/Kids [", "/Kids [2147483000 0 R "); }, nullptr,
                 false},
        TreeCase{"kid_not_a_reference",
                 [](PageTreePdf*, std::string* node) { Replace(node, "/Kids [", "/Kids [<< /Type /Page >> "); }, nullptr,
                 false},
        TreeCase{"unterminated_kids", [](PageTreePdf*, std::string* node) { Replace(node, "] /Count", "(] /Count"); },
                 nullptr, false},
        TreeCase{"node_entry_points_elsewhere", nullptr,
                 [](std::string* pdf, std::size_t node) { PointEntryAtStart(pdf, node); }, false}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// What poppler makes of the document with the reader's update for one page appended: one page, of
// the size and rotation that page has in the whole document.
struct Written {
  const char* name;
  const char* qpdf;  // how qpdf rewrites the generated file; null to keep it
};

class PageTreeUpdates : public ::testing::TestWithParam<Written> {};

TEST_P(PageTreeUpdates, MakeThePageTheDocumentsOnlyPage) {
  TempDir dir;
  PageTreePdf tree(kPages, 16);
  const std::string made = dir.File("made.pdf"), path = dir.File("tree.pdf");
  const std::string text = tree.Bytes();
  WriteBytes(made, std::vector<std::uint8_t>(text.begin(), text.end()));
  if (GetParam().qpdf) {
    int status = 0;
    RunCommand(std::string("qpdf ") + GetParam().qpdf + " " + made + " " + path, &status);
    ASSERT_EQ(0, status);
  } else {
    WriteBytes(path, ReadBytes(made));
  }
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  const int fd = memfd_create("tree", MFD_CLOEXEC);
  ASSERT_LE(0, fd);
  ASSERT_EQ(static_cast<ssize_t>(bytes.size()), write(fd, bytes.data(), bytes.size()));
  pdfpages::PageTree reader(fd, bytes.size());
  ASSERT_TRUE(reader.Load());
  const std::string pages = RunCommand("qpdf --show-pages " + path);
  for (ZtUInt page : {0u, 1u, 4500u, kPages - 1, 2345u, 4097u}) {
    std::string update;
    ASSERT_TRUE(reader.UpdateForPage(page, &update)) << page;
    // The one kid is the page qpdf names at that place.
    const std::size_t kids = update.find("/Kids [") + 7;
    const std::string ref = update.substr(kids, update.find(']', kids) - kids);
    EXPECT_NE(std::string::npos, pages.find("page " + std::to_string(page + 1) + ": " + ref + "\n")) << page << ": " << ref;
    const std::string updated = dir.File("updated.pdf");
    std::vector<std::uint8_t> whole = bytes;
    whole.insert(whole.end(), update.begin(), update.end());
    WriteBytes(updated, whole);
    const std::string info = RunCommand("pdfinfo " + updated);
    EXPECT_NE(std::string::npos, info.find("Pages:           1\n")) << info;
    const std::uint32_t size = tree.sizes[page];
    const bool rotated = info.find("Page rot:        90") != std::string::npos;
    // pdfinfo gives the size before rotation, in points.
    const std::uint32_t w = rotated ? size & 0xFFFF : size >> 16, h = rotated ? size >> 16 : size & 0xFFFF;
    const std::string points = std::to_string(page % 2 == 0 ? 73 + page % 1000 : 144) + " x 72 pts";
    EXPECT_NE(std::string::npos, info.find("Page size:       " + points)) << page << info;
    EXPECT_EQ(PageTreePdf::Pixels(page % 2 == 0 ? 73.0 + page % 1000 : 144.0), w) << page;
    EXPECT_EQ(PageTreePdf::Pixels(72), h) << page;
  }
  std::string update;
  EXPECT_FALSE(reader.UpdateForPage(kPages, &update));
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(Files, PageTreeUpdates,
                         ::testing::Values(Written{"table", nullptr}, Written{"object_streams", "--object-streams=generate"},
                                           Written{"object_streams_unfiltered",
                                                   "--object-streams=generate --compress-streams=n"},
                                           Written{"table_rewritten", "--object-streams=disable"}),
                         [](const ::testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

}  // namespace
