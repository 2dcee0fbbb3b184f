// A synthetic model for the recogniser's tests: the fixed layout filled from a seeded generator,
// code tables that keep the model's invariants, and helpers to place known vectors in it.
#ifndef DOCSEG_MP30_SYNTHETIC_MODEL_H
#define DOCSEG_MP30_SYNTHETIC_MODEL_H

#include <stdint.h>
#include <string.h>

#include <vector>

#include "mp30.h"

namespace mp30test {

// splitmix64, so every run draws the same model.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed) {}
  uint64_t Next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return (int)(Next() % (uint64_t)n); }
};

struct SyntheticModel {
  std::vector<uint8_t> db;
  std::vector<uint32_t> hzcclSize, hzfcntPos, hkcclSize;
  std::vector<uint16_t> pfcod, hkcode;
  std::vector<uint8_t> hzfontSize;
  mvmp30::CodeTables codes;

  // Vectors drawn in low..high; matrix coefficients small random values, or zero when zeroMatrix.
  explicit SyntheticModel(uint64_t seed, int low = 0, int high = 255, bool zeroMatrix = false) {
    using namespace mvmp30;
    Rng rng(seed);
    db.assign(kModelBytes, 0);
    int16_t* matrix = reinterpret_cast<int16_t*>(db.data());
    for (size_t i = 0; i < (size_t)kFeature * kRawFeature; ++i)
      matrix[i] = zeroMatrix ? 0 : (int16_t)(rng.Below(2001) - 1000);
    for (size_t i = kChineseCentreOffset; i < kModelBytes; ++i) db[i] = (uint8_t)(low + rng.Below(high - low + 1));
    // 96 clusters of 276 or 277 members; member m belongs to class m mod 8795 (every cluster holds
    // more than 67 distinct classes, every class occurs).
    hzcclSize.resize(kChineseClusters + 1);
    for (size_t c = 0; c <= kChineseClusters; ++c) hzcclSize[c] = (uint32_t)(c * kChineseMembers / kChineseClusters);
    pfcod.resize(kChineseMembers);
    for (size_t m = 0; m < kChineseMembers; ++m) pfcod[m] = (uint16_t)(m % kChineseClasses);
    // 11 templates a class, 10 for the last 33 classes: 96,712 in all.
    hzfontSize.resize(kChineseClasses);
    hzfcntPos.resize(kChineseClasses);
    uint32_t at = 0;
    for (int c = 0; c < kChineseClasses; ++c) {
      hzfontSize[c] = c < kChineseClasses - 33 ? 11 : 10;
      hzfcntPos[c] = at;
      at += hzfontSize[c];
    }
    hkcclSize.resize(kSecondSetClusters + 1);
    for (size_t c = 0; c <= kSecondSetClusters; ++c) hkcclSize[c] = (uint32_t)(c * kSecondSetMembers / kSecondSetClusters);
    hkcode.resize(kSecondSetMembers);
    for (size_t m = 0; m < kSecondSetMembers; ++m) hkcode[m] = (uint16_t)(m % kSecondSetClasses);
    codes = {hzcclSize.data(), pfcod.data(), hzfontSize.data(), hzfcntPos.data(), hkcclSize.data(), hkcode.data()};
  }
  uint8_t* Vector(size_t blockOffset, size_t index) { return db.data() + blockOffset + index * mvmp30::kFeature; }
  void Fill(size_t blockOffset, size_t index, uint8_t value) { memset(Vector(blockOffset, index), value, mvmp30::kFeature); }
};

}  // namespace mp30test

#endif
