// The package reader: lists a zip archive's entries and reads them by index, checking every size
// the archive claims before and while it is read.
#include "libofd/ofd_package.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <boost/filesystem.hpp>
#include <cstdio>
#include <vector>

#include "libofd/exception.h"
#include "xml_shape.h"
#include "report.h"

namespace libofd {

namespace {

// Opens a regular file for reading without waiting: a FIFO or a device named as the package would
// block the open or never end a read. -1 for anything else.
int OpenRegularFile(const std::string& path, uint64_t* size) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A new file beside dest under a name nobody uses: created exclusively, so neither a file nor a
// link of that name is ever opened. -1 when it cannot be made.
int CreateBeside(const std::string& dest, std::string* temp) {
  static std::atomic<unsigned> counter{0};
  const boost::filesystem::path target(dest);
  for (int attempt = 0; attempt < 16; ++attempt) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld-%u-%lx.part", static_cast<long>(getpid()), counter.fetch_add(1),
                  static_cast<unsigned long>(ts.tv_nsec) & 0xFFFFFul);
    *temp = (target.parent_path() / ("." + target.filename().string() + suffix)).string();
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

OFDPackage::~OFDPackage() { Close(); }

bool OFDPackage::Load(const std::string& filename) {
  Close();
  uint64_t size = 0;
  const int fd = OpenRegularFile(filename, &size);
  if (fd < 0) return false;
  int error = 0;
  m_archive = zip_fdopen(fd, 0, &error);  // owns the descriptor from here on
  if (m_archive == nullptr) {
    close(fd);
    return false;
  }
  if (!InitOfdPkg()) {
    zip_discard(m_archive);
    m_archive = nullptr;
    m_entries.clear();
    return false;
  }
  m_loaded = true;
  m_filename = filename;
  m_fileSize = size;
  return true;
}

void OFDPackage::Close() {
  if (m_archive) zip_discard(m_archive);  // read-only: nothing to write back
  m_archive = nullptr;
  m_loaded = false;
  m_filename.clear();
  m_entries.clear();
  m_fileSize = 0;
  m_xmlBytesRead = 0;
}

bool OFDPackage::InitOfdPkg() {
  m_entries.clear();
  zip_int64_t count = zip_get_num_entries(m_archive, ZIP_FL_UNCHANGED);
  if (count < 0) return false;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    if (!(st.valid & ZIP_STAT_NAME) || st.name == nullptr) continue;
    const uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    m_entries.emplace(st.name, Entry{static_cast<uint64_t>(i), size});
  }
  return true;
}

const OFDPackage::Entry* OFDPackage::Find(const std::string& name) const {
  auto it = m_entries.find(name);
  if (it == m_entries.end()) {
    ReportError("[ERROR] " + name + " is not existed in zip file: " + m_filename);
    return nullptr;
  }
  return &it->second;
}

template <typename Sink>
bool OFDPackage::ReadEntry(const std::string& name, const Entry& entry, Sink&& sink) const {
  // Opened by its index: a name lookup that ignores case could find another entry.
  zip_file_t* file = zip_fopen_index(m_archive, entry.index, 0);
  if (file == nullptr) {
    ReportError("[ERROR] cannot open " + name + " in zip file: " + m_filename + ": " + zip_strerror(m_archive));
    return false;
  }
  std::vector<char> buffer(4096);
  uint64_t total = 0;
  bool ok = true;
  for (;;) {
    zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    if (n < 0) {
      ReportError("[ERROR] read " + name + " failed: " + zip_file_strerror(file));
      ok = false;
      break;
    }
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
    // More data than the directory claims is as wrong as less.
    if (total > entry.size) {
      ReportError("[ERROR] read " + name + " failed: the entry holds more than its stated size");
      ok = false;
      break;
    }
    if (!sink(buffer.data(), static_cast<std::size_t>(n))) {  // the sink has said why
      ok = false;
      break;
    }
  }
  if (ok && total != entry.size) {
    ReportError("[ERROR] read " + name + " failed: " + std::to_string(total) + " of " + std::to_string(entry.size) + " bytes");
    ok = false;
  }
  zip_fclose(file);
  return ok;
}

std::tuple<std::string, bool> OFDPackage::GetFileContent(const std::string& name) const {
  const Entry* entry = Find(name);
  if (entry == nullptr) return std::make_tuple(std::string(), false);
  if (entry->size > kMaxXmlPartSize) {
    ReportError("[ERROR] " + name + " is too large to read: " + std::to_string(entry->size) + " bytes");
    return std::make_tuple(std::string(), false);
  }
  if (entry->size > kMaxXmlBytesRead - m_xmlBytesRead)
    throw ParsingFormatException("reading " + name + " would pass the " + std::to_string(kMaxXmlBytesRead) +
                                 " bytes of XML a package may make us read");
  m_xmlBytesRead += entry->size;
  std::string text;
  text.reserve(static_cast<std::size_t>(entry->size));
  XmlShapeCheck shape;
  if (entry->size > 0 && !ReadEntry(name, *entry, [&](const char* data, std::size_t n) {
        if (!shape.Feed(data, n)) return false;
        text.append(data, n);
        return true;
      })) {
    // Stopped by the markup check: the part is refused as a whole, not read in part.
    if (!shape.Problem().empty()) throw ParsingFormatException(name + " holds " + shape.Problem());
    return std::make_tuple(std::string(), false);
  }
  std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return std::make_tuple(text, true);
}

std::optional<uint64_t> OFDPackage::EntrySize(const std::string& name) const {
  auto it = m_entries.find(name);
  if (it == m_entries.end()) return std::nullopt;
  return it->second.size;
}

bool OFDPackage::Extract(const std::string& name, const std::string& dest, ExtractBudget* budget) {
  const Entry* entry = Find(name);
  if (entry == nullptr) return false;
  if (entry->size > kMaxMediaSize) {
    ReportError("[ERROR] " + name + " is too large to extract: " + std::to_string(entry->size) + " bytes");
    return false;
  }
  if (budget && entry->size > budget->bytesLeft) {
    ReportError("[ERROR] extracting " + name + " (" + std::to_string(entry->size) +
           " bytes) would pass what one extraction may write");
    budget->exhausted = true;
    return false;
  }
  const boost::filesystem::path parent = boost::filesystem::path(dest).parent_path();
  if (!boost::filesystem::exists(parent) && !boost::filesystem::create_directories(parent)) {
    ReportError("[ERROR] can't create directories: " + parent.string());
    return false;
  }
  if (!boost::filesystem::is_directory(parent)) {
    ReportError("[ERROR] not a folder: " + parent.string());
    return false;
  }
  std::string temp;
  const int fd = CreateBeside(dest, &temp);
  if (fd < 0) {
    ReportError("[ERROR] create file failed: " + dest);
    return false;
  }
  bool ok = entry->size == 0 || ReadEntry(name, *entry, [&](const char* data, std::size_t n) {
              if (WriteAll(fd, data, n)) return true;
              ReportError("[ERROR] extract file " + name + " failed: write error");
              return false;
            });
  if (close(fd) != 0 && ok) {
    ReportError("[ERROR] extract file " + name + " from zip to " + dest + " failed: write error");
    ok = false;
  }
  // The rename replaces whatever is at dest (a file, a link) and never writes through it.
  if (ok && rename(temp.c_str(), dest.c_str()) != 0) {
    ReportError("[ERROR] create file failed: " + dest);
    ok = false;
  }
  if (!ok) {
    unlink(temp.c_str());  // never leave a partly written image behind
    return false;
  }
  if (budget) budget->bytesLeft -= entry->size;
  return true;
}

}  // namespace libofd
