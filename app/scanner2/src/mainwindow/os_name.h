// The operating system's name: the first word of /etc/issue, "Linux" when it cannot be read.
#ifndef OS_NAME_H
#define OS_NAME_H

#include <string>

std::string GetOSName();
// The same rule over a given text of /etc/issue (the first line's first word).
std::string osNameFromIssue(const std::string& issue);

#endif
