// Conversion of the old single scheme file of all devices into one scheme file per device.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gb_file_io.h"
#include "gb_json.h"
#include "model_from_pid.h"

namespace gb {

namespace {

// Extra data of one option is a tone-curve record (1312 bytes) or a unit; anything far larger is not one.
constexpr off_t kExtraFileLimit = 1024 * 1024;

// The real path of `folder` ("" meaning the working folder), or "" when it cannot be resolved.
std::string real_folder(const std::string& folder) {
  char resolved[PATH_MAX];
  if (!realpath(folder.empty() ? "." : folder.c_str(), resolved)) return std::string();
  return resolved;
}

// Reads the extra-data file that an old option record names, but only a regular file of bounded size that
// resolves inside the configuration folder: the old file is outside data and must not make the conversion
// read or rename files elsewhere. `resolved` receives the file's real path.
bool read_extra_inside(const std::string& folder_real, const std::string& path, std::string& resolved,
                       std::string& content) {
  if (folder_real.empty()) return false;
  char real[PATH_MAX];
  if (!realpath(path.c_str(), real)) return false;
  const std::string inside = folder_real == "/" ? folder_real : folder_real + "/";
  if (strncmp(real, inside.c_str(), inside.size()) != 0 || strlen(real) <= inside.size()) return false;

  int fd = open(real, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kExtraFileLimit;
  std::string data;
  if (ok) {
    data.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < data.size()) {
      ssize_t got = read(fd, &data[done], data.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    data.resize(done);
  }
  close(fd);
  if (!ok) return false;
  resolved = real;
  content.swap(data);
  return true;
}

// A converted device name becomes a file name in the configuration folder: it must stay one name there.
bool is_safe_file_name(const std::string& name) {
  return name.find('/') == std::string::npos && name != "." && name != "..";
}

// One old option record into `scheme`; records without a usable name or value are skipped.
void convert_option(const std::string& record_text, scanner_cfg::_update_func* func, const std::string& folder_real,
                    sane_config_schm* scheme, std::vector<std::string>& extras) {
  json* record = new json();
  std::string title, value, extra;
  const bool usable = record->attach_text(record_text.c_str()) && record->get_value("name", title) &&
                      record->get_value("value", value);
  if (usable) record->get_value("extra", extra);
  record->release();
  if (!usable) return;

  const char* translated = func && func->title_2_name ? func->title_2_name(title.c_str(), func->func_param)
                                                      : title.c_str();
  // Option names are single keys: a '/' would nest the value under a path instead.
  const std::string name = translated ? translated : "";
  if (name.empty() || name.find('/') != std::string::npos) return;
  if (func && func->trans_number) func->trans_number(name.c_str(), value, func->func_param);
  scheme->set_value(name.c_str(), value.data(), value.size(), false);

  std::string resolved, content;
  if (!extra.empty() && read_extra_inside(folder_real, extra, resolved, content)) {
    scheme->set_value(name.c_str(), content.data(), content.size(), true);
    extras.push_back(resolved);
  }
}

enum class DeviceResult { kConverted, kAlreadyThere, kFailed };

// One device entry of the old file: its schemes into a new scheme file folder + N + ".cfg".
DeviceResult convert_device(cJSON* entry, const std::string& folder, const std::string& folder_real,
                            scanner_cfg::_update_func* func) {
  const std::string device = updater::device_name_from_old_name(entry->string);
  if (!is_safe_file_name(device)) return DeviceResult::kFailed;

  json* members = new json();
  if (!members->attach_cjson(entry)) {
    members->release();
    return DeviceResult::kFailed;
  }
  std::string value;
  if (!members->first_child(value)) {
    members->release();
    return DeviceResult::kConverted;  // nothing to convert
  }

  // The first member selects a scheme by position; text that is no JSON selects none.
  int cur_sel = -1;
  json* head = new json();
  const bool head_parsed = head->attach_text(value.c_str());
  const bool head_ok = !head_parsed || head->get_value("cur_sel", cur_sel);
  head->release();
  if (!head_ok) {
    members->release();
    return DeviceResult::kFailed;
  }

  scanner_cfg* cfg = new scanner_cfg();
  std::vector<std::string> extras;
  bool failed = false;
  for (int k = 0; members->next_child(value); ++k) {
    json* item = new json();
    std::string scheme_name;
    json* opts = nullptr;
    const bool ok = item->attach_text(value.c_str()) && item->get_value("scheme", scheme_name) &&
                    item->get_value("opts", opts);
    item->release();
    if (!ok) {
      if (opts) opts->release();
      failed = true;
      break;
    }
    sane_config_schm* scheme = new sane_config_schm();
    std::string record;
    for (bool more = opts->first_child(record); more; more = opts->next_child(record))
      convert_option(record, func, folder_real, scheme, extras);
    opts->release();

    cfg->add_scheme(scheme, scheme_name.c_str());
    scheme->release();
    if (k == cur_sel) cfg->select_scheme(scheme_name.c_str());
  }
  members->release();

  DeviceResult result = DeviceResult::kFailed;
  if (!failed) {
    // Never written over: a scheme file that exists holds schemes saved since an earlier conversion.
    const int error = write_file_new(folder + device + ".cfg", cfg->to_text(true));
    if (error == 0) {
      for (const std::string& extra : extras) rename(extra.c_str(), (extra + "_bk").c_str());
      result = DeviceResult::kConverted;
    } else if (error == EEXIST) {
      result = DeviceResult::kAlreadyThere;
    }
  }
  cfg->release();
  return result;
}

}  // namespace

bool scanner_cfg::update(const char* file, _update_func* func) {
  std::string content;
  if (!file || load_mini_file(file, content) != 0) return false;
  if (content.empty()) return true;

  base64 codec;
  const std::string text = codec.decode(content.c_str(), content.size());
  cJSON* root = cJSON_Parse(text.c_str());
  if (!root) return false;

  const std::string folder = folder_of(file);
  const std::string folder_real = real_folder(folder);
  bool all_ok = true;
  for (cJSON* entry = root->child; entry; entry = entry->next) {
    if (!entry->string) {
      all_ok = false;  // not a device entry; keep the old file for a look
      continue;
    }
    if (convert_device(entry, folder, folder_real, func) == DeviceResult::kFailed) all_ok = false;
  }
  cJSON_Delete(root);

  if (all_ok) rename(file, (std::string(file) + "_bk").c_str());
  return true;
}

}  // namespace gb
