// SHA-256 of a byte block, written out as 64 lower-case hex digits; the model report and its test
// identify the committed tables by it.
#ifndef MKMODELS_SHA256_H
#define MKMODELS_SHA256_H

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace mkmodels {

std::string Sha256Hex(const void* data, size_t size);

}  // namespace mkmodels

#endif
