// The C boundary of the suite's ZtResult interfaces: an exported function answers, it never throws.
// C++ only; the libraries over libWexaBase (libWexaSaneUser) guard their exports with it too.
#ifndef ZTNOTHROW_H
#define ZTNOTHROW_H

#include <new>

#include "ZtBaseDef.h"

namespace ztbase {

// Runs `body` (returning a ZtResult) and turns what it throws into ZtResult codes: an allocation that
// failed gives ZTBASE_ERR_OUTOFMEMORY, anything else ZTBASE_ERR_FAIL.
template <typename Body>
ZtResult AnswerWithoutThrowing(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  } catch (...) {
    return ZTBASE_ERR_FAIL;
  }
}

}  // namespace ztbase

#endif
