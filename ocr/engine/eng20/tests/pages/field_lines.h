// The field lines of the Western engine's field kinds: e-mail and web addresses and telephone numbers
// after their labels, as printed and as the engine should hand them back, and their rendering.
#ifndef ENG20_FIELD_LINES_H
#define ENG20_FIELD_LINES_H

#include <string>
#include <vector>

#include "page_set.h"
#include "test_pages.h"

namespace eng20pages {

// Field kinds of the line entry point.
const int kFieldEmail = 1, kFieldDigits = 2, kFieldWeb = 3;

struct FieldLine {
  const char* text;    // as printed, label and all
  const char* expect;  // the field as the engine should hand it back
};

// The lines of one field kind.
const std::vector<FieldLine>& FieldLines(int kind);

// One line at 12 pt and 300 dpi on a strip of 420 x 60 pt in the face.
bool RenderFieldLine(const std::string& text, const Face& face, TestPage* page, std::string* error);

}  // namespace eng20pages

#endif
