// Cutting a text into dictionary words by forward maximum matching, and the edit distance of two byte
// strings.
#include <stdlib.h>
#include <string.h>

#include "trie_build.h"

namespace {

// The longest window tried at one position, in bytes.
const int kSegmentWindow = 256;

// Bytes of the character that starts at text[i]: 2 for a double-byte character (first byte 128 or
// more), else 1.
int CharAt(const char* text, int i, int n) { return ((unsigned char)text[i] >= 128 && i + 1 < n) ? 2 : 1; }

}  // namespace

void InitSegmentResult(SegmentResult* node) { memset(node, 0, sizeof(*node)); }

void ReleaseSegmentResultList(SegmentResult* list) {
  while (list) {
    SegmentResult* next = list->next;
    free(list->text);
    free(list);
    list = next;
  }
}

int GetCharSize(char* text, int n) {
  // The last character of text[0..n): walk the characters from the start.
  int i = 0, size = 0;
  while (i < n) {
    size = CharAt(text, i, n);
    i += size;
  }
  return i > n ? n - (i - size) : size;
}

SegmentResult* SegmentWord(TrieDictCreator* dict, char* text, int len) {
  if (!dict || !text || len <= 0) return nullptr;
  SegmentResult* head = nullptr;
  SegmentResult** tail = &head;
  for (int p = 0; p < len;) {
    int window = len - p < kSegmentWindow ? len - p : kSegmentWindow;
    TrieItem* item = nullptr;
    bool found;
    while (!(found = IsWordTrieCreator(dict, text + p, window, &item) == 1) && window >= 3)
      window -= GetCharSize(text + p, window);
    if (!found) {
      p += CharAt(text, p, len);
      continue;
    }
    SegmentResult* node = (SegmentResult*)malloc(sizeof(SegmentResult));
    char* copy = (char*)malloc((size_t)window + 1);
    if (!node || !copy) {
      free(node);
      free(copy);
      ReleaseSegmentResultList(head);
      return nullptr;
    }
    InitSegmentResult(node);
    memcpy(copy, text + p, (size_t)window);
    copy[window] = 0;
    node->text = copy;
    node->length = window;
    node->item = item;
    *tail = node;
    tail = &node->next;
    p += window;
  }
  return head;
}

size_t lev_edit_distance(size_t len1, const unsigned char* s1, size_t len2, const unsigned char* s2,
                         int substitutionDouble) {
  // The common prefix and suffix cost nothing.
  while (len1 > 0 && len2 > 0 && *s1 == *s2) {
    ++s1;
    ++s2;
    --len1;
    --len2;
  }
  while (len1 > 0 && len2 > 0 && s1[len1 - 1] == s2[len2 - 1]) {
    --len1;
    --len2;
  }
  if (len1 == 0) return len2;
  if (len2 == 0) return len1;
  // Keep the longer string in s1 so the work row follows the shorter one.
  if (len1 < len2) {
    size_t n = len1;
    len1 = len2;
    len2 = n;
    const unsigned char* s = s1;
    s1 = s2;
    s2 = s;
  }
  const size_t substitution = substitutionDouble ? 2 : 1;
  if (len2 == 1) {
    // One byte left: it is either kept (the others are inserted) or replaced.
    if (memchr(s1, *s2, len1)) return len1 - 1;
    return substitutionDouble ? len1 + 1 : len1;
  }
  size_t* row = (size_t*)malloc((len2 + 1) * sizeof(size_t));
  if (!row) return (size_t)-1;
  for (size_t j = 0; j <= len2; ++j) row[j] = j;
  for (size_t i = 1; i <= len1; ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= len2; ++j) {
      size_t up = row[j];
      size_t best = diagonal + (s1[i - 1] == s2[j - 1] ? 0 : substitution);
      if (up + 1 < best) best = up + 1;
      if (row[j - 1] + 1 < best) best = row[j - 1] + 1;
      row[j] = best;
      diagonal = up;
    }
  }
  size_t d = row[len2];
  free(row);
  return d;
}
