// OFDPackage: read-only access to the entries of an OFD package (a zip archive).
#ifndef LIBOFD_OFD_PACKAGE_H
#define LIBOFD_OFD_PACKAGE_H

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct zip;

namespace libofd {

// Sizes in the zip directory come from the file and are not trusted: XML parts larger than
// this are refused, and every read is checked against the size it claims.
constexpr uint64_t kMaxXmlPartSize = 64ull << 20;
// Largest media entry that is copied out (an uncompressed A3 colour page at 600 dpi is ~210 MB).
constexpr uint64_t kMaxMediaSize = 512ull << 20;

class OFDPackage {
 public:
  OFDPackage() = default;
  ~OFDPackage();
  OFDPackage(const OFDPackage&) = delete;
  OFDPackage& operator=(const OFDPackage&) = delete;

  bool Load(const std::string& filename);
  void Close();
  // The whole entry as text (up to its first zero byte) and whether it could be read.
  std::tuple<std::string, bool> GetFileContent(const std::string& name) const;
  // Copies one entry into the file dest (replacing it); a failed copy leaves no file behind.
  bool Extract(const std::string& name, const std::string& dest);
  bool is_loaded() const { return m_loaded; }
  std::string filename() const { return m_filename; }

 private:
  struct Entry {
    uint64_t index;
    uint64_t size;
  };
  bool InitOfdPkg();
  const Entry* Find(const std::string& name) const;
  // Reads an entry completely through a callback; false on any read error or size mismatch.
  template <typename Sink>
  bool ReadEntry(const std::string& name, const Entry& entry, Sink&& sink) const;

  bool m_loaded = false;
  std::string m_filename;
  struct zip* m_archive = nullptr;
  std::map<std::string, Entry> m_entries;  // exact names; a repeated name keeps its first entry
};

}  // namespace libofd

#endif
