// The library's messages, on the standard streams.
#include "report.h"

#include <iostream>

namespace libofd {

void ReportError(const std::string& line) { std::cerr << line << std::endl; }
void ReportWarning(const std::string& line) { std::cout << line << std::endl; }

}  // namespace libofd
