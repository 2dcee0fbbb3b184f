// MD5 digest in the reference form of RFC 1321.
#include "ZtMd5.h"

#include <string.h>

namespace {

// Computes the MD5 digest of one byte buffer in a single call. The entry point at the end checks
// its arguments, then runs init, update and final in that order over a context on its own stack,
// so concurrent calls share no changing state. Update gathers input into 64-byte blocks and hands
// each full one to the transform, which folds it into the four state words. Final pads through
// update itself and then writes the state out as 16 bytes.
struct MD5_CTX {
  uint32_t state[4];
  uint64_t count;  // number of bits hashed
  ZtByte buffer[64];
};

// One 0x80 byte followed by 63 zeros. Final takes between 1 and 64 bytes from it, so the array
// must not be shorter.
const ZtByte MD5_PADDING[64] = {0x80};

// The shift count must stay within 1 to 31, because shifting a 32-bit value by 32 is undefined;
// the steps below use 4 to 23.
inline uint32_t rotl(uint32_t x, int n) { return x << n | x >> (32 - n); }

// Expands to two statements and evaluates its arguments more than once, so use it only as a full
// statement with plain variables, never as the body of an unbraced if. The sums rely on uint32_t
// wrapping modulo 2^32.
#define MD5_STEP(f, a, b, c, d, x, s, ac) \
  a += f(b, c, d) + (x) + (ac);           \
  a = rotl(a, s) + b
#define MD5_F(x, y, z) (((x) & (y)) | (~(x) & (z)))
#define MD5_G(x, y, z) (((x) & (z)) | ((y) & ~(z)))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))

// Little-endian words to bytes.
void MD5Encode(ZtByte* out, const uint32_t* in, size_t len) {
  // The length counts bytes and must be a multiple of 4: 16 writes four words. Shifting instead of
  // copying memory gives the same byte order on any host.
  for (size_t i = 0, j = 0; j < len; ++i, j += 4) {
    out[j] = static_cast<ZtByte>(in[i]);
    out[j + 1] = static_cast<ZtByte>(in[i] >> 8);
    out[j + 2] = static_cast<ZtByte>(in[i] >> 16);
    out[j + 3] = static_cast<ZtByte>(in[i] >> 24);
  }
}

void MD5Transform(uint32_t state[4], const ZtByte block[64]) {
  uint32_t x[16];
  // Builds each word lowest byte first, so the block needs no alignment and the host's byte order
  // does not matter: bytes 01 02 03 04 give 0x04030201.
  for (int i = 0; i < 16; ++i)
    x[i] = static_cast<uint32_t>(block[4 * i]) | static_cast<uint32_t>(block[4 * i + 1]) << 8 |
           static_cast<uint32_t>(block[4 * i + 2]) << 16 | static_cast<uint32_t>(block[4 * i + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

  // The variables change roles at each step (a, d, c, b) instead of being moved, so the steps must
  // stay in this order. This round takes the words in sequence.
  MD5_STEP(MD5_F, a, b, c, d, x[0], 7, 0xd76aa478); MD5_STEP(MD5_F, d, a, b, c, x[1], 12, 0xe8c7b756);
  MD5_STEP(MD5_F, c, d, a, b, x[2], 17, 0x242070db); MD5_STEP(MD5_F, b, c, d, a, x[3], 22, 0xc1bdceee);
  MD5_STEP(MD5_F, a, b, c, d, x[4], 7, 0xf57c0faf); MD5_STEP(MD5_F, d, a, b, c, x[5], 12, 0x4787c62a);
  MD5_STEP(MD5_F, c, d, a, b, x[6], 17, 0xa8304613); MD5_STEP(MD5_F, b, c, d, a, x[7], 22, 0xfd469501);
  MD5_STEP(MD5_F, a, b, c, d, x[8], 7, 0x698098d8); MD5_STEP(MD5_F, d, a, b, c, x[9], 12, 0x8b44f7af);
  MD5_STEP(MD5_F, c, d, a, b, x[10], 17, 0xffff5bb1); MD5_STEP(MD5_F, b, c, d, a, x[11], 22, 0x895cd7be);
  MD5_STEP(MD5_F, a, b, c, d, x[12], 7, 0x6b901122); MD5_STEP(MD5_F, d, a, b, c, x[13], 12, 0xfd987193);
  MD5_STEP(MD5_F, c, d, a, b, x[14], 17, 0xa679438e); MD5_STEP(MD5_F, b, c, d, a, x[15], 22, 0x49b40821);

  // Word order here starts at 1 and advances by 5 modulo 16: 1, 6, 11, 0, 5.
  MD5_STEP(MD5_G, a, b, c, d, x[1], 5, 0xf61e2562); MD5_STEP(MD5_G, d, a, b, c, x[6], 9, 0xc040b340);
  MD5_STEP(MD5_G, c, d, a, b, x[11], 14, 0x265e5a51); MD5_STEP(MD5_G, b, c, d, a, x[0], 20, 0xe9b6c7aa);
  MD5_STEP(MD5_G, a, b, c, d, x[5], 5, 0xd62f105d); MD5_STEP(MD5_G, d, a, b, c, x[10], 9, 0x02441453);
  MD5_STEP(MD5_G, c, d, a, b, x[15], 14, 0xd8a1e681); MD5_STEP(MD5_G, b, c, d, a, x[4], 20, 0xe7d3fbc8);
  MD5_STEP(MD5_G, a, b, c, d, x[9], 5, 0x21e1cde6); MD5_STEP(MD5_G, d, a, b, c, x[14], 9, 0xc33707d6);
  MD5_STEP(MD5_G, c, d, a, b, x[3], 14, 0xf4d50d87); MD5_STEP(MD5_G, b, c, d, a, x[8], 20, 0x455a14ed);
  MD5_STEP(MD5_G, a, b, c, d, x[13], 5, 0xa9e3e905); MD5_STEP(MD5_G, d, a, b, c, x[2], 9, 0xfcefa3f8);
  MD5_STEP(MD5_G, c, d, a, b, x[7], 14, 0x676f02d9); MD5_STEP(MD5_G, b, c, d, a, x[12], 20, 0x8d2a4c8a);

  // Word order starts at 5 and advances by 3 modulo 16: 5, 8, 11, 14, 1.
  MD5_STEP(MD5_H, a, b, c, d, x[5], 4, 0xfffa3942); MD5_STEP(MD5_H, d, a, b, c, x[8], 11, 0x8771f681);
  MD5_STEP(MD5_H, c, d, a, b, x[11], 16, 0x6d9d6122); MD5_STEP(MD5_H, b, c, d, a, x[14], 23, 0xfde5380c);
  MD5_STEP(MD5_H, a, b, c, d, x[1], 4, 0xa4beea44); MD5_STEP(MD5_H, d, a, b, c, x[4], 11, 0x4bdecfa9);
  MD5_STEP(MD5_H, c, d, a, b, x[7], 16, 0xf6bb4b60); MD5_STEP(MD5_H, b, c, d, a, x[10], 23, 0xbebfbc70);
  MD5_STEP(MD5_H, a, b, c, d, x[13], 4, 0x289b7ec6); MD5_STEP(MD5_H, d, a, b, c, x[0], 11, 0xeaa127fa);
  MD5_STEP(MD5_H, c, d, a, b, x[3], 16, 0xd4ef3085); MD5_STEP(MD5_H, b, c, d, a, x[6], 23, 0x04881d05);
  MD5_STEP(MD5_H, a, b, c, d, x[9], 4, 0xd9d4d039); MD5_STEP(MD5_H, d, a, b, c, x[12], 11, 0xe6db99e5);
  MD5_STEP(MD5_H, c, d, a, b, x[15], 16, 0x1fa27cf8); MD5_STEP(MD5_H, b, c, d, a, x[2], 23, 0xc4ac5665);

  // Word order starts at 0 and advances by 7 modulo 16: 0, 7, 14, 5, 12.
  MD5_STEP(MD5_I, a, b, c, d, x[0], 6, 0xf4292244); MD5_STEP(MD5_I, d, a, b, c, x[7], 10, 0x432aff97);
  MD5_STEP(MD5_I, c, d, a, b, x[14], 15, 0xab9423a7); MD5_STEP(MD5_I, b, c, d, a, x[5], 21, 0xfc93a039);
  MD5_STEP(MD5_I, a, b, c, d, x[12], 6, 0x655b59c3); MD5_STEP(MD5_I, d, a, b, c, x[3], 10, 0x8f0ccc92);
  MD5_STEP(MD5_I, c, d, a, b, x[10], 15, 0xffeff47d); MD5_STEP(MD5_I, b, c, d, a, x[1], 21, 0x85845dd1);
  MD5_STEP(MD5_I, a, b, c, d, x[8], 6, 0x6fa87e4f); MD5_STEP(MD5_I, d, a, b, c, x[15], 10, 0xfe2ce6e0);
  MD5_STEP(MD5_I, c, d, a, b, x[6], 15, 0xa3014314); MD5_STEP(MD5_I, b, c, d, a, x[13], 21, 0x4e0811a1);
  MD5_STEP(MD5_I, a, b, c, d, x[4], 6, 0xf7537e82); MD5_STEP(MD5_I, d, a, b, c, x[11], 10, 0xbd3af235);
  MD5_STEP(MD5_I, c, d, a, b, x[2], 15, 0x2ad7d2bb); MD5_STEP(MD5_I, b, c, d, a, x[9], 21, 0xeb86d391);

  // The block's result is added to the incoming state, not stored over it, which chains each block
  // to those before it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

// The buffer is left unset: a count of 0 means none of its bytes are valid yet, and update fills
// them before they are read.
void MD5Init(MD5_CTX* ctx) {
  ctx->count = 0;
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
}

void MD5Update(MD5_CTX* ctx, const ZtByte* input, size_t len) {
  // The bit count also gives the fill level of the buffer: 800 bits are 100 bytes, and 100 mod 64
  // leaves 36 pending.
  size_t index = static_cast<size_t>(ctx->count >> 3 & 0x3F);
  ctx->count += static_cast<uint64_t>(len) << 3;
  size_t partLen = 64 - index;
  size_t i = 0;
  if (len >= partLen) {
    memcpy(&ctx->buffer[index], input, partLen);
    MD5Transform(ctx->state, ctx->buffer);
    // Whole blocks are hashed straight from the input. With 100 bytes and an empty buffer, the
    // first 64 go through the buffer, this loop does not run, and the last 36 are kept below.
    for (i = partLen; i + 63 < len; i += 64) MD5Transform(ctx->state, &input[i]);
    index = 0;
  }
  memcpy(&ctx->buffer[index], &input[i], len - i);
}

void MD5Final(ZtByte digest[16], MD5_CTX* ctx) {
  ZtByte bits[8];
  // The length must be saved before padding, since the updates below raise the count too.
  for (int i = 0; i < 8; ++i) bits[i] = static_cast<ZtByte>(ctx->count >> (8 * i));
  size_t index = static_cast<size_t>(ctx->count >> 3 & 0x3f);
  // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. An index of 36 gives 20; an
  // index of 60 gives 60, which spills into one more block.
  size_t padLen = index < 56 ? 56 - index : 120 - index;
  MD5Update(ctx, MD5_PADDING, padLen);
  MD5Update(ctx, bits, 8);
  MD5Encode(digest, ctx->state, 16);
}

}  // namespace

ZtResult ZtBase_MakeMd5(const ZtByte* data, ZtUInt size, ZtByte* md5) {
  // Empty input is refused, not hashed. The output must have room for 16 raw bytes; no terminator
  // is added.
  if (!data || size == 0 || !md5) return ZTBASE_ERR_INVALIDARG;
  MD5_CTX ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, data, size);
  MD5Final(md5, &ctx);
  return ZTBASE_ERR_OK;
}
