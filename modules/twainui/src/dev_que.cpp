// Device queue of the scheme code, and translation of the old scheme file's records to option names and raw values.
#include "dev_que.h"

#include <float.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>

#include "gb_json.h"
#include "number_convert.h"

namespace {

// Keeps a list of scanners with a counted reference to each one's configuration, and converts old
// scheme records to the present form. A record's title first goes through title_2_name; the option
// name it returns then tells trans_number how to turn the text value into bytes. That order
// matters, because trans_number compares with option names and knows no titles. The tables are
// constant and searched from the top, so the first match wins.
struct TitleRow {
  const char* name;
  const char* title;
};

// Option names and the titles the old driver showed for them, searched in this order.
const TitleRow kTitles[] = {
    {"restore", "恢复默认设置"},
    {"help", "帮助"},
    {"is-multiout", "多流输出"},
    {"multiout-type", "多流输出类型"},
    {"mode", "颜色模式"},
    {"binary-threshold", "黑白图像阈值"},
    {"reverse-bw", "黑白图像反色输出"},
    {"filter", "灰度或黑白图像 - 除色与增强"},
    {"is-rid-multiout-red", "24位彩色图像 - 多流输出除红"},
    {"is-rid-answer-sheet-red", "24位彩色图像 - 答题卡除红"},
    {"is-erase-bkg", "背景移除"},
    {"bkg-color-range", "背景色彩浮动范围"},
    {"sharpen", "锐化与模糊"},
    {"is-rid-morr", "去除摩尔纹"},
    {"is-rid-grid", "除网纹"},
    {"is-err-extension", "错误扩散"},
    {"is-noise-optimize", "黑白图像噪点优化"},
    {"noise-size", "噪点优化尺寸"},
    {"paper", "纸张尺寸"},
    {"is-custom-area", "自定义扫描区域"},
    {"tl-x", "扫描区域左侧（mm）"},
    {"br-x", "扫描区域右侧（mm）"},
    {"tl-y", "扫描区域上侧（mm）"},
    {"br-y", "扫描区域下侧（mm）"},
    {"is-size-check", "尺寸检测"},
    {"page", "扫描页面"},
    {"blank-sensitivity", "跳过空白页灵敏度"},
    {"resolution", "分辨率"},
    {"time-to-sleep", "休眠时间"},
    {"image-quality", "画质"},
    {"is-exchange", "交换正反面"},
    {"is-split", "图像拆分"},
    {"is-anti-skew", "自动纠偏"},
    {"is-custom-gamma", "启用色调曲线"},
    {"gamma", "伽马值"},
    {"brightness", "亮度值"},
    {"contrast", "对比度"},
    {"is-photo-mode", "照片模式"},
    {"is-erase-black-frame", "消除黑框"},
    {"is-dark-sample", "深色样张"},
    {"threshold", "阈值"},
    {"anti-noise-level", "背景抗噪等级"},
    {"margin", "边缘缩进"},
    {"bkg-fill-mode", "背景填充方式"},
    {"is-anti-permeate", "防止渗透"},
    {"permeate-level", "防止渗透等级"},
    {"is-rid-hole-l", "穿孔移除—左侧"},
    {"search-hole-range-l", "左侧穿孔搜索范围占幅面比例"},
    {"is-rid-hole-r", "穿孔移除—右侧"},
    {"search-hole-range-r", "右侧穿孔搜索范围占幅面比例"},
    {"is-rid-hole-t", "穿孔移除—上侧"},
    {"search-hole-range-t", "上侧穿孔搜索范围占幅面比例"},
    {"is-rid-hole-b", "穿孔移除—下侧"},
    {"search-hole-range-b", "下侧穿孔搜索范围占幅面比例"},
    {"is-fill-color", "色彩填充"},
    {"is-ultrosonic", "超声波检测"},
    {"double-feed", "双张图片处理"},
    {"is-staple", "装订检测"},
    {"scan-mode", "扫描张数"},
    {"scan-count", "扫描数量"},
    {"direction", "文稿方向"},
    {"is-rotate-bkg-180", "背面旋转180°"},
    {"is-check-dog-ear", "折角检测"},
    {"dog-ear-size", "折角大小"},
    {"is-check-askew", "歪斜检测"},
    {"askew-range", "歪斜容忍度"},
    {"feed-strength", "分纸强度"},
    {"is-auto-strength", "自动分纸强度"},
    {"feed-strength-value", "进纸失败率"},
    {"is-wait-scan", "待纸扫描"},
    {"fold-type", "对折模式"},
};

// Second titles of four options, tried after every row above.
const TitleRow kAlternateTitles[] = {
    {"reverse-bw", "黑白图像反色输出（正常颜色为：0-黑色；1-白色）"},
    {"filter", "灰度或黑白图像 - 除色"},
    {"is-auto-strength", "自动搓纸强度"},
    {"feed-strength-value", "搓纸阈值"},
};

// SANE_Fixed options (16 fractional bits).
const char* const kFixedPointOptions[] = {
    "tl-x", "br-x", "tl-y", "br-y", "gamma", "search-hole-range-l", "search-hole-range-r",
    "search-hole-range-t", "search-hole-range-b", "feed-strength-value",
};

// Options stored as plain 32-bit integers. An option missing from both lists keeps its text unless
// that is "true" or "false".
const char* const kIntegerOptions[] = {
    "binary-threshold", "bkg-color-range", "noise-size", "blank-sensitivity", "resolution", "brightness",
    "contrast", "threshold", "anti-noise-level", "margin", "scan-count", "askew-range", "dog-ear-size",
};

// The array length is deduced from the argument, so a table can grow without a separate count to
// maintain.
template <size_t N>
bool listed(const char* const (&names)[N], const char* name) {
  for (const char* entry : names) {
    if (strcmp(entry, name) == 0) return true;
  }
  return false;
}

// The result is four raw bytes and may contain zeros: 1 is 01 00 00 00 on a little-endian machine.
// Use its size, not a terminating zero.
std::string word_bytes(int32_t word) {
  char bytes[sizeof word];
  memcpy(bytes, &word, sizeof word);  // machine order, as the SANE word travels
  return std::string(bytes, sizeof bytes);
}

// Text -> double -> single precision -> times 65536 in single precision -> truncated.
int32_t fixed_from_text(const char* text) {
  // Reads the leading number and ignores what follows; text without a number gives 0.
  double value = strtod(text, nullptr);
  // Tested first because NaN compares false with both limits below and would pass through them.
  if (std::isnan(value)) return 0;
  // Must come before the cast, since converting a double outside the range of float is undefined.
  // Infinity ends here too.
  if (value > FLT_MAX) return INT32_MAX;
  if (value < -FLT_MAX) return INT32_MIN;
  // 1.5 becomes 98304. 0.1 becomes about 6553.6 and is stored as 6553.
  const float scaled = static_cast<float>(value) * 65536.0f;
  return saturatingInt(scaled);
}

int32_t integer_from_text(const char* text) {
  // Parsing stops at the first character that isn't part of the number: "12.9" gives 12 and empty
  // text gives 0. Huge numbers come back as the long long limit and are then cut to the 32-bit
  // one.
  const long long value = strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

dev_que::~dev_que() {
  for (_scanner& scanner : scanners_) {
    // Gives back the reference taken in add_scanner; entries added without a configuration have
    // none.
    if (scanner.cfg) scanner.cfg->release();
  }
}

void dev_que::add_scanner(const std::string& name, const std::string& model, bool online, gb::scanner_cfg* cfg) {
  // The queue takes its own reference, so the caller's stays the caller's to release.
  if (cfg) cfg->add_ref();
  scanners_.push_back(_scanner{name, model, online, cfg});
}

const char* dev_que::title_2_name(const char* title, void* param) {
  (void)param;
  // Null in gives null out, which trans_number accepts as a name and ignores.
  if (!title) return nullptr;
  while (*title == ' ') ++title;
  for (const TitleRow& row : kTitles) {
    if (strcmp(row.title, title) == 0) return row.name;
  }
  for (const TitleRow& row : kAlternateTitles) {
    if (strcmp(row.title, title) == 0) return row.name;
  }
  // An unknown title comes back without its leading spaces, so a record that already holds an
  // option name passes through. This pointer refers to the caller's text and lives only as long as
  // it does; matches point to constant strings.
  return title;
}

// Rewrites value in place, so run it once per record: a second pass would parse the raw bytes of a
// listed option as text.
void dev_que::trans_number(const char* name, std::string& value, void* param) {
  (void)param;
  if (!name) return;
  // The lists are checked before the words, so "true" for a listed option is parsed as a number
  // and gives 0. For an option in neither list, "true" becomes the word 1.
  if (listed(kFixedPointOptions, name))
    value = word_bytes(fixed_from_text(value.c_str()));
  else if (listed(kIntegerOptions, name))
    value = word_bytes(integer_from_text(value.c_str()));
  else if (value == "true")
    value = word_bytes(1);
  else if (value == "false")
    value = word_bytes(0);
}
