// Settings schemes applied to a device without a dialog: the model's scheme file and given scheme texts.
#include "config_apply.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <mutex>
#include <new>

#include "ZtBase.h"
#include "app_cfg.h"
#include "dev_que.h"
#include "dllmain.h"
#include "gb_json.h"
#include "zt_settingdialog.h"

namespace {

// The scheme file of the last apply_current_config. The lock keeps the exported functions apart; the
// settings dialog keeps a plain pointer, so apply_current_config is not called while it is open.
gb::scanner_cfg* scanner_cfg_ = nullptr;
std::mutex g_cfgLock;

const size_t kConfigPathBuffer = 512;
const char kOldSchemeFile[] = "scanner.schm";
const char kSchemeSuffix[] = ".cfg";

bool fileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Writes the current scheme of `cfg` into the device and gives its name.
std::string applyCurrentScheme(gb::scanner_cfg* cfg, void* handle, SANEAPI* api) {
  gb::sane_config_schm* scheme = cfg->get_scheme();
  zt_settingdialog::apply_scheme(handle, api, scheme);
  std::string name = scheme ? scheme->get_scheme_name() : std::string();
  if (scheme) scheme->release();
  return name;
}

}  // namespace

std::string ModelNameOf(const std::string& devName, uint32_t productId) {
  std::string model = devName;
  if (productId != 0) {
    char hex[16];
    snprintf(hex, sizeof hex, "%x", productId);
    model = devName.substr(0, devName.find(' ')) + " " + hex;
  }
  for (char& c : model) {
    if (c == '/') c = '_';
  }
  return model;
}

char* CopyText(const std::string& text) {
  char* copy = new (std::nothrow) char[text.size() + 4];
  if (!copy) return nullptr;
  memcpy(copy, text.data(), text.size());
  memset(copy + text.size(), 0, 4);
  return copy;
}

char* ApplyCurrentConfig(const char* devName, void* handle, SANEAPI* api) {
  if (!devName) return nullptr;
  char folder[kConfigPathBuffer] = {0};
  if (GetConfigPath(folder, sizeof folder) != 0) {
    ErrorLog(twainui_log(), "[apply_current_config] no configuration folder");
    folder[0] = '\0';
  } else {
    ZtBase_CreateDir(folder);
  }
  const std::string dir = folder;  // ends with '/'

  const std::string oldFile = dir + kOldSchemeFile;
  if (!dir.empty() && fileExists(oldFile)) {
    gb::scanner_cfg::_update_func translate{&dev_que::trans_number, &dev_que::title_2_name, std::string(), nullptr};
    gb::scanner_cfg::update(oldFile.c_str(), &translate);
  }

  // Product id through the private option dev-pid; it stays 0 when the device does not answer.
  int32_t productId = 0;
  if (handle && api && api->sane_control_option_api)
    api->sane_control_option_api(handle, SANE_IO_DEV_PID, SANE_ACTION_GET_VALUE, &productId, nullptr);
  const std::string file = dir + ModelNameOf(devName, static_cast<uint32_t>(productId)) + kSchemeSuffix;

  gb::scanner_cfg* cfg = new gb::scanner_cfg();
  if (!dir.empty()) cfg->load_file(file.c_str());
  const std::string name = applyCurrentScheme(cfg, handle, api);
  {
    std::lock_guard<std::mutex> hold(g_cfgLock);
    if (scanner_cfg_) scanner_cfg_->release();
    scanner_cfg_ = cfg;
  }
  return CopyText(name);
}

int ApplyGivenConfig(const char* content, void* handle, SANEAPI* api) {
  if (!content) return -1;
  gb::scanner_cfg* cfg = new gb::scanner_cfg();
  cfg->load_mem(content, true);
  applyCurrentScheme(cfg, handle, api);
  cfg->release();
  return 0;
}

char* GetConfigContent() {
  std::lock_guard<std::mutex> hold(g_cfgLock);
  return CopyText(scanner_cfg_ ? scanner_cfg_->to_text(true) : std::string("{}"));
}

gb::scanner_cfg* CurrentScannerCfg() {
  std::lock_guard<std::mutex> hold(g_cfgLock);
  return scanner_cfg_;
}
