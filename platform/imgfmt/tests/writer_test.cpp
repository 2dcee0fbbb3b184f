// Writers replace files only when complete, leave no temporary files, keep the old file when a
// write fails, and follow format types, extensions and per-page options.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_pages.h"

using namespace imgtest;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Lowers the largest file this process may write, so that writes fail as on a full disk.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, not one file, so keep the object's scope down to the
  // writes that should fail.
  explicit FileSizeLimit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);  // fail with EFBIG instead of a signal
    getrlimit(RLIMIT_FSIZE, &m_old);
    // Copying the old values keeps the hard limit. Only the soft one is lowered, because an
    // unprivileged process could not raise a lowered hard limit again in the destructor.
    struct rlimit lim = m_old;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

 private:
  struct rlimit m_old;
};

const char* kOldContent = "the old file";

// Writes the 12 characters without the terminating null.
void WriteOld(const std::string& path) { WriteBytes(path, Bytes(kOldContent, kOldContent + std::strlen(kOldContent))); }
// Compares the whole content, so a missing, shortened or extended file counts as changed.
bool HoldsOld(const std::string& path) { return ReadBytes(path) == Bytes(kOldContent, kOldContent + std::strlen(kOldContent)); }

// Each format saves over an existing file in the same folder. The folder is listed once at the
// end, so a stray file from any of the formats would show there.
TEST(Writers, ReplacingAFileLeavesOnlyTheNewFile) {
  TempDir dir;
  ImagePtr page = MakePage(64, 64, ZTBASE_IMGTYPE_RGB, Pattern::Smooth, 1);
  for (const char* name : {"a.jpg", "a.png", "a.bmp", "a.ppm", "a.tif", "a.pdf", "a.gif"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    WriteOld(path);
    // A new file usually gets 0644 under the common umask 022. Using 0640 makes the later check
    // show that the mode came from the old file.
    chmod(path.c_str(), 0640);
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, path.c_str()));
    EXPECT_FALSE(HoldsOld(path));
    EXPECT_TRUE(Load(path));
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 0777) << "a replaced file keeps its permissions";
  }
  // The list must match exactly, in the sorted order of Entries(). The extra parentheses keep the
  // commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<std::string>{"a.bmp", "a.gif", "a.jpg", "a.pdf", "a.png", "a.ppm", "a.tif"}), dir.Entries());
}

TEST(Writers, AFailedWriteLeavesTheOldFileUntouched) {
  TempDir dir;
  // Noise hardly compresses, so the output goes well past the 4096-byte limit set below: the page
  // is 270,000 bytes as raw RGB and still 90,000 as the grey samples of a .pgm.
  ImagePtr page = MakePage(300, 300, ZTBASE_IMGTYPE_RGB, Pattern::Noise, 2);
  for (const char* name : {"a.jpg", "a.png", "a.bmp", "a.pgm", "a.tif", "a.pdf", "a.gif"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    WriteOld(path);
    ZtResult single = 0, multi = 0;
    {
      // Lives only for the two saves; the block ends before the checks, so these and the test's
      // own output run under the normal limit.
      FileSizeLimit limit(4096);
      single = ZtImgFmt_SaveImage(page.get(), 0, nullptr, path.c_str());
      ZtImgFmtWriter__* writer = nullptr;
      // Tries the multi-page route on the same path. The old file has to survive both attempts, as
      // it is not rewritten in between.
      if (ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer) == ZTBASE_ERR_OK) {
        const ZtResult added = ZtImgFmt_SaveImageToWriter(writer, page.get(), nullptr);
        // The writer is closed even after a failed page, as it would otherwise stay open. The
        // error may surface while adding or only on closing, and either one counts; an error from
        // adding takes precedence.
        multi = ZtImgFmt_CloseImageWriter(writer);
        if (added != ZTBASE_ERR_OK) multi = added;
      } else {
        multi = ZTBASE_ERR_NOTSUPPORT;  // single-image formats have no multi-page writer
      }
    }
    EXPECT_NE(ZTBASE_ERR_OK, single);
    EXPECT_NE(ZTBASE_ERR_OK, multi);
    EXPECT_TRUE(HoldsOld(path));
    EXPECT_EQ(std::vector<std::string>{name}, dir.Entries()) << "no temporary file is left";
    // The next format expects to find only its own name in the folder.
    std::remove(path.c_str());
  }
}

TEST(Writers, FilesAppearOnlyWhenComplete) {
  TempDir dir;
  ImagePtr page = MakePage(40, 40, ZTBASE_IMGTYPE_GRAY, Pattern::Noise, 3);
  // These are formats that take several pages, so adding a page and finishing the file are
  // separate steps that can be checked one by one.
  for (const char* name : {"m.tif", "m.pdf", "m.gif"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.File(name);
    WriteOld(path);
    ZtImgFmtWriter__* writer = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer));
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(writer, page.get(), nullptr));
    EXPECT_TRUE(HoldsOld(path)) << "the old file stays until the writer is closed";
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageWriter(writer));
    EXPECT_TRUE(Load(path));

    // A writer closed without a page writes nothing.
    WriteOld(path);
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer));
    // Closing reports the failure because no page was added. The old content was written again
    // just before, so the next check cannot pass or fail on the file saved above.
    EXPECT_EQ(ZTBASE_ERR_FAIL, ZtImgFmt_CloseImageWriter(writer));
    EXPECT_TRUE(HoldsOld(path));
  }
  EXPECT_EQ((std::vector<std::string>{"m.gif", "m.pdf", "m.tif"}), dir.Entries());
}

TEST(Writers, FormatTypesAndExtensions) {
  TempDir dir;
  ImagePtr page = MakePage(30, 20, ZTBASE_IMGTYPE_RGB, Pattern::Noise, 4);
  // Format type 0 leaves the choice to the extension, in any letter case. Another value overrides
  // the name: q.png saved with the JPEG type holds JPEG data. In this table a result of 0 stands
  // for success.
  struct Case {
    const char* name;
    ZtUInt formatType;
    ZtResult result;
    ZtUInt contentType;  // what the file holds afterwards, 0 for no file
  } cases[] = {
      {"p.jpg", 0, 0, ZTIMGFMT_TYPE_JPEG},   {"p.JPEG", 0, 0, ZTIMGFMT_TYPE_JPEG},
      {"p.bmp", 0, 0, ZTIMGFMT_TYPE_BMP},    {"p.Png", 0, 0, ZTIMGFMT_TYPE_PNG},
      {"p.tiff", 0, 0, ZTIMGFMT_TYPE_TIFF},  {"p.gif", 0, 0, ZTIMGFMT_TYPE_GIF},
      {"p.ppm", 0, 0, ZTIMGFMT_TYPE_PPM},    {"p.pgm", 0, 0, ZTIMGFMT_TYPE_PGM},
      {"p.pbm", 0, 0, ZTIMGFMT_TYPE_PBM},    {"p.pdf", 0, 0, ZTIMGFMT_TYPE_PDF},
      {"q.pdf", ZTIMGFMT_TYPE_TIFF, 0, ZTIMGFMT_TYPE_TIFF},  // pages kept as TIFF under a document's name
      {"q.ofd", ZTIMGFMT_TYPE_TIFF, 0, ZTIMGFMT_TYPE_TIFF},
      {"q.png", ZTIMGFMT_TYPE_JPEG, 0, ZTIMGFMT_TYPE_JPEG},
      {"p.ofd", 0, 0, ZTIMGFMT_TYPE_OFD},
      {"r.png", ZTIMGFMT_TYPE_OFD, 0, ZTIMGFMT_TYPE_OFD},  // an OFD document under another name
      {"p.xyz", 0, ZTBASE_ERR_NOTSUPPORT, 0},  {"noextension", 0, ZTBASE_ERR_NOTSUPPORT, 0},
      {"s.png", 11, ZTBASE_ERR_INVALIDARG, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    EXPECT_EQ(c.result, ZtImgFmt_SaveImage(page.get(), c.formatType, nullptr, path.c_str()));
    // 99 is no format type, so a call that leaves the output unset fails the comparison.
    ZtUInt type = 99;
    // A refused save must not leave even an empty file, and there is no content to examine.
    if (c.contentType == 0) {
      EXPECT_FALSE(FileExists(path));
      continue;
    }
    // The type has to come from the content: for q.png the expected answer is JPEG, whatever the
    // name says.
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_GetImgFmtType(path.c_str(), &type));
    EXPECT_EQ(c.contentType, type);
    EXPECT_TRUE(Load(path)) << "a reader of type 0 recognises the content";
  }
  // Type 4 pages under a .pdf name open as TIFF, and not as PDF.
  ZtImgFmtReader__* reader = nullptr;
  // Uses the q.pdf written by the loop above, so this has to stay after it.
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(dir.File("q.pdf").c_str(), ZTIMGFMT_TYPE_TIFF, &reader));
  ZtImgFmt_CloseImageReader(reader);
  // Cleared so that the null check below tells about the second open, not the pointer left from
  // the first.
  reader = nullptr;
  EXPECT_EQ(ZTIMGFMT_ERR_FILEDATA, ZtImgFmt_OpenImageReader(dir.File("q.pdf").c_str(), ZTIMGFMT_TYPE_PDF, &reader));
  EXPECT_EQ(nullptr, reader);

  ZtImgFmtWriter__* writer = nullptr;
  // A single-image format is refused on opening, before a file appears.
  EXPECT_EQ(ZTBASE_ERR_NOTSUPPORT, ZtImgFmt_OpenImageWriter(dir.File("w.jpg").c_str(), 0, &writer));
  EXPECT_EQ(nullptr, writer);
  EXPECT_FALSE(FileExists(dir.File("w.jpg")));
}

// None of these files is created, so the answer rests on the name alone. A dot in a folder name
// does not count: "/x.y/noext" has no type, and neither has "k." with nothing after its dot.
TEST(Writers, TypesNamedByFileNames) {
  struct Case {
    const char* name;
    ZtUInt type;
  } cases[] = {{"a.jpg", 1},      {"a.jpeg", 1},  {"b.BMP", 2},          {"c.png", 3},       {"d.tif", 4},
               {"d.TIFF", 4},     {"e.gif", 5},   {"f.ppm", 6},          {"g.pdf", 7},       {"h.ofd", 8},
               {"i.pgm", 9},      {"j.pbm", 10},  {"/x.y/noext", 0},     {"k.", 0},          {"l.doc", 0},
               {"/dir/m.png", 3}, {"", 0}};
  for (const Case& c : cases) {
    ZtUInt type = 99;
    const ZtResult r = ZtImgFmt_GetImgFmtTypeFromFileName(c.name, &type);
    // For an unknown name the output must be set to 0, not left at 99.
    EXPECT_EQ(c.type, type) << c.name;
    EXPECT_EQ(c.type ? ZTBASE_ERR_OK : ZTBASE_ERR_NOTSUPPORT, r) << c.name;
  }
}

TEST(Writers, TiffWriterKeepsEachPagesCompressionAndResolution) {
  TempDir dir;
  const std::string path = dir.File("pages.tif");
  // storedCompression is what the reader must report. It differs from the requested value for the
  // last two pages, where 7 on a binary page and 4 on an RGB page both come back as 5.
  struct Page {
    ZtUInt type;
    ZtImgFmtTiffOptions options;
    ZtUInt storedCompression;
  } pages[] = {
      {ZTBASE_IMGTYPE_BINARY, {4, 80, 2, 300.0f, 300.0f}, 4},
      {ZTBASE_IMGTYPE_GRAY, {7, 60, 2, 200.0f, 100.0f}, 7},
      {ZTBASE_IMGTYPE_RGB, {5, 80, 3, 118.11f, 118.11f}, 5},
      {ZTBASE_IMGTYPE_BGR, {1, 80, 2, 72.0f, 72.0f}, 1},
      {ZTBASE_IMGTYPE_BINARY, {7, 80, 2, 600.0f, 600.0f}, 5},  // no JPEG for 1-bit pages
      {ZTBASE_IMGTYPE_RGB, {4, 80, 2, 150.0f, 150.0f}, 5},     // no G4 for colour pages
  };
  ZtImgFmtTiffWriter__* writer = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenTiffWriter(path.c_str(), &writer));
  // The temporary page lives until the end of the full statement, so the pointer from get() stays
  // valid during the call.
  for (const Page& p : pages)
    ASSERT_EQ(ZTBASE_ERR_OK,
              ZtImgFmt_SaveImageToTiffWriter(writer, MakePage(48, 32, p.type, Pattern::Smooth, 5).get(), &p.options));
  // Resolution unit 7 is refused. The writer must stay usable afterwards and keep no trace of the
  // refused page.
  const ZtImgFmtTiffOptions badUnit = {5, 80, 7, 300.0f, 300.0f};
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG,
            ZtImgFmt_SaveImageToTiffWriter(writer, MakePage(8, 8, 2, Pattern::Smooth, 5).get(), &badUnit));
  // Without options: LZW and the image's own resolution.
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToTiffWriter(
                               writer, MakePage(48, 32, ZTBASE_IMGTYPE_GRAY, Pattern::Smooth, 5, 240, 240).get(), nullptr));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseTiffWriter(writer));

  ZtImgFmtTiffReader__* reader = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenTiffReader(path.c_str(), &reader));
  // Seven pages: six from the table and the one without options. The refused page must not have
  // taken an index.
  for (ZtUInt i = 0; i < 7; ++i) {
    SCOPED_TRACE("page " + std::to_string(i));
    ZtImgFmtTiffInfo info = {};
    // With a null image pointer the call only fills in the page's details.
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromTiffReader(reader, i, &info, 0, 0, nullptr));
    EXPECT_EQ(48u, info.width);
    EXPECT_EQ(32u, info.height);
    if (i < 6) {
      EXPECT_EQ(pages[i].storedCompression, info.compression);
      EXPECT_EQ(pages[i].options.resolutionUnit, info.resolutionUnit);
      // TIFF stores resolutions as fractions, so a value such as 118.11 is compared within a
      // tolerance.
      EXPECT_NEAR(pages[i].options.xResolution, info.xResolution, 0.01);
      EXPECT_NEAR(pages[i].options.yResolution, info.yResolution, 0.01);
    } else {
      EXPECT_EQ(5u, info.compression);
      EXPECT_EQ(2u, info.resolutionUnit);
      EXPECT_FLOAT_EQ(240.0f, info.xResolution);
    }
  }
  ZtImage image = nullptr;
  // Page 2 is the one stored per centimetre: 118.11 * 2.54 = 299.9994, which must be rounded to
  // 300 and not cut to 299.
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromTiffReader(reader, 2, nullptr, 0, 1, &image));
  ImagePtr owned(image);
  ZtUInt x = 0, y = 0;
  DpiOf(image, &x, &y);
  EXPECT_EQ(300u, x) << "118.11 dots per centimetre";
  ZtImgFmtTiffInfo info;
  // Valid indexes are 0 to 6, so 7 is the first one past the end.
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_LoadImageFromTiffReader(reader, 7, &info, 0, 0, nullptr));
  ZtImgFmt_CloseTiffReader(reader);

  // Anything but TIFF content is refused by the TIFF reader.
  const std::string png = dir.File("page.png");
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(owned.get(), 0, nullptr, png.c_str()));
  reader = nullptr;
  EXPECT_EQ(ZTIMGFMT_ERR_FILEDATA, ZtImgFmt_OpenTiffReader(png.c_str(), &reader));
  // A missing file has its own result code, distinct from wrong content, and both failures must
  // leave the reader null.
  EXPECT_EQ(ZTBASE_ERR_FILENOTEXIST, ZtImgFmt_OpenTiffReader(dir.File("none.tif").c_str(), &reader));
  EXPECT_EQ(nullptr, reader);
}

TEST(Writers, GifWriterCanvasFramesAndDelay) {
  TempDir dir;
  const std::string path = dir.File("anim.gif");
  const ZtImgFmtGifInfo canvas = {100, 80};
  ZtImgFmtGifWriter__* writer = nullptr;
  // A canvas without width is refused, and the same path can then be opened with a proper one.
  const ZtImgFmtGifInfo empty = {0, 80};
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_OpenGifWriter(path.c_str(), &empty, &writer));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenGifWriter(path.c_str(), &canvas, &writer));
  ImagePtr small = MakePage(100, 40, ZTBASE_IMGTYPE_GRAY, Pattern::Noise, 6);
  ImagePtr colour = MakePage(30, 80, ZTBASE_IMGTYPE_RGB, Pattern::Noise, 7);  // more than 256 colours
  // One pixel wider than the canvas, the smallest excess that must be refused.
  ImagePtr large = MakePage(101, 80, ZTBASE_IMGTYPE_GRAY, Pattern::Noise, 8);
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFFu, small.get()));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFFu, large.get()));
  // The same page is accepted on the next line with 0xFFFFFFFF, so it is the value 256 that is
  // refused here, not the page.
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_SaveImageToGifWriter(writer, 200, 256, colour.get()));
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFFu, colour.get()));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseGifWriter(writer));

  const Bytes bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 10u);
  // A GIF starts with a six-byte signature, then width and height as 16-bit numbers, low byte
  // first: 100 is stored as 100, 0.
  EXPECT_EQ(100, bytes[6] | bytes[7] << 8);
  EXPECT_EQ(80, bytes[8] | bytes[9] << 8);
  ZtImgFmtReader__* reader = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
  ZtUInt count = 0;
  ZtImgFmt_GetImagePageCount(reader, &count);
  // Four frames were offered and two refused; the refused ones must not count.
  EXPECT_EQ(2u, count);
  ZtImage frame = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &frame));
  // Grey has at most 256 levels, so a GIF palette holds them all and the frame must match exactly.
  // A frame returned at canvas size would give -1, since this page is only 40 high.
  EXPECT_EQ(0, DifferentPixels(frame, small.get()));
  // frame is a plain handle, so it is released before the next load overwrites it.
  ZtBase_DestroyImage(frame);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, 1, nullptr, 0, 1, &frame));
  EXPECT_EQ(ZTBASE_IMGTYPE_RGB, InfoOf(frame).type);
  // The 2,400 random pixels hold far more colours than the palette, so only closeness can be asked
  // for. A wrong frame size gives 1e9 and fails too.
  EXPECT_LT(MeanDifference(frame, colour.get()), 40.0) << "a 256-colour palette of random colours";
  ZtBase_DestroyImage(frame);
  ZtImgFmt_CloseImageReader(reader);

  // The multi-page writer's canvas is as large as its largest frames.
  const std::string grown = dir.File("grown.gif");
  ZtImgFmtWriter__* multi = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(grown.c_str(), 0, &multi));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(multi, small.get(), nullptr));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(multi, colour.get(), nullptr));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageWriter(multi));
  const Bytes g = ReadBytes(grown);
  // Width comes from the 100 x 40 frame and height from the 30 x 80 one, so the canvas matches
  // neither frame alone.
  EXPECT_EQ(100, g[6] | g[7] << 8);
  EXPECT_EQ(80, g[8] | g[9] << 8);
}

TEST(Writers, MissingFoldersAndBadArguments) {
  TempDir dir;
  ImagePtr page = MakePage(8, 8, ZTBASE_IMGTYPE_GRAY, Pattern::Noise, 9);
  const std::string missing = dir.File("no/such/folder/a.png");
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtImgFmt_SaveImage(page.get(), 0, nullptr, missing.c_str()));
  // The target is the folder itself. Its name has no extension, so the PNG type is given
  // explicitly; otherwise the save would be refused for its format, not for the path.
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtImgFmt_SaveImage(page.get(), ZTIMGFMT_TYPE_PNG, nullptr, dir.path().c_str()));
  ZtImgFmtWriter__* writer = nullptr;
  // The missing folder is reported on opening, before any page is prepared.
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtImgFmt_OpenImageWriter(dir.File("no/a.tif").c_str(), 0, &writer));
  EXPECT_EQ(nullptr, writer);
  EXPECT_TRUE(dir.Entries().empty());

  const char* name = "x.png";
  ZtUInt value = 0;
  ZtImage image = nullptr;
  ZtImgFmtImageInfo info;
  ZtImgFmtReader__* reader = nullptr;
  ZtImgFmtTiffReader__* tiffReader = nullptr;
  ZtImgFmtTiffWriter__* tiffWriter = nullptr;
  ZtImgFmtGifWriter__* gifWriter = nullptr;
  const ZtImgFmtGifInfo canvas = {8, 8};
  // Each call has a null pointer or an empty path where a real value is needed. No x.png exists,
  // yet the load calls must report the bad argument and not a missing file, so arguments are
  // checked before the file is touched.
  const ZtResult results[] = {
      ZtImgFmt_GetImgFmtTypeFromFileName(nullptr, &value),
      ZtImgFmt_GetImgFmtTypeFromFileName(name, nullptr),
      ZtImgFmt_GetImgFmtType(nullptr, &value),
      ZtImgFmt_SaveImage(nullptr, 0, nullptr, name),
      ZtImgFmt_SaveImage(page.get(), 0, nullptr, nullptr),
      ZtImgFmt_SaveImage(page.get(), 0, nullptr, ""),
      ZtImgFmt_LoadImage(nullptr, 0, &info, 0, 1, &image),
      ZtImgFmt_LoadImage(name, 0, nullptr, 0, 1, nullptr),
      ZtImgFmt_OpenImageWriter(nullptr, 0, &writer),
      ZtImgFmt_OpenImageWriter(name, 0, nullptr),
      ZtImgFmt_SaveImageToWriter(nullptr, page.get(), nullptr),
      ZtImgFmt_CloseImageWriter(nullptr),
      ZtImgFmt_OpenImageReader(nullptr, 0, &reader),
      ZtImgFmt_OpenImageReader(name, 0, nullptr),
      ZtImgFmt_GetImagePageCount(nullptr, &value),
      ZtImgFmt_LoadImageFromReader(nullptr, 0, &info, 0, 1, &image),
      ZtImgFmt_CloseImageReader(nullptr),
      ZtImgFmt_OpenTiffReader(nullptr, &tiffReader),
      ZtImgFmt_LoadImageFromTiffReader(nullptr, 0, nullptr, 0, 1, &image),
      ZtImgFmt_CloseTiffReader(nullptr),
      ZtImgFmt_OpenTiffWriter(nullptr, &tiffWriter),
      ZtImgFmt_SaveImageToTiffWriter(nullptr, page.get(), nullptr),
      ZtImgFmt_CloseTiffWriter(nullptr),
      ZtImgFmt_OpenGifWriter(name, nullptr, &gifWriter),
      ZtImgFmt_OpenGifWriter(nullptr, &canvas, &gifWriter),
      ZtImgFmt_SaveImageToGifWriter(nullptr, 200, 0xFFFFFFFFu, page.get()),
      ZtImgFmt_CloseGifWriter(nullptr),
  };
  // The message gives the position in the list, counted from 0: "call 3" is the save with a null
  // page.
  for (std::size_t i = 0; i < sizeof results / sizeof results[0]; ++i)
    EXPECT_EQ(ZTBASE_ERR_INVALIDARG, results[i]) << "call " << i;

  // Bad load arguments on a good reader.
  const std::string good = dir.File("good.png");
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, good.c_str()));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(good.c_str(), 0, &reader));
  // Each of the three calls spoils one argument of a load that is otherwise in order: the image
  // type, the origin, then the output pointer.
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_LoadImageFromReader(reader, 0, nullptr, 7, 1, &image));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 3, &image));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, nullptr));
  // No refused load, here or in the list above, may have set the image.
  EXPECT_EQ(nullptr, image);
  ZtImgFmt_CloseImageReader(reader);
}

}  // namespace
