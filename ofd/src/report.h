// The library's messages: every line it prints goes through these two functions, each line ended and
// flushed. Failures and missing items go to the standard error stream; the flat interface's one
// warning to the standard output stream. Outside callers of the flat interface read these lines,
// so they are printed whatever the environment says.
#ifndef LIBOFD_REPORT_H
#define LIBOFD_REPORT_H

#include <string>

namespace libofd {

void ReportError(const std::string& line);
void ReportWarning(const std::string& line);

}  // namespace libofd

#endif
