// The field lines of the field kinds and their rendering.
#include "field_lines.h"

namespace eng20pages {

// Supplies sample lines with the field text expected from each, and draws such a line as a small
// page. FieldLines chooses by kind among lists built on the first call, so the returned reference
// stays valid for later calls. An unknown kind gets an empty list, over which a caller's loop
// simply does nothing.
const std::vector<FieldLine>& FieldLines(int kind) {
  static const std::vector<FieldLine> emails = {
      {"E-mail: first.last@example.org", "first.last@example.org"},
      {"E-mail: info@wexascan.com", "info@wexascan.com"},
      {"Mail: support@example.net", "support@example.net"},
      {"E-mail: j.smith@mail.example.com", "j.smith@mail.example.com"},
      {"Contact: sales@example.org", "sales@example.org"},
      {"E-mail: office@company.de", "office@company.de"},
      {"E-mail: anna.berg@example.se", "anna.berg@example.se"},
      {"E-mail: help@scanner.org", "help@scanner.org"},
  };
  static const std::vector<FieldLine> webs = {
      {"Homepage: http://www.example.com/path", "http://www.example.com/path"},
      {"Web: www.wexascan.com", "www.wexascan.com"},
      {"Homepage: http://www.example.org", "http://www.example.org"},
      {"Site: www.example.net/docs", "www.example.net/docs"},
      {"Homepage: http://www.company.de/home", "http://www.company.de/home"},
      {"Web: http://www.scanner.org/help", "http://www.scanner.org/help"},
      {"Internet: www.example.com", "www.example.com"},
      {"Homepage: http://www.office.com", "http://www.office.com"},
  };
  // Expected numbers are bare digits: the label goes and so do the gaps between groups, so "Tel.
  // 0123 456 789" gives "0123456789".
  static const std::vector<FieldLine> numbers = {
      {"Tel. 0123 456 789", "0123456789"},   {"Tel: 0301 2345 6789", "030123456789"},
      {"Fax: 089 765 432", "089765432"},     {"Phone: 0421 369 258", "0421369258"},
      {"Tel. 0711 888 2020", "07118882020"}, {"Tel: 040 1234 5678", "04012345678"},
      {"Fax. 0611 5079 30", "0611507930"},   {"No. 2468 1357", "24681357"},
  };
  static const std::vector<FieldLine> none;
  return kind == kFieldEmail ? emails : kind == kFieldWeb ? webs : kind == kFieldDigits ? numbers : none;
}

// The strip comes to 1750 by 250 pixels, as 420 * 300 / 72 = 1750, with a margin of 50 pixels.
// Failure is left to the caller, through the return value and error.
bool RenderFieldLine(const std::string& text, const Face& face, TestPage* page, std::string* error) {
  RenderOptions o;
  o.fontFile = face.file;
  o.faceIndex = face.index;
  o.pointSize = 12;
  o.dpi = 300;
  o.pageWidthPt = 420;
  o.pageHeightPt = 60;
  o.marginPt = 12;
  return RenderTestPage(text, o, page, error);
}

}  // namespace eng20pages
