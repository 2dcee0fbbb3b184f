// In-memory log lines of the driver and of each device, written out to a file on request.
#ifndef WEXADRIVER_TEXT_LOG_H
#define WEXADRIVER_TEXT_LOG_H

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace wexadriver {

class TextLog {
 public:
  explicit TextLog(size_t max_lines = 20000) : max_lines_(max_lines) {}

  // Appends one time-stamped line ("YYYY-MM-DD hh:mm:ss.mmm text"); the oldest lines go first
  // once the log holds max_lines.
  void add(const std::string& text);
  void clear();
  std::string contents() const;
  size_t size() const;

  // Writes the log to `path` through a temporary file in the same folder renamed over it.
  // false when the file cannot be written (the old file then stays as it was).
  bool write_to(const std::string& path) const;

 private:
  mutable std::mutex lock_;
  std::deque<std::string> lines_;
  size_t max_lines_;
};

// Replaces `path` with `data` via a temporary file in the same folder and a rename.
bool write_file_replacing(const std::string& path, const std::string& data);

// The driver-wide log ("drv-log").
TextLog& driver_log();

}  // namespace wexadriver

#endif
