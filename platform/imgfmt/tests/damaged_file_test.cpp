// Truncated, corrupted and hostile files give a failure code and no image in every format; the
// readers never read outside the file nor allocate what its header claims before checking.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "test_pages.h"

using namespace imgtest;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Reads a file through every entry point. True when some page came back as an image; every
// failure must also leave the out pointer null.
bool AnyImageLoads(const std::string& path, ZtResult* firstFailure) {
  *firstFailure = ZTBASE_ERR_OK;
  // Two routes are tried in turn: the one-call load, then a reader that visits each page it
  // counts. The result is true if either route gives an image, so a test expecting false asks that
  // both fail on every page.
  bool loaded = false;
  ZtImage image = nullptr;
  ZtResult r = ZtImgFmt_LoadImage(path.c_str(), 0, nullptr, 0, 1, &image);
  if (r == ZTBASE_ERR_OK) {
    loaded = true;
    ZtBase_DestroyImage(image);
  } else {
    EXPECT_EQ(nullptr, image);
    *firstFailure = r;
  }
  ZtImgFmtReader__* reader = nullptr;
  r = ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader);
  if (r != ZTBASE_ERR_OK) {
    // A failed open must leave no reader behind, which is why this branch can return without a
    // close.
    EXPECT_EQ(nullptr, reader);
    // Zero stands for "nothing recorded yet", so a code kept from the one-call load is not
    // overwritten by a later one.
    if (!*firstFailure) *firstFailure = r;
    return loaded;
  }
  ZtUInt count = 0;
  ZtImgFmt_GetImagePageCount(reader, &count);
  for (ZtUInt i = 0; i < count; ++i) {
    // Reset on each round: the handle destroyed for an earlier page would otherwise fail the null
    // check below if a failing call left the pointer alone.
    image = nullptr;
    ZtImgFmtImageInfo info;
    // No image is asked for and the result is dropped. The call runs the information path over the
    // damaged page; only the load after it decides the outcome.
    ZtImgFmt_LoadImageFromReader(reader, i, &info, 0, 0, nullptr);
    r = ZtImgFmt_LoadImageFromReader(reader, i, nullptr, 0, 1, &image);
    if (r == ZTBASE_ERR_OK) {
      loaded = true;
      ZtBase_DestroyImage(image);
    } else {
      EXPECT_EQ(nullptr, image);
      if (!*firstFailure) *firstFailure = r;
    }
  }
  ZtImgFmt_CloseImageReader(reader);
  return loaded;
}

struct Sample {
  const char* name;
  const char* extension;
  ZtUInt type;
  ZtUInt compression;
  // 1 goes through the one-call save, more than 1 through a writer; see WriteSample.
  int pages;
};

const Sample kSamples[] = {
    {"jpeg", "jpg", ZTBASE_IMGTYPE_RGB, 5, 1},         {"bmp", "bmp", ZTBASE_IMGTYPE_RGB, 5, 1},
    {"bmp 1-bit", "bmp", ZTBASE_IMGTYPE_BINARY, 5, 1}, {"png", "png", ZTBASE_IMGTYPE_RGBA, 5, 1},
    {"ppm", "ppm", ZTBASE_IMGTYPE_RGB, 5, 1},          {"pgm", "pgm", ZTBASE_IMGTYPE_GRAY, 5, 1},
    {"pbm", "pbm", ZTBASE_IMGTYPE_BINARY, 5, 1},       {"tiff lzw", "tif", ZTBASE_IMGTYPE_RGB, 5, 2},
    {"tiff none", "tif", ZTBASE_IMGTYPE_GRAY, 1, 2},   {"tiff g4", "tif", ZTBASE_IMGTYPE_BINARY, 4, 2},
    {"tiff jpeg", "tif", ZTBASE_IMGTYPE_RGB, 7, 2},    {"pdf flate", "pdf", ZTBASE_IMGTYPE_RGB, 5, 2},
    {"pdf dct", "pdf", ZTBASE_IMGTYPE_GRAY, 7, 2},     {"pdf g4", "pdf", ZTBASE_IMGTYPE_BINARY, 4, 2},
    {"gif", "gif", ZTBASE_IMGTYPE_RGB, 5, 2},
};

// The name depends on the extension only, so the four tif rows overwrite one another's file.
// Callers read the bytes back before asking for the next sample.
std::string WriteSample(const TempDir& dir, const Sample& s) {
  const std::string path = dir.File(std::string("sample.") + s.extension);
  const ZtImgFmtSaveInfo info = {90, s.compression, 90};
  std::vector<ImagePtr> pages;
  for (int i = 0; i < s.pages; ++i) pages.push_back(MakePage(120, 90, s.type, Pattern::Smooth, 5 + i));
  if (s.pages == 1) {
    // EXPECT and not ASSERT, here and below: googletest's fatal assertions work only in functions
    // that return void.
    EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(pages[0].get(), 0, &info, path.c_str()));
    return path;
  }
  ZtImgFmtWriter__* writer = nullptr;
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer));
  for (const ImagePtr& p : pages) EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(writer, p.get(), &info));
  // The close is checked like the saves, because the path is handed out for reading right after
  // it.
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageWriter(writer));
  return path;
}

TEST(DamagedFiles, TruncatedFilesOfEveryFormatGiveNoImage) {
  TempDir dir;
  for (const Sample& s : kSamples) {
    const std::string path = WriteSample(dir, s);
    const Bytes whole = ReadBytes(path);
    // Keeps the cuts below meaningful: 16 stays inside the file and size - 2 cannot wrap. For 101
    // bytes the cuts are 0, 16, 33, 50, 67, 90 and 99.
    ASSERT_GT(whole.size(), 100u) << s.name;
    ZtResult failure = 0;
    // The control: only if the whole file loads can a later failure be put down to the cut.
    ASSERT_TRUE(AnyImageLoads(path, &failure)) << s.name << " must load whole";
    const std::size_t cuts[] = {0, 16, whole.size() / 3, whole.size() / 2, whole.size() * 2 / 3,
                                whole.size() * 9 / 10, whole.size() - 2};
    for (std::size_t cut : cuts) {
      SCOPED_TRACE(std::string(s.name) + " cut to " + std::to_string(cut) + " of " + std::to_string(whole.size()));
      const std::string damaged = dir.File(std::string("cut.") + s.extension);
      WriteBytes(damaged, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
      // For a two-page sample this also forbids the first page, even where its own data end before
      // the cut: a truncated file is refused as a whole.
      EXPECT_FALSE(AnyImageLoads(damaged, &failure));
      // AnyImageLoads resets the code at its start, so this is the code of this cut and not one
      // left from an earlier round.
      EXPECT_NE(ZTBASE_ERR_OK, failure);
    }
  }
}

struct Corruption {
  const char* name;
  const char* extension;  // of the sample it damages
  ZtUInt type;
  ZtUInt compression;
  // Patches the file's bytes in place. The entries below all keep the length, so offsets elsewhere
  // in the file stay right and only the patched field is wrong.
  std::function<void(Bytes&)> damage;
};

// Gives the first match at or after `from`. Without a match it records a test failure and returns
// 0, so the caller still patches near the start but the test cannot pass. The bound is written as
// a sum because b.size() - text.size() would wrap for a file shorter than the text.
std::size_t Find(const Bytes& b, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i + text.size() <= b.size(); ++i)
    if (std::memcmp(&b[i], text.data(), text.size()) == 0) return i;
  ADD_FAILURE() << "no " << text;
  return 0;
}

// Low byte first: 0x7FFFFFF0 is stored as F0 FF FF 7F. The caller must make sure that four bytes
// exist at `at`.
void Put32Le(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

const Corruption kCorruptions[] = {
    {"jpeg frame height 0", "jpg", ZTBASE_IMGTYPE_RGB, 5,
     [](Bytes& b) {
       const std::size_t sof = Find(b, "\xFF\xC0");
       // After the marker come two length bytes and one precision byte, so the height is at 5 and
       // 6.
       b[sof + 5] = b[sof + 6] = 0;
     }},
    {"jpeg huffman table scrambled", "jpg", ZTBASE_IMGTYPE_RGB, 5,
     [](Bytes& b) {
       const std::size_t dht = Find(b, "\xFF\xC4");
       // Skips marker, length and table id to reach the 16 counts of codes per length. At 255 each
       // they add up to 4080, while a table holds at most 256 symbols.
       for (std::size_t i = dht + 5; i < dht + 21; ++i) b[i] = 0xFF;
     }},
    {"png pixel data changed (crc)", "png", ZTBASE_IMGTYPE_RGB, 5, [](Bytes& b) { b[Find(b, "IDAT") + 40] ^= 0x55; }},
    {"png header width 0", "png", ZTBASE_IMGTYPE_RGB, 5, [](Bytes& b) { Put32Le(b, 16, 0); }},
    {"bmp pixel offset past the end", "bmp", ZTBASE_IMGTYPE_RGB, 5,
     [](Bytes& b) { Put32Le(b, 10, static_cast<std::uint32_t>(b.size())); }},
    {"bmp 7 bits per pixel", "bmp", ZTBASE_IMGTYPE_RGB, 5, [](Bytes& b) { b[28] = 7; }},
    {"bmp palette index outside the palette", "bmp", ZTBASE_IMGTYPE_BINARY, 5,
     [](Bytes& b) { Put32Le(b, 46, 1); }},  // one palette entry, but the pixels use two
    {"ppm width larger than the data", "ppm", ZTBASE_IMGTYPE_RGB, 5,
     [](Bytes& b) {
       const std::size_t at = Find(b, "120");
       // The width 120 becomes 920: the header then asks for 920 × 90 × 3 = 248400 bytes, and the
       // file holds the 32400 of the real picture.
       b[at] = '9';
     }},
    {"pgm maxval 0", "pgm", ZTBASE_IMGTYPE_GRAY, 5,
     [](Bytes& b) {
       const std::size_t at = Find(b, "255");
       // All three digits become zeros, so the header keeps its length and still parses as a
       // number; the smallest maxval allowed is 1.
       b[at] = b[at + 1] = b[at + 2] = '0';
     }},
    {"tiff first directory past the end", "tif", ZTBASE_IMGTYPE_RGB, 5, [](Bytes& b) { Put32Le(b, 4, 0x7FFFFFF0u); }},
    {"tiff lzw strip scrambled", "tif", ZTBASE_IMGTYPE_RGB, 5,
     [](Bytes& b) {
       // The strip starts right after the 8-byte file header. Its first 9-bit code now reads 511,
       // where an LZW stream opens with the clear code 256.
       for (std::size_t i = 8; i < 8 + 64; ++i) b[i] = 0xFF;
     }},
    {"tiff g4 strip scrambled", "tif", ZTBASE_IMGTYPE_BINARY, 4,
     [](Bytes& b) {
       // No Group 4 code is made of zeros alone, so 256 zero bits at the start of the strip cannot
       // be decoded.
       for (std::size_t i = 8; i < 8 + 32; ++i) b[i] = 0x00;
     }},
    {"gif lzw code size 13", "gif", ZTBASE_IMGTYPE_RGB, 5,
     [](Bytes& b) {
       const std::size_t desc = Find(b, "\x2C\x00\x00\x00\x00");
       // The low three bits n of the flags mean 2^(n+1) colours of three bytes: n = 7 gives 3 << 8
       // = 768. The minimum code size is the byte after the 10-byte descriptor and this table.
       const std::size_t tableBytes = 3u << ((b[desc + 9] & 7) + 1);
       b[desc + 10 + tableBytes] = 13;
     }},
    {"gif frame table lost", "gif", ZTBASE_IMGTYPE_RGB, 5,
     [](Bytes& b) {
       const std::size_t desc = Find(b, "\x2C\x00\x00\x00\x00");
       b[desc + 9] &= 0x7F;  // no local table, and the file has no global one
     }},
    {"pdf end marker lost", "pdf", ZTBASE_IMGTYPE_RGB, 5,
     [](Bytes& b) { b[Find(b, "%%EOF", b.size() - 8)] = 'x'; }},
    {"pdf objects destroyed", "pdf", ZTBASE_IMGTYPE_RGB, 5,
     [](Bytes& b) {
       // The leading space matches object headers such as "5 0 obj" but not "endobj". The loop
       // goes on to the end so that no object is left from which a reader could rebuild the file.
       for (std::size_t at = Find(b, " obj"); at + 4 <= b.size(); ++at)
         if (std::memcmp(&b[at], " obj", 4) == 0) b[at + 1] = 'x';
     }},
};

TEST(DamagedFiles, CorruptedFilesGiveNoImage) {
  TempDir dir;
  for (const Corruption& c : kCorruptions) {
    SCOPED_TRACE(c.name);
    // One page only: with a second, undamaged page AnyImageLoads would rightly return true.
    const Sample s = {c.name, c.extension, c.type, c.compression, 1};
    Bytes bytes = ReadBytes(WriteSample(dir, s));
    c.damage(bytes);
    const std::string damaged = dir.File(std::string("bad.") + c.extension);
    WriteBytes(damaged, bytes);
    ZtResult failure = 0;
    EXPECT_FALSE(AnyImageLoads(damaged, &failure));
    EXPECT_NE(ZTBASE_ERR_OK, failure);
  }
}

// Headers that claim huge pictures in tiny files are refused before anything of that size is
// allocated (AddressSanitizer would report an allocation of gigabytes).
TEST(DamagedFiles, HostileHeadersAreRefusedBeforeAllocating) {
  TempDir dir;
  struct Hostile {
    const char* name;
    const char* extension;
    Bytes bytes;
  };
  Bytes bmp(54, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put32Le(bmp, 10, 54);
  Put32Le(bmp, 14, 40);
  // 100000 pixels of 24 bits are 300000 bytes a row and 30,000,000,000 in all, too much for 32-bit
  // arithmetic as well. The file ends with its 14 + 40 header bytes, so it has no pixels.
  Put32Le(bmp, 18, 100000);
  Put32Le(bmp, 22, 100000);
  bmp[26] = 1;
  bmp[28] = 24;
  const std::string ppmText = "P6\n100000 100000\n255\n";
  Bytes ppm(ppmText.begin(), ppmText.end());
  // 64 bytes of samples, so that the header is followed by data, only far too little.
  ppm.resize(ppm.size() + 64, 7);
  // A GIF whose only frame claims 65535 × 65535 pixels.
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
               0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
  // A TIFF of one uncompressed 8-bit strip claiming 100000 × 100000 pixels.
  Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
  // Appends one 12-byte directory entry. The high byte of the type and the upper half of the count
  // are fixed at zero, which suffices for the types 3 and 4 and the count 1 used here.
  auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    const std::uint8_t e[12] = {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8),
                                static_cast<std::uint8_t>(type), 0,
                                static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8), 0, 0,
                                static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    tiff.insert(tiff.end(), e, e + 12);
  };
  // The entry count, which must equal the number of entry() calls below; their tags must also
  // ascend, as TIFF requires.
  tiff.push_back(8);
  tiff.push_back(0);
  entry(256, 4, 1, 100000);  // width
  entry(257, 4, 1, 100000);  // height
  entry(258, 3, 1, 8);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 1);
  entry(273, 4, 1, 200);  // strip offset
  // Rows per strip equal the height, so the single offset and byte count describe the whole
  // picture.
  entry(278, 4, 1, 100000);
  entry(279, 4, 1, 64);
  // A next-directory offset of zero ends the page list.
  tiff.insert(tiff.end(), 4, 0);
  // The directory ends at byte 110; padding to 300 puts the strip, bytes 200 to 263, inside the
  // file. Only the claimed size is then wrong, not the offset.
  tiff.resize(300, 0);
  // A JPEG frame header of 60000 × 60000 and nothing after it.
  Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0xEA, 0x60, 0xEA, 0x60, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1,
                0xFF, 0xD9};
  const Hostile cases[] = {{"bmp", "bmp", bmp}, {"ppm", "ppm", ppm}, {"gif", "gif", gif},
                           {"tiff", "tif", tiff}, {"jpeg", "jpg", jpeg}};
  for (const Hostile& h : cases) {
    SCOPED_TRACE(h.name);
    const std::string path = dir.File(std::string("hostile.") + h.extension);
    WriteBytes(path, h.bytes);
    ZtResult failure = 0;
    EXPECT_FALSE(AnyImageLoads(path, &failure));
    EXPECT_NE(ZTBASE_ERR_OK, failure);
  }
}

// Files that are not what they claim, and files that are not there.
TEST(DamagedFiles, UnknownEmptyAndMissingFiles) {
  TempDir dir;
  struct Case {
    const char* name;
    Bytes bytes;
    // Content decides, not the extension: bytes with no known signature give
    // ZTBASE_ERR_NOTSUPPORT, a known signature with broken content gives ZTIMGFMT_ERR_FILEDATA.
    // The pbm, for example, claims 8 × 8 one-bit pixels, which take 8 bytes, and has one.
    ZtResult expected;
  } cases[] = {
      {"empty.png", {}, ZTBASE_ERR_NOTSUPPORT},
      {"text.jpg", {'h', 'e', 'l', 'l', 'o', '\n'}, ZTBASE_ERR_NOTSUPPORT},
      {"zip.ofd", {'P', 'K', 3, 4, 0, 0, 0, 0}, ZTIMGFMT_ERR_FILEDATA},  // a zip header and nothing else
      {"magic.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3}, ZTIMGFMT_ERR_FILEDATA},
      {"magic.gif", {'G', 'I', 'F', '8', '9', 'a', 1}, ZTIMGFMT_ERR_FILEDATA},
      {"magic.tif", {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F}, ZTIMGFMT_ERR_FILEDATA},
      {"magic.pdf", {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', '%', '%', 'E', 'O', 'F', '\n'},
       ZTIMGFMT_ERR_FILEDATA},
      {"magic.pbm", {'P', '4', '\n', '8', ' ', '8', '\n', 1}, ZTIMGFMT_ERR_FILEDATA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    WriteBytes(path, c.bytes);
    ZtImgFmtReader__* reader = nullptr;
    EXPECT_EQ(c.expected, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
    EXPECT_EQ(nullptr, reader);
  }
  ZtImgFmtReader__* reader = nullptr;
  EXPECT_EQ(ZTBASE_ERR_FILENOTEXIST, ZtImgFmt_OpenImageReader(dir.File("none.png").c_str(), 0, &reader));
  // The folder itself: it exists, so the answer differs from that for a missing file, but it
  // cannot be opened as one.
  EXPECT_EQ(ZTBASE_ERR_OPENFAIL, ZtImgFmt_OpenImageReader(dir.path().c_str(), 0, &reader));
  // One check serves both calls, since neither may set the pointer.
  EXPECT_EQ(nullptr, reader);
}

}  // namespace
