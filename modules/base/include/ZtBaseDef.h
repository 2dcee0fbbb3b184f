// Basic types, result codes and the export macro shared by every ZtBase_ family.
#ifndef ZTBASEDEF_H
#define ZTBASEDEF_H

#include <stdint.h>

#ifdef __cplusplus
#define ZTBASE_EXTERN_C extern "C"
#else
#define ZTBASE_EXTERN_C
#endif

// Every ZtBase_ function is unmangled and visible; the library builds with hidden visibility.
#define ZTBASE_API ZTBASE_EXTERN_C __attribute__((visibility("default")))

typedef uint32_t ZtResult;
typedef uint32_t ZtUInt;
typedef uint8_t ZtByte;
typedef char ZtChar;
typedef void* ZtPointer;
typedef uint64_t ZtUInt64;

// Result codes of every ZtBase_ function.
#define ZTBASE_ERR_OK 0u
#define ZTBASE_ERR_FAIL 1u
#define ZTBASE_ERR_OUTOFMEMORY 2u
#define ZTBASE_ERR_INVALIDARG 3u
#define ZTBASE_ERR_OPENFAIL 4u
#define ZTBASE_ERR_MISMATCH 5u
#define ZTBASE_ERR_NOTSUPPORT 6u
#define ZTBASE_ERR_CANCELLED 7u
#define ZTBASE_ERR_TIMEOUT 8u
#define ZTBASE_ERR_FILENOTEXIST 9u
#define ZTBASE_ERR_LOADLIBRARY 10u

// Integer rectangle (right and bottom exclusive) and point, used by callers of the image family.
typedef struct ZtRect {
  int left;
  int top;
  int right;
  int bottom;
} ZtRect;

typedef struct ZtPoint {
  int x;
  int y;
} ZtPoint;

#endif
