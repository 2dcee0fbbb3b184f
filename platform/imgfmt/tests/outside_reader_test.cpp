// Outside programs accept what the library writes (ImageMagick's identify, tiffinfo, qpdf,
// pdfinfo, pdfimages, gifsicle), and the library reads what ImageMagick writes.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "test_pages.h"

using namespace imgtest;

namespace {

// Saves generated pages with the library into a temporary directory, runs a command-line tool on
// the result, and compares the tool's exit status and printed text with expected values. The last
// test goes the other way: convert makes the files and the library loads them. Writers that take
// several pages are closed before a tool opens the file. MakePage called again with the same
// arguments serves as the reference where pixels are compared, and the small text helpers count
// phrases and split listings.
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A final newline adds no empty entry, so "a\nb\n" gives two lines, while blank lines in between
// are kept. The row count checked on the pdfimages listing depends on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(OutsideReaders, IdentifyAcceptsEveryImageFormat) {
  TempDir dir;
  struct Case {
    const char* extension;
    ZtUInt type;
    // The fields follow the order of identify's -format string. GIF and the PNM formats have no
    // field for dots per inch, so identify falls back to 72 there. The extension also decides the
    // kind: an RGB page saved as pgm is expected as Grayscale, and a grey one saved as pbm as
    // Bilevel.
    const char* expected;  // magick, size, resolution per inch, kind
  } cases[] = {
      {"jpg", ZTBASE_IMGTYPE_BGR, "JPEG 97 61 200 300 TrueColor"},
      {"jpg", ZTBASE_IMGTYPE_GRAY, "JPEG 97 61 200 300 Grayscale"},
      {"png", ZTBASE_IMGTYPE_RGB, "PNG 97 61 200 300 TrueColor"},
      {"png", ZTBASE_IMGTYPE_BINARY, "PNG 97 61 200 300 Bilevel"},
      {"png", ZTBASE_IMGTYPE_RGBA, "PNG 97 61 200 300 TrueColorAlpha"},
      {"bmp", ZTBASE_IMGTYPE_BGR, "BMP3 97 61 200 300 TrueColor"},
      {"bmp", ZTBASE_IMGTYPE_GRAY, "BMP3 97 61 200 300 Grayscale"},
      {"bmp", ZTBASE_IMGTYPE_RGBA, "BMP 97 61 200 300 TrueColorAlpha"},
      {"tif", ZTBASE_IMGTYPE_RGB, "TIFF 97 61 200 300 TrueColor"},
      {"tif", ZTBASE_IMGTYPE_BINARY, "TIFF 97 61 200 300 Bilevel"},
      {"gif", ZTBASE_IMGTYPE_RGB, "GIF 97 61 72 72 Palette"},
      {"ppm", ZTBASE_IMGTYPE_RGB, "PPM 97 61 72 72 TrueColor"},
      {"pgm", ZTBASE_IMGTYPE_RGB, "PGM 97 61 72 72 Grayscale"},
      {"pbm", ZTBASE_IMGTYPE_GRAY, "PBM 97 61 72 72 Bilevel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " type " + std::to_string(c.type));
    // Different x and y resolutions would reveal swapped axes. The odd width exercises row
    // padding: 97 one-bit pixels fill 13 bytes with 7 bits over, and 97 BGR pixels are 291 bytes,
    // which BMP pads to 292.
    ImagePtr page = MakePage(97, 61, c.type, Pattern::Smooth, 1, 200, 300);
    const std::string path = dir.File(std::string("page.") + c.extension);
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, path.c_str()));
    int status = -1;
    // PNG and BMP store pixels per metre, so the units option is needed to get figures per inch.
    // The doubled backslash leaves \n for identify to turn into the newline that the comparison
    // below adds to the expected text.
    const std::string out = RunCommand("identify -units PixelsPerInch -format '%m %w %h %x %y %[type]\\n' " + path, &status);
    EXPECT_EQ(0, status) << out;
    EXPECT_EQ(std::string(c.expected) + "\n", out);
  }
}

// 8-bit LZW pages are stored with the horizontal predictor, which makes scans far smaller.
TEST(OutsideReaders, TiffinfoShowsEveryPageItsCompressionAndPredictor) {
  TempDir dir;
  const std::string path = dir.File("pages.tif");
  struct Page {
    ZtUInt type;
    // The value handed to the writer, which is also the TIFF compression tag's number; the scheme
    // beside it is tiffinfo's wording for that number.
    ZtUInt compression;
    const char* scheme;
    // False for the bilevel LZW page as well: horizontal differencing subtracts neighbouring
    // samples of whole bytes or more, which one-bit pixels are not.
    bool predictor;
  } pages[] = {{ZTBASE_IMGTYPE_BINARY, 4, "CCITT Group 4", false}, {ZTBASE_IMGTYPE_GRAY, 7, "JPEG", false},
               {ZTBASE_IMGTYPE_RGB, 5, "LZW", true},              {ZTBASE_IMGTYPE_BGRA, 1, "None", false},
               {ZTBASE_IMGTYPE_GRAY, 5, "LZW", true},             {ZTBASE_IMGTYPE_BINARY, 5, "LZW", false},
               {ZTBASE_IMGTYPE_BGR, 5, "LZW", true}};
  const std::size_t n = sizeof pages / sizeof pages[0];
  ZtImgFmtWriter__* writer = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer));
  for (const Page& p : pages) {
    const ZtImgFmtSaveInfo info = {80, p.compression, 75};
    // The temporary page lives until the end of the full expression, so the raw pointer from get()
    // stays valid throughout the call.
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(writer, MakePage(120, 80, p.type, Pattern::Smooth, 2).get(), &info));
  }
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageWriter(writer));
  int status = -1;
  const std::string out = RunCommand("tiffinfo " + path, &status);
  EXPECT_EQ(0, status) << out;
  // These phrases are expected once per directory, so the totals must equal the seven pages. No
  // resolution is passed to MakePage here, so the 300 checked below comes from a default.
  EXPECT_EQ(static_cast<int>(n), CountOf(out, "TIFF Directory at offset"));
  EXPECT_EQ(static_cast<int>(n), CountOf(out, "Resolution: 300, 300 pixels/inch"));
  EXPECT_EQ(static_cast<int>(n), CountOf(out, "Subfile Type: multi-page document"));
  std::vector<std::string> directories;
  // Cuts the output into one piece per directory, so that a scheme or predictor line is tied to
  // its own page. Searching from at + 1 steps past the current heading; the last piece runs to the
  // end of the text, and npos then ends the loop.
  for (std::size_t at = out.find("TIFF Directory"); at != std::string::npos;) {
    const std::size_t next = out.find("TIFF Directory", at + 1);
    directories.push_back(out.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  // Must stop the test on a mismatch, because the loop below indexes directories by page number.
  ASSERT_EQ(n, directories.size()) << out;
  const std::regex scheme("Compression Scheme: ([^\\n]+)");
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(directories[i], m, scheme)) << directories[i];
    EXPECT_EQ(pages[i].scheme, m[1].str());
    // Comparing two booleans checks both ways: the line must be there for predicted pages and
    // absent for the others.
    EXPECT_EQ(pages[i].predictor, directories[i].find("Predictor: horizontal differencing 2") != std::string::npos)
        << directories[i];
  }
  // Leaving off the first letter matches both "Error" and "error".
  EXPECT_EQ(std::string::npos, out.find("rror")) << out;
  // The library reads its own predicted pages back exactly.
  for (std::size_t i = 0; i < n; ++i) {
    if (!pages[i].predictor) continue;
    ZtImgFmtReader__* reader = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader));
    ZtImage loaded = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_LoadImageFromReader(reader, static_cast<ZtUInt>(i), nullptr, 0, 1, &loaded));
    // The pixels are compared after the reader is closed, so a loaded image must not depend on its
    // reader.
    ZtImgFmt_CloseImageReader(reader);
    ImagePtr own(loaded);
    ImagePtr page = MakePage(120, 80, pages[i].type, Pattern::Smooth, 2);
    EXPECT_DOUBLE_EQ(0.0, MeanDifference(own.get(), page.get())) << i;
  }
}

TEST(OutsideReaders, QpdfPdfinfoAndPdfimagesAcceptPdfs) {
  TempDir dir;
  struct Variant {
    ZtUInt compression;
    ZtUInt type;
    // pdfimages prints "image" for data it does not list under a special codec, so LZW (5) and
    // uncompressed (1) pages look alike in this column.
    const char* encoding;  // pdfimages' name of the filter
  } variants[] = {{5, ZTBASE_IMGTYPE_RGB, "image"}, {7, ZTBASE_IMGTYPE_BGR, "jpeg"}, {4, ZTBASE_IMGTYPE_BINARY, "ccitt"},
                  {1, ZTBASE_IMGTYPE_GRAY, "image"}};
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.encoding + std::string(" from type ") + std::to_string(v.type));
    // The variants share one path, so each new document has to replace the last; pages left over
    // would break the count of three.
    const std::string path = dir.File("doc.pdf");
    ZtImgFmtWriter__* writer = nullptr;
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer));
    const ZtImgFmtSaveInfo info = {80, v.compression, 80};
    // An A4 page at 30 dpi, then two smaller ones.
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(writer, MakePage(248, 351, v.type, Pattern::Smooth, 3, 30, 30).get(), &info));
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(writer, MakePage(100, 50, v.type, Pattern::Smooth, 4, 100, 100).get(), &info));
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToWriter(writer, MakePage(60, 90, v.type, Pattern::Smooth, 5, 150, 150).get(), &info));
    ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageWriter(writer));

    int status = -1;
    std::string out = RunCommand("qpdf --check " + path, &status);
    // qpdf also exits with a nonzero status when it only has warnings, so those fail here too.
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("No syntax or stream encoding errors found")) << out;
    out = RunCommand("pdfinfo " + path, &status);
    EXPECT_EQ(0, status) << out;
    // The newline in the pattern keeps 3 from matching the start of a number such as 30.
    EXPECT_TRUE(std::regex_search(out, std::regex("Pages: +3\\n"))) << out;
    // pdfinfo gives the first page's size in points, 72 to the inch: 248 * 72 / 30 = 595.2 and 351
    // * 72 / 30 = 842.4.
    EXPECT_TRUE(std::regex_search(out, std::regex("Page size: +595.2 x 842.4 pts"))) << out;
    out = RunCommand("pdfimages -list " + path, &status);
    EXPECT_EQ(0, status) << out;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(5u, lines.size()) << out;  // two heading lines, then one image per page
    // The first column counts pages from 1, the second counts images from 0 through the whole
    // document.
    const char* expected[] = {"1 0 image 248 351", "2 1 image 100 50", "3 2 image 60 90"};
    const int ppi[] = {30, 100, 150};
    for (int i = 0; i < 3; ++i) {
      std::istringstream row(lines[2 + i]);
      std::string page, num, kind, width, height, colour, comp, bpc, enc;
      row >> page >> num >> kind >> width >> height >> colour >> comp >> bpc >> enc;
      EXPECT_EQ(expected[i], page + " " + num + " " + kind + " " + width + " " + height);
      EXPECT_EQ(v.encoding, enc);
      std::string interp, object, generation, xppi, yppi;
      row >> interp >> object >> generation >> xppi >> yppi;
      // pdfimages derives ppi from the pixel count and the size at which the image is drawn, so
      // this checks the placement on the page: 100 pixels at 100 ppi must cover 72 points.
      EXPECT_EQ(std::to_string(ppi[i]), xppi);
      EXPECT_EQ(std::to_string(ppi[i]), yppi);
    }
  }
}

TEST(OutsideReaders, GifsicleShowsTheFrames) {
  TempDir dir;
  const std::string path = dir.File("anim.gif");
  // The logical screen. The second and third frames are smaller than it, and their own sizes must
  // survive in the file.
  const ZtImgFmtGifInfo canvas = {100, 80};
  ZtImgFmtGifWriter__* writer = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenGifWriter(path.c_str(), &canvas, &writer));
  // Delays are in hundredths of a second, so 200 shows as 2.00s. Where the third frame passes
  // transparent index 3, this one passes 0xFFFFFFFF, which lies beyond GIF's index range of 0 to
  // 255.
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFFu,
                                                        MakePage(100, 80, ZTBASE_IMGTYPE_BINARY, Pattern::Noise, 1).get()));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToGifWriter(writer, 200, 0xFFFFFFFFu,
                                                        MakePage(60, 80, ZTBASE_IMGTYPE_GRAY, Pattern::Smooth, 2).get()));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImageToGifWriter(writer, 50, 3,
                                                        MakePage(100, 30, ZTBASE_IMGTYPE_RGB, Pattern::Noise, 3).get()));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseGifWriter(writer));
  int status = -1;
  const std::string out = RunCommand("gifsicle --info " + path, &status);
  EXPECT_EQ(0, status) << out;
  // The leading space keeps a count such as 13 from matching.
  EXPECT_NE(std::string::npos, out.find(" 3 images")) << out;
  EXPECT_NE(std::string::npos, out.find("logical screen 100x80")) << out;
  // No call above asks for looping, so the writer must add the endless loop by itself.
  EXPECT_NE(std::string::npos, out.find("loop forever")) << out;
  EXPECT_NE(std::string::npos, out.find("+ image #0 100x80")) << out;
  EXPECT_NE(std::string::npos, out.find("+ image #1 60x80")) << out;
  EXPECT_NE(std::string::npos, out.find("+ image #2 100x30")) << out;
  EXPECT_EQ(2, CountOf(out, "delay 2.00s")) << out;
  EXPECT_EQ(1, CountOf(out, "transparent 3")) << out;
  EXPECT_EQ(1, CountOf(out, "delay 0.50s")) << out;
}

// Files that ImageMagick writes, in the variants other programs produce, load with the same
// pixels as ImageMagick decodes them.
TEST(OutsideReaders, FilesWrittenByImageMagickLoad) {
  TempDir dir;
  const std::string source = dir.File("source.ppm");
  // The size is no multiple of the tile sizes used below, so edge tiles are partly filled: 83 = 2
  // * 32 + 19 and 57 = 32 + 25.
  ImagePtr page = MakePage(83, 57, ZTBASE_IMGTYPE_RGB, Pattern::Smooth, 4);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, source.c_str()));
  struct Case {
    const char* name;
    const char* options;
    // The type the library must report after loading. Palette, CMYK and 16-bit colour files are
    // all expected as plain RGB.
    ZtUInt type;
    // Both sides decode the same file, so JPEG's encoding loss does not count, only differences
    // between the decoders; 0 demands identical samples.
    double bound;  // mean sample difference to ImageMagick's own decoding
  } cases[] = {
      {"a.png", "", ZTBASE_IMGTYPE_RGB, 0},
      {"b.png", "-depth 16", ZTBASE_IMGTYPE_RGB, 0},
      {"c.png", "-colors 16 -type Palette", ZTBASE_IMGTYPE_RGB, 0},
      {"d.png", "-colorspace Gray", ZTBASE_IMGTYPE_GRAY, 0},
      {"e.png", "-alpha set -channel A -evaluate set 50% +channel", ZTBASE_IMGTYPE_RGBA, 0},
      {"f.jpg", "-quality 90", ZTBASE_IMGTYPE_RGB, 1.0},
      {"g.jpg", "-colorspace CMYK -quality 95", ZTBASE_IMGTYPE_RGB, 3.0},
      {"h.jpg", "-interlace Plane", ZTBASE_IMGTYPE_RGB, 1.0},
      {"i.bmp", "", ZTBASE_IMGTYPE_RGB, 0},
      {"j.bmp", "-type Palette -colors 16", ZTBASE_IMGTYPE_RGB, 0},
      {"k.bmp", "-threshold 50% -type Bilevel", ZTBASE_IMGTYPE_BINARY, 0},
      {"l.tif", "-compress lzw", ZTBASE_IMGTYPE_RGB, 0},
      {"m.tif", "-compress zip -define tiff:tile-geometry=32x32", ZTBASE_IMGTYPE_RGB, 0},
      {"n.tif", "-compress RLE -depth 16", ZTBASE_IMGTYPE_RGB, 0},
      {"o.tif", "-threshold 50% -compress group4", ZTBASE_IMGTYPE_BINARY, 0},
      {"p.tif", "-colorspace Gray -compress jpeg", ZTBASE_IMGTYPE_GRAY, 1.0},
      {"q.tif", "-colors 8 -type Palette", ZTBASE_IMGTYPE_RGB, 1.0},  // a 16-bit palette, rounded otherwise
      {"r.tif", "-interlace Plane", ZTBASE_IMGTYPE_RGB, 0},
      {"r2.tif", "-depth 16 -compress zip -define tiff:tile-geometry=32x32", ZTBASE_IMGTYPE_RGB, 0},
      {"r3.tif", "-depth 16 -interlace Plane", ZTBASE_IMGTYPE_RGB, 0},
      {"r4.tif", "-colorspace CMYK", ZTBASE_IMGTYPE_RGB, 1.0},
      {"r5.tif", "-colorspace CMYK -depth 16 -compress lzw", ZTBASE_IMGTYPE_RGB, 1.0},
      {"r6.tif", "-colorspace Gray -depth 16 -define tiff:tile-geometry=16x16", ZTBASE_IMGTYPE_GRAY, 1.0},  // rounding
      {"r7.tif", "-alpha set -channel A -evaluate set 50% +channel -depth 16", ZTBASE_IMGTYPE_RGBA, 0},
      {"s.gif", "-interlace GIF", ZTBASE_IMGTYPE_RGB, 0},
      {"t.pgm", "-colorspace Gray -depth 16", ZTBASE_IMGTYPE_GRAY, 1.0},  // 16-bit samples, rounded otherwise
      {"u.pbm", "-threshold 50%", ZTBASE_IMGTYPE_BINARY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.options);
    const std::string path = dir.File(c.name);
    int status = -1;
    std::string out = RunCommand("convert " + source + " " + c.options + " " + path, &status);
    ASSERT_EQ(0, status) << out;
    const std::string decoded = dir.File(std::string(c.name) + ".ppm");
    // PPM has no alpha, so it is switched off, which leaves the colour samples unblended. Depth 8
    // brings 16-bit files down to byte samples for the comparison.
    out = RunCommand("convert " + path + " -alpha off -depth 8 " + decoded, &status);
    ASSERT_EQ(0, status) << out;
    ZtResult result = 0;
    ImagePtr loaded = Load(path, &result);
    ASSERT_EQ(ZTBASE_ERR_OK, result);
    EXPECT_EQ(c.type, InfoOf(loaded.get()).type);
    // The reference passes through the library's own PPM reader, so a fault there would show up as
    // a difference in many cases at once.
    ImagePtr reference = Load(decoded);
    ASSERT_TRUE(reference);
    const double difference = MeanDifference(loaded.get(), reference.get());
    EXPECT_LE(difference, c.bound);
  }
}

}  // namespace
