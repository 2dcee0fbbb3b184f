// Whole-file reads and crash-safe writes of scheme files.
#include "gb_file_io.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "gb_json.h"

namespace gb {

namespace {

std::atomic<unsigned> g_temp_counter{0};

// Creates a fresh temporary file beside `path` (mode 0666 less the umask, as fopen would) and writes
// `data` into it, flushed to disk; `temp` receives its name. 0 or the system error number, and then no
// temporary file is left.
int write_temp_beside(const std::string& path, const std::string& data, std::string& temp) {
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path + ".~" + std::to_string(getpid()) + "." + std::to_string(g_temp_counter++);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;

  int error = 0;
  size_t done = 0;
  while (done < data.size()) {
    ssize_t wrote = write(fd, data.data() + done, data.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += static_cast<size_t>(wrote);
  }
  if (!error && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  if (error) unlink(temp.c_str());
  return error;
}

}  // namespace

int write_file_replace(const std::string& path, const std::string& data) {
  std::string temp;
  int error = write_temp_beside(path, data, temp);
  if (error) return error;
  if (rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    unlink(temp.c_str());
  }
  return error;
}

int write_file_new(const std::string& path, const std::string& data) {
  struct stat existing;
  if (lstat(path.c_str(), &existing) == 0) return EEXIST;
  std::string temp;
  int error = write_temp_beside(path, data, temp);
  if (error) return error;
  // A hard link is the portable rename that refuses an existing target.
  if (link(temp.c_str(), path.c_str()) != 0) error = errno;
  unlink(temp.c_str());
  return error;
}

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int load_mini_file(const char* file, std::string& cont) {
  if (!file) return EINVAL;
  FILE* in = fopen(file, "rb");
  if (!in) return errno;
  struct stat info;
  if (fstat(fileno(in), &info) == 0 && S_ISDIR(info.st_mode)) {
    fclose(in);
    return EISDIR;
  }
  long size = -1;
  if (fseek(in, 0, SEEK_END) == 0) size = ftell(in);
  if (size < 0 || fseek(in, 0, SEEK_SET) != 0) {
    int error = errno ? errno : EIO;
    fclose(in);
    return error;
  }
  if (size > load_mini_file_limit) {
    fclose(in);
    return EFBIG;
  }
  std::string data(static_cast<size_t>(size), '\0');
  if (size > 0) {
    size_t got = fread(&data[0], 1, data.size(), in);
    (void)got;  // bytes that could not be read stay zero
  }
  fclose(in);
  cont.swap(data);
  return 0;
}

}  // namespace gb
