// Lookups in the built-in English word list: character folding, exact and longest-beginning walks
// over the double-array trie, and the lookup of a stem when the word itself is missing.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "trie_build.h"
#include "word_list.h"

namespace {

// A bound image holds 256 four-byte alphabet offsets, a four-byte state count at byte 1024, then
// the 12-byte state records from byte 1028.
const int kAlphabetBytes = 256 * 4;
const int kStateBytes = 12;

// Follows the transition of state s on folded code c; -1 when there is none.
int Step(const TrieDictCreator* dict, int s, int c) {
  if (c < 0 || c > 255) return -1;
  int offset = dict->alphabet[c];
  if (offset == -1) return -1;
  // State 0 uses base 1 whatever its record holds. From a state with base 5, offset 3 leads to
  // state 8, which counts only if its check names s, since unrelated states share the array. The
  // 64-bit sum keeps a large base from overflowing before the range test.
  int64_t t = (int64_t)(s == 0 ? 1 : dict->states[s].base) + offset;
  if (t < 0 || t >= dict->stateCount || dict->states[t].check != s) return -1;
  return (int)t;
}

// Compares with 1 rather than testing for nonzero because state 0 holds 255 there.
bool EndsWord(const TrieItem& state) { return state.final == 1 || state.base == -1; }

}  // namespace

// The caller must ensure *pos < len, as the first byte is read unchecked.
int InCode(const char* text, int len, int* pos) {
  const unsigned char* t = (const unsigned char*)text;
  int i = *pos;
  int b1 = t[i];
  if (b1 < 128) {
    *pos = i + 1;
    // Everything below 97 shifts, not just capitals: 'A' (65) becomes 97 and '0' (48) becomes 80,
    // so the alphabet table must be indexed by the same folding.
    return b1 < 97 ? b1 + 32 : b1;
  }
  if (i + 1 < len && t[i + 1] != 0) {
    int b2 = t[i + 1];
    *pos = i + 2;
    // Bytes 176 and 161 give 0 + 1 + 256 = 257.
    if (b1 >= 176) return 94 * (b1 - 176) + ((b2 + 96) % 256) + 256;
    if (b1 >= 161) return -1;
    return 0;
  }
  *pos = i + 1;
  return b1;
}

int Strlen(const char* text) { return text ? (int)strlen(text) : 0; }

int InitTrieDictCreator(TrieDictCreator* dict) {
  if (!dict) return -1;
  // Overwrites without freeing, so pass only a fresh record; the null pointers let a failed load
  // be deleted normally.
  memset(dict, 0, sizeof(*dict));
  return 0;
}

// Frees the record itself too, so it must come from malloc. The alphabet and states pointers are
// left alone because they may point into a caller's image.
int DeleteTrieDictCreator(TrieDictCreator* dict) {
  if (!dict) return -1;
  ReleaseStateSets(dict);
  ReleaseKeyWordIndex(dict);
  free(dict->store);
  free(dict->storeFileName);
  free(dict->dictFileName);
  free(dict->ownAlphabet);
  free(dict->ownStates);
  if (dict->explain) DeleteTrieDictCreator(dict->explain);
  free(dict);
  return 0;
}

int OpenTrieCreator(TrieDictCreator* dict, char* image, int size, int mode) {
  if (dict && image && mode == 1 && size >= 0) return OpenDictionaryImage(dict, (const uint8_t*)image, (size_t)size);
  // The alignment test is needed because offsets and states are read in place as 32-bit integers.
  if (!dict || !image || mode != 0 || size < kAlphabetBytes + 4 || ((uintptr_t)image & 3) != 0) return -1;
  int32_t count;
  memcpy(&count, image + kAlphabetBytes, 4);
  if (count < 1 || (int64_t)count * kStateBytes > (int64_t)size - kAlphabetBytes - 4) return -1;
  dict->alphabet = (const int32_t*)image;
  dict->stateCount = count;
  dict->states = (const TrieItem*)(image + kAlphabetBytes + 4);
  dict->image = (const uint8_t*)image;
  return 0;
}

int IsWordTrieCreator(TrieDictCreator* dict, const char* text, int len, TrieItem** item) {
  if (!dict || !dict->states) return -1;
  int s = 0;
  for (int pos = 0; pos < len;) {
    int c = InCode(text, len, &pos);
    if (c == -1 || c > 256) continue;  // double-byte characters have no transition: stepped over
    s = Step(dict, s, c);
    if (s < 0) return -1;
  }
  // Still at state 0 means the text was empty or held only skipped characters, which is no word.
  if (s == 0 || !EndsWord(dict->states[s])) return -1;
  if (item) *item = (TrieItem*)&dict->states[s];
  return 1;
}

int IsWordTrieCreator(TrieDictCreator* dict, const char* text, int len) {
  return IsWordTrieCreator(dict, text, len, nullptr);
}

// Returns a length in bytes, or -1 if no beginning is a word: with "cat" listed and no transition
// on the 's', "cats" gives 3.
int GetMostSuitWordTrieCreator(TrieDictCreator* dict, const char* text, int len) {
  if (!dict || !dict->states) return -1;
  int s = 0, best = -1;
  for (int pos = 0; pos < len;) {
    int c = InCode(text, len, &pos);
    if (c == -1 || c > 256) continue;
    s = Step(dict, s, c);
    if (s < 0) return best;
    if (EndsWord(dict->states[s])) best = pos;
  }
  // Skipped characters after a word count towards it: "cat" plus one double-byte character gives
  // 5, not 3.
  if (s != 0 && EndsWord(dict->states[s])) return len;
  return best;
}

int LoadENGDictFrom(void** dict, const uint8_t* image, size_t size) {
  if (!dict) return -1;
  TrieDictCreator* made = (TrieDictCreator*)malloc(sizeof(TrieDictCreator));
  if (!made) return -1;
  InitTrieDictCreator(made);
  if (size > 0x7FFFFFFF || OpenTrieCreator(made, (char*)image, (int)size, 0) != 0) {
    DeleteTrieDictCreator(made);
    return -1;
  }
  // The old list is released only once the new one is bound, so a failed load leaves it usable.
  // *dict must therefore be null or a loaded list on entry.
  if (*dict) DeleteTrieDictCreator((TrieDictCreator*)*dict);
  *dict = made;
  return 0;
}

int LoadENGDict(void** dict) { return LoadENGDictFrom(dict, g_pENWListdb, g_nENWListdbSize); }

int ReleaseENGDict(void** dict) {
  if (!dict || !*dict) return -1;
  DeleteTrieDictCreator((TrieDictCreator*)*dict);
  *dict = nullptr;
  return 0;
}

int FindWordENGDict(void* dict, char* word, int len) {
  if (!dict || !word || len <= 0) return -1;
  TrieDictCreator* trie = (TrieDictCreator*)dict;
  if (IsWordTrieCreator(trie, word, len) == 1) return 1;
  char* stemmed = (char*)malloc((size_t)len + 1);
  if (!stemmed) return -1;
  int stemLength = 0;
  Engword_Stem(word, len, stemmed, &stemLength);
  // An inflected form is accepted through its stem, so "jumps" is found when only "jump" is
  // listed.
  int found = IsWordTrieCreator(trie, stemmed, stemLength);
  free(stemmed);
  return found;
}

int GetMostSuitWordENGDict(void* dict, char* text, int len) {
  if (!dict || !text) return -1;
  return GetMostSuitWordTrieCreator((TrieDictCreator*)dict, text, len);
}
