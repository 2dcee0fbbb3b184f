// The Pinyin pages of the Western engine's evaluation: the syllable text, the face check, the Unicode
// truth and reading, the tone-letter score and the table of the three readings.
#include "pinyin_pages.h"

#include <stdlib.h>

#include <algorithm>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "eng20_engine.h"

namespace eng20pages {

namespace {

// Measures how well the engine reads tone-marked Pinyin, from generated text to a printed table.
// Seeded random syllables become UTF-8 text, which is rendered to a page that keeps its own truth.
// Three engine set-ups read that page, and truth and reading are both turned into plain Unicode
// strings before an edit-distance alignment scores them. The small helpers share one numbering:
// vowel 0 to 5 with u-umlaut last, tone 0 to 3. Counts are summed per face and size, then over
// each engine's table.
const char32_t kUmlaut = 0xFC;
const char kVowels[] = "aoeiu";       // order of the engine's Pinyin classes; u-umlaut is written v
const char kToneMarks[] = "-/^`";     // the marks the Pinyin pass writes, first to fourth tone

// The tone letter of vowel v (0-5, u-umlaut last) in tone t (0-3).
char32_t Toned(int v, int t) { return PinyinLetter(v < 5 ? 4 * v + t : 26 + t); }

// Vowel index (0-5) and tone (0-3) of a tone letter; false for any other character.
bool ToneOf(char32_t c, int* vowel, int* tone) {
  // Classes 0 to 19 run vowel by vowel with four tones each, 26 to 29 are u-umlaut. Class 13 gives
  // vowel 13 / 4 = 3 (i) and tone 13 % 4 = 1, the second tone; class 27 gives vowel 5, tone 1.
  const int cls = PinyinClass(c);
  if (cls >= 20 && (cls < 26 || cls > 29)) return false;
  *vowel = cls < 20 ? cls / 4 : 5;
  *tone = cls < 20 ? cls % 4 : cls - 26;
  return true;
}

// The letter of an output or truth code: internal Pinyin classes as their letters, others as Latin-1.
char32_t Letter(uint16_t code) {
  const char32_t letter = PinyinLetter(code);
  return letter ? letter : code;
}

int VowelIndex(char32_t c) {
  if (c == 'v') return 5;
  for (int v = 0; v < 5; ++v)
    if ((char32_t)kVowels[v] == c) return v;
  return -1;
}

int ToneMark(char32_t c) {
  for (int t = 0; t < 4; ++t)
    if ((char32_t)kToneMarks[t] == c) return t;
  return -1;
}

// The vowel a tone letter, u-umlaut or plain vowel stands for (-1 for none).
int BaseVowel(char32_t c) {
  int v, t;
  if (ToneOf(c, &v, &t)) return v;
  if (c == kUmlaut) return 5;
  return VowelIndex(c);
}

void AppendUtf8(std::string* s, char32_t c) {
  if (c < 0x80) {
    *s += (char)c;
  } else if (c < 0x800) {
    *s += (char)(0xC0 | (c >> 6));
    *s += (char)(0x80 | (c & 0x3F));
  } else {
    *s += (char)(0xE0 | (c >> 12));
    *s += (char)(0x80 | ((c >> 6) & 0x3F));
    *s += (char)(0x80 | (c & 0x3F));
  }
}

// Xorshift generator: the same seed gives the same text on every run. A zero state would stay zero
// for good, and the + 7 keeps seed 0 away from it.
struct Random {
  uint64_t s;
  explicit Random(uint32_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 7) {}
  uint32_t Next(uint32_t n) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return (uint32_t)(s % n);
  }
};

// A syllable from an initial and a final the initial takes; the tone goes on a or e, on the o of ou, else on
// the last vowel. After j, q, x the u-umlaut is written u.
std::u32string Syllable(Random& r, bool first) {
  static const std::vector<std::string> kPlain = {"a", "o", "e", "ai", "ei", "ao", "ou", "an", "en", "ang", "eng", "ong", "u"};
  static const std::vector<std::string> kFrontI = {"i", "ia", "ie", "iao", "iu", "ian", "in", "iang", "ing", "iong"};
  static const std::vector<std::string> kRoundU = {"ua", "uo", "uai", "ui", "uan", "un", "uang"};
  static const std::vector<std::pair<std::string, int>> kInitials = {
      // 1: plain finals, 2: and front i, 4: and round u, 8: u-umlaut finals, 16: front i and written-u umlaut
      {"b", 3}, {"p", 3}, {"m", 3}, {"f", 1}, {"d", 7}, {"t", 7}, {"n", 15}, {"l", 15}, {"g", 5}, {"k", 5},
      {"h", 5}, {"j", 16}, {"q", 16}, {"x", 16}, {"zh", 5}, {"ch", 5}, {"sh", 5}, {"r", 5}, {"z", 5}, {"c", 5},
      {"s", 5}, {"y", 1}, {"w", 1}, {"", 1}};
  // The empty initial must stay last in kInitials, since dropping the last entry is what keeps it
  // out of later syllables.
  const size_t n = first ? kInitials.size() : kInitials.size() - 1;  // no bare vowel inside a word
  const std::pair<std::string, int>& init = kInitials[r.Next((uint32_t)n)];
  std::vector<std::string> finals;
  if (init.second & 1) finals.insert(finals.end(), kPlain.begin(), kPlain.end());
  if (init.second & (2 | 16)) finals.insert(finals.end(), kFrontI.begin(), kFrontI.end());
  if (init.second & 4) finals.insert(finals.end(), kRoundU.begin(), kRoundU.end());
  // The literal is split before the e because a hex escape takes in every hex digit that follows,
  // and e is one.
  if (init.second & 8) finals.insert(finals.end(), {"\xC3\xBC", "\xC3\xBC" "e"});
  if (init.second & 16) finals.insert(finals.end(), {"u", "ue", "uan", "un"});
  std::u32string s;
  for (char c : init.first) s += (char32_t)c;
  const std::string& f = finals[r.Next((uint32_t)finals.size())];
  for (size_t k = 0; k < f.size(); ++k) {
    if ((unsigned char)f[k] == 0xC3) {
      s += kUmlaut;
      ++k;
    } else {
      s += (char32_t)f[k];
    }
  }
  // jiao takes the tone on its a (index 2), dou on its o, gui on its last vowel, the i.
  size_t at = std::u32string::npos;
  for (size_t k = 0; k < s.size(); ++k)
    if (s[k] == 'a' || s[k] == 'e') {
      at = k;
      break;
    }
  if (at == std::u32string::npos) {
    const size_t ou = s.find(U"ou");
    if (ou != std::u32string::npos) at = ou;
  }
  if (at == std::u32string::npos)
    for (size_t k = 0; k < s.size(); ++k)
      if (BaseVowel(s[k]) >= 0) at = k;
  // Each final holds a vowel, so each syllable gets exactly one tone. This is the third draw,
  // after initial and final; adding or reordering draws changes the text a seed gives.
  if (at != std::u32string::npos) s[at] = Toned(BaseVowel(s[at]), (int)r.Next(4));
  return s;
}

long LowCodes(const _regioninfo* regions) {
  long n = 0;
  for (const _regioninfo* r = regions; r; r = r->next)
    for (const _lineinfo* l = r->lines; l; l = l->next)
      for (const _wordinfo* w = l->words; w; w = w->next)
        for (const _charinfo* c = w->chars; c; c = c->next) n += c->count > 0 && c->code[0] < 32;
  return n;
}

}  // namespace

std::string PinyinText(uint32_t seed, int chars) {
  Random r(seed);
  std::string out;
  int words = 0;
  // The limit is in bytes of UTF-8 and a tone letter takes two, so the text holds fewer characters
  // than `chars`; the last word may run past the limit.
  while ((int)out.size() < chars) {
    const int syllables = 1 + (int)r.Next(3);
    for (int k = 0; k < syllables; ++k)
      for (char32_t c : Syllable(r, k == 0)) AppendUtf8(&out, c);
    if (++words % (30 + (int)r.Next(30)) == 0) out += '\n';
    else out += ' ';
  }
  return out;
}

bool FaceHoldsToneLetters(const Face& face) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face f;
  bool all = false;
  if (!FT_New_Face(lib, face.file.c_str(), face.index, &f)) {
    // Glyph index 0 means the character is missing. Plain u-umlaut is needed too, as the final
    // u-umlaut + e carries its tone on the e.
    all = FT_Get_Char_Index(f, kUmlaut) != 0;
    for (int v = 0; v < 6; ++v)
      for (int t = 0; t < 4; ++t) all = all && FT_Get_Char_Index(f, Toned(v, t)) != 0;
    FT_Done_Face(f);
  }
  FT_Done_FreeType(lib);
  return all;
}

std::u32string PinyinTruth(const TestPage& page) {
  std::u32string s;
  for (const TruthLine& l : page.lines)
    for (const TruthWord& w : l.words) {
      if (!s.empty()) s += ' ';
      for (const TruthChar& c : w.chars) s += Letter(c.code);
    }
  return s;
}

std::u32string PinyinReading(const _regioninfo* regions, bool marksWritten) {
  std::u32string s;
  for (const _regioninfo* r = regions; r; r = r->next)
    for (const _lineinfo* l = r->lines; l; l = l->next)
      for (const _wordinfo* w = l->words; w; w = w->next) {
        if (!s.empty()) s += ' ';
        for (const _charinfo* c = w->chars; c; c = c->next) {
          // A character without candidates reads as '~', so it costs an edit instead of vanishing
          // from the score.
          const char32_t letter = c->count > 0 ? Letter(c->code[0]) : U'~';
          const _charinfo* n = c->next;
          // A mark is looked for only inside the same word, and stays 0 when marks are not
          // written. The joining below relies on PinyinText putting none of the four marks, nor a
          // colon, into its text.
          const char32_t mark = marksWritten && n && n->count > 0 ? n->code[0] : 0;
          const int v = VowelIndex(letter);
          // 'a' then '^' becomes vowel 0 in tone 2, one letter; 'v' then '-' becomes u-umlaut in
          // the first tone. Moving c onto the mark lets the loop step past it.
          if (v >= 0 && ToneMark(mark) >= 0) {
            s += Toned(v, ToneMark(mark));
            c = n;
          } else if (letter == 'u' && mark == ':') {
            s += kUmlaut;
            c = n;
          } else {
            s += letter;
          }
        }
      }
  return s;
}

void ScorePinyin(const std::u32string& truth, const std::u32string& read, ToneScore* score) {
  // Distances are kept in 16 bits, so both strings must stay below 65536 characters; memory grows
  // with their product, about 24 MB for 3500 by 3500.
  const size_t n = truth.size(), m = read.size();
  // Full table for the trace back; a page is a few thousand characters.
  std::vector<uint16_t> d((n + 1) * (m + 1));
  auto at = [&](size_t i, size_t j) -> uint16_t& { return d[i * (m + 1) + j]; };
  for (size_t j = 0; j <= m; ++j) at(0, j) = (uint16_t)j;
  for (size_t i = 1; i <= n; ++i) {
    at(i, 0) = (uint16_t)i;
    for (size_t j = 1; j <= m; ++j)
      at(i, j) = std::min({(uint16_t)(at(i - 1, j) + 1), (uint16_t)(at(i, j - 1) + 1),
                           (uint16_t)(at(i - 1, j - 1) + (truth[i - 1] == read[j - 1] ? 0 : 1))});
  }
  score->chars += (long)n;
  score->edits += at(n, m);
  size_t i = n, j = m;
  // Ends once the truth is used up: read characters left over match no truth letter, and their
  // edits are already in the distance.
  while (i > 0) {
    int v, t;
    const bool tone = ToneOf(truth[i - 1], &v, &t);
    // The diagonal step is tried first, so where costs tie a tone letter is paired with a read
    // letter rather than counted as left out.
    if (j > 0 && at(i, j) == at(i - 1, j - 1) + (truth[i - 1] == read[j - 1] ? 0 : 1)) {
      // For a truth a in the third tone, a plain a or an a in another tone counts as base only,
      // while an o raises just `tone`.
      if (tone) {
        ++score->tone;
        if (truth[i - 1] == read[j - 1]) ++score->toneRight;
        else if (BaseVowel(read[j - 1]) == v) ++score->toneBaseOnly;
      }
      --i;
      --j;
    } else if (j > 0 && at(i, j) == at(i, j - 1) + 1) {
      --j;
    } else {
      // A truth letter with no partner in the reading still counts as a tone letter, but neither
      // as right nor as base only.
      score->tone += tone;
      --i;
    }
  }
}

int RunPinyinPages(const std::vector<Face>& faces, const std::vector<double>& sizes, int pages, FILE* out) {
  // English alone; English and Pinyin with the tone classes handed out as they are; and as shipped.
  const char* names[3] = {"English", "Pinyin, pass off", "Pinyin, pass on"};
  TGlobalData* engines[3] = {nullptr, nullptr, nullptr};
  const ENG20LangList english = {{0, 0, 0}, 0}, pinyin = {{ENG20_LANG_PINYIN, 0, 0}, 1};
  for (int k = 0; k < 3; ++k)
    if (MV_ENG20_Init(&engines[k], k ? pinyin : english) != 0) {
      fprintf(stderr, "eng20_eval: the Western engine did not start\n");
      for (TGlobalData* e : engines) MV_ENG20_Term(e);
      return 1;
    }
  // Engines 1 and 2 are started alike and differ only in this flag, so a gap between their tables
  // comes from the Pinyin pass.
  engines[1]->pinyinPassOff = 1;
  std::vector<std::pair<std::string, ToneScore>> rows[3];
  int rendered = 0;
  for (const Face& face : faces) {
    if (!FaceHoldsToneLetters(face)) {
      fprintf(stderr, "eng20_eval: %s lacks a tone letter, left out\n", face.name.c_str());
      continue;
    }
    for (double size : sizes) {
      char key[64];
      snprintf(key, sizeof key, "%-18s %4.0f", face.name.c_str(), size);
      ToneScore scores[3];
      int n = 0;
      for (int p = 0; p < pages; ++p) {
        RenderOptions o = SetPageOptions(face, size, 1 + p);
        o.languages = {"en", "pinyin"};
        TestPage page;
        std::string error;
        // The text depends on the page number alone, so every face and size is read on the same
        // words and the rows can be compared.
        if (!RenderTestPage(PinyinText(101 + p, 3500), o, &page, &error)) {
          fprintf(stderr, "eng20_eval: %s: %s\n", face.name.c_str(), error.c_str());
          continue;
        }
        ++n;
        const std::u32string truth = PinyinTruth(page);
        for (int k = 0; k < 3; ++k) {
          std::vector<uint8_t> bits = page.bits;
          _recblock block;
          block.box = {(int16_t)page.block.top, (int16_t)page.block.bottom, (int16_t)page.block.left,
                       (int16_t)page.block.right};
          block.next = nullptr;
          _regioninfo* regions =
              MV_ENG20_RECOGIMG_ENGSTR(engines[k], bits.data(), page.width, page.height, &block, nullptr, nullptr);
          // Marks are joined only for engine 2, whose pass writes them. Score and low codes must
          // both be taken before the regions are freed.
          ScorePinyin(truth, PinyinReading(regions, k == 2), &scores[k]);
          scores[k].low += LowCodes(regions);
          MV_ENG20_FREERGNINFO_ENGSTR(regions);
        }
        fprintf(stderr, "pinyin %s %.0f pt page %d\n", face.name.c_str(), size, p + 1);
      }
      if (!n) continue;
      rendered += n;
      for (int k = 0; k < 3; ++k) rows[k].push_back({std::string(key) + " " + std::to_string(n), scores[k]});
    }
  }
  fprintf(out,
          "# Pinyin pages: tone-marked syllables of the Pinyin initials and finals, A4 at 300 dpi in the faces that\n"
          "# hold every tone letter, read by ENG20 with English alone and with English and Pinyin (112), the\n"
          "# Pinyin pass before hand-out off (internal classes) and on (letter and mark). Readings scored as\n"
          "# Unicode: tone error = truth tone letters not read exactly, tone lost = read as the right vowel\n"
          "# with another or no tone; low = output codes below 32.\n");
  for (int k = 0; k < 3; ++k) {
    fprintf(out, "# %s\n# face               pt pages    CER %%  tone letters  tone error %%  tone lost %%    low\n",
            names[k]);
    ToneScore all;
    for (const auto& row : rows[k]) {
      const ToneScore& s = row.second;
      fprintf(out, "%s %8.2f %13ld %13.2f %12.2f %6ld\n", row.first.c_str(), s.chars ? 100.0 * s.edits / s.chars : 0.0,
              s.tone, s.tone ? 100.0 * (s.tone - s.toneRight) / s.tone : 0.0,
              s.tone ? 100.0 * s.toneBaseOnly / s.tone : 0.0, s.low);
      // The closing line is worked out from summed counts, not from the mean of the rows: 1 edit
      // in 100 characters and 9 in 300 give 2.5 %, not 2 %.
      all.chars += s.chars;
      all.edits += s.edits;
      all.tone += s.tone;
      all.toneRight += s.toneRight;
      all.toneBaseOnly += s.toneBaseOnly;
      all.low += s.low;
    }
    fprintf(out, "# all: CER %.2f %%, tone error %.2f %%, tone lost %.2f %%, %ld codes below 32\n",
            all.chars ? 100.0 * all.edits / all.chars : 0.0, all.tone ? 100.0 * (all.tone - all.toneRight) / all.tone : 0.0,
            all.tone ? 100.0 * all.toneBaseOnly / all.tone : 0.0, all.low);
  }
  for (TGlobalData* e : engines) MV_ENG20_Term(e);
  return rendered ? 0 : 1;
}

}  // namespace eng20pages
