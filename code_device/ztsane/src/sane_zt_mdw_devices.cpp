// Middleware devices: status maps, the device list, opening with login, the open-device records and the scan calls.
#include <string.h>

#include <algorithm>

#include "sane_option.h"
#include "sane_zt_mdw.h"

using namespace local_utility;

namespace local_utility {

SANE_Status scanner_err_2_sane_statu(uint32_t err) {
  switch (err) {
    case ZT_SCANNER_OK:
    case ZT_SCANNER_OK_260:
    case ZT_SCANNER_VALUE_ADJUSTED:
    case ZT_SCANNER_OTHER_OPTIONS_CHANGED:
    case ZT_SCANNER_PARAMS_CHANGED:
    case ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED: return SANE_STATUS_GOOD;
    case ZT_SCANNER_INVALID_ARG:
    case ZT_SCANNER_STATUS_268: return SANE_STATUS_INVAL;
    case ZT_SCANNER_INSUFFICIENT_MEMORY: return SANE_STATUS_NO_MEM;
    case ZT_SCANNER_NEED_LOGIN: return SANE_STATUS_ACCESS_DENIED;
    case ZT_SCANNER_END_OF_IMAGE: return SANE_STATUS_EOF;
    case ZT_SCANNER_IO_ERROR_269:
    case ZT_SCANNER_IO_ERROR_270: return SANE_STATUS_IO_ERROR;
    case ZT_SCANNER_UNSUPPORTED: return SANE_STATUS_UNSUPPORTED;
    case ZT_SCANNER_BUSY: return SANE_STATUS_DEVICE_BUSY;
    case ZT_SCANNER_COVER_OPEN: return SANE_STATUS_COVER_OPEN;
    case ZT_SCANNER_NO_PAPER: return SANE_STATUS_NO_DOCS;
    case ZT_SCANNER_PAPER_JAM: return SANE_STATUS_JAMMED;
    default: return static_cast<SANE_Status>(err);  // e.g. double feed reaches the front end as it is
  }
}

// Driver statuses that the map above passes on as they are, and the SANE status a plain front end
// reads instead. Every other number outside SANE's own statuses becomes SANE_STATUS_IO_ERROR.
//   0xDE00 device not ready -> SANE_STATUS_DEVICE_BUSY
//   0xDE09 double feed      -> SANE_STATUS_JAMMED
namespace {
const struct {
  uint32_t driver;
  SANE_Status sane;
} kStandardStatus[] = {
    {ZT_SCANNER_DEVICE_STATE, SANE_STATUS_DEVICE_BUSY},
    {ZT_SCANNER_DOUBLE_FEED, SANE_STATUS_JAMMED},
};
}  // namespace

SANE_Status standard_sane_status(int status) {
  const int n = status;
  if (n >= SANE_STATUS_GOOD && n <= SANE_STATUS_ACCESS_DENIED) return static_cast<SANE_Status>(n);
  SANE_Status mapped = SANE_STATUS_IO_ERROR;
  for (const auto& entry : kStandardStatus)
    if (uint32_t(n) == entry.driver) mapped = entry.sane;
  const char* text = zt_scanner_err_description(uint32_t(n));
  WarnLog(g_log, "driver status 0x%X (%s) reported as SANE status %d", unsigned(n), text ? text : "", int(mapped));
  return mapped;
}

uint32_t sane_statu_2_scanner_err(SANE_Status status) {
  switch (status) {
    case SANE_STATUS_GOOD: return ZT_SCANNER_OK;
    case SANE_STATUS_INVAL: return ZT_SCANNER_INVALID_ARG;
    case SANE_STATUS_NO_MEM: return ZT_SCANNER_INSUFFICIENT_MEMORY;
    case SANE_STATUS_ACCESS_DENIED: return ZT_SCANNER_NEED_LOGIN;
    case SANE_STATUS_EOF: return ZT_SCANNER_END_OF_IMAGE;
    case SANE_STATUS_IO_ERROR: return ZT_SCANNER_IO_ERROR_269;
    case SANE_STATUS_UNSUPPORTED: return ZT_SCANNER_UNSUPPORTED;
    case SANE_STATUS_DEVICE_BUSY: return ZT_SCANNER_BUSY;
    case SANE_STATUS_COVER_OPEN: return ZT_SCANNER_COVER_OPEN;
    case SANE_STATUS_NO_DOCS: return ZT_SCANNER_NO_PAPER;
    case SANE_STATUS_JAMMED: return ZT_SCANNER_PAPER_JAM;
    default: return static_cast<uint32_t>(status);
  }
}

void* acquire_memory(size_t size, const char* tag) { return calloc(1, size ? size : 1); }

void free_memory(void* block) { free(block); }

}  // namespace local_utility

namespace {

const int kMaxDevices = 4096;

size_t text_slot(size_t length) { return (length + 4) & ~size_t(3); }

// Overwrites the login texts so no copy of a password outlives its use.
void wipe(void* p, size_t n) {
  volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
  while (n--) *v++ = 0;
}

}  // namespace

const SANE_Device** zt_sane_middleware::to_sane_device(const zt_scanner_device_record* records, int count) {
  if (count < 0) count = 0;
  const size_t kField = sizeof(records->name);
  size_t texts = 0;
  for (int i = 0; i < count; ++i) {
    const zt_scanner_device_record& r = records[i];
    texts += text_slot(strnlen(r.name, kField)) + text_slot(strnlen(r.vendor, kField)) +
             text_slot(strnlen(r.model, kField)) + text_slot(strnlen(r.type, kField));
  }
  size_t size = (size_t(count) + 1) * 40 + texts + 16;
  size = (size + 3) & ~size_t(3);
  char* block = static_cast<char*>(acquire_memory(size, "device list"));
  if (!block) return nullptr;
  const SANE_Device** list = reinterpret_cast<const SANE_Device**>(block);
  SANE_Device* devs = reinterpret_cast<SANE_Device*>(block + (size_t(count) + 1) * sizeof(SANE_Device*));
  char* text = reinterpret_cast<char*>(devs + count);
  auto put = [&](const char* field) -> const char* {
    size_t n = strnlen(field, kField);  // a field the driver left unterminated is cut at its size
    memcpy(text, field, n);
    text[n] = '\0';
    const char* at = text;
    text += text_slot(n);
    return at;
  };
  for (int i = 0; i < count; ++i) {
    devs[i].name = put(records[i].name);
    devs[i].vendor = put(records[i].vendor);
    devs[i].model = put(records[i].model);
    devs[i].type = put(records[i].type);
    list[i] = &devs[i];
  }
  list[count] = nullptr;
  return list;
}

SANE_Status zt_sane_middleware::get_devices(const SANE_Device*** list, int local_only) {
  report_device_pnp();
  if (!list) return SANE_STATUS_INVAL;
  int count = 0;
  uint32_t ret = zt_scanner_enum(nullptr, &count, local_only != 0);
  const SANE_Device** made = nullptr;
  if (ret == ZT_SCANNER_OK) {
    made = to_sane_device(nullptr, 0);
  } else if (ret == ZT_SCANNER_INSUFFICIENT_MEMORY) {
    // A count beyond any real bus is a driver fault; it must not overflow the capacity.
    count = std::min(std::max(count, 0), kMaxDevices);
    int capacity = count + 4;
    auto* records =
        static_cast<zt_scanner_device_record*>(acquire_memory(size_t(capacity) * sizeof(zt_scanner_device_record), "enum"));
    if (!records) {
      ret = ZT_SCANNER_INSUFFICIENT_MEMORY;
    } else {
      count = capacity;
      ret = zt_scanner_enum(records, &count, local_only != 0);
      if (ret == ZT_SCANNER_OK) made = to_sane_device(records, std::min(std::max(count, 0), capacity));
      free_memory(records);
    }
  }
  free_memory(dev_list_);
  dev_list_ = nullptr;
  if (ret != ZT_SCANNER_OK) return scanner_err_2_sane_statu(ret);
  if (!made) return SANE_STATUS_NO_MEM;
  dev_list_ = made;
  *list = made;
  return SANE_STATUS_GOOD;
}

SANE_Status zt_sane_middleware::open(const char* name, SANE_Handle* handle, const char* user, const char* password,
                                     const char* third, char resource[128]) {
  if (!handle || !name) return SANE_STATUS_INVAL;
  void* dev = nullptr;
  uint32_t ret = zt_scanner_open(&dev, name, user, password, third, nullptr, resource);
  resource[127] = '\0';
  if (ret != ZT_SCANNER_OK) return scanner_err_2_sane_statu(ret);
  auto* inst = new _dev_inst();
  inst->handle = dev;
  inst->name = name;
  devices_.push_back(inst);
  *handle = scanner_handle_to_sane(dev);
  if (!has_callback()) {
    long count = 0;
    zt_scanner_get_parameter(dev, option_for_driver(option_from_number(0)), nullptr, &count, nullptr);
    inst->std_opts = new sane_std_opts(int(count));
  }
  return SANE_STATUS_GOOD;
}

SANE_Status zt_sane_middleware::open_device(const char* name, SANE_Handle* handle) {
  char resource[128] = {0};
  // An int: a driver status outside the map passes through and is no SANE_Status enumerator.
  int status = open(name, handle, nullptr, nullptr, nullptr, resource);
  if (status == SANE_STATUS_ACCESS_DENIED) {
    if (!resource[0]) return SANE_STATUS_ACCESS_DENIED;
    sane_login_request record;
    memset(&record, 0, sizeof record);
    record.resource = resource;
    int answer = ui_cb(nullptr, SANE_EX_EVENT_LOGIN, &record, nullptr, nullptr);
    if (answer != 0) {
      wipe(&record, sizeof record);
      return SANE_STATUS_CANCELLED;
    }
    // The application's texts are outside data: keep them terminated inside their fields.
    record.user[sizeof record.user - 1] = '\0';
    record.password[sizeof record.password - 1] = '\0';
    record.third[sizeof record.third - 1] = '\0';
    status = open(name, handle, record.user, record.password, record.third, resource);
    wipe(&record, sizeof record);
  }
  if (status != SANE_STATUS_GOOD) return static_cast<SANE_Status>(status);
  reload_options(sane_handle_to_scanner(*handle));
  return SANE_STATUS_GOOD;
}

void* zt_sane_middleware::find_openning_device(SANE_Handle handle, bool remove, _dev_inst** inst) {
  void* dev = sane_handle_to_scanner(handle);
  int pos = find_openning_device_in_que(dev);
  if (pos < 0) return nullptr;
  _dev_inst* record = devices_[pos];
  if (inst) *inst = record;
  if (remove) {
    devices_.erase(devices_.begin() + pos);
    if (!inst) free_device_inst(record, true);
  }
  return dev;
}

int zt_sane_middleware::find_openning_device_in_que(void* handle) {
  if (!handle) return -1;
  for (size_t i = 0; i < devices_.size(); ++i) {
    if (devices_[i]->handle == handle) return int(i);
  }
  return -1;
}

_dev_inst* zt_sane_middleware::device_of_scanner(void* handle) {
  int pos = find_openning_device_in_que(handle);
  return pos < 0 ? nullptr : devices_[pos];
}

void zt_sane_middleware::free_device_inst(_dev_inst* inst, bool destroy) {
  if (!inst) return;
  for (auto& opt : inst->opts) free_descriptor(opt.descriptor);
  inst->opts.clear();
  if (!destroy) {
    // Front ends hold the synthetic descriptors until they close the device: keep them.
    if (inst->std_opts) inst->std_opts->begin_reload();
    inst->cur_vals.clear();
    inst->slaves.clear();
    inst->master_names.clear();
    return;
  }
  for (auto* d : inst->retired) free_descriptor(d);
  delete inst->std_opts;
  delete inst;
}

SANE_Status zt_sane_middleware::close_device(SANE_Handle handle) {
  void* dev = find_openning_device(handle, true, nullptr);
  if (!dev) return SANE_STATUS_GOOD;
  return scanner_err_2_sane_statu(zt_scanner_close(dev, 1));
}

SANE_Status zt_sane_middleware::get_image_parameters(SANE_Handle handle, SANE_Parameters* params) {
  void* dev = find_openning_device(handle, false, nullptr);
  // Neither a closed handle nor a null one goes to the driver.
  if (!dev || !params) return SANE_STATUS_INVAL;
  return scanner_err_2_sane_statu(zt_scanner_get_img_info(dev, params, sizeof(SANE_Parameters)));
}

SANE_Status zt_sane_middleware::get_image_parameters_ex(SANE_Handle handle, SANE_Image* image) {
  void* dev = find_openning_device(handle, false, nullptr);
  if (!dev || !image) return SANE_STATUS_INVAL;
  return scanner_err_2_sane_statu(zt_scanner_get_img_info(dev, image, sizeof(SANE_Image)));
}

SANE_Status zt_sane_middleware::start(SANE_Handle handle, void* reserved) {
  InfoLog(g_log, "[ sane_start... ]");
  _dev_inst* inst = nullptr;
  void* dev = find_openning_device(handle, false, &inst);
  if (!dev) return scanner_err_2_sane_statu(ZT_SCANNER_INVALID_ARG);
  inst->eof_pending = false;
  return scanner_err_2_sane_statu(zt_scanner_start(dev, reserved, -1));
}

SANE_Status zt_sane_middleware::start_for_front_end(SANE_Handle handle) {
  const int status = start(handle, nullptr);
  _dev_inst* inst = nullptr;
  void* dev = find_openning_device(handle, false, &inst);
  if (!dev) return standard_sane_status(status);
  if (uint32_t(status) == ZT_SCANNER_DOUBLE_FEED) {
    // A handling that hands the sheet over for checking leaves its frame readable: deliver it (a
    // front end that cannot be asked keeps the page) and report the fault once the sheet is through.
    unsigned char probe = 0;
    long room = 0;
    const uint32_t readable = zt_scanner_read_img_data(dev, &probe, &room);
    if (readable == ZT_SCANNER_OK || readable == ZT_SCANNER_END_OF_IMAGE) {
      WarnLog(g_log, "double-fed sheet: its frame is delivered, the fault follows the sheet");
      inst->double_feed_delivered = true;
      return SANE_STATUS_GOOD;
    }
  }
  if (inst->double_feed_delivered) {
    inst->double_feed_delivered = false;
    // The scan ends at the fault, as it does where the sheet stops the scan; a sheet fed after
    // it stays unread.
    if (status == SANE_STATUS_GOOD) zt_scanner_stop(dev);
    return standard_sane_status(int(ZT_SCANNER_DOUBLE_FEED));
  }
  return standard_sane_status(status);
}

SANE_Status zt_sane_middleware::read(SANE_Handle handle, SANE_Byte* buf, SANE_Int* len) {
  _dev_inst* inst = nullptr;
  void* dev = len ? find_openning_device(handle, false, &inst) : nullptr;
  if (!dev) return scanner_err_2_sane_statu(ZT_SCANNER_INVALID_ARG);
  SANE_Int room_in = *len < 0 ? 0 : *len;
  if (inst->eof_pending) {
    // The bytes that came with the end of the frame were handed out by the previous call.
    inst->eof_pending = false;
    *len = 0;
    return SANE_STATUS_EOF;
  }
  long room = room_in;
  uint32_t ret = zt_scanner_read_img_data(dev, buf, &room);
  if (room < 0) room = 0;
  if (room > room_in) room = room_in;  // never more than the caller's room
  *len = SANE_Int(room);
  if (ret == ZT_SCANNER_END_OF_IMAGE && room > 0) {
    // Front ends drop the bytes of a call that reports EOF: give them now, EOF next time.
    inst->eof_pending = true;
    return SANE_STATUS_GOOD;
  }
  return scanner_err_2_sane_statu(ret);
}

SANE_Status zt_sane_middleware::stop(SANE_Handle handle) {
  InfoLog(g_log, "[ sane_cancel ]");
  _dev_inst* inst = nullptr;
  void* dev = find_openning_device(handle, false, &inst);
  if (dev) {
    inst->eof_pending = false;
    zt_scanner_stop(dev);
  }
  return SANE_STATUS_GOOD;
}
