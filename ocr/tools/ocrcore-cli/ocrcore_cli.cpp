// ocrcore-cli: binarises a page image with the engine and writes the result as PBM.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "imagebin.h"
#include "page_image.h"

namespace {

int Usage() {
  fprintf(stderr,
          "usage: ocrcore-cli binarise <page.png|pnm|tif> <out.pbm>\n"
          "  binarise  write the engine's 1-bit page (ink black) as PBM\n");
  return 2;
}

int Binarise(const char* in, const char* out) {
  CliPage page;
  std::string error;
  if (!ReadPage(in, &page, &error)) {
    fprintf(stderr, "ocrcore-cli: %s\n", error.c_str());
    return 1;
  }
  uint8_t* bits = nullptr;
  int rc = FbsBtMp2BinFast(nullptr, page.data.data(), page.width, page.height, page.colour, &bits);
  if (rc != 0) {
    fprintf(stderr, "ocrcore-cli: binarisation of %s (%dx%d) failed with %d\n", in, page.width, page.height, rc);
    return 1;
  }
  bool ok = WritePbm(out, bits, page.width, page.height);
  free(bits);
  if (!ok) {
    fprintf(stderr, "ocrcore-cli: cannot write %s\n", out);
    return 1;
  }
  printf("%s: %d x %d binarised into %s\n", in, page.width, page.height, out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "binarise") == 0) return Binarise(argv[2], argv[3]);
  return Usage();
}
