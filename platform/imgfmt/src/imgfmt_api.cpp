// The exported ZtImgFmt_ functions: argument checks, handles to objects and back, nothing more.
#include <new>

#include "ZtImgFmt.h"
#include "format_detect.h"
#include "image_file.h"

using imgfmt::ImageReader;
using imgfmt::ImageWriter;
using imgfmt::TiffReader;

// Turns calls on opaque handles into calls on reader and writer objects. A handle is an empty
// struct derived from its class, so no cast is needed, while the three writer handles remain
// distinct types that cannot be mixed up. OpenHandle creates a handle and publishes it only after
// a successful open; the matching close function deletes it, and it must not be used again. Null
// handles and missing outputs are refused first, then Guard runs the loading, saving and closing
// work and turns exceptions into result codes.
struct ZtImgFmtReader__ : ImageReader {};
struct ZtImgFmtTiffReader__ : TiffReader {};
struct ZtImgFmtWriter__ : ImageWriter {};
struct ZtImgFmtTiffWriter__ : ImageWriter {};
struct ZtImgFmtGifWriter__ : ImageWriter {};

namespace {

// No exception leaves the library: allocation failures become 2.
template <typename F>
ZtResult Guard(F f) {
  // The callable runs before Guard returns, so the lambdas below can capture parameters and locals
  // by reference.
  try {
    return f();
  } catch (const std::bad_alloc&) {
    // Kept apart from the catch-all so that callers can tell a lack of memory from other failures.
    return ZTBASE_ERR_OUTOFMEMORY;
  } catch (...) {
    return ZTIMGFMT_ERR_FAIL;
  }
}

// `*out` is written only on success; after a failure the caller's variable keeps its old value and
// there is nothing to close.
template <typename Handle, typename OpenFn>
ZtResult OpenHandle(Handle** out, OpenFn open) {
  // This allocation is outside Guard, so nothrow is used to get a null pointer in place of
  // bad_alloc.
  Handle* h = new (std::nothrow) Handle;
  if (!h) return ZTBASE_ERR_OUTOFMEMORY;
  const ZtResult result = Guard([&] { return open(h); });
  if (result != ZTBASE_ERR_OK) {
    // The object never reached the caller, so it has to be freed here, along with whatever a
    // partial open left in it.
    delete h;
    return result;
  }
  *out = h;
  return ZTBASE_ERR_OK;
}

// The handle is gone whatever Close returns, so a caller that gets an error must not close it a
// second time.
template <typename Handle>
ZtResult CloseWriterHandle(Handle* writer) {
  if (!writer) return ZTBASE_ERR_INVALIDARG;
  // Called explicitly because a destructor could not return the result of finishing the file.
  const ZtResult result = Guard([&] { return writer->Close(); });
  // Handle is the very type OpenHandle created, so this delete does not depend on a virtual
  // destructor in the base class.
  delete writer;
  return result;
}

}  // namespace

ZtResult ZtImgFmt_GetImgFmtTypeFromFileName(const ZtChar* fileName, ZtUInt* formatType) {
  if (!fileName || !formatType) return ZTBASE_ERR_INVALIDARG;
  *formatType = imgfmt::FormatFromExtension(fileName);
  // A format of 0 means the extension was not recognised; the caller gets that 0 stored as well as
  // the error.
  return *formatType ? ZTBASE_ERR_OK : ZTBASE_ERR_NOTSUPPORT;
}

ZtResult ZtImgFmt_GetImgFmtType(const ZtChar* fileName, ZtUInt* formatType) {
  if (!fileName || !formatType) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] {
    *formatType = 0;
    std::vector<std::uint8_t> head;
    // The output was set to 0 beforehand, so a failed read leaves no stale format behind.
    const ZtResult result = imgfmt::ReadFileHead(fileName, imgfmt::kSniffBytes, &head);
    if (result != ZTBASE_ERR_OK) return result;
    *formatType = imgfmt::FormatFromContent(head.data(), head.size());
    return *formatType ? ZTBASE_ERR_OK : ZTBASE_ERR_NOTSUPPORT;
  });
}

ZtResult ZtImgFmt_SaveImage(ZtImage image, ZtUInt formatType, const ZtImgFmtSaveInfo* info, const ZtChar* fileName) {
  // An empty name is refused like a null one. The format and `info` are passed on as given,
  // including a null `info`.
  if (!image || !fileName || !*fileName) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] { return imgfmt::SaveSingleImage(image, formatType, info, fileName); });
}

ZtResult ZtImgFmt_LoadImage(const ZtChar* fileName, ZtUInt formatType, ZtImgFmtImageInfo* info, ZtUInt type,
                            ZtUInt origin, ZtImage* image) {
  // Either output may be null but not both: a caller can ask for the description alone or the
  // picture alone.
  if (!fileName || (!info && !image)) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] {
    // The reader lives only for this call, so its destructor closes it on every path. Only page 0
    // is loaded; other pages need a reader handle.
    ImageReader reader;
    const ZtResult result = reader.Open(fileName, formatType);
    if (result != ZTBASE_ERR_OK) return result;
    return reader.Load(0, info, type, origin, image);
  });
}

ZtResult ZtImgFmt_LoadReducedImage(const ZtChar* fileName, ZtUInt minWidth, ZtUInt minHeight, ZtImgFmtImageInfo* info,
                                   ZtUInt origin, ZtImage* image) {
  if (!fileName || (!info && !image)) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] {
    ImageReader reader;
    // There is no format parameter here, so 0 is passed where ZtImgFmt_LoadImage passes the
    // caller's choice.
    const ZtResult result = reader.Open(fileName, 0);
    if (result != ZTBASE_ERR_OK) return result;
    return reader.LoadReduced(0, minWidth, minHeight, info, origin, image);
  });
}

ZtResult ZtImgFmt_LoadReducedImageFromReader(ZtImgFmtReader__* reader, ZtUInt pageIndex, ZtUInt minWidth,
                                             ZtUInt minHeight, ZtImgFmtImageInfo* info, ZtUInt origin, ZtImage* image) {
  if (!reader || (!info && !image)) return ZTBASE_ERR_INVALIDARG;
  // The reader stays open, so several pages can be reduced without opening the file again. The
  // page index is left to LoadReduced to judge.
  return Guard([&] { return reader->LoadReduced(pageIndex, minWidth, minHeight, info, origin, image); });
}

ZtResult ZtImgFmt_ReduceImage(ZtImage image, ZtUInt minWidth, ZtUInt minHeight, ZtImage* reduced) {
  if (!image || !reduced) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] {
    // The view covers just the image's region of interest. It may own a clone, so it has to stay
    // alive until ReduceImage returns; the caller's image is not freed.
    imgfmt::ImageView view;
    const ZtResult result = view.Attach(image);
    if (result != ZTBASE_ERR_OK) return result;
    return imgfmt::ReduceImage(view, minWidth, minHeight, ZTBASE_IMGORIGIN_TOP, reduced);
  });
}

ZtResult ZtImgFmt_OpenImageWriter(const ZtChar* fileName, ZtUInt formatType, ZtImgFmtWriter__** writer) {
  if (!fileName || !*fileName || !writer) return ZTBASE_ERR_INVALIDARG;
  ZtUInt format = 0;
  // Settled before a handle exists, so an unusable pairing of name and format fails without Open
  // being called.
  const ZtResult result = imgfmt::ResolveWriteFormat(fileName, formatType, &format);
  if (result != ZTBASE_ERR_OK) return result;
  return OpenHandle(writer, [&](ZtImgFmtWriter__* w) { return w->Open(fileName, format); });
}

ZtResult ZtImgFmt_SaveImageToWriter(ZtImgFmtWriter__* writer, ZtImage image, const ZtImgFmtSaveInfo* info) {
  if (!writer || !image) return ZTBASE_ERR_INVALIDARG;
  // The options are built inside the lambda so that an exception from the conversion is caught
  // too.
  return Guard([&] { return writer->Add(image, imgfmt::OptionsFromSaveInfo(info)); });
}

// Both handles remain the caller's and stay open; each still needs its own close call.
ZtResult ZtImgFmt_SavePageToWriter(ZtImgFmtWriter__* writer, ZtImgFmtReader__* reader, ZtUInt pageIndex,
                                   const ZtImgFmtSaveInfo* info) {
  if (!writer || !reader) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] { return writer->AddFromReader(*reader, pageIndex, imgfmt::OptionsFromSaveInfo(info)); });
}

ZtResult ZtImgFmt_CloseImageWriter(ZtImgFmtWriter__* writer) { return CloseWriterHandle(writer); }

ZtResult ZtImgFmt_OpenImageReader(const ZtChar* fileName, ZtUInt formatType, ZtImgFmtReader__** reader) {
  if (!fileName || !reader) return ZTBASE_ERR_INVALIDARG;
  return OpenHandle(reader, [&](ZtImgFmtReader__* r) { return r->Open(fileName, formatType); });
}

ZtResult ZtImgFmt_GetImagePageCount(ZtImgFmtReader__* reader, ZtUInt* count) {
  if (!reader || !count) return ZTBASE_ERR_INVALIDARG;
  *count = reader->PageCount();
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgFmt_LoadImageFromReader(ZtImgFmtReader__* reader, ZtUInt pageIndex, ZtImgFmtImageInfo* info,
                                      ZtUInt type, ZtUInt origin, ZtImage* image) {
  // The handle is required, but one of the two outputs may be null, as in ZtImgFmt_LoadImage.
  if (!reader || (!info && !image)) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] { return reader->Load(pageIndex, info, type, origin, image); });
}

ZtResult ZtImgFmt_CloseImageReader(ZtImgFmtReader__* reader) {
  if (!reader) return ZTBASE_ERR_INVALIDARG;
  // A reader has no pending output whose failure would need reporting, so deleting it is enough
  // and the result is success.
  delete reader;
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgFmt_OpenTiffReader(const ZtChar* fileName, ZtImgFmtTiffReader__** reader) {
  if (!fileName || !reader) return ZTBASE_ERR_INVALIDARG;
  // This Open takes no format, unlike that of the general reader.
  return OpenHandle(reader, [&](ZtImgFmtTiffReader__* r) { return r->Open(fileName); });
}

ZtResult ZtImgFmt_LoadImageFromTiffReader(ZtImgFmtTiffReader__* reader, ZtUInt pageIndex, ZtImgFmtTiffInfo* info,
                                          ZtUInt type, ZtUInt origin, ZtImage* image) {
  if (!reader || (!info && !image)) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] { return reader->Load(pageIndex, info, type, origin, image); });
}

ZtResult ZtImgFmt_CloseTiffReader(ZtImgFmtTiffReader__* reader) {
  if (!reader) return ZTBASE_ERR_INVALIDARG;
  delete reader;
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgFmt_OpenTiffWriter(const ZtChar* fileName, ZtImgFmtTiffWriter__** writer) {
  if (!fileName || !*fileName || !writer) return ZTBASE_ERR_INVALIDARG;
  // The format is fixed, so the file name does not go through ResolveWriteFormat and its extension
  // is not consulted here.
  return OpenHandle(writer, [&](ZtImgFmtTiffWriter__* w) { return w->Open(fileName, ZTIMGFMT_TYPE_TIFF); });
}

ZtResult ZtImgFmt_SaveImageToTiffWriter(ZtImgFmtTiffWriter__* writer, ZtImage image,
                                        const ZtImgFmtTiffOptions* options) {
  if (!writer || !image) return ZTBASE_ERR_INVALIDARG;
  // With null `options` the page is added with the defaults of PageOptions.
  imgfmt::PageOptions o;
  if (options) {
    // A zero-filled options struct is refused too, since 0 is below the lowest unit accepted.
    if (options->resolutionUnit < 1 || options->resolutionUnit > 3)  // none, inch, centimetre
      return ZTBASE_ERR_INVALIDARG;
    o.compression = options->compression;
    o.compressionQuality = options->jpegQuality;
    // Set only when the caller supplied options, which marks the unit and resolutions below as the
    // caller's own.
    o.explicitResolution = true;
    o.resolutionUnit = options->resolutionUnit;
    o.xResolution = options->xResolution;
    o.yResolution = options->yResolution;
  }
  return Guard([&] { return writer->Add(image, o); });
}

ZtResult ZtImgFmt_CloseTiffWriter(ZtImgFmtTiffWriter__* writer) { return CloseWriterHandle(writer); }

ZtResult ZtImgFmt_OpenGifWriter(const ZtChar* fileName, const ZtImgFmtGifInfo* info, ZtImgFmtGifWriter__** writer) {
  if (!fileName || !*fileName || !info || !writer) return ZTBASE_ERR_INVALIDARG;
  // GIF sizes are 16-bit.
  if (info->width == 0 || info->height == 0 || info->width > 65535 || info->height > 65535)
    return ZTBASE_ERR_INVALIDARG;
  // The lambda runs inside OpenHandle, so `info` is read during this call. The checks above
  // guarantee both sides are between 1 and 65535.
  return OpenHandle(writer, [&](ZtImgFmtGifWriter__* w) {
    return w->Open(fileName, ZTIMGFMT_TYPE_GIF, info->width, info->height);
  });
}

ZtResult ZtImgFmt_SaveImageToGifWriter(ZtImgFmtGifWriter__* writer, ZtUInt delay, ZtUInt transparentIndex,
                                       ZtImage image) {
  if (!writer || !image) return ZTBASE_ERR_INVALIDARG;
  imgfmt::PageOptions o;
  // Neither the delay nor the transparent index is range-checked here; both reach Add as given,
  // for this one image.
  o.gifDelay = delay;
  o.gifTransparent = transparentIndex;
  return Guard([&] { return writer->Add(image, o); });
}

ZtResult ZtImgFmt_CloseGifWriter(ZtImgFmtGifWriter__* writer) { return CloseWriterHandle(writer); }
