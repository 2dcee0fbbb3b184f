// Where the log files of a product live (shared by the writers and the log-file functions).
#ifndef PALUXLOG_LOG_FOLDER_H
#define PALUXLOG_LOG_FOLDER_H

#include <string>

namespace paluxlog {

// $WEXA_LOG_DIR when set, else $HOME/.<product>/Log; ends in '/'. An empty product means the one
// this process enabled last ("WexaScan" before any).
std::string LogFolder(const std::string& product);
void RememberProduct(const std::string& product);

}  // namespace paluxlog

#endif
