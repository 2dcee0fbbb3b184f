// The Porter stemming algorithm in its published reference form (the reentrant one that keeps its state
// in a stemmer record), with that form's two changes in step 2: "bli" becomes "ble" and "logi" "log".
// Words are expected in small letters; b[0..k] is the word, j a working index into it.
#include <stdlib.h>
#include <string.h>

#include "word_list.h"

namespace {

// Suffixes are length-prefixed strings: "\04" "sses" is the four letters of "sses".
int cons(stemmer* z, int i) {
  switch (z->b[i]) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return 0;
    case 'y': return i == 0 ? 1 : !cons(z, i - 1);
    default: return 1;
  }
}

// The number of consonant sequences between 0 and j: [C](VC)^m[V].
int m(stemmer* z) {
  int n = 0, i = 0, j = z->j;
  for (;;) {
    if (i > j) return n;
    if (!cons(z, i)) break;
    ++i;
  }
  ++i;
  for (;;) {
    for (;;) {
      if (i > j) return n;
      if (cons(z, i)) break;
      ++i;
    }
    ++i;
    ++n;
    for (;;) {
      if (i > j) return n;
      if (!cons(z, i)) break;
      ++i;
    }
    ++i;
  }
}

int vowelinstem(stemmer* z) {
  for (int i = 0; i <= z->j; ++i)
    if (!cons(z, i)) return 1;
  return 0;
}

int doublec(stemmer* z, int j) {
  if (j < 1 || z->b[j] != z->b[j - 1]) return 0;
  return cons(z, j);
}

// Consonant - vowel - consonant ending at i, the last consonant not w, x or y.
int cvc(stemmer* z, int i) {
  if (i < 2 || !cons(z, i) || cons(z, i - 1) || !cons(z, i - 2)) return 0;
  int ch = z->b[i];
  return ch == 'w' || ch == 'x' || ch == 'y' ? 0 : 1;
}

int ends(stemmer* z, const char* s) {
  int length = s[0];
  int k = z->k;
  if (s[length] != z->b[k]) return 0;
  if (length > k + 1) return 0;
  if (memcmp(z->b + k - length + 1, s + 1, (size_t)length) != 0) return 0;
  z->j = k - length;
  return 1;
}

void setto(stemmer* z, const char* s) {
  int length = s[0];
  memmove(z->b + z->j + 1, s + 1, (size_t)length);
  z->k = z->j + length;
}

void r(stemmer* z, const char* s) {
  if (m(z) > 0) setto(z, s);
}

// Plurals and -ed or -ing.
void step1ab(stemmer* z) {
  char* b = z->b;
  if (b[z->k] == 's') {
    if (ends(z, "\04" "sses")) z->k -= 2;
    else if (ends(z, "\03" "ies")) setto(z, "\01" "i");
    else if (b[z->k - 1] != 's') z->k--;
  }
  if (ends(z, "\03" "eed")) {
    if (m(z) > 0) z->k--;
  } else if ((ends(z, "\02" "ed") || ends(z, "\03" "ing")) && vowelinstem(z)) {
    z->k = z->j;
    if (ends(z, "\02" "at")) setto(z, "\03" "ate");
    else if (ends(z, "\02" "bl")) setto(z, "\03" "ble");
    else if (ends(z, "\02" "iz")) setto(z, "\03" "ize");
    else if (doublec(z, z->k)) {
      z->k--;
      int ch = b[z->k];
      if (ch == 'l' || ch == 's' || ch == 'z') z->k++;
    } else if (m(z) == 1 && cvc(z, z->k)) {
      setto(z, "\01" "e");
    }
  }
}

// Terminal y to i when there is another vowel in the stem.
void step1c(stemmer* z) {
  if (ends(z, "\01" "y") && vowelinstem(z)) z->b[z->k] = 'i';
}

// Double suffixes to single ones.
void step2(stemmer* z) {
  switch (z->b[z->k - 1]) {
    case 'a':
      if (ends(z, "\07" "ational")) { r(z, "\03" "ate"); break; }
      if (ends(z, "\06" "tional")) { r(z, "\04" "tion"); break; }
      break;
    case 'c':
      if (ends(z, "\04" "enci")) { r(z, "\04" "ence"); break; }
      if (ends(z, "\04" "anci")) { r(z, "\04" "ance"); break; }
      break;
    case 'e':
      if (ends(z, "\04" "izer")) { r(z, "\03" "ize"); break; }
      break;
    case 'l':
      if (ends(z, "\03" "bli")) { r(z, "\03" "ble"); break; }  // the published algorithm has abli -> able
      if (ends(z, "\04" "alli")) { r(z, "\02" "al"); break; }
      if (ends(z, "\05" "entli")) { r(z, "\03" "ent"); break; }
      if (ends(z, "\03" "eli")) { r(z, "\01" "e"); break; }
      if (ends(z, "\05" "ousli")) { r(z, "\03" "ous"); break; }
      break;
    case 'o':
      if (ends(z, "\07" "ization")) { r(z, "\03" "ize"); break; }
      if (ends(z, "\05" "ation")) { r(z, "\03" "ate"); break; }
      if (ends(z, "\04" "ator")) { r(z, "\03" "ate"); break; }
      break;
    case 's':
      if (ends(z, "\05" "alism")) { r(z, "\02" "al"); break; }
      if (ends(z, "\07" "iveness")) { r(z, "\03" "ive"); break; }
      if (ends(z, "\07" "fulness")) { r(z, "\03" "ful"); break; }
      if (ends(z, "\07" "ousness")) { r(z, "\03" "ous"); break; }
      break;
    case 't':
      if (ends(z, "\05" "aliti")) { r(z, "\02" "al"); break; }
      if (ends(z, "\05" "iviti")) { r(z, "\03" "ive"); break; }
      if (ends(z, "\06" "biliti")) { r(z, "\03" "ble"); break; }
      break;
    case 'g':
      if (ends(z, "\04" "logi")) { r(z, "\03" "log"); break; }  // not in the published algorithm
      break;
  }
}

// -ic-, -full, -ness and the like.
void step3(stemmer* z) {
  switch (z->b[z->k]) {
    case 'e':
      if (ends(z, "\05" "icate")) { r(z, "\02" "ic"); break; }
      if (ends(z, "\05" "ative")) { r(z, "\00" ""); break; }
      if (ends(z, "\05" "alize")) { r(z, "\02" "al"); break; }
      break;
    case 'i':
      if (ends(z, "\05" "iciti")) { r(z, "\02" "ic"); break; }
      break;
    case 'l':
      if (ends(z, "\04" "ical")) { r(z, "\02" "ic"); break; }
      if (ends(z, "\03" "ful")) { r(z, "\00" ""); break; }
      break;
    case 's':
      if (ends(z, "\04" "ness")) { r(z, "\00" ""); break; }
      break;
  }
}

// -ant, -ence and the like, in context <c>vcvc<v>.
void step4(stemmer* z) {
  switch (z->b[z->k - 1]) {
    case 'a':
      if (ends(z, "\02" "al")) break;
      return;
    case 'c':
      if (ends(z, "\04" "ance")) break;
      if (ends(z, "\04" "ence")) break;
      return;
    case 'e':
      if (ends(z, "\02" "er")) break;
      return;
    case 'i':
      if (ends(z, "\02" "ic")) break;
      return;
    case 'l':
      if (ends(z, "\04" "able")) break;
      if (ends(z, "\04" "ible")) break;
      return;
    case 'n':
      if (ends(z, "\03" "ant")) break;
      if (ends(z, "\05" "ement")) break;
      if (ends(z, "\04" "ment")) break;
      if (ends(z, "\03" "ent")) break;
      return;
    case 'o':
      if (ends(z, "\03" "ion") && z->j >= 0 && (z->b[z->j] == 's' || z->b[z->j] == 't')) break;
      if (ends(z, "\02" "ou")) break;  // takes care of -ous
      return;
    case 's':
      if (ends(z, "\03" "ism")) break;
      return;
    case 't':
      if (ends(z, "\03" "ate")) break;
      if (ends(z, "\03" "iti")) break;
      return;
    case 'u':
      if (ends(z, "\03" "ous")) break;
      return;
    case 'v':
      if (ends(z, "\03" "ive")) break;
      return;
    case 'z':
      if (ends(z, "\03" "ize")) break;
      return;
    default:
      return;
  }
  if (m(z) > 1) z->k = z->j;
}

// A final -e when m > 1, and -ll to -l when m > 1.
void step5(stemmer* z) {
  char* b = z->b;
  z->j = z->k;
  if (b[z->k] == 'e') {
    int a = m(z);
    if (a > 1 || (a == 1 && !cvc(z, z->k - 1))) z->k--;
  }
  if (b[z->k] == 'l' && doublec(z, z->k) && m(z) > 1) z->k--;
}

}  // namespace

stemmer* create_stemmer() { return (stemmer*)calloc(1, sizeof(stemmer)); }

void free_stemmer(stemmer* z) { free(z); }

int stem(stemmer* z, char* b, int k) {
  if (k <= 1) return k;  // strings of length 1 or 2 are left as they are
  z->b = b;
  z->k = k;
  step1ab(z);
  if (z->k > 0) {
    step1c(z);
    step2(z);
    step3(z);
    step4(z);
    step5(z);
  }
  return z->k;
}

int Engword_Stem(const char* src, int len, char* dst, int* outLen) {
  if (len < 0 || !src || !dst) len = 0;
  if (len > 0) memmove(dst, src, (size_t)len);
  int result = len;
  if (len >= 3) {
    stemmer* z = create_stemmer();
    if (z) {
      result = stem(z, dst, len - 1) + 1;
      free_stemmer(z);
    }
  }
  if (dst) dst[result] = 0;
  if (outLen) *outLen = result;
  return result;
}
