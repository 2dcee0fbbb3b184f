// Image object: creation, wrapping, accessors, copies with conversion, geometry and tone operations.
#ifndef ZTIMAGE_H
#define ZTIMAGE_H

#include "ZtBaseDef.h"

// Image types: bits per pixel 1, 8, 24, 24, 32, 32.
#define ZTBASE_IMGTYPE_BINARY 1u  // 1 bit, most significant bit first, 1 is white
#define ZTBASE_IMGTYPE_GRAY 2u
#define ZTBASE_IMGTYPE_BGR 3u
#define ZTBASE_IMGTYPE_RGB 4u
#define ZTBASE_IMGTYPE_BGRA 5u
#define ZTBASE_IMGTYPE_RGBA 6u

// Origins: which picture row is stored first. Coordinates always count from the top.
#define ZTBASE_IMGORIGIN_TOP 1u
#define ZTBASE_IMGORIGIN_BOTTOM 2u

typedef struct ZtImage__ ZtImage__;
typedef ZtImage__* ZtImage;

typedef struct ZtImageInfo {
  ZtUInt width;
  ZtUInt height;
  ZtUInt type;
  ZtUInt widthStep;  // bytes from one stored row to the next
  ZtUInt origin;
} ZtImageInfo;

// Region of interest; right and bottom are exclusive.
typedef struct ZtImageRoi {
  ZtUInt left;
  ZtUInt top;
  ZtUInt right;
  ZtUInt bottom;
} ZtImageRoi;

typedef struct ZtImagePixel {
  ZtByte r;
  ZtByte g;
  ZtByte b;
  ZtByte alpha;
} ZtImagePixel;

// Creation and destruction. An image made here owns its pixels; a wrapped image borrows the
// caller's memory, which must outlive it. ZtBase_DestroyImage frees what the image owns.
ZTBASE_API ZtResult ZtBase_CreateImage(ZtUInt width, ZtUInt height, ZtUInt type, ZtUInt origin, ZtImage* image);
ZTBASE_API ZtResult ZtBase_CreateImageWithData(ZtByte* data, const ZtImageInfo* info, ZtImage* image);
ZTBASE_API ZtResult ZtBase_DestroyImage(ZtImage image);

// Accessors.
ZTBASE_API ZtResult ZtBase_GetImageData(ZtImage image, ZtByte** data);
ZTBASE_API ZtResult ZtBase_GetImageInfo(ZtImage image, ZtImageInfo* info);
ZTBASE_API ZtResult ZtBase_GetImagePixel(ZtImage image, ZtUInt x, ZtUInt y, ZtImagePixel* pixel);
ZTBASE_API ZtResult ZtBase_GetImageROI(ZtImage image, ZtImageRoi* roi);
ZTBASE_API ZtResult ZtBase_SetImageROI(ZtImage image, const ZtImageRoi* roi);
ZTBASE_API ZtResult ZtBase_ResetImageROI(ZtImage image);
ZTBASE_API ZtResult ZtBase_GetImageDpi(ZtImage image, ZtUInt* xDpi, ZtUInt* yDpi);
ZTBASE_API ZtResult ZtBase_SetImageDpi(ZtImage image, ZtUInt xDpi, ZtUInt yDpi);

// Copies with type and origin conversion. Clones belong to the caller (ZtBase_DestroyImage).
ZTBASE_API ZtResult ZtBase_CopyImage(ZtImage src, ZtImage dst);
ZTBASE_API ZtResult ZtBase_CloneImage(ZtImage src, ZtUInt type, ZtUInt origin, ZtImage* image);
ZTBASE_API ZtResult ZtBase_CreateImageFromData(ZtByte* data, const ZtImageInfo* info, const ZtImageRoi* roi,
                                               ZtUInt type, ZtUInt origin, ZtImage* image);

// Geometry and tone operations on the region of interest. Mirror, flip, 180, grayscale and
// reverse may run in place (dst null or dst == src); the quarter turns need a distinct dst.
ZTBASE_API ZtResult ZtBase_ImageMirror(ZtImage src, ZtImage dst);
ZTBASE_API ZtResult ZtBase_ImageFlip(ZtImage src, ZtImage dst);
ZTBASE_API ZtResult ZtBase_ImageRotateLeft(ZtImage src, ZtImage dst);
ZTBASE_API ZtResult ZtBase_ImageRotateRight(ZtImage src, ZtImage dst);
ZTBASE_API ZtResult ZtBase_ImageRotateLeftMirror(ZtImage src, ZtImage dst);
ZTBASE_API ZtResult ZtBase_ImageRotateRightMirror(ZtImage src, ZtImage dst);
ZTBASE_API ZtResult ZtBase_ImageRotate180(ZtImage src, ZtImage dst);
ZTBASE_API ZtResult ZtBase_ImageGrayscale(ZtImage src, ZtImage dst);
ZTBASE_API ZtResult ZtBase_ReverseImage(ZtImage src, ZtImage dst);

#endif
