// Shared by the Chinese fuzz targets: a reader of the fuzzer's bytes and an engine with the
// compiled-in Chinese models.
#ifndef FUZZ_CHINESE_COMMON_H
#define FUZZ_CHINESE_COMMON_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "ocr_handle.h"

struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  uint8_t Byte() { return size ? data[at++ % size] : 0; }
  int Int(int limit) { return limit > 0 ? ((Byte() << 8) | Byte()) % limit : 0; }
};

inline tagocrhandle* Engine() {
  static tagocrhandle* engine = [] {
    tagocrhandle* e = (tagocrhandle*)calloc(1, sizeof(tagocrhandle));
    if (e != nullptr) BindChineseTables(e);
    return e;
  }();
  return engine;
}

#endif
