// Files as the flat interface sees them: readers over a recognised format, and writers that
// fill a temporary file and put it in place when closed.
#ifndef IMGFMT_IMAGE_FILE_H
#define IMGFMT_IMAGE_FILE_H

#include <memory>

#include "codecs.h"

namespace imgfmt {

// The format of a file name for writing: `formatType` itself, or the extension's for 0.
// 3 for a type this library does not number, 6 for none.
ZtResult ResolveWriteFormat(const char* fileName, ZtUInt formatType, ZtUInt* format);

ZtResult SaveSingleImage(ZtImage image, ZtUInt formatType, const ZtImgFmtSaveInfo* info, const char* fileName);

class ImageReader {
 public:
  // `formatType` 0 recognises the content; another type must match it.
  ZtResult Open(const char* fileName, ZtUInt formatType);
  ZtUInt PageCount() const { return m_source->PageCount(); }
  ZtResult Load(ZtUInt page, ZtImgFmtImageInfo* info, ZtUInt type, ZtUInt origin, ZtImage* image);
  // The page reduced for a preview (PageSource::DecodeReduced); info tells the page's own facts.
  ZtResult LoadReduced(ZtUInt page, ZtUInt minWidth, ZtUInt minHeight, ZtImgFmtImageInfo* info, ZtUInt origin,
                       ZtImage* image);
  PageSource* source() const { return m_source.get(); }

 private:
  std::unique_ptr<PageSource> m_source;
};

class TiffReader {
 public:
  ZtResult Open(const char* fileName);
  ZtResult Load(ZtUInt page, ZtImgFmtTiffInfo* info, ZtUInt type, ZtUInt origin, ZtImage* image);

 private:
  std::unique_ptr<TiffPageSource> m_source;
};

// Loads one page of a source: its information, its pixels converted to `type`, or both.
ZtResult LoadPage(PageSource* source, ZtUInt page, PageInfo* info, ZtUInt type, ZtUInt origin, ZtImage* image);

class ImageWriter {
 public:
  // format: ZTIMGFMT_TYPE_TIFF, _PDF, _GIF or _OFD; a GIF canvas of 0 × 0 grows with its frames.
  ZtResult Open(const char* fileName, ZtUInt format, ZtUInt canvasWidth = 0, ZtUInt canvasHeight = 0);
  ZtResult Add(ZtImage image, const PageOptions& options);
  // A reader's page, as loading it and Add would store it; a writer that takes JPEG data as it
  // is gets a JPEG page's data unchanged.
  ZtResult AddFromReader(const ImageReader& reader, ZtUInt page, const PageOptions& options);
  // Completes the file and puts it in place; 1 and nothing written without a page.
  ZtResult Close();

 private:
  ReplacingFile m_file;
  std::unique_ptr<PageWriter> m_writer;
};

}  // namespace imgfmt

#endif
