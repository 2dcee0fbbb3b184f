// Building double-array tries from term stores, the dictionary files over them (word store, word
// trie, keyword trie and keyword index), word segmentation by forward maximum matching and the edit
// distance of two byte strings.
//
// Store layouts. A term list for a plain trie is text, one term a line ended by carriage return and
// line feed. A dictionary store is a run of entries {u16 word length, u16 explanation length, word
// bytes, explanation bytes} (little-endian); the handle of a word is the store offset of its entry.
#ifndef ENG20_TRIE_BUILD_H
#define ENG20_TRIE_BUILD_H

#include <stddef.h>
#include <stdint.h>

#include "word_list.h"

// The most states a trie can have.
const int kTrieMaxStates = 1048575;
// Size of the text buffer of one search result.
const int kDictResultTextSize = 512;

// One transition of a state set during the build.
struct StateTransition {
  int32_t code;
  int32_t final;
  int32_t target;
};

// The transitions of one state, kept sorted by the alphabet offset of their codes.
struct StateSet {
  StateTransition* items;
  int32_t count;
};

// Build queue: states waiting for their place, most transitions first (newest first among equals).
struct StateQueueEntry {
  int32_t position;
  int32_t final;
  int32_t state;
  int32_t transitions;
  StateQueueEntry* next;
};
struct StateQueue {
  StateQueueEntry* head;
};

// A keyword's list of term handles, ascending and without duplicates.
struct KeyWordIndex {
  int32_t* handles;
  int32_t count;
  int32_t capacity;
};

struct MvDict_FindReault {
  int32_t handle;
  char* text;  // the caller's buffer of kDictResultTextSize bytes
};

struct SegmentResult {
  char* text;  // zero-ended copy of the word
  int32_t length;
  TrieItem* item;
  SegmentResult* next;
};

// Reads a file whole into a malloc'd buffer (at most 1 GiB); 0 or -1.
int ReadWholeFile(const char* path, uint8_t** data, size_t* size);

// Term store. OpenStore reads a file whole; SetStore takes over a malloc'd buffer (len bytes). Both
// answer 0, or -1 (nothing taken over on failure of OpenStore; SetStore frees the buffer then).
int OpenStore(TrieDictCreator* dict, const char* path);
int SetStore(TrieDictCreator* dict, char* buffer, int len);
// The next term of the store and its length; null at the end. With a keyword trie attached
// (dict->explain) the store holds dictionary entries and *offset gets the entry's store offset.
const char* NextTerm(TrieDictCreator* dict, int* len, int* offset);

int StateSetFind(const StateSet* set, const int32_t* alphabet, int code, int* insertAt);
int StateSetPushBack(StateSet* set, int index, int code, int final, int target);
void StateSetSetFinal(StateSet* set, int index);
void InitStateQueue(StateQueue* queue);
int StateQueuePush(StateQueue* queue, int position, int final, int state, int transitions);
int StateQueuePop(StateQueue* queue, StateQueueEntry* out);
void ReleaseStateQueue(StateQueue* queue);

// Builds the state sets of every term of the store; 0 or -1.
int CreateStates(TrieDictCreator* dict);
// Lays the state sets out as a double array and hands back the trie image (malloc'd, the caller
// frees it); 0 or -1.
int CreateTrieImage(TrieDictCreator* dict, uint8_t** image, size_t* size);
// Writes the trie image (no keyword trie attached) or the dictionary file (keyword trie attached) to
// path, through a temporary file renamed over it; 0 or -1.
int CreateDict(TrieDictCreator* dict, const char* path);
// Frees the build-only state sets and store offsets.
void ReleaseStateSets(TrieDictCreator* dict);
int CreateENGDict(const char* store, const char* image);

// Checks a trie image (sizes, parents, transitions inside the table) and copies it into the record's
// own buffers; the bytes used, or -1.
int ReadTrieImage(TrieDictCreator* dict, const uint8_t* image, size_t size);
// Binds a dictionary-file image (copied); 0 or -1 when any count or length disagrees with the size.
int OpenDictionaryImage(TrieDictCreator* dict, const uint8_t* image, size_t size);
int OpenTrieCreator(TrieDictCreator* dict, const char* dictionary, const char* keywords);

int MvDict_Create(const char* store, const char* keywords, char* dictionary);
// Takes over *store (malloc'd, length bytes) and *keywordTrie whatever the outcome, and nulls both.
int MvDict_Create(char** store, int length, TrieDictCreator** keywordTrie, const char* dictionary);
// The opened dictionary, or null when the file cannot be read or is not a sound dictionary file.
TrieDictCreator* MvDict_Open(const char* path);
// The number of results (the first gets handle and entry text), 0 when the word is not found.
int MvDict_FindWord(TrieDictCreator* dict, char* word, int len, MvDict_FindReault* results, int max);
// The dictionary reopened with the word added (the old record is released), the same record when the
// word is there, null on failure (the old record is left as it was).
TrieDictCreator* MvDict_Add(TrieDictCreator* dict, const char* word, const char* explanation);
int MvDict_Release(TrieDictCreator* dict);

int GetExplainByHandle(TrieDictCreator* dict, int handle, char* out, int size);
int GetWordFromFile(TrieDictCreator* dict, int& len, int handle, char* out);
int CopySegCreator(TrieDictCreator* to, const TrieDictCreator* from);
int FormatData(const char* text, const char* store);

void InitKeyWordIndex(KeyWordIndex* index);
int AddKeyWordIndex(TrieDictCreator* dict, int keyword, int handle);
void ReleaseKeyWordIndex(TrieDictCreator* dict);
int CompareKeyWord(const char* a, const char* b);
int FindInterSection(int* lists, int count);
int IsWordWithKeyWordIndex(TrieDictCreator* dict, char* word, int len, int* handles, int& count);

void InitSegmentResult(SegmentResult* node);
void ReleaseSegmentResultList(SegmentResult* list);
int GetCharSize(char* text, int n);
SegmentResult* SegmentWord(TrieDictCreator* dict, char* text, int len);

// Levenshtein distance; a substitution costs 2 when substitutionDouble is set. (size_t)-1 without
// memory.
size_t lev_edit_distance(size_t len1, const unsigned char* s1, size_t len2, const unsigned char* s2,
                         int substitutionDouble);

#endif
