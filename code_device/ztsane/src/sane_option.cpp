// Synthetic standard options: their descriptors, the paper table and the conversion to and from the driver's texts.
#include "sane_option.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "json.h"
#include "sane_zt_mdw.h"
#include "tarlumo.h"
#include "zt_scanner.h"

using namespace local_utility;

const paper_size g_paper[17] = {
    {"A3", 297, 420},     {"8开", 297, 420},  {"A4横向", 297, 210}, {"B4", 257, 364}, {"B5横向", 250, 176},
    {"A4", 210, 297},     {"16开", 210, 285}, {"A5横向", 210, 148}, {"B5", 176, 250}, {"B6横向", 176, 125},
    {"A5", 148, 210},     {"A6横向", 148, 105}, {"B6", 125, 176},     {"A6", 105, 148},
    {"Letter", 216, 279}, {"Letter横向", 279, 216}, {"Legal", 216, 356},
};

namespace {

const char kSimplex[] = "单面";
const char kDuplex[] = "双面";
const char kMatchOriginal[] = "匹配原始尺寸";

// Size of a paper text the driver did not list, in millimetres.
const int kUnknownPaperWidth = 2338;
const int kUnknownPaperHeight = 3307;
// Squared distance (mm^2) beyond which no paper of the table counts as near.
const int kNearestPaperLimit = 41600;

// Longest reply we accept from the driver for one option, in bytes.
const long kMaxOptionText = 1 << 20;

// Titles and descriptions are spelled in the default language, like the driver's own texts, and
// shown in the current one: the English ones are "Page Width", "set page width" and so on.
struct synthetic_def {
  const char* name;
  const char* title;
  const char* desc;
  SANE_Value_Type type;
  SANE_Unit unit;
  const char* def_val;
};
const synthetic_def kPageWidth = {"page-width", "纸张宽度", "设置纸张宽度", SANE_TYPE_INT, SANE_UNIT_MM, "210"};
const synthetic_def kPageHeight = {"page-height", "纸张高度", "设置纸张高度", SANE_TYPE_INT, SANE_UNIT_MM, "297"};
const synthetic_def kDuplexOpt = {"duplex", kDuplex, "设置单面或双面扫描", SANE_TYPE_BOOL, SANE_UNIT_NONE, "true"};

const synthetic_def* const kSynthetic[] = {&kPageWidth, &kPageHeight, &kDuplexOpt};

bool is_named(const SANE_Option_Descriptor* d, const char* name) { return d && d->name && strcmp(d->name, name) == 0; }

// Title and description in the current language; the pack's texts live as long as the process.
void set_texts(SANE_Option_Descriptor* d) {
  for (const synthetic_def* def : kSynthetic) {
    if (!is_named(d, def->name)) continue;
    d->title = from_default_language(def->title, nullptr);
    d->desc = from_default_language(def->desc, nullptr);
  }
}

// One block: the descriptor and, behind it, the range of a page side (freed with the descriptor).
SANE_Option_Descriptor* make_descriptor(const synthetic_def& def) {
  auto* d = static_cast<SANE_Option_Descriptor*>(calloc(1, sizeof(SANE_Option_Descriptor) + sizeof(SANE_Range)));
  if (!d) return nullptr;
  d->name = def.name;
  set_texts(d);
  d->type = def.type;
  d->unit = def.unit;
  d->size = sizeof(SANE_Word);
  // No SANE_CAP_AUTOMATIC: a page side or the duplex switch has no automatic value to set.
  d->cap = SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT;
  d->constraint_type = SANE_CONSTRAINT_NONE;
  return d;
}

// Whether the driver's paper option offers a paper of the table (its text in either language);
// a driver that lists no choices is taken to offer them all.
bool driver_offers(const std::vector<std::string>& choices, const paper_size& p) {
  if (choices.empty()) return true;
  const char* shown = from_default_language(p.name, nullptr);
  for (const std::string& c : choices)
    if (c == p.name || c == shown) return true;
  return false;
}

// A page side ranges over the sides of the papers the scanner offers, in millimetres.
void set_page_range(SANE_Option_Descriptor* d, const std::vector<std::string>& choices) {
  if (!is_named(d, kPageWidth.name) && !is_named(d, kPageHeight.name)) return;
  const bool width = is_named(d, kPageWidth.name);
  int lo = 0, hi = 0;
  for (int pass = 0; pass < 2 && hi == 0; ++pass) {
    for (const paper_size& p : g_paper) {
      if (pass == 0 && !driver_offers(choices, p)) continue;  // the second pass takes the whole table
      const int side = width ? p.width_mm : p.height_mm;
      if (hi == 0 || side < lo) lo = side;
      if (side > hi) hi = side;
    }
  }
  auto* range = reinterpret_cast<SANE_Range*>(d + 1);
  range->min = lo;
  range->max = hi;
  range->quant = 1;
  d->constraint_type = SANE_CONSTRAINT_RANGE;
  d->constraint.range = range;
}

// A page side inside the range of its option (none: as it is).
int clamp_to_range(int side, const SANE_Option_Descriptor* d) {
  if (!d || d->constraint_type != SANE_CONSTRAINT_RANGE || !d->constraint.range) return side;
  return std::min(std::max(side, d->constraint.range->min), d->constraint.range->max);
}

}  // namespace

sane_std_opts::sane_std_opts(int base) : base_(base) {}

sane_std_opts::~sane_std_opts() { clear(); }

void sane_std_opts::clear() {
  for (auto& m : opts_) free(m.desc);
  opts_.clear();
}

void sane_std_opts::init_known_opt(int driver_number, SANE_Option_Descriptor* driver_desc,
                                   const std::vector<std::string>& driver_choices) {
  if (!driver_desc || !driver_desc->name) return;
  // An option made before (an earlier load) is bound again, so its descriptor and number stay.
  auto add = [&](const synthetic_def& def) {
    int pos = -1;
    if (get_known_option(def.name, &pos)) {
      opts_[size_t(pos)].driver_desc = driver_desc;
      opts_[size_t(pos)].driver_option = driver_number;
      opts_[size_t(pos)].choices = driver_choices;
      set_texts(opts_[size_t(pos)].desc);  // the reload may follow a change of language
      set_page_range(opts_[size_t(pos)].desc, driver_choices);
      return;
    }
    SANE_Option_Descriptor* d = make_descriptor(def);
    if (!d) return;
    set_page_range(d, driver_choices);
    opts_.push_back({d, base_ + int(opts_.size()), driver_desc, driver_number, def.def_val, driver_choices});
  };
  if (strcmp(driver_desc->name, "page") == 0) {
    add(kDuplexOpt);
  } else if (strcmp(driver_desc->name, "paper") == 0) {
    add(kPageWidth);
    add(kPageHeight);
  }
}

void sane_std_opts::begin_reload() {
  for (auto& m : opts_) {
    m.driver_desc = nullptr;
    m.driver_option = 0;
  }
}

void sane_std_opts::end_reload() {
  for (auto& m : opts_) get_option(m.option);
}

const char* sane_std_opts::driver_option_name(int option) {
  _opt_map* m = find_map(option);
  return m && m->driver_desc ? m->driver_desc->name : nullptr;
}

void sane_std_opts::rebind_driver_desc(const SANE_Option_Descriptor* from, SANE_Option_Descriptor* to) {
  for (auto& m : opts_) {
    if (m.driver_desc == from) m.driver_desc = to;
  }
}

sane_std_opts::_opt_map* sane_std_opts::find_map(int option) {
  for (auto& m : opts_) {
    if (m.option == option) return &m;
  }
  return nullptr;
}

SANE_Option_Descriptor* sane_std_opts::get_option(int option) {
  _opt_map* m = find_map(option);
  if (!m) return nullptr;
  // The driver option's enable state may have changed since the last reload.
  if (!m->driver_desc || (m->driver_desc->cap & SANE_CAP_INACTIVE))
    m->desc->cap |= SANE_CAP_INACTIVE;
  else
    m->desc->cap &= ~SANE_CAP_INACTIVE;
  return m->desc;
}

bool sane_std_opts::is_known_option(int option, SANE_Option_Descriptor** driver_desc) {
  _opt_map* m = find_map(option);
  if (!m) return false;
  if (driver_desc) *driver_desc = m->driver_desc;
  return true;
}

SANE_Option_Descriptor* sane_std_opts::get_known_option(int option, int* position) {
  for (size_t i = 0; i < opts_.size(); ++i) {
    if (opts_[i].option == option) {
      if (position) *position = int(i);
      return opts_[i].desc;
    }
  }
  if (position) *position = -1;
  return nullptr;
}

SANE_Option_Descriptor* sane_std_opts::get_known_option(const char* name, int* position) {
  for (size_t i = 0; name && i < opts_.size(); ++i) {
    if (is_named(opts_[i].desc, name)) {
      if (position) *position = int(i);
      return opts_[i].desc;
    }
  }
  if (position) *position = -1;
  return nullptr;
}

json* sane_std_opts::get_opt_json(void* handle, int driver_number) {
  const char* option = option_for_driver(option_from_number(driver_number));
  long len = 0;
  if (zt_scanner_get_parameter(handle, option, nullptr, &len, nullptr) != ZT_SCANNER_INSUFFICIENT_MEMORY) return nullptr;
  if (len < 0 || len > kMaxOptionText) return nullptr;
  long room = len + 4;
  char* buf = static_cast<char*>(calloc(1, size_t(len) + 8));
  if (!buf) return nullptr;
  long n = room;
  json* obj = nullptr;
  if (zt_scanner_get_parameter(handle, option, buf, &n, nullptr) == ZT_SCANNER_OK) {
    buf[n < 0 ? 0 : (n > room ? room : n)] = '\0';
    std::string name;
    const char* text = split_option_text(buf, name);
    obj = new json(const_cast<char*>(text));
    std::string type;
    if (!obj->get_value("type", type)) {
      delete obj;
      obj = nullptr;
    }
  }
  free(buf);
  return obj;
}

void* sane_std_opts::get_current_value(void* handle, int driver_number) {
  json* obj = get_opt_json(handle, driver_number);
  if (!obj) return nullptr;
  std::string type;
  obj->get_value("type", type);
  void* block = nullptr;
  if (type == "string") {
    // The driver may give the text as a word id of the language pack.
    std::string cur = zt_sane_middleware::get_string_in_json(obj, "cur");
    int size = 0;
    obj->get_value("size", size);
    size_t room = size > 0 ? size_t(size) : 0;
    if (cur.size() + 1 > room) room = cur.size() + 4;
    block = acquire_memory(room + 4, "std value");
    if (block) memcpy(block, cur.c_str(), cur.size() + 1);
  } else if (type == "bool" || type == "int" || type == "float") {
    // Eight bytes: the word and a zero tail, so the block also reads as an (empty) text.
    block = acquire_memory(8, "std value");
    if (block) {
      SANE_Word w = 0;
      if (type == "bool") {
        bool b = false;
        obj->get_value("cur", b);
        w = b ? 1 : 0;
      } else if (type == "int") {
        int i = 0;
        obj->get_value("cur", i);
        w = i;
      } else {
        double d = 0;
        obj->get_value("cur", d);
        w = zt_sane_middleware::double_2_sane_fixed(d);
      }
      memcpy(block, &w, sizeof w);
    }
  }
  delete obj;
  return block;
}

void sane_std_opts::paper_sides(const char* text, int* width, int* height) {
  // The driver answers in the current language; the table is in the default one.
  const paper_size* found = nullptr;
  for (const paper_size& p : g_paper) {
    if (strcmp(text, p.name) == 0 || strcmp(text, from_default_language(p.name, nullptr)) == 0) {
      found = &p;
      break;
    }
  }
  // A paper of no known size (the document's own, the largest the scanner takes) reads as the
  // ends of the ranges: a front end never reads a value its constraint refuses.
  *width = clamp_to_range(found ? found->width_mm : kUnknownPaperWidth, get_known_option(kPageWidth.name, nullptr));
  *height = clamp_to_range(found ? found->height_mm : kUnknownPaperHeight, get_known_option(kPageHeight.name, nullptr));
}

void sane_std_opts::to_known_opt_value(_opt_map& map, const char* text, void* value) {
  SANE_Word result = 0;
  if (is_named(map.desc, kDuplexOpt.name)) {
    result = strcmp(text, from_default_language(kSimplex, nullptr)) == 0 ? 0 : 1;
  } else {
    paper_sides(text, &page_width_, &page_height_);
    result = is_named(map.desc, kPageWidth.name) ? page_width_ : page_height_;
  }
  memcpy(value, &result, sizeof result);
}

bool sane_std_opts::reads_as(_opt_map& map, const char* text, SANE_Word value) {
  if (is_named(map.desc, kDuplexOpt.name)) {
    SANE_Word now = 0;
    to_known_opt_value(map, text, &now);
    return now == value;
  }
  int width = 0, height = 0;
  paper_sides(text, &width, &height);
  if (is_named(map.desc, kPageWidth.name)) return width == value && height == page_height_;
  return height == value && width == page_width_;
}

const paper_size* sane_std_opts::nearest_paper(const _opt_map& map, int width, int height) const {
  long long best = kNearestPaperLimit;
  const paper_size* chosen = nullptr;
  for (const paper_size& p : g_paper) {
    if (!driver_offers(map.choices, p)) continue;
    long long dh = (long long)height - p.height_mm, dw = (long long)width - p.width_mm;
    long long d = dh * dh + dw * dw;
    if (d < best) {
      best = d;
      chosen = &p;
    }
  }
  return chosen;
}

std::string sane_std_opts::current_text(void* handle, const _opt_map& map) {
  void* cur = get_current_value(handle, map.driver_option);
  if (!cur) return std::string();
  std::string text = static_cast<const char*>(cur);
  free_memory(cur);
  return text;
}

std::string sane_std_opts::sync_page_size(void* handle, _opt_map& map) {
  const std::string text = current_text(handle, map);
  if (text.empty()) return text;
  const paper_size* asked = page_width_ > 0 && page_height_ > 0 ? nearest_paper(map, page_width_, page_height_) : nullptr;
  const bool unchanged = asked && (text == asked->name || text == from_default_language(asked->name, nullptr));
  // The paper was chosen otherwise (by its name, by another program, or never by a side):
  // the side not written now keeps the current paper's, as a front end reads it.
  if (!unchanged) paper_sides(text.c_str(), &page_width_, &page_height_);
  return text;
}

char* sane_std_opts::from_known_opt_value(_opt_map& map, void* value, long* len) {
  long size = map.driver_desc && map.driver_desc->size > 0 ? map.driver_desc->size : 0;
  char* block = static_cast<char*>(acquire_memory(size_t(size) + 4, "std text"));
  if (!block) return nullptr;
  *len = size;
  SANE_Word v;
  memcpy(&v, value, sizeof v);
  const char* text;
  if (is_named(map.desc, kDuplexOpt.name)) {
    text = from_default_language(v == 1 ? kDuplex : kSimplex, nullptr);
  } else {
    if (is_named(map.desc, kPageWidth.name))
      page_width_ = v;
    else
      page_height_ = v;
    const paper_size* chosen = nearest_paper(map, page_width_, page_height_);
    text = from_default_language(chosen ? chosen->name : kMatchOriginal, nullptr);
    DebugLog(g_log, "match paper(%u * %u) to '%s'", unsigned(page_width_), unsigned(page_height_), text);
  }
  // The block holds the driver option's size; a longer text is cut there.
  size_t n = strnlen(text, size_t(size) + 3);
  memcpy(block, text, n);
  block[n] = '\0';
  return block;
}

uint32_t sane_std_opts::set_value(void* handle, int option, void* value, std::string* applied, bool* snapped) {
  if (snapped) *snapped = false;
  _opt_map* map = find_map(option);
  if (!map || !value || !map->driver_desc) return ZT_SCANNER_INVALID_ARG;
  SANE_Word given;
  memcpy(&given, value, sizeof given);
  // A side beyond the scanner's limits is taken at the limit (and reported as adjusted below).
  const SANE_Option_Descriptor* d = map->desc;
  if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
    SANE_Word v = std::min(std::max(given, d->constraint.range->min), d->constraint.range->max);
    memcpy(value, &v, sizeof v);
  }
  SANE_Word wanted;
  memcpy(&wanted, value, sizeof wanted);
  const std::string current = d->type == SANE_TYPE_INT ? sync_page_size(handle, *map) : current_text(handle, *map);
  if (!current.empty() && reads_as(*map, current.c_str(), wanted)) {
    // Writing back what the option reads leaves the driver's choice alone: papers that read alike
    // (8K as A3, the document's own size as the ends of the ranges) and the sides' choices that
    // read as duplex (folded, skipping blank pages) stay as a stored scheme or a script chose them.
    if (is_named(d, kPageWidth.name)) page_width_ = wanted;
    if (is_named(d, kPageHeight.name)) page_height_ = wanted;
    if (snapped) *snapped = wanted != given;
    if (applied) *applied = current;
    return ZT_SCANNER_OK;
  }
  long len = 0;
  char* text = from_known_opt_value(*map, value, &len);
  if (!text) return ZT_SCANNER_INSUFFICIENT_MEMORY;
  DebugLog(g_log, "%d->%d: %s", option, map->driver_option, text);
  uint32_t ret =
      zt_scanner_set_parameter(handle, option_for_driver(option_from_number(map->driver_option)), text, &len);
  if (ret == ZT_SCANNER_VALUE_ADJUSTED) {
    long size = map->driver_desc && map->driver_desc->size > 0 ? map->driver_desc->size : 0;
    text[size + 3] = '\0';  // the driver rewrote the text: keep it terminated inside the block
    to_known_opt_value(*map, text, value);
  } else if (d->type == SANE_TYPE_INT && scanner_err_2_sane_statu(ret) == SANE_STATUS_GOOD) {
    // A page side snaps to the nearest paper: when that is not the size asked for, the caller
    // reads the side of the paper chosen and is told the value was adjusted. The sizes asked
    // for stay what the next side is matched with.
    const int width = page_width_, height = page_height_;
    SANE_Word chosen = 0;
    to_known_opt_value(*map, text, &chosen);
    page_width_ = width;
    page_height_ = height;
    if (chosen != given) {
      memcpy(value, &chosen, sizeof chosen);
      if (snapped) *snapped = true;
    }
  }
  if (applied) *applied = text;
  free_memory(text);
  return ret;
}

int sane_std_opts::get_value(void* handle, int option, void* value) {
  _opt_map* map = find_map(option);
  if (!map || !value || !map->driver_desc) return -1;
  void* cur = get_current_value(handle, map->driver_option);
  if (!cur) return -1;
  // Reading a side leaves the sizes asked for alone: a front end reads each side back after
  // writing it, and the next side is matched with the sizes it asked for.
  const int width = page_width_, height = page_height_;
  to_known_opt_value(*map, static_cast<const char*>(cur), value);
  page_width_ = width;
  page_height_ = height;
  free_memory(cur);
  return 0;
}

void* sane_std_opts::get_default_value(void* handle, int option) {
  _opt_map* map = find_map(option);
  if (!map) return nullptr;
  const std::string& def = map->def_val;
  switch (map->desc->type) {
    case SANE_TYPE_BOOL:
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
      SANE_Word w;
      if (map->desc->type == SANE_TYPE_BOOL)
        w = def == "true" ? 1 : 0;
      else if (map->desc->type == SANE_TYPE_INT)
        w = SANE_Word(strtol(def.c_str(), nullptr, 10));
      else
        w = zt_sane_middleware::double_2_sane_fixed(strtod(def.c_str(), nullptr));
      void* block = acquire_memory(sizeof w, "std default");
      if (block) memcpy(block, &w, sizeof w);
      return block;
    }
    case SANE_TYPE_STRING: {
      size_t size = size_t(map->desc->size > 0 ? map->desc->size : 0);
      if (def.size() + 1 > size) size = def.size() + 1;
      char* block = static_cast<char*>(acquire_memory(size + 4, "std default"));
      if (block) memcpy(block, def.c_str(), def.size() + 1);
      return block;
    }
    default:
      return nullptr;
  }
}
