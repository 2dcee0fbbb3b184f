// Private options: device information and service functions reached by name with raw value sizes.
#ifndef WEXADRIVER_PRIVATE_OPTIONS_H
#define WEXADRIVER_PRIVATE_OPTIONS_H

namespace wexadriver {

enum class PrivateAccess { ReadOnly, ReadWrite, WriteOnly };

struct PrivateOption {
  const char* name;
  int number;  // the backend's private option number
  int size;    // value bytes: 4 an int32, 1 a byte, 8 an int64, 255 a text, else a block
  PrivateAccess access;
};

const PrivateOption* private_option_by_name(const char* name);
const PrivateOption* private_option_by_number(int number);

}  // namespace wexadriver

#endif
