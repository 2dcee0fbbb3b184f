// Words built from character tables, and a bare engine record for the rule tests.
#include "word_tables.h"

#include <stdlib.h>

#include "segdata.h"

// Turns rows of character data into the engine's linked records in two forms that differ in who
// owns the memory. TableWord callocs one record per row, chains them and frees the chain itself;
// TableRegion links such words in place, with its line records held in a vector. NewRegion builds
// each word through a temporary TableWord, then takes over its character chain, so the list it
// returns stands alone. Both forms can be flattened to text for comparison, with '?' for a
// character that has no candidate.
TableWord::TableWord(const std::vector<CharRow>& rows) {
  _charinfo** tail = &word.chars;
  for (const CharRow& r : rows) {
    _charinfo* c = (_charinfo*)calloc(1, sizeof(_charinfo));
    c->count = (int16_t)(r.codes.size() > 10 ? 10 : r.codes.size());
    int last = 50;
    for (int k = 0; k < c->count; ++k) {
      // Going through uint8_t keeps a byte such as 0x94 from being sign-extended to 0xFF94 where
      // char is signed.
      c->code[k] = (uint8_t)r.codes[k];
      if (k < (int)r.dists.size()) last = r.dists[k];
      c->dist[k] = (uint16_t)last;
    }
    c->box.left = (int16_t)r.left;
    c->box.top = (int16_t)r.top;
    c->box.right = (int16_t)r.right;
    c->box.bottom = (int16_t)r.bottom;
    c->flags = r.flags;
    *tail = c;
    tail = &c->next;
    ++word.charCount;
  }
  if (!rows.empty()) {
    // Starts from a real character box, since a zeroed one would hold left and top at 0.
    word.box = word.chars->box;
    for (_charinfo* c = word.chars; c; c = c->next) {
      if (c->box.left < word.box.left) word.box.left = c->box.left;
      if (c->box.top < word.box.top) word.box.top = c->box.top;
      if (c->box.right > word.box.right) word.box.right = c->box.right;
      if (c->box.bottom > word.box.bottom) word.box.bottom = c->box.bottom;
    }
  }
}

TableWord::~TableWord() {
  for (_charinfo* c = word.chars; c;) {
    _charinfo* next = c->next;
    free(c);
    c = next;
  }
}

_charinfo* TableWord::At(int i) {
  _charinfo* c = word.chars;
  while (c && i-- > 0) c = c->next;
  return c;
}

std::string TableWord::Codes() {
  std::string s;
  for (_charinfo* c = word.chars; c; c = c->next) s += c->count > 0 ? (char)c->code[0] : '?';
  return s;
}

TableRegion::TableRegion(const std::vector<std::vector<std::vector<CharRow>>>& text) {
  // Sized once up front because region.lines and the next links point into this vector; growing it
  // later would leave them dangling.
  lines.resize(text.size());
  for (size_t l = 0; l < text.size(); ++l) {
    words.emplace_back();
    for (auto& rows : text[l]) words[l].push_back(new TableWord(rows));
    for (size_t i = 0; i < words[l].size(); ++i)
      words[l][i]->word.next = i + 1 < words[l].size() ? &words[l][i + 1]->word : nullptr;
    lines[l] = {};
    lines[l].wordCount = (int16_t)words[l].size();
    lines[l].words = words[l].empty() ? nullptr : &words[l][0]->word;
    lines[l].next = l + 1 < text.size() ? &lines[l + 1] : nullptr;
  }
  region.lines = lines.empty() ? nullptr : &lines[0];
  region.lineCount = (int16_t)lines.size();
}

TableRegion::~TableRegion() {
  for (auto& l : words)
    for (TableWord* w : l) delete w;
}

std::string TableRegion::Text() {
  std::string out;
  for (auto& l : words) {
    for (TableWord* w : l) out += w->Codes() + " ";
    out += "|";
  }
  return out;
}

namespace {

// The first box is copied, not merged, because the calloc'd target is all zeros and would pull top
// and left to 0.
void Widen(_engrect& box, const _engrect& by, bool first) {
  if (first) {
    box = by;
    return;
  }
  if (by.top < box.top) box.top = by.top;
  if (by.bottom > box.bottom) box.bottom = by.bottom;
  if (by.left < box.left) box.left = by.left;
  if (by.right > box.right) box.right = by.right;
}

}  // namespace

_regioninfo* NewRegion(const std::vector<std::vector<std::vector<CharRow>>>& text, int regionLeft) {
  _regioninfo* r = (_regioninfo*)calloc(1, sizeof(_regioninfo));
  _lineinfo** lineTail = &r->lines;
  for (const auto& lineRows : text) {
    _lineinfo* l = (_lineinfo*)calloc(1, sizeof(_lineinfo));
    _wordinfo** wordTail = &l->words;
    for (const auto& rows : lineRows) {
      // This temporary frees its chain at the end of each pass, so the chain must be detached
      // before then.
      TableWord table(rows);
      _wordinfo* w = (_wordinfo*)calloc(1, sizeof(_wordinfo));
      *w = table.word;
      w->next = nullptr;
      table.word.chars = nullptr;  // the characters move to the new word
      Widen(l->box, w->box, l->wordCount == 0);
      *wordTail = w;
      wordTail = &w->next;
      l->wordCount++;
    }
    Widen(r->box, l->box, r->lineCount == 0);
    *lineTail = l;
    lineTail = &l->next;
    r->lineCount++;
  }
  // Replaces the left edge gathered from the lines: with the default of 0, text starting at column
  // 30 still gives a region starting at 0.
  r->box.left = (int16_t)regionLeft;
  return r;
}

std::string RegionText(const _regioninfo* regions) {
  std::string out;
  for (const _regioninfo* r = regions; r; r = r->next)
    for (const _lineinfo* l = r->lines; l; l = l->next) {
      for (const _wordinfo* w = l->words; w; w = w->next) {
        for (const _charinfo* c = w->chars; c; c = c->next) out += c->count > 0 ? (char)c->code[0] : '?';
        out += " ";
      }
      out += "|";
    }
  return out;
}

// If the allocation fails, g stays null and the tables are not filled.
TableEngine::TableEngine() : g((TGlobalData*)calloc(1, sizeof(TGlobalData))) {
  if (g) FillChar_Sector(g);
}

TableEngine::~TableEngine() { free(g); }
