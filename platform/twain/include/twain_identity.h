/* The TWAIN standard's identity record TW_IDENTITY, laid out as the standard's header does for GNU compilers. */
#ifndef TWAIN_IDENTITY_H
#define TWAIN_IDENTITY_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;

/* 32 characters, the terminator and one pad byte that keeps the next field on an even offset. */
typedef char TW_STR32[34];

/* The standard packs its records to 2-byte boundaries. */
#pragma pack(push, 2)

typedef struct TW_VERSION {
  TW_UINT16 MajorNum;
  TW_UINT16 MinorNum;
  TW_UINT16 Language;
  TW_UINT16 Country;
  TW_STR32 Info;
} TW_VERSION, *pTW_VERSION;

typedef struct TW_IDENTITY {
  TW_UINT32 Id;
  TW_VERSION Version;
  TW_UINT16 ProtocolMajor;
  TW_UINT16 ProtocolMinor;
  TW_UINT32 SupportedGroups;
  TW_STR32 Manufacturer;
  TW_STR32 ProductFamily;
  TW_STR32 ProductName;
} TW_IDENTITY, *pTW_IDENTITY;

#pragma pack(pop)

/* Length of a TW_STR32 text: up to its first zero byte, at most the field's 34 bytes, because a
   sender need not terminate a full field. */
static inline size_t TW_Str32Length(const char* text) {
  const void* zero = memchr(text, 0, sizeof(TW_STR32));
  return zero ? (size_t)((const char*)zero - text) : sizeof(TW_STR32);
}

#ifdef __cplusplus
}
static_assert(sizeof(TW_VERSION) == 42, "TW_VERSION is 42 bytes");
static_assert(offsetof(TW_IDENTITY, ProtocolMajor) == 46, "ProtocolMajor follows the version at byte 46");
static_assert(offsetof(TW_IDENTITY, SupportedGroups) == 50, "2-byte packing: SupportedGroups at byte 50");
static_assert(offsetof(TW_IDENTITY, ProductName) == 122, "ProductName at byte 122");
static_assert(sizeof(TW_IDENTITY) == 156, "TW_IDENTITY is 156 bytes");
#endif

#endif
