// The recogniser's handle and entry points: creation with its model copy, release, recognition of
// a glyph or a ready feature with the four classifiers' candidates merged, and the distance to one
// class.
#include <string.h>

#include "alloc.h"
#include "mp30.h"

namespace mvmp30 {

namespace {

inline Mp30Handle* Record(void* handle) { return static_cast<Mp30Handle*>(handle); }

// A candidate's distance as reported: shifted right by 4 in its slot, then capped.
inline unsigned short Reported(int32_t* distance) {
  *distance >>= 4;
  // The shift is stored back, so the slot keeps the uncapped value and must pass through here only
  // once per call. A squared distance of 600,000 becomes 37,500 in the slot and 32,000 in the
  // result.
  return (unsigned short)(*distance > kMaxReportedDistance ? kMaxReportedDistance : *distance);
}

// Runs the four classifiers on the handle's feature slot and merges their 40 candidates.
int RecogniseFeature(Mp30Handle* h, const uint8_t* feature, unsigned short* result) {
  // Only the Chinese classifier writes template indexes, into slots 0 to 9. Without the clearing,
  // candidates from the other three would report whatever an earlier call left in theirs.
  memset(h->candAux, 0, 64 * sizeof(int32_t));
  // Each classifier owns ten consecutive slots. They run one after another because they share the
  // handle's scratch arrays.
  MVMP30_HANZE_MMXCCL(h, feature, h->candCode, h->candDist, h->candAux);
  MVMP30_HKCHAR_MMXCCL(h, feature, h->candCode + 10, h->candDist + 10);
  MVMP30_ADDTIONCHAR_MMXCCL(h, feature, h->candCode + 20, h->candDist + 20);
  MVMP30_SYMB_MMXCCL(h, feature, h->candCode + 30, h->candDist + 30);
  // The sort moves distances and these slot numbers together, while classes and template indexes
  // stay where the classifiers put them and are looked up through the order.
  for (int i = 0; i < 40; ++i) h->candOrder[i] = i;
  // Tied distances can make the prefix sort run the full quicksort, whose upward scan stops only
  // at this marker.
  h->candDist[40] = kEndMarker;
  QuickSortPrefix(h->candDist, h->candOrder, 40, kCandidates);
  for (int k = 0; k < kCandidates; ++k) {
    result[k] = (unsigned short)(h->candCode[h->candOrder[k]] & 0xFFFF);
    result[10 + k] = (unsigned short)h->candAux[h->candOrder[k]];
    // The distances themselves were moved by the sort, so this one is indexed by rank, not through
    // the order.
    result[20 + k] = Reported(&h->candDist[k]);
  }
  return kCandidates;
}

// The classifier's ten candidates are already ascending, so no merge or marker is needed here.
int RecogniseSymbol(Mp30Handle* h, const uint8_t* feature, unsigned short* result) {
  MVMP30_SYMB_MMXCCL(h, feature, h->candCode, h->candDist);
  for (int k = 0; k < kCandidates; ++k) {
    result[k] = (unsigned short)(h->candCode[k] & 0xFFFF);
    result[10 + k] = 0;
    result[20 + k] = Reported(&h->candDist[k]);
  }
  return kCandidates;
}

// With a count of zero the end marker comes back, which the caller's cap turns into 32,000.
int32_t Smallest(const uint8_t* feature, const uint8_t* first, size_t count) {
  int32_t best = kEndMarker;
  for (size_t t = 0; t < count; ++t) {
    const int32_t d = Distance64(feature, first + t * kFeature);
    if (d < best) best = d;
  }
  return best;
}

}  // namespace

// Returns 0 on a null argument or failed allocation, leaving the caller's handle unwritten.
int InitialWithModel(void** handle, const uint8_t* model, const CodeTables* codes) {
  if (handle == nullptr || model == nullptr || codes == nullptr) return 0;
  Mp30Handle* h = static_cast<Mp30Handle*>(docseg_malloc(sizeof(Mp30Handle)));
  if (h == nullptr) return 0;
  memcpy(h->model, model, kModelBytes);
  h->codes = codes;
  // These pointers lead into the same record, so a bytewise copy of it would still work on the
  // original's buffers.
  h->rawFtr = h->work.rawFtr;
  h->ftr = h->work.ftr;
  h->candCode = h->work.candCode;
  h->candOrder = h->work.candOrder;
  h->candAux = h->work.candAux;
  h->candDist = h->work.candDist;
  *handle = h;
  return 1;
}

}  // namespace mvmp30

using namespace mvmp30;

int MVMP30_Initial(void** handle) { return InitialWithModel(handle, BuiltinModel(), &BuiltinCodeTables()); }

// Clearing the caller's pointer makes a second call harmless; the result is 1 even when there was
// nothing to free.
int MVMP30_Exit(void** handle) {
  if (handle != nullptr && *handle != nullptr) {
    docseg_free(*handle);
    *handle = nullptr;
  }
  return 1;
}

int MVMP30_CHAR_RECG(void* handle, unsigned char* glyph, unsigned short width, unsigned short height,
                     unsigned short* result) {
  // The glyph is always 64 x 64; width and height are not used.
  (void)width;
  (void)height;
  Mp30Handle* h = Record(handle);
  ComputeFeature(h->model, glyph, h->rawFtr, h->ftr);
  return RecogniseFeature(h, h->ftr, result);
}

int MVMP30_CHAR_RECG_BITMAP64(void* handle, unsigned char* glyph, unsigned short* result) {
  // The feature goes to a local buffer, so the handle's own feature slot keeps its earlier value,
  // though its raw features are overwritten.
  uint8_t feature[kFeature];
  MVMP30_EXTRACTFTR(handle, glyph, feature);
  return RecogniseFeature(Record(handle), feature, result);
}

int MVMP30_CHAR_RECG_64(void* handle, const unsigned char* feature, unsigned short* result) {
  return RecogniseFeature(Record(handle), feature, result);
}

int MVMP30_SYMB_RECG(void* handle, unsigned char* glyph, unsigned short width, unsigned short height,
                     unsigned short* result) {
  (void)width;
  (void)height;
  Mp30Handle* h = Record(handle);
  ComputeFeature(h->model, glyph, h->rawFtr, h->ftr);
  return RecogniseSymbol(h, h->ftr, result);
}

int MVMP30_SYMB_RECG_64(void* handle, const unsigned char* feature, unsigned short* result) {
  return RecogniseSymbol(Record(handle), feature, result);
}

// Raw features pass through the handle's work area, so calls on one handle must not overlap; the
// caller's buffer needs 64 bytes.
void MVMP30_EXTRACTFTR(void* handle, unsigned char* glyph, unsigned char* feature) {
  Mp30Handle* h = Record(handle);
  ComputeFeature(h->model, glyph, h->rawFtr, feature);
}

int MVMP30_GETDISTANCE(void* handle, const unsigned char* feature, int classIndex) {
  const Mp30Handle* h = Record(handle);
  const CodeTables& codes = *h->codes;
  int32_t best = kEndMarker;
  if (classIndex >= 0 && classIndex < kChineseClasses) {
    const uint32_t first = codes.hzfcntPos[classIndex];
    size_t count = codes.hzfontSize[classIndex];
    // The check keeps the subtraction below from wrapping. With first at 96,710 and a count of 5,
    // only the 2 templates left in the block are compared.
    if (first <= kChineseTemplates) {
      if (count > kChineseTemplates - first) count = kChineseTemplates - first;
      best = Smallest(feature, h->model + kChineseTemplateOffset + (size_t)first * kFeature, count);
    }
  } else if (classIndex >= kSecondSetFirst && classIndex < kSecondSetFirst + kSecondSetClasses) {
    // A class can have several members, and they are not indexed by class, so all 864 codes are
    // scanned. Class 8800 matches members whose code is 5.
    for (size_t m = 0; m < kSecondSetMembers; ++m)
      if (codes.hkcode[m] == classIndex - kSecondSetFirst) {
        const int32_t d = Distance64(feature, h->model + kSecondSetOffset + (kSecondSetClusters + m) * kFeature);
        if (d < best) best = d;
      }
  } else if (classIndex >= kAdditionalFirst && classIndex < kAdditionalFirst + kAdditionalClasses) {
    // Class 9546 gives index 2, so its five templates are vectors 44 to 48 of the block, after the
    // 34 centres.
    const size_t index = (size_t)(classIndex - kAdditionalFirst);
    best = Smallest(feature,
                    h->model + kAdditionalOffset + (kAdditionalClasses + index * kAdditionalTemplatesPerClass) * kFeature,
                    kAdditionalTemplatesPerClass);
  } else if (classIndex >= kSymbolFirst && classIndex < kSymbolFirst + kSymbolClasses - 3) {
    // Symbol classes 9578..9747 only: 9748 and 9749, which the symbol classifier can report, lie
    // outside and answer 32,000 like any unknown class.
    const size_t index = (size_t)(classIndex - kSymbolFirst);
    best = Smallest(feature, h->model + kSymbolOffset + (kSymbolClasses + index * kSymbolTemplatesPerClass) * kFeature,
                    kSymbolTemplatesPerClass);
  }
  // An index outside the four ranges leaves the end marker in place: 100,000,000 shifted is
  // 6,250,000, reported as 32,000.
  const int32_t d = best >> 4;
  return d > kMaxReportedDistance ? kMaxReportedDistance : d;
}
