// Entry points of the form-structure extractor: the ruled path first, the unruled path when that
// finds no ruled structure, and the release of a form.
#include "FormStructure.h"

#include <stdint.h>
#include <string.h>

#include "FormEx.h"
#include "Image.h"
#include "RecForm.h"
#include "UnruledForm.h"
#include "alloc.h"

namespace formex {

namespace {

// The unruled path works in 16-bit coordinates.
constexpr int kMaxSide = 32767;

FormexWork* NewWork(int w) {
  FormexWork* ctx = (FormexWork*)docseg_calloc(1, sizeof(FormexWork));
  if (ctx) ctx->stride = ctx->rowSize = ((w + 31) / 32) * 4;
  return ctx;
}

// The ruled path over the inclusive rectangle into a new form; 1 with *form set, else 0 with
// *form null. The context is cleared afterwards.
int RuledPath(FormexWork* ctx, unsigned char* bits, int w, int h, tagRECT r, SForm** form) {
  CImage img(bits, w, h);
  *form = (SForm*)docseg_calloc(1, sizeof(SForm));
  if (!*form) {
    Warn(4);
    return 0;
  }
  int res = ListCut(ctx, r.left, r.top, r.right, r.bottom, &img, *form);
  if (!res) {
    free_form_rows(*form);
    docseg_free(*form);
    *form = nullptr;
  }
  OverflowHandle(ctx);
  return res;
}

}  // namespace

int GetSpecifiedFormStructure(unsigned char* bits, int w, int h, int x, tagRECT* rect,
                              SForm*& form) {
  (void)x;
  if (!bits || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || !rect || rect->left < 0 ||
      rect->top < 0 || rect->right >= w || rect->bottom >= h || rect->left > rect->right ||
      rect->top > rect->bottom) {
    form = nullptr;
    return 0;
  }
  FormexWork* ctx = NewWork(w);
  if (!ctx) {
    Warn(4);
    form = nullptr;
    return 0;
  }
  int r = 0;
  SForm* f = nullptr;
  if (initial(ctx)) r = RuledPath(ctx, bits, w, h, *rect, &f);
  end_process(ctx);
  docseg_free(ctx);
  form = f;
  return r;
}

int GetFormStructureImpl(unsigned char* bits, int w, int h, int x, SForm** form) {
  if (!form) return 0;
  if (!bits || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    *form = nullptr;
    return 0;
  }
  FormexWork* ctx = NewWork(w);
  if (!ctx) {
    Warn(4);
    *form = nullptr;
    return 0;
  }
  int r = 0;
  *form = nullptr;
  if (initial(ctx)) {
    tagRECT page = {0, 0, w - 1, h - 1};
    r = RuledPath(ctx, bits, w, h, page, form);
  }
  end_process(ctx);
  if (!r) {
    // The unruled path erases the partial ruling and may still fail: the caller's image is kept
    // and put back on any failure.
    size_t bytes = (size_t)((w + 7) / 8) * (size_t)h;
    unsigned char* keep = (unsigned char*)docseg_malloc(bytes);
    if (!keep) {
      Warn(4);
    } else {
      memcpy(keep, bits, bytes);
      SForm* f = nullptr;
      if (initial(ctx)) r = GetFormStructure_NL(ctx, bits, w, h, x, f);
      end_process(ctx);
      if (r) {
        *form = f;
      } else {
        memcpy(bits, keep, bytes);
        if (ctx->outOfMemory) Warn(4);
      }
      docseg_free(keep);
    }
  }
  OverflowHandle(ctx);
  docseg_free(ctx);
  return r;
}

void* Mymalloc(MallocDrill& drill, size_t size) {
  ++drill.calls;
  if (drill.calls == drill.failAt || drill.calls == drill.failAt1) return nullptr;
  return docseg_malloc(size);
}

int GetFormStructure1(unsigned char* bits, int w, int h, int x, SForm** form) {
  if (!form) return 0;
  // The failure counts come from a generator of the call's own (a linear congruence), so that
  // the drill neither shares nor moves the process's rand() sequence.
  uint32_t seed = 6128;
  auto draw = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (int)((seed >> 8) % 6128u);
  };
  for (int i = 0; i < 6128; ++i) {
    MallocDrill drill = {0, draw(), draw()};
    (void)drill;
    GetFormStructureImpl(bits, w, h, x, form);
    if (*form) FreeFormStructure(form);
    *form = nullptr;
  }
  return 0;
}

}  // namespace formex

extern "C" int GetFormStructure(unsigned char* bits, int w, int h, int x, SForm** form) {
  try {
    return formex::GetFormStructureImpl(bits, w, h, x, form);
  } catch (...) {
    // Nothing in the extractor throws; a backstop, so that no exception leaves a C interface.
    if (form && *form) FreeFormStructure(form);
    return 0;
  }
}

extern "C" int FreeFormStructure(SForm** form) {
  if (!form || !*form) return 1;
  formex::free_form_rows(*form);
  docseg_free(*form);
  *form = nullptr;
  return 1;
}
