// The four classifiers of the recogniser: Chinese characters in two levels (96 clusters, their
// members, then the templates of the 64 nearest classes), the second set of 749 characters, the 34
// additional characters and the symbols. Each reports ten candidates by ascending distance.
#include "mp30.h"

namespace mvmp30 {

namespace {

inline const uint8_t* Vector(const Mp30Handle* h, size_t blockOffset, size_t index) {
  return h->model + blockOffset + index * kFeature;
}

// Distances to count consecutive vectors from first, each carrying its index, the nearest `keep`
// of them first in sorted order (the end marker goes after the last one).
void SortedCentres(const uint8_t* feature, const uint8_t* first, int count, int keep, int32_t* keys, int32_t* values) {
  for (int i = 0; i < count; ++i) {
    keys[i] = Distance64(feature, first + (size_t)i * kFeature);
    values[i] = i;
  }
  keys[count] = kEndMarker;
  QuickSortPrefix(keys, values, count, keep);
}

// Smallest distance to count consecutive templates from first, and the first index holding it.
int32_t NearestTemplate(Mp30Handle* h, const uint8_t* feature, const uint8_t* first, int count, int* index) {
  int32_t* d = h->work.templateDist;
  for (int t = 0; t < count; ++t) d[t] = Distance64(feature, first + (size_t)t * kFeature);
  const int m = Get_Min_Value(d, count);
  if (index) *index = m;
  return count > 0 ? d[m] : kEndMarker - 1;
}

// Every member of the given clusters, in cluster order then model order, into the gathered list:
// its distance to the feature and its class from code; the list's slots bound the count.
int GatherMembers(const uint8_t* feature, const uint8_t* firstMember, const uint32_t* clusterEnds, uint32_t members,
                  const uint16_t* code, const int* clusters, int clusterCount, int32_t* dist, int32_t* cls) {
  int n = 0;
  for (int c = 0; c < clusterCount; ++c) {
    uint32_t from = clusterEnds[clusters[c]], to = clusterEnds[clusters[c] + 1];
    if (to > members) to = members;
    for (uint32_t m = from; m < to && n < kGathered - 1; ++m, ++n) {
      dist[n] = Distance64(feature, firstMember + (size_t)m * kFeature);
      cls[n] = code[m];
    }
  }
  return n;
}

// Outputs past the candidates a (malformed) model could give: last of everything.
void FillMissing(int have, int32_t cls, int32_t* classes, int32_t* distances) {
  for (int i = have; i < kCandidates; ++i) {
    classes[i] = cls;
    distances[i] = kEndMarker - 1;
  }
}

}  // namespace

void MVMP30_HANZE_MMXCCL(Mp30Handle* h, const uint8_t* feature, int32_t* classes, int32_t* distances,
                         int32_t* templates) {
  WorkArea& w = h->work;
  const CodeTables& codes = *h->codes;
  // 1. The clusters by distance to their centres.
  SortedCentres(feature, Vector(h, kChineseCentreOffset, 0), (int)kChineseClusters, 5, w.scratchDist, w.scratchValue);
  int nearestClusters[5];
  for (int c = 0; c < 5; ++c) nearestClusters[c] = w.scratchValue[c];
  // 2. Every member of the five nearest clusters, nearest cluster first, in model order.
  int32_t* dist = w.gathered;
  int32_t* cls = w.gathered + kGathered;
  const int n = GatherMembers(feature, Vector(h, kChineseMemberOffset, 0), codes.hzcclSize, kChineseMembers,
                              codes.pfcod, nearestClusters, 5, dist, cls);
  // 3. The 128 nearest members into order.
  QSort(h, dist, n, kPartialSortKeep, 8, kGathered);
  // 4. The first 64 distinct classes, nearest first (slots past 128 keep their gathered order).
  int distinct = 0;
  for (int i = 0; i < n && distinct < kDistinctClasses; ++i) {
    int k = 0;
    while (k < distinct && w.distinctClass[k] != cls[i]) ++k;
    if (k == distinct && cls[i] >= 0 && cls[i] < kChineseClasses) w.distinctClass[distinct++] = cls[i];
  }
  // 5. Each class by its nearest template.
  for (int j = 0; j < distinct; ++j) {
    const int c = w.distinctClass[j];
    uint32_t first = codes.hzfcntPos[c], count = codes.hzfontSize[c];
    if (first > kChineseTemplates) first = kChineseTemplates;
    if (count > kChineseTemplates - first) count = kChineseTemplates - first;
    int m = 0;
    w.scratchDist[j] = NearestTemplate(h, feature, Vector(h, kChineseTemplateOffset, first), (int)count, &m);
    w.scratchValue[j] = j;
    w.distinctTemplate[j] = m;
  }
  // 6. and 7. Sorted; the first ten out.
  w.scratchDist[distinct] = kEndMarker;
  QuickSortPrefix(w.scratchDist, w.scratchValue, distinct, kCandidates);
  const int out = distinct < kCandidates ? distinct : kCandidates;
  for (int i = 0; i < out; ++i) {
    classes[i] = w.distinctClass[w.scratchValue[i]];
    distances[i] = w.scratchDist[i];
    templates[i] = w.distinctTemplate[w.scratchValue[i]];
  }
  FillMissing(out, out > 0 ? classes[out - 1] : 0, classes, distances);
  for (int i = out; i < kCandidates; ++i) templates[i] = 0;
}

void MVMP30_HKCHAR_MMXCCL(Mp30Handle* h, const uint8_t* feature, int32_t* classes, int32_t* distances) {
  WorkArea& w = h->work;
  const CodeTables& codes = *h->codes;
  SortedCentres(feature, Vector(h, kSecondSetOffset, 0), (int)kSecondSetClusters, 2, w.scratchDist, w.scratchValue);
  const int nearest[2] = {w.scratchValue[0], w.scratchValue[1]};
  int32_t* dist = w.gathered;
  int32_t* cls = w.gathered + kGathered;
  const int n = GatherMembers(feature, Vector(h, kSecondSetOffset, kSecondSetClusters), codes.hkcclSize,
                              kSecondSetMembers, codes.hkcode, nearest, 2, dist, cls);
  dist[n] = kScratchEndMarker;
  QuickSortPrefix(dist, cls, n, kCandidates);
  const int out = n < kCandidates ? n : kCandidates;
  for (int i = 0; i < out; ++i) {
    classes[i] = kSecondSetFirst + cls[i];
    distances[i] = dist[i];
  }
  FillMissing(out, out > 0 ? classes[out - 1] : kSecondSetFirst, classes, distances);
}

void MVMP30_ADDTIONCHAR_MMXCCL(Mp30Handle* h, const uint8_t* feature, int32_t* classes, int32_t* distances) {
  WorkArea& w = h->work;
  int32_t* dist = w.scratchDist;
  int32_t* idx = w.scratchValue;
  SortedCentres(feature, Vector(h, kAdditionalOffset, 0), kAdditionalClasses, kCandidates, dist, idx);
  for (int i = 0; i < kCandidates; ++i)
    dist[i] = NearestTemplate(h, feature,
                              Vector(h, kAdditionalOffset, kAdditionalClasses + (size_t)idx[i] * kAdditionalTemplatesPerClass),
                              (int)kAdditionalTemplatesPerClass, nullptr);
  dist[kCandidates] = kEndMarker;
  QuickSort(dist, idx, 0, kCandidates - 1);
  for (int i = 0; i < kCandidates; ++i) {
    classes[i] = kAdditionalFirst + idx[i];
    distances[i] = dist[i];
  }
}

void MVMP30_SYMB_MMXCCL(Mp30Handle* h, const uint8_t* feature, int32_t* classes, int32_t* distances) {
  enum { kRefined = 32 };
  WorkArea& w = h->work;
  int32_t* dist = w.scratchDist;
  int32_t* idx = w.scratchValue;
  SortedCentres(feature, Vector(h, kSymbolOffset, 0), kSymbolClasses, kRefined, dist, idx);
  for (int i = 0; i < kRefined; ++i)
    dist[i] = NearestTemplate(h, feature, Vector(h, kSymbolOffset, kSymbolClasses + (size_t)idx[i] * kSymbolTemplatesPerClass),
                              (int)kSymbolTemplatesPerClass, nullptr);
  dist[kRefined] = kEndMarker;
  QuickSortPrefix(dist, idx, kRefined, kCandidates);
  for (int i = 0; i < kCandidates; ++i) {
    // The last symbol is a second form of symbol 5 and answers as that class.
    classes[i] = idx[i] == kSymbolSecondForm ? kSymbolFirst + 5 : kSymbolFirst + idx[i];
    distances[i] = dist[i];
  }
}

}  // namespace mvmp30
