// Device options found by name: integer and text access, and the settings a scan looks at.
#include <string.h>

#include <vector>

#include "ZtSaneImpl.h"

namespace {

// Descriptor counts and text sizes beyond these come from a confused backend; such options are not used.
constexpr SANE_Int kMaxOptions = 0x8800;
constexpr SANE_Int kMaxTextSize = 64 * 1024;

// Array options of several words are refused here, because ControlOptionByName hands the backend
// room for a single word. Booleans pass too, so the integer accessors also serve on/off settings.
bool IsWordOption(const SANE_Option_Descriptor* d) {
  return (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_BOOL) && d->size == static_cast<SANE_Int>(sizeof(SANE_Word));
}

// The size comes from the backend and later decides an allocation, so zero, negative and very
// large values are turned away first.
bool IsTextOption(const SANE_Option_Descriptor* d) {
  return d->type == SANE_TYPE_STRING && d->size > 0 && d->size <= kMaxTextSize;
}

// Whether a choice the backend reports is the one named: the suite's backend names its choices
// in English whatever the language, other backends may give the driver's text of the default language.
bool IsChoice(const std::string& value, const char* name, const char* default_text) {
  return value == name || value == default_text;
}

}  // namespace

// What value points to depends on the call. Reading text expects a std::string and ignores
// valueSize; writing text expects valueSize characters without a terminator; anything else expects
// one SANE_Word. A matching option that has the wrong type or size, or that the backend refuses,
// does not end the search, so a later option of the same name can still answer.
ZtResult ZtSaneDeviceImpl::ControlOptionByName(const char* name, SANE_Action action, SANE_Value_Type type,
                                               void* value, size_t valueSize) {
  const SANEAPI& api = Api();
  SANE_Int count = 0;
  // In SANE, option 0 holds the number of options, itself included, so real options start at 1 and
  // a count below 2 leaves nothing to search.
  if (!m_devHandle || api.sane_control_option_api(m_devHandle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) !=
                          SANE_STATUS_GOOD)
    return ZTBASE_ERR_FAIL;
  if (count < 2) return ZTBASE_ERR_FAIL;
  if (count > kMaxOptions) count = kMaxOptions;
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* d = api.sane_get_option_descriptor_api(m_devHandle, i);
    // Group headings and damaged entries may carry no name, so this is tested before strcmp.
    if (!d || !d->name || strcmp(d->name, name) != 0) continue;
    if (type == SANE_TYPE_STRING) {
      if (!IsTextOption(d)) continue;
      // Twice the declared size and a margin, for backends that write a little more than they say.
      std::vector<char> buffer(static_cast<size_t>(d->size) * 2 + 4, '\0');
      if (action == SANE_ACTION_SET_VALUE) {
        // One byte is kept for the terminator: a declared size of 32 accepts at most 31
        // characters, and longer text is refused rather than cut.
        if (valueSize + 1 > static_cast<size_t>(d->size)) continue;
        // The terminator is not copied; the zero-filled buffer supplies it.
        memcpy(buffer.data(), value, valueSize);
      }
      if (api.sane_control_option_api(m_devHandle, i, action, buffer.data(), nullptr) != SANE_STATUS_GOOD) continue;
      // The length is bounded by the buffer, so text that comes back without a terminator is not
      // read past its end.
      if (action == SANE_ACTION_GET_VALUE)
        static_cast<std::string*>(value)->assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
      return ZTBASE_ERR_OK;
    }
    if (!IsWordOption(d) || valueSize != sizeof(SANE_Word)) continue;
    SANE_Word word = 0;
    if (action == SANE_ACTION_SET_VALUE) memcpy(&word, value, sizeof word);
    if (api.sane_control_option_api(m_devHandle, i, action, &word, nullptr) != SANE_STATUS_GOOD) continue;
    if (action == SANE_ACTION_GET_VALUE) memcpy(value, &word, sizeof word);
    return ZTBASE_ERR_OK;
  }
  return ZTBASE_ERR_FAIL;
}

// On failure *value keeps what the caller put there; GetfinalImgCount depends on the same habit in
// the count getters.
ZtResult ZtSaneDeviceImpl::GetOptionInt(const char* name, int* value) {
  SANE_Word word = 0;
  if (ControlOptionByName(name, SANE_ACTION_GET_VALUE, SANE_TYPE_INT, &word, sizeof word) != ZTBASE_ERR_OK)
    return ZTBASE_ERR_FAIL;
  *value = word;
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneDeviceImpl::SetOptionInt(const char* name, int value) {
  SANE_Word word = value;
  return ControlOptionByName(name, SANE_ACTION_SET_VALUE, SANE_TYPE_INT, &word, sizeof word);
}

// Reads into a local string first, so a failed read leaves the caller's text unchanged. The size
// of 0 is not looked at when text is read.
ZtResult ZtSaneDeviceImpl::GetOptionText(const char* name, std::string* value) {
  std::string text;
  if (ControlOptionByName(name, SANE_ACTION_GET_VALUE, SANE_TYPE_STRING, &text, 0) != ZTBASE_ERR_OK)
    return ZTBASE_ERR_FAIL;
  *value = text;
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneDeviceImpl::SetOptionText(const char* name, const std::string& value) {
  // Dropping const is harmless: for a write, the characters are copied into a separate buffer and
  // the backend sees only that one.
  return ControlOptionByName(name, SANE_ACTION_SET_VALUE, SANE_TYPE_STRING, const_cast<char*>(value.c_str()),
                             value.size());
}

// Text that matches neither choice still succeeds, as ZTSANE_DOUBLEFEED_OTHER; failure means only
// that the option could not be read.
ZtResult ZtSaneDeviceImpl::GetDoubleImgStatus(ZtUInt* handling) {
  std::string text;
  if (GetOptionText("double-feed", &text) != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  if (IsChoice(text, "Keep image and check", "上传图像并校验"))
    *handling = ZTSANE_DOUBLEFEED_CHECK;
  else if (IsChoice(text, "Keep image and stop scanning", "上传图像并停止扫描"))
    *handling = ZTSANE_DOUBLEFEED_STOP;
  else
    *handling = ZTSANE_DOUBLEFEED_OTHER;
  return ZTBASE_ERR_OK;
}

bool ZtSaneDeviceImpl::DiscardsDoubleFeeds() {
  std::string handling;
  if (GetOptionText("double-feed", &handling) != ZTBASE_ERR_OK) return false;
  // The driver's value, or the backend's English word for it.
  return handling == "丢弃图片并停止" || handling.rfind("Discard", 0) == 0;
}

ZtResult ZtSaneDeviceImpl::GetIsFold(bool* fold) {
  std::string page;
  if (GetOptionText("page", &page) != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  *fold = IsChoice(page, "Folded", "对折");
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneDeviceImpl::GetIsSingle(bool* single) {
  std::string page;
  if (GetOptionText("page", &page) != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  *single = IsChoice(page, "Simplex", "单面");
  return ZTBASE_ERR_OK;
}

// The 4 stands for both sides of a sheet; GetfinalImgCount halves it to 2 for simplex.
ZtResult ZtSaneDeviceImpl::GetSpliteImgCount(int* count) {
  int split = 0;
  if (GetOptionInt("is-split", &split) != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  *count = split ? 4 : 0;
  return ZTBASE_ERR_OK;
}

// Fails when multi-stream output is off, which sends GetfinalImgCount to the red filter. Counts
// cover two sides: three streams give 6, two give 4. An unreadable or unknown type succeeds with
// 0, and then the red filter is not asked.
ZtResult ZtSaneDeviceImpl::GetMultioutImgCount(int* count) {
  int multiout = 0;
  if (GetOptionInt("is-multiout", &multiout) != ZTBASE_ERR_OK || !multiout) return ZTBASE_ERR_FAIL;
  std::string type;
  if (GetOptionText("multiout-type", &type) != ZTBASE_ERR_OK) type.clear();
  if (IsChoice(type, "Colour + grey + black and white", "彩色+灰度+黑白"))
    *count = 6;
  else if (IsChoice(type, "Colour + grey", "彩色+灰度") || IsChoice(type, "Colour + black and white", "彩色+黑白") ||
           IsChoice(type, "Grey + black and white", "灰度+黑白"))
    *count = 4;
  else
    *count = 0;
  return ZTBASE_ERR_OK;
}

ZtResult ZtSaneDeviceImpl::GetMultiFilterRedImgCount(int* count) {
  int red = 0;
  if (GetOptionInt("is-rid-multiout-red", &red) != ZTBASE_ERR_OK) return ZTBASE_ERR_FAIL;
  *count = red ? 4 : 0;
  return ZTBASE_ERR_OK;
}

// Works out images per sheet from the two-sided counts. With three streams and no split, duplex
// gives 6 and simplex 3; with split as well, 12 and 6.
int ZtSaneDeviceImpl::GetfinalImgCount(bool fold, bool single) {
  int multi = 0;
  // Multi-stream output counts when it is on; otherwise the red filter's extra stream does.
  if (GetMultioutImgCount(&multi) != ZTBASE_ERR_OK) {
    multi = 0;
    // The result may be ignored: a failed read leaves the 0 set above.
    GetMultiFilterRedImgCount(&multi);
  }
  int split = 0;
  GetSpliteImgCount(&split);
  // Folding is decided before splitting, so split has no effect here: 6 becomes 3.
  if (fold) return multi >= 1 ? multi / 2 : 0;
  if (split > 0) {
    if (multi > 0) return single ? multi : multi * 2;
    // Split alone gives 4 images in duplex and 2 in simplex.
    return single ? split / 2 : split;
  }
  if (multi >= 1) return single ? multi / 2 : multi;
  // Zero means that neither extra streams nor splitting is on, not that the sheet yields no image.
  return 0;
}
