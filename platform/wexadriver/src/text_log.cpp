// Driver and device logs kept in memory, and the file replacement they are written out with.
#include "text_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace wexadriver {

namespace {

// Local time with milliseconds cut, not rounded: 999999 microseconds give .999. localtime_r fills
// the caller's own struct, which matters because threads get here without holding a lock.
std::string time_stamp() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  tm t{};
  localtime_r(&tv.tv_sec, &t);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(tv.tv_usec / 1000));
  return buf;
}

}  // namespace

// The stamp is made before the lock is taken to keep the lock short, so lines from two threads can
// stand slightly out of time order.
void TextLog::add(const std::string& text) {
  std::string line = time_stamp() + " " + text;
  std::lock_guard<std::mutex> g(lock_);
  lines_.push_back(std::move(line));
  while (lines_.size() > max_lines_) lines_.pop_front();
}

void TextLog::clear() {
  std::lock_guard<std::mutex> g(lock_);
  lines_.clear();
}

// Copies everything under the lock and ends each line with a newline; an empty log gives an empty
// string.
std::string TextLog::contents() const {
  std::lock_guard<std::mutex> g(lock_);
  std::string out;
  for (const std::string& l : lines_) {
    out += l;
    out += '\n';
  }
  return out;
}

size_t TextLog::size() const {
  std::lock_guard<std::mutex> g(lock_);
  return lines_.size();
}

// contents() has released the lock before the disk is touched, so a slow write does not hold up
// threads that are logging.
bool TextLog::write_to(const std::string& path) const { return write_file_replacing(path, contents()); }

bool write_file_replacing(const std::string& path, const std::string& data) {
  if (path.empty()) return false;
  std::string tmpl = path + ".XXXXXX";
  // mkstemp fills in the X characters, hence the writable string. The file is in the target's
  // folder because rename cannot cross file systems.
  int fd = mkstemp(&tmpl[0]);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < data.size()) {
    // write may take only part of the data, so the loop goes on from what was done.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // mkstemp makes the file private; a log is an ordinary file for its owner's tools.
  if (ok) ok = fchmod(fd, 0644) == 0;
  // Flushed before the rename, so the new name does not come to stand for data that has not
  // reached the disk.
  if (ok) ok = fsync(fd) == 0;
  // Closed on the failure path too, and an error reported only at close still counts.
  if (::close(fd) != 0) ok = false;
  if (ok) ok = std::rename(tmpl.c_str(), path.c_str()) == 0;
  // The temporary file is removed after any failure, and the old file stays in place.
  if (!ok) ::unlink(tmpl.c_str());
  return ok;
}

TextLog& driver_log() {
  static TextLog log;
  return log;
}

}  // namespace wexadriver
