// Temporary folders and file helpers shared by the libofd tests.
#include "ofd_test_util.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <jpeglib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ofdtest {

// An empty TMPDIR counts as unset. mkdtemp replaces the XXXXXX in place, so it needs a writable
// buffer, and templ holds the real name afterwards.
TempDir::TempDir() {
  const char* base = getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/ofdtest.XXXXXX";
  if (mkdtemp(&templ[0]) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = templ;
}

TempDir::~TempDir() { Run("rm -rf '" + m_path + "'"); }

// A file that cannot be opened gives the same empty string as an empty one; use Exists to tell
// them apart.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// True for folders as well as files.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// A folder that cannot be opened gives an empty list. Sorting matters because readdir returns
// names in no fixed order.
std::vector<std::string> ListDir(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string MakeJpeg(const std::string& path, int width, int height, int seed, int quality) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  // Must be set before jpeg_set_defaults, which picks its settings from the input colour space.
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (c.next_scanline < c.image_height) {
    const unsigned y = c.next_scanline;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<unsigned char>((x + seed) & 0xFF);
      // Each channel wraps at 256. With seed 1, row 2 gives green 2 * 3 + 1 * 7 = 13.
      row[x * 3 + 1] = static_cast<unsigned char>((y * 3 + seed * 7) & 0xFF);
      row[x * 3 + 2] = static_cast<unsigned char>(((x ^ y) + seed) & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  fclose(f);
  return ReadFile(path);
}

// Gives -1 when the pipe cannot be opened or the command did not exit normally. Standard error is
// not captured.
int Run(const std::string& command, std::string* out) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  // Called only after the output is read to its end, since a command facing a full pipe would
  // never finish.
  int status = pclose(p);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ofdtest
