// Scoring of recognised text against a rendered page's truth.
#include "page_score.h"

#include <stdint.h>

#include <algorithm>
#include <vector>

namespace eng20pages {

namespace {

// Words and CollapseBlanks both split on this one test, so they agree on where a word ends. Code
// 0xA0, the no-break space of code page 1252, is not a blank here and is scored as a character.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Works on any indexable sequence whose elements compare with ==: a string gives a distance over
// bytes, a vector of words one over whole words. After pass i, row[j] is the cost of turning the
// first i elements of a into the first j of b, so one row is enough memory.
template <typename Seq>
int Levenshtein(const Seq& a, const Seq& b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = (int)j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's value at j - 1, which the loop has overwritten by the time row[j]
    // needs it.
    int diagonal = row[0];
    row[0] = (int)i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const int up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string w;
  for (char c : text) {
    if (Blank(c)) {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  // A text that ends without a blank still holds its last word here.
  if (!w.empty()) words.push_back(w);
  return words;
}

std::string PlainText(const TestPage& page) {
  std::string s;
  for (const TruthLine& l : page.lines) {
    // Lines without words at the top of the page add no newline, because s is still empty.
    if (!s.empty()) s += '\n';
    for (size_t i = 0; i < l.words.size(); ++i) {
      if (i) s += ' ';
      for (const TruthChar& c : l.words[i].chars) s += (char)c.code;
    }
  }
  return s;
}

std::string CollapseBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (Blank(c)) {
      // A space is written only after another character, so leading blanks vanish and at most one
      // trailing space is left for the pop below: " a  b\n" becomes "a b " and then "a b".
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

int EditDistance(const std::string& a, const std::string& b) { return Levenshtein(a, b); }

double CharErrorRate(const std::string& truth, const std::string& read) {
  const std::string t = CollapseBlanks(truth), r = CollapseBlanks(read);
  // An empty truth gives no length to divide by, so any reading against it counts as wholly wrong.
  // Otherwise the rate can pass 1: truth "a" read as "bcd" costs 3 edits over 1 character.
  if (t.empty()) return r.empty() ? 0 : 1;
  return (double)Levenshtein(t, r) / (double)t.size();
}

// A word with one wrong letter costs as much as a lost one. Five true words with one misread and
// one missing give 2 / 5 = 0.4.
double WordErrorRate(const std::string& truth, const std::string& read) {
  const std::vector<std::string> t = Words(truth), r = Words(read);
  if (t.empty()) return r.empty() ? 0 : 1;
  return (double)Levenshtein(t, r) / (double)t.size();
}

bool IsAccentedLetter(unsigned char c) {
  if (c == 0x8A || c == 0x9A || c == 0x8E || c == 0x9E || c == 0x9F) return true;
  // Œ (0x8C) and œ (0x9C) fall out through the 0xC0 bound, as they are not in the list above.
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  return c != 0xDF && c != 0xC6 && c != 0xE6 && c != 0xD0 && c != 0xF0 && c != 0xDE && c != 0xFE;
}

// Uses the costs of Levenshtein but also records the step taken into each cell, then walks back
// from the corner. For "plain" read as "plan" it pairs p, l, a and n and gives the i a reading
// index of -1.
std::vector<AlignedPair> AlignChars(const std::string& t, const std::string& r) {
  // The way back from the table's corner needs the step of every cell (a byte each: some 25 MB for a
  // page of 5,000 characters); the costs need only two rows.
  const size_t n = t.size(), m = r.size();
  std::vector<uint8_t> step((n + 1) * (m + 1));  // 0 pair, 1 truth letter dropped, 2 letter inserted
  std::vector<int> prev(m + 1), cur(m + 1);
  for (size_t j = 0; j <= m; ++j) {
    prev[j] = (int)j;
    step[j] = 2;
  }
  for (size_t i = 1; i <= n; ++i) {
    cur[0] = (int)i;
    step[i * (m + 1)] = 1;
    for (size_t j = 1; j <= m; ++j) {
      const int pair = prev[j - 1] + (t[i - 1] == r[j - 1] ? 0 : 1), drop = prev[j] + 1, insert = cur[j - 1] + 1;
      uint8_t s = 0;
      int best = pair;
      // The strict comparisons settle ties: a pair wins over a drop, and a drop over an insertion.
      // Changing that order can move the alignment, and with it the counts built on it, though the
      // cost stays the same.
      if (drop < best) best = drop, s = 1;
      if (insert < best) best = insert, s = 2;
      cur[j] = best;
      step[i * (m + 1) + j] = s;
    }
    // The finished row becomes prev; the stale one is overwritten in full by the next pass.
    std::swap(prev, cur);
  }
  std::vector<AlignedPair> pairs;
  for (size_t i = n, j = m; i > 0 || j > 0;) {
    // On the table's edges only one move is left, so neither index can fall below zero.
    const uint8_t s = i == 0 ? 2 : j == 0 ? 1 : step[i * (m + 1) + j];
    if (s == 0) pairs.push_back({(int)--i, (int)--j});
    else if (s == 1) pairs.push_back({(int)--i, -1});
    else pairs.push_back({-1, (int)--j});
  }
  std::reverse(pairs.begin(), pairs.end());
  return pairs;
}

AccentedCount AccentedLettersRead(const std::string& truth, const std::string& read) {
  const std::string t = CollapseBlanks(truth), r = CollapseBlanks(read);
  AccentedCount count;
  for (char c : t) count.letters += IsAccentedLetter((unsigned char)c);
  // The letters are already counted, so an empty reading reports them all as missed.
  if (!count.letters || r.empty()) return count;
  for (const AlignedPair& p : AlignChars(t, r))
    count.exact += p.truth >= 0 && p.read >= 0 && t[p.truth] == r[p.read] && IsAccentedLetter((unsigned char)t[p.truth]);
  return count;
}

namespace {

// Wider than IsAccentedLetter from 0xC0 up: ß and æ count as letters here.
bool Letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; }
bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool OneLike(unsigned char c) { return c == '1' || c == 'l' || c == 'I' || c == '|' || c == '!' || c == '/' || c == '7'; }
// In code page 1252 these are the curly quotes and the two dashes; 0x95, the bullet between them,
// is left out.
bool TypographicMark(unsigned char c) { return c >= 0x91 && c <= 0x97 && c != 0x95; }

// The kind of one stretch of differences: the truth's characters t and the reading's r between two
// characters the alignment pairs.
bool AllOneLike(const std::string& t, const std::string& r) {
  // Only stretches of equal length can be compared place by place. Each place needs a digit on
  // either side or one-like strokes on both, so "11" read as "ll" passes.
  if (t.size() != r.size() || t.empty()) return false;
  for (size_t i = 0; i < t.size(); ++i)
    if (!(Digit(t[i]) || Digit(r[i]) || (OneLike(t[i]) && OneLike(r[i])))) return false;
  return true;
}

bool HoldsAccented(const std::string& t) {
  for (char c : t)
    if (IsAccentedLetter((unsigned char)c)) return true;
  return false;
}

// The first matching kind wins, so the order matters. An accent claims the whole stretch: "îl"
// read as "U" counts under accent, not as two letters read as one. A dash read as a digit goes to
// digitLetter before the mark test is reached.
void CountStretch(const std::string& t, const std::string& r, ErrorKinds* k) {
  if (HoldsAccented(t)) {
    ++k->accent;
  } else if (t.empty() && r == " ") {
    ++k->spaceInside;
  } else if (t == " " && r.empty()) {
    ++k->spaceLost;
  } else if (t.size() == 2 && r.size() == 1 && Letter(t[0]) && Letter(t[1]) && Letter(r[0])) {
    ++k->pairAsOne;
  } else if (AllOneLike(t, r)) {
    ++k->digitLetter;
  } else if (t.size() == 1 && TypographicMark(t[0])) {
    ++k->mark;
  } else {
    ++k->other;
  }
}

}  // namespace

ErrorKinds CountErrorKinds(const std::string& truth, const std::string& read) {
  const std::string t = CollapseBlanks(truth), r = CollapseBlanks(read);
  ErrorKinds k;
  std::string ts, rs;
  for (const AlignedPair& p : AlignChars(t, r)) {
    // A matching character closes the open stretch. A mismatched pair adds to both sides and a
    // drop or insertion to one, so "ll" read as "H" arrives as one stretch, not as two edits.
    if (p.truth >= 0 && p.read >= 0 && t[p.truth] == r[p.read]) {
      if (!ts.empty() || !rs.empty()) CountStretch(ts, rs, &k);
      ts.clear();
      rs.clear();
      continue;
    }
    if (p.truth >= 0) ts += t[p.truth];
    if (p.read >= 0) rs += r[p.read];
  }
  // Differences at the very end have no matching character after them to close the stretch.
  if (!ts.empty() || !rs.empty()) CountStretch(ts, rs, &k);
  return k;
}

}  // namespace eng20pages
