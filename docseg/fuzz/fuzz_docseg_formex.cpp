// Feeds the ruled form path pages of random sides (up to 1,024 x 1,024 pixels), rectangles and
// bytes; checks that a form's cells lie in the grid and that the image is unchanged when no form
// comes out, then, for pages of 1 KiB or less, fails each allocation of one extraction in turn:
// every such run must give 0 with the image as it was, or the same form, and leak nothing.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "FormEx.h"
#include "Image.h"
#include "RecForm.h"
#include "alloc.h"

namespace {

int U16(const uint8_t* p) { return p[0] | (p[1] << 8); }

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// One extraction as the entry point drives it; the form is emptied on 0.
int Run(uint8_t* bits, int w, int h, const int* rect, SForm* form) {
  formex::FormexWork* ctx = (formex::FormexWork*)docseg_calloc(1, sizeof(formex::FormexWork));
  if (!ctx) return 0;
  ctx->stride = ctx->rowSize = ((w + 31) / 32) * 4;
  formex::CImage img(bits, w, h);
  int r = 0;
  if (formex::initial(ctx))
    r = formex::ListCut(ctx, rect[0], rect[1], rect[2], rect[3], &img, form);
  if (!r) formex::free_form_rows(form);
  formex::OverflowHandle(ctx);
  formex::end_process(ctx);
  docseg_free(ctx);
  return r;
}

bool SameForm(const SForm& a, const SForm& b) {
  if (a.rowCount != b.rowCount || a.colCount != b.colCount) return false;
  for (int r = 0; r < a.rowCount; ++r)
    if (a.cellCounts[r] != b.cellCounts[r] ||
        memcmp(a.cells[r], b.cells[r], sizeof(SFormCell) * a.cellCounts[r]) != 0)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  const int w = 1 + U16(data) % 1024, h = 1 + U16(data + 2) % 1024;
  int rect[4] = {U16(data + 4) % (w + 16) - 8, U16(data + 6) % (h + 16) - 8, 0, 0};
  rect[2] = rect[0] + U16(data + 8) % (w + 16);
  rect[3] = rect[1] + U16(data + 10) % (h + 16);
  const size_t bytes = (size_t)((w + 7) / 8) * h;
  uint8_t* page = (uint8_t*)malloc(bytes);
  uint8_t* work = (uint8_t*)malloc(bytes);
  // The page repeats the input's bytes, so that short inputs still draw long rules.
  for (size_t i = 0; i < bytes; ++i) page[i] = size > 12 ? data[12 + i % (size - 12)] : 0;
  memcpy(work, page, bytes);
  SForm form = {};
  docseg_alloc_fail_at(0);
  const int r = Run(work, w, h, rect, &form);
  const long calls = docseg_alloc_count();
  if (!r) Check(memcmp(work, page, bytes) == 0);
  for (int row = 0; r && row < form.rowCount; ++row)
    for (int k = 0; k < form.cellCounts[row]; ++k) {
      const SFormCell& c = form.cells[row][k];
      Check(c.row0 == row && c.row1 == row + 1);
      Check(c.col0 >= 0 && c.col0 < c.col1 && c.col1 <= form.colCount);
      Check(c.left <= c.right && c.top <= c.bottom);
    }
  if (bytes <= 1024 && calls <= 1000) {
    for (long n = 1; n <= calls; ++n) {
      memcpy(work, page, bytes);
      SForm again = {};
      docseg_alloc_fail_at(n);
      int q = Run(work, w, h, rect, &again);
      docseg_alloc_fail_at(0);
      if (q)
        Check(r && SameForm(form, again));
      else
        Check(memcmp(work, page, bytes) == 0);
      formex::free_form_rows(&again);
    }
  }
  formex::free_form_rows(&form);
  free(page);
  free(work);
  return 0;
}
