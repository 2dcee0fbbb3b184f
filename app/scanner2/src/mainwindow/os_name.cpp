// The operating system's name, read from /etc/issue through the shell as the about box and help expect.
#include "mainwindow/os_name.h"

#include <stdio.h>

std::string osNameFromIssue(const std::string& issue) {
  const size_t end = issue.find_first_of(" \n");
  return issue.substr(0, end);
}

std::string GetOSName() {
  // A fixed command: nothing from outside goes into it.
  FILE* pipe = popen("cat /etc/issue | cut -d' ' -f1", "r");
  if (!pipe) return "Linux";
  char buffer[1024 + 1] = {0};
  const size_t got = fread(buffer, 1, sizeof buffer - 1, pipe);
  pclose(pipe);
  const std::string text(buffer, got);
  return text.substr(0, text.find('\n'));
}
