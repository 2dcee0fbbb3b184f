// Fuzzes the base64 decoder: the reported size must bound what is written, and encoding the
// decoded bytes and decoding again must give them back.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "ZtBase64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  ZtUInt need = 0;
  if (ZtBase_Base64Decode(data, static_cast<ZtUInt>(size), nullptr, &need) != ZTBASE_ERR_OK) abort();
  // An exactly sized heap block lets AddressSanitizer catch any write past the reported size.
  std::vector<ZtByte> out(need ? need : 1);
  ZtUInt got = 0;
  if (ZtBase_Base64Decode(data, static_cast<ZtUInt>(size), out.data(), &got) != ZTBASE_ERR_OK || got != need)
    abort();
  if (got == 0) return 0;
  ZtUInt encSize = 0;
  ZtBase_Base64Encode(out.data(), got, nullptr, &encSize);
  std::vector<ZtByte> enc(encSize);
  ZtBase_Base64Encode(out.data(), got, enc.data(), nullptr);
  std::vector<ZtByte> back(got);
  ZtUInt backSize = 0;
  ZtBase_Base64Decode(enc.data(), encSize, back.data(), &backSize);
  if (backSize != got || memcmp(back.data(), out.data(), got) != 0) abort();
  return 0;
}
