// config.ini of WexaScan over the base library's INI profiles: path, UTF-8 texts, integers and flags.
#include "frame/app_cfg.h"

#include <string>
#include <vector>

#include "ZtIni.h"
#include "ZtUtility.h"
#include "frame/app_log.h"
#include "frame/app_string.h"

namespace {

const char kConfigIni[] = "config.ini";
// Paths of at most 511 bytes, texts of at most 511 bytes, each with its terminator.
constexpr unsigned kPathArea = 512;
constexpr unsigned kTextArea = 512;

// config.ini's path; the folder is created first when `create`. False when it cannot be named.
bool cfg_path(bool create, std::string& path) {
  char folder[kPathArea] = {0};
  if (ZtBase_GetConfigPath(folder, sizeof folder) != ZTBASE_ERR_OK) return false;
  if (create) ZT_LOGGED(ZtBase_CreateDir(folder));
  path = std::string(folder) + kConfigIni;
  return path.size() < kPathArea;
}

void log_failed_write(ZtResult result, const char* section, const char* key) {
  if (result != ZTBASE_ERR_OK)
    ErrorLog(g_hLog, "config.ini: writing [%s] %s failed (result %u)", section ? section : "(null)",
             key ? key : "(null)", static_cast<unsigned>(result));
}

}  // namespace

QString getCfgFilePath() {
  std::string path;
  if (!cfg_path(false, path)) return QString();
  return QString::fromUtf8(path.c_str());
}

QString getCfgValue(const char* section, const char* key, const QString& def) {
  std::string path;
  if (!cfg_path(false, path)) return def;
  std::vector<char> value(kTextArea, '\0');
  const std::string fallback = getStdString(def);
  const ZtResult result =
      ZtBase_GetProfileString(path.c_str(), section, key, fallback.c_str(), value.data(), kTextArea);
  // A missing (9) or unreadable (4) file hands out the default; so does a stored text too long for the
  // work area, which the base library refuses rather than cut.
  if (result != ZTBASE_ERR_OK) return def;
  return QString::fromUtf8(value.data());
}

int getCfgValue(const char* section, const char* key, int def) {
  std::string path;
  if (!cfg_path(false, path)) return def;
  ZtUInt value = 0;
  const ZtResult result = ZtBase_GetProfileInt(path.c_str(), section, key, def, &value);
  if (result != ZTBASE_ERR_OK && result != ZTBASE_ERR_FILENOTEXIST && result != ZTBASE_ERR_OPENFAIL) return def;
  return static_cast<int>(value);
}

bool getCfgValue(const char* section, const char* key, bool def) {
  return getCfgValue(section, key, def ? 1 : 0) > 0;
}

void saveCfgValue(const char* section, const char* key, const QString& value) {
  std::string path;
  if (!cfg_path(true, path)) {
    log_failed_write(ZTBASE_ERR_FAIL, section, key);
    return;
  }
  log_failed_write(ZtBase_SetProfileString(path.c_str(), section, key, getStdString(value).c_str()), section, key);
}

void saveCfgValue(const char* section, const char* key, int value) {
  std::string path;
  if (!cfg_path(true, path)) {
    log_failed_write(ZTBASE_ERR_FAIL, section, key);
    return;
  }
  log_failed_write(ZtBase_SetProfileInt(path.c_str(), section, key, value), section, key);
}

void saveCfgValue(const char* section, const char* key, bool value) { saveCfgValue(section, key, value ? 1 : 0); }
