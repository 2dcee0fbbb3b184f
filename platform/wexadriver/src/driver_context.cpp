// Driver-wide state: loading the catalogue, listing and opening devices, initialise and uninitialise.
#include "driver_context.h"

#include <cstring>

#include "event_thread.h"
#include "text_log.h"

namespace wexadriver {

// Keeps the one process-wide list of simulated devices and answers the driver's calls on it:
// listing, opening, closing, starting and stopping. The list is loaded on first need and the same
// SimDevice objects stay until reset(), so a handle given out by open() can later be matched by
// find_open(). lock_ guards the list and the loaded flag, while the event thread has a lock of its
// own and is started and stopped after lock_ is released.
DriverContext& DriverContext::get() {
  static DriverContext context;
  return context;
}

void DriverContext::ensure_loaded() {
  if (loaded_) return;
  std::string error;
  std::vector<DeviceProfile> profiles = load_catalogue(error);
  // A load error is just logged; whatever profiles came back, even none, become the list and are
  // not loaded again before reset().
  if (!error.empty()) driver_log().add("catalogue: " + error);
  devices_.clear();
  for (DeviceProfile& p : profiles) devices_.push_back(std::make_shared<SimDevice>(std::move(p)));
  driver_log().add("catalogue: " + std::to_string(devices_.size()) + " device(s)");
  loaded_ = true;
}

void DriverContext::close_all() {
  for (auto& d : devices_)
    if (d->is_open()) d->close();
}

uint32_t DriverContext::set_sane_info(const char* backend, const char* version) {
  driver_log().add(std::string("front end ") + (backend ? backend : "(none)") + " " + (version ? version : ""));
  return ZT_SCANNER_OK;
}

uint32_t DriverContext::initialize(zt_scanner_callback callback, void* param) {
  {
    std::lock_guard<std::mutex> g(lock_);
    ensure_loaded();
  }
  event_thread().start(callback, param);
  driver_log().add("initialised");
  return ZT_SCANNER_OK;
}

uint32_t DriverContext::uninitialize() {
  {
    std::lock_guard<std::mutex> g(lock_);
    close_all();
  }
  // Outside the lock: a callback still running may call into the driver.
  event_thread().stop();
  driver_log().add("uninitialised");
  return ZT_SCANNER_OK;
}

uint32_t DriverContext::enumerate(zt_scanner_device_record* records, int* count) {
  if (!count) return ZT_SCANNER_INVALID_ARG;
  std::lock_guard<std::mutex> g(lock_);
  ensure_loaded();
  const int n = static_cast<int>(devices_.size());
  // On entry *count is the caller's capacity, on return the number of devices. With two devices,
  // null records or a capacity of 1 gives 2 and ZT_SCANNER_INSUFFICIENT_MEMORY, and no record is
  // written.
  if (!records) {
    *count = n;
    return n == 0 ? ZT_SCANNER_OK : ZT_SCANNER_INSUFFICIENT_MEMORY;
  }
  if (*count < n) {
    *count = n;
    return ZT_SCANNER_INSUFFICIENT_MEMORY;
  }
  auto put = [](char* field, const std::string& s) {
    std::memset(field, 0, 256);
    // At most 255 bytes are copied, so the last byte of the zeroed field stays as terminator.
    std::memcpy(field, s.data(), std::min<size_t>(s.size(), 255));
  };
  for (int i = 0; i < n; ++i) {
    zt_scanner_device_record& r = records[i];
    std::memset(r.reserved, 0, sizeof r.reserved);
    const DeviceProfile& p = devices_[static_cast<size_t>(i)]->profile();
    put(r.name, p.name);
    put(r.vendor, p.vendor);
    put(r.model, p.model);
    put(r.type, p.type);
  }
  *count = n;
  return ZT_SCANNER_OK;
}

uint32_t DriverContext::open(zt_scanner_handle* out, const char* name, const char* user, const char* password,
                             char* resource) {
  // `*out` is written only on success, so a failed second open keeps the caller's handle.
  if (!out || !name) return ZT_SCANNER_INVALID_ARG;
  std::lock_guard<std::mutex> g(lock_);
  ensure_loaded();
  const std::string wanted(name, strnlen(name, 256));
  for (auto& d : devices_) {
    if (d->profile().name != wanted) continue;
    const uint32_t status = d->open(user, password, resource);
    if (status == ZT_SCANNER_OK) *out = d->handle();
    return status;
  }
  driver_log().add("open: no device named '" + wanted + "'");
  return ZT_SCANNER_INVALID_ARG;
}

uint32_t DriverContext::close(zt_scanner_handle handle) {
  // find_open() takes lock_ itself and the mutex is not recursive, so it must not be called with
  // lock_ held. The shared pointer keeps the device alive even if reset() clears the list
  // meanwhile.
  std::shared_ptr<SimDevice> d = find_open(handle);
  if (!d) return ZT_SCANNER_INVALID_ARG;
  return d->close();
}

std::shared_ptr<SimDevice> DriverContext::find_open(zt_scanner_handle handle) {
  if (!handle) return nullptr;
  std::lock_guard<std::mutex> g(lock_);
  for (auto& d : devices_)
    if (d->handle() == handle) return d->is_open() ? d : nullptr;
  return nullptr;
}

void DriverContext::reset() {
  {
    std::lock_guard<std::mutex> g(lock_);
    close_all();
    devices_.clear();
    loaded_ = false;
  }
  event_thread().stop();
  driver_log().clear();
}

}  // namespace wexadriver
