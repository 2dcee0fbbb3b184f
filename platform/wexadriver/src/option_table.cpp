// The option catalogue of the simulated duplex sheet-fed scanner, its paper sizes and fixed ids.
#include "option_table.h"

#include <cstdio>
#include <map>

namespace wexadriver {

// Defines the scanner's options as one constant table and answers lookups into it by index, name
// or fixed id. build_table() writes each row through a small builder, which fills an OptionDef and
// lets extra settings be chained onto it, then adds the fixed ids. Paper sizes live in a list of
// their own that also supplies the choices of the paper option. Tables and lookup maps are built
// on first use and not changed afterwards, so the pointers and references handed out stay valid.
const char* const kPaperOriginal = "匹配原始尺寸";
// These texts are the stored values, in the default language. word_id_of() looks them up byte for
// byte, so a spelling the language pack does not have goes out as plain text instead of a word id.
// The conditions below use the same constants, which keeps a choice and the test on it spelled
// alike.
const char* const kModeColor = "24位彩色";
const char* const kModeGray = "256级灰度";
const char* const kModeLineart = "黑白";
const char* const kPageSimplex = "单面";
const char* const kPageDuplex = "双面";
const char* const kPageFold = "对折";
const char* const kFoldTopBottom = "上下对折";
const char* const kScanModeCount = "扫描指定张数";
const char* const kDoubleFeedCheck = "上传图像并校验";
const char* const kDoubleFeedStop = "上传图像并停止扫描";
const char* const kDoubleFeedDiscard = "丢弃图片并停止";

namespace {

// The backend's fixed ids: 72 names numbered from 0x8801, then five single ones.
const char* const kFixedIdNames[] = {
    "is-multiout", "multiout-type", "mode", "filter", "is-rid-multiout-red", "is-rid-answer-sheet-red",
    "is-erase-bkg", "bkg-color-range", "sharpen", "is-rid-morr", "is-rid-grid", "is-err-extension",
    "is-noise-optimize", "noise-size", "paper", "is-custom-area", "tl-x", "br-x", "tl-y", "br-y",
    "is-size-check", "page", "blank-sensitivity", "resolution", "image-quality", "is-exchange", "is-split",
    "is-anti-skew", "is-custom-gamma", "brightness", "contrast", "gamma", "is-erase-black-frame",
    "is-dark-sample", "threshold", "anti-noise-level", "margin", "bkg-fill-mode", "is-anti-permeate",
    "permeate-level", "is-rid-hole", "search-hole-range", "is-fill-color", "is-ultrosonic", "is-staple",
    "scan-mode", "scan-count", "direction", "is-rotate-bkg-180", "is-check-dog-ear", "dog-ear-size",
    "is-check-askew", "askew-range", "binary-threshold", "is-photo-mode", "double-feed", "is-wait-scan",
    "feed-strength", "time-to-sleep", "is-auto-strength", "feed-strength-value", "reverse-bw",
    "is-rid-hole-l", "search-hole-range-l", "is-rid-hole-r", "search-hole-range-r", "is-rid-hole-t",
    "search-hole-range-t", "is-rid-hole-b", "search-hole-range-b", "fold-type", "color-correction",
};

// Gives six decimals, so 0.1 becomes "0.100000" and 210 becomes "210.000000". real() keeps its
// default as text, like the other builders, and parse_value_text() turns it back into a value.
std::string float_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", v);
  return buf;
}

// Small builders so that the table below reads one option per line.
struct Def {
  OptionDef d;
  // any() and all() fill the same two fields, so a row can use one of them, and a later call
  // replaces the earlier conditions. option_description() writes them under depend_or and
  // depend_and. The setters return a reference for chaining; the finished row is copied into the
  // table's initialiser while the temporary still exists.
  Def& any(std::vector<Condition> c) {
    d.depend = DependKind::Any;
    d.conditions = std::move(c);
    return *this;
  }
  Def& all(std::vector<Condition> c) {
    d.depend = DependKind::All;
    d.conditions = std::move(c);
    return *this;
  }
  Def& effect(SetEffect e) {
    d.effect = e;
    return *this;
  }
  Def& advanced() {
    d.advanced = true;
    return *this;
  }
  Def& no_auto() {
    d.can_auto = false;
    return *this;
  }
  Def& read_only() {
    d.read_only = true;
    return *this;
  }
  // Marks an edge of the scan area. For such a row option_description() ignores the default text:
  // br-x and br-y get the present maximum, tl-x and tl-y get 0. The 210 and 297 in the table are
  // the figures of the default A4 paper.
  Def& axis(AreaAxis a) {
    d.axis = a;
    return *this;
  }
  Def& size(int s) {
    d.size = s;
    return *this;
  }
};

Def boolean(const char* name, const char* title, bool def) {
  Def o;
  o.d.name = name;
  o.d.title = title;
  o.d.type = OptionType::Bool;
  o.d.default_text = def ? "true" : "false";
  return o;
}

Def integer(const char* name, const char* title, int def, int min, int max, int step = 1) {
  Def o;
  o.d.name = name;
  o.d.title = title;
  o.d.type = OptionType::Int;
  o.d.has_range = true;
  o.d.min = min;
  o.d.max = max;
  o.d.step = step;
  o.d.default_text = std::to_string(def);
  return o;
}

Def integer_list(const char* name, const char* title, int def, std::vector<int> list) {
  Def o;
  o.d.name = name;
  o.d.title = title;
  o.d.type = OptionType::Int;
  // A non-empty list makes make_range() write an array of the allowed values before it looks at
  // has_range, so no min, max or step is set here.
  o.d.int_list = std::move(list);
  o.d.default_text = std::to_string(def);
  return o;
}

Def real(const char* name, const char* title, double def, double min, double max, double step) {
  Def o;
  o.d.name = name;
  o.d.title = title;
  o.d.type = OptionType::Float;
  o.d.has_range = true;
  o.d.min = min;
  o.d.max = max;
  o.d.step = step;
  o.d.default_text = float_text(def);
  return o;
}

// Text options hold 64 bytes: the longest value (30 bytes of UTF-8) with room for translations.
Def text(const char* name, const char* title, const char* def, std::vector<std::string> list) {
  Def o;
  o.d.name = name;
  o.d.title = title;
  o.d.type = OptionType::String;
  // An empty list means free text: option_description() then sends the value as it is, with no
  // word id and no range. Where there are choices, def has to be spelled like one of them, which
  // is not checked here.
  o.d.text_list = std::move(list);
  o.d.default_text = def;
  o.d.size = 64;
  return o;
}

Def button(const char* name, const char* title) {
  Def o;
  o.d.name = name;
  o.d.title = title;
  o.d.type = OptionType::Button;
  // A button holds no value, so it gets no default text, and add_value() writes neither cur nor
  // default for it. Groups are treated the same way.
  o.d.size = 0;
  o.d.can_auto = false;
  return o;
}

Def group(const char* name, const char* title) {
  Def o;
  o.d.name = name;
  o.d.title = title;
  o.d.type = OptionType::Group;
  o.d.size = 0;
  o.d.can_auto = false;
  return o;
}

// The fields are the master option, the operator, the value and a second value. Values are text
// even for numbers and switches, such as "300" or "true".
Condition is(const char* master, const char* value) { return {master, "==", value, ""}; }
Condition is_not(const char* master, const char* value) { return {master, "!=", value, ""}; }
Condition cmp(const char* master, const char* op, const char* value) { return {master, op, value, ""}; }
// Differs from is() by the filled fourth field alone: the operator stays "==" and the two values
// are the bounds, as in resolution with "99" and "301".
Condition between(const char* master, const char* low, const char* high) { return {master, "==", low, high}; }

std::vector<OptionDef> build_table() {
  // The choices are taken from paper_sizes(), so each one offered has its dimensions and can be
  // found by paper_by_name(). A new size needs just a row there.
  const std::vector<std::string> papers = [] {
    std::vector<std::string> v;
    for (const PaperSize& p : paper_sizes()) v.push_back(p.name);
    return v;
  }();
  // Row order sets the option index: group-basic is 1, restore is 2, is-multiout is 3. A new row
  // in the middle shifts the indices after it but no fixed id, since those go by name. Conditions
  // refer to options and choices by their text and nothing here checks them, so renaming an option
  // or rewording a choice means changing each condition that mentions it; the page choice
  // 跳过空白页（通用）, for one, is repeated in blank-sensitivity.
  std::vector<Def> t = {
      group("group-basic", "基本设置"),
      button("restore", "恢复默认设置").effect(SetEffect::Restore),
      boolean("is-multiout", "多流输出", false),
      text("multiout-type", "多流输出类型", "彩色+灰度+黑白", {"彩色+灰度+黑白", "彩色+灰度", "彩色+黑白", "灰度+黑白"})
          .any({is("is-multiout", "true")}),
      text("mode", "颜色模式", kModeColor, {kModeColor, kModeGray, kModeLineart}).effect(SetEffect::ParamsAndOptions),
      integer("binary-threshold", "黑白图像阈值", 127, 0, 255).any({is("mode", kModeLineart)}),
      boolean("reverse-bw", "黑白图像反色输出", false).any({is("mode", kModeLineart)}),
      text("filter", "灰度或黑白图像 - 除色与增强", "不除色",
           {"不除色", "除红色", "除绿色", "除蓝色", "红色增强", "绿色增强", "蓝色增强"})
          .any({is("mode", kModeGray), is("", kModeLineart)}),
      // A chain: is-multiout -> multiout-type -> is-rid-multiout-red.
      boolean("is-rid-multiout-red", "24位彩色图像 - 多流输出除红", false).all({is_not("multiout-type", "灰度+黑白")}),
      boolean("is-rid-answer-sheet-red", "24位彩色图像 - 答题卡除红", false)
          .all({is("mode", kModeColor), is("is-multiout", "false")}),
      boolean("is-erase-bkg", "背景移除", false).any({is("mode", kModeColor)}),
      integer("bkg-color-range", "背景色彩浮动范围", 20, 1, 128).all({is("is-erase-bkg", "true")}),
      text("sharpen", "锐化与模糊", "无", {"无", "锐化", "进一步锐化", "模糊", "进一步模糊"})
          .any({is_not("mode", kModeLineart)}),
      boolean("is-rid-morr", "去除摩尔纹", false).any({cmp("resolution", "<=", "300")}),
      boolean("is-rid-grid", "除网纹", false).all({is_not("mode", kModeLineart), between("resolution", "99", "301")}),
      boolean("is-err-extension", "错误扩散", false).any({is("mode", kModeLineart)}),
      boolean("is-noise-optimize", "黑白图像噪点优化", false).any({is("mode", kModeLineart)}),
      integer("noise-size", "噪点优化尺寸", 30, 10, 50).all({is("is-noise-optimize", "true")}),
      text("paper", "纸张尺寸", "A4", papers).effect(SetEffect::Paper),
      boolean("is-size-check", "尺寸检测", false).any({is_not("paper", kPaperOriginal)}),
      boolean("is-custom-area", "自定义扫描区域", false)
          .any({is_not("paper", kPaperOriginal)})
          .effect(SetEffect::ParamsAndOptions),
      real("tl-x", "扫描区域左侧（mm）", 0, 0, 210, 0.1)
          .all({is("is-custom-area", "true")})
          .axis(AreaAxis::X)
          .effect(SetEffect::Area),
      real("br-x", "扫描区域右侧（mm）", 210, 0, 210, 0.1)
          .all({is("is-custom-area", "true")})
          .axis(AreaAxis::X)
          .effect(SetEffect::Area),
      real("tl-y", "扫描区域上侧（mm）", 0, 0, 297, 0.1)
          .all({is("is-custom-area", "true")})
          .axis(AreaAxis::Y)
          .effect(SetEffect::Area),
      real("br-y", "扫描区域下侧（mm）", 297, 0, 297, 0.1)
          .all({is("is-custom-area", "true")})
          .axis(AreaAxis::Y)
          .effect(SetEffect::Area),
      text("page", "扫描页面", kPageDuplex,
           {kPageSimplex, kPageDuplex, "跳过空白页（通用）", "跳过空白页（发票纸）", kPageFold})
          .effect(SetEffect::Page),
      integer("blank-sensitivity", "跳过空白页灵敏度", 50, 1, 100)
          .any({is("page", "跳过空白页（通用）"), is("", "跳过空白页（发票纸）")}),
      text("fold-type", "对折模式", "左右对折", {"左右对折", kFoldTopBottom, "自动对折"})
          .any({is("page", kPageFold)})
          .effect(SetEffect::FoldType),
      integer("resolution", "分辨率", 200, 100, 600).effect(SetEffect::ParamsAndOptions),
      text("image-quality", "画质", "速度优先", {"速度优先", "画质优先"}).any({cmp("resolution", ">=", "300")}),
      boolean("is-exchange", "交换正反面", false).any({is_not("page", kPageSimplex)}),
      boolean("is-split", "图像拆分", false),
      boolean("is-anti-skew", "自动纠偏", true),
      group("group-bright", "亮度"),
      boolean("is-custom-gamma", "启用色调曲线", false),
      integer("brightness", "亮度值", 128, 1, 255).any({is("is-custom-gamma", "false")}),
      integer("contrast", "对比度", 4, 1, 7).any({is("is-custom-gamma", "false")}),
      real("gamma", "伽马值", 1.0, 0.01, 5.0, 0.01).any({is("is-custom-gamma", "false")}),
      group("group-image", "图像处理"),
      boolean("is-photo-mode", "照片模式", false),
      boolean("is-erase-black-frame", "消除黑框", true),
      text("bkg-fill-mode", "背景填充方式", "凸多边形", {"凸多边形", "凹多边形"}).any({is("is-erase-black-frame", "true")}),
      boolean("is-fill-color", "色彩填充", false).any({is("is-erase-black-frame", "true")}),
      integer("threshold", "阈值", 40, 30, 50).any({is("is-erase-black-frame", "true"), is("is-anti-skew", "true")}),
      integer("anti-noise-level", "背景抗噪等级", 8, 1, 20)
          .any({is("is-erase-black-frame", "true"), is("is-anti-skew", "true")}),
      integer("margin", "边缘缩进", 5, 0, 30).any({is("is-erase-black-frame", "true")}),
      boolean("is-dark-sample", "深色样张", false).advanced(),
      boolean("is-anti-permeate", "防止渗透", false),
      text("permeate-level", "防止渗透等级", "一般", {"较弱", "弱", "一般", "强", "较强"})
          .any({is("is-anti-permeate", "true")}),
      boolean("is-rid-hole", "穿孔移除", false),
      real("search-hole-range", "穿孔搜索范围占幅面比例", 0.1, 0.0, 0.5, 0.01).all({is("is-rid-hole", "true")}),
      // Chains: is-rid-hole -> is-rid-hole-<side> -> search-hole-range-<side>.
      boolean("is-rid-hole-l", "穿孔移除—左侧", false).all({is("is-rid-hole", "true")}),
      real("search-hole-range-l", "左侧穿孔搜索范围占幅面比例", 0.1, 0.0, 0.5, 0.01)
          .all({is("is-rid-hole-l", "true")})
          .advanced(),
      boolean("is-rid-hole-r", "穿孔移除—右侧", false).all({is("is-rid-hole", "true")}),
      real("search-hole-range-r", "右侧穿孔搜索范围占幅面比例", 0.1, 0.0, 0.5, 0.01)
          .all({is("is-rid-hole-r", "true")})
          .advanced(),
      boolean("is-rid-hole-t", "穿孔移除—上侧", false).all({is("is-rid-hole", "true")}),
      real("search-hole-range-t", "上侧穿孔搜索范围占幅面比例", 0.1, 0.0, 0.5, 0.01)
          .all({is("is-rid-hole-t", "true")})
          .advanced(),
      boolean("is-rid-hole-b", "穿孔移除—下侧", false).all({is("is-rid-hole", "true")}),
      real("search-hole-range-b", "下侧穿孔搜索范围占幅面比例", 0.1, 0.0, 0.5, 0.01)
          .all({is("is-rid-hole-b", "true")})
          .advanced(),
      boolean("color-correction", "色偏校正", false).any({is("mode", kModeColor)}).advanced(),
      group("group-feed", "送纸方式设置"),
      boolean("is-ultrosonic", "超声波检测", true),
      text("double-feed", "双张图片处理", kDoubleFeedStop, {kDoubleFeedCheck, kDoubleFeedStop, kDoubleFeedDiscard})
          .any({is("is-ultrosonic", "true")}),
      boolean("is-staple", "装订检测", false),
      text("scan-mode", "扫描张数", "连续扫描", {"连续扫描", kScanModeCount}),
      integer("scan-count", "扫描数量", 1, 1, 500).any({is("scan-mode", kScanModeCount)}),
      text("direction", "文稿方向", "0°", {"0°", "90°", "180°", "-90°", "自动文本方向识别°"}),
      boolean("is-rotate-bkg-180", "背面旋转180°", false)
          .all({is_not("page", kPageSimplex), is_not("direction", "自动文本方向识别°")}),
      boolean("is-check-dog-ear", "折角检测", false),
      integer("dog-ear-size", "折角大小", 70, 0, 100).all({is("is-check-dog-ear", "true")}),
      boolean("is-check-askew", "歪斜检测", false),
      integer("askew-range", "歪斜容忍度", 5, 1, 5).all({is("is-check-askew", "true")}),
      boolean("is-wait-scan", "待纸扫描", false),
      boolean("is-auto-strength", "自动分纸强度", false).advanced(),
      text("feed-strength", "分纸强度", "一般", {"弱", "一般", "强"}).any({is("is-auto-strength", "false")}).advanced(),
      real("feed-strength-value", "进纸失败率", 0.5, 0.1, 0.9, 0.1).all({is("is-auto-strength", "true")}).advanced(),
      // Minutes; a list, so that the backend builds a word list.
      integer_list("time-to-sleep", "休眠时间", 0, {0, 5, 10, 20, 30, 60, 120, 240}).advanced(),
      boolean("discardblank", "丢弃空白页", false).any({is("page", kPageSimplex), is("", kPageDuplex)}),
      boolean("is-lens-dirty", "镜头脏污", false).read_only(),
      text("language", "语言", "简体中文", {"简体中文", "繁體中文", "English", "Tiếng Việt"}).no_auto().advanced(),
      text("token", "令牌", "", {}).no_auto().advanced().size(64),
  };
  std::vector<OptionDef> out;
  out.reserve(t.size());
  for (Def& d : t) {
    // The name has to be read before the row is moved out. Groups and restore are not in the id
    // map and get 0.
    d.d.fixed_id = fixed_id_of_name(d.d.name);
    out.push_back(std::move(d.d));
  }
  return out;
}

}  // namespace

// Most ids follow from the position in kFixedIdNames: is-multiout gets 0x8801, mode, the third,
// 0x8803, and color-correction, the last, 0x8848. Inserting, removing or reordering a name there
// changes the ids of others. An unknown name gives 0, which stands for no id.
int fixed_id_of_name(const std::string& name) {
  static const std::map<std::string, int> ids = [] {
    std::map<std::string, int> m;
    int id = 0x8801;
    for (const char* n : kFixedIdNames) m.emplace(n, id++);
    // These lie past the run above, with gaps, so they are given one by one. initial-boot-time has
    // an id but no row in the table, so option_index_by_fixed_id(0x8866) gives -1.
    m.emplace("language", 0x885C);
    m.emplace("initial-boot-time", 0x8866);
    m.emplace("discardblank", 0x8867);
    m.emplace("is-lens-dirty", 0x8868);
    m.emplace("token", 0x8869);
    return m;
  }();
  auto it = ids.find(name);
  return it == ids.end() ? 0 : it->second;
}

const std::vector<PaperSize>& paper_sizes() {
  // Portrait sizes in millimetres; "横向" rows are the same sheets turned sideways. The original
  // size is the A4 document of the feeder; the maximum is the largest sheet the feeder takes.
  static const std::vector<PaperSize> papers = {
      {"A3", "A3", 297, 420},       {"8开", "8K", 297, 420},          {"A4", "A4", 210, 297},
      {"A4横向", "A4-L", 297, 210}, {"16开", "16K", 210, 285},        {"A5", "A5", 148, 210},
      {"A5横向", "A5-L", 210, 148}, {"A6", "A6", 105, 148},           {"A6横向", "A6-L", 148, 105},
      {"B4", "B4", 257, 364},       {"B5", "B5", 176, 250},           {"B5横向", "B5-L", 250, 176},
      {"B6", "B6", 125, 176},       {"B6横向", "B6-L", 176, 125},     {"Letter", "LETTER", 215.9, 279.4},
      {"Letter横向", "LETTER-L", 279.4, 215.9}, {"Legal", "LEGAL", 215.9, 355.6},
      {"匹配原始尺寸", "ORIGINAL", 210, 297},   {"最大扫描尺寸", "MAX", 297, 420},
  };
  return papers;
}

// Matches the name exactly and gives null when there is none. The size could not serve as a key,
// because A3, 8开 and 最大扫描尺寸 are each 297 by 420. The pointer goes into the static list and is not
// the caller's to free.
const PaperSize* paper_by_name(const std::string& name) {
  for (const PaperSize& p : paper_sizes())
    if (name == p.name) return &p;
  return nullptr;
}

// C++ runs the initialiser once even when several threads arrive together. build_table() must not
// call this function or the index lookups, since the static would still be under construction.
const std::vector<OptionDef>& option_table() {
  static const std::vector<OptionDef> table = build_table();
  return table;
}

// One more than the number of rows, because index 0 has no row: a loop from 1 while the index is
// below this count visits each option.
int option_count() { return static_cast<int>(option_table().size()) + 1; }

int option_index_by_name(const std::string& name) {
  static const std::map<std::string, int> by_name = [] {
    std::map<std::string, int> m;
    const auto& t = option_table();
    // Stored from 1 to match option_def(), so group-basic at position 0 is kept as 1. emplace()
    // keeps the first entry, so a second row of the same name could not be found by name.
    for (size_t i = 0; i < t.size(); ++i) m.emplace(t[i].name, static_cast<int>(i) + 1);
    return m;
  }();
  auto it = by_name.find(name);
  return it == by_name.end() ? -1 : it->second;
}

int option_index_by_fixed_id(int fixed_id) {
  // Rows without a fixed id hold 0. Without this test the search would stop at group-basic and
  // return 1.
  if (fixed_id == 0) return -1;
  const auto& t = option_table();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].fixed_id == fixed_id) return static_cast<int>(i) + 1;
  return -1;
}

const OptionDef* option_def(int index) {
  const auto& t = option_table();
  // Index 0, a negative index and one past the last row give null, which option_description()
  // turns into an empty string. The check has to come before the cast below, where a negative
  // index would become a huge one.
  if (index < 1 || index > static_cast<int>(t.size())) return nullptr;
  return &t[static_cast<size_t>(index) - 1];
}

}  // namespace wexadriver
