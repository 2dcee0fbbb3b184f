// The offline version service: version lists from a fixture file, file:// downloads, reports to an outbox.
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "ZtVersion.h"

struct ZtVersionMgr__ {
  int unused = 0;
};

namespace {

constexpr ZtVersionResult kOk = 0, kFail = 1, kInvalidArg = 3, kNotSupported = 6, kStopped = 7;
// The progress function runs once per block: a 150000-byte file reports 65536, 131072 and 150000
// bytes received.
constexpr size_t kDownloadStep = 64 * 1024;

// dladdr finds the module that contains ZtVersion_CreateMgr, which gives the library's own folder,
// not the working directory. The slash is kept: "/opt/x/lib.so" gives "/opt/x/", and a bare name
// gives "./".
std::string libraryFolder() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&ZtVersion_CreateMgr), &info) == 0 || !info.dli_fname) return "./";
  std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string fixturePath() {
  const char* path = getenv("WEXA_VERSION_LIST");
  return path && *path ? path : libraryFolder() + "version_list.txt";
}

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '|')) fields.push_back(field);
  // getline yields nothing after a final separator, so the empty last field is added here: "a|b|"
  // gives three fields. Without it a version line with an empty digest would have four fields and
  // be skipped.
  if (!line.empty() && line.back() == '|') fields.emplace_back();
  return fields;
}

std::string unescapeLineBreaks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An entry fills one line of the file, so its line breaks are written as a backslash and n.
    // Other backslashes, including one at the very end, pass unchanged.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Reads the fixture; false when it is missing.
bool readFixture(std::vector<std::vector<std::string>>& versions, std::string& current) {
  std::ifstream in(fixturePath());
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // Lets a file with CRLF line ends work; the carriage return would otherwise stick to the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = splitFields(line);
    // The last such line wins, and without one current keeps the caller's value. Lines of another
    // kind or with too few fields are passed over.
    if (fields.size() >= 2 && fields[0] == "current") current = fields[1];
    if (fields.size() >= 5 && fields[0] == "version")
      versions.push_back({fields[1], unescapeLineBreaks(fields[2]), fields[3], fields[4]});
  }
  return true;
}

char* copyText(const std::string& text) {
  char* copy = static_cast<char*>(malloc(text.size() + 1));
  if (copy) memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

ZtVersionResult makeList(ZtVersionInfo** list, unsigned int* count) {
  if (!list || !count) return kInvalidArg;
  std::vector<std::vector<std::string>> versions;
  std::string current;
  // An empty list counts as failure, so success means at least one entry; list and count are
  // written on success alone.
  if (!readFixture(versions, current) || versions.empty()) return kFail;
  // calloc leaves date and fileName null, and a copy that fails leaves its field null too, which
  // the interface allows.
  auto* entries = static_cast<ZtVersionInfo*>(calloc(versions.size(), sizeof(ZtVersionInfo)));
  if (!entries) return kFail;
  for (size_t i = 0; i < versions.size(); ++i) {
    entries[i].version = copyText(versions[i][0]);
    entries[i].description = copyText(versions[i][1]);
    entries[i].url = copyText(versions[i][2]);
    entries[i].md5 = copyText(versions[i][3]);
  }
  *list = entries;
  *count = static_cast<unsigned int>(versions.size());
  return kOk;
}

// One outbox line per report when $WEXA_VERSION_OUTBOX names a file.
void record(const char* function, std::initializer_list<const char*> texts, const std::string& number = "") {
  const char* outbox = getenv("WEXA_VERSION_OUTBOX");
  if (!outbox || !*outbox) return;
  // One lock for the reports of the whole process, so that lines from different threads do not
  // mix.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  std::ofstream out(outbox, std::ios::app);
  out << function;
  // A null text becomes an empty field so that later ones keep their place: a, null, c, d and the
  // number 5 give "PostDeviceScanCountInfo|a||c|d|5".
  for (const char* text : texts) out << '|' << (text ? text : "");
  if (!number.empty()) out << '|' << number;
  out << '\n';
}

// strtol reads the leading digits and gives 0 where there are none: "4.52b" becomes 4 and 52,
// "4.x" becomes 4 and 0.
std::vector<long> versionNumbers(const char* text) {
  std::vector<long> numbers;
  std::string part;
  std::istringstream in(text ? text : "");
  while (std::getline(in, part, '.')) numbers.push_back(strtol(part.c_str(), nullptr, 10));
  return numbers;
}

}  // namespace

extern "C" {

ZtVersionResult ZtVersion_CreateMgr(ZtVersionMgr* manager) {
  if (!manager) return kInvalidArg;
  *manager = new (std::nothrow) ZtVersionMgr__;
  return *manager ? kOk : kFail;
}

ZtVersionResult ZtVersion_DestroyMgr(ZtVersionMgr manager) {
  if (!manager) return kInvalidArg;
  delete manager;
  return kOk;
}

ZtVersionResult ZtVersion_GetServerConfig(ZtVersionMgr manager, ZtServerConfig* config) {
  if (!manager || !config) return kInvalidArg;
  memset(config, 0, sizeof *config);
  snprintf(config->address, sizeof config->address, "file://%s", fixturePath().c_str());
  return kOk;
}

ZtVersionResult ZtVersion_GetVersionList(ZtVersionMgr manager, const char* appName, const char* oemName,
                                         ZtVersionInfo** list, unsigned int* count) {
  if (!manager || !appName || !oemName) return kInvalidArg;
  return makeList(list, count);
}

ZtVersionResult ZtVersion_GetDriverVersionList(ZtVersionMgr manager, const char* name, ZtVersionInfo** list,
                                               unsigned int* count) {
  if (!manager || !name) return kInvalidArg;
  return makeList(list, count);
}

ZtVersionResult ZtVersion_ReleaseVersionList(ZtVersionInfo* list, unsigned int count) {
  if (!list) return kOk;
  // date and fileName are not freed, because makeList leaves them null; filling one there calls
  // for freeing it here.
  for (unsigned int i = 0; i < count; ++i) {
    free(const_cast<char*>(list[i].version));
    free(const_cast<char*>(list[i].description));
    free(const_cast<char*>(list[i].url));
    free(const_cast<char*>(list[i].md5));
  }
  free(list);
  return kOk;
}

ZtVersionResult ZtVersion_GetCurrVersion(const char* appName, const char* oemName, char* version,
                                         unsigned int maxLen) {
  if (!appName || !oemName || !version || maxLen == 0) return kInvalidArg;
  std::vector<std::vector<std::string>> versions;
  std::string current = "4.52.0";
  // A missing file is no failure here: current then keeps the default set above.
  readFixture(versions, current);
  if (current.size() + 1 > maxLen) return kFail;  // never a cut version text
  memcpy(version, current.c_str(), current.size() + 1);
  return kOk;
}

ZtVersionResult ZtVersion_CompareVersion(const char* version1, const char* version2, int* result) {
  if (!version1 || !version2 || !result) return kInvalidArg;
  const std::vector<long> a = versionNumbers(version1), b = versionNumbers(version2);
  *result = 0;
  // A missing part counts as 0, so "4.52" equals "4.52.0". Comparing numbers puts "4.9" before
  // "4.10", which comparing texts would not.
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    const long x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) {
      *result = x < y ? -1 : 1;
      break;
    }
  }
  return kOk;
}

ZtVersionResult ZtVersion_HttpDownload(ZtVersionMgr manager, const char* url, const char* saveFile,
                                       ZtHttpDownloadFunc func, void* param) {
  if (!manager || !url || !saveFile || !*saveFile) return kInvalidArg;
  if (strncmp(url, "file://", 7) != 0) return kNotSupported;
  FILE* in = fopen(url + 7, "rb");
  if (!in) return kFail;
  fseek(in, 0, SEEK_END);
  const long total = ftell(in);
  fseek(in, 0, SEEK_SET);
  // Writes beside the target under another name, so that a half-written package does not appear as
  // saveFile and the rename stays within one folder.
  const std::string part = std::string(saveFile) + ".part";
  FILE* out = fopen(part.c_str(), "wb");
  if (!out) {
    fclose(in);
    return kFail;
  }
  std::vector<char> buffer(kDownloadStep);
  uint64_t received = 0;
  ZtVersionResult result = kOk;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), in)) > 0) {
    if (fwrite(buffer.data(), 1, got, out) != got) {
      result = kFail;
      break;
    }
    received += got;
    // Runs after the block is written, the last one included, so a non-zero answer there still
    // discards the download. An empty file brings no call; total is 0 when the size could not be
    // found.
    if (func && func(total > 0 ? static_cast<uint64_t>(total) : 0, received, param) != 0) {
      result = kStopped;
      break;
    }
  }
  // fread returns 0 at the end and on an error alike; ferror tells them apart.
  if (ferror(in)) result = kFail;
  fclose(in);
  // fclose writes out what is still buffered and so can fail on a full disk. That failure replaces
  // success but not an earlier kStopped or kFail.
  if (fclose(out) != 0 && result == kOk) result = kFail;
  if (result == kOk && rename(part.c_str(), saveFile) != 0) result = kFail;
  if (result != kOk) remove(part.c_str());
  return result;
}

// ##name completes the exported function name, and #name writes the same word as the report's
// first field. With a manager given, a report returns kOk even when no outbox is set.
#define ZTVERSION_APP_REPORT(name)                                                            \
  ZtVersionResult ZtVersion_##name(ZtVersionMgr manager, const char* appName, const char* oemName) { \
    if (!manager) return kInvalidArg;                                                         \
    record(#name, {appName, oemName});                                                        \
    return kOk;                                                                               \
  }
#define ZTVERSION_TEXT_REPORT(name)                                                                        \
  ZtVersionResult ZtVersion_##name(ZtVersionMgr manager, const char* appName, const char* oemName,         \
                                   const char* kind, const char* text1, const char* text2) {               \
    if (!manager) return kInvalidArg;                                                                      \
    record(#name, {appName, oemName, kind, text1, text2});                                                 \
    return kOk;                                                                                            \
  }
#define ZTVERSION_DEVICE_REPORT(name)                                                                        \
  ZtVersionResult ZtVersion_##name(ZtVersionMgr manager, const char* text1, const char* text2,              \
                                   const char* text3, const char* text4) {                                  \
    if (!manager) return kInvalidArg;                                                                        \
    record(#name, {text1, text2, text3, text4});                                                             \
    return kOk;                                                                                              \
  }
#define ZTVERSION_COUNT_REPORT(name, type)                                                                   \
  ZtVersionResult ZtVersion_##name(ZtVersionMgr manager, const char* text1, const char* text2,              \
                                   const char* text3, const char* text4, type number) {                     \
    if (!manager) return kInvalidArg;                                                                        \
    record(#name, {text1, text2, text3, text4}, std::to_string(number));                                     \
    return kOk;                                                                                              \
  }

// Each use defines one function declared in ZtVersion.h; with C linkage the parameters must match
// that declaration, or the compiler refuses the definition.
ZTVERSION_TEXT_REPORT(PostCrashInfo)
ZTVERSION_TEXT_REPORT(PostUserFeedback)
ZTVERSION_APP_REPORT(PostUserOpenInfo)
ZTVERSION_APP_REPORT(PostUserCloseInfo)
ZTVERSION_APP_REPORT(PostUserLoginInfo)
ZTVERSION_APP_REPORT(PostUserLogoutInfo)
ZTVERSION_DEVICE_REPORT(PostDeviceOpenInfo)
ZTVERSION_DEVICE_REPORT(PostDeviceCloseInfo)
ZTVERSION_DEVICE_REPORT(PostDeviceClearRollerInfo)
ZTVERSION_DEVICE_REPORT(PostDevicePaperJamInfo)
ZTVERSION_COUNT_REPORT(PostDeviceScanCountInfo, uint32_t)
ZTVERSION_COUNT_REPORT(PostDeviceHistroyCountInfo, uint32_t)
ZTVERSION_COUNT_REPORT(PostDeviceRollerCountInfo, uint32_t)
// A test build leaves this one out to show that the program then binds nothing.
#ifndef ZTVERSION_OMIT_LOCK_INFO
ZTVERSION_COUNT_REPORT(PostDeviceLockInfo, int32_t)
#endif

}  // extern "C"
