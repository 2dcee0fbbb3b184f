// The e-mail and web-address field rules over lines of words set in a 20-row face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_rules.h"
#include "word_tables.h"

namespace {

// A line of words: characters 10 columns wide every 12 columns, words 24 columns apart. A '*' after
// a character sets its left-touch flag.
std::vector<std::vector<CharRow>> Line(const std::vector<const char*>& words) {
  std::vector<std::vector<CharRow>> line;
  int x = 0;
  for (const char* w : words) {
    std::vector<CharRow> rows;
    for (int i = 0; w[i]; ++i) {
      if (w[i] == '*') {
        rows.back().flags |= 0x10;
        continue;
      }
      rows.push_back({std::string(1, w[i]), {50}, x, 0, x + 9, 19, 0});
      x += 12;
    }
    line.push_back(rows);
    x += 24;
  }
  return line;
}

std::string Joined(TableRegion& r) {
  std::string out;
  for (TableWord* w : r.words[0]) out += w->Codes();
  return out;
}

TEST(Eng20FieldRules, WebAndMail) {
  const struct {
    const char* name;
    bool web;
    std::vector<const char*> words;
    std::string text;
  } cases[] = {
      {"label and colon, .corn", true, {"Homepage:", "www.example.cor", "n*"}, "www.example.com"},
      {"hccp repaired", true, {"hccp://www.example.com/path"}, "http://www.example.com/path"},
      {"capital C: the repair fails", true, {"hCcp://www.example.com"}, "hctp://www.example.com"},
      {"text before the protocol", true, {"Homepage:", "http://x.org"}, "http://x.org"},
      {"label without a colon", true, {"Website", "x.example.org"}, "x.example.org"},
      {"five characters stay", true, {"AB:cd"}, "AB:cd"},
      {"mail label and colon", false, {"E-mail:", "first.last@example.org"}, "first.last@example.org"},
      {"colon standing clear", false, {"Mail", ":", "a.b@c.org"}, "a.b@c.org"},
      {"label up to the first wide gap", false, {"emailto", "a.b@c.org"}, "a.b@c.org"},
      {"comma and copyright sign", false, {"a,b\xA9x.org"}, "a.b@x.org"},
      {"an address alone", false, {"Mail@x.org"}, "mail@x.org"},
      // A label word inside the address is part of the address.
      {"label word after the at sign", false, {"info@mail.example.com"}, "info@mail.example.com"},
      {"label word after a long local part", false, {"firstname.lastname@mail.org"}, "firstname.lastname@mail.org"},
      {"label word ending the local part", false, {"john.email@x.org"}, "john.email@x.org"},
      {"label word inside a web address", true, {"www.webshop.de"}, "www.webshop.de"},
      {"label word as a later word", true, {"My", "homepage", "www.x.org"}, "www.x.org"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableEngine e;
    TableRegion r({Line(c.words)});
    if (c.web) PostProc_WWWField(&r.lines[0], e.g);
    else PostProc_EmailField(&r.lines[0], e.g);
    EXPECT_EQ(c.text, Joined(r));
    for (TableWord* w : r.words[0]) EXPECT_EQ((int)w->Codes().size(), w->word.charCount);
  }
}

// A colon that touches the label's last letter cuts nothing by itself; the label is still cut through
// it, also when the address's at sign lies in the first half of the line.
TEST(Eng20FieldRules, LabelBeforeATouchingColon) {
  TableEngine e;
  auto line = Line({"Mail:ab@cdefgh.org"});
  line[0][4].left = line[0][3].right + 1;
  TableRegion r({line});
  PostProc_EmailField(&r.lines[0], e.g);
  EXPECT_EQ("ab@cdefgh.org", Joined(r));
}

TEST(Eng20FieldRules, NarrowGapsJoinWords) {
  TableEngine e;
  auto line = Line({"Homepage:", "www.a", "b.org"});
  for (auto& row : line[2]) {
    row.left -= 10;
    row.right -= 10;
  }
  TableRegion r({line});
  r.words[0][1]->word.spaceCount = 2;
  r.words[0][2]->word.spaceCount = 2;
  PostProc_WWWField(&r.lines[0], e.g);
  EXPECT_EQ(2, r.words[0][1]->word.spaceCount);  // 24 columns: more than twice the letter width
  EXPECT_EQ(0, r.words[0][2]->word.spaceCount);  // 14 columns
}

}  // namespace
