// Driver-wide state: the device catalogue, open-device lookup, callback and the SANE front-end names.
#ifndef WEXADRIVER_DRIVER_CONTEXT_H
#define WEXADRIVER_DRIVER_CONTEXT_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim_device.h"
#include "zt_scanner.h"

namespace wexadriver {

class DriverContext {
 public:
  static DriverContext& get();

  uint32_t set_sane_info(const char* backend, const char* version);
  uint32_t initialize(zt_scanner_callback callback, void* param);
  uint32_t uninitialize();
  uint32_t enumerate(zt_scanner_device_record* records, int* count);
  uint32_t open(zt_scanner_handle* out, const char* name, const char* user, const char* password, char* resource);
  uint32_t close(zt_scanner_handle handle);

  // The open device behind a handle, or null; a handle is only compared, never dereferenced,
  // until it is found among the catalogue's devices.
  std::shared_ptr<SimDevice> find_open(zt_scanner_handle handle);

  // Closes everything and forgets the catalogue (reloaded on next use).
  void reset();

 private:
  void ensure_loaded();  // under lock_
  void close_all();      // under lock_

  std::mutex lock_;
  bool loaded_ = false;
  std::vector<std::shared_ptr<SimDevice>> devices_;
};

}  // namespace wexadriver

#endif
