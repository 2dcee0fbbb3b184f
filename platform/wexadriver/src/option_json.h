// JSON description of one option as get_parameter hands it out.
#ifndef WEXADRIVER_OPTION_JSON_H
#define WEXADRIVER_OPTION_JSON_H

#include <string>

#include "option_values.h"

namespace wexadriver {

// `"<name>" : {"title":..., "type":..., "cur":..., ...}` for option `index`; "" when there is none.
std::string option_description(const OptionValues& values, int index);

}  // namespace wexadriver

#endif
