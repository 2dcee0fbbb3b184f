// OFDPackage: read-only access to the entries of an OFD package (a zip archive).
#ifndef LIBOFD_OFD_PACKAGE_H
#define LIBOFD_OFD_PACKAGE_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

struct zip;

namespace libofd {

// Sizes in the zip directory come from the file and are not trusted: XML parts larger than
// this are refused, and every read is checked against the size it claims.
constexpr uint64_t kMaxXmlPartSize = 64ull << 20;
// Largest media entry that is copied out (an uncompressed A3 colour page at 600 dpi is ~210 MB).
constexpr uint64_t kMaxMediaSize = 512ull << 20;
// What tinyxml2 may build from one XML part, judged from the markup while the part is read and
// before it is parsed (a part past a limit is an error of the package, thrown as a parsing
// error): a document of 100,000 pages has some 100,000 elements, a page of dense text a few tens
// of thousands; no element of the format has more than about 25 attributes; tinyxml2 itself
// refuses deeper nesting than 100. Within these bounds parsing takes time linear in the size.
constexpr uint64_t kMaxXmlElements = 200000;
constexpr uint64_t kMaxXmlAttributes = 1000000;
constexpr uint32_t kMaxXmlElementAttributes = 64;
constexpr uint32_t kMaxXmlDepth = 100;
// XML bytes one package object reads in all (the package's parts, each page's content): parts
// that name one another over and over cannot make a small package cost more than this.
constexpr uint64_t kMaxXmlBytesRead = 1ull << 30;

// What one extraction call may still write; an entry larger than what is left is not copied and
// marks the budget as exhausted.
struct ExtractBudget {
  uint64_t bytesLeft;
  bool exhausted = false;
};

// Only regular files are opened as packages: a FIFO, a device or a folder fails Load at once.
class OFDPackage {
 public:
  OFDPackage() = default;
  ~OFDPackage();
  OFDPackage(const OFDPackage&) = delete;
  OFDPackage& operator=(const OFDPackage&) = delete;

  bool Load(const std::string& filename);
  void Close();
  // The whole entry as text (up to its first zero byte) and whether it could be read. A part past
  // the XML limits above, or past what is left of kMaxXmlBytesRead, throws ParsingFormatException.
  std::tuple<std::string, bool> GetFileContent(const std::string& name) const;
  // Copies one entry into the file dest, replacing it: the bytes go to a new file beside dest
  // that is renamed over it, so a link planted at dest is replaced, never followed. A folder of
  // dest that exists but is not a folder is refused. A failed copy leaves no file behind. With a
  // budget, an entry larger than what is left of it is refused and the budget marked exhausted.
  bool Extract(const std::string& name, const std::string& dest, ExtractBudget* budget = nullptr);
  // The size the archive states for an entry; nothing when there is no such entry.
  std::optional<uint64_t> EntrySize(const std::string& name) const;
  bool is_loaded() const { return m_loaded; }
  std::string filename() const { return m_filename; }
  // Bytes of the archive file itself, as it was when loaded.
  uint64_t file_size() const { return m_fileSize; }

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
  uint64_t m_fileSize = 0;
  mutable uint64_t m_xmlBytesRead = 0;
  std::map<std::string, Entry> m_entries;  // exact names; a repeated name keeps its first entry
};

}  // namespace libofd

#endif
