// Typed settings in default.ini and config.ini: path building, UTF-8 conversion and value clamping.
#include "app_cfg.h"

#include <cmath>
#include <string>
#include <vector>

#include "ZtIni.h"
#include "ZtUtility.h"
#include "app_string.h"
#include "number_convert.h"

namespace {

// Typed reads and saves on two ini files. The public overloads pick the file and turn their value
// into text or an int; read_text, read_int, save_text and save_int do the work, building the path
// through ini_path and then calling the base library's profile functions. Nothing is kept between
// calls, so each one works out its path again. Saves create the folder first, while reads, section
// removal and key search do not.
const char kApplicationName[] = "WexaScan";
const char kDefaultIni[] = "default.ini";
const char kConfigIni[] = "config.ini";

// Work areas: paths of at most 511 bytes; texts of at most 2047 bytes (default.ini), 511 (config.ini).
constexpr unsigned kPathArea = 512;
constexpr unsigned kDefaultTextArea = 2048;
constexpr unsigned kConfigTextArea = 512;

// Selects the folder, the file name and the size of the text work area together.
enum class Ini { kDefault, kConfig };

// Folder of the file, created first when `create`; false when it cannot be named in the work area.
bool ini_path(Ini ini, bool create, std::string& path) {
  char folder[kPathArea] = {0};
  const bool named = ini == Ini::kDefault ? GetConfigPath(folder, sizeof folder) == 0
                                          : ZtBase_GetConfigPath(folder, sizeof folder) == ZTBASE_ERR_OK;
  if (!named) return false;
  if (create) ZtBase_CreateDir(folder);
  // Plain joining needs a folder that ends in '/'.
  path = std::string(folder) + (ini == Ini::kDefault ? kDefaultIni : kConfigIni);
  // Leaves room for the terminator: a 501-byte folder with config.ini makes 511 bytes and passes,
  // with default.ini 512 and fails.
  return path.size() < kPathArea;
}

QString read_text(Ini ini, const char* section, const char* key, const QString& def) {
  std::string path;
  if (!ini_path(ini, false, path)) return def;
  const unsigned area = ini == Ini::kDefault ? kDefaultTextArea : kConfigTextArea;
  std::vector<char> value(area, '\0');
  // The default goes in as UTF-8 so that a missing key comes back through the same buffer as a
  // stored text.
  const std::string fallback = getStdString(def);
  ZtResult result = ZtBase_GetProfileString(path.c_str(), section, key, fallback.c_str(), value.data(), area);
  // 9 (no file) and 4 (unreadable) hand out the default as well; other failures leave the area empty,
  // a stored text too long for the area among them.
  if (result != ZTBASE_ERR_OK && result != ZTBASE_ERR_FILENOTEXIST && result != ZTBASE_ERR_OPENFAIL) return def;
  return QString::fromUtf8(StdStringToUtf8(value.data()).c_str());
}

int read_int(Ini ini, const char* section, const char* key, int def) {
  std::string path;
  if (!ini_path(ini, false, path)) return def;
  ZtUInt value = 0;
  // Only invalid arguments are caught here; for a missing file or key the call itself has to put
  // def into value.
  if (ZtBase_GetProfileInt(path.c_str(), section, key, def, &value) == ZTBASE_ERR_INVALIDARG) return def;
  // A negative setting passes through the unsigned value and is restored by this cast: -1 travels
  // as the largest ZtUInt.
  return static_cast<int>(value);
}

bool save_text(Ini ini, const char* section, const char* key, const QString& value) {
  std::string path;
  if (!ini_path(ini, true, path)) return false;
  return ZtBase_SetProfileString(path.c_str(), section, key, getStdString(value).c_str()) == ZTBASE_ERR_OK;
}

bool save_int(Ini ini, const char* section, const char* key, int value) {
  std::string path;
  if (!ini_path(ini, true, path)) return false;
  return ZtBase_SetProfileInt(path.c_str(), section, key, value) == ZTBASE_ERR_OK;
}

}  // namespace

int GetConfigPath(char* path, unsigned int size) {
  if (!path || size == 0) return ZTBASE_ERR_INVALIDARG;
  // The suite's one folder rule (first.cfg, else the password-database home), under the library's name.
  return ZtBase_GetAppConfigPath(kApplicationName, path, size) == ZTBASE_ERR_OK ? ZTBASE_ERR_OK : ZTBASE_ERR_FAIL;
}

QString getDefaultCfgValue(const char* section, const char* key, const QString& def) {
  return read_text(Ini::kDefault, section, key, def);
}

int getDefaultCfgValue(const char* section, const char* key, int def) {
  return read_int(Ini::kDefault, section, key, def);
}

// Any stored number but 0 reads as true; the bool save writes 1 or 0.
bool getDefaultCfgValue(const char* section, const char* key, bool def) {
  return read_int(Ini::kDefault, section, key, def ? 1 : 0) != 0;
}

bool saveDefaultCfgValue(const char* section, const char* key, const QString& value) {
  return save_text(Ini::kDefault, section, key, value);
}

bool saveDefaultCfgValue(const char* section, const char* key, int value) {
  return save_int(Ini::kDefault, section, key, value);
}

// 2.9 is saved as 2 and 1e10 as 2147483647. A double argument would be ambiguous between the int,
// float and bool overloads, so pass a float.
bool saveDefaultCfgValue(const char* section, const char* key, float value) {
  return save_int(Ini::kDefault, section, key, saturatingInt(value));
}

bool saveDefaultCfgValue(const char* section, const char* key, bool value) {
  return save_int(Ini::kDefault, section, key, value ? 1 : 0);
}

bool removeSection(const char* section) {
  std::string path;
  if (!ini_path(Ini::kDefault, false, path)) return false;
  return ZtBase_RemoveProfileSection(path.c_str(), section) == ZTBASE_ERR_OK;
}

// Tells a missing key from one that stores the caller's own default, which the reads cannot do.
bool searchKeyName(const char* section, const char* key) {
  std::string path;
  if (!ini_path(Ini::kDefault, false, path)) return false;
  return ZtBase_SearchProfileConfig(path.c_str(), section, key) == ZTBASE_ERR_OK;
}

// A text may take at most 511 UTF-8 bytes to be read back, otherwise def is returned: 170
// characters of three bytes fit, 171 do not.
QString getCfgValue(const char* section, const char* key, const QString& def) {
  return read_text(Ini::kConfig, section, key, def);
}

int getCfgValue(const char* section, const char* key, int def) { return read_int(Ini::kConfig, section, key, def); }

bool getCfgValue(const char* section, const char* key, bool def) {
  return read_int(Ini::kConfig, section, key, def ? 1 : 0) != 0;
}

bool saveCfgValue(const char* section, const char* key, const QString& value) {
  return save_text(Ini::kConfig, section, key, value);
}

bool saveCfgValue(const char* section, const char* key, int value) { return save_int(Ini::kConfig, section, key, value); }

bool saveCfgValue(const char* section, const char* key, bool value) {
  return save_int(Ini::kConfig, section, key, value ? 1 : 0);
}
