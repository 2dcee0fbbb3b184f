// The ZtImgProc_ interface of libWexaImgProc: blank-page check, colour adjustment, binarisation,
// automatic crop with deskew and fill, and the OCR manager.
#ifndef ZTIMGPROC_H
#define ZTIMGPROC_H

#include "ZtBaseDef.h"
#include "ZtImage.h"

#define ZTIMGPROC_API ZTBASE_EXTERN_C __attribute__((visibility("default")))

// Result codes besides those of ZtBaseDef.h (0 done, 2 out of memory, 3 invalid argument,
// 6 a method or document kind this library does not offer).
#define ZTIMGPROC_ERR_FAIL 0x3001u     // image processing failed (for a crop: no document found)
#define ZTIMGPROC_ERR_OCRINIT 0x3002u  // the recognition engine could not start
#define ZTIMGPROC_ERR_OCR 0x3003u      // no page could be read, or there was no page to recognise

typedef struct ZtImgProcOCRMgr__ ZtImgProcOCRMgr__;

// Options of the automatic crop.
typedef struct ZtImgProcAutoCropOptions {
  ZtUInt convex;     // fill outside the document's convex outline (1) or its exact outline (0)
  ZtUInt autoColor;  // fill with the document's own background colour (1) or white (0)
  double threshold;  // grey level (0..255) below which a pixel is the scanner's dark background
  ZtUInt noise;      // specks and bridges smaller than this many pixels do not count as document
  ZtUInt indent;     // pixels cut off inside the found document edge on every side
  ZtUInt reserved0;  // callers pass 0
  ZtUInt reserved1;  // callers pass 1
} ZtImgProcAutoCropOptions;

// Binarisation methods.
#define ZTIMGPROC_BINARIZE_SAUVOLA 4u  // local (Sauvola) thresholds, and everything darker than a level

// Ownership: images handed in stay the caller's; an image returned belongs to the caller
// (ZtBase_DestroyImage). Pictures are taken from an image's region of interest.

// Sets *blank to 1 for a page without content (specks, paper texture and dark scanner edges do
// not count), else to 0; unchanged on failure. `reserved` is not used (callers pass null).
ZTIMGPROC_API ZtResult ZtImgProc_ImageBlankCheck(ZtImage image, const void* reserved, ZtUInt* blank);

// Destination = source with brightness (-255..255, added), contrast (-127..127; 0 keeps,
// positive stretches around mid-grey) and gamma (0.01..5.00; 1 keeps, above 1 lightens).
// Brightness 0, contrast 0 and gamma 1 leave every pixel unchanged. Source and destination may
// be one image; a distinct destination must have the same size (it keeps its own type).
// Alpha is not changed. 3 for a gamma that is not a positive number.
ZTIMGPROC_API ZtResult ZtImgProc_ImageAdjustColors(ZtImage source, ZtImage destination, int brightness, int contrast,
                                                   float gamma);

// Black text on white into the destination (same size, any type; may be the source). Method
// ZTIMGPROC_BINARIZE_SAUVOLA: a pixel is black when it is darker than `threshold` (0..255), or
// darker than the local Sauvola level over a window of `windowSize` pixels with the factor
// `factor` / 100. The application passes (4, 120, 51, 41). Other methods answer 6.
ZTIMGPROC_API ZtResult ZtImgProc_ImageBinarization(ZtImage source, ZtImage destination, ZtUInt method,
                                                   ZtUInt threshold, ZtUInt windowSize, ZtUInt factor);

// A page scanned on a dark background: straightens it (deskew), cuts it out (autoCrop) and fills
// what is left of the background around it (fillBlank), in that order. width, height and type
// must be the image's own; `origin` is that of the result (0 or 1 top row first, 2 bottom row
// first). *result receives a new image of the image's type and resolution, or stays as it was
// on failure (ZTIMGPROC_ERR_FAIL when no document is found).
ZTIMGPROC_API ZtResult ZtImgProc_ImageAutoCrop(ZtImage image, ZtUInt autoCrop, ZtUInt deskew, ZtUInt fillBlank,
                                               const ZtImgProcAutoCropOptions* options, ZtUInt width, ZtUInt height,
                                               ZtUInt type, ZtUInt origin, ZtImage* result);

// The OCR manager recognises pages with the suite's OCR engine (libocrcore), in the languages of
// the setting (README), on workers of its own (one engine each, as many as the process's cores,
// at most 4) as the pages arrive, so that writing the document waits only for the last pages. It
// keeps its own copy of a page added (the caller may destroy its image right after
// ZtImgProc_AddToImageOCRList) until the page is read, then only the page's coded picture (JPEG
// for grey and colour, CCITT G4 for 1-bit pages) in a file of its own, and its text; an add waits
// while as many pages wait as there are workers, so a document of any length is held a few pages
// at a time. Documents are chosen by the file name's extension: .pdf (the page images under an
// invisible text layer), .ofd (the images with hidden text runs) or .rtf (the text); others
// answer 6. `flags` and the reserved words are not used (callers pass 0 or 1).
// A document is written whole or not at all, through a new file renamed over the target:
// - a page on which no text is found goes in as its picture, without text;
// - a page the engine cannot read goes in as its picture when another page was read; when no
//   page could be read the answer is ZTIMGPROC_ERR_OCR and nothing is written;
// - an engine that cannot start answers ZTIMGPROC_ERR_OCRINIT, a failed write 4, and nothing
//   is written; the file named keeps what it held.
// A list without pages writes no document and answers ZTIMGPROC_ERR_OCR. Destroying a manager
// while pages wait gives them up (the page being read is stopped).
ZTIMGPROC_API ZtResult ZtImgProc_CreateOCRMgr(ZtUInt flags, ZtImgProcOCRMgr__** manager);
ZTIMGPROC_API ZtResult ZtImgProc_DestroyOCRMgr(ZtImgProcOCRMgr__* manager);
ZTIMGPROC_API ZtResult ZtImgProc_ImageOCRToFile(ZtImgProcOCRMgr__* manager, ZtImage image, ZtUInt flags,
                                                const ZtChar* fileName);
ZTIMGPROC_API ZtResult ZtImgProc_AddToImageOCRList(ZtImgProcOCRMgr__* manager, ZtImage image);
// Adds the page of a JPEG file whose data goes into the documents as it is (8-bit grey or YCbCr,
// Huffman-coded: what every PDF reader decodes alike), so that a scan's cached JPEG is not coded
// again: 6 for any other file, which the caller loads and adds with ZtImgProc_AddToImageOCRList;
// 4 when the file cannot be read.
ZTIMGPROC_API ZtResult ZtImgProc_AddJpegFileToImageOCRList(ZtImgProcOCRMgr__* manager, const ZtChar* fileName);
ZTIMGPROC_API ZtResult ZtImgProc_ImageListOCRToFile(ZtImgProcOCRMgr__* manager, ZtUInt flags, const ZtChar* fileName,
                                                    ZtUInt reserved0, ZtUInt reserved1);
// After ZtImgProc_ImageListOCRToFile wrote its document: the pages of the list (numbered from 0
// in the order they were added) that went in as their pictures alone because recognition failed
// on them, so that the caller can tell the user which; pages on which no text was found are not
// among them. *count gets how many there are, and the first `capacity` of their numbers go to
// `pages` (which may be null when capacity is 0). Before any document was written, none.
ZTIMGPROC_API ZtResult ZtImgProc_GetImageOCRListUnreadPages(ZtImgProcOCRMgr__* manager, ZtUInt* pages, ZtUInt capacity,
                                                           ZtUInt* count);

#endif
