// The built-in English word list: a double-array trie image, its lookups and the Porter stemmer.
#ifndef ENG20_WORD_LIST_H
#define ENG20_WORD_LIST_H

#include <stddef.h>
#include <stdint.h>

// One 12-byte state record of a trie image.
struct TrieItem {
  int32_t base;   // base of this state's transitions; -1 = a leaf (a word ends here)
  int32_t check;  // index of the parent state; -1 for state 0
  uint8_t final;  // 1 = a word ends here (state 0 holds 255)
  uint8_t pad[3];
};

// A trie record. For a bound trie image, alphabet, stateCount, states and image point into that image,
// which stays the caller's (the built-in list is read-only data); nothing is copied. The other fields
// serve the dictionary-file builder.
struct TrieDictCreator {
  void** stateSets;
  const int32_t* alphabet;  // 256 transition offsets by folded code, -1 = never occurs
  int32_t stateCount;
  int32_t termCount;
  int32_t* storeOffsets;
  char* store;
  int32_t storeLength;
  char* storeCursor;
  char* storeEnd;
  const TrieItem* states;
  TrieDictCreator* explain;
  void* keywordIndex;
  int32_t keywordCount;
  char* storeFileName;
  char* dictFileName;
  const uint8_t* image;
  // Buffers the record owns when it was built or read from a file rather than bound to an image.
  int32_t* ownAlphabet;
  TrieItem* ownStates;
};

// The published reentrant form of the Porter stemmer: word buffer, end index, working index.
struct stemmer {
  char* b;
  int k;
  int j;
};

// Reads one character of a byte text at *pos (advancing past it) and folds it: capitals onto small
// letters; a double-byte character to its code from 256 on, -1 or 0. Codes above 256 and -1 have no
// transition.
int InCode(const char* text, int len, int* pos);

int InitTrieDictCreator(TrieDictCreator* dict);
int DeleteTrieDictCreator(TrieDictCreator* dict);
// Binds a trie image (mode 0) or copies a checked dictionary-file image (mode 1, trie_build.h).
// 0, or -1 for a short, misaligned or unknown image.
int OpenTrieCreator(TrieDictCreator* dict, char* image, int size, int mode);
int IsWordTrieCreator(TrieDictCreator* dict, const char* text, int len, TrieItem** item);
int IsWordTrieCreator(TrieDictCreator* dict, const char* text, int len);
int GetMostSuitWordTrieCreator(TrieDictCreator* dict, const char* text, int len);

// The engine's word list. The lookups answer -1 for a null list.
int LoadENGDict(void** dict);
int ReleaseENGDict(void** dict);
int FindWordENGDict(void* dict, char* word, int len);
int GetMostSuitWordENGDict(void* dict, char* text, int len);
// Binds a given trie image instead of the built-in one (the engine's tests use small hand-laid tries).
int LoadENGDictFrom(void** dict, const uint8_t* image, size_t size);

// Stemming. dst needs room for len + 1 bytes. Returns the stem length (also in *outLen).
int Engword_Stem(const char* src, int len, char* dst, int* outLen);
int stem(stemmer* z, char* b, int k);
stemmer* create_stemmer();
void free_stemmer(stemmer* z);
int Strlen(const char* text);

// The built-in trie image (word_list_data.cpp).
extern const uint8_t g_pENWListdb[];
extern const size_t g_nENWListdbSize;

#endif
