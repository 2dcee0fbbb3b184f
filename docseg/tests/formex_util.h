// Helpers of the form extractor's tests: drawing a form page with ImageMagick into packed rows
// (1 = ink, the extractor's format), running the ruled path as the entry point drives it, and
// reading a form back as plain values.
#ifndef DOCSEG_TESTS_FORMEX_UTIL_H
#define DOCSEG_TESTS_FORMEX_UTIL_H

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

#include "FormEx.h"
#include "Image.h"
#include "RecForm.h"
#include "alloc.h"
#include "corpus_pages.h"

struct FormPage {
  int width = 0, height = 0;
  std::vector<unsigned char> bits;  // rows of (width + 7) / 8 bytes
  int bpr() const { return (width + 7) / 8; }
  bool ink(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           (bits[(size_t)y * bpr() + x / 8] & (0x80 >> (x % 8)));
  }
  void set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      bits[(size_t)y * bpr() + x / 8] |= (unsigned char)(0x80 >> (x % 8));
  }
  void fill(int x0, int y0, int x1, int y1) {  // inclusive
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) set(x, y);
  }
};

inline FormPage BlankFormPage(int w, int h) {
  FormPage p;
  p.width = w;
  p.height = h;
  p.bits.assign((size_t)p.bpr() * h, 0);
  return p;
}

// Runs `convert -size WxH xc:white <ops> pbm:-` and reads the P4 result; an empty page on failure.
inline FormPage DrawFormPage(int w, int h, const std::string& ops) {
  FormPage p;
  std::string cmd = "convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:white " +
                    ops + " -threshold 50% pbm:- 2>/dev/null";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return p;
  std::vector<unsigned char> data;
  unsigned char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  pclose(f);
  CorpusPage parsed;
  if (!ParseP4Page(data, &parsed)) return p;
  p.width = parsed.width;
  p.height = parsed.height;
  p.bits = parsed.bits;
  return p;
}

// Several pages drawn at once, one ImageMagick process each.
struct FormDrawingOps {
  int width, height;
  std::string ops;
};

inline std::vector<FormPage> DrawFormPages(const std::vector<FormDrawingOps>& drawings) {
  std::vector<FormPage> pages(drawings.size());
  std::vector<std::thread> workers;
  for (size_t i = 0; i < drawings.size(); ++i)
    workers.emplace_back([&, i] {
      pages[i] = DrawFormPage(drawings[i].width, drawings[i].height, drawings[i].ops);
    });
  for (auto& t : workers) t.join();
  return pages;
}

// The ruled path over a rectangle of the page as the entry point drives it: a zeroed context,
// initial, ListCut, OverflowHandle, end_process. The result's form is freed on 0.
struct RuledResult {
  int result = 0;
  SForm form = {};
  int nHPos = 0, nVPos = 0;
  ~RuledResult() { formex::free_form_rows(&form); }
};

inline void RunRuled(FormPage& page, RuledResult* out, int x0, int y0, int x1, int y1) {
  formex::FormexWork* w = (formex::FormexWork*)docseg_calloc(1, sizeof(formex::FormexWork));
  if (!w) return;
  w->stride = w->rowSize = ((page.width + 31) / 32) * 4;
  formex::CImage img(page.bits.data(), page.width, page.height);
  if (formex::initial(w)) {
    out->result = formex::ListCut(w, x0, y0, x1, y1, &img, &out->form);
    out->nHPos = w->nHPos;
    out->nVPos = w->nVPos;
  }
  if (!out->result) formex::free_form_rows(&out->form);
  formex::OverflowHandle(w);
  formex::end_process(w);
  docseg_free(w);
}

inline void RunRuled(FormPage& page, RuledResult* out) {
  RunRuled(page, out, 0, 0, page.width - 1, page.height - 1);
}

// One cell as its 18 values, for comparisons and messages.
inline std::vector<int> CellValues(const SFormCell& c) {
  const int32_t* v = &c.col0;
  return std::vector<int>(v, v + 18);
}

inline std::vector<std::vector<int>> FormValues(const SForm& f) {
  std::vector<std::vector<int>> all;
  all.push_back({f.rowCount, f.colCount});
  for (int r = 0; r < f.rowCount; ++r)
    for (int k = 0; k < f.cellCounts[r]; ++k) all.push_back(CellValues(f.cells[r][k]));
  return all;
}

inline std::string FormText(const SForm& f) {
  std::string s =
      "rows " + std::to_string(f.rowCount) + " cols " + std::to_string(f.colCount) + "\n";
  for (int r = 0; r < f.rowCount; ++r) {
    for (int k = 0; k < f.cellCounts[r]; ++k) {
      const SFormCell& c = f.cells[r][k];
      char b[200];
      snprintf(b, sizeof b, " [%d,%d-%d,%d %d %d %d %d r%d%d%d%d a%d,%d,%d,%d s%d]", c.col0, c.row0,
               c.col1, c.row1, c.left, c.top, c.right, c.bottom, c.ruledLeft, c.ruledTop,
               c.ruledRight, c.ruledBottom, c.attrLeft, c.attrTop, c.attrRight, c.attrBottom,
               c.cellStart);
      s += b;
    }
    s += "\n";
  }
  return s;
}

#endif
