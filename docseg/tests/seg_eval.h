// Scoring of page segmentations against the corpus truth: recall and precision per kind of area
// at IoU >= 0.5, and Kendall's tau between the truth's reading order of the text blocks and the
// order in which the segmentation gave them. Shared by the corpus test and the benchmark, which
// scores the peer's blocks the same way.
#ifndef DOCSEG_TESTS_SEG_EVAL_H
#define DOCSEG_TESTS_SEG_EVAL_H

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "docseg.h"
#include "rect.h"

namespace segeval {

// Output kinds, as CArea types.
enum Kind { kPicture = 1, kText = 2, kVertical = 3, kTable = 4 };

struct Area {
  CRect box;
  int kind;
};

struct Truth {
  std::vector<CRect> text;      // horizontal text blocks in reading order, headings apart
  std::vector<CRect> headings;
  std::vector<CRect> pictures;
  std::vector<CRect> ruledTables;  // with rules on all four sides (see KeepRuledTables)
  std::vector<CRect> tables;    // ruled and unruled
  std::vector<CRect> vertical;  // vertical text blocks in reading order
  // The lines of each kept text block (same order as text); empty lists where the truth has none.
  std::vector<std::vector<CRect>> lines;
};

inline double IoU(const CRect& a, const CRect& b) {
  const double w = (a.right < b.right ? a.right : b.right) - (a.left > b.left ? a.left : b.left) + 1;
  const double h = (a.bottom < b.bottom ? a.bottom : b.bottom) - (a.top > b.top ? a.top : b.top) + 1;
  if (w <= 0 || h <= 0) return 0;
  const double inter = w * h;
  const double ua = (a.Width() + 1.0) * (a.Height() + 1.0), ub = (b.Width() + 1.0) * (b.Height() + 1.0);
  return inter / (ua + ub - inter);
}

// The share of a's pixels that lie inside b.
inline double Inside(const CRect& a, const CRect& b) {
  const double w = (a.right < b.right ? a.right : b.right) - (a.left > b.left ? a.left : b.left) + 1;
  const double h = (a.bottom < b.bottom ? a.bottom : b.bottom) - (a.top > b.top ? a.top : b.top) + 1;
  if (w <= 0 || h <= 0) return 0;
  return w * h / ((a.Width() + 1.0) * (a.Height() + 1.0));
}

// The truth of a corpus page (NAME.truth). Text blocks are pdftotext's blocks outside figures,
// tables and equations that are not a heading; marks smaller than a sixth of an inch each way
// (footnote marks set apart) are no block of their own.
inline bool ReadTruth(const std::string& path, int dpi, Truth* t) {
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return false;
  std::vector<CRect> blocks, floats;
  std::vector<std::vector<CRect>> blockLines;
  char line[512];
  while (fgets(line, sizeof line, f)) {
    char kind[64], name[64];
    int l, tp, r, b;
    if (line[0] == '#') continue;
    const bool named = sscanf(line, "%63s %63s %d %d %d %d", kind, name, &l, &tp, &r, &b) == 6;
    if (!named && sscanf(line, "%63s %d %d %d %d", kind, &l, &tp, &r, &b) != 5) continue;
    const CRect box(l, tp, r, b);
    if (!strcmp(kind, "block")) {
      blocks.push_back(box);
      blockLines.emplace_back();
    }
    if (!strcmp(kind, "line") && !blockLines.empty()) blockLines.back().push_back(box);
    if (!strcmp(kind, "heading")) t->headings.push_back(box);
    if (!strcmp(kind, "figure")) t->pictures.push_back(box);
    if (!strcmp(kind, "table")) {
      t->tables.push_back(box);
      // Booktabs tables (b1, b2) have only their three horizontal rules; KeepRuledTables checks the
      // others against the page.
      if (named && name[0] != 'b') t->ruledTables.push_back(box);
    }
    if (!strcmp(kind, "figure") || !strcmp(kind, "table") || !strcmp(kind, "equation")) floats.push_back(box);
  }
  fclose(f);
  for (size_t i = 0; i < blocks.size(); i++) {
    const CRect& b = blocks[i];
    bool keep = !(b.Width() < dpi / 6 && b.Height() < dpi / 6);
    for (const CRect& x : floats) keep = keep && Inside(b, x) < 0.5;
    for (const CRect& h : t->headings) keep = keep && IoU(b, h) < 0.5;
    if (keep) {
      t->text.push_back(b);
      t->lines.push_back(blockLines[i]);
    }
  }
  return true;
}

// The longest run of ink along a row (horizontal) or a column of the page within [from, to].
inline int LongestRun(const uint8_t* bits, int lineBytes, int w, int h, bool horizontal, int at, int from, int to) {
  int best = 0, run = 0;
  for (int k = from; k <= to; k++) {
    const int x = horizontal ? k : at, y = horizontal ? at : k;
    const bool ink = x >= 0 && y >= 0 && x < w && y < h && ((bits[(size_t)y * lineBytes + x / 8] >> (7 - x % 8)) & 1);
    run = ink ? run + 1 : 0;
    if (run > best) best = run;
  }
  return best;
}

// Keeps as ruled only the tables framed by rules on all four sides: a rule along most of the top,
// the bottom, the left and the right edge (within 3 pixels) of the truth box.
inline void KeepRuledTables(Truth* t, const uint8_t* bits, int lineBytes, int w, int h) {
  std::vector<CRect> ruled;
  for (const CRect& b : t->ruledTables) {
    auto edge = [&](bool horizontal, int at) {
      int best = 0;
      for (int d = -3; d <= 3; d++) {
        const int r = horizontal ? LongestRun(bits, lineBytes, w, h, true, at + d, b.left - 3, b.right + 3)
                                 : LongestRun(bits, lineBytes, w, h, false, at + d, b.top - 3, b.bottom + 3);
        if (r > best) best = r;
      }
      return best * 5 >= (horizontal ? b.Width() : b.Height()) * 4;
    };
    if (edge(true, b.top) && edge(true, b.bottom) && edge(false, b.left) && edge(false, b.right)) ruled.push_back(b);
  }
  t->ruledTables = ruled;
}

// The box of the ink inside box (box itself when it holds none). pdftotext's boxes run from the
// font's ascent to its descent, while a segmentation's areas are the boxes of their ink: a line
// without descenders, or the first or last line of a block, would otherwise stick out of the area
// that holds it by the font's blank margin.
inline CRect InkBox(const uint8_t* bits, int lineBytes, int w, int h, const CRect& box) {
  const int l = box.left < 0 ? 0 : box.left, r = box.right >= w ? w - 1 : box.right;
  const int t = box.top < 0 ? 0 : box.top, b = box.bottom >= h ? h - 1 : box.bottom;
  CRect ink(r + 1, b + 1, l - 1, t - 1);
  for (int y = t; y <= b; y++) {
    const uint8_t* row = bits + (size_t)y * lineBytes;
    for (int x = l; x <= r; x++) {
      if (!row[x / 8]) {
        x |= 7;
        continue;
      }
      if (!((row[x / 8] >> (7 - x % 8)) & 1)) continue;
      if (x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (y < ink.top) ink.top = y;
      if (y > ink.bottom) ink.bottom = y;
    }
  }
  return ink.left <= ink.right ? ink : box;
}

// The truth's text boxes and lines fitted to their ink (for the figures by area and by line).
inline Truth FittedToInk(const Truth& t, const uint8_t* bits, int lineBytes, int w, int h) {
  Truth f = t;
  for (auto* list : {&f.text, &f.headings, &f.vertical})
    for (CRect& r : *list) r = InkBox(bits, lineBytes, w, h, r);
  for (std::vector<CRect>& block : f.lines)
    for (CRect& r : block) r = InkBox(bits, lineBytes, w, h, r);
  return f;
}

struct KindScore {
  int truth = 0, recalled = 0, outputs = 0, precise = 0;
  void Add(const KindScore& o) {
    truth += o.truth;
    recalled += o.recalled;
    outputs += o.outputs;
    precise += o.precise;
  }
  double Recall() const { return truth ? 100.0 * recalled / truth : 100.0; }
  double Precision() const { return outputs ? 100.0 * precise / outputs : 100.0; }
};

struct Score {
  KindScore text, heading, picture, table, vertical;
  long long concordant = 0, discordant = 0;  // pairs of matched text blocks, in and out of order
  void Add(const Score& o) {
    text.Add(o.text);
    heading.Add(o.heading);
    picture.Add(o.picture);
    table.Add(o.table);
    vertical.Add(o.vertical);
    concordant += o.concordant;
    discordant += o.discordant;
  }
  double Tau() const {
    const long long n = concordant + discordant;
    return n ? (double)(concordant - discordant) / n : 1.0;
  }
};

// The index of the best area of kind at IoU >= 0.5, or -1.
inline int Best(const CRect& truth, const std::vector<Area>& areas, int kind) {
  int best = -1;
  double bestIoU = 0.5;
  for (size_t i = 0; i < areas.size(); i++) {
    if (areas[i].kind != kind) continue;
    const double v = IoU(truth, areas[i].box);
    if (v >= bestIoU) {
      best = (int)i;
      bestIoU = v;
    }
  }
  return best;
}

inline bool MatchesAny(const CRect& box, const std::vector<CRect>& truth) {
  for (const CRect& t : truth)
    if (IoU(box, t) >= 0.5) return true;
  return false;
}

// Recall over the truth boxes, precision over the areas of kind against the truth lists given.
inline KindScore ScoreKind(const std::vector<CRect>& truth, const std::vector<Area>& areas, int kind,
                           std::vector<const std::vector<CRect>*> precisionTruth, std::vector<int>* matched = nullptr) {
  KindScore s;
  for (const CRect& t : truth) {
    const int m = Best(t, areas, kind);
    s.truth++;
    s.recalled += m >= 0;
    if (matched) matched->push_back(m);
  }
  for (const Area& a : areas) {
    if (a.kind != kind) continue;
    s.outputs++;
    bool hit = false;
    for (const std::vector<CRect>* list : precisionTruth) hit = hit || MatchesAny(a.box, *list);
    s.precise += hit;
  }
  return s;
}

inline void Order(const std::vector<int>& matched, Score* s) {
  for (size_t i = 0; i < matched.size(); i++)
    for (size_t j = i + 1; j < matched.size(); j++) {
      if (matched[i] < 0 || matched[j] < 0 || matched[i] == matched[j]) continue;
      (matched[i] < matched[j] ? s->concordant : s->discordant)++;
    }
}

inline Score ScorePage(const Truth& t, const std::vector<Area>& areas) {
  Score s;
  std::vector<int> textOrder, verticalOrder;
  s.text = ScoreKind(t.text, areas, kText, {&t.text, &t.headings}, &textOrder);
  s.heading = ScoreKind(t.headings, areas, kText, {&t.headings});
  s.heading.outputs = s.heading.precise = 0;  // headings are text areas: their precision is the text's
  s.picture = ScoreKind(t.pictures, areas, kPicture, {&t.pictures});
  s.table = ScoreKind(t.ruledTables, areas, kTable, {&t.tables});
  s.vertical = ScoreKind(t.vertical, areas, kVertical, {&t.vertical}, &verticalOrder);
  Order(textOrder, &s);
  Order(verticalOrder, &s);
  return s;
}

// Text by area and by line: the share of the truth's text (blocks, headings and vertical blocks)
// that text areas cover, the share of the text areas that lies on the truth's text, the truth
// lines held for nine tenths of their box by one text area, and the blocks of two lines or more
// whose lines are all held by the same area. Areas are counted in cells of 4 x 4 pixels. On the
// two-column pages pdftotext joins the lines of both columns that share a baseline into one, which
// no area can hold: the line figures understate there.
struct AreaScore {
  double truthArea = 0, outArea = 0, hitArea = 0, heldArea = 0;
  int lines = 0, linesHeld = 0, paragraphs = 0, paragraphsWhole = 0;
  void Add(const AreaScore& o) {
    truthArea += o.truthArea;
    outArea += o.outArea;
    hitArea += o.hitArea;
    heldArea += o.heldArea;
    lines += o.lines;
    linesHeld += o.linesHeld;
    paragraphs += o.paragraphs;
    paragraphsWhole += o.paragraphsWhole;
  }
  double Recall() const { return truthArea ? 100.0 * hitArea / truthArea : 100.0; }
  double Precision() const { return outArea ? 100.0 * hitArea / outArea : 100.0; }
  // The share of the truth's text that some area holds, a table or a picture included.
  double Held() const { return truthArea ? 100.0 * heldArea / truthArea : 100.0; }
};

// The first of the text areas that holds nine tenths of line's box, or -1.
inline int HolderOf(const CRect& line, const std::vector<const Area*>& text) {
  for (size_t k = 0; k < text.size(); k++)
    if (Inside(line, text[k]->box) >= 0.9) return (int)k;
  return -1;
}

inline AreaScore ScoreAreas(const Truth& t, const std::vector<Area>& areas, int width, int height) {
  AreaScore s;
  const int cw = (width + 3) / 4, ch = (height + 3) / 4;
  std::vector<uint8_t> truth((size_t)cw * ch, 0), out((size_t)cw * ch, 0), any((size_t)cw * ch, 0);
  auto mark = [&](std::vector<uint8_t>& m, const CRect& r) {
    for (int y = r.top / 4 < 0 ? 0 : r.top / 4; y <= r.bottom / 4 && y < ch; y++)
      for (int x = r.left / 4 < 0 ? 0 : r.left / 4; x <= r.right / 4 && x < cw; x++) m[(size_t)y * cw + x] = 1;
  };
  for (const auto* list : {&t.text, &t.headings, &t.vertical})
    for (const CRect& r : *list) mark(truth, r);
  std::vector<const Area*> text;
  for (const Area& a : areas) {
    if (a.kind != 0) mark(any, a.box);
    if (a.kind == kText || a.kind == kVertical) {
      mark(out, a.box);
      text.push_back(&a);
    }
  }
  for (size_t i = 0; i < truth.size(); i++) {
    s.heldArea += truth[i] && any[i];
    s.truthArea += truth[i];
    s.outArea += out[i];
    s.hitArea += truth[i] && out[i];
  }
  for (const std::vector<CRect>& block : t.lines) {
    int holder = -2;
    bool whole = block.size() >= 2;
    for (const CRect& line : block) {
      const int held = HolderOf(line, text);
      s.lines++;
      s.linesHeld += held >= 0;
      if (held < 0 || (holder != -2 && held != holder)) whole = false;
      holder = held;
    }
    if (block.size() >= 2) {
      s.paragraphs++;
      s.paragraphsWhole += whole;
    }
  }
  return s;
}

// The blocks of two lines or more that ScoreAreas does not count whole, each line with the text
// area that holds it (by its index in areas), or the area of any kind it lies in most and how much
// of it lies there: where a paragraph was cut apart and into what.
inline void PrintSplitParagraphs(const char* who, const Truth& t, const std::vector<Area>& areas) {
  std::vector<const Area*> text;
  for (const Area& a : areas)
    if (a.kind == kText || a.kind == kVertical) text.push_back(&a);
  for (const std::vector<CRect>& block : t.lines) {
    if (block.size() < 2) continue;
    std::vector<int> held;
    bool whole = true;
    for (const CRect& line : block) {
      const int h = HolderOf(line, text);
      const int k = h >= 0 ? (int)(text[h] - areas.data()) : -1;
      whole = whole && k >= 0 && (held.empty() || k == held.back());
      held.push_back(k);
    }
    if (whole) continue;
    printf("%s: a block of %zu lines is not whole\n", who, block.size());
    for (size_t i = 0; i < block.size(); i++) {
      const CRect& l = block[i];
      printf("    line %d,%d-%d,%d", l.left, l.top, l.right, l.bottom);
      int k = held[i];
      double share = 1;
      if (k < 0) {
        share = 0;
        for (size_t a = 0; a < areas.size(); a++)
          if (Inside(l, areas[a].box) > share) {
            share = Inside(l, areas[a].box);
            k = (int)a;
          }
      }
      if (k < 0) {
        printf(" in no area\n");
        continue;
      }
      const Area& a = areas[k];
      printf(" %s area %d (kind %d, %d,%d-%d,%d)", held[i] >= 0 ? "held by" : "not held, most in", k, a.kind, a.box.left,
             a.box.top, a.box.right, a.box.bottom);
      if (held[i] < 0) printf(" %.0f %%", 100 * share);
      printf("\n");
    }
  }
}

inline void PrintAreas(const char* who, const AreaScore& s) {
  printf("%s\n  text by area: recall %5.1f %%  precision %5.1f %%  held by any area %5.1f %%  lines held %5.1f %% (%d/%d)  paragraphs whole "
         "%5.1f %% (%d/%d)\n",
         who, s.Recall(), s.Precision(), s.Held(), s.lines ? 100.0 * s.linesHeld / s.lines : 100.0, s.linesHeld, s.lines,
         s.paragraphs ? 100.0 * s.paragraphsWhole / s.paragraphs : 100.0, s.paragraphsWhole, s.paragraphs);
}

inline std::vector<Area> AreasOf(const CArea* list) {
  std::vector<Area> out;
  for (const CArea* a = list; a; a = a->next) out.push_back(Area{CRect(a->left, a->top, a->right, a->bottom), a->type});
  return out;
}

inline void Print(const char* who, const Score& s) {
  auto k = [](const char* name, const KindScore& x) {
    printf("  %-9s recall %5.1f %% (%d/%d)  precision %5.1f %% (%d/%d)\n", name, x.Recall(), x.recalled, x.truth,
           x.Precision(), x.precise, x.outputs);
  };
  printf("%s\n", who);
  k("text", s.text);
  k("heading", s.heading);
  k("picture", s.picture);
  k("table", s.table);
  k("vertical", s.vertical);
  printf("  reading order: Kendall tau %.3f over %lld pairs\n", s.Tau(), s.concordant + s.discordant);
}

}  // namespace segeval

#endif
