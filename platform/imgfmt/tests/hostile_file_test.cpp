// Crafted files, generated here: headers that lie about their sizes, tiny files claiming huge
// pictures, files of tens of thousands of pages, and savers killed in the middle of a save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t without including them
#include <zlib.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (GCC ships the runtime but not this header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                          void (*)(const volatile void*));
#define IMGFMT_TEST_COUNTS_ALLOCATIONS 1
#endif

#include "pdf_text.h"
#include "test_pages.h"

using namespace imgtest;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The largest single allocation since the last reset, as the sanitizer's allocator sees it.
std::atomic<std::size_t> g_largestAllocation{0};

#ifdef IMGFMT_TEST_COUNTS_ALLOCATIONS
void OnMalloc(const volatile void*, std::size_t size) {
  std::size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
  while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}
void OnFree(const volatile void*) {}
const bool g_hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
#endif

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Append32Be(Bytes& b, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A little-endian TIFF built page by page: each page's strip data, then its directory.
class TiffBuilder {
 public:
  struct Entry {
    std::uint16_t tag;
    std::uint16_t type;  // 3 SHORT or 4 LONG
    std::vector<std::uint32_t> values;
  };
  static constexpr std::uint32_t kStripData = 0xFFFFFFFFu;  // stands for the offset of the page's data

  TiffBuilder() : m_bytes{'I', 'I', 42, 0, 0, 0, 0, 0} {}

  void AddPage(std::vector<Entry> entries, const Bytes& data) {
    const std::uint32_t dataAt = static_cast<std::uint32_t>(m_bytes.size());
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    if (m_bytes.size() % 2) m_bytes.push_back(0);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    // Values too long for an entry go before the directory.
    std::vector<std::uint32_t> outside(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::size_t unit = entries[i].type == 3 ? 2 : 4;
      if (entries[i].values.size() * unit <= 4) continue;
      outside[i] = static_cast<std::uint32_t>(m_bytes.size());
      for (std::uint32_t v : entries[i].values) {
        m_bytes.resize(m_bytes.size() + unit);
        if (unit == 2) Put16(m_bytes, m_bytes.size() - 2, v);
        else Put32(m_bytes, m_bytes.size() - 4, v == kStripData ? dataAt : v);
      }
    }
    const std::size_t ifd = m_bytes.size();
    Put32(m_bytes, m_link, static_cast<std::uint32_t>(ifd));
    m_bytes.resize(ifd + 2 + 12 * entries.size() + 4, 0);
    Put16(m_bytes, ifd, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::size_t e = ifd + 2 + 12 * i;
      const Entry& entry = entries[i];
      Put16(m_bytes, e, entry.tag);
      Put16(m_bytes, e + 2, entry.type);
      Put32(m_bytes, e + 4, static_cast<std::uint32_t>(entry.values.size()));
      if (outside[i]) {
        Put32(m_bytes, e + 8, outside[i]);
      } else if (entry.type == 3) {
        for (std::size_t k = 0; k < entry.values.size(); ++k) Put16(m_bytes, e + 8 + 2 * k, entry.values[k]);
      } else {
        Put32(m_bytes, e + 8, entry.values[0] == kStripData ? dataAt : entry.values[0]);
      }
    }
    m_link = ifd + 2 + 12 * entries.size();
  }
  const Bytes& bytes() const { return m_bytes; }

 private:
  Bytes m_bytes;
  std::size_t m_link = 4;  // where the offset of the next directory goes
};

// The entries of one uncompressed strip of 8-bit samples.
std::vector<TiffBuilder::Entry> StripPage(std::uint32_t width, std::uint32_t height, std::uint16_t samples,
                                          std::uint16_t photometric, std::uint32_t dataBytes) {
  return {{256, 4, {width}},
          {257, 4, {height}},
          {258, 3, std::vector<std::uint32_t>(samples, 8)},
          {259, 3, {1}},
          {262, 3, {photometric}},
          {273, 4, {TiffBuilder::kStripData}},
          {277, 3, {samples}},
          {278, 4, {height}},
          {279, 4, {dataBytes}}};
}

Bytes Sequence(std::size_t n, std::uint32_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + 37 * i);
  return b;
}

std::vector<std::uint8_t> ImageBytes(ZtImage image) {
  const ZtImageInfo info = InfoOf(image);
  ZtByte* data = nullptr;
  ZtBase_GetImageData(image, &data);
  const std::size_t row = info.type == ZTBASE_IMGTYPE_GRAY ? info.width : info.width * 3;
  std::vector<std::uint8_t> out;
  for (ZtUInt y = 0; y < info.height; ++y) out.insert(out.end(), data + y * info.widthStep, data + y * info.widthStep + row);
  return out;
}

// Bit-field BMPs whose header is 41 to 51 bytes: the masks would lie past a file this short.
TEST(HostileFiles, BitFieldMasksOfOddHeaderSizes) {
  TempDir dir;
  for (std::uint32_t h : {41u, 44u, 48u, 51u}) {
    SCOPED_TRACE(h);
    Bytes b(14 + h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, 14 + h);
    Put32(b, 10, 14 + h);
    Put32(b, 14, h);
    Put32(b, 18, 1);
    Put32(b, 22, 1);
    Put16(b, 26, 1);
    Put16(b, 28, 32);
    Put32(b, 30, 3);  // bit fields
    const std::string path = dir.File("bf.bmp");
    WriteBytes(path, b);
    ZtResult result = 0;
    EXPECT_FALSE(Load(path, &result));
    EXPECT_EQ(ZTIMGFMT_ERR_FILEDATA, result);
  }
}

// An alpha extra sample declared on pages that carry no sample for it: the pages load as what
// their samples hold, and no row reaches past its strip.
TEST(HostileFiles, AlphaDeclaredWithoutItsSample) {
  TempDir dir;
  struct Case {
    const char* name;
    std::uint16_t samples, photometric;
    ZtUInt type;
  } cases[] = {{"grey", 1, 1, ZTBASE_IMGTYPE_GRAY}, {"rgb", 3, 2, ZTBASE_IMGTYPE_RGB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t width = 7, height = 5;
    const Bytes data = Sequence(static_cast<std::size_t>(width) * height * c.samples, 11);
    auto entries = StripPage(width, height, c.samples, c.photometric, static_cast<std::uint32_t>(data.size()));
    entries.push_back({338, 3, {2}});  // one unassociated alpha sample
    TiffBuilder tiff;
    tiff.AddPage(entries, data);
    const std::string path = dir.File(std::string(c.name) + ".tif");
    WriteBytes(path, tiff.bytes());
    ZtResult result = 0;
    ImagePtr page = Load(path, &result);
    ASSERT_EQ(ZTBASE_ERR_OK, result);
    EXPECT_EQ(c.type, InfoOf(page.get()).type);
    EXPECT_EQ(data, ImageBytes(page.get()));
  }
}

Bytes Chunk(const char* type, const Bytes& data) {
  Bytes chunk;
  Append32Be(chunk, static_cast<std::uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  chunk.insert(chunk.end(), body.begin(), body.end());
  Append32Be(chunk, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
  return chunk;
}

// 69 bytes that claim a 16384 × 16384 RGBA picture.
Bytes TinyPngClaimingAGibibyte() {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr(13, 0);
  ihdr[2] = 0x40;  // width 16384, big-endian
  ihdr[6] = 0x40;  // height 16384
  ihdr[8] = 8;     // bit depth
  ihdr[9] = 6;     // RGBA
  Bytes rows(64, 0);
  Bytes idat(compressBound(rows.size()));
  uLongf packed = idat.size();
  compress2(idat.data(), &packed, rows.data(), rows.size(), 9);
  idat.resize(packed);
  for (const Bytes& c : {Chunk("IHDR", ihdr), Chunk("IDAT", idat), Chunk("IEND", {})}) png.insert(png.end(), c.begin(), c.end());
  return png;
}

// A small progressive JPEG whose frame header is then made to claim 18000 × 18000 pixels.
Bytes TinyProgressiveJpegClaimingHugeSize() {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = 16;
  cinfo.image_height = 16;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(16 * 3, 128);
  while (cinfo.next_scanline < 16) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes b(out, out + size);
  free(out);
  for (std::size_t i = 0; i + 9 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xC2) {  // start of a progressive frame: height and width follow
      b[i + 5] = 18000 >> 8;
      b[i + 6] = 18000 & 0xFF;
      b[i + 7] = 18000 >> 8;
      b[i + 8] = 18000 & 0xFF;
      break;
    }
  }
  return b;
}

// Tiny files claiming huge pictures are refused before the picture is allocated.
TEST(HostileFiles, TinyFilesClaimingHugePictures) {
  TempDir dir;
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {{"tiny.png", TinyPngClaimingAGibibyte()}, {"tiny.jpg", TinyProgressiveJpegClaimingHugeSize()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(c.bytes.size(), 1000u);
    const std::string path = dir.File(c.name);
    WriteBytes(path, c.bytes);
    g_largestAllocation = 0;
    ZtResult result = 0;
    EXPECT_FALSE(Load(path, &result));
    EXPECT_EQ(ZTIMGFMT_ERR_FILEDATA, result);
#ifdef IMGFMT_TEST_COUNTS_ALLOCATIONS
    EXPECT_LT(g_largestAllocation.load(), std::size_t{64} << 20);
#endif
  }
}

// 20,000 pages of one pixel each: every page is reached, the last one too.
TEST(HostileFiles, TiffOfTwentyThousandPages) {
  TempDir dir;
  constexpr ZtUInt kPages = 20000;
  TiffBuilder tiff;
  for (ZtUInt i = 0; i < kPages; ++i) tiff.AddPage(StripPage(1, 1, 1, 1, 1), Bytes{static_cast<std::uint8_t>(i)});
  const std::string path = dir.File("pages.tif");
  WriteBytes(path, tiff.bytes());
  ZtImgFmtReader__* reader = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
  ZtUInt count = 0;
  ZtImgFmt_GetImagePageCount(reader, &count);
  EXPECT_EQ(kPages, count);
  for (ZtUInt page : {kPages - 1, 0u, kPages / 2}) {
    ZtImage image = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, page, nullptr, 0, 1, &image));
    ImagePtr owned(image);
    EXPECT_EQ(Bytes{static_cast<std::uint8_t>(page)}, ImageBytes(image)) << page;
  }
  ZtImgFmt_CloseImageReader(reader);
}

// 100,000 frames of one pixel: a late frame is read straight from where it starts.
TEST(HostileFiles, GifOfHundredThousandFrames) {
  TempDir dir;
  constexpr ZtUInt kFrames = 100000;
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  for (ZtUInt i = 0; i < kFrames; ++i) {
    // One pixel of colour i % 2: the codes clear, the colour and end in three bits each.
    const Bytes frame = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, static_cast<std::uint8_t>(i % 2 ? 0x4C : 0x44), 0x01, 0};
    gif.insert(gif.end(), frame.begin(), frame.end());
  }
  gif.push_back(0x3B);
  const std::string path = dir.File("frames.gif");
  WriteBytes(path, gif);
  ZtImgFmtReader__* reader = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
  ZtUInt count = 0;
  ZtImgFmt_GetImagePageCount(reader, &count);
  EXPECT_EQ(kFrames, count);
  for (ZtUInt frame : {kFrames - 1, kFrames - 2, 0u}) {
    ZtImage image = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, frame, nullptr, 0, 1, &image));
    ImagePtr owned(image);
    ZtImagePixel pixel;
    ZtBase_GetImagePixel(image, 0, 0, &pixel);
    EXPECT_EQ(frame % 2 ? 255 : 0, pixel.r) << frame;
  }
  ZtImgFmt_CloseImageReader(reader);
}

// One page that one image fills; the image's size entries as given.
std::string PdfWithImage(const std::string& width, const std::string& height, const std::string& extra = "") {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im1 5 0 R >> >> "
      "/Contents 4 0 R >>",
      PdfStream("", "q 612 0 0 792 0 0 cm /Im1 Do Q"),
      PdfStream("/Type /XObject /Subtype /Image /Width " + width + " /Height " + height +
                    " /ColorSpace /DeviceGray /BitsPerComponent 8",
                std::string(4, '\0')),
  };
  if (!extra.empty()) objects.push_back(extra);
  return MakePdf(objects);
}

bool PopplerInThisProcess() {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return false;
  char line[4096];
  bool found = false;
  while (std::fgets(line, sizeof line, maps)) found = found || std::strstr(line, "libpoppler") != nullptr;
  std::fclose(maps);
  return found;
}

struct HostilePdf {
  const char* name;
  std::string (*make)();
};

// Hostile PDFs give a failure code, the page count call included, and this process lives on:
// the PDF library runs in a process of its own, bounded in time and memory. One test a file, so
// that the ones that run into the time bound run side by side.
class HostilePdfs : public ::testing::TestWithParam<HostilePdf> {};

TEST_P(HostilePdfs, EndOnlyThePageProcess) {
  TempDir dir;
  const std::string path = dir.File(GetParam().name);
  const std::string text = GetParam().make();
  WriteBytes(path, Bytes(text.begin(), text.end()));
  ZtResult failure = ZTBASE_ERR_OK;
  ZtImgFmtReader__* reader = nullptr;
  const ZtResult opened = ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader);
  if (opened == ZTBASE_ERR_OK) {
    ZtUInt count = 0;
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_GetImagePageCount(reader, &count));
    EXPECT_EQ(1u, count);
    ZtImgFmtImageInfo info;
    const ZtResult facts = ZtImgFmt_LoadImageFromReader(reader, 0, &info, 0, 0, nullptr);
    ZtImage image = nullptr;
    const ZtResult loaded = ZtImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &image);
    EXPECT_NE(ZTBASE_ERR_OK, loaded);
    EXPECT_EQ(nullptr, image);
    ZtImgFmt_CloseImageReader(reader);
    failure = facts != ZTBASE_ERR_OK ? facts : loaded;
  } else {
    EXPECT_EQ(nullptr, reader);
    failure = opened;
  }
  EXPECT_NE(ZTBASE_ERR_OK, failure);
  EXPECT_FALSE(PopplerInThisProcess());
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostilePdfs,
    ::testing::Values(HostilePdf{"huge", [] { return PdfWithImage("2147483647", "2147483647"); }},
                      HostilePdf{"large", [] { return PdfWithImage("30000", "30000"); }},
                      // Sizes in objects of their own pass the library's look at the file; the page process meets them.
                      HostilePdf{"huge_indirect", [] { return PdfWithImage("6 0 R", "6 0 R", "2147483647"); }},
                      HostilePdf{"large_indirect", [] { return PdfWithImage("6 0 R", "6 0 R", "30000"); }},
                      // Thirty forms, each drawing the next four times: 4^29 fills for one page.
                      HostilePdf{"nested_forms", [] { return PdfOfNestedForms(30, 4, 1, false); }}),
    [](const ::testing::TestParamInfo<HostilePdf>& info) { return std::string(info.param.name); });

// A good PDF still reads, page by page, and poppler never enters the reading process.
TEST(HostileFiles, PdfPagesComeFromThePageProcess) {
  TempDir dir;
  const std::string path = dir.File("good.pdf");
  ImagePtr page = MakePage(64, 48, ZTBASE_IMGTYPE_RGB, Pattern::Smooth, 9, 150, 150);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, path.c_str()));
  ZtResult result = 0;
  ImagePtr loaded = Load(path, &result);
  ASSERT_EQ(ZTBASE_ERR_OK, result);
  EXPECT_EQ(0, DifferentPixels(page.get(), loaded.get()));
  ZtUInt x = 0, y = 0;
  DpiOf(loaded.get(), &x, &y);
  EXPECT_EQ(150u, x);
  EXPECT_FALSE(PopplerInThisProcess());
}

void AgeFile(const std::string& path, int seconds) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0)) << path;
}

// A FIFO that nobody writes into, whatever its name says, and a device: every reader refuses them
// at once with 4 instead of waiting for a writer or reading for ever.
TEST(HostileFiles, ReadersRefuseWhatIsNotARegularFileAtOnce) {
  TempDir dir;
  std::vector<std::string> paths = {"/dev/zero", "/dev/urandom"};
  for (const char* name : {"a.jpg", "a.bmp", "a.png", "a.tif", "a.gif", "a.ppm", "a.pgm", "a.pbm", "a.pdf", "a.ofd",
                           "a.bin"}) {
    ASSERT_EQ(0, mkfifo(dir.File(name).c_str(), 0600));
    paths.push_back(dir.File(name));
  }
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    alarm(30);  // a reader that waits ends the child with SIGALRM, and the test fails
    int wrong = 0;
    for (const std::string& path : paths) {
      ZtUInt type = 0;
      ZtImgFmt_GetImgFmtTypeFromFileName(path.c_str(), &type);
      wrong += ZtImgFmt_GetImgFmtType(path.c_str(), &type) != ZTBASE_ERR_OPENFAIL;
      ZtImgFmtImageInfo info;
      ZtImage image = nullptr;
      wrong += ZtImgFmt_LoadImage(path.c_str(), 0, &info, 0, 0, &image) != ZTBASE_ERR_OPENFAIL;
      for (ZtUInt wanted : {ZtUInt{0}, type}) {
        ZtImgFmtReader__* reader = nullptr;
        wrong += ZtImgFmt_OpenImageReader(path.c_str(), wanted, &reader) != ZTBASE_ERR_OPENFAIL;
      }
      ZtImgFmtTiffReader__* tiff = nullptr;
      wrong += ZtImgFmt_OpenTiffReader(path.c_str(), &tiff) != ZTBASE_ERR_OPENFAIL;
    }
    _exit(wrong == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status)) << "a reader waited on a FIFO";
  EXPECT_EQ(0, WEXITSTATUS(status)) << "a reader did not answer 4";
}

// Savers killed a hundred times in the middle of a save leave temporary files; the next save
// into the folder removes those a minute old that no saver holds, and nothing else.
TEST(HostileFiles, TemporaryFilesOfKilledSaversGoAtTheNextSave) {
  TempDir dir;
  ImagePtr page = MakePage(900, 700, ZTBASE_IMGTYPE_RGB, Pattern::Noise, 3);
  const char* targets[] = {"page.tif", "page.png", "page.jpg", "page.gif", "page.pdf", "page.bmp"};
  std::mt19937 rng(20261217u);  // fixed seed: the same kill moments on every run
  for (int round = 0; round < 100; ++round) {
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
      for (unsigned i = 0;; ++i) ZtImgFmt_SaveImage(page.get(), 0, nullptr, dir.File(targets[i % 6]).c_str());
    }
    usleep(500 + rng() % 20000);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
  }
  int leftovers = 0;
  for (const std::string& name : dir.Entries()) {
    if (name.rfind("page.", 0) == 0) continue;
    ++leftovers;
    AgeFile(dir.File(name), 120);  // as if the next save came a few minutes later
  }
  RecordProperty("leftovers_after_kills", leftovers);

  // What must stay: a young temporary file, an old one its saver still holds, files of other names.
  const std::vector<std::string> kept = {".imgfmt-1-2-abc.tmp", ".imgfmt-1-3-abc.tmp", ".imgfmt-x.tmp", "a.tmp", "b.tif"};
  for (const std::string& name : kept) {
    WriteBytes(dir.File(name), Bytes{1});
    if (name != kept[0]) AgeFile(dir.File(name), 120);
  }
  const int holder = open(dir.File(kept[1]).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_LE(0, holder);
  ASSERT_EQ(0, flock(holder, LOCK_EX));

  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, dir.File("page.tif").c_str()));
  close(holder);
  std::vector<std::string> left;
  for (const std::string& name : dir.Entries())
    if (name.rfind("page.", 0) != 0) left.push_back(name);
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, left);
}

}  // namespace
