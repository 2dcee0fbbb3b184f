// DES block routine on arrays of one-bit values; bit j (LSB first) of byte i is array bit 8i + j.
// Not for protecting secrets: DES keys are too short for that.
#include "ZtDes.h"

#include <string.h>

namespace {

// Encrypts or decrypts a buffer in place, 8 bytes at a time, with one 8-byte key. Both public
// calls go through one driver, which checks the arguments, expands the key into 16 round keys of
// 48 bits and passes each block through the same 16 rounds; only the order of the round keys tells
// the two directions apart. Blocks do not depend on each other, so equal blocks under one key give
// equal results. Every Bit holds 0 or 1, which the shifts and table lookups rely on.
typedef ZtByte Bit;

// FIPS 46-3 tables, 0-based.
const ZtByte IP_Table[64] = {57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7,
                             56, 48, 40, 32, 24, 16, 8,  0, 58, 50, 42, 34, 26, 18, 10, 2,
                             60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6};
const ZtByte IP_1_Table[64] = {39, 7, 47, 15, 55, 23, 63, 31, 38, 6, 46, 14, 54, 22, 62, 30,
                               37, 5, 45, 13, 53, 21, 61, 29, 36, 4, 44, 12, 52, 20, 60, 28,
                               35, 3, 43, 11, 51, 19, 59, 27, 34, 2, 42, 10, 50, 18, 58, 26,
                               33, 1, 41, 9,  49, 17, 57, 25, 32, 0, 40, 8,  48, 16, 56, 24};
const ZtByte E_Table[48] = {31, 0,  1,  2,  3,  4,  3,  4,  5,  6,  7,  8,  7,  8,  9,  10,
                            11, 12, 11, 12, 13, 14, 15, 16, 15, 16, 17, 18, 19, 20, 19, 20,
                            21, 22, 23, 24, 23, 24, 25, 26, 27, 28, 27, 28, 29, 30, 31, 0};
const ZtByte P_Table[32] = {15, 6, 19, 20, 28, 11, 27, 16, 0,  14, 22, 25, 4,  17, 30, 9,
                            1,  7, 23, 13, 31, 26, 2,  8,  18, 12, 29, 5,  21, 10, 3,  24};
// No entry is 7 modulo 8, so the top bit of each key byte never reaches the round keys: key bytes
// 0x01 and 0x81 act the same.
const ZtByte PC_1[56] = {56, 48, 40, 32, 24, 16, 8,  0,  57, 49, 41, 33, 25, 17,
                         9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43, 35,
                         62, 54, 46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21,
                         13, 5,  60, 52, 44, 36, 28, 20, 12, 4,  27, 19, 11, 3};
const ZtByte PC_2[48] = {13, 16, 10, 23, 0,  4,  2,  27, 14, 5,  20, 9,  22, 18, 11, 3,
                         25, 7,  15, 6,  26, 19, 12, 1,  40, 51, 30, 36, 46, 54, 29, 39,
                         50, 44, 32, 47, 43, 48, 38, 55, 33, 52, 45, 41, 49, 35, 28, 31};
// The shifts add up to 28, a full turn of each key half. They accumulate over the rounds, so
// changing one entry changes every later round key.
const ZtByte MOVE_TIMES[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
const ZtByte S[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

void Byte8ToBit64(const ZtByte in[8], Bit out[64]) {
  for (int i = 0; i < 64; ++i) out[i] = (in[i / 8] >> (i % 8)) & 1;
}

void Bit64ToByte8(const Bit in[64], ZtByte out[8]) {
  // The loop below only ORs bits in, so the bytes must start at zero.
  memset(out, 0, 8);
  for (int i = 0; i < 64; ++i) out[i / 8] |= static_cast<ZtByte>(in[i] << (i % 8));
}

// Moves the first entries of a key half to its end. tmp has room for two entries, so times may
// only be 1 or 2, as in MOVE_TIMES.
void rotateLeft28(Bit half[28], int times) {
  Bit tmp[2];
  memcpy(tmp, half, times);
  // Source and destination overlap, hence memmove; the entries it overwrites at the front were
  // saved in tmp just before.
  memmove(half, half + times, 28 - times);
  memcpy(half + 28 - times, tmp, times);
}

void DES_MakeSubKeys(const Bit key[64], Bit subKeys[16][48]) {
  Bit cd[56];
  for (int i = 0; i < 56; ++i) cd[i] = key[PC_1[i]];
  for (int round = 0; round < 16; ++round) {
    // The two halves turn separately: a bit of the first 28 never crosses into the last 28. cd
    // keeps its rotation from round to round, so the keys have to be built in ascending order.
    rotateLeft28(cd, MOVE_TIMES[round]);
    rotateLeft28(cd + 28, MOVE_TIMES[round]);
    for (int i = 0; i < 48; ++i) subKeys[round][i] = cd[PC_2[i]];
  }
}

// Gathers into tmp first, because writing straight into data would overwrite bits that later table
// entries still read.
void DES_IP_Transform(Bit data[64]) {
  Bit tmp[64];
  for (int i = 0; i < 64; ++i) tmp[i] = data[IP_Table[i]];
  memcpy(data, tmp, 64);
}

void DES_IP_1_Transform(Bit data[64]) {
  Bit tmp[64];
  for (int i = 0; i < 64; ++i) tmp[i] = data[IP_1_Table[i]];
  memcpy(data, tmp, 64);
}

// Widens 32 bits to 48 by reading 16 of them twice, so that neighbouring groups of six share their
// edge bits; the first group takes bits 31, 0, 1, 2, 3, 4.
void DES_E_Transform(const Bit right[32], Bit out[48]) {
  for (int i = 0; i < 48; ++i) out[i] = right[E_Table[i]];
}

void DES_SBOX(const Bit in[48], Bit out[32]) {
  for (int box = 0; box < 8; ++box) {
    // Each group of six bits picks one 4-bit entry: the outer two bits give the row, the inner
    // four the column. For box 0 and bits 1 0 1 1 0 1, row is 3 and col is 6, so v is 1 and the
    // output is 0 0 0 1, highest bit first.
    const Bit* b = in + 6 * box;
    int row = b[0] << 1 | b[5];
    int col = b[1] << 3 | b[2] << 2 | b[3] << 1 | b[4];
    int v = S[box][row][col];
    for (int k = 0; k < 4; ++k) out[4 * box + k] = (v >> (3 - k)) & 1;
  }
}

void DES_P_Transform(Bit data[32]) {
  Bit tmp[32];
  for (int i = 0; i < 32; ++i) tmp[i] = data[P_Table[i]];
  memcpy(data, tmp, 32);
}

void DES_Swap(Bit left[32], Bit right[32]) {
  Bit tmp[32];
  memcpy(tmp, left, 32);
  memcpy(left, right, 32);
  memcpy(right, tmp, 32);
}

void desBlock(ZtByte block[8], const Bit subKeys[16][48], bool decrypt) {
  Bit bits[64];
  Byte8ToBit64(block, bits);
  DES_IP_Transform(bits);
  // Both halves are views into bits, so the rounds update the array that the final permutation
  // reads.
  Bit* left = bits;
  Bit* right = bits + 32;
  for (int round = 0; round < 16; ++round) {
    // Decryption runs the same rounds with the keys from 15 down to 0, each round undoing its
    // counterpart from encryption.
    const Bit* key = subKeys[decrypt ? 15 - round : round];
    Bit expanded[48];
    DES_E_Transform(right, expanded);
    for (int i = 0; i < 48; ++i) expanded[i] ^= key[i];
    Bit f[32];
    DES_SBOX(expanded, f);
    DES_P_Transform(f);
    for (int i = 0; i < 32; ++i) left[i] ^= f[i];
    // DES_Swap exchanges the contents, not the pointers, so left stays the first half of bits. The
    // last round leaves the halves unswapped; without that exception, running the rounds with
    // reversed keys would not restore the block.
    if (round != 15) DES_Swap(left, right);
  }
  DES_IP_1_Transform(bits);
  Bit64ToByte8(bits, block);
}

// Rejects an empty size or one that is not a multiple of 8 before touching data; there is no
// padding, so callers must bring whole blocks. Exactly 8 bytes of key are read.
ZtResult desRun(ZtByte* data, ZtUInt size, const ZtByte* key, bool decrypt) {
  if (!data || size == 0 || size % 8 != 0 || !key) return ZTBASE_ERR_INVALIDARG;
  Bit keyBits[64];
  Byte8ToBit64(key, keyBits);
  Bit subKeys[16][48];
  // The key is fully expanded before the first block is written, so later changes to data cannot
  // affect the round keys.
  DES_MakeSubKeys(keyBits, subKeys);
  for (ZtUInt off = 0; off < size; off += 8) desBlock(data + off, subKeys, decrypt);
  return ZTBASE_ERR_OK;
}

}  // namespace

ZtResult ZtBase_DesEncrypt(ZtByte* data, ZtUInt size, const ZtByte* key) { return desRun(data, size, key, false); }

ZtResult ZtBase_DesDecrypt(ZtByte* data, ZtUInt size, const ZtByte* key) { return desRun(data, size, key, true); }
