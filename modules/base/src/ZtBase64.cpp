// Base64 encoding and decoding with the standard alphabet; foreign bytes decode as 64.
#include "ZtBase64.h"

#include <stddef.h>
#include <stdint.h>

namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Alphabet index of every byte; every other byte, '=' included, is 64.
struct Base64Table {
  ZtByte value[256];
  Base64Table() {
    for (int i = 0; i < 256; ++i) value[i] = 64;
    for (int i = 0; i < 64; ++i) value[static_cast<ZtByte>(kBase64Alphabet[i])] = static_cast<ZtByte>(i);
  }
};
const Base64Table base64Table_1;

inline ZtByte decodeValue(ZtByte c) { return base64Table_1.value[c]; }

// Bytes of one group of four table values, each cut to 8 bits.
inline void decodeGroup(const ZtByte* in, ZtByte out[3]) {
  ZtUInt a = decodeValue(in[0]), b = decodeValue(in[1]), c = decodeValue(in[2]), d = decodeValue(in[3]);
  out[0] = static_cast<ZtByte>(a << 2 | b >> 4);
  out[1] = static_cast<ZtByte>(b << 4 | c >> 2);
  out[2] = static_cast<ZtByte>(c << 6 | d);
}

// Number of bytes the last group of `len` characters (1 to 4) yields.
ZtUInt tailBytes(const ZtByte* last, ZtUInt len) {
  if (len == 1 || last[0] == '=') return 0;
  if (last[1] == '=') return 0;
  if (len == 2) return 1;
  if (len == 3) return last[2] == '=' ? 1 : 2;
  if (last[2] == '=') return last[3] == '=' ? 1 : 0;
  return last[3] == '=' ? 2 : 3;
}

}  // namespace

ZtResult ZtBase_Base64Encode(const ZtByte* src, ZtUInt size, ZtByte* dst, ZtUInt* dstSize) {
  if (!src || size == 0) return ZTBASE_ERR_INVALIDARG;
  uint64_t encoded = 4ull * (size / 3) + (size % 3 ? 4 : 0);
  if (encoded > UINT32_MAX) return ZTBASE_ERR_INVALIDARG;  // the size could not be reported
  if (dst) {
    ZtUInt i = 0;
    ZtByte* out = dst;
    for (; i + 3 <= size; i += 3) {
      ZtUInt v = static_cast<ZtUInt>(src[i]) << 16 | static_cast<ZtUInt>(src[i + 1]) << 8 | src[i + 2];
      *out++ = kBase64Alphabet[v >> 18 & 63];
      *out++ = kBase64Alphabet[v >> 12 & 63];
      *out++ = kBase64Alphabet[v >> 6 & 63];
      *out++ = kBase64Alphabet[v & 63];
    }
    if (size - i == 1) {
      *out++ = kBase64Alphabet[src[i] >> 2];
      *out++ = kBase64Alphabet[(src[i] & 3) << 4];
      *out++ = '=';
      *out++ = '=';
    } else if (size - i == 2) {
      *out++ = kBase64Alphabet[src[i] >> 2];
      *out++ = kBase64Alphabet[(src[i] & 3) << 4 | src[i + 1] >> 4];
      *out++ = kBase64Alphabet[(src[i + 1] & 15) << 2];
      *out++ = '=';
    }
  }
  if (dstSize) *dstSize = static_cast<ZtUInt>(encoded);
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_Base64Decode(const ZtByte* src, ZtUInt size, ZtByte* dst, ZtUInt* dstSize) {
  if (!src || size == 0) return ZTBASE_ERR_INVALIDARG;
  ZtUInt groups = (size - 1) / 4;  // whole groups before the last group
  const ZtByte* last = src + 4 * static_cast<size_t>(groups);
  ZtUInt lastLen = size - 4 * groups;
  ZtUInt tail = tailBytes(last, lastLen);
  if (dst) {
    ZtByte* out = dst;
    for (ZtUInt g = 0; g < groups; ++g, out += 3) decodeGroup(src + 4 * static_cast<size_t>(g), out);
    if (tail) {
      // Missing characters of a short last group count as 'A' (0); only `tail` bytes are kept.
      ZtByte padded[4] = {'A', 'A', 'A', 'A'};
      for (ZtUInt k = 0; k < lastLen; ++k) padded[k] = last[k];
      ZtByte bytes[3];
      decodeGroup(padded, bytes);
      for (ZtUInt k = 0; k < tail; ++k) out[k] = bytes[k];
    }
  }
  if (dstSize) *dstSize = 3 * groups + tail;
  return ZTBASE_ERR_OK;
}
