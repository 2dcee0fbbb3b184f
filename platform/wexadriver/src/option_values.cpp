// Storing option values: validation, clamping, the scan-area rules and the statuses of a set.
#include "option_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "language_texts.h"
#include "zt_scanner.h"

namespace wexadriver {

namespace {

// With "%f" a value keeps six decimals, so two doubles that differ only beyond the sixth decimal
// give the same text. set() compares these texts to decide whether a value changed.
std::string float_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", v);
  return buf;
}

// Cuts a UTF-8 text to at most `max_bytes` bytes without splitting a character.
std::string cut_utf8(const std::string& s, size_t max_bytes) {
  if (s.size() <= max_bytes) return s;
  // s[n] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the cut lies
  // inside a character, so it moves back to that character's lead byte. For "a黑" (1 + 3 bytes) and
  // a limit of 3, n goes 3, 2, 1 and "a" remains.
  size_t n = max_bytes;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n);
}

// Looks at the stored page value, whether or not that option is enabled at the moment.
bool is_folding(const OptionValues& v) { return v.text("page") == kPageFold; }

// Smallest area in millimetres: the left edge stays this far left of the right edge.
constexpr double kMinAreaMm = 1.0;

}  // namespace

// Fills only the member that belongs to the option's type; the others keep their zero or empty
// defaults. For Bool, any text other than exactly "true" gives false.
OptionValue parse_value_text(const OptionDef& def, const std::string& text) {
  OptionValue v;
  switch (def.type) {
    case OptionType::Bool: v.b = text == "true"; break;
    case OptionType::Int: v.i = std::atoi(text.c_str()); break;
    case OptionType::Float: v.f = std::strtod(text.c_str(), nullptr); break;
    case OptionType::String: v.s = text; break;
    case OptionType::Button:
    case OptionType::Group: break;
  }
  return v;
}

OptionValues::OptionValues() { reset_defaults(); }

// The defaults must be stored before reset_area() runs, because it reads the "paper" value to size
// the area.
void OptionValues::reset_defaults() {
  const auto& table = option_table();
  values_.assign(table.size() + 1, OptionValue{});
  for (size_t i = 0; i < table.size(); ++i) values_[i + 1] = parse_value_text(table[i], table[i].default_text);
  reset_area();
}

const OptionValue& OptionValues::value(int index) const {
  // Shared empty value, so that an index out of range, including the unused 0, still yields a
  // valid reference.
  static const OptionValue none;
  if (index < 1 || index >= static_cast<int>(values_.size())) return none;
  return values_[static_cast<size_t>(index)];
}

std::string OptionValues::text(int index) const {
  const OptionDef* def = option_def(index);
  if (!def) return "";
  const OptionValue& v = value(index);
  switch (def->type) {
    case OptionType::Bool: return v.b ? "true" : "false";
    case OptionType::Int: return std::to_string(v.i);
    case OptionType::Float: return float_text(v.f);
    case OptionType::String: return v.s;
    case OptionType::Button:
    case OptionType::Group: break;
  }
  return "";
}

std::string OptionValues::text(const char* name) const { return text(option_index_by_name(name)); }

// The limit of an area option follows the stored paper, not def.max. The fallback entry is used
// unchecked, so kPaperOriginal has to be in the paper table.
double OptionValues::range_max(const OptionDef& def) const {
  if (def.axis == AreaAxis::None) return def.max;
  const PaperSize* p = paper_by_name(value(option_index_by_name("paper")).s);
  if (!p) p = paper_by_name(kPaperOriginal);
  return def.axis == AreaAxis::X ? p->width_mm : p->height_mm;
}

// Writes the four edges directly instead of through set(), so none of them is clamped against an
// old opposite edge. All four names must exist in the option table, as their indices are used
// unchecked.
void OptionValues::reset_area() {
  const PaperSize* p = paper_by_name(text("paper"));
  if (!p) p = paper_by_name(kPaperOriginal);
  values_[static_cast<size_t>(option_index_by_name("tl-x"))].f = 0;
  values_[static_cast<size_t>(option_index_by_name("tl-y"))].f = 0;
  values_[static_cast<size_t>(option_index_by_name("br-x"))].f = p->width_mm;
  values_[static_cast<size_t>(option_index_by_name("br-y"))].f = p->height_mm;
}

uint32_t OptionValues::set(int index, void* value, long* len) {
  const OptionDef* def = option_def(index);
  if (!def) return ZT_SCANNER_INVALID_ARG;
  if (def->type == OptionType::Group || def->read_only) return ZT_SCANNER_UNSUPPORTED;
  // Buttons are handled before the null check, so they can be triggered without a value.
  if (def->type == OptionType::Button) {
    if (def->effect == SetEffect::Restore) {
      reset_defaults();
      return ZT_SCANNER_OTHER_OPTIONS_CHANGED;
    }
    return ZT_SCANNER_OK;
  }
  if (!value) return ZT_SCANNER_INVALID_ARG;
  if (len && *len <= 0) return ZT_SCANNER_INVALID_ARG;

  // Both snapshots have to be taken before v is written; the status at the end is worked out by
  // comparing them with the new state.
  const std::string before = text(index);
  const bool folding_before = is_folding(*this);
  OptionValue& v = values_[static_cast<size_t>(index)];
  bool adjusted = false;

  switch (def->type) {
    case OptionType::Bool: {
      // The backend hands one byte; callers passing a 32-bit word are read as such.
      if (len && *len >= 4) {
        int32_t w;
        std::memcpy(&w, value, 4);
        v.b = w != 0;
        if (w != 0 && w != 1) {
          w = 1;
          std::memcpy(value, &w, 4);
          adjusted = true;
        }
      } else {
        unsigned char c = *static_cast<unsigned char*>(value);
        v.b = c != 0;
        if (c > 1) {
          c = 1;
          *static_cast<unsigned char*>(value) = c;
          adjusted = true;
        }
      }
      break;
    }
    case OptionType::Int: {
      // A null len skips this check, and the buffer is then taken to hold four bytes.
      if (len && *len < 4) return ZT_SCANNER_INVALID_ARG;
      int32_t w;
      std::memcpy(&w, value, 4);
      int32_t applied = w;
      if (!def->int_list.empty()) {
        // The nearest list entry; ties keep the earlier one.
        int32_t best = def->int_list.front();
        for (int e : def->int_list)
          if (std::llabs(static_cast<long long>(e) - w) < std::llabs(static_cast<long long>(best) - w)) best = e;
        applied = best;
      } else if (def->has_range) {
        const int lo = static_cast<int>(def->min), hi = static_cast<int>(def->max);
        const int step = def->step >= 1 ? static_cast<int>(def->step) : 1;
        // Clamps first, then rounds to the nearest step counted from lo, in 64 bits so that the
        // sum cannot overflow. With range 0 to 10 and step 4, 9 gives (9 + 2) / 4 * 4 = 8.
        long long x = w < lo ? lo : (w > hi ? hi : w);
        x = lo + ((x - lo) + step / 2) / step * step;
        // Rounding up can pass the maximum when the range is no multiple of the step: in the same
        // range 10 becomes 12 and falls back to 8.
        if (x > hi) x -= step;
        applied = static_cast<int32_t>(x);
      }
      if (applied != w) {
        std::memcpy(value, &applied, 4);
        adjusted = true;
      }
      v.i = applied;
      break;
    }
    case OptionType::Float: {
      if (len && *len < 8) return ZT_SCANNER_INVALID_ARG;
      double d;
      std::memcpy(&d, value, 8);
      // NaN would pass every comparison below unclamped, so it is refused here together with the
      // infinities.
      if (!std::isfinite(d)) return ZT_SCANNER_INVALID_ARG;
      double applied = d;
      const double hi = range_max(*def);
      if (applied < def->min) applied = def->min;
      if (applied > hi) applied = hi;
      // The scan area keeps its left/top edge left of/above its right/bottom edge.
      if (def->axis != AreaAxis::None) {
        const bool x = def->axis == AreaAxis::X;
        const bool low_edge = def->name == (x ? "tl-x" : "tl-y");
        const double other = values_[static_cast<size_t>(option_index_by_name(
                                        low_edge ? (x ? "br-x" : "br-y") : (x ? "tl-x" : "tl-y")))]
                                 .f;
        // With the right edge at 100, a left edge of 150 becomes 99. The bounds 0 and hi win over
        // the minimum distance when the other edge lies closer than that to the border.
        if (low_edge && applied > other - kMinAreaMm) applied = std::max(0.0, other - kMinAreaMm);
        if (!low_edge && applied < other + kMinAreaMm) applied = std::min(hi, other + kMinAreaMm);
      }
      if (applied != d) {
        std::memcpy(value, &applied, 8);
        adjusted = true;
      }
      v.f = applied;
      break;
    }
    case OptionType::String: {
      const size_t room = len ? static_cast<size_t>(*len) : static_cast<size_t>(def->size);
      const char* p = static_cast<const char*>(value);
      // Reading stops at the first NUL or after room bytes, so a text that fills the buffer needs
      // no terminator.
      std::string t(p, strnlen(p, room));
      if (!def->text_list.empty()) {
        // Front ends send the choice as they were shown it, in the current language.
        t = to_default_text(t);
        // A choice has to match a list entry exactly; unlike numbers, it is refused rather than
        // moved to a near one, and the old value stays.
        bool known = false;
        for (const std::string& e : def->text_list) known = known || e == t;
        if (!known) return ZT_SCANNER_INVALID_ARG;
      } else if (t.size() + 1 > static_cast<size_t>(def->size)) {
        // One byte of def->size is kept for the terminator.
        t = cut_utf8(t, static_cast<size_t>(def->size) - 1);
        // The cut text is shorter than what the caller gave, so it fits the caller's buffer.
        std::memcpy(value, t.c_str(), t.size() + 1);
        adjusted = true;
      }
      v.s = t;
      break;
    }
    default: break;
  }

  const bool changed = text(index) != before;
  // The old edges may lie outside the new paper, so the area goes back to the full sheet. Choosing
  // the same paper again leaves a custom area alone.
  if (changed && def->effect == SetEffect::Paper) reset_area();
  // An adjusted value takes precedence over the option's effect: the caller gets this status even
  // if scan parameters changed too.
  if (adjusted) return ZT_SCANNER_VALUE_ADJUSTED;
  if (!changed) return ZT_SCANNER_OK;
  switch (def->effect) {
    case SetEffect::Params: return ZT_SCANNER_PARAMS_CHANGED;
    case SetEffect::ParamsAndOptions:
    case SetEffect::Paper: return ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED;
    case SetEffect::Area: return flag("is-custom-area") ? ZT_SCANNER_PARAMS_CHANGED : ZT_SCANNER_OK;
    case SetEffect::Page:
      // Only a switch into or out of folding counts; changing between two other page values
      // returns OK.
      return folding_before != is_folding(*this) ? ZT_SCANNER_PARAMS_AND_OPTIONS_CHANGED : ZT_SCANNER_OK;
    case SetEffect::FoldType: return is_folding(*this) ? ZT_SCANNER_PARAMS_CHANGED : ZT_SCANNER_OK;
    case SetEffect::None:
    case SetEffect::Restore: break;
  }
  return ZT_SCANNER_OK;
}

// Returns a reference either into values_ or to the caller's scratch, so scratch must outlive its
// use. An unknown name gives scratch back untouched, which the typed readers below see as false, 0
// or an empty text.
const OptionValue& OptionValues::effective(const char* name, OptionValue& scratch) const {
  const int index = option_index_by_name(name);
  const OptionDef* def = option_def(index);
  if (!def) return scratch;
  if (enabled(index)) return value(index);
  scratch = parse_value_text(*def, def->default_text);
  return scratch;
}

bool OptionValues::flag(const char* name) const {
  OptionValue s;
  return effective(name, s).b;
}

int OptionValues::integer(const char* name) const {
  OptionValue s;
  return effective(name, s).i;
}

double OptionValues::real(const char* name) const {
  OptionValue s;
  return effective(name, s).f;
}

// Returns a copy, since the reference may point to the local s.
std::string OptionValues::str(const char* name) const {
  OptionValue s;
  return effective(name, s).s;
}

}  // namespace wexadriver
