// Files as the flat interface sees them: readers over a recognised format, and writers that
// fill a temporary file and put it in place when closed.
#include "image_file.h"

#include "format_detect.h"

namespace imgfmt {

// Connects file names and format numbers to the codecs. Reading loads the file, recognises its
// content and opens a page source, from which LoadPage decodes and converts single pages. Writing
// encodes into a ReplacingFile that is committed only after the encoder or page writer has
// reported success. ImageReader, TiffReader and ImageWriter hold no source or writer until Open
// succeeds, so Open must come first. ImageWriter::Close releases the page writer, after which
// another Open is needed before pages can be added.
int ClampQuality(ZtUInt quality) { return quality < 1 ? 1 : quality > 100 ? 100 : static_cast<int>(quality); }

// Without an info the defaults of PageOptions stand. Values are passed on as given;
// SaveSingleImage brings the JPEG quality into 1 to 100 only when it calls EncodeJpeg.
PageOptions OptionsFromSaveInfo(const ZtImgFmtSaveInfo* info) {
  PageOptions o;
  if (info) {
    o.jpegQuality = info->jpegQuality;
    o.compression = info->tiffCompression;
    o.compressionQuality = info->tiffJpegQuality;
  }
  return o;
}

// The bytes are handed over to the source that is opened. OFD has no case here because
// ImageReader::Open opens it by file name, so passing it yields ZTBASE_ERR_NOTSUPPORT.
ZtResult OpenPageSource(ZtUInt format, FileBytes bytes, std::unique_ptr<PageSource>* source) {
  switch (format) {
    case ZTIMGFMT_TYPE_JPEG: return OpenJpegSource(std::move(bytes), source);
    case ZTIMGFMT_TYPE_PNG: return OpenPngSource(std::move(bytes), source);
    case ZTIMGFMT_TYPE_BMP: return OpenBmpSource(std::move(bytes), source);
    case ZTIMGFMT_TYPE_PPM:
    case ZTIMGFMT_TYPE_PGM:
    case ZTIMGFMT_TYPE_PBM: return OpenPnmSource(std::move(bytes), source);
    case ZTIMGFMT_TYPE_GIF: return OpenGifSource(std::move(bytes), source);
    case ZTIMGFMT_TYPE_PDF: return OpenPdfSource(std::move(bytes), source);
    case ZTIMGFMT_TYPE_TIFF: {
      // OpenTiffSource fills a pointer to the derived type, and a pointer to that unique_ptr does
      // not convert to one for the base. Moving the finished object does.
      std::unique_ptr<TiffPageSource> tiff;
      const ZtResult result = OpenTiffSource(std::move(bytes), &tiff);
      if (result != ZTBASE_ERR_OK) return result;
      *source = std::move(tiff);
      return ZTBASE_ERR_OK;
    }
    default: return ZTBASE_ERR_NOTSUPPORT;
  }
}

ZtResult ResolveWriteFormat(const char* fileName, ZtUInt formatType, ZtUInt* format) {
  if (formatType > ZTIMGFMT_TYPE_PBM) return ZTBASE_ERR_INVALIDARG;
  // A given type wins over the extension: "scan.png" with the JPEG type resolves to JPEG. The
  // output is set only on success.
  const ZtUInt f = formatType ? formatType : FormatFromExtension(fileName);
  if (!IsKnownFormat(f)) return ZTBASE_ERR_NOTSUPPORT;
  *format = f;
  return ZTBASE_ERR_OK;
}

ZtResult SaveSingleImage(ZtImage image, ZtUInt formatType, const ZtImgFmtSaveInfo* info, const char* fileName) {
  ZtUInt format = 0;
  ZtResult result = ResolveWriteFormat(fileName, formatType, &format);
  if (result != ZTBASE_ERR_OK) return result;
  ImageView view;
  // Attached before any file is created, so an image that cannot be viewed fails without touching
  // the target.
  result = view.Attach(image);
  if (result != ZTBASE_ERR_OK) return result;
  const PageOptions options = OptionsFromSaveInfo(info);

  // These formats are written page by page, so a single image takes the same route as a longer
  // document: open, add one page, close. The remaining formats are encoded directly below.
  if (format == ZTIMGFMT_TYPE_TIFF || format == ZTIMGFMT_TYPE_PDF || format == ZTIMGFMT_TYPE_GIF ||
      format == ZTIMGFMT_TYPE_OFD) {
    ImageWriter writer;
    result = writer.Open(fileName, format);
    if (result != ZTBASE_ERR_OK) return result;
    result = writer.Add(image, options);
    if (result != ZTBASE_ERR_OK) return result;  // the writer's file is dropped unwritten
    return writer.Close();
  }

  ReplacingFile file;
  result = file.Create(fileName);
  if (result != ZTBASE_ERR_OK) return result;
  switch (format) {
    case ZTIMGFMT_TYPE_JPEG: result = EncodeJpeg(view, ClampQuality(options.jpegQuality), &file); break;
    case ZTIMGFMT_TYPE_PNG: result = EncodePng(view, &file); break;
    case ZTIMGFMT_TYPE_BMP: result = EncodeBmp(view, &file); break;
    default: result = EncodePnm(view, format, &file); break;
  }
  if (result != ZTBASE_ERR_OK) return result;
  return file.Commit();
}

namespace {

// Checks the type number before reading, so a bad number is reported even when the file is
// missing. Unrecognised content gives ZTBASE_ERR_NOTSUPPORT, while a recognised format other than
// the wanted one gives ZTIMGFMT_ERR_FILEDATA. The match is exact: PGM wanted and PBM found fails,
// although OpenPnmSource handles both.
ZtResult ReadSource(const char* fileName, ZtUInt wanted, FileBytes* bytes, ZtUInt* format) {
  if (wanted > ZTIMGFMT_TYPE_PBM) return ZTBASE_ERR_INVALIDARG;
  ZtResult result = ReadFileBytes(fileName, bytes);
  if (result != ZTBASE_ERR_OK) return result;
  const ZtUInt found = FormatFromContent(bytes->data(), bytes->size());
  if (found == 0) return ZTBASE_ERR_NOTSUPPORT;
  if (wanted != 0 && wanted != found) return ZTIMGFMT_ERR_FILEDATA;
  *format = found;
  return ZTBASE_ERR_OK;
}

// Both values are unsigned, so upper bounds suffice. Type 0 passes and stands for no particular
// type.
bool ValidLoadArguments(ZtUInt type, ZtUInt origin) {
  return type <= ZTBASE_IMGTYPE_RGBA && origin <= ZTBASE_IMGORIGIN_BOTTOM;
}

}  // namespace

// Either output may be null, but not both. They are written only once nothing can fail any more,
// so on an error the caller's variables are unchanged and there is no image to destroy.
ZtResult LoadPage(PageSource* source, ZtUInt page, PageInfo* info, ZtUInt type, ZtUInt origin, ZtImage* image) {
  if (!ValidLoadArguments(type, origin) || (!info && !image)) return ZTBASE_ERR_INVALIDARG;
  if (page >= source->PageCount()) return ZTBASE_ERR_INVALIDARG;
  PageInfo facts;
  ZtResult result = source->Info(page, &facts);
  if (result != ZTBASE_ERR_OK) return result;
  if (image) {
    ZtImage loaded = nullptr;
    result = source->Decode(page, origin, &loaded);
    if (result != ZTBASE_ERR_OK) return result;
    // Conversion works through the handle's address, so the handle must be read again afterwards.
    // Until it is passed to the caller it belongs to this function, which destroys it on failure.
    result = ConvertLoaded(&loaded, type);
    if (result != ZTBASE_ERR_OK) {
      ZtBase_DestroyImage(loaded);
      return result;
    }
    *image = loaded;
  }
  if (info) {
    *info = facts;
    // Reports the requested type, even when only information was asked for; the other facts stay
    // those of the page.
    if (type) info->type = type;
  }
  return ZTBASE_ERR_OK;
}

ZtResult ImageReader::Open(const char* fileName, ZtUInt formatType) {
  FileBytes bytes;
  ZtUInt format = 0;
  const ZtResult result = ReadSource(fileName, formatType, &bytes, &format);
  if (result != ZTBASE_ERR_OK) return result;
  // For OFD the bytes served only to recognise the format; the source is opened from the name.
  if (format == ZTIMGFMT_TYPE_OFD) return OpenOfdSource(fileName, &m_source);
  return OpenPageSource(format, std::move(bytes), &m_source);
}

ZtResult ImageReader::Load(ZtUInt page, ZtImgFmtImageInfo* info, ZtUInt type, ZtUInt origin, ZtImage* image) {
  PageInfo facts;
  // Passing null when the caller wants no information lets LoadPage still reject a call that asks
  // for nothing.
  const ZtResult result = LoadPage(m_source.get(), page, info ? &facts : nullptr, type, origin, image);
  if (result == ZTBASE_ERR_OK && info) *info = ZtImgFmtImageInfo{facts.width, facts.height, facts.type, facts.xDpi, facts.yDpi};
  return result;
}

// Offers no type conversion. The information describes the whole page: a 3000 × 2000 page
// requested at 300 × 200 still reports 3000 × 2000. The type can differ from the returned image as
// well, since ReduceImage turns 1-bit pages into grey.
ZtResult ImageReader::LoadReduced(ZtUInt page, ZtUInt minWidth, ZtUInt minHeight, ZtImgFmtImageInfo* info,
                                  ZtUInt origin, ZtImage* image) {
  if (!ValidLoadArguments(0, origin)) return ZTBASE_ERR_INVALIDARG;
  // Without an image this is a plain information request, and Load rejects it when info is null
  // too.
  if (!image) return Load(page, info, 0, origin, nullptr);
  if (page >= m_source->PageCount()) return ZTBASE_ERR_INVALIDARG;
  PageInfo facts;
  ZtResult result = m_source->Info(page, &facts);
  if (result != ZTBASE_ERR_OK) return result;
  result = m_source->DecodeReduced(page, minWidth, minHeight, origin, image);
  if (result == ZTBASE_ERR_OK && info)
    *info = ZtImgFmtImageInfo{facts.width, facts.height, facts.type, facts.xDpi, facts.yDpi};
  return result;
}

ZtResult TiffReader::Open(const char* fileName) {
  FileBytes bytes;
  ZtUInt format = 0;
  ZtResult result = ReadSource(fileName, 0, &bytes, &format);
  // Only a successful read is compared with TIFF, so a file that could not be read keeps its own
  // error code.
  if (result == ZTBASE_ERR_OK && format != ZTIMGFMT_TYPE_TIFF) result = ZTIMGFMT_ERR_FILEDATA;
  if (result == ZTBASE_ERR_NOTSUPPORT) result = ZTIMGFMT_ERR_FILEDATA;  // whatever it is, it is not TIFF
  if (result != ZTBASE_ERR_OK) return result;
  return OpenTiffSource(std::move(bytes), &m_source);
}

ZtResult TiffReader::Load(ZtUInt page, ZtImgFmtTiffInfo* info, ZtUInt type, ZtUInt origin, ZtImage* image) {
  if (!ValidLoadArguments(type, origin) || (!info && !image)) return ZTBASE_ERR_INVALIDARG;
  // Details are collected first and stored last. A failure in either step therefore leaves the
  // caller's info unchanged, and no image is loaded when the details cannot be had.
  ZtImgFmtTiffInfo details;
  if (info) {
    const ZtResult result = m_source->Details(page, &details);
    if (result != ZTBASE_ERR_OK) return result;
  }
  if (image) {
    const ZtResult result = LoadPage(m_source.get(), page, nullptr, type, origin, image);
    if (result != ZTBASE_ERR_OK) return result;
  }
  if (info) {
    *info = details;
    if (type) info->type = type;
  }
  return ZTBASE_ERR_OK;
}

// The format is checked before the file is created. The canvas size goes to the GIF writer alone
// and is ignored for the other formats.
ZtResult ImageWriter::Open(const char* fileName, ZtUInt format, ZtUInt canvasWidth, ZtUInt canvasHeight) {
  if (format != ZTIMGFMT_TYPE_TIFF && format != ZTIMGFMT_TYPE_PDF && format != ZTIMGFMT_TYPE_GIF &&
      format != ZTIMGFMT_TYPE_OFD)
    return ZTBASE_ERR_NOTSUPPORT;
  const ZtResult result = m_file.Create(fileName);
  if (result != ZTBASE_ERR_OK) return result;
  if (format == ZTIMGFMT_TYPE_TIFF) m_writer = NewTiffWriter(&m_file);
  else if (format == ZTIMGFMT_TYPE_PDF) m_writer = NewPdfWriter(&m_file);
  else if (format == ZTIMGFMT_TYPE_OFD) m_writer = NewOfdWriter(&m_file);
  else m_writer = NewGifWriter(&m_file, canvasWidth, canvasHeight);
  // The file already exists at this point, so it is discarded before the failure is returned.
  if (!m_writer) {
    m_file.Discard();
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  return ZTBASE_ERR_OK;
}

// The caller keeps the image and remains responsible for destroying it.
ZtResult ImageWriter::Add(ZtImage image, const PageOptions& options) {
  ImageView view;
  const ZtResult result = view.Attach(image);
  if (result != ZTBASE_ERR_OK) return result;
  return m_writer->AddPage(view, options);
}

// Prefers the page's own JPEG data when the writer accepts it, which avoids a second lossy
// encoding. The options do not apply on that route. A page without such data is decoded and added
// like any other image.
ZtResult ImageWriter::AddFromReader(const ImageReader& reader, ZtUInt page, const PageOptions& options) {
  PageSource* source = reader.source();
  if (page >= source->PageCount()) return ZTBASE_ERR_INVALIDARG;
  if (m_writer->TakesCodedJpeg()) {
    CodedJpeg coded;
    const ZtResult result = source->CodedJpegPage(page, &coded);
    if (result != ZTBASE_ERR_OK) return result;  // the failure a load of the page would give
    // Success with null data means the page has no JPEG data to pass on, which is not an error.
    if (coded.data) return m_writer->AddCodedJpeg(coded);
  }
  ZtImage image = nullptr;
  // Type 0 requests no particular pixel type. The temporary image is destroyed after Add whether
  // or not that succeeded, and Add's result is returned.
  ZtResult result = LoadPage(source, page, nullptr, 0, ZTBASE_IMGORIGIN_TOP, &image);
  if (result != ZTBASE_ERR_OK) return result;
  result = Add(image, options);
  ZtBase_DestroyImage(image);
  return result;
}

ZtResult ImageWriter::Close() {
  // A document without pages is refused before Finish, so the target is not replaced by an empty
  // one.
  if (m_writer->pageCount() == 0) {
    m_writer.reset();
    m_file.Discard();
    return ZTBASE_ERR_FAIL;
  }
  const ZtResult result = m_writer->Finish();
  // The writer was given the address of m_file, so it is released before the file is discarded or
  // committed.
  m_writer.reset();
  if (result != ZTBASE_ERR_OK) {
    m_file.Discard();
    return result;
  }
  return m_file.Commit();
}

}  // namespace imgfmt
