// Field readings on rendered lines: e-mail and web addresses and telephone numbers after their
// labels, set in the test faces at 300 dpi and read through the line entry point with a field kind.
// The floors are the shares the engine reaches today (its letter readings lose most addresses: 'l'
// read as ')', ".n" and "nn" as 'm', "://" as "W"); each miss is printed.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "eng20_engine.h"
#include "page_set.h"
#include "region_text.h"
#include "test_pages.h"

using eng20pages::Face;
using eng20pages::RenderOptions;
using eng20pages::TestPage;

namespace {

struct FieldLine {
  const char* text;    // as printed, label and all
  const char* expect;  // the field as the engine should hand it back
};

// Field kinds of the line entry point.
const int kEmail = 1, kDigits = 2, kWeb = 3;

const FieldLine kEmails[] = {
    {"E-mail: first.last@example.org", "first.last@example.org"},
    {"E-mail: info@wexascan.com", "info@wexascan.com"},
    {"Mail: support@example.net", "support@example.net"},
    {"E-mail: j.smith@mail.example.com", "j.smith@mail.example.com"},
    {"Contact: sales@example.org", "sales@example.org"},
    {"E-mail: office@company.de", "office@company.de"},
    {"E-mail: anna.berg@example.se", "anna.berg@example.se"},
    {"E-mail: help@scanner.org", "help@scanner.org"},
};
const FieldLine kWebs[] = {
    {"Homepage: http://www.example.com/path", "http://www.example.com/path"},
    {"Web: www.wexascan.com", "www.wexascan.com"},
    {"Homepage: http://www.example.org", "http://www.example.org"},
    {"Site: www.example.net/docs", "www.example.net/docs"},
    {"Homepage: http://www.company.de/home", "http://www.company.de/home"},
    {"Web: http://www.scanner.org/help", "http://www.scanner.org/help"},
    {"Internet: www.example.com", "www.example.com"},
    {"Homepage: http://www.office.com", "http://www.office.com"},
};
const FieldLine kNumbers[] = {
    {"Tel. 0123 456 789", "0123456789"}, {"Tel: 0301 2345 6789", "030123456789"}, {"Fax: 089 765 432", "089765432"},
    {"Phone: 0421 369 258", "0421369258"}, {"Tel. 0711 888 2020", "07118882020"}, {"Tel: 040 1234 5678", "04012345678"},
    {"Fax. 0611 5079 30", "0611507930"},  {"No. 2468 1357", "24681357"},
};

TestPage RenderLine(const std::string& text, const Face& face) {
  RenderOptions o;
  o.fontFile = face.file;
  o.faceIndex = face.index;
  o.pointSize = 12;
  o.dpi = 300;
  o.pageWidthPt = 420;
  o.pageHeightPt = 60;
  o.marginPt = 12;
  TestPage page;
  std::string error;
  EXPECT_TRUE(eng20pages::RenderTestPage(text, o, &page, &error)) << error;
  return page;
}

// Every character the line call returned, words joined.
std::string ReadField(TGlobalData* g, TestPage& page, int kind) {
  _recblock block;
  block.box = {(int16_t)page.block.top, (int16_t)page.block.bottom, (int16_t)page.block.left,
               (int16_t)page.block.right};
  block.next = nullptr;
  _regioninfo* r = MV_ENG20_RECOGSPECIAL_ENGSTR(g, page.bits.data(), page.width, page.height, &block, kind);
  std::string s;
  for (const _regioninfo* a = r; a; a = a->next)
    for (const _lineinfo* l = a->lines; l; l = l->next)
      for (const _wordinfo* w = l->words; w; w = w->next)
        for (const _charinfo* c = w->chars; c; c = c->next)
          if (c->count > 0) s += (char)c->code[0];
  MV_ENG20_FREERGNINFO_ENGSTR(r);
  return s;
}

// The share of lines of one kind read exactly, over every test face.
template <size_t N>
double ExactShare(TGlobalData* g, const FieldLine (&lines)[N], int kind) {
  int exact = 0, total = 0;
  for (const Face& face : eng20pages::TestFaces()) {
    for (const FieldLine& line : lines) {
      TestPage page = RenderLine(line.text, face);
      const std::string got = ReadField(g, page, kind);
      ++total;
      if (got == line.expect) ++exact;
      else printf("kind %d %s: \"%s\" read \"%s\"\n", kind, face.name.c_str(), line.expect, got.c_str());
    }
  }
  printf("kind %d: %d of %d lines exact\n", kind, exact, total);
  return total ? (double)exact / total : 0;
}

using Engine = eng20pages::EnglishEngine;

}  // namespace

TEST(Eng20FieldPages, EmailAddressesAfterTheirLabels) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  EXPECT_GE(ExactShare(e.g, kEmails, kEmail), 0.14);
}

TEST(Eng20FieldPages, WebAddressesAfterTheirLabels) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  EXPECT_GE(ExactShare(e.g, kWebs, kWeb), 0.04);
}

TEST(Eng20FieldPages, NumbersAfterTheirLabels) {
  Engine e;
  ASSERT_NE(nullptr, e.g);
  EXPECT_GE(ExactShare(e.g, kNumbers, kDigits), 0.58);
}
