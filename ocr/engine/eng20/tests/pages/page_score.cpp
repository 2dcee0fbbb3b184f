// Scoring of recognised text against a rendered page's truth.
#include "page_score.h"

#include <algorithm>
#include <vector>

namespace eng20pages {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

template <typename Seq>
int Levenshtein(const Seq& a, const Seq& b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = (int)j;
  for (size_t i = 1; i <= a.size(); ++i) {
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
  if (!w.empty()) words.push_back(w);
  return words;
}

}  // namespace

std::string PlainText(const TestPage& page) {
  std::string s;
  for (const TruthLine& l : page.lines) {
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
  if (t.empty()) return r.empty() ? 0 : 1;
  return (double)Levenshtein(t, r) / (double)t.size();
}

double WordErrorRate(const std::string& truth, const std::string& read) {
  const std::vector<std::string> t = Words(truth), r = Words(read);
  if (t.empty()) return r.empty() ? 0 : 1;
  return (double)Levenshtein(t, r) / (double)t.size();
}

}  // namespace eng20pages
