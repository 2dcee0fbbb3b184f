// The MP30 single-character recogniser of libdocseg: its handle record, model layout, entry points
// and the features and classifiers behind them. Internal to the library (nothing here is exported).
#ifndef DOCSEG_MP30_H
#define DOCSEG_MP30_H

#include <stddef.h>
#include <stdint.h>

namespace mvmp30 {

enum {
  kSide = 64,                // the glyph image is kSide x kSide bytes, 0 white, 1 ink
  kGlyphBytes = kSide * kSide,
  kRawFeature = 768,         // 512 directional bytes, then 256 mesh counts
  kFeature = 64,
  kCandidates = 10,          // every classifier reports ten
  kResultEntries = 30,       // classes, template indexes, distances
  kGathered = 4096,          // slots of the Chinese classifier's gathered list (and the stride of QSort)
  kPartialSortKeep = 128,    // entries that QSort brings into order
  kDistinctClasses = 64,
};

// Class ranges of the four template sets.
enum {
  kChineseClasses = 8795,
  kSecondSetFirst = 8795,
  kSecondSetClasses = 749,
  kAdditionalFirst = 9544,
  kAdditionalClasses = 34,
  kSymbolFirst = 9578,
  kSymbolClasses = 173,
  kSymbolSecondForm = 172,   // a second form of symbol index 5, reported as that class
};

// Layout of the model: seven consecutive blocks of 64-byte vectors (block 1 is the matrix).
enum : size_t {
  kChineseClusters = 96,
  kChineseMembers = 26517,
  kChineseTemplates = 96712,
  kSecondSetClusters = 16,
  kSecondSetMembers = 864,
  kSymbolTemplatesPerClass = 8,
  kAdditionalTemplatesPerClass = 5,

  kMatrixOffset = 0,
  kMatrixBytes = (size_t)kFeature * kRawFeature * 2,
  kChineseCentreOffset = kMatrixOffset + kMatrixBytes,
  kChineseMemberOffset = kChineseCentreOffset + kChineseClusters * kFeature,
  kChineseTemplateOffset = kChineseMemberOffset + kChineseMembers * kFeature,
  kSecondSetOffset = kChineseTemplateOffset + kChineseTemplates * kFeature,
  kSymbolOffset = kSecondSetOffset + (kSecondSetClusters + kSecondSetMembers) * kFeature,
  kAdditionalOffset = kSymbolOffset + (size_t)kSymbolClasses * (1 + kSymbolTemplatesPerClass) * kFeature,
  kModelBytes = kAdditionalOffset + (size_t)kAdditionalClasses * (1 + kAdditionalTemplatesPerClass) * kFeature,
};
static_assert(kModelBytes == 8160128, "the model is 8,160,128 bytes");
static_assert(kSecondSetOffset == 7991104 && kSymbolOffset == 8047424 && kAdditionalOffset == 8147072,
              "block offsets of the model");

// End markers: larger than any distance (at most 64 x 255^2 = 4,161,600).
const int32_t kEndMarker = 100000000;
const int32_t kScratchEndMarker = 10000000;
// Reported distances are the squared distance shifted right by 4, at most this.
const int32_t kMaxReportedDistance = 32000;

// The code tables that go with a model (the built-in ones are constant arrays of the library).
struct CodeTables {
  const uint32_t* hzcclSize;   // 97: cluster c owns block-3 members hzcclSize[c] .. hzcclSize[c+1]-1
  const uint16_t* pfcod;       // 26,517: Chinese class of each block-3 member
  const uint8_t* hzfontSize;   // 8,795: templates of each Chinese class
  const uint32_t* hzfcntPos;   // 8,795: block-4 index of each class's first template
  const uint32_t* hkcclSize;   // 17: second-set cluster c owns block-5 members hkcclSize[c] .. [c+1]-1
  const uint16_t* hkcode;      // 864: class offset (0..748) of each second-set member
};

// The built-in model (kModelBytes) and its code tables.
const uint8_t* BuiltinModel();
const CodeTables& BuiltinCodeTables();

// Table k = (k - 255)^2 for k = 0..510, entry 511 = 0; and the four directional pattern tables.
extern const uint16_t (&AbsSqrtmy)[512];
extern const uint8_t (&Kirsch0)[256];
extern const uint8_t (&Kirsch1)[256];
extern const uint8_t (&Kirsch2)[256];
extern const uint8_t (&Kirsch3)[256];

// Working memory of one handle; the candidate lists and features keep the last call's values.
struct WorkArea {
  uint8_t rawFtr[kRawFeature];
  uint8_t ftr[kFeature];
  int32_t candCode[64];
  int32_t candOrder[64];
  int32_t candAux[64];
  int32_t candDist[64];
  // Distance array followed, kGathered entries later, by its class array (QSort's stride), then
  // the end-marker slot of a full class array.
  int32_t gathered[2 * kGathered + 1];
  // Scratch pair of the partial sort, each with its end-marker slot; the classifiers also sort
  // their centres and their 64 final candidates here.
  int32_t scratchDist[kGathered + 1];
  int32_t scratchValue[kGathered + 1];
  int32_t distinctClass[kDistinctClasses];
  int32_t distinctTemplate[kDistinctClasses];
  int32_t templateDist[256];  // distances to one class's templates (hzfontSize is a byte)
};

}  // namespace mvmp30

// The handle record: six pointers into the work area, the work area, the model copy, and the code
// tables of the model (constant, not copied).
struct __st_mp30_gloabaldata {
  uint8_t* rawFtr;
  uint8_t* ftr;
  int32_t* candCode;
  int32_t* candOrder;
  int32_t* candAux;
  int32_t* candDist;
  mvmp30::WorkArea work;
  alignas(16) uint8_t model[mvmp30::kModelBytes];
  const mvmp30::CodeTables* codes;
};

// Entry points. The handle is a void* designating one record; MVMP30_Initial makes it in one
// allocation and MVMP30_Exit frees it. The glyph image is 64 rows of 64 bytes (0 white, 1 ink) and
// is changed by the recognition (thin strokes are thickened). The result array holds 30 entries:
// classes, template indexes (Chinese candidates only) and distances, best first.
int MVMP30_Initial(void** handle);
int MVMP30_Exit(void** handle);
int MVMP30_CHAR_RECG(void* handle, unsigned char* glyph, unsigned short width, unsigned short height,
                     unsigned short* result);
int MVMP30_CHAR_RECG_BITMAP64(void* handle, unsigned char* glyph, unsigned short* result);
int MVMP30_CHAR_RECG_64(void* handle, const unsigned char* feature, unsigned short* result);
int MVMP30_SYMB_RECG(void* handle, unsigned char* glyph, unsigned short width, unsigned short height,
                     unsigned short* result);
int MVMP30_SYMB_RECG_64(void* handle, const unsigned char* feature, unsigned short* result);
void MVMP30_EXTRACTFTR(void* handle, unsigned char* glyph, unsigned char* feature);
int MVMP30_GETDISTANCE(void* handle, const unsigned char* feature, int classIndex);

namespace mvmp30 {

typedef __st_mp30_gloabaldata Mp30Handle;

// MVMP30_Initial over a given model (kModelBytes, copied) and code tables (kept by pointer; they
// must outlive the handle). The built-in recogniser and the tests both come through here.
int InitialWithModel(void** handle, const uint8_t* model, const CodeTables* codes);

// Features (ftr.cpp, image.cpp).
void PreImg(uint8_t* glyph, int width, int height);
void ThickenImg(uint8_t* image, int width, int height);
int Extract_512KirschFtr_64Img(const uint8_t* glyph, uint8_t* out512);
void Scan2Layers64Img(const uint8_t* glyph, int start, int count, int step, uint8_t* cell);
void Get_KirshGrad_64Img(const uint8_t* glyph, int at, uint8_t* cell);
void Extract_256MeshFtr_64Img(const uint8_t* glyph, uint8_t* out256);
// PreImg and the raw features (the directional bytes doubled), as the model builder takes them.
void RawFeature(uint8_t* glyph, uint8_t* raw768);
// The whole feature computation: PreImg, raw features into raw768, compression into feature64.
void ComputeFeature(const uint8_t* model, uint8_t* glyph, uint8_t* raw768, uint8_t* feature64);

// Distances and sorting (asm.cpp, fcnt.cpp).
int32_t MMXGetDistance(const uint8_t* a, const uint8_t* b, int length);
// The same sum for 64-byte vectors in a form the compiler vectorises; equal to MMXGetDistance.
int32_t Distance64(const uint8_t* a, const uint8_t* b);
int Get_Min_Value(const int32_t* values, int count);
int Partition(int32_t* keys, int32_t* values, int low, int end);
void QuickSort(int32_t* keys, int32_t* values, int low, int high);
// The first k entries exactly as QuickSort(keys, values, 0, n - 1) leaves them, for callers that
// read no further: with distinct smallest keys every sort agrees on them, so only a tie among them
// runs the whole sort. The entries from k on are left in no particular order.
enum { kMaxSortPrefix = 32 };
void QuickSortPrefix(int32_t* keys, int32_t* values, int n, int k);
void QSort(Mp30Handle* handle, int32_t* distances, int n, int k, int shift, int stride);

// The four classifiers (recogm.cpp): ten candidates each.
void MVMP30_HANZE_MMXCCL(Mp30Handle* handle, const uint8_t* feature, int32_t* classes, int32_t* distances,
                         int32_t* templates);
void MVMP30_HKCHAR_MMXCCL(Mp30Handle* handle, const uint8_t* feature, int32_t* classes, int32_t* distances);
void MVMP30_ADDTIONCHAR_MMXCCL(Mp30Handle* handle, const uint8_t* feature, int32_t* classes, int32_t* distances);
void MVMP30_SYMB_MMXCCL(Mp30Handle* handle, const uint8_t* feature, int32_t* classes, int32_t* distances);

}  // namespace mvmp30

#endif
