// Pages added to a PDF from a reader: JPEG data goes in as it is where PDF readers decode it as this
// library does, other pages are encoded as before; qpdf, pdfimages, pdfinfo and pdftoppm look at the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "test_pages.h"

using namespace imgtest;

namespace {

// Writes page 0 of `source` into `pdf`, from the reader (fromReader) or loaded and added as an image.
ZtResult WritePdf(const std::string& source, const std::string& pdf, bool fromReader) {
  const ZtImgFmtSaveInfo save = {80, ZTIMGFMT_TIFF_LZW, 80};
  ZtImgFmtWriter__* writer = nullptr;
  ZtResult result = ZtImgFmt_OpenImageWriter(pdf.c_str(), 0, &writer);
  if (result != ZTBASE_ERR_OK) return result;
  if (fromReader) {
    ZtImgFmtReader__* reader = nullptr;
    result = ZtImgFmt_OpenImageReader(source.c_str(), 0, &reader);
    if (result == ZTBASE_ERR_OK) {
      result = ZtImgFmt_SavePageToWriter(writer, reader, 0, &save);
      ZtImgFmt_CloseImageReader(reader);
    }
  } else {
    ImagePtr page = Load(source, &result);
    if (page) result = ZtImgFmt_SaveImageToWriter(writer, page.get(), &save);
  }
  const ZtResult closed = ZtImgFmt_CloseImageWriter(writer);
  return result != ZTBASE_ERR_OK ? result : closed;
}

// The fields of pdfimages -list for the one image of a file: encoding, width, height, x-ppi, y-ppi.
std::string ImageLine(const std::string& pdf) {
  int status = -1;
  const std::string out = RunCommand("pdfimages -list " + pdf, &status);
  EXPECT_EQ(0, status) << out;
  std::istringstream in(out);
  std::string line;
  for (int i = 0; i < 3; ++i) std::getline(in, line);
  std::istringstream row(line);
  std::string page, num, type, width, height, colour, comp, bpc, enc, interp, object, id, xppi, yppi;
  row >> page >> num >> type >> width >> height >> colour >> comp >> bpc >> enc >> interp >> object >> id >> xppi >> yppi;
  return enc + " " + width + "x" + height + " " + colour + " " + xppi + "/" + yppi;
}

std::string PageSize(const std::string& pdf) {
  const std::string out = RunCommand("pdfinfo " + pdf);
  std::smatch m;
  return std::regex_search(out, m, std::regex("Page size: +([0-9.]+ x [0-9.]+) pts")) ? m[1].str() : "";
}

bool Contains(const std::vector<std::uint8_t>& haystack, const std::vector<std::uint8_t>& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

TEST(PdfJpegPages, JpegDataGoesInAsItIsWherePdfReadersDecodeItAlike) {
  TempDir dir;
  const std::string ppm = dir.File("source.ppm");
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(MakePage(240, 180, ZTBASE_IMGTYPE_RGB, Pattern::Smooth, 9, 120, 120).get(),
                                              0, nullptr, ppm.c_str()));
  struct Case {
    const char* name;
    const char* convert;  // ImageMagick options making the file from the source; null: written by this library
    ZtUInt type;          // for the library's own files
    bool asIs;            // the file's bytes are the image stream
    const char* colour;   // pdfimages' colour column
  } cases[] = {
      {"colour.jpg", nullptr, ZTBASE_IMGTYPE_RGB, true, "rgb"},
      {"grey.jpg", nullptr, ZTBASE_IMGTYPE_GRAY, true, "gray"},
      {"progressive.jpg", "-interlace Plane -quality 85", 0, true, "rgb"},
      {"nodensity.jpg", "-strip -units Undefined -density 1x1", 0, true, "rgb"},
      {"cmyk.jpg", "-colorspace CMYK -quality 95", 0, false, "rgb"},
      {"page.png", nullptr, ZTBASE_IMGTYPE_RGB, false, "rgb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir.File(c.name);
    if (c.convert) {
      int status = -1;
      const std::string out = RunCommand("convert " + ppm + " " + c.convert + " " + source, &status);
      ASSERT_EQ(0, status) << out;
    } else {
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(MakePage(240, 180, c.type, Pattern::Smooth, 9, 120, 120).get(), 0,
                                                  nullptr, source.c_str()));
    }
    const std::string pdf = dir.File(std::string(c.name) + ".pdf");
    const std::string decodedPdf = dir.File(std::string(c.name) + ".decoded.pdf");
    ASSERT_EQ(ZTBASE_ERR_OK, WritePdf(source, pdf, true));
    ASSERT_EQ(ZTBASE_ERR_OK, WritePdf(source, decodedPdf, false));

    int status = -1;
    const std::string check = RunCommand("qpdf --check " + pdf, &status);
    EXPECT_EQ(0, status) << check;
    EXPECT_NE(std::string::npos, check.find("No syntax or stream encoding errors found")) << check;
    // The same page either way: size, resolution and colour; only the stream differs.
    const std::string line = ImageLine(pdf), decodedLine = ImageLine(decodedPdf);
    EXPECT_EQ(std::string(c.asIs ? "jpeg" : "image") + " 240x180 " + c.colour, line.substr(0, line.rfind(' ')));
    EXPECT_EQ(decodedLine.substr(decodedLine.find(' ')), line.substr(line.find(' ')));
    EXPECT_EQ(PageSize(decodedPdf), PageSize(pdf));
    EXPECT_FALSE(PageSize(pdf).empty());
    EXPECT_EQ(c.asIs, Contains(ReadBytes(pdf), ReadBytes(source)));

    // What a reader shows is the page as this library loads it.
    const std::string shown = dir.File(std::string(c.name) + ".shown");
    const std::string out =
        RunCommand("pdftoppm -scale-to-x 240 -scale-to-y 180 -singlefile " + pdf + " " + shown, &status);
    ASSERT_EQ(0, status) << out;
    ImagePtr rendered = Load(shown + ".ppm");  // pdftoppm writes colour whatever the page
    ImagePtr loaded = Load(source);
    ASSERT_TRUE(rendered && loaded);
    ImagePtr compared = Converted(loaded.get(), InfoOf(rendered.get()).type);
    EXPECT_LE(MeanDifference(rendered.get(), compared.get()), 2.0);
  }
}

// The check of a stored page runs beside the next adds: the damaged page may fail its own add or a
// later one, but the close always answers its load's code and writes nothing.
TEST(PdfJpegPages, ADamagedJpegFailsAsItsLoadWouldAndWritesNothing) {
  TempDir dir;
  const std::string good = dir.File("good.jpg"), ppm = dir.File("good.ppm"), restarts = dir.File("restarts.jpg");
  ImagePtr picture = MakePage(320, 240, ZTBASE_IMGTYPE_RGB, Pattern::Noise, 3);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(picture.get(), 0, nullptr, good.c_str()));
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(picture.get(), 0, nullptr, ppm.c_str()));
  int status = -1;
  const std::string made = RunCommand("cjpeg -restart 1 -outfile " + restarts + " " + ppm, &status);
  ASSERT_EQ(0, status) << made;

  struct Damage {
    const char* name;
    const std::string* file;
    void (*apply)(std::vector<std::uint8_t>* bytes);
  } damages[] = {
      {"cut inside the coded data", &good, [](std::vector<std::uint8_t>* b) { b->resize(b->size() * 2 / 3); }},
      {"no end marker", &good, [](std::vector<std::uint8_t>* b) { b->resize(b->size() - 2); }},
      {"an end marker inside the coded data",
       &good,
       [](std::vector<std::uint8_t>* b) {
         const std::uint8_t end[] = {0xFF, 0xD9};
         b->insert(b->begin() + static_cast<std::ptrdiff_t>(b->size() / 2), end, end + 2);
       }},
      {"restart markers out of turn",
       &restarts,
       [](std::vector<std::uint8_t>* b) {
         for (std::size_t i = 0; i + 1 < b->size(); ++i)
           if ((*b)[i] == 0xFF && (*b)[i + 1] == 0xD0) {
             (*b)[i + 1] = 0xD5;
             return;
           }
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    const std::string damaged = dir.File("damaged.jpg");
    std::vector<std::uint8_t> bytes = ReadBytes(*d.file);
    const std::vector<std::uint8_t> before = bytes;
    d.apply(&bytes);
    ASSERT_NE(before, bytes);
    WriteBytes(damaged, bytes);
    ZtResult loadResult = 0;
    EXPECT_FALSE(Load(damaged, &loadResult));
    ASSERT_NE(ZTBASE_ERR_OK, loadResult);

    // Where the damaged page stands among the pages of the document.
    const std::vector<std::vector<std::string>> documents = {
        {damaged}, {damaged, good, good}, {good, damaged, good}, {good, good, good, good, good, good, damaged}};
    for (const auto& pages : documents) {
      SCOPED_TRACE(pages.size());
      const std::string pdf = dir.File("out.pdf");
      ZtImgFmtWriter__* writer = nullptr;
      ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(pdf.c_str(), 0, &writer));
      for (const std::string& page : pages) {
        ZtImgFmtReader__* reader = nullptr;
        ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(page.c_str(), 0, &reader));
        const ZtResult added = ZtImgFmt_SavePageToWriter(writer, reader, 0, nullptr);
        ZtImgFmt_CloseImageReader(reader);
        EXPECT_TRUE(added == ZTBASE_ERR_OK || added == loadResult) << added;
        if (added != ZTBASE_ERR_OK) break;  // as the export stops at a failed page
      }
      EXPECT_EQ(loadResult, ZtImgFmt_CloseImageWriter(writer));
      EXPECT_FALSE(FileExists(pdf));
    }
  }

  ZtImgFmtWriter__* writer = nullptr;
  const std::string pdf = dir.File("args.pdf");
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(pdf.c_str(), 0, &writer));
  ZtImgFmtReader__* reader = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(good.c_str(), 0, &reader));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_SavePageToWriter(writer, reader, 1, nullptr));
  EXPECT_EQ(ZTBASE_ERR_INVALIDARG, ZtImgFmt_SavePageToWriter(nullptr, reader, 0, nullptr));
  ZtImgFmt_CloseImageReader(reader);
  EXPECT_EQ(ZTBASE_ERR_FAIL, ZtImgFmt_CloseImageWriter(writer));  // no page: no file
  EXPECT_FALSE(FileExists(pdf));
}

TEST(PdfJpegPages, OtherWritersDecodeTheReadersPage) {
  TempDir dir;
  const std::string source = dir.File("page.jpg");
  ImagePtr page = MakePage(64, 48, ZTBASE_IMGTYPE_RGB, Pattern::Smooth, 5);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SaveImage(page.get(), 0, nullptr, source.c_str()));
  const std::string tiff = dir.File("out.tif");
  ZtImgFmtWriter__* writer = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageWriter(tiff.c_str(), 0, &writer));
  ZtImgFmtReader__* reader = nullptr;
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_OpenImageReader(source.c_str(), 0, &reader));
  const ZtImgFmtSaveInfo save = {80, ZTIMGFMT_TIFF_LZW, 80};
  EXPECT_EQ(ZTBASE_ERR_OK, ZtImgFmt_SavePageToWriter(writer, reader, 0, &save));
  ZtImgFmt_CloseImageReader(reader);
  ASSERT_EQ(ZTBASE_ERR_OK, ZtImgFmt_CloseImageWriter(writer));
  ImagePtr stored = Load(tiff);
  ImagePtr loaded = Load(source);
  ASSERT_TRUE(stored && loaded);
  EXPECT_EQ(0, DifferentPixels(stored.get(), loaded.get()));  // lossless LZW of the decoded page
}

}  // namespace
