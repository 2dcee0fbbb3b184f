// The trie builder: the term store, the state sets of the terms, and their layout as a double-array
// trie image (most-branching states placed first).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "trie_build.h"

namespace {

// Turns a term store into a double-array trie image in two passes over one shared TrieDictCreator.
// CreateStates pulls terms through NextTerm, numbers their byte codes in order of first
// appearance, and grows one sorted transition set per state. CreateTrieImage then takes states
// from a queue, widest first, gives each a base where all its children find free slots, and writes
// out the table. The passes must run in that order, since the second reads the sets, alphabet and
// state count left by the first.
const int kAlphabetBytes = 256 * 4;
const int kStateBytes = 12;
// The records grow by this many beyond the highest index needed.
const int kRecordStep = 128;

StateSet* SetOf(TrieDictCreator* dict, int state) { return ((StateSet**)dict->stateSets)[state]; }

// Makes sure the state-set table has room for state; -1 when memory runs out or the table is full.
int EnsureState(TrieDictCreator* dict, int state, int* capacity) {
  if (state >= kTrieMaxStates) return -1;
  if (state < *capacity) return 0;
  // One doubling is enough because CreateStates asks for states one by one. The sizes run 1024,
  // 2048 and so on; the last doubling would give 1048576 and is cut to 1048575.
  int grown = *capacity ? *capacity * 2 : 1024;
  if (grown > kTrieMaxStates) grown = kTrieMaxStates;
  void** sets = (void**)realloc(dict->stateSets, sizeof(void*) * (size_t)grown);
  if (!sets) return -1;
  int32_t* offsets = (int32_t*)realloc(dict->storeOffsets, sizeof(int32_t) * (size_t)grown);
  if (!offsets) {
    // The first realloc may have moved the table, so the new pointer is kept even on failure. Its
    // added entries are still unset, but stateCount has not passed the old capacity, so
    // ReleaseStateSets does not read them.
    dict->stateSets = sets;
    return -1;
  }
  for (int i = *capacity; i < grown; ++i) {
    sets[i] = nullptr;
    offsets[i] = -1;
  }
  dict->stateSets = sets;
  dict->storeOffsets = offsets;
  *capacity = grown;
  return 0;
}

// Reading through unsigned char keeps bytes above 127 from turning negative; the bytes 0x34 0x12
// give 0x1234.
uint16_t GetU16(const char* p) {
  const unsigned char* b = (const unsigned char*)p;
  return (uint16_t)(b[0] | (b[1] << 8));
}

void PutI32(uint8_t* p, int32_t v) { memcpy(p, &v, 4); }

}  // namespace

int SetStore(TrieDictCreator* dict, char* buffer, int len) {
  if (!dict || !buffer || len < 0) {
    free(buffer);
    return -1;
  }
  // One zero byte past the end keeps term scans inside the buffer.
  char* padded = (char*)realloc(buffer, (size_t)len + 1);
  if (!padded) {
    free(buffer);
    return -1;
  }
  padded[len] = 0;
  // The old store is freed only once the new one is ready, so a failed call leaves it in place.
  free(dict->store);
  dict->store = padded;
  dict->storeLength = len;
  dict->storeCursor = padded;
  dict->storeEnd = padded + len;
  return 0;
}

int OpenStore(TrieDictCreator* dict, const char* path) {
  if (!dict || !path) return -1;
  uint8_t* data = nullptr;
  size_t size = 0;
  if (ReadWholeFile(path, &data, &size) != 0) return -1;
  free(dict->storeFileName);
  dict->storeFileName = strdup(path);
  return SetStore(dict, (char*)data, (int)size);
}

// The term points into the store and is not zero-ended, so callers must use *len. The cursor moves
// on with each term; a second pass has to reset storeCursor first, as CreateStates does.
const char* NextTerm(TrieDictCreator* dict, int* len, int* offset) {
  char* p = dict->storeCursor;
  char* end = dict->storeEnd;
  if (!p || p >= end) return nullptr;
  if (dict->explain) {
    // A dictionary entry: both lengths must lie inside the store.
    if (end - p < 4) return nullptr;
    int wordLength = GetU16(p), explainLength = GetU16(p + 2);
    // A cut-off entry ends the scan with the cursor left on it, so further calls also answer null.
    if (end - p - 4 < wordLength + explainLength) return nullptr;
    if (offset) *offset = (int)(p - dict->store);
    *len = wordLength;
    dict->storeCursor = p + 4 + wordLength + explainLength;
    return p + 4;
  }
  char* q = p;
  while (q < end && *q != 13 && *q != 10) ++q;
  *len = (int)(q - p);
  if (offset) *offset = (int)(p - dict->store);
  // Takes CR, LF or the pair as one line end. An empty line therefore comes back as a term of
  // length 0, not as the end of the store.
  if (q < end && *q == 13) ++q;
  if (q < end && *q == 10) ++q;
  dict->storeCursor = q;
  return p;
}

// Binary search by alphabet offset, not by code, so the code must already have its offset. With
// offsets 0, 2 and 5 in the set, a search for 3 answers -1 and insertAt 2. A null set counts as
// empty.
int StateSetFind(const StateSet* set, const int32_t* alphabet, int code, int* insertAt) {
  int key = alphabet[code], lo = 0, hi = set ? set->count : 0;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int k = alphabet[set->items[mid].code];
    if (k == key) {
      if (insertAt) *insertAt = mid;
      return set->items[mid].target;
    }
    if (k < key) lo = mid + 1;
    else hi = mid;
  }
  if (insertAt) *insertAt = lo;
  return -1;
}

// The index must come from StateSetFind, or the set loses the order its search relies on. On
// failure the set is unchanged.
int StateSetPushBack(StateSet* set, int index, int code, int final, int target) {
  StateTransition* grown = (StateTransition*)realloc(set->items, sizeof(StateTransition) * (size_t)(set->count + 1));
  if (!grown) return -1;
  set->items = grown;
  memmove(grown + index + 1, grown + index, sizeof(StateTransition) * (size_t)(set->count - index));
  grown[index].code = code;
  grown[index].final = final;
  grown[index].target = target;
  set->count++;
  return 0;
}

void StateSetSetFinal(StateSet* set, int index) { set->items[index].final = 1; }

// The queue keeps one list of entries; a new entry goes before the first entry whose transition
// count is not larger than its own, so equal counts come out newest first.
void InitStateQueue(StateQueue* queue) { queue->head = nullptr; }

int StateQueuePush(StateQueue* queue, int position, int final, int state, int transitions) {
  StateQueueEntry* e = (StateQueueEntry*)malloc(sizeof(StateQueueEntry));
  if (!e) return -1;
  e->position = position;
  e->final = final;
  e->state = state;
  e->transitions = transitions;
  // Walking the links rather than the entries lets an insertion at the head and one further on
  // share the same code.
  StateQueueEntry** at = &queue->head;
  while (*at && (*at)->transitions > transitions) at = &(*at)->next;
  e->next = *at;
  *at = e;
  return 0;
}

int StateQueuePop(StateQueue* queue, StateQueueEntry* out) {
  StateQueueEntry* e = queue->head;
  if (!e) return -1;
  *out = *e;
  queue->head = e->next;
  free(e);
  return 0;
}

void ReleaseStateQueue(StateQueue* queue) {
  StateQueueEntry out;
  while (StateQueuePop(queue, &out) == 0) {
  }
}

void ReleaseStateSets(TrieDictCreator* dict) {
  if (!dict) return;
  if (dict->stateSets) {
    for (int i = 0; i < dict->stateCount && i < kTrieMaxStates; ++i) {
      StateSet* set = SetOf(dict, i);
      if (set) free(set->items);
      free(set);
    }
  }
  free(dict->stateSets);
  dict->stateSets = nullptr;
  free(dict->storeOffsets);
  dict->storeOffsets = nullptr;
}

int CreateStates(TrieDictCreator* dict) {
  if (!dict || !dict->store) return -1;
  // Must come before stateCount is reset, because the old count tells how many sets to free.
  ReleaseStateSets(dict);
  if (!dict->ownAlphabet) {
    dict->ownAlphabet = (int32_t*)malloc(kAlphabetBytes);
    if (!dict->ownAlphabet) return -1;
  }
  int32_t* alphabet = dict->ownAlphabet;
  for (int c = 0; c < 256; ++c) alphabet[c] = -1;
  dict->alphabet = alphabet;
  int capacity = 0, nextOffset = 0;
  dict->stateCount = 0;
  dict->termCount = 0;
  if (EnsureState(dict, 0, &capacity) != 0) return -1;
  dict->stateCount = 1;
  dict->storeCursor = dict->store;
  int len = 0, offset = 0;
  for (const char* term; (term = NextTerm(dict, &len, &offset)) != nullptr;) {
    dict->termCount++;
    // The codes of the term that have a place in the alphabet.
    int s = 0, last = -1, lastIndex = -1;
    for (int pos = 0; pos < len;) {
      int c = InCode(term, len, &pos);
      // Codes outside the alphabet are skipped, so terms that differ only in such codes end in the
      // same state.
      if (c < 0 || c > 255) continue;
      // Offsets follow first appearance: a first term "cab" gives c 0, a 1 and b 2. They never
      // change during the build, which keeps the sets sorted.
      if (alphabet[c] == -1) alphabet[c] = nextOffset++;
      StateSet* set = SetOf(dict, s);
      if (!set) {
        set = (StateSet*)calloc(1, sizeof(StateSet));
        if (!set) return -1;
        ((StateSet**)dict->stateSets)[s] = set;
      }
      int at = 0;
      int t = StateSetFind(set, alphabet, c, &at);
      bool lastCode = true;
      // Looks past skipped codes at the end of the term; otherwise its last usable code would not
      // be marked final.
      for (int look = pos; look < len;) {
        int d = InCode(term, len, &look);
        if (d >= 0 && d <= 255) {
          lastCode = false;
          break;
        }
      }
      if (t < 0) {
        t = dict->stateCount;
        if (EnsureState(dict, t, &capacity) != 0) return -1;
        if (StateSetPushBack(set, at, c, lastCode ? 1 : 0, t) != 0) return -1;
        dict->stateCount++;
      } else if (lastCode) {
        // The path already exists as part of an earlier term: after "cat", the term "ca" only
        // marks its 'a' transition final.
        StateSetSetFinal(set, at);
      }
      s = t;
      last = t;
      lastIndex = at;
    }
    (void)lastIndex;
    // A term without usable codes has no state to hold its offset. For a repeated term the later
    // offset replaces the earlier one.
    if (last > 0) dict->storeOffsets[last] = offset;
  }
  return 0;
}

int CreateTrieImage(TrieDictCreator* dict, uint8_t** image, size_t* size) {
  if (!dict || !dict->stateSets || !dict->alphabet || !image || !size) return -1;
  const int32_t* alphabet = dict->alphabet;
  int64_t room = (int64_t)dict->stateCount * 4;
  if (room < kRecordStep) room = kRecordStep;
  if (room > 0x7FFFFFFF / kStateBytes) return -1;
  TrieItem* records = (TrieItem*)calloc((size_t)room, sizeof(TrieItem));
  if (!records) return -1;
  StateQueue queue;
  InitStateQueue(&queue);
  int highest = 0, searchStart = 1, failed = 0;
  StateSet* rootSet = SetOf(dict, 0);
  if (StateQueuePush(&queue, 0, 0, 0, rootSet ? rootSet->count : 0) != 0) failed = 1;
  StateQueueEntry e;
  while (!failed && StateQueuePop(&queue, &e) == 0) {
    StateSet* set = SetOf(dict, e.state);
    int n = set ? set->count : 0;
    // First fit: tries each base until every child slot is free, a free slot being one with base
    // 0. Children with offsets 0 and 2 need slots 1 and 3 at base 1. Slots beyond the table count
    // as free, as it grows below. Starting at 1 keeps slot 0 for the root.
    int b = searchStart;
    for (;; ++b) {
      bool fits = true;
      for (int i = 0; i < n && fits; ++i) {
        int64_t slot = (int64_t)b + alphabet[set->items[i].code];
        if (slot < room && records[slot].base != 0) fits = false;
      }
      if (fits) break;
    }
    // Room for every offset from 0 to 255 above the base, so the child writes below need no check
    // of their own.
    int64_t need = (int64_t)b + 256 + 1;
    if (need > room) {
      int64_t grown = need + kRecordStep;
      if (grown > 0x7FFFFFFF / kStateBytes) {
        failed = 1;
        break;
      }
      TrieItem* more = (TrieItem*)realloc(records, sizeof(TrieItem) * (size_t)grown);
      if (!more) {
        failed = 1;
        break;
      }
      // The search takes base 0 for free, so the added records must be zeroed.
      memset(more + room, 0, sizeof(TrieItem) * (size_t)(grown - room));
      records = more;
      room = grown;
    }
    records[e.position].base = b;
    records[e.position].final = e.final ? 1 : 255;
    if (e.position == 0) records[0].check = -1;
    for (int i = 0; i < n; ++i) {
      int slot = b + alphabet[set->items[i].code];
      // Claims the slot at once so that no later state takes it. A child with transitions gets its
      // real base when popped; a leaf is never queued and keeps base -1 and final 0.
      records[slot].base = -1;
      records[slot].check = e.position;
      if (slot > highest) highest = slot;
      StateSet* child = SetOf(dict, set->items[i].target);
      int childCount = child ? child->count : 0;
      if (childCount > 0 &&
          StateQueuePush(&queue, slot, set->items[i].final, set->items[i].target, childCount) != 0) {
        failed = 1;
        break;
      }
    }
    // When the search had to go 300 slots or more, later searches start 3 slots higher, giving up
    // a few low gaps for shorter scans.
    if (b - searchStart >= 300) searchStart += 3;
  }
  ReleaseStateQueue(&queue);
  if (failed) {
    free(records);
    return -1;
  }
  int count = highest + 1;
  // The image is 1024 bytes of alphabet, a 4-byte count and 12 bytes a record, so 10 records take
  // 1148 bytes.
  size_t bytes = (size_t)kAlphabetBytes + 4 + (size_t)count * kStateBytes;
  uint8_t* out = (uint8_t*)malloc(bytes);
  if (!out) {
    free(records);
    return -1;
  }
  for (int c = 0; c < 256; ++c) PutI32(out + 4 * c, alphabet[c]);
  PutI32(out + kAlphabetBytes, count);
  for (int i = 0; i < count; ++i) {
    uint8_t* r = out + kAlphabetBytes + 4 + (size_t)i * kStateBytes;
    PutI32(r, records[i].base);
    PutI32(r + 4, records[i].check);
    r[8] = records[i].final;
    r[9] = r[10] = r[11] = 0;
  }
  free(records);
  *image = out;
  *size = bytes;
  return 0;
}

int CreateENGDict(const char* store, const char* image) {
  TrieDictCreator* dict = (TrieDictCreator*)malloc(sizeof(TrieDictCreator));
  if (!dict) return -1;
  InitTrieDictCreator(dict);
  int rc = -1;
  if (OpenStore(dict, store) == 0 && CreateStates(dict) == 0 && CreateDict(dict, image) == 0) rc = 0;
  DeleteTrieDictCreator(dict);
  return rc;
}
