// The Pinyin pages of the Western engine's evaluation: lines of tone-marked syllables from the Pinyin
// initials and finals, set in the faces that hold every tone letter, read with English alone and with
// English and Pinyin (the Pinyin pass before hand-out off and on), scored on the tone letters.
#ifndef ENG20_EVAL_PINYIN_PAGES_H
#define ENG20_EVAL_PINYIN_PAGES_H

#include <stdio.h>

#include <string>
#include <vector>

#include "eng20_api.h"
#include "page_set.h"

namespace eng20pages {

// About `chars` characters of Pinyin words (one to three syllables, each with a tone mark), paragraphs
// apart every few dozen words, from the seed; UTF-8.
std::string PinyinText(uint32_t seed, int chars);
// 1 when the face's character map holds every tone letter and u-umlaut.
bool FaceHoldsToneLetters(const Face& face);
// The page's truth as Unicode: words joined by one blank, lines too; Pinyin classes as their letters.
std::u32string PinyinTruth(const TestPage& page);
// The engine's reading as Unicode, blanks as in the truth; internal Pinyin classes as their letters and,
// with `marksWritten`, a vowel followed by the Pinyin pass's mark as the tone letter.
std::u32string PinyinReading(const _regioninfo* regions, bool marksWritten);

struct ToneScore {
  long chars = 0, edits = 0;          // truth characters (blanks collapsed) and edit distance
  long tone = 0, toneRight = 0;       // truth tone letters and those read exactly
  long toneBaseOnly = 0;              // read as the right vowel with another or no tone
  long low = 0;                       // output codes below 32 (counted by the caller)
};
// Aligns the reading to the truth (Levenshtein) and adds the counts to `score`.
void ScorePinyin(const std::u32string& truth, const std::u32string& read, ToneScore* score);

// Renders `pages` Pinyin pages per face and size and prints the table of the three readings to `out`;
// 1 when nothing could be rendered or an engine did not start.
int RunPinyinPages(const std::vector<Face>& faces, const std::vector<double>& sizes, int pages, FILE* out);

}  // namespace eng20pages

#endif
