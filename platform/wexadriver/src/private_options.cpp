// Private options of a device: information texts, counters, custom gamma, login, driver and device logs.
#include "private_options.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sim_device.h"
#include "zt_scanner.h"

namespace wexadriver {

namespace {

using A = PrivateAccess;

// Single source of truth for both lookups and for the checks in get_private and set_private: the
// access column decides which direction is refused, and the size column is the minimum buffer
// length for reads. A size of 255 also makes set_private treat the value as text, so a block of
// exactly that size would be misread. A new row needs a matching name branch in the accessors as
// well.
const PrivateOption kPrivate[] = {
    {"total-cnt", 0x8849, 4, A::ReadOnly},        {"drv-ver", 0x884A, 255, A::ReadOnly},
    {"company", 0x884B, 255, A::ReadOnly},        {"copyright", 0x884C, 255, A::ReadOnly},
    {"co-url", 0x884D, 255, A::ReadOnly},         {"co-tel", 0x884E, 255, A::ReadOnly},
    {"co-addr", 0x884F, 255, A::ReadOnly},        {"co-gps", 0x8850, 255, A::ReadOnly},
    {"help", 0x8851, 4, A::ReadWrite},            {"dev-vid", 0x8852, 4, A::ReadOnly},
    {"dev-pid", 0x8853, 4, A::ReadOnly},          {"dev-name", 0x8854, 255, A::ReadOnly},
    {"dev-model", 0x8855, 255, A::ReadOnly},      {"dev-sn", 0x8856, 255, A::ReadOnly},
    {"fmw-ver", 0x8857, 255, A::ReadOnly},        {"ip-addr", 0x8858, 255, A::ReadOnly},
    {"mac-addr", 0x8859, 255, A::ReadOnly},       {"custom-gamma", 0x885A, kCustomGammaSize, A::ReadWrite},
    {"roller-life", 0x885B, 4, A::ReadOnly},      {"motor-ver", 0x885D, 255, A::ReadOnly},
    {"trans-img-fmt", 0x885E, 80, A::ReadWrite},  {"free-buf", 0x885F, 8, A::ReadOnly},
    {"initial-boot-time", 0x8866, 255, A::ReadOnly}, {"json-device-type", 0x886D, 255, A::ReadOnly},
    {"button-count", 0x886E, 4, A::ReadOnly},     {"original-image", 0x886F, 1, A::ReadWrite},
    {"upload-file", 0x8870, 255, A::ReadWrite},   {"login", 0x9900, 255, A::ReadWrite},
    {"logout", 0x9901, 255, A::WriteOnly},        {"roll-cnt", 0x9902, 4, A::ReadWrite},
    {"drv-log", 0x9903, 255, A::ReadWrite},       {"devs-log", 0x9904, 255, A::ReadWrite},
};

// Copies bytes instead of storing through an int pointer, because the caller's buffer may not be
// aligned for one. The value is in host byte order.
void put_int(void* buf, int32_t v) { std::memcpy(buf, &v, 4); }

// Texts fill the whole value: NUL-padded, cut to size - 1 bytes.
void put_text(void* buf, int size, const std::string& t) {
  std::memset(buf, 0, static_cast<size_t>(size));
  // With size 255 at most 254 characters are copied, so the zero fill above always leaves a
  // terminator. The size must be at least 1, or the subtraction wraps.
  std::memcpy(buf, t.data(), std::min(t.size(), static_cast<size_t>(size) - 1));
}

std::string version_text() {
  const uint32_t v = ZT_SCANNER_SIM_VERSION;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  return buf;
}

// Holds for an existing regular file, with links followed; an empty path or a directory fails. The
// file is not opened here.
bool readable_file(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// The match is exact and case-sensitive. The result points into the static table, so callers must
// not free it and may keep it.
const PrivateOption* private_option_by_name(const char* name) {
  if (!name) return nullptr;
  for (const PrivateOption& p : kPrivate)
    if (std::strcmp(p.name, name) == 0) return &p;
  return nullptr;
}

// The numbers have gaps, so a value inside the range can still give null: 0x885C lies between two
// entries but has none.
const PrivateOption* private_option_by_number(int number) {
  for (const PrivateOption& p : kPrivate)
    if (p.number == number) return &p;
  return nullptr;
}

uint32_t SimDevice::get_private(const PrivateOption& p, void* buf, long* len) {
  if (!len) return ZT_SCANNER_INVALID_ARG;
  if (p.access == PrivateAccess::WriteOnly) return ZT_SCANNER_UNSUPPORTED;
  // Doubles as a size query: a null buffer or a short length, say 100 for a text, gets 255 back in
  // *len and no data.
  if (!buf || *len < p.size) {
    *len = p.size;
    return ZT_SCANNER_INSUFFICIENT_MEMORY;
  }
  // A std::string makes the comparisons below compare characters, not pointers.
  const std::string name = p.name;
  const int n = p.size;
  // The logs take the target path in the value buffer and leave it there.
  if (name == "drv-log" || name == "devs-log") {
    const char* path_text = static_cast<const char*>(buf);
    // The size check above guarantees n bytes, and strnlen stays within them even if the caller
    // sent no terminator.
    const std::string path(path_text, strnlen(path_text, static_cast<size_t>(n)));
    const bool ok = (name == "drv-log" ? driver_log() : device_log_).write_to(path);
    // Noted after the write, so a dumped driver log does not contain the line about its own dump.
    driver_log().add(std::string(ok ? "wrote " : "cannot write ") + name + " to '" + path + "'");
    return ok ? ZT_SCANNER_OK : ZT_SCANNER_IO_ERROR_269;
  }
  *len = n;
  // From here each branch may write at most n bytes. The two block copies take their length from
  // the member, which therefore has to stay within the table's size.
  if (name == "total-cnt") put_int(buf, counters_.total);
  else if (name == "drv-ver") put_text(buf, n, version_text());
  else if (name == "company") put_text(buf, n, "Wexa Imaging (simulated device)");
  else if (name == "copyright") put_text(buf, n, "Copyright (C) Wexa Imaging");
  else if (name == "co-url") put_text(buf, n, "https://scanner.example.com");
  else if (name == "co-tel") put_text(buf, n, "+86-000-0000-0000");
  else if (name == "co-addr") put_text(buf, n, "Simulated device, no address");
  else if (name == "co-gps") put_text(buf, n, "0.000000, 0.000000");
  else if (name == "help") put_int(buf, 0);
  else if (name == "dev-vid") put_int(buf, profile_.vid);
  else if (name == "dev-pid") put_int(buf, profile_.pid);
  else if (name == "dev-name") put_text(buf, n, profile_.name);
  else if (name == "dev-model") put_text(buf, n, profile_.model);
  else if (name == "dev-sn") put_text(buf, n, profile_.serial);
  else if (name == "fmw-ver") put_text(buf, n, profile_.firmware);
  else if (name == "ip-addr" || name == "mac-addr") put_text(buf, n, "");  // a USB device
  else if (name == "custom-gamma") std::memcpy(buf, gamma_.data(), gamma_.size());
  else if (name == "roller-life") put_int(buf, profile_.roller_life);
  else if (name == "motor-ver") put_text(buf, n, "SIM-MOTOR-1.0");
  else if (name == "trans-img-fmt") std::memcpy(buf, image_format_.data(), image_format_.size());
  else if (name == "free-buf") {
    // Bytes of the current frame not yet read: 600 after 400 of 1000, and 0 without a frame.
    const int64_t b = session_.buffered_bytes();
    std::memcpy(buf, &b, 8);
  } else if (name == "initial-boot-time") put_text(buf, n, profile_.boot_time);
  else if (name == "json-device-type")
    put_text(buf, n, "{\"type\":\"sheetfed\",\"adf\":true,\"duplex\":true,\"max-paper\":\"A3\"}");
  else if (name == "button-count") put_int(buf, 1);
  else if (name == "original-image") *static_cast<uint8_t*>(buf) = original_image_ ? 1 : 0;
  else if (name == "upload-file") put_text(buf, n, upload_file_);
  else if (name == "login") put_text(buf, n, logged_in_ ? user_ : "");
  else if (name == "roll-cnt") put_int(buf, counters_.roller);
  else return ZT_SCANNER_UNSUPPORTED;
  return ZT_SCANNER_OK;
}

uint32_t SimDevice::set_private(const PrivateOption& p, void* value, long* len) {
  if (p.access == PrivateAccess::ReadOnly) return ZT_SCANNER_UNSUPPORTED;
  // A null length means the table size (the backend's private path passes none).
  const long given = len ? *len : p.size;
  // Must come before the casts to size_t below, where a negative length would turn into a huge
  // one.
  if (given < 0) return ZT_SCANNER_INVALID_ARG;
  const std::string name = p.name;
  const bool is_text = p.size == 255;
  std::string text;
  if (is_text) {
    // A null value leaves the text empty, which is how a log can be cleared without a buffer.
    if (value) text.assign(static_cast<const char*>(value), strnlen(static_cast<const char*>(value),
                                                                        static_cast<size_t>(std::min<long>(given, 255))));
  } else if (!value || given < p.size) {
    // Fixed-size values need at least the table size; extra bytes are ignored.
    return ZT_SCANNER_INVALID_ARG;
  }

  if (name == "custom-gamma") {
    std::memcpy(gamma_.data(), value, gamma_.size());
  } else if (name == "trans-img-fmt") {
    std::memcpy(image_format_.data(), value, image_format_.size());
  } else if (name == "original-image") {
    // Any nonzero byte counts as on and reads back as 1.
    original_image_ = *static_cast<const uint8_t*>(value) != 0;
  } else if (name == "help") {
    // The simulated device has no help to show.
  } else if (name == "roll-cnt") {
    int32_t v;
    std::memcpy(&v, value, 4);
    // Checked before the assignment, so a refused value leaves the counter as it was.
    if (v < 0) return ZT_SCANNER_INVALID_ARG;
    counters_.roller = v;
    device_log_.add("roller count set to " + std::to_string(v));
  } else if (name == "upload-file") {
    // A failed check keeps the previously stored path. Only the path is stored, not the contents.
    if (!readable_file(text)) return ZT_SCANNER_IO_ERROR_269;
    upload_file_ = text;
    device_log_.add("file uploaded: " + text);
  } else if (name == "login") {
    // The login value: the user name from byte 0 and the password from byte 32, each
    // NUL-terminated within its 32 bytes. The password is compared, never kept or logged.
    const auto* raw = static_cast<const char*>(value);
    // Bytes that may really be read. With 40 given, the password has at most 8; with 32 or fewer
    // it is empty, and the user name is cut to what was given.
    const size_t room = value ? static_cast<size_t>(std::min<long>(given, 255)) : 0;
    const std::string user(raw ? raw : "", raw ? strnlen(raw, std::min<size_t>(room, 32)) : 0);
    const std::string password = room > 32 ? std::string(raw + 32, strnlen(raw + 32, std::min<size_t>(room - 32, 32)))
                                           : std::string();
    // Credentials matter only if the profile requires a login. A refusal returns before any state
    // changes, so an earlier login stays in force.
    if (profile_.login_required && (user != profile_.user || password != profile_.password)) {
      driver_log().add("login refused for user '" + user + "' on " + profile_.name);
      return ZT_SCANNER_NEED_LOGIN;
    }
    logged_in_ = true;
    user_ = user;
    driver_log().add("user '" + user + "' logged in on " + profile_.name);
  } else if (name == "logout") {
    logged_in_ = false;
    // Logged before the name is cleared, since the message uses it.
    driver_log().add("user '" + user_ + "' logged out of " + profile_.name);
    user_.clear();
  } else if (name == "drv-log" || name == "devs-log") {
    // Writing an empty value clears the log; other texts mean nothing to the device.
    if (!text.empty()) return ZT_SCANNER_INVALID_ARG;
    (name == "drv-log" ? driver_log() : device_log_).clear();
  } else {
    // Reached only by a writable table entry that has no branch above.
    return ZT_SCANNER_UNSUPPORTED;
  }
  return ZT_SCANNER_OK;
}

}  // namespace wexadriver
