// Finds one page of a PDF by descending its page tree by /Count, reading only the xref entries and
// tree nodes on the way, and writes the incremental update that makes that page the document's
// only page, so that poppler reaches any page of a large document as cheaply as the first.
#ifndef PDF_PAGES_PAGE_TREE_H
#define PDF_PAGES_PAGE_TREE_H

#include <cstdint>
#include <string>
#include <vector>

namespace pdfpages {

class PageTree {
 public:
  // Reads the document from `fd` (kept by the caller) between 0 and `size` with pread.
  PageTree(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}

  // Reads the chain of cross-reference tables or streams and the trailer. False for a document
  // this reader does not follow (encryption, a filter other than Flate, damage): poppler's own
  // walk serves it.
  bool Load();

  // The bytes to append to the document so that its page `page` (0-based, in page-tree order)
  // becomes the only page of the updated document, with the attributes it inherits. False when
  // the tree does not lead there (a node whose kids do not add up to its /Count, a loop, a node
  // that is not a dictionary).
  bool UpdateForPage(std::uint32_t page, std::string* update);

 private:
  // Entries of a classic table lie in the file, 20 bytes each; those of a cross-reference stream
  // in its decoded data, m_tables[table], with the field widths `widths`.
  struct Section {
    std::uint32_t first, count;
    std::uint64_t entries;  // offset of the first entry in the file or the decoded data
    int table = -1;
    std::uint8_t widths[3] = {0, 0, 0};
  };
  struct Ref {
    std::uint32_t num = 0, gen = 0;
  };

 public:
  // One parsed object: its text and, for a dictionary, the key and value spans within it.
  struct Object {
    std::string text;
    std::size_t begin = 0, end = 0;  // the value
    struct Entry {
      std::size_t keyBegin, keyEnd, valueBegin, valueEnd;  // the key without its slash
    };
    std::vector<Entry> entries;
    const Entry* Find(const char* key) const;
    std::string Value(const Entry& e) const { return text.substr(e.valueBegin, e.valueEnd - e.valueBegin); }
  };

 private:

  bool Read(std::uint64_t at, std::size_t size, std::string* out) const;
  bool ReadSections(std::uint64_t at, Object* trailer);
  bool ReadStreamSections(std::uint64_t at, Object* trailer);
  // Where object `num` is: at `offset` in the file, or (inStream) the index-th of object stream
  // `offset`.
  bool Locate(std::uint32_t num, std::uint64_t* offset, bool* inStream, std::uint64_t* index) const;
  // The decoded data of the stream whose dictionary `object` holds, read from the file.
  bool StreamData(const Object& object, std::uint64_t objectAt, std::string* data);
  bool ParseValue(Object* object, std::size_t at, bool mayGrow);
  bool ReadObjectAt(std::uint64_t at, Ref ref, Object* object);
  bool Fetch(Ref ref, Object* object);
  bool FetchNested(Ref ref, Object* object);
  bool FetchDictionary(Ref ref, Object* object);
  bool Resolve(const Object& holder, const Object::Entry& e, Object* value);

  int m_fd;
  std::uint64_t m_size;
  std::vector<Section> m_sections;  // newest first
  std::vector<std::string> m_tables;  // decoded cross-reference streams
  // The object stream read last: most tree nodes of a document lie in few of them.
  std::uint32_t m_streamNum = 0;
  std::string m_streamData;
  std::vector<std::uint64_t> m_streamOffsets;  // of its objects, from /First on
  std::vector<std::uint32_t> m_streamNums;
  std::uint64_t m_lastXref = 0;
  std::uint32_t m_objectCount = 0;  // the largest /Size of the chain
  Ref m_root;                        // the catalog
  std::size_t m_fetches = 0;         // objects read for the current request
  int m_depth = 0;                   // fetches within fetches
};

}  // namespace pdfpages

#endif
