// Middleware option records: fetching the driver's option JSON, building SANE descriptors, fixed ids, lookup and reload.
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "sane_option.h"
#include "sane_zt_mdw.h"
#include "tarlumo.h"

using namespace local_utility;

namespace {

// Longest option reply accepted from the driver, in bytes.
const long kMaxOptionText = 1 << 20;
// Highest driver option index (numbers above name fixed ids and private options).
const long kMaxOptionIndex = 0x87FF;

// The position of a name is its id: entry i stands for SANE_OPT_ID_IS_MULTIOUT + i, so "mode" at
// position 2 is SANE_OPT_ID_IS_MULTIOUT + 2. Inserting, removing or swapping a name shifts the ids
// of others. The assert below notices a changed length but not a changed order.
const char* const kFixedIdNames[] = {
    "is-multiout", "multiout-type", "mode", "filter", "is-rid-multiout-red", "is-rid-answer-sheet-red",
    "is-erase-bkg", "bkg-color-range", "sharpen", "is-rid-morr", "is-rid-grid", "is-err-extension",
    "is-noise-optimize", "noise-size", "paper", "is-custom-area", "tl-x", "br-x", "tl-y", "br-y", "is-size-check",
    "page", "blank-sensitivity", "resolution", "image-quality", "is-exchange", "is-split", "is-anti-skew",
    "is-custom-gamma", "brightness", "contrast", "gamma", "is-erase-black-frame", "is-dark-sample", "threshold",
    "anti-noise-level", "margin", "bkg-fill-mode", "is-anti-permeate", "permeate-level", "is-rid-hole",
    "search-hole-range", "is-fill-color", "is-ultrosonic", "is-staple", "scan-mode", "scan-count", "direction",
    "is-rotate-bkg-180", "is-check-dog-ear", "dog-ear-size", "is-check-askew", "askew-range", "binary-threshold",
    "is-photo-mode", "double-feed", "is-wait-scan", "feed-strength", "time-to-sleep", "is-auto-strength",
    "feed-strength-value", "reverse-bw", "is-rid-hole-l", "search-hole-range-l", "is-rid-hole-r",
    "search-hole-range-r", "is-rid-hole-t", "search-hole-range-t", "is-rid-hole-b", "search-hole-range-b",
    "fold-type", "color-correction"};
static_assert(sizeof(kFixedIdNames) / sizeof(kFixedIdNames[0]) == 72, "72 consecutive fixed ids");

// Names whose ids lie outside the consecutive run above, so each carries its id; their order does
// not matter.
const struct {
  const char* name;
  int id;
} kOtherFixedIds[] = {{"language", SANE_OPT_ID_LANGUAGE},
                      {"initial-boot-time", SANE_OPT_ID_INITIAL_BOOT_TIME},
                      {"discardblank", SANE_OPT_ID_DISCARDBLANK},
                      {"is-lens-dirty", SANE_OPT_ID_IS_LENS_DIRTY},
                      {"token", SANE_OPT_ID_TOKEN}};

// Rounds up to a multiple of 4: 5 becomes 8, 8 stays 8.
size_t round4(size_t n) { return (n + 3) & ~size_t(3); }

// Makes a malloc'd copy for a descriptor to own, so that free_descriptor can free each text alike.
// A null text is copied as an empty one; null comes back only when memory runs out.
char* dup_text(const char* s) {
  if (!s) s = "";
  size_t n = strlen(s);
  char* d = static_cast<char*>(malloc(n + 1));
  if (d) memcpy(d, s, n + 1);
  return d;
}

// A double as an int, truncated toward zero and held inside the int range.
int clamp_to_int(double v) {
  // Both range checks below are false for NaN, and converting it to int would be undefined.
  if (!(v == v)) return 0;  // NaN
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}

}  // namespace

namespace local_utility {

// A number is spelled with six decimals, so 200 becomes "200.000000".
// trans_language_if_was_word_id recognises that shape, and strtol in from_json stops at its dot.
std::string element_text(cJSON* node) {
  if (cJSON_IsNumber(node)) {
    char buf[40];
    snprintf(buf, sizeof buf, "%f", node->valuedouble);
    return buf;
  }
  return json::get_value_as_string(node, false);
}

// Splits a reply such as "mode": {...} into the name, mode, and the JSON after the colon. The
// result points into text, so it is valid only as long as text is. A reply that does not begin
// with a quote comes back whole, with an empty name.
const char* split_option_text(const char* text, std::string& name) {
  name.clear();
  const char* p = text;
  while (is_space(*p)) ++p;
  if (*p != '"') return text;
  ++p;
  const char* end = strchr(p, '"');
  // Without a closing quote the rest counts as the name and the JSON is empty, which
  // get_option_descriptor takes as no description.
  if (!end) {
    name.assign(p);
    return p + strlen(p);
  }
  name.assign(p, size_t(end - p));
  p = end + 1;
  while (is_space(*p)) ++p;
  if (*p == ':') ++p;
  while (is_space(*p)) ++p;
  return p;
}

// Replaces a whole number written with a dot and only zeros after it by the language text of that
// id: "1234.000000" becomes the text of id 1234, while "1.5" and a plain "1234" stay as they are.
// An id without a text leaves an empty string.
void trans_language_if_was_word_id(std::string& text) {
  size_t dot = text.find('.');
  if (dot == std::string::npos) return;
  for (size_t i = dot + 1; i < text.size(); ++i) {
    if (text[i] != '0') return;
  }
  std::string head = text.substr(0, dot);
  if (head.empty()) return;
  char* end = nullptr;
  long v = strtol(head.c_str(), &end, 10);
  // long may be wider than int, so the range is checked before the cast below.
  if (v < INT_MIN || v > INT_MAX) return;
  char spelled[24];
  snprintf(spelled, sizeof spelled, "%d", int(v));
  // Printing the number back rejects heads that strtol accepts only in part or in another
  // spelling: "12a" and "0012" both read as 12 but differ from "12", so the text is kept.
  if (head != spelled) return;
  const char* word = lang_load_string(int(v), nullptr, nullptr);
  text = word ? word : "";
}

// Returns 0 for a name without a fixed id; get_option_descriptor then makes no entry in fixed_ids.
// The match is exact, including case.
int fixed_id_of_name(const std::string& name) {
  for (size_t i = 0; i < sizeof(kFixedIdNames) / sizeof(kFixedIdNames[0]); ++i) {
    if (name == kFixedIdNames[i]) return SANE_OPT_ID_IS_MULTIOUT + int(i);
  }
  for (const auto& o : kOtherFixedIds) {
    if (name == o.name) return o.id;
  }
  return 0;
}

}  // namespace local_utility

// SANE_Fixed has 16 fraction bits: 1.5 becomes 98304. The fraction is truncated, not rounded, so
// 0.1 becomes 6553 (from 6553.6), and values too large for the format stop at the int limits.
SANE_Fixed zt_sane_middleware::double_2_sane_fixed(double value) { return clamp_to_int(value * 65536.0); }

// Exact for any SANE_Fixed, but it cannot restore what the other direction cut off: 0.1 stored as
// 6553 comes back as about 0.09999.
double zt_sane_middleware::sane_fixed_2_double(SANE_Fixed value) { return double(value) * (1.0 / 65536.0); }

// Starts a descriptor that owns copies of its three texts and is settable, detectable and
// automatic; from_json takes capabilities away afterwards. calloc leaves the size at 0 and the
// constraint pointer null, which free_descriptor relies on. The caller sets type and size.
SANE_Option_Descriptor* zt_sane_middleware::allocate_descriptor(const char* name, const char* title,
                                                                const char* desc) {
  auto* d = static_cast<SANE_Option_Descriptor*>(calloc(1, sizeof(SANE_Option_Descriptor)));
  if (!d) return nullptr;
  d->name = dup_text(name);
  d->title = dup_text(title);
  d->desc = dup_text(desc);
  d->unit = SANE_UNIT_NONE;
  d->cap = SANE_CAP_SOFT_SELECT | SANE_CAP_SOFT_DETECT | SANE_CAP_AUTOMATIC;
  d->constraint_type = SANE_CONSTRAINT_NONE;
  return d;
}

// Frees the texts, the constraint and the descriptor itself. The constraint is a union of
// pointers, so freeing it through range also releases a string list or a word list. This holds
// only while each builder below puts its constraint into a single allocation.
void zt_sane_middleware::free_descriptor(SANE_Option_Descriptor* d) {
  if (!d) return;
  free(const_cast<char*>(d->name));
  free(const_cast<char*>(d->title));
  free(const_cast<char*>(d->desc));
  free(const_cast<SANE_Range*>(d->constraint.range));  // every constraint is one block
  free(d);
}

// Puts the null-terminated pointer table and the texts it points to into one block, the table
// first. An empty list, or a failed allocation of the block, still gives a string descriptor, only
// without a constraint.
SANE_Option_Descriptor* zt_sane_middleware::string_option_to_SANE_descriptor(const char* name, const char* title,
                                                                           const char* desc,
                                                                           const std::vector<std::string>& list) {
  SANE_Option_Descriptor* d = allocate_descriptor(name, title, desc);
  if (!d) return nullptr;
  d->type = SANE_TYPE_STRING;
  if (list.empty()) return d;
  size_t size = (list.size() + 1) * sizeof(SANE_String_Const);
  // Each text takes its length plus terminator, rounded up to 4: "Red" needs 4 bytes, "Gray" 8.
  // The step of the text pointer in the loop below must use the same formula, or the texts run
  // past the block.
  for (const auto& s : list) size += (s.size() + 4) & ~size_t(3);
  char* block = static_cast<char*>(calloc(1, size));
  if (!block) return d;
  auto** ptrs = reinterpret_cast<SANE_String_Const*>(block);
  char* text = block + (list.size() + 1) * sizeof(SANE_String_Const);
  for (size_t i = 0; i < list.size(); ++i) {
    memcpy(text, list[i].c_str(), list[i].size() + 1);
    ptrs[i] = text;
    text += (list[i].size() + 4) & ~size_t(3);
  }
  ptrs[list.size()] = nullptr;
  d->constraint_type = SANE_CONSTRAINT_STRING_LIST;
  d->constraint.string_list = ptrs;
  return d;
}

// Builds a min/max/step constraint. With both limits null the number is unconstrained; if just one
// is null, that limit becomes 0, and a null step gives a quant of 0.
SANE_Option_Descriptor* zt_sane_middleware::number_option_to_SANE_descriptor(const char* name, const char* title,
                                                                           const char* desc, bool as_fixed,
                                                                           double* min, double* max,
                                                                           double* step) {
  SANE_Option_Descriptor* d = allocate_descriptor(name, title, desc);
  if (!d) return nullptr;
  d->type = as_fixed ? SANE_TYPE_FIXED : SANE_TYPE_INT;
  if (!min && !max) return d;
  auto* range = static_cast<SANE_Range*>(calloc(1, sizeof(SANE_Range)));
  if (!range) return d;
  auto word = [&](double* v) -> SANE_Word {
    if (!v) return 0;
    return as_fixed ? double_2_sane_fixed(*v) : clamp_to_int(*v);
  };
  range->min = word(min);
  range->max = word(max);
  range->quant = word(step);
  d->constraint_type = SANE_CONSTRAINT_RANGE;
  d->constraint.range = range;
  return d;
}

SANE_Option_Descriptor* zt_sane_middleware::number_option_to_SANE_descriptor(const char* name, const char* title,
                                                                           const char* desc,
                                                                           const std::vector<int>& list) {
  SANE_Option_Descriptor* d = allocate_descriptor(name, title, desc);
  if (!d) return nullptr;
  d->type = SANE_TYPE_INT;
  if (list.empty()) return d;
  auto* words = static_cast<SANE_Word*>(calloc(list.size() + 1, sizeof(SANE_Word)));
  if (!words) return d;
  // A SANE word list begins with its own length: the choices 200 and 300 are stored as 2, 200,
  // 300.
  words[0] = SANE_Word(list.size());
  for (size_t i = 0; i < list.size(); ++i) words[i + 1] = list[i];
  d->constraint_type = SANE_CONSTRAINT_WORD_LIST;
  d->constraint.word_list = words;
  return d;
}

SANE_Option_Descriptor* zt_sane_middleware::number_option_to_SANE_descriptor(const char* name, const char* title,
                                                                           const char* desc,
                                                                           const std::vector<double>& list) {
  SANE_Option_Descriptor* d = allocate_descriptor(name, title, desc);
  if (!d) return nullptr;
  d->type = SANE_TYPE_FIXED;
  if (list.empty()) return d;
  auto* words = static_cast<SANE_Word*>(calloc(list.size() + 1, sizeof(SANE_Word)));
  if (!words) return d;
  // The length stays a plain integer while the entries are fixed-point: 0.5 and 1.5 are stored as
  // 2, 32768, 98304.
  words[0] = SANE_Word(list.size());
  for (size_t i = 0; i < list.size(); ++i) words[i + 1] = double_2_sane_fixed(list[i]);
  d->constraint_type = SANE_CONSTRAINT_WORD_LIST;
  d->constraint.word_list = words;
  return d;
}

// Reads a title or description that the driver gives either as text or as the number of a language
// text. A missing key, the number -1 and an unknown id all yield an empty string.
std::string zt_sane_middleware::get_string_in_json(json* object, const char* key) {
  cJSON* node = object ? object->find(key) : nullptr;
  if (!node) return "";
  if (cJSON_IsNumber(node)) {
    if (node->valueint == -1) return "";
    const char* word = lang_load_string(node->valueint, nullptr, nullptr);
    return word ? word : "";
  }
  if (cJSON_IsString(node) && node->valuestring) return node->valuestring;
  return "";
}

// Asks the driver for one option and returns its JSON without the leading name, or an empty string
// on failure. A caller that passes buf and len keeps the buffer between calls, so a block grown
// for one option serves the next; it must free *buf itself. Without buf the block is released
// here.
std::string zt_sane_middleware::get_option_json(void* handle, sane_opt_ref option, std::string* name_out,
                                                int* index_out, char** buf, long* len) {
  // c is the room the driver is told about, and *len must describe *buf on entry. Each block
  // allocated here is larger than its c, which leaves space for the terminator.
  long c = (len && *len > 0) ? *len : 1024;
  char* buffer = (buf && *buf) ? *buf : static_cast<char*>(calloc(1, round4(size_t(c) + 4)));
  if (!buffer) return "";
  std::string text;
  long n = c;
  const char* opt = option_for_driver(option);
  uint32_t ret = zt_scanner_get_parameter(handle, opt, buffer, &n, index_out);
  if (ret == ZT_SCANNER_INSUFFICIENT_MEMORY) {
    free(buffer);
    buffer = nullptr;
    // After a refusal n holds the size the driver wants. For 3000 the new block has 3004 bytes and
    // the driver is told 3002, so a terminator at offset 3002 still fits. A size of zero or less,
    // or above kMaxOptionText, is not tried: the buffer stays null and the text empty.
    if (n > 0 && n <= kMaxOptionText) {
      buffer = static_cast<char*>(calloc(1, round4(size_t(n) + 4)));
      c = n + 2;  // the block holds at least c + 2 bytes: room for the terminator
      n = c;
      if (buffer) ret = zt_scanner_get_parameter(handle, opt, buffer, &n, index_out);
      if (ret == ZT_SCANNER_INSUFFICIENT_MEMORY) ret = ZT_SCANNER_IO_ERROR_269;  // twice is a failure
    } else {
      c = 1024;
    }
  }
  if (buffer && ret == ZT_SCANNER_OK) {
    if (n < 0) n = 0;
    if (n > c) n = c;  // a driver claiming more than the room is cut to the room
    buffer[n] = '\0';
    std::string name;
    const char* json_text = split_option_text(buffer, name);
    text = json_text;
    if (name_out) *name_out = name;
  }
  // A refused or failed growth has already freed the caller's block. A new one of the size
  // reported in *len keeps the pair consistent for the next option; if this fails too, the next
  // call allocates again.
  if (!buffer && buf) buffer = static_cast<char*>(calloc(1, round4(size_t(c) + 4)));
  if (buf) {
    *buf = buffer;
  } else {
    free(buffer);
  }
  if (len) *len = c;
  return text;
}

// Turns one option's JSON into a descriptor that the caller owns, or null if the type is missing
// or unknown. The type and the shape of "range" choose the constraint. For an option with
// dependencies it also appends a slave entry to the open device, so calling it twice for one
// option would add two.
SANE_Option_Descriptor* zt_sane_middleware::from_json(void* handle, const std::string& name, json* object) {
  std::string title = get_string_in_json(object, "title");
  std::string desc = get_string_in_json(object, "desc");
  std::string type;
  if (!object->get_value("type", type)) return nullptr;

  cJSON* range = object->find("range");
  // An object can serve as a list as well: its children are then the choices. For numbers, a
  // numeric "min" marks the object as an interval instead and is tested first.
  bool range_list = range && (cJSON_IsArray(range) || cJSON_IsObject(range)) && range->child;
  cJSON* range_min = cJSON_IsObject(range) ? json::find_child(range, "min") : nullptr;
  bool has_min = range_min && cJSON_IsNumber(range_min);
  auto range_number = [&](const char* key, double& v) {
    cJSON* n = json::find_child(range, key);
    if (n && cJSON_IsNumber(n)) {
      v = n->valuedouble;
      return true;
    }
    return false;
  };

  SANE_Option_Descriptor* d = nullptr;
  size_t longest = 0;
  bool is_int_range = false, is_float_range = false;
  double rmin = 0, rmax = 0, rstep = 0;
  if (type == "string") {
    std::vector<std::string> list;
    if (range_list) {
      // The value buffer carries a choice by its name and, on the way to and from the driver, by
      // the driver's text: it holds the longer of the two.
      for (const front_end_value& v : front_end_values(name.c_str(), range, object->find("range-en"))) {
        longest = std::max({longest, v.sane.size(), v.driver.size()});
        list.push_back(v.sane);
      }
    }
    d = string_option_to_SANE_descriptor(name.c_str(), title.c_str(), desc.c_str(), list);
  } else if (type == "int" || type == "float") {
    bool as_fixed = type == "float";
    if (range && cJSON_IsObject(range) && has_min) {
      rmin = range_min->valuedouble;
      range_number("max", rmax);
      // Without a step a float moves by a tenth of its span, so 0 to 5 gives 0.5, and an int moves
      // by 1.
      if (!range_number("step", rstep)) rstep = as_fixed ? (rmax - rmin) / 10.0 : 1;
      if (!as_fixed) {
        rmin = clamp_to_int(rmin);
        rmax = clamp_to_int(rmax);
        rstep = clamp_to_int(rstep);
      }
      d = number_option_to_SANE_descriptor(name.c_str(), title.c_str(), desc.c_str(), as_fixed, &rmin, &rmax,
                                           &rstep);
      is_int_range = !as_fixed;
      is_float_range = as_fixed;
    } else if (range_list) {
      if (as_fixed) {
        std::vector<double> list;
        for (cJSON* c = range->child; c; c = c->next) list.push_back(strtod(element_text(c).c_str(), nullptr));
        d = number_option_to_SANE_descriptor(name.c_str(), title.c_str(), desc.c_str(), list);
      } else {
        std::vector<int> list;
        for (cJSON* c = range->child; c; c = c->next) {
          // Numbers arrive spelled as "300.000000"; strtol stops at the dot and gives 300. The
          // result is held inside the int range because long may be wider.
          long v = strtol(element_text(c).c_str(), nullptr, 10);
          list.push_back(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : int(v)));
        }
        d = number_option_to_SANE_descriptor(name.c_str(), title.c_str(), desc.c_str(), list);
      }
    } else {
      d = number_option_to_SANE_descriptor(name.c_str(), title.c_str(), desc.c_str(), as_fixed, nullptr, nullptr,
                                           nullptr);
    }
  } else if (type == "bool" || type == "button" || type == "group") {
    d = allocate_descriptor(name.c_str(), title.c_str(), desc.c_str());
    if (d) d->type = type == "bool" ? SANE_TYPE_BOOL : (type == "button" ? SANE_TYPE_BUTTON : SANE_TYPE_GROUP);
  } else {
    return nullptr;
  }
  if (!d) return nullptr;

  int size = 0;
  object->get_value("size", size);
  if (size < 0) size = 0;
  if (d->type == SANE_TYPE_STRING && longest > size_t(size)) {
    // The driver's size may be too small for the longest choice. With a longest text of 21 bytes
    // and a size of 20 the new size is round4(25) = 28, which includes the terminator. The upper
    // limit keeps the int positive and a multiple of 4.
    int resized = int(std::min<size_t>(round4(longest + 4), INT_MAX & ~3));
    DebugLog(g_log, "Resize size of '%s' from %d to %d", name.c_str(), size, resized);
    size = resized;
  }
  // Values of these types are written as one SANE_Word: the buffer must hold one.
  if ((d->type == SANE_TYPE_BOOL || d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) &&
      size < int(sizeof(SANE_Word)))
    size = sizeof(SANE_Word);
  d->size = size;

  bool flag;
  // Automatic is on from allocate_descriptor, so only an explicit false removes it.
  if (object->get_value("auto", flag) && !flag) d->cap &= ~SANE_CAP_AUTOMATIC;
  if (object->get_value("readonly", flag) && flag) {
    // Without a select capability a front end may show the value but not set it.
    d->cap &= ~(SANE_CAP_SOFT_SELECT | SANE_CAP_HARD_SELECT);
    d->cap |= SANE_CAP_SOFT_DETECT;
  }
  std::string cat;
  if (object->get_value("cat", cat) && cat == "advanced") d->cap |= SANE_CAP_ADVANCED;
  if (name == "resolution")
    d->unit = SANE_UNIT_DPI;
  else if (name == "tl-x" || name == "br-x" || name == "tl-y" || name == "br-y")
    d->unit = SANE_UNIT_MM;
  // This has to come before the dependency block, which copies the inactive state into
  // slave.enable_now.
  if (object->get_value("enable", flag) && !flag) d->cap |= SANE_CAP_INACTIVE;

  // If both keys are present, "depend_or" wins and "depend_and" is ignored. Without an open record
  // for the handle the conditions are skipped, as there is no place to keep them.
  const char* key = object->find("depend_or") ? "depend_or" : (object->find("depend_and") ? "depend_and" : nullptr);
  _dev_inst* dev = key ? device_of_scanner(handle) : nullptr;
  if (dev) {
    json* conditions = nullptr;
    object->get_value(key, conditions);
    if (conditions) {
      _slave_option slave;
      if (parse_depends(handle, conditions, slave, dev->master_names)) {
        slave.name = name;
        slave.enable_now = !(d->cap & SANE_CAP_INACTIVE);
        slave.is_enable = strcmp(key, "depend_or") == 0 ? &zt_sane_middleware::is_enable_or
                                                        : &zt_sane_middleware::is_enable_and;
        dev->slaves.push_back(std::move(slave));
      }
      // The object filled in by get_value belongs to this block, whether or not parse_depends
      // accepted it.
      delete conditions;
    }
  }

  if (is_int_range)
    DebugLog(g_log, "%s range: [%d, +%d, %d]", name.c_str(), d->constraint.range->min, d->constraint.range->quant,
             d->constraint.range->max);
  else if (is_float_range)
    DebugLog(g_log, "%s range: (%f, +%f, %f)", name.c_str(), rmin, rstep, rmax);
  return d;
}

// Looks for the descriptor in order of cost: the shared one for option 0, the stored records, the
// synthetic options, and last the driver. A driver answer is stored in dev->opts, so later calls
// get the same pointer without another query. The middleware keeps ownership of what it returns;
// buf and len are only passed on to get_option_json.
SANE_Option_Descriptor* zt_sane_middleware::get_option_descriptor(SANE_Handle handle, sane_opt_ref option, char** buf,
                                                                  long* len) {
  _dev_inst* dev = nullptr;
  void* h = find_openning_device(handle, false, &dev);
  if (!h || option_number(option) < 0) return nullptr;
  if (option_number(option) == 0) {
    // Built on first use and then shared by all devices. It has no select capability, so the
    // number of options is read-only.
    if (!count_desc) {
      count_desc = allocate_descriptor("option-count", "", "Number of options");
      if (count_desc) {
        count_desc->type = SANE_TYPE_INT;
        count_desc->size = sizeof(SANE_Word);
        count_desc->cap = SANE_CAP_SOFT_DETECT;
      }
    }
    DebugLog(g_log, "get_option_descriptor(0)");
    return count_desc;
  }
  SANE_Option_Descriptor* d = find_stored_descriptor(h, option, nullptr, nullptr);
  if (d) return d;
  // The synthetic options stand after the driver's own numbers; the driver does not know them.
  if (dev->std_opts && !is_option_name(option) && dev->std_opts->is_known_option(int(option_number(option))))
    return dev->std_opts->get_option(int(option_number(option)));

  std::string name;
  int index = -1;
  std::string text = get_option_json(h, option, &name, &index, buf, len);
  // A driver that leaves the index unwritten for an option given by its index: that index.
  if (index < 0 && !is_option_name(option) && option_number(option) < 0x8800) index = int(option_number(option));
  json object;
  if (!text.empty() && object.attach_text(const_cast<char*>(text.c_str()))) d = from_json(h, name, &object);
  // When the driver gives no usable description, the synthetic options get a last chance by index.
  if (!d) return dev->std_opts ? dev->std_opts->get_option(index) : nullptr;

  _device_option rec;
  rec.index = index;
  rec.name = name;
  rec.descriptor = d;
  // The pairs of front-end name and driver text stay with the record, so that string values can be
  // translated in both directions.
  if (d->type == SANE_TYPE_STRING)
    rec.values = front_end_values(name.c_str(), object.find("range"), object.find("range-en"));
  // A "fix-id" sent by the driver takes precedence over the name tables.
  int fixed = 0;
  if (object.get_value("fix-id", fixed))
    rec.fixed_id = fixed;
  else
    rec.fixed_id = fixed_id_of_name(name);
  if (rec.fixed_id) dev->fixed_ids[rec.fixed_id] = index;
  // The record must be stored before the next block, which reads its choices back through
  // opts.back().
  dev->opts.push_back(rec);
  if (dev->std_opts) {
    std::vector<std::string> choices;
    // The synthetic options receive the driver's spelling of the choices, not the names shown to
    // front ends.
    for (const front_end_value& v : dev->opts.back().values) choices.push_back(v.driver);
    dev->std_opts->init_known_opt(index, d, choices);
  }
  refresh_current_value(dev, name.c_str(), &object);
  return d;
}

// Gives the descriptor of a stored option with its index and fixed id. If nothing is found,
// neither output is written.
SANE_Option_Descriptor* zt_sane_middleware::find_stored_descriptor(void* handle, sane_opt_ref option, int* index_out,
                                                                   int* fixed_id_out) {
  const _device_option* found = find_stored_option(handle, option);
  if (!found) return nullptr;
  if (index_out) *index_out = found->index;
  if (fixed_id_out) *fixed_id_out = found->fixed_id;
  return found->descriptor;
}

// Searches only what get_option_descriptor has stored and does not ask the driver. The result
// points into dev->opts, so it becomes invalid when a record is added or the options are reloaded.
const _device_option* zt_sane_middleware::find_stored_option(void* handle, sane_opt_ref option) {
  _dev_inst* dev = device_of_scanner(handle);
  if (!dev || option_number(option) < 0) return nullptr;
  const _device_option* found = nullptr;
  if (is_option_name(option)) {
    const char* name = static_cast<const char*>(option);
    for (const auto& o : dev->opts) {
      if (o.name == name) {
        found = &o;
        break;
      }
    }
  } else {
    int n = int(option_number(option));
    for (const auto& o : dev->opts) {
      // Numbers below 0x8800 are driver indexes and those from 0x8800 on are fixed ids: 5 matches
      // the record with index 5, 0x8801 the one with that fixed id. The limit is kMaxOptionIndex +
      // 1.
      if ((n < 0x8800 && o.index == n) || (n >= 0x8800 && o.fixed_id == n)) {
        found = &o;
        break;
      }
    }
  }
  return found;
}

// Changes only the inactive bit of the stored descriptor, which a front end sees through the
// pointer it already holds; the driver is not told. An option that is not stored gives false and
// leaves size_out untouched.
bool zt_sane_middleware::set_stored_option_enabled(void* handle, sane_opt_ref option, bool enable, int* size_out) {
  SANE_Option_Descriptor* d = find_stored_descriptor(handle, option, nullptr, nullptr);
  if (!d) return false;
  if (size_out) *size_out = d->size;
  if (enable)
    d->cap &= ~SANE_CAP_INACTIVE;
  else
    d->cap |= SANE_CAP_INACTIVE;
  return true;
}

// Reads all options again, for one device or, with a null handle, for each open one. Front ends
// may still hold descriptor pointers from before, so an option that exists again under the same
// name keeps its old address and gets new contents.
void zt_sane_middleware::reload_options(void* handle) {
  for (size_t di = 0; di < devices_.size(); ++di) {
    _dev_inst* dev = devices_[di];
    if (handle && dev->handle != handle) continue;
    // The old records must leave opts before free_device_inst runs, because it frees the
    // descriptor of each record it finds there. The emptied list also makes get_option_descriptor
    // query the driver again instead of returning stored entries.
    std::vector<_device_option> old = std::move(dev->opts);
    dev->opts.clear();
    free_device_inst(dev, false);

    long count = 0;
    zt_scanner_get_parameter(dev->handle, option_for_driver(option_from_number(0)), nullptr, &count, nullptr);
    // The count includes option 0, so a count of 40 means asking for 1 to 39. The cap keeps i at
    // 0x87FF or below, where a number is still taken as an index and not as a fixed id.
    if (count > kMaxOptionIndex + 1) count = kMaxOptionIndex + 1;
    SANE_Handle sane = scanner_handle_to_sane(dev->handle);
    char* buf = nullptr;
    long len = 0;
    for (long i = 1; i < count; ++i) {
      size_t before = dev->opts.size();
      get_option_descriptor(sane, option_from_number(i), &buf, &len);
      // No new record means the driver gave no usable option here or a synthetic one answered, so
      // there is nothing to merge.
      if (dev->opts.size() == before) continue;
      _device_option& rec = dev->opts.back();
      // Matching by name lets an option keep its address even if its index has changed.
      auto it = std::find_if(old.begin(), old.end(), [&](const _device_option& o) { return o.name == rec.name; });
      if (it == old.end()) continue;
      // Keep the storage a front end may hold: move the new contents into it.
      SANE_Option_Descriptor* keep = it->descriptor;
      SANE_Option_Descriptor* fresh = rec.descriptor;
      free(const_cast<char*>(keep->name));
      free(const_cast<char*>(keep->title));
      free(const_cast<char*>(keep->desc));
      free(const_cast<SANE_Range*>(keep->constraint.range));
      *keep = *fresh;
      // get_option_descriptor has already handed the fresh pointer to the synthetic options; they
      // must be switched to the kept one before the fresh block is freed.
      if (dev->std_opts) dev->std_opts->rebind_driver_desc(fresh, keep);
      // Only the struct is freed: its texts and constraint now belong to keep, and free_descriptor
      // would destroy them.
      free(fresh);
      rec.descriptor = keep;
      // Whatever is still in old after the loop has no successor.
      old.erase(it);
    }
    // Dependencies wait until all options are read, since a slave may depend on an option with a
    // higher index.
    for (size_t si = 0; si < dev->slaves.size(); ++si) {
      _slave_option& slave = dev->slaves[si];
      SANE_Option_Descriptor* d = find_stored_descriptor(dev->handle, slave.name.c_str(), nullptr, nullptr);
      set_status_by_depends(dev->handle, slave, dev->cur_vals, d);
    }
    // Ends the reload that free_device_inst began with begin_reload.
    if (dev->std_opts) dev->std_opts->end_reload();
    // Descriptors of vanished options are kept, as a front end may still point to them;
    // free_device_inst releases them when the device record is destroyed.
    for (auto& o : old) dev->retired.push_back(o.descriptor);
    free(buf);
  }
}
