// Self-learning from the confident results of a word and the assembly of its result records: ligature
// classes expand into their letters, and the records of each group are chained.
#include <stdlib.h>
#include <string.h>

#include "eng20_classifier.h"
#include "eng20_features.h"

namespace {

// Letters written for the ligature classes 20..25.
const char* const kLigatureLetters[6] = {"ff", "fl", "fi", "ffl", "ffi", "rn"};

// The counts must equal the string lengths in kLigatureLetters, because GetResultWith reserves
// room by this number before GetCharInfo writes the letters.
int RecordsNeeded(int code) {
  if (code == 23 || code == 24) return 3;
  if (code >= 20 && code <= 25) return 2;
  return 1;
}

bool Teaches(int c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Folds each accepted segment into its character's template as a running mean, until learnCount
// reaches learnReadyCount. Segments are also marked, so this has to run before their attributes
// are copied into records.
void SelfLearn(ENG20Array* groups, TGlobalData* g) {
  if (!groups || !g) return;
  for (int i = 0; i < groups->nSize; ++i) {
    ENG20Array* group = (ENG20Array*)groups->pData[i];
    if (!group) continue;
    for (int j = 0; j < group->nSize; ++j) {
      CSegData* seg = (CSegData*)group->pData[j];
      if (!seg || seg->count == 0) continue;
      int c = seg->code[0];
      if (c < 33 || c > 126 || !Teaches(c)) continue;
      // Only digits and letters get here, so t runs from 15 for '0' to 89 for 'z'.
      int t = c - 33;
      int n = g->learnCount[t];
      if (n >= g->learnReadyCount || seg->measure >= 50 || seg->dist[0] >= 75) continue;
      // With n = 3, an old value of 100 and a feature of 120 give (300 + 120) / 4 = 105, rounded
      // down. At n = 0 the previous template content has no weight.
      for (int b = 0; b < 64; ++b)
        g->learnTemplate[t][b] = (uint8_t)(((int)g->learnTemplate[t][b] * n + seg->feature[b]) / (n + 1));
      g->learnCount[t] = (uint8_t)(n + 1);
      g->learnAttr[t][2] = (uint8_t)(seg->attr[0] & 0xFF);
      seg->attr[0] = (int16_t)(seg->attr[0] | ENG20_ATTR_LEARN_SAMPLE);
    }
  }
}

// Writes one record, or two or three consecutive ones for a ligature, and returns how many. The
// caller must have checked the room and sets the next links afterwards.
int GetCharInfo(OUT_PUT* seg, void* out, TGlobalData* g) {
  _charinfo* ch = (_charinfo*)out;
  int count = seg->count < 0 ? 0 : (seg->count > 10 ? 10 : seg->count);
  if (count) {
    ch->box.top = (int16_t)(seg->box.top + seg->inkTop);
    ch->box.bottom = (int16_t)(seg->box.top + seg->inkBottom);
  } else {
    ch->box.top = seg->box.top;
    ch->box.bottom = seg->box.bottom;
  }
  ch->box.left = seg->box.left;
  ch->box.right = seg->box.right;
  ch->count = (int16_t)count;
  ch->code[9] = 0;
  // The cast through uint16_t stops a negative attribute from sign-extending into the upper half,
  // which holds the bodyTop distance.
  uint32_t flags = (uint16_t)seg->attr[0];
  if (seg->markMerged && g->dottedClass[seg->code[0] & 0xFF] == 1)
    flags |= (uint32_t)(uint16_t)(seg->bodyTop - seg->inkTop) << 16;
  if (!(flags & 1) && count > 0) {
    int same = 0, marked = 0;
    for (int k = 0; k < count; ++k)
      if (seg->code[k] == seg->code[0]) {
        ++same;
        marked += seg->attr[k] & 1;
      }
    // A strict majority of the candidates sharing the first code is needed: 2 of 3 sets the bit, 1
    // of 2 does not.
    if (marked > same / 2) flags |= 1;
  }
  ch->flags = flags;
  int code0 = seg->code[0];
  if (count > 0 && code0 >= 20 && code0 <= 25) {
    // This changes the segment itself, so its other candidates no longer count for later readers.
    seg->count = 1;
    const char* letters = kLigatureLetters[code0 - 20];
    int n = (int)strlen(letters);
    ch->count = 1;
    memset(ch->code, 0, sizeof(ch->code));
    memset(ch->dist, 0, sizeof(ch->dist));
    ch->code[0] = (uint8_t)letters[0];
    ch->dist[0] = seg->dist[0];
    for (int k = 1; k < n; ++k) {
      // Copies the finished first record, so all letters share the box, flags and distance of the
      // whole ligature.
      ch[k] = ch[0];
      ch[k].code[0] = (uint8_t)letters[k];
    }
    return n;
  }
  for (int k = 0; k < 10; ++k) {
    ch->code[k] = k < count ? seg->code[k] : 0;
    ch->dist[k] = k < count ? seg->dist[k] : 0;
  }
  if (count < 10) ch->code[9] = seg->code[9];
  return 1;
}

int GetResult(ENG20Array* groups, _charinfo* out, TGlobalData* g) { return GetResultWith(groups, out, g, 1); }

int GetResultWith(ENG20Array* groups, _charinfo* out, TGlobalData* g, int learn) {
  if (!g || !out) return 0;
  if (!g->thirdRoundMode && g->wordComponents)
    for (int i = 0; i < g->wordComponents->nSize; ++i) {
      ENG20BlockIndex* block = (ENG20BlockIndex*)g->wordComponents->pData[i];
      if (block && block->used == 0) ++g->noiseCount;
    }
  // Learning comes before the records are built, so the sample mark it sets in attr[0] reaches
  // their flags.
  if (learn) SelfLearn(groups, g);
  if (!groups || groups->nSize == 0) return 0;
  int total = 0;
  for (int i = 0; i < groups->nSize; ++i) {
    ENG20Array* group = (ENG20Array*)groups->pData[i];
    if (!group) continue;
    int first = total;
    for (int j = 0; j < group->nSize; ++j) {
      CSegData* seg = (CSegData*)group->pData[j];
      if (!seg) continue;
      int need = seg->count > 0 ? RecordsNeeded(seg->code[0]) : 1;
      // A ligature is never split at the limit: with two slots left and three needed, output stops
      // and the current group's chain is closed first.
      if (total + need > ENG20_RESULT_LIMIT) {
        for (int k = first; k < total; ++k) out[k].next = k + 1 < total ? &out[k + 1] : nullptr;
        return total;
      }
      total += GetCharInfo(seg, &out[total], g);
    }
    // Links only this group's records; the last gets a null next, and a group that wrote none is
    // skipped.
    for (int k = first; k < total; ++k) out[k].next = k + 1 < total ? &out[k + 1] : nullptr;
  }
  return total;
}

void GetFtr(uint8_t* feature, CSegData* seg, TGlobalData* g) {
  if (!feature || !seg || !g || !seg->pixels) return;
  int width = seg->box.right - seg->box.left + 1;
  int top = seg->inkTop < 0 ? 0 : seg->inkTop;
  int height = seg->inkBottom - top + 1;
  int rows = seg->box.bottom - seg->box.top + 1;
  // The size cap protects the int16_t casts below. On any early return the feature buffer stays
  // untouched.
  if (width <= 0 || height <= 0 || top + height > rows || width > 32767 || height > 32767) return;
  uint8_t* packed = Convert(seg->pixels + (size_t)top * width, width, height, 8, nullptr, nullptr);
  if (!packed) return;
  int inkWidth = 0, inkHeight = 0;
  ExtractFtr(packed, (int16_t)width, (int16_t)height, feature, inkWidth, inkHeight, g);
  free(packed);
}

int LookFor(char*) { return 1; }
