// Writes the seed corpora of the image fuzzers: small valid files of every layout the readers take,
// one folder per format. Run by the build (deterministic: fixed patterns, no clock, no randomness):
//   imgfmt_fuzz_seeds <folder>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>  // after <cstdio>: it uses FILE and size_t without including them
#include <tiffio.h>
#include <string>
#include <vector>

#include "ZtImgFmt.h"
#include "pdf_text.h"
#include "pdf_tree.h"

namespace {

// Set once by main before anything is saved; Folder puts each format's folder below it.
std::string g_root;

// A page of a fixed pattern: gradients with a dark block and, in 1-bit pages, stripes.
ZtImage Page(ZtUInt width, ZtUInt height, ZtUInt type) {
  ZtImage image = nullptr;
  // The caller owns the returned image. Null means it could not be created, which Save counts as a
  // failure.
  if (ZtBase_CreateImage(width, height, type, ZTBASE_IMGORIGIN_TOP, &image) != 0) return nullptr;
  ZtImageInfo info;
  ZtBase_GetImageInfo(image, &info);
  ZtByte* data = nullptr;
  ZtBase_GetImageData(image, &data);
  // Relies on the order of the type constants: everything from BGRA upwards has four channels. The
  // value 3 that a binary page gets here is not used, as its rows are filled bytewise below.
  const ZtUInt channels = type == ZTBASE_IMGTYPE_GRAY ? 1 : type >= ZTBASE_IMGTYPE_BGRA ? 4 : 3;
  for (ZtUInt y = 0; y < height; ++y) {
    // Rows are widthStep bytes apart, which may be more than the pixels need, so the offset must
    // not be worked out from the width.
    ZtByte* row = data + y * info.widthStep;
    if (type == ZTBASE_IMGTYPE_BINARY) {
      // The stripes are three rows high: rows 0 to 2 hold 0x3C, rows 3 to 5 hold 0xF0, and so on.
      for (ZtUInt i = 0; i < info.widthStep; ++i) row[i] = static_cast<ZtByte>((y / 3) % 2 ? 0xF0 : 0x3C);
      continue;
    }
    // In a 23 by 17 page the dark block covers x from 8 and y from 6. Elsewhere the sum wraps at
    // 256: x 7, y 16, channel 2 gives 63 + 80 + 140 = 283, stored as 27.
    for (ZtUInt x = 0; x < width; ++x)
      for (ZtUInt c = 0; c < channels; ++c)
        row[x * channels + c] = static_cast<ZtByte>(x > width / 3 && y > height / 3 ? 20 : (x * 9 + y * 5 + c * 70));
  }
  ZtBase_SetImageDpi(image, 200, 200);
  return image;
}

std::string Folder(const char* format) {
  const std::string folder = g_root + "/" + format;
  // The results are ignored because the folders usually exist from an earlier call; a real failure
  // shows when the file cannot be written. Only the last level is made, so the parent of the root
  // must exist.
  mkdir(g_root.c_str(), 0777);
  mkdir(folder.c_str(), 0777);
  return folder;
}

// A failure is counted and the run goes on, so one bad seed does not hold back the others; main
// turns the count into the exit code.
int g_failures = 0;

// The format argument only picks the folder. The file format follows the extension in name,
// because SaveImage gets type 0.
void Save(const char* format, const char* name, ZtUInt type, const ZtImgFmtSaveInfo* info = nullptr) {
  ZtImage page = Page(23, 17, type);
  const std::string path = Folder(format) + "/" + name;
  if (!page || ZtImgFmt_SaveImage(page, 0, info, path.c_str()) != 0) ++g_failures;
  ZtBase_DestroyImage(page);
}

// Several pages of different layouts in one file.
void SaveMultiPage(const char* format, const char* name, const std::vector<std::pair<ZtUInt, ZtUInt>>& pages) {
  const std::string path = Folder(format) + "/" + name;
  ZtImgFmtWriter__* writer = nullptr;
  if (ZtImgFmt_OpenImageWriter(path.c_str(), 0, &writer) != 0) {
    ++g_failures;
    return;
  }
  // Each pair holds the image type first and the compression code second; the code chooses the
  // filter in PDF pages too.
  for (const auto& p : pages) {
    ZtImage page = Page(19, 13, p.first);
    const ZtImgFmtSaveInfo info = {80, p.second, 70};
    if (ZtImgFmt_SaveImageToWriter(writer, page, &info) != 0) ++g_failures;
    ZtBase_DestroyImage(page);
  }
  // The close runs even after a failed page, since it frees the handle, and the file appears only
  // now.
  if (ZtImgFmt_CloseImageWriter(writer) != 0) ++g_failures;
}

void SaveGif() {
  const std::string path = Folder("gif") + "/frames.gif";
  const ZtImgFmtGifInfo canvas = {21, 15};
  ZtImgFmtGifWriter__* writer = nullptr;
  if (ZtImgFmt_OpenGifWriter(path.c_str(), &canvas, &writer) != 0) {
    ++g_failures;
    return;
  }
  const ZtUInt types[] = {ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGTYPE_BINARY};
  for (ZtUInt i = 0; i < 3; ++i) {
    // The frames shrink from 21 by 15 to 20 by 14 and 19 by 13, so each fits the canvas; a larger
    // one would be refused.
    ZtImage page = Page(21 - i, 15 - i, types[i]);
    // The delay of 50 is half a second. Only the middle frame marks a transparent colour, so both
    // cases occur in one file.
    if (ZtImgFmt_SaveImageToGifWriter(writer, 50, i == 1 ? 3 : ZTIMGFMT_GIF_NOTRANSPARENT, page) != 0) ++g_failures;
    ZtBase_DestroyImage(page);
  }
  if (ZtImgFmt_CloseGifWriter(writer) != 0) ++g_failures;
}

// A progressive JPEG, which the library's own writer does not make.
void SaveProgressiveJpeg() {
  const std::string path = Folder("jpeg") + "/progressive.jpg";
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    ++g_failures;
    return;
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error handler must be in place before the compressor is created, as creation can already
  // report through it. The standard handler ends the process on a fatal error.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = 20;
  cinfo.image_height = 12;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space and component count set above, and would
  // overwrite the progressive scan script if they came after it.
  jpeg_set_defaults(&cinfo);
  jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(20 * 3);
  // The library advances next_scanline with each row written. All 12 rows must be delivered, or
  // finishing the image is an error.
  while (cinfo.next_scanline < 12) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<JSAMPLE>(i * 11 + cinfo.next_scanline * 17);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(out);
}

// TIFF layouts the library's writer does not make: 16-bit tiles, CMYK in planes, alpha.
void SaveTiffVariant(const char* name, std::uint16_t bits, std::uint16_t samples, std::uint16_t photometric,
                     std::uint16_t planar, bool tiled, std::uint16_t extra) {
  const std::string path = Folder("tiff") + "/" + name;
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) {
    ++g_failures;
    return;
  }
  // The image is exactly one 16 by 16 tile, the smallest side TIFF allows for tiles, so the tiled
  // case needs one tile per plane.
  const std::uint32_t width = 16, height = 16;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planar);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_DEFLATE);
  if (extra) {
    const std::uint16_t kinds[1] = {extra};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, kinds);
  }
  // Separate planes mean one chunk per sample, otherwise a single chunk holds all samples. The
  // CMYK file has 4 planes of 16 * 16 * 1 = 256 bytes; the 16-bit RGB tile has 16 * 16 * 3 * 2 =
  // 1536 bytes.
  const std::uint16_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
  const std::uint16_t perChunk = planar == PLANARCONFIG_SEPARATE ? 1 : samples;
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(width) * height * perChunk * (bits / 8));
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<std::uint8_t>(i * 7);
  if (tiled) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16u);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 16u);
    for (std::uint16_t p = 0; p < planes; ++p)
      if (TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, 0, 0, 0, p), chunk.data(), static_cast<tmsize_t>(chunk.size())) < 0)
        ++g_failures;
  } else {
    // Two strips of 8 rows: strip 1 starts at row 1 * 16 / 2 = 8. Both are written from the first
    // half of the chunk, so they hold the same bytes.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height / 2);
    const std::size_t half = chunk.size() / 2;
    for (std::uint16_t p = 0; p < planes; ++p)
      for (std::uint32_t s = 0; s < 2; ++s)
        if (TIFFWriteEncodedStrip(tif, TIFFComputeStrip(tif, s * height / 2, p), chunk.data(), static_cast<tmsize_t>(half)) < 0)
          ++g_failures;
  }
  TIFFClose(tif);
}

void WriteText(const char* format, const char* name, const std::string& text) {
  const std::string path = Folder(format) + "/" + name;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) ++g_failures;
  if (out) std::fclose(out);
}

// A page drawn with paths and a form, which the reader renders instead of extracting an image.
void SaveVectorPdf() {
  // The references count from 1 in list order: 4 0 R is the page's content stream and 5 0 R the
  // form it draws with Do.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 36 24] /Resources << /XObject << /F 5 0 R >> >> /Contents 4 0 R >>",
      imgtest::PdfStream("", "0.5 g 2 2 20 10 re f 1 0 0 RG 0 0 m 30 20 l S /F Do"),
      imgtest::PdfStream("/Type /XObject /Subtype /Form /BBox [0 0 36 24]", "0 0 1 rg 5 5 4 4 re f"),
  };
  const std::string pdf = imgtest::MakePdf(objects);
  WriteText("pdf", "vector.pdf", pdf);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  // Silences libtiff's warnings only; its errors are still printed.
  TIFFSetWarningHandler(nullptr);
  const ZtImgFmtSaveInfo low = {40, ZTIMGFMT_TIFF_LZW, 40};
  Save("jpeg", "grey.jpg", ZTBASE_IMGTYPE_GRAY, &low);
  Save("jpeg", "colour.jpg", ZTBASE_IMGTYPE_RGB);
  SaveProgressiveJpeg();
  for (ZtUInt type : {ZTBASE_IMGTYPE_BINARY, ZTBASE_IMGTYPE_GRAY, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGTYPE_RGBA}) {
    // The type number goes into the file name, so the four layouts do not overwrite each other.
    const std::string n = std::to_string(type);
    Save("png", ("t" + n + ".png").c_str(), type);
    Save("bmp", ("t" + n + ".bmp").c_str(), type);
  }
  Save("pnm", "page.pbm", ZTBASE_IMGTYPE_BINARY);
  Save("pnm", "page.pgm", ZTBASE_IMGTYPE_GRAY);
  Save("pnm", "page.ppm", ZTBASE_IMGTYPE_RGB);
  // One page for each compression code, each with an image type the code can take, so none falls
  // back to LZW.
  SaveMultiPage("tiff", "pages.tif", {{ZTBASE_IMGTYPE_GRAY, ZTIMGFMT_TIFF_NONE}, {ZTBASE_IMGTYPE_RGB, ZTIMGFMT_TIFF_LZW},
                                      {ZTBASE_IMGTYPE_BINARY, ZTIMGFMT_TIFF_CCITTG4}, {ZTBASE_IMGTYPE_RGB, ZTIMGFMT_TIFF_JPEG}});
  SaveTiffVariant("rgb16-tiled.tif", 16, 3, PHOTOMETRIC_RGB, PLANARCONFIG_CONTIG, true, 0);
  SaveTiffVariant("cmyk-planes.tif", 8, 4, PHOTOMETRIC_SEPARATED, PLANARCONFIG_SEPARATE, false, 0);
  SaveTiffVariant("grey-alpha16.tif", 16, 2, PHOTOMETRIC_MINISBLACK, PLANARCONFIG_CONTIG, false, EXTRASAMPLE_UNASSALPHA);
  SaveGif();
  SaveMultiPage("pdf", "pages.pdf", {{ZTBASE_IMGTYPE_RGB, ZTIMGFMT_TIFF_LZW}, {ZTBASE_IMGTYPE_BINARY, ZTIMGFMT_TIFF_CCITTG4},
                                     {ZTBASE_IMGTYPE_GRAY, ZTIMGFMT_TIFF_JPEG}});
  SaveVectorPdf();
  // The page-tree reader's seeds: a tree three levels deep, and one written by the library.
  WriteText("pdf_tree", "tree.pdf", imgtest::PageTreePdf(40, 4).Bytes());
  WriteText("pdf_tree", "vector.pdf", imgtest::MakePdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 36 24] >>"}));
  if (g_failures) std::fprintf(stderr, "imgfmt_fuzz_seeds: %d files not written\n", g_failures);
  // Exit code 1 tells the build that seeds are missing; 2 is kept for a wrong call.
  return g_failures ? 1 : 0;
}
