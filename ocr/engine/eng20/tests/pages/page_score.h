// Scoring of recognised text against a rendered page's truth, as users measure it: the edit distance
// over code-page 1252 characters (and over words) after runs of blanks are collapsed, divided by the
// truth's length.
#ifndef ENG20_PAGE_SCORE_H
#define ENG20_PAGE_SCORE_H

#include <string>
#include <vector>

#include "test_pages.h"

namespace eng20pages {

// The page's text: its words joined by single blanks, its lines by newlines (code page 1252 bytes).
std::string PlainText(const TestPage& page);
// Runs of blanks (spaces, tabs, newlines) become one space; leading and trailing blanks go.
std::string CollapseBlanks(const std::string& text);
// Levenshtein distance over bytes.
int EditDistance(const std::string& a, const std::string& b);
// Character and word error rates of `read` against `truth` (both collapsed first); 0 for two empty texts.
// The words of a text: runs between blanks (space, tab, line ends).
std::vector<std::string> Words(const std::string& text);

double CharErrorRate(const std::string& truth, const std::string& read);
double WordErrorRate(const std::string& truth, const std::string& read);

// Accented letters of code page 1252: the letters above 0x7F that carry a mark (À..ÿ, Š, š, Ž, ž, Ÿ),
// not ß, æ, Æ, œ, Œ, ð, Ð, þ, Þ, which are letters of their own, nor × and ÷.
bool IsAccentedLetter(unsigned char code);
// The accented letters of the truth, and how many of them a least-cost alignment of the collapsed
// texts pairs with the same code in the reading.
struct AccentedCount {
  long letters = 0, exact = 0;
};
AccentedCount AccentedLettersRead(const std::string& truth, const std::string& read);

// A least-cost alignment of two texts: each entry pairs a truth index with a reading index, or one of
// them with -1 (a character dropped or inserted), in text order.
struct AlignedPair {
  int truth, read;
};
std::vector<AlignedPair> AlignChars(const std::string& truth, const std::string& read);

// The differences of a reading, stretch by stretch between the characters the alignment of the
// collapsed texts pairs, by their kind: an accented letter misread (whatever went with it), a space
// put inside a word or lost between two, two letters read as one, digits or one-like strokes
// (1 l I | ! / 7) read as others one for one, a typographic quote or dash misread, and the rest.
struct ErrorKinds {
  long spaceInside = 0, spaceLost = 0, pairAsOne = 0, digitLetter = 0, mark = 0, accent = 0, other = 0;
};
ErrorKinds CountErrorKinds(const std::string& truth, const std::string& read);

}  // namespace eng20pages

#endif
