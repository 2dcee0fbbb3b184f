// Dependency conditions of the options: their text form and the driver's evaluation of enable states.
#include <cstdlib>

#include "option_values.h"

namespace wexadriver {

std::string condition_text(const Condition& c) {
  if (c.high.empty()) return c.master + c.op + c.value;
  return c.master + c.op + "[" + c.value + "," + c.high + "]";
}

bool condition_holds(const Condition& c, const std::string& current) {
  const double cur = std::strtod(current.c_str(), nullptr);
  const double lim = std::strtod(c.value.c_str(), nullptr);
  if (!c.high.empty()) {
    const double hi = std::strtod(c.high.c_str(), nullptr);
    const bool inside = lim < cur && cur < hi;
    return c.op == "==" ? inside : !inside;
  }
  if (c.op == "==") return current == c.value;
  if (c.op == "!=") return current != c.value;
  if (c.op == ">") return cur > lim;
  if (c.op == ">=") return cur >= lim;
  if (c.op == "<") return cur < lim;
  if (c.op == "<=") return cur <= lim;
  return false;
}

bool OptionValues::enabled(int index) const { return evaluate(index, 0); }

// "depend_or": masters that are disabled are skipped, the first true condition enables.
// "depend_and": a disabled master or a false condition disables. The table has no cycles; the
// depth bound only keeps a faulty table from recursing without end.
bool OptionValues::evaluate(int index, int depth) const {
  const OptionDef* def = option_def(index);
  if (!def || def->depend == DependKind::None) return def != nullptr;
  if (depth > 16) return false;
  std::string master;
  for (const Condition& c : def->conditions) {
    if (!c.master.empty()) master = c.master;
    const int m = option_index_by_name(master);
    if (m < 0) continue;  // no current value: the condition does not count
    const bool master_on = evaluate(m, depth + 1);
    const bool holds = condition_holds(c, text(m));
    if (def->depend == DependKind::Any) {
      if (master_on && holds) return true;
    } else if (!master_on || !holds) {
      return false;
    }
  }
  return def->depend == DependKind::All;
}

}  // namespace wexadriver
