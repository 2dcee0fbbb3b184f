// Packages built to cost: page counts in the millions, elements with endless attributes, pages that
// share one huge image, links planted where the images go, empty images, a FIFO as the package.
// Each package is made here, in the test.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "libofd.h"
#include "libofd/libofd_inernals.h"
#include "libofd/ofd_package.h"
#include "libofd/ofd_parser.h"
#include "ofd_test_util.h"

using ofdtest::ListDir;
using ofdtest::ReadFile;
using ofdtest::TempDir;

namespace {

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Starts with a space so that it can directly follow a tag name.
const std::string kNs = " xmlns:ofd=\"http://www.ofdspec.org/2016\"";

// An entry whose bytes are made piece by piece as libzip compresses them, so that a part of tens
// of megabytes never sits in the test's memory: `piece(i)` gives the i-th piece, empty at the end.
struct GeneratedEntry {
  std::function<std::string(uint64_t)> piece;
  // Number of the piece to ask for next; opening the entry sets it back to 0.
  uint64_t next = 0;
  // The piece being handed out. The bytes before offset are already delivered, and a new piece is
  // fetched when offset reaches its end.
  std::string pending;
  std::size_t offset = 0;
};

// The result belongs to libzip once a source is made from it, and GenerateEntry deletes it on
// ZIP_SOURCE_FREE.
GeneratedEntry* MakeGenerated(const std::function<std::string(uint64_t)>& piece) {
  auto* g = new GeneratedEntry;
  g->piece = piece;
  return g;
}

// The callback through which libzip pulls an entry: it opens the source, reads until a read
// returns 0, closes it and finally frees it. The state pointer is the GeneratedEntry made for that
// entry.
zip_int64_t GenerateEntry(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
  auto* g = static_cast<GeneratedEntry*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      // Opening rewinds completely, so the entry gives the same bytes if libzip reads it more than
      // once.
      g->next = 0;
      g->pending.clear();
      g->offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      zip_uint64_t done = 0;
      // Fills the buffer across piece borders: with 10 bytes asked for and pieces of 6, the first
      // gives 6 and the second 4, leaving offset at 4 for the next read.
      while (done < length) {
        if (g->offset == g->pending.size()) {
          g->pending = g->piece(g->next++);
          g->offset = 0;
          // An empty piece ends the entry. A later read asks for the piece after it, so a
          // generator has to go on returning empty strings for higher numbers.
          if (g->pending.empty()) break;
        }
        const std::size_t n = std::min<std::size_t>(length - done, g->pending.size() - g->offset);
        std::memcpy(static_cast<char*>(data) + done, g->pending.data() + g->offset, n);
        g->offset += n;
        done += n;
      }
      return static_cast<zip_int64_t>(done);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      // The fresh structure has no field marked as valid. The size is thus not announced, and
      // libzip has to find it out by reading.
      zip_stat_init(st);
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: delete g; return 0;
    case ZIP_SOURCE_SUPPORTS:
      // Names the commands handled above, closed by -1 as the variable argument list requires.
      // Seeking is not among them, so libzip treats the source as one to be read from front to
      // back.
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
  }
}

struct ZipEntry {
  std::string name;
  std::string data;
  std::function<std::string(uint64_t)> generate;  // used instead of data when set
};

// A failed ASSERT in here returns from this helper alone and the caller carries on; the test that
// forks asks HasFailure() for that reason.
void MakeZip(const std::string& path, const std::vector<ZipEntry>& parts) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(nullptr, z);
  for (const ZipEntry& part : parts) {
    // The last argument of 0 leaves the data with the caller. libzip reads it during zip_close, so
    // parts has to stay alive and unchanged until then.
    zip_source_t* s = part.generate ? zip_source_function(z, GenerateEntry, MakeGenerated(part.generate))
                                    : zip_source_buffer(z, part.data.data(), part.data.size(), 0);
    ASSERT_NE(nullptr, s);
    ASSERT_GE(zip_file_add(z, part.name.c_str(), s, 0), 0);
  }
  // The compression happens here, and with it the calls to GenerateEntry.
  ASSERT_EQ(0, zip_close(z));
}

std::string Ofd() {
  return "<ofd:OFD" + kNs + " DocType=\"OFD\" Version=\"1.0\"><ofd:DocBody><ofd:DocInfo><ofd:DocID>d</ofd:DocID>"
         "</ofd:DocInfo><ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody></ofd:OFD>";
}

// Ends inside the open page list: callers append page entries and then kDocTail.
const std::string kDocHead = "<ofd:Document" + kNs +
                             "><ofd:CommonData><ofd:MaxUnitID>9</ofd:MaxUnitID>"
                             "<ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes></ofd:CommonData><ofd:Pages>";
const std::string kDocTail = "</ofd:Pages></ofd:Document>";

// IDs count from 1 and folders from 0: i = 0 gives ID 1 and Pages/Page_0/Content.xml.
std::string PageEntry(long i) {
  return "<ofd:Page ID=\"" + std::to_string(i + 1) + "\" BaseLoc=\"Pages/Page_" + std::to_string(i) +
         "/Content.xml\"/>";
}

// n page entries that differ in nothing: a page list that deflate packs a thousand times tighter.
std::string SamePages(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<ofd:Page ID=\"1\" BaseLoc=\"a\"/>";
  return s;
}

// Media IDs start at 100, so files[1] has the ID 101; Pages() adds the same 100 when it refers to
// one.
std::string Res(const std::vector<std::string>& files) {
  std::string media;
  for (std::size_t i = 0; i < files.size(); ++i)
    media += "<ofd:MultiMedia ID=\"" + std::to_string(100 + i) + "\" Type=\"Image\"><ofd:MediaFile>" + files[i] +
             "</ofd:MediaFile></ofd:MultiMedia>";
  return "<ofd:Res" + kNs + " BaseLoc=\"Res\"><ofd:MultiMedias>" + media + "</ofd:MultiMedias></ofd:Res>";
}

std::string Content(long mediaId) {
  return "<ofd:Page" + kNs + "><ofd:Content><ofd:Layer ID=\"3\"><ofd:ImageObject ID=\"4\" ResourceID=\"" +
         std::to_string(mediaId) + "\"/></ofd:Layer></ofd:Content></ofd:Page>";
}

// A package of `pages` pages; page i shows the media file mediaOf[i] of `files`.
std::vector<ZipEntry> Pages(const std::vector<std::string>& files, const std::vector<int>& mediaOf) {
  // Two pages may name the same index and so share one file. The media files themselves are left
  // for the caller to add, and Document.xml must stay at index 1, where the markup test replaces
  // it.
  std::string list;
  for (std::size_t i = 0; i < mediaOf.size(); ++i) list += PageEntry(static_cast<long>(i));
  std::vector<ZipEntry> parts = {{"OFD.xml", Ofd(), {}},
                             {"Doc_0/Document.xml", kDocHead + list + kDocTail, {}},
                             {"Doc_0/DocumentRes.xml", Res(files), {}}};
  for (std::size_t i = 0; i < mediaOf.size(); ++i)
    parts.push_back({"Doc_0/Pages/Page_" + std::to_string(i) + "/Content.xml", Content(100 + mediaOf[i]), {}});
  return parts;
}

// The highest resident size of the process so far, which Linux reports in KiB. It does not fall
// when memory is freed, so the growth between two readings is a lower bound for what ran in
// between.
long PeakResidentKiB() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Seconds one call takes.
template <typename F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HostilePackage, MillionPagesAreRefusedByWhatIsRead) {
  TempDir dir;
  const std::string path = dir.File("million.ofd");
  // 1,000,000 page entries, some 30 MB of XML, made while they are compressed.
  constexpr uint64_t kPieces = 1000;
  std::vector<ZipEntry> parts = {{"OFD.xml", Ofd(), {}},
                             {"Doc_0/Document.xml", "", [](uint64_t i) {
                                // Piece 0 is the head, pieces 1 to 1000 hold 1000 entries each,
                                // piece 1001 is the tail, and anything later is empty and ends the
                                // entry.
                                if (i == 0) return kDocHead;
                                return i <= kPieces ? SamePages(1000) : i == kPieces + 1 ? kDocTail : std::string();
                              }}};
  // Made in a child, so that what compressing it costs does not count as what reading it costs.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    MakeZip(path, parts);
    // _exit skips destructors and exit handlers, so the child neither removes the folder that the
    // parent still needs nor prints output buffered before the fork. The status carries a failed
    // assertion over to the parent.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  // The parent must wait, or it would read a package that is still being written.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const long before = PeakResidentKiB();
  // Starts at a value the call should not return, so that the 0 checked below is known to come
  // from it.
  long count = -1;
  testing::internal::CaptureStderr();
  const double seconds = Seconds([&] { count = LibOfdPageCount(Wide(path).c_str()); });
  const std::string err = testing::internal::GetCapturedStderr();
  const long after = PeakResidentKiB();
  EXPECT_EQ(0, count);
  EXPECT_EQ("[ERROR] Doc_0/Document.xml holds more than 200000 elements\n", err);
  TempDir out;
  // Room for 64 characters is far too little for a million names. The filler shows that a refused
  // extraction does not touch the buffer.
  std::vector<wchar_t> names(64, L'#');
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, LibOfdExtractPageImageAll(Wide(path).c_str(), Wide(out.path()).c_str(), names.data()));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(L'#', names[0]);
  EXPECT_TRUE(ListDir(out.path()).empty());
  // Size, time and memory are recorded and printed but not checked, since they depend on the
  // machine.
  RecordProperty("package_bytes", std::to_string(ofdtest::ReadFile(path).size()));
  RecordProperty("count_ms", std::to_string(static_cast<long>(seconds * 1000)));
  RecordProperty("peak_rss_kib", std::to_string(after));
  std::cout << "million-page package: " << ReadFile(path).size() << " bytes, refused in " << seconds * 1000
            << " ms, peak resident " << after / 1024 << " MiB (" << (after - before) / 1024 << " MiB above the start)"
            << std::endl;
}

TEST(HostilePackage, PageCountAboveTheLimitIsRefusedBeforePagesAreBuilt) {
  // 100,001 pages fit the element limit of a part but not the page limit of a package.
  TempDir dir;
  const std::string path = dir.File("pages.ofd");
  std::vector<ZipEntry> parts = {{"OFD.xml", Ofd(), {}},
                             {"Doc_0/DocumentRes.xml", Res({}), {}},
                             {"Doc_0/Document.xml", "", [](uint64_t i) {
                                // One entry comes with the head and 100 pieces add 1000 each: 1 +
                                // 100,000 = 100,001 pages.
                                if (i == 0) return kDocHead + PageEntry(0);
                                return i <= 100 ? SamePages(1000) : i == 101 ? kDocTail : std::string();
                              }}};
  MakeZip(path, parts);
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, LibOfdPageCount(Wide(path).c_str()));
  EXPECT_EQ("[ERROR] the package declares more than 100000 pages\n", testing::internal::GetCapturedStderr());
}

// Package parts whose markup passes or breaks a limit: the count of a package with that Document.xml.
TEST(HostilePackage, MarkupLimitsOfOnePart) {
  auto attributes = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += " a" + std::to_string(i) + "=\"\"";
    return s;
  };
  // The root counts as a level as well: 90 nested elements reach a depth of 91, and 100 reach 101,
  // one past the limit.
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<x>";
    for (int i = 0; i < depth; ++i) s += "</x>";
    return s;
  };
  // The quoted row holds 500 equals signs inside one value, which must count as a single
  // attribute. The last two rows leave the markup empty as a sign that the loop is to make it with
  // tenAttributes.
  const struct {
    const char* what;
    std::string inside;  // placed inside the document's root, before the page list
    long count;
    const char* error;
  } cases[] = {
      {"64 attributes", "<ofd:Extra" + attributes(64) + "/>", 1, ""},
      {"65 attributes", "<ofd:Extra" + attributes(65) + "/>", 0,
       "[ERROR] Doc_0/Document.xml holds an element with more than 64 attributes\n"},
      {"200,000 attributes", "<ofd:Extra" + attributes(200000) + "/>", 0,
       "[ERROR] Doc_0/Document.xml holds an element with more than 64 attributes\n"},
      {"attributes in quotes", "<ofd:Extra a=\"" + std::string(500, '=') + "\" b='x=y'/>", 1, ""},
      {"nesting 90 deep inside the root", nested(90), 1, ""},
      {"nesting 100 deep inside the root", nested(100), 0, "[ERROR] Doc_0/Document.xml holds elements nested deeper than 100\n"},
      {"empty elements side by side", std::string(20000, ' ') + [] {
         std::string s;
         for (int i = 0; i < 150000; ++i) s += "<e/>";
         return s;
       }(), 1, ""},
      {"999,990 attributes", std::string(), 1, ""},
      {"1,000,010 attributes", std::string(), 0, "[ERROR] Doc_0/Document.xml holds more than 1000000 attributes\n"},
  };
  // Ten attributes on each element keep both other limits out of the way. 99,999 elements give
  // 999,990 and 100,001 give 1,000,010, with some 100,000 elements in either case, well under
  // 200,000.
  auto tenAttributes = [](int elements) {
    std::string s;
    for (int i = 0; i < elements; ++i) s += "<e a=\"\" b=\"\" c=\"\" d=\"\" e=\"\" f=\"\" g=\"\" h=\"\" i=\"\" j=\"\"/>";
    return s;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<ZipEntry> parts = Pages({"a.jpg"}, {0});
    // The namespace declaration of the root is one attribute of the part too.
    const std::string inside = c.inside.empty() ? tenAttributes(c.count ? 99999 : 100001) : c.inside;
    // Replaces Document.xml with one that has a single page, so an accepted part gives a count of
    // 1. The namespace and the two attributes of the page entry bring the passing row to 999,993.
    parts[1].data = "<ofd:Document" + kNs + ">" + inside + "<ofd:Pages>" + PageEntry(0) + kDocTail;
    MakeZip(dir.File("p.ofd"), parts);
    testing::internal::CaptureStderr();
    const double seconds = Seconds([&] { EXPECT_EQ(c.count, LibOfdPageCount(Wide(dir.File("p.ofd")).c_str())); });
    EXPECT_EQ(c.error, testing::internal::GetCapturedStderr());
    std::cout << c.what << ": " << seconds * 1000 << " ms" << std::endl;
  }
}

TEST(HostilePackage, PagesSharingOneLargeImageStopAtTheLimitAndLeaveNothing) {
  // Ten pages show one 8 MiB entry that deflates to a few kilobytes: 80 MiB from a tiny package.
  TempDir dir;
  const std::string path = dir.File("shared.ofd");
  // The parentheses matter: this is ten pages that all show file 0, while braces would make a list
  // of the two values 10 and 0.
  std::vector<ZipEntry> parts = Pages({"big.jpg"}, std::vector<int>(10, 0));
  parts.push_back({"Doc_0/Res/big.jpg", "", [](uint64_t i) { return i < 8 ? std::string(1 << 20, '\0') : ""; }});
  MakeZip(path, parts);
  const uint64_t limit = libofd::ExtractLimit(ReadFile(path).size());
  // Confirms the premise of the test: 80 MiB has to be above what a package of this size may
  // write, or the stop could not be reached.
  ASSERT_LT(limit, 80u << 20);
  TempDir out;
  // Sixteen characters for each page leave room for a name such as 00009.jpg, which has nine, and
  // its separator.
  std::vector<wchar_t> names(16 * 10, L'#');
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, LibOfdExtractPageImageAll(Wide(path).c_str(), Wide(out.path()).c_str(), names.data()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("would pass what one extraction may write")) << err;
  EXPECT_EQ(std::string::npos, err.find("page_idx:9")) << "no page is tried after the stop";
  // Images written before the stop have to be removed again, and the caller's buffer keeps its
  // filler.
  EXPECT_TRUE(ListDir(out.path()).empty());
  EXPECT_EQ(L'#', names[0]);
  // One page alone stays within the limit.
  wchar_t name[16];
  // The index counts from 0, so 9 is the last page, and the file name carries the same number.
  EXPECT_EQ(0, LibOfdExtractPageImage(Wide(path).c_str(), Wide(out.path()).c_str(), 9, name));
  EXPECT_STREQ(L"00009.jpg", name);
  EXPECT_EQ(8u << 20, ReadFile(out.File("00009.jpg")).size());
}

TEST(HostilePackage, PlantedLinksAreReplacedNotFollowed) {
  TempDir dir;
  const std::string path = dir.File("two.ofd");
  std::vector<ZipEntry> parts = Pages({"a.jpg", "b.jpg"}, {0, 1});
  parts.push_back({"Doc_0/Res/a.jpg", "image a", {}});
  parts.push_back({"Doc_0/Res/b.jpg", "image b", {}});
  MakeZip(path, parts);
  const std::string victim = dir.File("victim");
  ofdtest::WriteFile(victim, "precious");
  TempDir out;
  // The links sit at the very names that the extraction will use for the two pages.
  ASSERT_EQ(0, symlink(victim.c_str(), out.File("00000.jpg").c_str()));
  ASSERT_EQ(0, symlink(dir.File("absent").c_str(), out.File("00001.jpg").c_str()));  // a dangling one
  std::vector<wchar_t> names(32, L'#');
  EXPECT_EQ(0, LibOfdExtractPageImageAll(Wide(path).c_str(), Wide(out.path()).c_str(), names.data()));
  // Names are joined by a newline, with none after the last.
  EXPECT_STREQ(L"00000.jpg\n00001.jpg", names.data());
  EXPECT_EQ("precious", ReadFile(victim));
  // Following the dangling link would have created this file.
  EXPECT_FALSE(ofdtest::Exists(dir.File("absent")));
  struct stat st;
  // lstat looks at the entry itself. stat would follow a link and report a regular file even if
  // the link were still there.
  ASSERT_EQ(0, lstat(out.File("00000.jpg").c_str(), &st));
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ("image a", ReadFile(out.File("00000.jpg")));
  EXPECT_EQ("image b", ReadFile(out.File("00001.jpg")));
  // The complete listing also rules out temporary files left beside the images.
  EXPECT_EQ((std::vector<std::string>{"00000.jpg", "00001.jpg"}), ListDir(out.path()));

  // A target folder that is a file is refused and stays as it was.
  const std::string file = dir.File("plain");
  ofdtest::WriteFile(file, "a file");
  testing::internal::CaptureStderr();
  wchar_t name[16] = L"untouched";
  EXPECT_EQ(1, LibOfdExtractPageImage(Wide(path).c_str(), Wide(file).c_str(), 0, name));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("[ERROR] not a folder: " + file));
  EXPECT_STREQ(L"untouched", name);
  EXPECT_EQ("a file", ReadFile(file));
}

TEST(HostilePackage, EmptyImagesFailTheirPageAndAreNotNamed) {
  TempDir dir;
  const std::string path = dir.File("empty.ofd");
  // Pages 0 and 2 show the empty file and page 1 the good one, so the failures lie on both sides
  // of the success.
  std::vector<ZipEntry> parts = Pages({"empty.jpg", "good.jpg"}, {0, 1, 0});
  parts.push_back({"Doc_0/Res/empty.jpg", "", {}});
  parts.push_back({"Doc_0/Res/good.jpg", "image", {}});
  MakeZip(path, parts);
  TempDir out;
  std::vector<wchar_t> names(48, L'#');
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, LibOfdExtractPageImageAll(Wide(path).c_str(), Wide(out.path()).c_str(), names.data()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("[ERROR] Doc_0/Res/empty.jpg is empty")) << err;
  EXPECT_NE(std::string::npos, err.find("page_idx:0")) << err;
  EXPECT_NE(std::string::npos, err.find("page_idx:2")) << err;
  // The call returns 1, yet the good page is kept and named, unlike after the size limit, where
  // all is withdrawn. Its name keeps the page index instead of being renumbered to 0.
  EXPECT_STREQ(L"00001.jpg", names.data());
  EXPECT_EQ(std::vector<std::string>{"00001.jpg"}, ListDir(out.path()));
  wchar_t name[16] = L"untouched";
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, LibOfdExtractPageImage(Wide(path).c_str(), Wide(out.path()).c_str(), 2, name));
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(L"untouched", name);
}

TEST(HostilePackage, AFifoIsNoPackage) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.ofd");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  // Nobody ever writes into the FIFO: an open that waited for a writer would never return.
  EXPECT_EQ(0, LibOfdPageCount(Wide(fifo).c_str()));
  libofd::OFDPackage package;
  EXPECT_FALSE(package.Load(fifo));
  // A device that can be opened and gives bytes without end, so reading until the end of the file
  // would not finish.
  EXPECT_FALSE(package.Load("/dev/zero"));
}

}  // namespace
