// Current option values of one open device: validation, clamping, side effects and set statuses.
#ifndef WEXADRIVER_OPTION_VALUES_H
#define WEXADRIVER_OPTION_VALUES_H

#include <cstdint>
#include <string>
#include <vector>

#include "option_table.h"

namespace wexadriver {

struct OptionValue {
  bool b = false;
  int i = 0;
  double f = 0;
  std::string s;
};

class OptionValues {
 public:
  OptionValues();

  void reset_defaults();

  // Value text as the backend keeps it: "true"/"false", "%d", "%f" or the text; "" for buttons.
  std::string text(int index) const;
  std::string text(const char* name) const;
  const OptionValue& value(int index) const;

  // The driver's own evaluation of the option's conditions (same rules as the backend's).
  bool enabled(int index) const;

  // Largest value of an area option: the width or height of the chosen paper in mm.
  double range_max(const OptionDef& def) const;

  // Validates and stores a value handed to set_parameter; may rewrite the caller's buffer.
  // `len` may be null (the type's natural size is assumed). Returns 0, 261, 262, 277, 278 or an
  // error status (256 bad value, 0xDE01 read-only or not settable).
  uint32_t set(int index, void* value, long* len);

  // Typed reads of the effective settings used by scanning. A disabled option reads as its
  // default, since the device ignores settings that do not apply.
  bool flag(const char* name) const;
  int integer(const char* name) const;
  double real(const char* name) const;
  std::string str(const char* name) const;

 private:
  bool evaluate(int index, int depth) const;
  const OptionValue& effective(const char* name, OptionValue& scratch) const;
  void reset_area();

  std::vector<OptionValue> values_;  // by option index; entry 0 unused
};

// Parses a value text of the option's type into a value (used for defaults).
OptionValue parse_value_text(const OptionDef& def, const std::string& text);

// Text of one condition as the option description carries it, e.g. "mode==黑白" or
// "resolution==[99,301]".
std::string condition_text(const Condition& c);

// True when the master's value text satisfies the condition (text equality for == and !=,
// strtod for the others, open range for [low,high]).
bool condition_holds(const Condition& c, const std::string& current);

}  // namespace wexadriver

#endif
