// Runs the body of an exported function so that no C++ exception crosses the C interface.
#ifndef WEXADRIVER_GUARDED_CALL_H
#define WEXADRIVER_GUARDED_CALL_H

#include <cstdint>
#include <new>

#include "zt_scanner.h"

namespace wexadriver {

template <typename F>
uint32_t guarded(F&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ZT_SCANNER_INSUFFICIENT_MEMORY;
  } catch (...) {
    return ZT_SCANNER_IO_ERROR_269;
  }
}

}  // namespace wexadriver

#endif
