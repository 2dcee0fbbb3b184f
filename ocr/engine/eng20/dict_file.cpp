// Dictionary files: writing a trie image or a dictionary file, reading them back with every count
// checked against the file size, the word store and its entries, the keyword index, and adding words.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "trie_build.h"

namespace {

// Turns a word store and its tries into one dictionary file and back. A store is a run of entries,
// each a u16 word length, a u16 explanation length and the two texts; the offset of an entry is
// its handle, which ties trie states and keyword lists to the text. Writers build the whole image
// in memory and replace the file in one step, while readers check counts against the bytes left
// before they allocate or copy. A word is added by writing a longer store to the file and opening
// it again, so a loaded record is replaced rather than edited.
const int kAlphabetBytes = 256 * 4;
// In the file a state is base, check, the final byte and three zero bytes; a trie of the root
// alone therefore takes 1024 + 4 + 12 = 1040 bytes.
const int kStateBytes = 12;
const int kKeyListStep = 128;
// The longest entry text a u16 length field can describe.
const int kMaxEntryPart = 65535;

int32_t GetI32(const uint8_t* p) {
  int32_t v;
  memcpy(&v, p, 4);
  return v;
}
// Copies in the machine's own byte order, unlike PutU16, which writes the low byte first on any
// machine.
void PutI32(uint8_t* p, int32_t v) { memcpy(p, &v, 4); }
int GetU16(const char* p) {
  // Read as unsigned, since a plain char may be signed: the bytes 0x2C 0x01 give 300, but a low
  // byte of 0xFF would otherwise turn the whole length into -1.
  const unsigned char* b = (const unsigned char*)p;
  return b[0] | (b[1] << 8);
}
void PutU16(char* p, int v) {
  p[0] = (char)(v & 0xFF);
  p[1] = (char)(v >> 8);
}

// Writes bytes to a temporary file beside path and renames it over path, so that a failed write
// leaves the old file.
int WriteFileReplacing(const char* path, const uint8_t* data, size_t size) {
  size_t n = strlen(path);
  char* tmp = (char*)malloc(n + 8);
  if (!tmp) return -1;
  memcpy(tmp, path, n);
  // Seven characters and the end zero; mkstemp needs the six X at the end. The temporary file
  // stands in the target's directory because rename cannot cross file systems.
  memcpy(tmp + n, ".XXXXXX", 8);
  int fd = mkstemp(tmp);
  if (fd < 0) {
    free(tmp);
    return -1;
  }
  FILE* f = fdopen(fd, "wb");
  bool ok = f && fwrite(data, 1, size, f) == size;
  // Buffered bytes may reach the disk only at the close, so its result counts too. fclose stands
  // first in the expression so that it also runs after a failed write.
  if (f) ok = fclose(f) == 0 && ok;
  else close(fd);
  if (ok) ok = rename(tmp, path) == 0;
  if (!ok) unlink(tmp);
  free(tmp);
  return ok ? 0 : -1;
}

// A growable byte buffer for the file writer.
struct Bytes {
  uint8_t* data = nullptr;
  size_t size = 0, room = 0;
  // Stays set after a failed allocation and turns later appends into no-ops, so a writer can
  // append freely and test it once before writing. The data remains the owner's to free, also
  // then.
  bool failed = false;
  void Append(const void* p, size_t n) {
    if (failed) return;
    if (size + n > room) {
      // Doubling keeps the number of reallocations low: 4090 bytes used plus 100 more take the
      // room from 4096 to 8192.
      size_t grown = room ? room : 4096;
      while (grown < size + n) grown *= 2;
      uint8_t* more = (uint8_t*)realloc(data, grown);
      if (!more) {
        failed = true;
        return;
      }
      data = more;
      room = grown;
    }
    if (n) memcpy(data + size, p, n);
    size += n;
  }
  void I32(int32_t v) {
    uint8_t b[4];
    PutI32(b, v);
    Append(b, 4);
  }
};

// The trie image of a record (bound or owned).
void AppendTrie(Bytes* out, const TrieDictCreator* trie) {
  // Order and widths here must match what ReadTrieImage reads, because a dictionary file holds
  // this image directly followed by further data.
  for (int c = 0; c < 256; ++c) out->I32(trie->alphabet[c]);
  out->I32(trie->stateCount);
  for (int i = 0; i < trie->stateCount; ++i) {
    // Cleared first so that the three bytes after final are written as zero, not as stack
    // contents.
    uint8_t r[kStateBytes] = {0};
    PutI32(r, trie->states[i].base);
    PutI32(r + 4, trie->states[i].check);
    r[8] = trie->states[i].final;
    out->Append(r, kStateBytes);
  }
}

KeyWordIndex* Lists(TrieDictCreator* dict) { return (KeyWordIndex*)dict->keywordIndex; }

// Gives every word of the store its handle: the store offset of its entry, kept for its final state.
int BindHandles(TrieDictCreator* dict) {
  free(dict->storeOffsets);
  // One slot for each state, indexed like the states; -1 marks a state where no word of the store
  // ends.
  dict->storeOffsets = (int32_t*)malloc(sizeof(int32_t) * (size_t)dict->stateCount);
  if (!dict->storeOffsets) return -1;
  for (int i = 0; i < dict->stateCount; ++i) dict->storeOffsets[i] = -1;
  dict->storeCursor = dict->store;
  int len = 0, offset = 0;
  for (const char* term; (term = NextTerm(dict, &len, &offset)) != nullptr;) {
    TrieItem* item = nullptr;
    // The distance from the first state is the state's index. If a word stands in the store twice,
    // the later entry's offset replaces the earlier one.
    if (IsWordTrieCreator(dict, term, len, &item) == 1) dict->storeOffsets[item - dict->states] = offset;
  }
  return 0;
}

TrieDictCreator* NewRecord() {
  TrieDictCreator* dict = (TrieDictCreator*)malloc(sizeof(TrieDictCreator));
  if (dict) InitTrieDictCreator(dict);
  return dict;
}

// An owned copy of a trie record's alphabet and states.
TrieDictCreator* CloneTrie(const TrieDictCreator* from) {
  TrieDictCreator* to = NewRecord();
  if (!to) return nullptr;
  if (CopySegCreator(to, from) != 0) {
    DeleteTrieDictCreator(to);
    return nullptr;
  }
  return to;
}

}  // namespace

// Returns the bytes in a buffer the caller frees; on failure neither output is touched. The size
// is not asked for beforehand: reading goes on until fread delivers nothing. An empty file
// succeeds with size 0.
int ReadWholeFile(const char* path, uint8_t** data, size_t* size) {
  FILE* f = fopen(path, "rb");
  if (!f) return -1;
  uint8_t* buffer = nullptr;
  size_t used = 0, room = 0;
  int rc = 0;
  for (;;) {
    if (used == room) {
      // The room doubles from 64 KiB up to 1 GiB. A file that fills that last buffer is refused,
      // even at exactly 1 GiB, as its end has not been seen yet.
      if (room >= 0x40000000) {
        rc = -1;
        break;
      }
      room = room ? room * 2 : 65536;
      uint8_t* grown = (uint8_t*)realloc(buffer, room);
      if (!grown) {
        rc = -1;
        break;
      }
      buffer = grown;
    }
    size_t n = fread(buffer + used, 1, room - used, f);
    used += n;
    if (n == 0) break;
  }
  if (ferror(f)) rc = -1;
  fclose(f);
  if (rc != 0) {
    free(buffer);
    return -1;
  }
  *data = buffer;
  *size = used;
  return 0;
}

// Returns the number of bytes the image takes, so that the caller can go on behind it; extra bytes
// after it are allowed. The new tables are filled and checked before the old ones are freed, so -1
// leaves dict as it was.
int ReadTrieImage(TrieDictCreator* dict, const uint8_t* image, size_t size) {
  if (!dict || !image || size < (size_t)kAlphabetBytes + 4) return -1;
  int32_t count = GetI32(image + kAlphabetBytes);
  // Dividing the remaining bytes, instead of multiplying the count, keeps a huge count from
  // overflowing past the check.
  if (count < 1 || (uint64_t)count > (size - kAlphabetBytes - 4) / kStateBytes || count > kTrieMaxStates * 4)
    return -1;
  int32_t* alphabet = (int32_t*)malloc(kAlphabetBytes);
  TrieItem* states = (TrieItem*)malloc(sizeof(TrieItem) * (size_t)count);
  if (!alphabet || !states) {
    free(alphabet);
    free(states);
    return -1;
  }
  bool sound = true;
  for (int c = 0; c < 256; ++c) {
    alphabet[c] = GetI32(image + 4 * c);
    if (alphabet[c] < -1 || alphabet[c] > 255) sound = false;
  }
  for (int i = 0; i < count && sound; ++i) {
    const uint8_t* r = image + kAlphabetBytes + 4 + (size_t)i * kStateBytes;
    states[i].base = GetI32(r);
    states[i].check = GetI32(r + 4);
    states[i].final = r[8];
    memset(states[i].pad, 0, 3);
    // Every parent lies inside the table, and no base sends a transition below state 0.
    if (i == 0 ? states[i].check != -1 : (states[i].check < 0 || states[i].check >= count)) sound = false;
    if (states[i].base < -1) sound = false;
  }
  if (!sound) {
    free(alphabet);
    free(states);
    return -1;
  }
  // Frees only tables the record owns; tables it was merely bound to are left alone. Afterwards
  // the working and the owning pointers name the same blocks.
  free(dict->ownAlphabet);
  free(dict->ownStates);
  dict->ownAlphabet = alphabet;
  dict->ownStates = states;
  dict->alphabet = alphabet;
  dict->states = states;
  dict->stateCount = count;
  return kAlphabetBytes + 4 + count * kStateBytes;
}

// Reads in file order: term count, store length, store, word trie, keyword trie, list count, then
// for each list its length and handles. A failure midway leaves dict partly filled, so the caller
// should discard it, as MvDict_Open does.
int OpenDictionaryImage(TrieDictCreator* dict, const uint8_t* image, size_t size) {
  if (!dict || !image || size < 8) return -1;
  int32_t terms = GetI32(image), storeLength = GetI32(image + 4);
  if (terms < 0 || storeLength < 0 || (size_t)storeLength > size - 8) return -1;
  size_t at = 8;
  char* store = (char*)malloc((size_t)storeLength + 1);
  if (!store) return -1;
  memcpy(store, image + at, (size_t)storeLength);
  if (SetStore(dict, store, storeLength) != 0) return -1;
  at += (size_t)storeLength;
  int used = ReadTrieImage(dict, image + at, size - at);
  if (used < 0) return -1;
  at += (size_t)used;
  TrieDictCreator* keywords = NewRecord();
  if (!keywords) return -1;
  used = ReadTrieImage(keywords, image + at, size - at);
  if (used < 0) {
    DeleteTrieDictCreator(keywords);
    return -1;
  }
  at += (size_t)used;
  if (dict->explain) DeleteTrieDictCreator(dict->explain);
  dict->explain = keywords;
  dict->termCount = terms;
  // Lists from an earlier image must go first, since AddKeyWordIndex inserts into existing lists
  // and would mix old handles with new ones.
  ReleaseKeyWordIndex(dict);
  if (size - at < 4) return -1;
  int32_t lists = GetI32(image + at);
  at += 4;
  // Even an empty list takes four bytes for its length, so more lists than a quarter of the
  // remaining bytes cannot be there.
  if (lists < 0 || (size_t)lists > (size - at) / 4) return -1;
  for (int k = 0; k < lists; ++k) {
    if (size - at < 4) return -1;
    int32_t n = GetI32(image + at);
    at += 4;
    if (n < 0 || (size_t)n > (size - at) / 4) return -1;
    for (int i = 0; i < n; ++i, at += 4)
      if (AddKeyWordIndex(dict, k, GetI32(image + at)) != 0) return -1;
  }
  // Comes last because it looks up the words of the new store in the new trie and sizes its table
  // by the new state count.
  return BindHandles(dict);
}

int CreateDict(TrieDictCreator* dict, const char* path) {
  if (!dict || !path) return -1;
  uint8_t* trie = nullptr;
  size_t trieSize = 0;
  if (CreateTrieImage(dict, &trie, &trieSize) != 0) return -1;
  // Without a keyword trie the file is a bare trie image, to be read with ReadTrieImage;
  // OpenDictionaryImage expects the longer layout written below.
  if (!dict->explain) {
    int rc = WriteFileReplacing(path, trie, trieSize);
    free(trie);
    return rc;
  }
  Bytes out;
  out.I32(dict->termCount);
  out.I32(dict->storeLength);
  out.Append(dict->store, (size_t)dict->storeLength);
  out.Append(trie, trieSize);
  free(trie);
  AppendTrie(&out, dict->explain);
  out.I32(dict->keywordCount);
  for (int k = 0; k < dict->keywordCount; ++k) {
    KeyWordIndex* list = &Lists(dict)[k];
    out.I32(list->count);
    for (int i = 0; i < list->count; ++i) out.I32(list->handles[i]);
  }
  int rc = out.failed ? -1 : WriteFileReplacing(path, out.data, out.size);
  free(out.data);
  return rc;
}

// Opens the dictionary, then replaces its keyword trie by the one in the second file. If that
// second step fails, the result is -1 although dict already holds the opened dictionary with its
// own keyword trie.
int OpenTrieCreator(TrieDictCreator* dict, const char* dictionary, const char* keywords) {
  if (!dict || !dictionary || !keywords) return -1;
  uint8_t* data = nullptr;
  size_t size = 0;
  if (ReadWholeFile(dictionary, &data, &size) != 0) return -1;
  int rc = OpenDictionaryImage(dict, data, size);
  free(data);
  if (rc != 0) return -1;
  if (ReadWholeFile(keywords, &data, &size) != 0) return -1;
  rc = ReadTrieImage(dict->explain, data, size) < 0 ? -1 : 0;
  free(data);
  return rc;
}

int MvDict_Create(char** store, int length, TrieDictCreator** keywordTrie, const char* dictionary) {
  char* taken = store ? *store : nullptr;
  TrieDictCreator* keywords = keywordTrie ? *keywordTrie : nullptr;
  // Both pointers are cleared before anything can fail: the store and the trie belong to this
  // function from here on, and a caller must not free them, whatever the result.
  if (store) *store = nullptr;
  if (keywordTrie) *keywordTrie = nullptr;
  TrieDictCreator* dict = NewRecord();
  if (!dict || !taken || !keywords || !dictionary || length < 0) {
    free(taken);
    if (keywords) DeleteTrieDictCreator(keywords);
    if (dict) DeleteTrieDictCreator(dict);
    return -1;
  }
  dict->explain = keywords;
  // The keywords only index: none of them ends a word of the dictionary.
  if (keywords->ownStates)
    for (int i = 0; i < keywords->stateCount; ++i) keywords->ownStates[i].final = 255;
  int rc = -1;
  // The order matters: the states are created once the store is set, and CreateDict writes what
  // both steps have filled in.
  if (SetStore(dict, taken, length) == 0 && CreateStates(dict) == 0) rc = CreateDict(dict, dictionary);
  DeleteTrieDictCreator(dict);
  return rc;
}

int MvDict_Create(const char* store, const char* keywords, char* dictionary) {
  if (!store || !dictionary) return -1;
  TrieDictCreator* keywordTrie = NewRecord();
  if (!keywordTrie) return -1;
  int rc = 0;
  if (keywords) {
    size_t n = strlen(dictionary);
    char* name = (char*)malloc(n + 8);
    uint8_t* data = nullptr;
    size_t size = 0;
    if (!name) rc = -1;
    else {
      memcpy(name, dictionary, n);
      // The keyword trie goes through a file of its own beside the dictionary, named like it with
      // .keyidx added; that file stays after the call.
      memcpy(name + n, ".keyidx", 8);
      if (CreateENGDict(keywords, name) != 0 || ReadWholeFile(name, &data, &size) != 0 ||
          ReadTrieImage(keywordTrie, data, size) < 0)
        rc = -1;
    }
    free(data);
    free(name);
  } else {
    // No keywords: an empty keyword trie, the root alone.
    static const uint8_t kEmpty[kAlphabetBytes + 4 + kStateBytes] = {};
    uint8_t empty[sizeof(kEmpty)];
    memcpy(empty, kEmpty, sizeof(empty));
    // -1 for all 256 bytes means no byte has a transition. One state follows with base 1, check -1
    // as ReadTrieImage demands of state 0, and final 255, the value for no word ending here.
    for (int c = 0; c < 256; ++c) PutI32(empty + 4 * c, -1);
    PutI32(empty + kAlphabetBytes, 1);
    PutI32(empty + kAlphabetBytes + 4, 1);
    PutI32(empty + kAlphabetBytes + 8, -1);
    empty[kAlphabetBytes + 12] = 255;
    if (ReadTrieImage(keywordTrie, empty, sizeof(empty)) < 0) rc = -1;
  }
  uint8_t* data = nullptr;
  size_t size = 0;
  if (rc != 0 || ReadWholeFile(store, &data, &size) != 0 || size > 0x7FFFFFFF) {
    free(data);
    DeleteTrieDictCreator(keywordTrie);
    return -1;
  }
  char* buffer = (char*)data;
  // Hands both blocks to the overload above, which releases them, so nothing is freed here.
  return MvDict_Create(&buffer, (int)size, &keywordTrie, dictionary);
}

TrieDictCreator* MvDict_Open(const char* path) {
  if (!path) return nullptr;
  uint8_t* data = nullptr;
  size_t size = 0;
  if (ReadWholeFile(path, &data, &size) != 0) return nullptr;
  TrieDictCreator* dict = NewRecord();
  if (!dict) {
    free(data);
    return nullptr;
  }
  int rc = OpenDictionaryImage(dict, data, size);
  free(data);
  // MvDict_Add rewrites the dictionary under this name. The copy is made before rc is tested so
  // that one branch cleans up after either failure.
  dict->dictFileName = strdup(path);
  if (rc != 0 || !dict->dictFileName) {
    DeleteTrieDictCreator(dict);
    return nullptr;
  }
  return dict;
}

// An exact word gives 1 and fills results[0] alone. A null results merely asks whether the word
// exists; a non-null text must have room for kDictResultTextSize bytes, as that size is assumed
// and not passed in.
int MvDict_FindWord(TrieDictCreator* dict, char* word, int len, MvDict_FindReault* results, int max) {
  if (!dict || !word || len <= 0 || !dict->states) return 0;
  TrieItem* item = nullptr;
  if (IsWordTrieCreator(dict, word, len, &item) == 1) {
    int state = (int)(item - dict->states);
    int handle = dict->storeOffsets ? dict->storeOffsets[state] : -1;
    if (results && max > 0) {
      results[0].handle = handle;
      if (results[0].text) {
        results[0].text[0] = 0;
        GetExplainByHandle(dict, handle, results[0].text, kDictResultTextSize);
      }
    }
    return 1;
  }
  int count = 0;
  int* handles = (int*)calloc((size_t)(max > 0 ? max : 1), sizeof(int));
  if (!handles) return 0;
  // count goes in as the room in handles and comes back as the number found.
  count = max;
  IsWordWithKeyWordIndex(dict, word, len, handles, count);
  for (int i = 0; i < count && i < max && results; ++i) {
    results[i].handle = handles[i];
    if (results[i].text) GetExplainByHandle(dict, handles[i], results[i].text, kDictResultTextSize);
  }
  free(handles);
  return count < 0 ? 0 : count;
}

// On success the caller must use the returned record, as dict may have been released. On null dict
// is still valid. A word already present returns dict itself and its explanation is not changed.
TrieDictCreator* MvDict_Add(TrieDictCreator* dict, const char* word, const char* explanation) {
  if (!dict || !word || !dict->dictFileName || !dict->explain) return nullptr;
  int wordLength = (int)strlen(word);
  int explainLength = explanation ? (int)strlen(explanation) : 0;
  if (wordLength == 0 || wordLength > kMaxEntryPart || explainLength > kMaxEntryPart) return nullptr;
  if (IsWordTrieCreator(dict, word, wordLength) == 1) return dict;
  int kept = dict->storeLength;
  while (kept > 0 && dict->store[kept - 1] == 0) --kept;
  // Four bytes of lengths precede the texts: 100 bytes kept, a word of 3 and an explanation of 6
  // give 113. The sum is made in 64 bits so that the limit test sees the true value.
  int64_t length = (int64_t)kept + 4 + wordLength + explainLength;
  if (length > 0x7FFFFFFF) return nullptr;
  char* store = (char*)malloc((size_t)length + 1);
  if (!store) return nullptr;
  memcpy(store, dict->store, (size_t)kept);
  PutU16(store + kept, wordLength);
  PutU16(store + kept + 2, explainLength);
  memcpy(store + kept + 4, word, (size_t)wordLength);
  if (explainLength) memcpy(store + kept + 4 + wordLength, explanation, (size_t)explainLength);
  // A copy, because MvDict_Create takes over the trie it gets while dict must keep its own until
  // the new file has been opened.
  TrieDictCreator* keywords = CloneTrie(dict->explain);
  if (!keywords) {
    free(store);
    return nullptr;
  }
  if (MvDict_Create(&store, (int)length, &keywords, dict->dictFileName) != 0) return nullptr;
  // The old record is released only after the new one has loaded, so a failed reopening does not
  // leave the caller without a dictionary.
  TrieDictCreator* reopened = MvDict_Open(dict->dictFileName);
  if (!reopened) return nullptr;
  MvDict_Release(dict);
  return reopened;
}

int MvDict_Release(TrieDictCreator* dict) { return DeleteTrieDictCreator(dict); }

// Gives the word and the explanation run together with no separator: "cat" and "animal" come out
// as "catanimal" with result 9. Longer text is cut to size - 1 bytes, and the result is then the
// cut length.
int GetExplainByHandle(TrieDictCreator* dict, int handle, char* out, int size) {
  if (!out || size <= 0) return -1;
  out[0] = 0;
  if (!dict || !dict->store || handle < 0 || handle > dict->storeLength - 4) return -1;
  const char* entry = dict->store + handle;
  int wordLength = GetU16(entry), explainLength = GetU16(entry + 2);
  // An entry whose lengths reach beyond the store is refused before anything is copied.
  if (dict->storeLength - handle - 4 < wordLength + explainLength) return -1;
  int n = wordLength + explainLength;
  if (n > size - 1) n = size - 1;
  memcpy(out, entry + 4, (size_t)n);
  out[n] = 0;
  return n;
}

int GetWordFromFile(TrieDictCreator* dict, int& len, int handle, char* out) {
  len = 0;
  if (!out) return -1;
  out[0] = 0;
  if (!dict || !dict->store || handle < 0 || handle > dict->storeLength - 4) return -1;
  const char* entry = dict->store + handle;
  int wordLength = GetU16(entry);
  if (dict->storeLength - handle - 4 < wordLength) return -1;
  // The buffer's size is not a parameter: out must hold kDictResultTextSize bytes, and a longer
  // word is cut to fit with its end zero.
  if (wordLength > kDictResultTextSize - 1) wordLength = kDictResultTextSize - 1;
  memcpy(out, entry + 4, (size_t)wordLength);
  out[wordLength] = 0;
  len = wordLength;
  return 0;
}

// Copies the alphabet and the states, not the store, handles or keyword lists. The copies are
// complete before the old tables are freed, so a failure leaves the target unchanged.
int CopySegCreator(TrieDictCreator* to, const TrieDictCreator* from) {
  if (!to || !from || !from->alphabet || !from->states || from->stateCount < 1) return -1;
  int32_t* alphabet = (int32_t*)malloc(kAlphabetBytes);
  TrieItem* states = (TrieItem*)malloc(sizeof(TrieItem) * (size_t)from->stateCount);
  if (!alphabet || !states) {
    free(alphabet);
    free(states);
    return -1;
  }
  memcpy(alphabet, from->alphabet, kAlphabetBytes);
  memcpy(states, from->states, sizeof(TrieItem) * (size_t)from->stateCount);
  free(to->ownAlphabet);
  free(to->ownStates);
  to->ownAlphabet = alphabet;
  to->ownStates = states;
  to->alphabet = alphabet;
  to->states = states;
  to->stateCount = from->stateCount;
  return 0;
}

// Reads text of the form [word], an optional line break, then the explanation up to the next '['.
// Thus "[cat]", a line feed, "animal" and another line feed give lengths 3 and 7, the last line
// feed included. Text before the first '[' is dropped, and an explanation cannot contain that
// character.
int FormatData(const char* text, const char* store) {
  if (!text || !store) return -1;
  uint8_t* data = nullptr;
  size_t size = 0;
  if (ReadWholeFile(text, &data, &size) != 0) return -1;
  const char* p = (const char*)data;
  const char* end = p + size;
  Bytes out;
  while (p < end && *p != '[') ++p;
  int rc = 0;
  while (p < end && rc == 0) {
    // p stands on a '[' at the top of each round, so the step puts word on the first character
    // after it. A missing ']' fails the whole conversion and nothing is written.
    const char* word = ++p;
    while (p < end && *p != ']') ++p;
    if (p >= end) {
      rc = -1;
      break;
    }
    size_t wordLength = (size_t)(p - word);
    ++p;
    if (p < end && *p == 13) ++p;
    if (p < end && *p == 10) ++p;
    const char* explain = p;
    while (p < end && *p != '[') ++p;
    size_t explainLength = (size_t)(p - explain);
    if (wordLength > kMaxEntryPart || explainLength > kMaxEntryPart) {
      rc = -1;
      break;
    }
    char head[4];
    PutU16(head, (int)wordLength);
    PutU16(head + 2, (int)explainLength);
    out.Append(head, 4);
    out.Append(word, wordLength);
    out.Append(explain, explainLength);
  }
  free(data);
  if (rc == 0) rc = out.failed ? -1 : WriteFileReplacing(store, out.data, out.size);
  free(out.data);
  return rc;
}

void InitKeyWordIndex(KeyWordIndex* index) {
  index->handles = nullptr;
  index->count = 0;
  index->capacity = 0;
}

// Keeps each list ascending and free of duplicates. With 4 and 9 in the list, 7 goes in at
// position 1 and moves 9 up, while a second 9 returns 0 without a change.
int AddKeyWordIndex(TrieDictCreator* dict, int keyword, int handle) {
  if (!dict || keyword < 0 || keyword >= kTrieMaxStates) return -1;
  if (keyword >= dict->keywordCount) {
    KeyWordIndex* grown = (KeyWordIndex*)realloc(dict->keywordIndex, sizeof(KeyWordIndex) * (size_t)(keyword + 1));
    if (!grown) return -1;
    // realloc leaves the added part undefined, so the new lists, skipped keyword numbers included,
    // are emptied before the count covers them.
    for (int k = dict->keywordCount; k <= keyword; ++k) InitKeyWordIndex(&grown[k]);
    dict->keywordIndex = grown;
    dict->keywordCount = keyword + 1;
  }
  KeyWordIndex* list = &Lists(dict)[keyword];
  if (!list->handles) {
    list->handles = (int32_t*)malloc(sizeof(int32_t) * kKeyListStep);
    if (!list->handles) return -1;
    list->handles[0] = -1;
    list->capacity = kKeyListStep;
  }
  int at = 0;
  while (at < list->count && list->handles[at] < handle) ++at;
  if (at < list->count && list->handles[at] == handle) return 0;
  if (list->count == list->capacity) {
    int32_t* grown = (int32_t*)realloc(list->handles, sizeof(int32_t) * (size_t)(list->capacity + kKeyListStep));
    if (!grown) return -1;
    list->handles = grown;
    list->capacity += kKeyListStep;
  }
  memmove(list->handles + at + 1, list->handles + at, sizeof(int32_t) * (size_t)(list->count - at));
  list->handles[at] = handle;
  list->count++;
  return 0;
}

void ReleaseKeyWordIndex(TrieDictCreator* dict) {
  if (!dict) return;
  for (int k = 0; k < dict->keywordCount; ++k) free(Lists(dict)[k].handles);
  free(dict->keywordIndex);
  // Resetting pointer and count lets the record be filled again, or released twice, without
  // touching freed lists.
  dict->keywordIndex = nullptr;
  dict->keywordCount = 0;
}

// Compares nine bytes at most, so words that differ only later count as equal. Bytes are signed:
// 0xE9 is -23 and sorts before 'a'. An ordering by unsigned bytes would not agree with this one.
int CompareKeyWord(const char* a, const char* b) {
  for (int i = 0; i < 9; ++i) {
    signed char x = (signed char)a[i], y = (signed char)b[i];
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
  return 0;
}

// The keyword search is not built: nothing is found by keyword.
int FindInterSection(int* lists, int count) {
  (void)lists;
  int* work = (int*)malloc(sizeof(int) * (size_t)(count > 0 ? count : 1));
  if (!work) return -1;
  free(work);
  return 0;
}

int IsWordWithKeyWordIndex(TrieDictCreator* dict, char* word, int len, int* handles, int& count) {
  (void)dict;
  (void)word;
  (void)len;
  (void)handles;
  // Must be reset because the caller passed in its capacity; left as it was, MvDict_FindWord would
  // report that many hits with handle 0.
  count = 0;
  return 0;
}
