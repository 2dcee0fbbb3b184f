// The template classifier: a glyph's feature is ranked against the class templates of the loaded
// databases (through their first-level clusters, or the narrow list for tall thin ink) and against the
// templates learned from the page; the ten nearest come back with codes, distances and attributes.
#include <stdlib.h>
#include <string.h>

#include "eng20_classifier.h"
#include "eng20_features.h"
#include "stroke_notches.h"

namespace {

// A first distance from which a candidate is weak.
const int kWeakDistance = 101;

// Total order of candidate records, so equal distances rank the same on every platform.
inline bool Before(const TErr& a, const TErr& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  if (a.position != b.position) return a.position < b.position;
  return a.database < b.database;
}

// A candidate as one number in the order of Before: the distance (sign flipped so that unsigned order
// is signed order), the position, the database. Positions are below 2^30 and databases -1..2, which
// is what the classifier writes (positions 0..393).
inline uint64_t RankKey(const TErr& r) {
  return (uint64_t)((uint32_t)r.distance ^ 0x80000000u) << 32 | (uint64_t)(uint32_t)r.position << 2 |
         (uint64_t)(uint32_t)(r.database + 1);
}

inline TErr RecordOfKey(uint64_t key) {
  TErr r;
  r.distance = (int32_t)((uint32_t)(key >> 32) ^ 0x80000000u);
  r.position = (int32_t)((uint32_t)key >> 2);
  r.database = (int32_t)(key & 3) - 1;
  return r;
}

inline void Swap(TErr& a, TErr& b) {
  TErr t = a;
  a = b;
  b = t;
}

// Distance as reported: raw / 4, saturated to 16 bits.
inline uint16_t Reported(int32_t raw) {
  int32_t v = raw >> 2;
  return (uint16_t)(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

int TemplateCode(const TGlobalData* g, const TErr& r, const uint16_t* list) {
  int index = list[r.position];
  if (r.database < 0) return g->learnCode[index];
  return g->seedDict[r.database].pCode[index];
}

bool SameDatabase(const SEEDDICT& a, const SEEDDICT& b) {
  return a.nTemplate == b.nTemplate && a.pTemplate == b.pTemplate && a.pCode == b.pCode && a.pAttr == b.pAttr &&
         a.nCluster == b.nCluster && a.pCluster == b.pCluster && a.pClusterEnd == b.pClusterEnd &&
         a.nNarrow == b.nNarrow && a.pNarrow == b.pNarrow;
}

// The slot a glyph is remembered in (null for a glyph too large to remember). When the databases or
// the matrix have changed since the rankings were made, they are all forgotten first.
ENG20MemoSlot* MemoSlot(TGlobalData* g, const uint8_t* glyph, int width, int height) {
  const int bytes = (width + 7) / 8 * height;
  if (bytes > ENG20_MEMO_GLYPH) return nullptr;
  ENG20Memo& m = g->memo;
  bool same = m.klMatrix == g->klMatrix && m.seedDictCount == g->seedDictCount;
  for (int d = 0; d < 3 && same; ++d) same = SameDatabase(m.seedDict[d], g->seedDict[d]);
  if (!same) {
    for (ENG20MemoSlot& s : m.slot) s.used = 0;
    m.klMatrix = g->klMatrix;
    m.seedDictCount = g->seedDictCount;
    memcpy(m.seedDict, g->seedDict, sizeof(m.seedDict));
  }
  uint32_t h = 2166136261u ^ (uint32_t)width ^ (uint32_t)height << 16;
  for (int i = 0; i < bytes; ++i) h = (h ^ glyph[i]) * 16777619u;
  return &m.slot[h % ENG20_MEMO_SLOTS];
}

bool MemoHolds(const ENG20MemoSlot& s, const uint8_t* glyph, int width, int height, int sampling) {
  return s.used && s.width == width && s.height == height && s.sampling == sampling &&
         memcmp(s.glyph, glyph, (size_t)s.bytes) == 0;
}

// Takes the slot for a glyph before the clean-up edits it; the ranking is filled in once it is made.
void Remember(ENG20MemoSlot* s, const uint8_t* glyph, int width, int height, int sampling) {
  s->used = 0;
  s->width = width;
  s->height = height;
  s->sampling = sampling;
  s->bytes = (width + 7) / 8 * height;
  memcpy(s->glyph, glyph, (size_t)s->bytes);
}

}  // namespace

const int32_t AbsSqrtTable[512] = {
#define ENG20_SQ(d) (((d) - 255) * ((d) - 255))
#define ENG20_SQ4(d) ENG20_SQ(d), ENG20_SQ(d + 1), ENG20_SQ(d + 2), ENG20_SQ(d + 3)
#define ENG20_SQ16(d) ENG20_SQ4(d), ENG20_SQ4(d + 4), ENG20_SQ4(d + 8), ENG20_SQ4(d + 12)
#define ENG20_SQ64(d) ENG20_SQ16(d), ENG20_SQ16(d + 16), ENG20_SQ16(d + 32), ENG20_SQ16(d + 48)
    ENG20_SQ64(0), ENG20_SQ64(64), ENG20_SQ64(128), ENG20_SQ64(192), ENG20_SQ64(256), ENG20_SQ64(320),
    ENG20_SQ64(384), ENG20_SQ16(448), ENG20_SQ16(464), ENG20_SQ16(480), ENG20_SQ4(496), ENG20_SQ4(500),
    ENG20_SQ4(504), ENG20_SQ(508), ENG20_SQ(509), ENG20_SQ(510), 0,
#undef ENG20_SQ64
#undef ENG20_SQ16
#undef ENG20_SQ4
#undef ENG20_SQ
};

// The plain loop gives the table's squares; the compiler vectorises it.
int32_t GetDistance64(const uint8_t* a, const uint8_t* b, int) {
  int32_t sum = 0;
  for (int i = 0; i < 64; ++i) {
    int32_t d = (int32_t)a[i] - (int32_t)b[i];
    sum += d * d;
  }
  return sum;
}

int32_t GetDistance32(const uint8_t* a, const uint8_t* b, int) { return GetDistance(a, b, 32); }

int32_t GetDistance(const uint8_t* a, const uint8_t* b, int n) {
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += AbsSqrtTable[(int)a[i] - (int)b[i] + 255];
  return sum;
}

int MyDumb(int i) { return (i >= 0 && i < 512) ? AbsSqrtTable[i] : 0; }

void QuickSortError(TErr* first, TErr* last) {
  while (first < last) {
    TErr pivot = first[(last - first) / 2];
    TErr* i = first;
    TErr* j = last;
    while (i <= j) {
      while (Before(*i, pivot)) ++i;
      while (Before(pivot, *j)) --j;
      if (i <= j) {
        Swap(*i, *j);
        ++i;
        --j;
      }
    }
    // Recurse into the smaller side, loop over the larger one.
    if (j - first < last - i) {
      QuickSortError(first, j);
      first = i;
    } else {
      QuickSortError(i, last);
      last = j;
    }
  }
}

void SortError(unsigned n, TGlobalData* g) {
  if (n > (unsigned)ENG20_CANDIDATES) n = ENG20_CANDIDATES;
  if (n > 1) QuickSortError(g->candidates, g->candidates + n - 1);
}

void QuickSortError(unsigned k, unsigned n, TGlobalData* g) {
  if (n > (unsigned)ENG20_CANDIDATES) n = ENG20_CANDIDATES;
  if (k == 0 || n <= k) return;
  TErr* c = g->candidates;
  int lo = 0, hi = (int)n - 1, target = (int)k;
  // Hoare partition around the record at the target until the k smallest lie before it.
  while (lo < hi) {
    TErr pivot = c[target];
    int i = lo, j = hi;
    while (i <= j) {
      while (Before(c[i], pivot)) ++i;
      while (Before(pivot, c[j])) --j;
      if (i <= j) {
        Swap(c[i], c[j]);
        ++i;
        --j;
      }
    }
    if (j < target) lo = i;
    if (target < i) hi = j;
  }
}

void SelectNearest(unsigned k, unsigned n, TGlobalData* g) {
  if (n > (unsigned)ENG20_CANDIDATES) n = ENG20_CANDIDATES;
  if (k > n) k = n;
  if (k == 0) return;
  TErr* c = g->candidates;
  // The nearest k so far, sorted, as keys that order as Before does: a later record enters only when
  // it ranks before the k-th, which soon becomes rare, so the scan is one well-predicted comparison a
  // record.
  uint64_t best[ENG20_CANDIDATES];
  unsigned filled = 0;
  for (unsigned i = 0; i < n; ++i) {
    const uint64_t key = RankKey(c[i]);
    unsigned j;
    if (filled < k) {
      j = filled++;
    } else {
      if (key >= best[k - 1]) continue;
      j = k - 1;
    }
    for (; j > 0 && key < best[j - 1]; --j) best[j] = best[j - 1];
    best[j] = key;
  }
  for (unsigned i = 0; i < k; ++i) c[i] = RecordOfKey(best[i]);
}

int RecogAZaz09(uint8_t* glyph, int16_t width, int16_t height, _charinfo& out, int* database, uint8_t* feature,
                TGlobalData* g) {
  out.count = 0;
  uint16_t* list = (uint16_t*)malloc(500 * sizeof(uint16_t));
  uint8_t* listDb = (uint8_t*)malloc(500);
  if (!list || !listDb) {
    free(list);
    free(listDb);
    return 0;
  }
  ENG20MemoSlot* memo = MemoSlot(g, glyph, width, height);
  const bool remembered = memo && MemoHolds(*memo, glyph, width, height, g->plainSampling);
  int inkWidth = 0, inkHeight = 0;
  if (remembered) {
    ENG20_smooth_image(glyph, width, height);  // the caller gets the glyph cleaned up as ever
    memcpy(feature, memo->feature, 64);
  } else {
    if (memo) Remember(memo, glyph, width, height, g->plainSampling);
    ExtractFtr(glyph, width, height, feature, inkWidth, inkHeight, g);
  }

  int learned = 0;
  for (int t = 0; t < ENG20_LEARN_CODES; ++t)
    if (g->learnCount[t] == g->learnReadyCount) {
      g->learnCandidates[learned].distance = GetDistance64(feature, g->learnTemplate[t], 64);
      g->learnCandidates[learned].position = learned;
      g->learnCandidates[learned].database = -1;
      list[400 + learned] = (uint16_t)t;
      ++learned;
    }

  int slots = g->seedDictCount < 0 ? 0 : (g->seedDictCount > 3 ? 3 : g->seedDictCount);
  int listed = 0, kept = 0;
  if (remembered) {
    listed = memo->listed;
    kept = memo->count;
    for (int k = 0; k < kept; ++k) {
      g->candidates[k] = memo->nearest[k];
      list[memo->nearest[k].position] = memo->classIndex[k];
    }
  } else if (inkHeight > 4 * inkWidth) {
    for (int d = 0; d < slots && listed < ENG20_CLASS_LIMIT; ++d) {
      const SEEDDICT& s = g->seedDict[d];
      for (int i = 0; i < s.nNarrow && listed < ENG20_CLASS_LIMIT; ++i) {
        if (s.pNarrow[i] >= s.nTemplate) continue;
        list[listed] = s.pNarrow[i];
        listDb[listed++] = (uint8_t)d;
      }
    }
  } else {
    int count = 0;
    for (int d = 0; d < slots; ++d) {
      const SEEDDICT& s = g->seedDict[d];
      for (int j = 0; j < s.nCluster && count < ENG20_CANDIDATES; ++j) {
        g->candidates[count].distance = GetDistance64(feature, s.pCluster + (size_t)j * 64, 64);
        g->candidates[count].position = j;
        g->candidates[count].database = d;
        ++count;
      }
    }
    int walk = count < ENG20_CLUSTER_WALK ? count : ENG20_CLUSTER_WALK;
    SelectNearest(ENG20_CLUSTER_WALK, count, g);
    for (int r = 0; r < walk && listed < ENG20_CLASS_LIMIT; ++r) {
      const TErr& c = g->candidates[r];
      const SEEDDICT& s = g->seedDict[c.database];
      int32_t start = c.position == 0 ? 0 : s.pClusterEnd[c.position - 1];
      int32_t end = s.pClusterEnd[c.position];
      if (start < 0) start = 0;
      if (end > s.nTemplate) end = s.nTemplate;
      for (int32_t i = start; i < end && listed < ENG20_CLASS_LIMIT; ++i) {
        list[listed] = (uint16_t)i;
        listDb[listed++] = (uint8_t)c.database;
      }
      if (listed >= 150 && r + 1 < walk && g->candidates[r + 1].distance > 2 * g->candidates[0].distance) break;
    }
  }
  if (!remembered) {
    for (int i = 0; i < listed; ++i) {
      const SEEDDICT& s = g->seedDict[listDb[i]];
      g->candidates[i].distance = GetDistance64(feature, s.pTemplate + (size_t)list[i] * 64, 64);
      g->candidates[i].position = i;
      g->candidates[i].database = listDb[i];
    }
    // The ten nearest classes, then the learned templates against them: the ten nearest of all are
    // among these, as they are what the ranking of everything together would keep.
    SelectNearest(10, listed, g);
    kept = listed < 10 ? listed : 10;
    if (memo) {
      memcpy(memo->feature, feature, 64);
      memo->listed = listed;
      memo->count = kept;
      for (int k = 0; k < kept; ++k) {
        memo->nearest[k] = g->candidates[k];
        memo->classIndex[k] = list[g->candidates[k].position];
      }
      memo->used = 1;
    }
  }
  for (int l = 0; l < learned; ++l) {
    g->candidates[kept + l] = g->learnCandidates[l];
    g->candidates[kept + l].position = listed + l;
    list[listed + l] = list[400 + l];
  }
  int total = kept + learned;
  SelectNearest(10, total, g);
  if (total > 10) total = 10;
  if (g->recogMode == 2 && total > 0) {
    for (int k = 0; k < total; ++k) {
      int code = TemplateCode(g, g->candidates[k], list);
      if (code >= '0' && code <= '9' && code != '1') g->candidates[k].distance >>= 1;
    }
    SortError(total, g);
  }
  int n = total < 10 ? total : 10;
  for (int k = 0; k < n; ++k) {
    out.code[k] = list[g->candidates[k].position];
    out.dist[k] = Reported(g->candidates[k].distance);
    database[k] = g->candidates[k].database;
  }
  out.count = (int16_t)n;
  free(list);
  free(listDb);
  return n;
}

namespace {

// The code of candidate k of a classifier result.
int CandidateCode(const TGlobalData* g, const _charinfo& ch, const int* database, int k) {
  return database[k] >= 0 ? g->seedDict[database[k]].pCode[ch.code[k]] : g->learnCode[ch.code[k]];
}

bool LetterOrDigit(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A glyph that reads weakly is read again with the notches of its stroke edges filled (the grain of a
// 1-bit scan, see stroke_notches.cpp); that reading stands when it is nearer, no longer weak and a
// letter or digit. A glyph without notches, or one that reads well, keeps its reading; so does a
// piece that the filled edges make into a mark (the split search's cuts through a stem read '>' or
// '\' once filled, and a cut so judged broke "Edmund" into "Edmur>d"). Returns the candidate count of
// the reading kept.
int RereadNotchedGlyph(const uint8_t* glyph, int width, int height, _charinfo& ch, int* database, uint8_t* feature,
                       int n, TGlobalData* g) {
  if (ch.dist[0] < kWeakDistance) return n;
  const size_t bytes = (size_t)(width + 7) / 8 * (size_t)height;
  uint8_t* filled = (uint8_t*)malloc(bytes);
  if (!filled) return n;
  memcpy(filled, glyph, bytes);
  if (FillStrokeNotches(filled, width, height) > 0) {
    _charinfo again;
    memset(&again, 0, sizeof(again));
    int againDatabase[10] = {0};
    uint8_t againFeature[64];
    const int m = RecogAZaz09(filled, (int16_t)width, (int16_t)height, again, againDatabase, againFeature, g);
    if (m > 0 && again.dist[0] < ch.dist[0] && again.dist[0] < kWeakDistance &&
        LetterOrDigit(CandidateCode(g, again, againDatabase, 0))) {
      ch = again;
      memcpy(database, againDatabase, sizeof(againDatabase));
      memcpy(feature, againFeature, sizeof(againFeature));
      n = m;
    }
  }
  free(filled);
  return n;
}

int RecognizeWith(int sampling, uint8_t* glyph, int width, int height, uint16_t* code, uint16_t* distance,
                  int16_t* attribute, uint8_t* feature, TGlobalData* g) {
  if (!g || !glyph || width <= 0 || height <= 0 || width > 32767 || height > 32767) return 0;
  g->plainSampling = sampling;
  _charinfo ch;
  memset(&ch, 0, sizeof(ch));
  int database[10] = {0};
  int n = RecogAZaz09(glyph, (int16_t)width, (int16_t)height, ch, database, feature, g);
  if (n <= 0) return n;
  n = RereadNotchedGlyph(glyph, width, height, ch, database, feature, n, g);
  for (int k = 0; k < n; ++k) {
    if (database[k] >= 0) {
      const SEEDDICT& s = g->seedDict[database[k]];
      code[k] = s.pCode[ch.code[k]];
      uint32_t word;
      memcpy(&word, s.pAttr + ch.code[k], sizeof(word));
      attribute[k] = (int16_t)((word >> 16) & 0xFF);
      if (k > 0 && (attribute[k - 1] & ENG20_ATTR_LEARNED) && code[k] != code[k - 1])
        attribute[k - 1] = (int16_t)(attribute[k - 1] | ENG20_ATTR_LEARNED_FOLLOWED);
    } else {
      code[k] = g->learnCode[ch.code[k]];
      attribute[k] = (int16_t)(g->learnAttr[ch.code[k]][2] | ENG20_ATTR_LEARNED);
    }
    distance[k] = ch.dist[k];
  }
  return n;
}

}  // namespace

int Recognize(uint8_t* glyph, int width, int height, uint16_t* code, uint16_t* distance, int16_t* attribute,
              uint8_t* feature, TGlobalData* g) {
  return RecognizeWith(0, glyph, width, height, code, distance, attribute, feature, g);
}

int TestCharRecognize(uint8_t* glyph, int width, int height, uint16_t* code, uint16_t* distance, int16_t* attribute,
                      uint8_t* feature, TGlobalData* g) {
  return RecognizeWith(1, glyph, width, height, code, distance, attribute, feature, g);
}

namespace {

int StartSlot(int16_t x, int16_t y, int16_t height, int16_t width) {
  int sum = (int)x + (int)y + (int)height + (int)width;
  int slot = sum % ENG20_CACHE_SLOTS;
  return slot < 0 ? slot + ENG20_CACHE_SLOTS : slot;
}

inline bool SameGlyph(const ENG20CacheSlot& s, int32_t position, int32_t size, int key) {
  return s.position == position && s.size == size && s.key == key;
}

}  // namespace

int lookup_hash(int16_t x, int16_t y, int16_t height, int16_t width, uint16_t* code, uint16_t* distance,
                int16_t* attribute, uint8_t* feature, int key, int* count, TGlobalData* g) {
  int32_t position = (int32_t)((uint32_t)(uint16_t)x << 16 | (uint16_t)y);
  int32_t size = (int32_t)((uint32_t)(uint16_t)height << 16 | (uint16_t)width);
  int slot = StartSlot(x, y, height, width);
  for (int probe = 0; probe < ENG20_CACHE_SLOTS; ++probe, slot = (slot + 1) % ENG20_CACHE_SLOTS) {
    const ENG20CacheSlot& s = g->resultCache[slot];
    if (s.used && SameGlyph(s, position, size, key)) {
      memcpy(code, s.code, sizeof(s.code));
      memcpy(distance, s.dist, sizeof(s.dist));
      memcpy(attribute, s.attr, sizeof(s.attr));
      memcpy(feature, s.feature, sizeof(s.feature));
      *count = s.count;
      return 0;
    }
    if (!s.used) return 1;
  }
  return 1;
}

int add_hash(int16_t x, int16_t y, int16_t height, int16_t width, uint16_t* code, uint16_t* distance,
             int16_t* attribute, uint8_t* feature, int key, int count, TGlobalData* g) {
  int32_t position = (int32_t)((uint32_t)(uint16_t)x << 16 | (uint16_t)y);
  int32_t size = (int32_t)((uint32_t)(uint16_t)height << 16 | (uint16_t)width);
  int slot = StartSlot(x, y, height, width);
  for (int probe = 0; probe < ENG20_CACHE_SLOTS; ++probe, slot = (slot + 1) % ENG20_CACHE_SLOTS) {
    ENG20CacheSlot& s = g->resultCache[slot];
    if (s.used && SameGlyph(s, position, size, key)) return 1;
    if (!s.used) {
      memcpy(s.code, code, sizeof(s.code));
      memcpy(s.dist, distance, sizeof(s.dist));
      memcpy(s.attr, attribute, sizeof(s.attr));
      memcpy(s.feature, feature, sizeof(s.feature));
      s.count = count;
      s.key = key;
      s.position = position;
      s.size = size;
      s.used = 1;
      return 0;
    }
  }
  return 0;
}

int rec_sort(short* code, int* distance, int n) {
  int count = 0;
  while (count < n && code[count] != -1) ++count;
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j) {
      if (code[j] == code[i]) {
        if (distance[j] < distance[i]) distance[i] = distance[j];
        distance[j] = 999;
      } else if (distance[j] < distance[i]) {
        short c = code[i];
        code[i] = code[j];
        code[j] = c;
        int d = distance[i];
        distance[i] = distance[j];
        distance[j] = d;
      }
    }
  if (count < n) code[count] = -1;
  return count;
}

int RecogSymbol(uint8_t*, int, int, uint16_t*, uint16_t*) { return 0; }

unsigned long MV_MemoryRead(uint8_t* buffer, unsigned long offset, void* out, unsigned long n) {
  memcpy(out, buffer + offset, n);
  return n;
}

unsigned long MV_MemoryWrite(uint8_t* buffer, unsigned long offset, void* in, unsigned long n) {
  memcpy(buffer + offset, in, n);
  return n;
}
