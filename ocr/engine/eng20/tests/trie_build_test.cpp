// The trie builder, dictionary files, word segmentation and the edit distance.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "trie_build.h"

namespace {

// A trie built from CR LF term lines, bound to its own image.
struct Built {
  TrieDictCreator* dict = nullptr;
  // The opened dictionary uses these bytes in place, so they must outlive it. The destructor body
  // deletes dict before this member is destroyed.
  std::vector<uint8_t> image;
  explicit Built(const std::string& lines) {
    TrieDictCreator* b = (TrieDictCreator*)malloc(sizeof(TrieDictCreator));
    InitTrieDictCreator(b);
    char* store = (char*)malloc(lines.size() + 1);
    memcpy(store, lines.data(), lines.size());
    uint8_t* bytes = nullptr;
    size_t size = 0;
    // The order is fixed: the states are made from the store, and the image is made from the
    // states.
    EXPECT_EQ(0, SetStore(b, store, (int)lines.size()));
    EXPECT_EQ(0, CreateStates(b));
    EXPECT_EQ(0, CreateTrieImage(b, &bytes, &size));
    DeleteTrieDictCreator(b);
    // The image is a separate allocation that outlasts the builder, so it can be copied after the
    // builder is deleted and then freed.
    image.assign(bytes, bytes + size);
    free(bytes);
    // Lookups go through a second object opened from the image, so the tests check what was
    // written out and not the builder's own tables.
    dict = (TrieDictCreator*)malloc(sizeof(TrieDictCreator));
    InitTrieDictCreator(dict);
    EXPECT_EQ(0, OpenTrieCreator(dict, (char*)image.data(), (int)image.size(), 0));
  }
  ~Built() { DeleteTrieDictCreator(dict); }
  int Find(const std::string& w) { return IsWordTrieCreator(dict, w.data(), (int)w.size()); }
  // The cast keeps characters from 0x80 on from giving a negative index where char is signed.
  int Offset(char c) { return dict->alphabet[(unsigned char)c]; }
};

// Counts the states whose check names s as their parent. Entries with base 0 are left out, so a
// zero-filled slot is not taken for a child of state 0; state 0 itself is the root and is skipped.
int Transitions(const TrieDictCreator* d, int s) {
  int n = 0;
  for (int t = 1; t < d->stateCount; ++t)
    if (d->states[t].check == s && d->states[t].base != 0) ++n;
  return n;
}

TEST(Eng20TrieBuild, ThreeTerms) {
  Built t("a\r\nab\r\nb\r\n");
  EXPECT_EQ(0, t.Offset('a'));
  EXPECT_EQ(1, t.Offset('b'));
  EXPECT_EQ(1, t.dict->states[0].base);
  EXPECT_EQ(2, Transitions(t.dict, 0));
  TrieItem* a = nullptr;
  ASSERT_EQ(1, IsWordTrieCreator(t.dict, "a", 1, &a));
  // "a" is both a term and the beginning of "ab", so its state must be final and still have one
  // transition. "ab" and "b" lead nowhere further, which shows as base -1.
  EXPECT_EQ(1, a->final);
  // The item points into the state table, so the difference of the pointers is its state number.
  EXPECT_EQ(1, Transitions(t.dict, (int)(a - t.dict->states)));
  for (const char* leaf : {"ab", "b"}) {
    TrieItem* item = nullptr;
    ASSERT_EQ(1, IsWordTrieCreator(t.dict, leaf, (int)strlen(leaf), &item)) << leaf;
    EXPECT_EQ(-1, item->base) << leaf;
  }
  // "ba" has no path, "abb" runs past a leaf, and the empty text is no word. "A" is found although
  // only "a" was stored, so the lookup ignores case here.
  const struct {
    const char* text;
    int found;
  } cases[] = {{"a", 1}, {"ab", 1}, {"b", 1}, {"ba", -1}, {"", -1}, {"abb", -1}, {"A", 1}};
  for (auto& c : cases) EXPECT_EQ(c.found, t.Find(c.text)) << c.text;
}

// Adding a term must not renumber letters that are already known; the new ones follow as s = 2 and
// e = 3, in the order "nonsense" brings them.
TEST(Eng20TrieBuild, LongerTermKeepsOffsets) {
  Built shorter("on\r\nno\r\n");
  Built longer("on\r\nno\r\nnonsense\r\n");
  EXPECT_EQ(shorter.Offset('o'), longer.Offset('o'));
  EXPECT_EQ(shorter.Offset('n'), longer.Offset('n'));
  EXPECT_EQ(2, longer.Offset('s'));
  EXPECT_EQ(3, longer.Offset('e'));
  for (const char* w : {"on", "no", "nonsense"}) EXPECT_EQ(1, longer.Find(w)) << w;
  // The path for "nons" exists inside "nonsense", but no term ends there, so it must not be
  // reported.
  EXPECT_EQ(-1, longer.Find("nons"));
}

TEST(Eng20TrieBuild, SegmentWord) {
  Built t("cat\r\ndog\r\n");
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"catdog", {"cat", "dog"}},
      {"cat#dog", {"cat", "dog"}},
      {"#", {}},
      {"", {}},
  };
  for (auto& c : cases) {
    // The text is copied because SegmentWord takes a writable pointer. Each piece is then read by
    // its length, not up to a terminator.
    std::string text = c.text;
    SegmentResult* list = SegmentWord(t.dict, &text[0], (int)text.size());
    std::vector<std::string> got;
    for (SegmentResult* n = list; n; n = n->next) {
      got.push_back(std::string(n->text, n->length));
      EXPECT_NE(nullptr, n->item);
    }
    EXPECT_EQ(c.words, got) << c.text;
    ReleaseSegmentResultList(list);
  }
  char text[] = "ab\xB0\xA1";
  // The size is that of the last character within the given length: 4 bytes end in the pair B0 A1
  // and give 2, while 2 bytes end in b and give 1.
  EXPECT_EQ(2, GetCharSize(text, 4));
  EXPECT_EQ(1, GetCharSize(text, 2));
}

// The last argument decides whether a replacement costs 1 or 2. "kitten" to "sitting" takes two
// replacements and one insertion, so 3 or 5; "flaw" to "lawn" takes one deletion and one
// insertion, so 2 either way.
TEST(Eng20TrieBuild, EditDistance) {
  const struct {
    const char *a, *b;
    int single, doubled;
  } cases[] = {
      {"", "", 0, 0},         {"abc", "", 3, 3},           {"kitten", "sitting", 3, 5},
      {"flaw", "lawn", 2, 2}, {"abcdef", "abcdef", 0, 0}, {"ab", "b", 1, 1},
      {"a", "x", 1, 2},       {"xay", "xby", 1, 2},        {"abcd", "b", 3, 3},
  };
  for (auto& c : cases) {
    const unsigned char* a = (const unsigned char*)c.a;
    const unsigned char* b = (const unsigned char*)c.b;
    EXPECT_EQ((size_t)c.single, lev_edit_distance(strlen(c.a), a, strlen(c.b), b, 0)) << c.a << "/" << c.b;
    EXPECT_EQ((size_t)c.doubled, lev_edit_distance(strlen(c.a), a, strlen(c.b), b, 1)) << c.a << "/" << c.b;
    // Swapping the two words must not change the distance.
    EXPECT_EQ((size_t)c.single, lev_edit_distance(strlen(c.b), b, strlen(c.a), a, 0)) << c.b << "/" << c.a;
  }
}

TEST(Eng20TrieBuild, KeywordIndexAndKeys) {
  TrieDictCreator* d = (TrieDictCreator*)malloc(sizeof(TrieDictCreator));
  InitTrieDictCreator(d);
  // The repeated 40 must be stored once, leaving 10, 20 and 40 in ascending order. The second loop
  // adds 299 down to 0, so each new handle belongs in front of the earlier ones.
  for (int h : {40, 10, 40, 20}) EXPECT_EQ(0, AddKeyWordIndex(d, 2, h));
  for (int h = 0; h < 300; ++h) EXPECT_EQ(0, AddKeyWordIndex(d, 0, 299 - h));
  // The count reaches up to the highest keyword used, 2, so keyword 1 has a list too, an empty
  // one.
  ASSERT_EQ(3, d->keywordCount);
  KeyWordIndex* lists = (KeyWordIndex*)d->keywordIndex;
  EXPECT_EQ(0, lists[1].count);
  ASSERT_EQ(3, lists[2].count);
  EXPECT_EQ(10, lists[2].handles[0]);
  EXPECT_EQ(40, lists[2].handles[2]);
  ASSERT_EQ(300, lists[0].count);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(i, lists[0].handles[i]);
  DeleteTrieDictCreator(d);
  EXPECT_EQ(0, CompareKeyWord("abc", "abc"));
  EXPECT_EQ(-1, CompareKeyWord("", "a"));
  EXPECT_EQ(1, CompareKeyWord("b", "a"));
  // The words differ only in the tenth character, which the comparison no longer looks at.
  EXPECT_EQ(0, CompareKeyWord("abcdefghiX", "abcdefghiY"));
}

// A scratch folder removed with its files.
struct Folder {
  std::string path;
  Folder() {
    // mkdtemp writes the generated name over the X characters, so the template has to be a
    // writable array.
    char t[] = "/tmp/eng20dictXXXXXX";
    path = mkdtemp(t);
  }
  ~Folder() { EXPECT_EQ(0, system(("rm -rf '" + path + "'").c_str())); }
  std::string File(const char* name) const { return path + "/" + name; }
  // Binary mode and the length of the string keep CR LF and zero bytes in the file as they are
  // given.
  void Write(const char* name, const std::string& bytes) const {
    FILE* f = fopen(File(name).c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
};

// Returns the word and its explanation run together, as the lookup writes them, or "(none)" unless
// there is exactly one result. The handle is passed on in both cases.
std::string Find(TrieDictCreator* d, const char* word, int* handle) {
  char text[kDictResultTextSize];
  MvDict_FindReault r = {-2, text};
  std::string w = word;
  int n = MvDict_FindWord(d, &w[0], (int)w.size(), &r, 1);
  *handle = r.handle;
  return n == 1 ? std::string(text) : "(none)";
}

TEST(Eng20DictFile, CreateOpenFindAdd) {
  Folder f;
  // Each entry is a word in brackets followed by its explanation. The line break after [apple]
  // must not end up in the explanation, as the lookup below shows.
  f.Write("words.txt", "[apple]\r\na fruit[pear]another fruit[plum]stone fruit");
  f.Write("keys.txt", "fruit\r\nstone\r\n");
  ASSERT_EQ(0, FormatData(f.File("words.txt").c_str(), f.File("store").c_str()));
  std::string dictPath = f.File("dict");
  ASSERT_EQ(0, MvDict_Create(f.File("store").c_str(), f.File("keys.txt").c_str(), &dictPath[0]));
  EXPECT_EQ(0, access((dictPath + ".keyidx").c_str(), R_OK));
  TrieDictCreator* d = MvDict_Open(dictPath.c_str());
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(3, d->termCount);
  int handle = -1;
  EXPECT_EQ("applea fruit", Find(d, "apple", &handle));
  EXPECT_EQ(0, handle);
  EXPECT_EQ("pearanother fruit", Find(d, "pear", &handle));
  // The handle is the byte offset of the entry in the store. The apple entry before it takes 4
  // bytes of lengths, 5 of "apple" and 7 of "a fruit", so pear begins at 16.
  EXPECT_EQ(4 + 5 + 7, handle);
  // "fruit" occurs in the explanations and as a keyword, but it is not a term.
  EXPECT_EQ("(none)", Find(d, "fruit", &handle));
  // Adding a word that is already there returns the same dictionary and adds no term, as the count
  // of 4 after "quince" confirms.
  EXPECT_EQ(d, MvDict_Add(d, "pear", "again"));
  d = MvDict_Add(d, "quince", "yellow fruit");
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(4, d->termCount);
  EXPECT_EQ("quinceyellow fruit", Find(d, "quince", &handle));
  EXPECT_EQ("plumstone fruit", Find(d, "plum", &handle));
  // The file on disk is the new one, and no temporary file stays behind.
  TrieDictCreator* again = MvDict_Open(dictPath.c_str());
  ASSERT_NE(nullptr, again);
  EXPECT_EQ("quinceyellow fruit", Find(again, "quince", &handle));
  EXPECT_EQ(0, MvDict_Release(again));
  EXPECT_EQ(0, MvDict_Release(d));
  // The five files are words.txt, keys.txt, store, dict and dict.keyidx.
  EXPECT_EQ(0, system(("test $(ls '" + f.path + "' | wc -l) -eq 5").c_str()));
}

TEST(Eng20DictFile, UnreadableOrDamagedFilesAreRefused) {
  Folder f;
  EXPECT_EQ(nullptr, MvDict_Open(f.File("missing").c_str()));
  // One entry: the lengths 3 and 2 as two little-endian 16-bit numbers, then "abc" and "xy". The
  // literal is split because the letters a, b and c would otherwise be read as further digits of
  // the \x00 escape, and the size 9 is given because of the zero bytes inside.
  f.Write("store", std::string("\x03\x00\x02\x00" "abcxy", 9));
  std::string dictPath = f.File("dict");
  ASSERT_EQ(0, MvDict_Create(f.File("store").c_str(), nullptr, &dictPath[0]));
  FILE* in = fopen(dictPath.c_str(), "rb");
  std::string bytes(200000, 0);
  bytes.resize(fread(&bytes[0], 1, bytes.size(), in));
  fclose(in);
  // The undamaged file is opened and searched first, so that the refusals below can only come from
  // the damage.
  TrieDictCreator* d = MvDict_Open(dictPath.c_str());
  ASSERT_NE(nullptr, d);
  char text[kDictResultTextSize];
  MvDict_FindReault r = {-2, text};
  char abc[] = "abc";
  EXPECT_EQ(1, MvDict_FindWord(d, abc, 3, &r, 1));
  EXPECT_STREQ("abcxy", text);
  MvDict_Release(d);
  // Every cut of the file and a store length past the end are refused.
  for (size_t cut = 0; cut < bytes.size(); cut += 97) {
    f.Write("cut", bytes.substr(0, cut));
    EXPECT_EQ(nullptr, MvDict_Open(f.File("cut").c_str())) << cut;
  }
  std::string longStore = bytes;
  longStore[4] = (char)0xF0;
  f.Write("long", longStore);
  EXPECT_EQ(nullptr, MvDict_Open(f.File("long").c_str()));
  // A parent outside the table.
  std::string badParent = bytes;
  int32_t huge = 1 << 30;
  // The 9 in this offset is the length of the store written above, so the sum has to change with
  // that entry.
  memcpy(&badParent[8 + 9 + 1024 + 4 + 12 + 4], &huge, 4);
  f.Write("parent", badParent);
  EXPECT_EQ(nullptr, MvDict_Open(f.File("parent").c_str()));
  // Entry lengths that run past the store end leave the word without an entry.
  TrieDictCreator rec;
  InitTrieDictCreator(&rec);
  char out[8];
  EXPECT_EQ(-1, GetExplainByHandle(&rec, 0, out, sizeof(out)));
  // The buffer was not initialised, so a zero here shows that the failed call itself left an empty
  // string.
  EXPECT_EQ(0, out[0]);
}

}  // namespace
