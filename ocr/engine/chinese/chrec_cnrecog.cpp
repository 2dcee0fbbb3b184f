// MP30 classification: nearest cluster templates first, then the class templates of the 24 nearest
// clusters, with the screen-font model merged in for poor matches, and the symbol matcher. Every
// buffer is on the stack: classification allocates nothing.
#include <string.h>

#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chrec_cnrecog.h"
#include "chrec_ftr.h"
#include "mp50_tables.h"
#include "ocr_handle.h"

namespace {

// AbsSqrt[k] = (k - 255)^2 for k = 0..510; the distance adds AbsSqrt[a - b + 255] per byte.
struct AbsSqrtTable {
  // The difference of two bytes lies in -255..255, so the shifted index uses 0..510. Slot 511 only
  // pads the table to 512.
  int32_t v[512];
  // Being constexpr, the table is computed at compile time and needs no start-up order. The v()
  // initialiser gives every element a value before the loop fills it.
  constexpr AbsSqrtTable() : v() {
    for (int k = 0; k < 511; ++k) v[k] = (k - 255) * (k - 255);
    v[511] = 0;
  }
};
constexpr AbsSqrtTable AbsSqrt;

// Both sentinels lie above the largest real 64-byte distance, 64 x 65025 = 4161600, so real
// entries displace them. Both also stay below MP30_DISTANCE_CUT, so a cut distance can never enter
// a list.
const int32_t kCharSentinel = 100000000;
const int32_t kSymbolSentinel = 1000000000;
const int kScreenMergeFrom = 4801;  // best character distance from which the screen model is asked
// Screen candidates appended behind the caller's n. The candidate arrays reserve this many extra
// slots.
const int kScreenMerged = 5;

// Clips instead of wrapping, so an unfilled slot's sentinel 100000000 becomes 65535, the worst
// value, and not some small number that would rank well.
uint16_t Saturate16(int64_t v) { return v < 0 ? 0 : v > 65535 ? 65535 : (uint16_t)v; }

// Ranked list of (distance, index), ascending, fixed length; starts with sentinels.
struct RankList {
  int32_t dist[MP30_MAX_CANDIDATES + kScreenMerged];
  uint16_t idx[MP30_MAX_CANDIDATES + kScreenMerged];
  int n;

  // Adding s makes the sentinels ascend, which keeps the order BiSearch needs from the first
  // insertion on. An unfilled slot reports its own slot number as index.
  void Start(int count, int32_t sentinel) {
    n = count;
    for (int s = 0; s < n; ++s) {
      dist[s] = sentinel + s;
      idx[s] = (uint16_t)s;
    }
  }
  // The worst distance still kept. Only a smaller one may be inserted, so it also serves as the
  // cut limit of the distance functions.
  int32_t Limit() const { return dist[n - 1]; }
  // Inserts behind equal distances; the last entry drops out.
  void Insert(int32_t d, uint16_t index) {
    // Needs d < Limit(). With {10, 20, 20, 50} and d = 20 the place is 3: the new entry goes
    // behind both 20s and 50 drops out.
    const int pos = BiSearch(d, dist, n);
    // Runs from the end downwards so that each entry is copied before it is overwritten.
    for (int k = n - 1; k > pos; --k) {
      dist[k] = dist[k - 1];
      idx[k] = idx[k - 1];
    }
    dist[pos] = d;
    idx[pos] = index;
  }
};

// Index range [begin, end) of cluster c's templates, bounded by the template count.
void ClusterRange(const uint16_t* map16, const uint32_t* map32, int c, int templateCount, int* begin, int* end) {
  // The map holds cumulative ends, so a cluster begins where the previous one ended: with ends 5,
  // 9 cluster 0 is [0, 5) and cluster 1 is [5, 9).
  int32_t b = c == 0 ? 0 : (int32_t)(map16 ? map16[c - 1] : map32[c - 1]);
  int32_t e = (int32_t)(map16 ? map16[c] : map32[c]);
  if (e > templateCount) e = templateCount;
  // A cluster starting past the clamped end becomes empty and not a negative range.
  if (b > e) b = e;
  *begin = b;
  *end = e;
}

void RankClusters(const uint8_t* feature, const uint8_t* clusters, int clusterCount, RankList* list) {
  for (int c = 0; c < clusterCount; ++c) {
    // Read anew for each cluster because every insertion can lower it. The tighter limit lets
    // later distances stop early, and their cut value then fails the same d < limit test.
    const int32_t limit = list->Limit();
    const int32_t d = Mp30Distance64(feature, clusters + (size_t)c * 64, limit);
    if (d < limit) list->Insert(d, (uint16_t)c);
  }
}

// Takes the 16-bit map if map16 is given, else the 32-bit one. Clusters come nearest first, which
// tends to lower the limit early.
void RankTemplates(const uint8_t* feature, const RankList& clusters, const uint16_t* map16, const uint32_t* map32,
                   const uint8_t* templates, const uint16_t* classes, int templateCount, RankList* list) {
  for (int k = 0; k < clusters.n; ++k) {
    int begin, end;
    ClusterRange(map16, map32, clusters.idx[k], templateCount, &begin, &end);
    for (int t = begin; t < end; ++t) {
      const int32_t limit = list->Limit();
      const int32_t d = Mp30Distance64(feature, templates + (size_t)t * 64, limit);
      // Stores the template's class, not its index, so a class with several near templates can
      // occupy several slots. Mp30RecoSingleChar relies on seeing those repeats.
      if (d < limit) list->Insert(d, classes[t]);
    }
  }
}

// Classes outside the fold range, or a model without a fold table, pass unchanged.
uint16_t FoldClass(const Mp30Model* model, uint16_t c) {
  if (model->fold != NULL && c >= MP50_FOLD_FIRST && c < MP50_FOLD_FIRST + MP50_FOLD_COUNT)
    return model->fold[c - MP50_FOLD_FIRST];
  return c;
}

// Main and add-on templates share one index space. Add-ons start at MP50_SYMBOL_TEMPLATES, not at
// symbolCount, so a model with fewer main templates has a gap that yields NULL. On NULL, code is
// left as it was.
const uint8_t* SymbolTemplateAt(const Mp30Model* model, int index, uint16_t* code) {
  if (index < model->symbolCount) {
    *code = model->symbolCodes[index];
    return model->symbolTemplates + (size_t)index * 64;
  }
  index -= MP50_SYMBOL_TEMPLATES;
  if (index < 0 || index >= model->symbolAddCount) return NULL;
  *code = model->symbolAddCodes[index];
  return model->symbolAddTemplates + (size_t)index * 64;
}

// The pivot at lo stops the downward scan, which therefore needs no bound check. Keys {5, 9, 3, 7}
// become {3, 5, 9, 7} and 1 is returned; companions make the same swaps.
int Partition(uint16_t* keys, uint16_t* companions, int lo, int hi) {
  const uint16_t pivot = keys[lo];
  int i = lo + 1, j = hi;
  for (;;) {
    while (i <= hi && keys[i] <= pivot) ++i;
    while (keys[j] > pivot) --j;
    if (i >= j) break;
    std::swap(keys[i], keys[j]);
    std::swap(companions[i], companions[j]);
  }
  // j now stands on the last key not above the pivot, so this swap puts the pivot into its final
  // place.
  std::swap(keys[lo], keys[j]);
  std::swap(companions[lo], companions[j]);
  return j;
}

}  // namespace

// Order matters for ties: equal distances are inserted behind one another, so the template listed
// earlier ranks first.
const int16_t h_list[65] = {270, 271, 272, 273, 273, 276, 277, 278, 279, 280, 116, 117, 118, 119, 120, 234, 235,
                            24,  45,  143, 144, 145, 146, 147, 263, 264, 265, 266, 358, 121, 122, 123, 124, 125,
                            390, 126, 127, 128, 129, 130, 258, 259, 355, 356, 142, 260, 261, 262, 357, 378, 380,
                            281, 282, 283, 284, 367, 285, 286, 440, 441, 442, 443, 444, 445, -1};
const int16_t w_list[6] = {383, 382, 373, 374, 376, -1};

// With n of 16 or less nothing is cut and the full sum comes back even above limit, so a caller
// must still compare the result itself.
int32_t GetEudistancen(const uint8_t* a, const uint8_t* b, int n, int32_t limit) {
  int32_t sum = 0;
  const int head = n < 16 ? n : 16;
  for (int i = 0; i < head; ++i) sum += AbsSqrt.v[a[i] - b[i] + 255];
  for (int i = 16; i < n; ++i) {
    // The +255 makes the index non-negative: 10 - 13 = -3 reads v[252], which is 9.
    sum += AbsSqrt.v[a[i] - b[i] + 255];
    if (sum >= limit) return MP30_DISTANCE_CUT;
  }
  return sum;
}

// Partial sums only grow, so checking after every 16 bytes from the 32nd on cuts exactly the
// distances that the byte-wise rule cuts.
int32_t Mp30Distance64(const uint8_t* a, const uint8_t* b, int32_t limit) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i acc = zero;
  for (int chunk = 0; chunk < 4; ++chunk) {
    const __m128i va = _mm_loadu_si128((const __m128i*)(a + chunk * 16));
    const __m128i vb = _mm_loadu_si128((const __m128i*)(b + chunk * 16));
    // Bytes are widened to 16 bits before subtracting, because differences down to -255 do not fit
    // in 8 bits.
    const __m128i lo = _mm_sub_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero));
    const __m128i hi = _mm_sub_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero));
    // madd squares the 16-bit differences and adds neighbouring pairs into 32-bit lanes. A pair
    // reaches 2 x 65025 = 130050, too much for 16 bits.
    acc = _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(lo, lo), _mm_madd_epi16(hi, hi)));
    if (chunk >= 1) {
      // Folds the four lanes into one: adding the swapped halves gives a+c and b+d, and the next
      // shuffle adds those two, leaving the total in the lowest lane.
      __m128i s = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
      s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(2, 3, 0, 1)));
      const int32_t sum = _mm_cvtsi128_si32(s);
      // Tested before the return below, so a complete sum that equals limit is cut too, as in the
      // byte-wise version.
      if (sum >= limit) return MP30_DISTANCE_CUT;
      if (chunk == 3) return sum;
    }
  }
  return 0;  // not reached
#else
  return GetEudistancen(a, b, 64, limit);
#endif
}

// The last element is never compared, so the result is at most n - 1 and is the true insertion
// place only for v below list[n - 1]. RankList ensures this by testing against Limit() first.
int BiSearch(int32_t v, const int32_t* list, int n) {
  if (n < 2 || v < list[0]) return 0;
  int lo = 0, hi = n - 1;
  while (hi - lo >= 2) {
    const int mid = (lo + hi) / 2;
    // Keeps list[lo] <= v throughout; stepping right on equality is what places v behind its
    // equals.
    if (list[mid] <= v)
      lo = mid;
    else
      hi = mid;
  }
  return hi;
}

// Both bounds are inclusive. The left part recurses and the right part continues in the loop.
// Equal keys may change their relative order.
void QuickSort(uint16_t* keys, uint16_t* companions, int lo, int hi) {
  while (lo < hi) {
    const int p = Partition(keys, companions, lo, hi);
    QuickSort(keys, companions, lo, p - 1);
    lo = p + 1;
  }
}

void Mp30ModelOfEngine(const tagocrhandle* engine, Mp30Model* m) {
  // Zeroing makes every pointer null when the engine is missing or has no character templates. The
  // Mp30 entry functions then refuse the model, so symbol and screen matching also depend on the
  // character model being bound.
  memset(m, 0, sizeof *m);
  if (engine == NULL || engine->pCharacterTemplate == NULL) return;
  m->classIndex = engine->pCharacterClassIndex;
  // Pointers are borrowed, not copied: the model is usable only as long as the engine's tables
  // stay in place.
  m->templates = engine->pCharacterTemplate;
  m->templateCount = MP50_CHARACTER_TEMPLATES;
  m->firstLevel = engine->pFirstLevelTemplate;
  m->firstLevelMap = m_pbFirstLevelMapIndex;
  m->clusterCount = MP50_FIRST_LEVEL_CLUSTERS;
  m->symbolTemplates = engine->pSymbolTemplate;
  m->symbolCodes = m_pwSymbolCode;
  m->symbolCount = MP50_SYMBOL_TEMPLATES;
  m->symbolAddTemplates = m_pbSymbolTemplateAdd;
  m->symbolAddCodes = m_pwSymbolCodeAdd;
  m->symbolAddCount = MP50_SYMBOL_ADD_TEMPLATES;
  m->fold = contCode;
  m->screenTemplates = engine->pScreenCharacterTemplate;
  m->screenCodes = engine->pScreenCharacterCodeIdxList;
  m->screenCount = engine->nScreenCharacterNum;
  m->screenClusters = engine->pScreenFirstLevelTemplate;
  m->screenMap = engine->pScreenFirstLevelMapIndex;
  m->screenClusterCount = engine->nScreenFirstLevelClassNum;
}

uint32_t Mp30ScreenClassify(const Mp30Model* model, const uint8_t* feature, int n, uint16_t* code,
                            uint16_t* distance) {
  // A refused call leaves code and distance untouched.
  if (model == NULL || feature == NULL || code == NULL || distance == NULL || n < 1 || n > MP30_MAX_CANDIDATES ||
      model->screenClusters == NULL || model->screenTemplates == NULL || model->screenCodes == NULL ||
      model->screenMap == NULL || model->screenClusterCount < 1)
    return MP30_ERR_ARGUMENT;
  RankList clusters;
  // The list is shortened for small models: with 8 clusters all 8 are ranked, and no placeholder
  // index can name a cluster the map does not have.
  clusters.Start(model->screenClusterCount < MP30_SCREEN_KEPT ? model->screenClusterCount : MP30_SCREEN_KEPT,
                 kCharSentinel);
  RankClusters(feature, model->screenClusters, model->screenClusterCount, &clusters);
  RankList list;
  list.Start(n, kCharSentinel);
  RankTemplates(feature, clusters, NULL, model->screenMap, model->screenTemplates, model->screenCodes,
                model->screenCount, &list);
  for (int s = 0; s < n; ++s) {
    // If fewer than n templates were ranked, the rest report their slot number and 65535.
    // Distances are not yet divided by 24 here.
    code[s] = list.idx[s];
    distance[s] = Saturate16(list.dist[s]);
  }
  return MP30_OK;
}

uint32_t Mp30RecoSingleChar(const Mp30Model* model, const uint8_t* feature, int n, uint16_t* code, uint16_t* score,
                            uint16_t* rawClass) {
  // Fewer than 24 clusters are refused because the fixed list of 24 would keep placeholder indices
  // beyond the end of the map.
  if (model == NULL || feature == NULL || code == NULL || score == NULL || rawClass == NULL || n < 1 ||
      n > MP30_MAX_CANDIDATES || model->templates == NULL || model->firstLevel == NULL ||
      model->clusterCount < MP30_FIRST_LEVEL_KEPT)
    return MP30_ERR_ARGUMENT;
  RankList clusters;
  clusters.Start(MP30_FIRST_LEVEL_KEPT, kCharSentinel);
  RankClusters(feature, model->firstLevel, model->clusterCount, &clusters);
  RankList list;
  list.Start(n, kCharSentinel);
  RankTemplates(feature, clusters, model->firstLevelMap, NULL, model->templates, model->classIndex,
                model->templateCount, &list);

  uint16_t classes[MP30_MAX_CANDIDATES + kScreenMerged];
  int64_t dist[MP30_MAX_CANDIDATES];
  for (int s = 0; s < n; ++s) {
    classes[s] = list.idx[s];
    dist[s] = list.dist[s];
  }
  // Distance 4800 is still accepted as it is; 4801, a score of 200 after division by 24, brings in
  // the screen model.
  if (list.dist[0] >= kScreenMergeFrom) {
    // QuickSort takes 16-bit keys, so distances are clipped first. In this branch a score before
    // doubling is therefore at most 65535 / 24 = 2730.
    uint16_t saturated[MP30_MAX_CANDIDATES + kScreenMerged];
    for (int s = 0; s < n; ++s) saturated[s] = Saturate16(dist[s]);
    // The five screen candidates land behind the n own ones, all are sorted together and the best
    // n survive. Without a screen model the call fails and the order stays.
    if (Mp30ScreenClassify(model, feature, kScreenMerged, classes + n, saturated + n) == MP30_OK)
      QuickSort(saturated, classes, 0, n + kScreenMerged - 1);
    for (int s = 0; s < n; ++s) dist[s] = saturated[s];
  }
  // A class that repeats counts double for every earlier slot it already holds.
  for (int i = 0; i < n; ++i) {
    // A distance of 2400 whose class already holds two earlier slots grows to 9600 and scores 400
    // instead of 100.
    int64_t d = dist[i];
    // Beyond 65535 x 24 the score saturates anyway, so doubling stops there.
    for (int j = 0; j < i && d <= 65535 * 24; ++j)
      if (classes[j] == classes[i]) d *= 2;
    score[i] = Saturate16(d / 24);
  }
  // Doubling can push a repeat behind later candidates, so the order must be restored.
  QuickSort(score, classes, 0, n - 1);
  for (int s = 0; s < n; ++s) {
    // Folding comes last: repeats were counted on raw classes, so two raw classes with the same
    // folded code are not penalised and can both appear.
    rawClass[s] = classes[s];
    code[s] = FoldClass(model, classes[s]);
  }
  return MP30_OK;
}

void Mp30RecoSymbolEDoc(const Mp30Model* model, const uint8_t* feature, int n, uint16_t* code, uint16_t* score) {
  if (model == NULL || feature == NULL || code == NULL || score == NULL || n < 1 || model->symbolTemplates == NULL)
    return;
  // Read before the results overwrite these slots. With n = 1 no height is available and the glyph
  // counts as square.
  const int w = code[0], h = n > 1 ? code[1] : code[0];
  RankList list;
  list.Start(4, kSymbolSentinel);
  // Replaces the slot numbers set by Start, so an unfilled slot reports 0xFFFF and not a plausible
  // class.
  for (int s = 0; s < 4; ++s) list.idx[s] = 0xFFFF;
  uint16_t c = 0;
  auto consider = [&](int index) {
    const uint8_t* t = SymbolTemplateAt(model, index, &c);
    // The fixed lists can name an add-on template that the model lacks; it is skipped.
    if (t == NULL) return;
    const int32_t limit = list.Limit();
    const int32_t d = Mp30Distance64(feature, t, limit);
    if (d < limit) list.Insert(d, c);
  };
  // Width 5 with height 16 is tall (15 < 16), with height 15 it is not. Only the listed templates
  // are compared then.
  if (w * 3 < h) {
    for (int k = 0; h_list[k] >= 0; ++k) consider(h_list[k]);
  } else if (h * 3 < w) {
    for (int k = 0; w_list[k] >= 0; ++k) consider(w_list[k]);
  } else {
    // Neither tall nor wide: both template sets are searched, the add-ons through their shifted
    // index.
    for (int k = 0; k < model->symbolCount; ++k) consider(k);
    for (int k = 0; k < model->symbolAddCount; ++k) consider(MP50_SYMBOL_TEMPLATES + k);
  }
  for (int k = 0; k < n; ++k) {
    if (k < 4) {
      code[k] = list.idx[k];
      score[k] = Saturate16(list.dist[k] / 24);
    } else {
      // Only four matches are ranked. Later slots repeat the fourth code with rising scores, 300
      // giving 310, 320 and so on, so the list stays ascending.
      code[k] = code[3];
      score[k] = Saturate16((int32_t)score[k - 1] + 10);
    }
  }
}

// Keeps the best two distances of different codes and ignores glyph size and add-on templates.
// Unlike Mp30RecoSymbolEDoc, it never gives both leading slots to the same matched code.
void Mp30RecoSymbol(const Mp30Model* model, const uint8_t* feature, int n, uint16_t* code, uint16_t* score) {
  if (model == NULL || feature == NULL || code == NULL || score == NULL || n < 1 || model->symbolTemplates == NULL)
    return;
  int32_t best = kSymbolSentinel, second = kSymbolSentinel;
  uint16_t bestClass = 0xFFFF, secondClass = 0xFFFF;
  for (int k = 0; k < model->symbolCount; ++k) {
    const uint16_t c = model->symbolCodes[k];
    // The runner-up distance is the limit, since anything not below it changes neither place.
    const int32_t d = Mp30Distance64(feature, model->symbolTemplates + (size_t)k * 64, second);
    if (d < best) {
      // The old best becomes runner-up only if the code changes. A at 500, B at 300, then A at 200
      // ends with A 200 and B 300.
      if (c != bestClass) {
        second = best;
        secondClass = bestClass;
        bestClass = c;
      }
      best = d;
    } else if (d < second && c != bestClass) {
      // Another template of the leading code must not take the second place.
      second = d;
      secondClass = c;
    }
  }
  for (int k = 0; k < n; ++k) {
    if (k == 0) {
      code[0] = bestClass;
      score[0] = Saturate16(best / 24);
    } else if (k == 1) {
      code[1] = secondClass;
      score[1] = Saturate16(second / 24);
    } else {
      // From the third slot on the runner-up is repeated, 10 worse each time.
      code[k] = code[k - 1];
      score[k] = Saturate16((int32_t)score[k - 1] + 10);
    }
  }
}

// The model is gathered on the stack for each call. A null engine yields empty tables and so
// MP30_ERR_ARGUMENT.
uint32_t RecoSingleChar(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code, uint16_t* score,
                        uint16_t* rawClass) {
  Mp30Model model;
  Mp30ModelOfEngine(engine, &model);
  return Mp30RecoSingleChar(&model, feature, n, code, score, rawClass);
}

uint32_t SingleScreenChar_Classify(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code,
                                   uint16_t* distance) {
  Mp30Model model;
  Mp30ModelOfEngine(engine, &model);
  return Mp30ScreenClassify(&model, feature, n, code, distance);
}

void RecoSingleSymbolEDoc(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code, uint16_t* score) {
  Mp30Model model;
  Mp30ModelOfEngine(engine, &model);
  Mp30RecoSymbolEDoc(&model, feature, n, code, score);
}

void RecoSingleSymbol(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code, uint16_t* score) {
  Mp30Model model;
  Mp30ModelOfEngine(engine, &model);
  Mp30RecoSymbol(&model, feature, n, code, score);
}

// The score array first receives raw distances and is then divided in place. As they were clipped
// to 65535, no score exceeds 2730.
void RecoSingleScreenChar(const tagocrhandle* engine, const uint8_t* feature, int n, uint16_t* code,
                          uint16_t* score) {
  if (SingleScreenChar_Classify(engine, feature, n, code, score) != MP30_OK) return;
  for (int k = 0; k < n; ++k) score[k] = (uint16_t)(score[k] / 24);
}

// Returns the slot count even for a null r or a refused call, so it does not tell success; a
// refused call leaves r as it was.
int MVMP30_CHAR_RECG_64_EDOC(const tagocrhandle* engine, const uint8_t* feature, MP30_CHAR_RESULT* r) {
  if (r != NULL) RecoSingleChar(engine, feature, MP30_CANDIDATES, r->code, r->distance, r->rawClass);
  return MP30_CANDIDATES;
}

// The size in r->code is overwritten by the result, so it must be set again before every call.
int MVMP30_Symbol_RECG_EDOC(const tagocrhandle* engine, const uint8_t* feature, MP30_SYMBOL_RESULT* r) {
  if (r != NULL) RecoSingleSymbolEDoc(engine, feature, MP30_CANDIDATES, r->code, r->distance);
  return MP30_CANDIDATES;
}

int MVMP30_CHAR_RECG_64_CN(const tagocrhandle* engine, const uint8_t* feature, MP30_CHAR_RESULT* r) {
  if (r == NULL) return MP30_CANDIDATES;
  if (RecoSingleChar(engine, feature, MP30_CANDIDATES, r->code, r->distance, r->rawClass) == MP30_OK) {
    // Post-steps run only on fresh results. They change scores, so the sort has to follow them.
    MVMP30_POSTRECG(r->code, r->rawClass, r->distance, MP30_CANDIDATES);
    MVMP30_SORT(r->code, r->rawClass, r->distance, MP30_CANDIDATES);
  }
  return MP30_CANDIDATES;
}

int MVMP30_Symbol_RECG(const tagocrhandle* engine, const uint8_t* feature, MP30_SYMBOL_RESULT* r) {
  if (r != NULL) RecoSingleSymbol(engine, feature, MP30_CANDIDATES, r->code, r->distance);
  return MP30_CANDIDATES;
}

// Reports screen classes directly, with neither fold nor post-steps.
int MVMP30_SCRCHAR_RECG_64(const tagocrhandle* engine, const uint8_t* feature, MP30_SYMBOL_RESULT* r) {
  if (r != NULL) RecoSingleScreenChar(engine, feature, MP30_CANDIDATES, r->code, r->distance);
  return MP30_CANDIDATES;
}
