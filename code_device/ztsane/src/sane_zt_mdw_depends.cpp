// Middleware dependency rules: condition parsing, comparisons, enable tests and the spread of a value change to dependent options.
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "sane_zt_mdw.h"
#include "tarlumo.h"

using namespace local_utility;

namespace local_utility {

bool is_space(char c) { return c == ' ' || c == '\t'; }
bool is_digital(char c) { return c >= '0' && c <= '9'; }
bool is_hex_num(char c) { return is_digital(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Letters count as digits only when hex is true: 'b' gives 'b' - 'a' + 10 = 11. On false, value
// keeps what it held before.
bool to_num(char c, int& value, bool hex) {
  if (is_digital(c)) {
    value = c - '0';
    return true;
  }
  if (hex && c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
    return true;
  }
  if (hex && c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
    return true;
  }
  return false;
}

// The result tells whether p moved, not whether text is left. The terminating null is no space, so
// the scan stops there.
bool skip_space(const char*& p) {
  const char* start = p;
  while (is_space(*p)) ++p;
  return p != start;
}

// Reads plain decimals only, with no sign or exponent, and leaves p on the first character it
// cannot use. "12.5" builds 1, then 1 * 10 + 2 = 12, then adds 5 * 0.1.
bool get_number(const char*& p, double& value) {
  const char* start = p;
  value = 0;
  int digit;
  while (to_num(*p, digit, false)) {
    value = value * 10 + digit;
    ++p;
  }
  if (*p == '.') {
    ++p;
    double weight = 0.1;
    while (to_num(*p, digit, false)) {
      value += digit * weight;
      weight /= 10;
      ++p;
    }
  }
  return p != start;
}

// p points at '['; on success it ends after the ']'.
bool get_limit(const char*& p, std::string& lo, std::string& hi) {
  // Works on a copy so that p stays at the '[' when a bracket or comma is missing.
  const char* q = p;
  if (*q == '[') ++q;
  skip_space(q);
  const char* close = strchr(q, ']');
  if (!close) return false;
  // The search ends at the ']', so a comma further on in the text is never taken as the separator.
  const char* comma = static_cast<const char*>(memchr(q, ',', size_t(close - q)));
  if (!comma) return false;
  lo.assign(q, size_t(comma - q));
  // Blanks after the comma stay in hi: "[100, 300]" gives "100" and " 300". The range comparisons
  // read both with strtod, which skips leading blanks.
  hi.assign(comma + 1, size_t(close - comma - 1));
  p = close + 1;
  return true;
}

}  // namespace local_utility

namespace {

// The result points into the vector, so it is good only until the vector is next changed. Null
// means that no value is recorded under that name.
const _cur_val* find_cur_val(const std::vector<_cur_val>& values, const std::string& name) {
  for (const auto& v : values) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

// An option without a stored descriptor counts as active, so only a descriptor carrying the
// inactive flag can hold back a dependent option.
bool master_inactive(void* handle, const std::string& name) {
  SANE_Option_Descriptor* d =
      zt_sane_middleware::instance()->find_stored_descriptor(handle, name.c_str(), nullptr, nullptr);
  return d && (d->cap & SANE_CAP_INACTIVE);
}

// Entry i of an enable-state block, addressed by its byte offset (the block is longer than the
// declared one-entry array).
_opt_enabled_entry* entry_at(_opt_enabled* block, int i) {
  return reinterpret_cast<_opt_enabled_entry*>(reinterpret_cast<char*>(block) + offsetof(_opt_enabled, opts) +
                                               sizeof(_opt_enabled_entry) * size_t(i));
}

void warn_no_value(const std::string& name) {
  WarnLog(g_log, "option %s's current value is not found, other options depend it maybe in wrong status.",
          name.c_str());
}

}  // namespace

// Splits one condition into name, operator and limit. The name takes lower-case letters and '-'
// only; any other character must begin the operator or the parse fails. An empty name is accepted,
// and parse_depends fills it in. For example ">=200" gives an empty name, compare_val_not_less and
// the limit "200". The condition is written only on success.
bool zt_sane_middleware::parse_master_option(const char* text, _master_option& condition) {
  if (!text) return false;
  const char* p = text;
  skip_space(p);
  std::string name;
  while ((*p >= 'a' && *p <= 'z') || *p == '-') name += *p++;
  skip_space(p);
  compare_func cmp = nullptr;
  std::string lo, hi;
  // Two-character operators are tested before their one-character beginnings; otherwise ">=200"
  // would be read as ">" with the limit "=200".
  if (p[0] == '=' && p[1] == '=') {
    p += 2;
    if (*p == '[') {
      if (!get_limit(p, lo, hi)) return false;
      cmp = &compare_val_between;
    } else {
      cmp = &compare_val_equal;
      // The rest of the text becomes the limit unchanged, blanks included, which matters because
      // equality compares character by character.
      lo = p;
    }
  } else if (p[0] == '>' && p[1] == '=') {
    cmp = &compare_val_not_less;
    lo = p + 2;
  } else if (p[0] == '>') {
    cmp = &compare_val_great;
    lo = p + 1;
  } else if (p[0] == '<' && p[1] == '=') {
    cmp = &compare_val_not_great;
    lo = p + 2;
  } else if (p[0] == '<') {
    cmp = &compare_val_less;
    lo = p + 1;
  } else if (p[0] == '!' && p[1] == '=') {
    p += 2;
    if (*p == '[') {
      if (!get_limit(p, lo, hi)) return false;
      cmp = &compare_val_not_between;
    } else {
      cmp = &compare_val_not_equal;
      lo = p;
    }
  } else {
    return false;
  }
  condition.name = name;
  condition.limit_l = lo;
  condition.limit_r = hi;
  condition.compare = cmp;
  return true;
}

// Adds the conditions of one dependent option to its masters and their names to the device-wide
// list. Reading stops at the first entry that is not a valid condition, but the ones before it are
// kept, and one is enough for a true result.
bool zt_sane_middleware::parse_depends(void* handle, json* conditions, _slave_option& dependent,
                                       std::vector<std::string>& master_names) {
  cJSON* root = conditions ? conditions->find(nullptr) : nullptr;
  if (!root) return false;
  std::vector<cJSON*> texts;
  if (cJSON_IsString(root)) {
    texts.push_back(root);
  } else if (cJSON_IsArray(root)) {
    for (cJSON* c = root->child; c; c = c->next) texts.push_back(c);
  }
  std::string previous;
  for (cJSON* node : texts) {
    if (!cJSON_IsString(node)) break;
    _master_option m;
    if (!parse_master_option(node->valuestring, m)) break;
    // A condition without a name applies to the option named before it: "resolution>=200" followed
    // by "<=600" tests resolution twice.
    if (m.name.empty())
      m.name = previous;
    else
      previous = m.name;
    if (m.name.empty()) break;  // no option to read at all
    SANE_Option_Descriptor* master = find_stored_descriptor(handle, m.name.c_str(), nullptr, nullptr);
    // Text limits are converted from the default language because they are matched as text against
    // the current value. This needs the master's descriptor to be stored already; without it the
    // limit stays as written.
    if (master && master->type == SANE_TYPE_STRING) m.limit_l = from_default_language(m.limit_l.c_str(), nullptr);
    dependent.masters.push_back(m);
    if (std::find(master_names.begin(), master_names.end(), m.name) == master_names.end()) {
      master_names.push_back(m.name);
      std::sort(master_names.begin(), master_names.end());
    }
  }
  return !dependent.masters.empty();
}

// Equality is on the text, not the number: "200" and "200.0" differ here, though the ordering
// comparisons treat them as the same.
bool zt_sane_middleware::compare_val_equal(const char* current, const char* limit_l, const char*) {
  return strcmp(current, limit_l) == 0;
}
bool zt_sane_middleware::compare_val_not_equal(const char* current, const char* limit_l, const char* limit_r) {
  return !compare_val_equal(current, limit_l, limit_r);
}
// Ordering goes through strtod, so text without a leading number counts as 0.
bool zt_sane_middleware::compare_val_great(const char* current, const char* limit_l, const char*) {
  return strtod(current, nullptr) > strtod(limit_l, nullptr);
}
bool zt_sane_middleware::compare_val_not_great(const char* current, const char* limit_l, const char* limit_r) {
  return !compare_val_great(current, limit_l, limit_r);
}
bool zt_sane_middleware::compare_val_less(const char* current, const char* limit_l, const char*) {
  return strtod(current, nullptr) < strtod(limit_l, nullptr);
}
bool zt_sane_middleware::compare_val_not_less(const char* current, const char* limit_l, const char* limit_r) {
  return !compare_val_less(current, limit_l, limit_r);
}
// Both ends are excluded: with the limits 100 and 300, the value 100 is not between them, and
// compare_val_not_between accepts it.
bool zt_sane_middleware::compare_val_between(const char* current, const char* limit_l, const char* limit_r) {
  double v = strtod(current, nullptr);
  return strtod(limit_l, nullptr) < v && v < strtod(limit_r, nullptr);
}
bool zt_sane_middleware::compare_val_not_between(const char* current, const char* limit_l, const char* limit_r) {
  return !compare_val_between(current, limit_l, limit_r);
}

// One fulfilled condition on an active master is enough. Masters that are inactive or have no
// recorded value are passed over, so the result is false when none is left.
bool zt_sane_middleware::is_enable_or(void* handle, const std::vector<_master_option>& masters,
                                      std::vector<_cur_val>& values) {
  for (const auto& m : masters) {
    const _cur_val* cur = find_cur_val(values, m.name);
    if (!cur) {
      warn_no_value(m.name);
      continue;
    }
    if (master_inactive(handle, m.name)) continue;
    if (m.compare(cur->val.c_str(), m.limit_l.c_str(), m.limit_r.c_str())) return true;
  }
  return false;
}

// Unlike in is_enable_or, an inactive master disables the option at once. A master without a
// recorded value is still passed over, so the result is true when no condition could be tested.
bool zt_sane_middleware::is_enable_and(void* handle, const std::vector<_master_option>& masters,
                                       std::vector<_cur_val>& values) {
  for (const auto& m : masters) {
    const _cur_val* cur = find_cur_val(values, m.name);
    if (!cur) {
      warn_no_value(m.name);
      continue;
    }
    if (master_inactive(handle, m.name)) return false;
    if (!m.compare(cur->val.c_str(), m.limit_l.c_str(), m.limit_r.c_str())) return false;
  }
  return true;
}

void zt_sane_middleware::set_status_by_depends(void* handle, _slave_option& dependent, std::vector<_cur_val>& values,
                                               SANE_Option_Descriptor* descriptor) {
  // An option without conditions or without a test keeps the state it has.
  if (dependent.masters.empty() || !dependent.is_enable) return;
  bool enable = dependent.is_enable(handle, dependent.masters, values);
  // Recorded even when there is no descriptor, since something_after_do compares against it to
  // detect a change.
  dependent.enable_now = enable;
  if (!descriptor) return;
  if (enable)
    descriptor->cap &= ~SANE_CAP_INACTIVE;
  else
    descriptor->cap |= SANE_CAP_INACTIVE;
}

bool zt_sane_middleware::is_associatived(const _slave_option& dependent, const char* name) {
  for (const auto& m : dependent.masters) {
    if (m.name == name) return true;
  }
  return false;
}

// Spreads a new value through the dependent options. The work list starts with the changed option
// and gains each dependent whose state flips, because its own dependents test whether it is
// active. If a enables b and b enables c, setting a handles b in the first pass and c in the
// second.
int zt_sane_middleware::something_after_do(_dev_inst* device, const char* name, const char* value) {
  // Must come first: the enable tests below read the recorded values, not the driver.
  refresh_current_value(device, name, value);
  if (std::find(device->master_names.begin(), device->master_names.end(), name) == device->master_names.end())
    return 0;
  std::vector<_opt_status> work{{name, true}};
  for (size_t i = 0; i < work.size(); ++i) {
    // A copy, because push_back below may move the list's elements; the loop runs by index for the
    // same reason.
    const std::string entry = work[i].name;
    for (size_t k = 0; k < device->slaves.size(); ++k) {
      _slave_option& slave = device->slaves[k];
      if (slave.name == entry || !is_associatived(slave, entry.c_str()) || !slave.is_enable) continue;
      bool enable = slave.is_enable(device->handle, slave.masters, device->cur_vals);
      if (enable == slave.enable_now) continue;
      slave.enable_now = enable;
      int size = 0;
      // On false the option is neither reported to the driver nor queued, though enable_now
      // already holds the new state.
      if (!set_stored_option_enabled(device->handle, slave.name.c_str(), enable, &size)) continue;
      _opt_enabled* block = get_control_enalbe_data(device, slave);
      if (block) {
        zt_scanner_control(device->handle, IO_CTRL_CODE_OPTION_ENABLED, block, nullptr);
        free_control_enable_data(block);
      }
      // A name enters the list only once, which ends the loop even when options depend on each
      // other in a circle.
      bool listed = std::any_of(work.begin(), work.end(), [&](const _opt_status& s) { return s.name == slave.name; });
      if (!listed) work.push_back({slave.name, slave.enable_now});
    }
  }
  // The list starts with one entry, so two or more mean that at least one dependent option was
  // switched and front ends must read the options again.
  return work.size() >= 2 ? SANE_INFO_RELOAD_OPTIONS : 0;
}

_opt_enabled* zt_sane_middleware::get_control_enalbe_data(_dev_inst* device, const _slave_option& dependent) {
  std::vector<std::string> names;
  for (const auto& m : dependent.masters) {
    // A master may occur in several conditions, such as a lower and an upper limit, but gets one
    // entry.
    if (std::find(names.begin(), names.end(), m.name) == names.end()) names.push_back(m.name);
  }
  // Entries start at byte 72, so this leaves room for one more than needed: two masters take 72 +
  // 144 = 216 of 288 bytes. The zeroed memory also terminates the names cut by strncpy.
  size_t size = 144 + 72 * names.size();
  auto* block = static_cast<_opt_enabled*>(calloc(1, size));
  if (!block) return nullptr;
  // Names longer than the field are cut to 63 bytes there; all comparisons use the whole name.
  strncpy(block->name, dependent.name.c_str(), sizeof block->name - 1);
  block->enabled = dependent.enable_now ? 1 : 0;
  block->count = 0;
  for (const auto& n : names) {
    const _cur_val* cur = find_cur_val(device->cur_vals, n);
    // A master without a recorded value takes no entry, so count can be smaller than the number of
    // names, and the filled entries stay without gaps.
    if (!cur) continue;
    _opt_enabled_entry& e = *entry_at(block, block->count);
    strncpy(e.name, n.c_str(), sizeof e.name - 1);
    void* value = nullptr;
    // The value's layout follows the recorded type: a terminated text, one byte for a bool, a
    // 32-bit integer for an int and a double for everything else.
    if (cur->type == "string") {
      value = calloc(1, cur->val.size() + 4);
      if (value) memcpy(value, cur->val.c_str(), cur->val.size() + 1);
    } else {
      value = calloc(1, 8);
      if (value) {
        if (cur->type == "bool") {
          static_cast<unsigned char*>(value)[0] = cur->val == "true" ? 1 : 0;
        } else if (cur->type == "int") {
          int32_t i = int32_t(strtol(cur->val.c_str(), nullptr, 10));
          memcpy(value, &i, sizeof i);
        } else {
          double d = strtod(cur->val.c_str(), nullptr);
          memcpy(value, &d, sizeof d);
        }
      }
    }
    e.value = value;
    ++block->count;
  }
  return block;
}

// Frees the value blocks before the block that holds their addresses. It relies on count covering
// exactly the filled entries; a value that could not be allocated is null, which free accepts.
void zt_sane_middleware::free_control_enable_data(_opt_enabled* block) {
  if (!block) return;
  for (int i = 0; i < block->count; ++i) free(entry_at(block, i)->value);
  free(block);
}
