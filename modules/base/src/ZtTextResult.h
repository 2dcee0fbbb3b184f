// Copying a text result into a caller's buffer under the library's size convention.
#ifndef ZTTEXTRESULT_H
#define ZTTEXTRESULT_H

#include <string.h>

#include <string>

#include "ZtBaseDef.h"

namespace ztbase {

// 0 with the text and its terminator copied when they fit `size`; 1 otherwise, `out` untouched.
inline ZtResult CopyTextResult(const std::string& text, ZtChar* out, ZtUInt size) {
  if (text.size() >= size) return ZTBASE_ERR_FAIL;
  memcpy(out, text.c_str(), text.size() + 1);
  return ZTBASE_ERR_OK;
}

}  // namespace ztbase

#endif
