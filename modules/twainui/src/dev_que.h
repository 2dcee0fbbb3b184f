// Translation of the old scheme file's option records: displayed titles to option names, texts to raw values.
#ifndef DEV_QUE_H
#define DEV_QUE_H

#include <string>

class dev_que {
 public:
  // Option name of an old displayed title (leading spaces skipped); the title itself when unknown. The
  // result points into `title` or into static text.
  static const char* title_2_name(const char* title, void* param);
  // Turns the value text of option `name` into the option's 4 raw bytes (fixed-point, integer, true and
  // false); any other text stays as it is.
  static void trans_number(const char* name, std::string& value, void* param);
};

#endif
