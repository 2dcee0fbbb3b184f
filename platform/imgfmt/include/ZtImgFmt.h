// The ZtImgFmt_ interface of libWexaImgFmt: reading and writing image files and multi-page documents.
#ifndef ZTIMGFMT_H
#define ZTIMGFMT_H

#include "ZtBaseDef.h"
#include "ZtImage.h"

#define ZTIMGFMT_API ZTBASE_EXTERN_C __attribute__((visibility("default")))

// Format types. 0 lets a writer take the format from the file name's extension and a reader
// recognise it from the file's content. GIF, PDF and OFD (5, 7, 8) are the types whose files
// are shown without a resolution.
#define ZTIMGFMT_TYPE_AUTO 0u
#define ZTIMGFMT_TYPE_JPEG 1u  // .jpg .jpeg .jpe .jfif
#define ZTIMGFMT_TYPE_BMP 2u   // .bmp .dib
#define ZTIMGFMT_TYPE_PNG 3u   // .png
#define ZTIMGFMT_TYPE_TIFF 4u  // .tif .tiff, multi-page
#define ZTIMGFMT_TYPE_GIF 5u   // .gif, animated (one frame per page)
#define ZTIMGFMT_TYPE_PPM 6u   // .ppm (colour)
#define ZTIMGFMT_TYPE_PDF 7u   // .pdf, multi-page, one image per page
#define ZTIMGFMT_TYPE_OFD 8u   // .ofd, multi-page (through libofd, see below)
#define ZTIMGFMT_TYPE_PGM 9u   // .pgm (grey)
#define ZTIMGFMT_TYPE_PBM 10u  // .pbm (black and white)

// Result codes besides those of ZtBaseDef.h (0 done, 2 out of memory or a picture too large
// to hold, 3 invalid argument, 4 a file cannot be opened, created or replaced, 6 a format or
// an option that this library does not handle, 9 no such file).
#define ZTIMGFMT_ERR_FILEDATA 11u   // the file is truncated, corrupt or not what its content claims
#define ZTIMGFMT_ERR_FAIL 0x2001u   // image format processing error (codec or write failure)

// OFD documents are written and read by the suite's own OFD library (libofd): each page is
// stored as an image-only page (JPEG, 1-bit pages PNG; no text layer), sized from the image's
// resolution; reading gives each page's image as the package holds it.

// TIFF compression codes (TIFF 6.0).
#define ZTIMGFMT_TIFF_NONE 1u
#define ZTIMGFMT_TIFF_CCITTG4 4u  // 1-bit pages only; other pages are written with LZW
#define ZTIMGFMT_TIFF_LZW 5u
#define ZTIMGFMT_TIFF_JPEG 7u     // grey and colour pages only; 1-bit pages are written with LZW
// Any other code is written as LZW. In PDF pages the same codes choose the image filter:
// 1 none, 4 CCITT Group 4, 5 Flate (lossless), 7 DCT (JPEG).

// Save options. Qualities run from 0 to 100 (values above 100 count as 100); a null record
// takes the defaults: JPEG quality 80, TIFF compression LZW, TIFF JPEG quality 80.
typedef struct ZtImgFmtSaveInfo {
  ZtUInt jpegQuality;      // JPEG files
  ZtUInt tiffCompression;  // TIFF pages and PDF pages: a code above
  ZtUInt tiffJpegQuality;  // TIFF and PDF pages compressed with code 7
} ZtImgFmtSaveInfo;

// Options of one page of the TIFF writer. A null record takes LZW, quality 80 and the
// image's own resolution in dots per inch.
typedef struct ZtImgFmtTiffOptions {
  ZtUInt compression;       // a TIFF compression code above
  ZtUInt jpegQuality;       // for code 7
  uint16_t resolutionUnit;  // 1 none (resolutions not written), 2 inch, 3 centimetre
  float xResolution;        // dots per unit; 0 or less writes no resolution
  float yResolution;
} ZtImgFmtTiffOptions;

// What a reader tells about a page without loading its pixels.
typedef struct ZtImgFmtImageInfo {
  ZtUInt width;   // pixels
  ZtUInt height;  // pixels
  ZtUInt type;    // the ZTBASE_IMGTYPE_ the page loads as
  ZtUInt xDpi;    // dots per inch; 0 when the file gives none
  ZtUInt yDpi;
} ZtImgFmtImageInfo;

// What the TIFF reader tells about a page.
typedef struct ZtImgFmtTiffInfo {
  ZtUInt width;
  ZtUInt height;
  ZtUInt type;              // the ZTBASE_IMGTYPE_ the page loads as
  ZtUInt compression;       // the page's TIFF compression code as stored
  uint16_t resolutionUnit;  // 1 none, 2 inch, 3 centimetre
  float xResolution;        // dots per unit as stored; 0 when absent
  float yResolution;
} ZtImgFmtTiffInfo;

// Canvas of an animated GIF; frames are placed at its top left corner.
typedef struct ZtImgFmtGifInfo {
  ZtUInt width;
  ZtUInt height;
} ZtImgFmtGifInfo;

// The frame delay of ZtImgFmt_SaveImageToGifWriter is in hundredths of a second (200: two
// seconds a page); its transparent index marks one colour of the frame's table as
// transparent, ZTIMGFMT_GIF_NOTRANSPARENT (all bits set) none.
#define ZTIMGFMT_GIF_NOTRANSPARENT 0xFFFFFFFFu

typedef struct ZtImgFmtReader__ ZtImgFmtReader__;
typedef struct ZtImgFmtWriter__ ZtImgFmtWriter__;
typedef struct ZtImgFmtTiffReader__ ZtImgFmtTiffReader__;
typedef struct ZtImgFmtTiffWriter__ ZtImgFmtTiffWriter__;
typedef struct ZtImgFmtGifWriter__ ZtImgFmtGifWriter__;

// Ownership: an image a function returns belongs to the caller, who frees it with
// ZtBase_DestroyImage; an image handed in stays the caller's. A handle is freed by its Close
// function, whatever that answers. File names are zero-terminated UTF-8 paths.
//
// Writing: every file is written to a temporary file in the target's folder and renamed over
// the target only when complete, so a failed or abandoned write leaves an old file untouched.
// A writer's file appears at its Close; a writer closed without a page writes nothing and
// answers ZTBASE_ERR_FAIL. Writers store the image's region of interest and its resolution.
//
// Loading: `type` 0 keeps the page's own type, 1 to 6 converts to that ZTBASE_IMGTYPE_;
// `origin` 0 or 1 gives the top row first, 2 the bottom row first. Pages load as binary,
// grey, RGB or RGBA. On failure no image is returned and the out pointer is left as it was.
// A file without a resolution gives the image the base library's default.

// Format type named by the extension of a file name (case ignored); 0 and 6 for none.
ZTIMGFMT_API ZtResult ZtImgFmt_GetImgFmtTypeFromFileName(const ZtChar* fileName, ZtUInt* formatType);
// Format type of an existing file by its content; 0 on failure (6 when not recognised).
ZTIMGFMT_API ZtResult ZtImgFmt_GetImgFmtType(const ZtChar* fileName, ZtUInt* formatType);

// One image into one file, replacing it. `formatType` 0 follows the extension.
ZTIMGFMT_API ZtResult ZtImgFmt_SaveImage(ZtImage image, ZtUInt formatType, const ZtImgFmtSaveInfo* info,
                                         const ZtChar* fileName);
// The first page of a file (info may be null; image may be null to read the information only).
ZTIMGFMT_API ZtResult ZtImgFmt_LoadImage(const ZtChar* fileName, ZtUInt formatType, ZtImgFmtImageInfo* info,
                                         ZtUInt type, ZtUInt origin, ZtImage* image);

// Previews. The first page of a file reduced to no less than minWidth × minHeight pixels (a page
// no larger comes whole, in its own type): JPEG pages are decoded at libjpeg's smallest scale in
// eighths that covers that size, other pages are decoded and reduced by the largest whole factor
// that keeps it, each pixel the mean of its box; 1-bit pages reduced come back grey. The reduced
// image keeps the page's physical size (its resolution is scaled with it); `info`, when not null,
// gets the page's own facts as ZtImgFmt_LoadImage gives them. image may be null to read the facts only.
ZTIMGFMT_API ZtResult ZtImgFmt_LoadReducedImage(const ZtChar* fileName, ZtUInt minWidth, ZtUInt minHeight,
                                                ZtImgFmtImageInfo* info, ZtUInt origin, ZtImage* image);
// The same for page `pageIndex` of an open reader.
ZTIMGFMT_API ZtResult ZtImgFmt_LoadReducedImageFromReader(ZtImgFmtReader__* reader, ZtUInt pageIndex, ZtUInt minWidth,
                                                          ZtUInt minHeight, ZtImgFmtImageInfo* info, ZtUInt origin,
                                                          ZtImage* image);
// The same box reduction of an image in memory (its region of interest), top row first; the
// result is a new image, a whole copy when no factor of 2 or more fits.
ZTIMGFMT_API ZtResult ZtImgFmt_ReduceImage(ZtImage image, ZtUInt minWidth, ZtUInt minHeight, ZtImage* reduced);

// Multi-page writer for TIFF, PDF and GIF files (`formatType` 0 follows the extension; 4 writes
// TIFF whatever the name). A GIF's canvas grows to its largest page.
ZTIMGFMT_API ZtResult ZtImgFmt_OpenImageWriter(const ZtChar* fileName, ZtUInt formatType, ZtImgFmtWriter__** writer);
ZTIMGFMT_API ZtResult ZtImgFmt_SaveImageToWriter(ZtImgFmtWriter__* writer, ZtImage image,
                                                 const ZtImgFmtSaveInfo* info);
// Page `pageIndex` of an open reader added as the writer's next page, as loading it (stored type,
// top row first) and ZtImgFmt_SaveImageToWriter would add it, except that a PDF writer stores a
// JPEG page's data unchanged as a DCT image when PDF readers decode it as this library does (8-bit
// grey or YCbCr, Huffman-coded, baseline or progressive). Every coefficient of such a page is
// decoded, on the writer's own workers while the next pages are added: a damaged page fails as
// its load would, at its add, a later add or the close, and the close then writes nothing. The
// page's size and resolution are kept.
ZTIMGFMT_API ZtResult ZtImgFmt_SavePageToWriter(ZtImgFmtWriter__* writer, ZtImgFmtReader__* reader,
                                                ZtUInt pageIndex, const ZtImgFmtSaveInfo* info);
ZTIMGFMT_API ZtResult ZtImgFmt_CloseImageWriter(ZtImgFmtWriter__* writer);

// Reader of any supported file; `formatType` 0 recognises the format from the content, any
// other type must match it. Single-image formats have one page, GIF one page per frame.
ZTIMGFMT_API ZtResult ZtImgFmt_OpenImageReader(const ZtChar* fileName, ZtUInt formatType, ZtImgFmtReader__** reader);
ZTIMGFMT_API ZtResult ZtImgFmt_GetImagePageCount(ZtImgFmtReader__* reader, ZtUInt* count);
// Page `pageIndex` (from 0): its information when info is not null, its pixels when image is not null.
ZTIMGFMT_API ZtResult ZtImgFmt_LoadImageFromReader(ZtImgFmtReader__* reader, ZtUInt pageIndex,
                                                   ZtImgFmtImageInfo* info, ZtUInt type, ZtUInt origin,
                                                   ZtImage* image);
ZTIMGFMT_API ZtResult ZtImgFmt_CloseImageReader(ZtImgFmtReader__* reader);

// TIFF reader (the content must be TIFF) and TIFF writer with per-page options.
ZTIMGFMT_API ZtResult ZtImgFmt_OpenTiffReader(const ZtChar* fileName, ZtImgFmtTiffReader__** reader);
ZTIMGFMT_API ZtResult ZtImgFmt_LoadImageFromTiffReader(ZtImgFmtTiffReader__* reader, ZtUInt pageIndex,
                                                       ZtImgFmtTiffInfo* info, ZtUInt type, ZtUInt origin,
                                                       ZtImage* image);
ZTIMGFMT_API ZtResult ZtImgFmt_CloseTiffReader(ZtImgFmtTiffReader__* reader);
ZTIMGFMT_API ZtResult ZtImgFmt_OpenTiffWriter(const ZtChar* fileName, ZtImgFmtTiffWriter__** writer);
ZTIMGFMT_API ZtResult ZtImgFmt_SaveImageToTiffWriter(ZtImgFmtTiffWriter__* writer, ZtImage image,
                                                     const ZtImgFmtTiffOptions* options);
ZTIMGFMT_API ZtResult ZtImgFmt_CloseTiffWriter(ZtImgFmtTiffWriter__* writer);

// Animated GIF with a fixed canvas; a frame larger than the canvas is refused with 3. Colour
// frames with more than 256 colours are reduced to a palette of 256.
ZTIMGFMT_API ZtResult ZtImgFmt_OpenGifWriter(const ZtChar* fileName, const ZtImgFmtGifInfo* info,
                                             ZtImgFmtGifWriter__** writer);
ZTIMGFMT_API ZtResult ZtImgFmt_SaveImageToGifWriter(ZtImgFmtGifWriter__* writer, ZtUInt delay,
                                                    ZtUInt transparentIndex, ZtImage image);
ZTIMGFMT_API ZtResult ZtImgFmt_CloseGifWriter(ZtImgFmtGifWriter__* writer);

#endif
