// OFD documents through the suite's OFD library: a multi-page writer that stores each page as an
// image-only OFD page (no text layer), and a page source that extracts each page's image from
// the package and decodes it with the codec of its own format.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <codecvt>
#include <cstring>
#include <locale>
#include <map>
#include <string>
#include <vector>

#include "codecs.h"
#include "format_detect.h"
#include "libofd.h"

namespace imgfmt {

namespace {

// libofd takes wide paths (32-bit wchar_t, one code point each); ours are UTF-8.
bool WidePath(const std::string& utf8, std::wstring* wide) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  try {
    std::wstring_convert<std::codecvt_utf8<wchar_t>> conv;
    *wide = conv.from_bytes(utf8);
    return true;
  } catch (const std::range_error&) {
    return false;
  }
#pragma GCC diagnostic pop
}

// Scratch folders are named "wexaofd." and six letters or digits (mkdtemp's) below TMPDIR; the
// next folder made there recognises the leftovers of killed readers and writers by the name.
constexpr char kScratchPrefix[] = "wexaofd.";
constexpr std::size_t kScratchRandom = 6;

bool IsScratchName(const char* name) {
  const std::size_t prefix = sizeof kScratchPrefix - 1;
  if (std::strncmp(name, kScratchPrefix, prefix) != 0 || std::strlen(name) != prefix + kScratchRandom) return false;
  for (std::size_t i = prefix; name[i]; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// Removes the scratch folders in `base` that died with their owner: folders of our name and user,
// untouched for a minute, that nobody holds locked; with them the page images they still hold.
// Nothing else: links, other names and folders inside them are left alone.
void RemoveStaleScratch(const std::string& base) {
  DIR* dir = opendir(base.c_str());
  if (!dir) return;
  const int baseFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (!IsScratchName(entry->d_name)) continue;
    struct stat st;
    if (fstatat(baseFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != geteuid()) continue;
    const int fd = LockStaleLeftover(baseFd, entry->d_name, true);
    if (fd < 0) continue;
    if (DIR* inner = fdopendir(fd)) {  // takes the descriptor, and the lock with it, until closedir
      while (const dirent* file = readdir(inner)) {
        struct stat fst;
        if (fstatat(fd, file->d_name, &fst, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(fst.st_mode))
          unlinkat(fd, file->d_name, 0);
      }
      unlinkat(baseFd, entry->d_name, AT_REMOVEDIR);  // fails, and stays, when anything else is inside
      closedir(inner);
    } else {
      close(fd);
    }
  }
  closedir(dir);
}

// A private folder for the page images that go into or come out of a package; removed with
// everything in it when the owner goes. It is locked for its whole life, so that the next folder
// made takes it for a leftover only when its owner died.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = getenv("TMPDIR");
    const std::string folder = base && *base ? base : "/tmp";
    RemoveStaleScratch(folder);
    std::string templ = folder + "/" + kScratchPrefix + std::string(kScratchRandom, 'X');
    if (!mkdtemp(&templ[0])) return;
    m_lock = open(templ.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_lock >= 0) flock(m_lock, LOCK_EX | LOCK_NB);
    m_path = templ;
  }
  ~ScratchFolder() {
    if (m_path.empty()) return;
    if (DIR* d = opendir(m_path.c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") unlink((m_path + "/" + name).c_str());
      }
      closedir(d);
    }
    rmdir(m_path.c_str());
    if (m_lock >= 0) close(m_lock);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  bool ok() const { return !m_path.empty(); }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  int m_lock = -1;
};

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return (fclose(f) == 0) && ok;
}

// Millimetres of a page side from its pixels and resolution (the base library's default when none).
double Millimetres(ZtUInt pixels, ZtUInt dpi) { return pixels * 25.4 / (dpi ? dpi : 96); }

class OfdWriter : public PageWriter {
 public:
  explicit OfdWriter(ReplacingFile* file) : m_file(file) {}

  ZtResult AddPage(const ImageView& image, const PageOptions& options) override {
    if (!m_scratch.ok()) return ZTBASE_ERR_OPENFAIL;
    // 1-bit pages stay lossless as G4 TIFF (the format takes TIFF page images, and G4 codes a
    // scanned page in a fraction of PNG's bytes); the others are JPEG like the scanner's own pages.
    const bool binary = image.type() == ZTBASE_IMGTYPE_BINARY;
    Bytes g4;
    MemorySink sink;
    ZtResult result = binary ? EncodeG4Tiff(image, &g4) : EncodeJpeg(image, ClampQuality(options.jpegQuality), &sink);
    if (result != ZTBASE_ERR_OK) return result;
    const std::string path = m_scratch.File("page" + std::to_string(m_pages) + (binary ? ".tif" : ".jpg"));
    if (!WriteBytes(path, binary ? g4 : sink.bytes())) return ZTIMGFMT_ERR_FAIL;
    Page page;
    if (!WidePath(path, &page.path)) return ZTBASE_ERR_INVALIDARG;
    page.width = Millimetres(image.width(), image.xDpi());
    page.height = Millimetres(image.height(), image.yDpi());
    m_pageList.push_back(page);
    ++m_pages;
    return ZTBASE_ERR_OK;
  }

  // The package is made in the scratch folder and copied into the caller's replacing file, which
  // puts it in place when the writer is closed.
  ZtResult Finish() override {
    std::vector<LibOfdPageData> records;
    for (const Page& p : m_pageList)
      records.push_back(LibOfdPageData{LibOfdSize{p.width, p.height}, p.path.c_str(), nullptr, 0, -1});
    LibOfdMakeOfdOpt opt{2};
    LibOfdDocData doc{nullptr, records.data(), static_cast<long>(records.size()), nullptr, 0, &opt};
    const std::string package = m_scratch.File("document.ofd");
    std::wstring widePackage;
    if (!WidePath(package, &widePackage)) return ZTBASE_ERR_INVALIDARG;
    if (LibOfdMakeOfd(&doc, widePackage.c_str()) != 0) return ZTIMGFMT_ERR_FAIL;
    FileBytes bytes;
    const ZtResult result = ReadFileBytes(package.c_str(), &bytes);
    if (result != ZTBASE_ERR_OK) return result;
    return m_file->Write(bytes.data(), bytes.size()) ? ZTBASE_ERR_OK : ZTIMGFMT_ERR_FAIL;
  }

 private:
  struct Page {
    std::wstring path;
    double width = 0, height = 0;
  };
  ReplacingFile* m_file;
  ScratchFolder m_scratch;
  std::vector<Page> m_pageList;
};

class OfdSource : public PageSource {
 public:
  ZtResult Open(const std::string& fileName) {
    if (!m_scratch.ok()) return ZTBASE_ERR_OPENFAIL;
    if (!WidePath(fileName, &m_file)) return ZTBASE_ERR_INVALIDARG;
    const long count = LibOfdPageCount(m_file.c_str());
    if (count <= 0) return ZTIMGFMT_ERR_FILEDATA;
    m_count = static_cast<ZtUInt>(count);
    return ZTBASE_ERR_OK;
  }
  ZtUInt PageCount() const override { return m_count; }
  ZtResult Info(ZtUInt page, PageInfo* info) override {
    PageSource* image = nullptr;
    const ZtResult result = PageImage(page, &image);
    if (result != ZTBASE_ERR_OK) return result;
    return image->Info(0, info);
  }
  ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* out) override {
    PageSource* image = nullptr;
    const ZtResult result = PageImage(page, &image);
    if (result != ZTBASE_ERR_OK) return result;
    return image->Decode(0, origin, out);
  }

 private:
  // The page's image file, taken out of the package once and kept decoded-ready in memory.
  ZtResult PageImage(ZtUInt page, PageSource** out) {
    auto found = m_pages.find(page);
    if (found != m_pages.end()) {
      *out = found->second.get();
      return ZTBASE_ERR_OK;
    }
    std::wstring dir;
    if (!WidePath(m_scratch.path(), &dir)) return ZTBASE_ERR_INVALIDARG;
    wchar_t name[16] = {0};
    if (LibOfdExtractPageImage(m_file.c_str(), dir.c_str(), static_cast<long>(page), name) != 0)
      return ZTIMGFMT_ERR_FILEDATA;
    std::string narrow;
    for (const wchar_t* c = name; *c; ++c) narrow.push_back(static_cast<char>(*c));  // digits and an ASCII extension
    const std::string path = m_scratch.File(narrow);
    FileBytes bytes;
    ZtResult result = ReadFileBytes(path.c_str(), &bytes);
    unlink(path.c_str());
    if (result != ZTBASE_ERR_OK) return result;
    const ZtUInt format = FormatFromContent(bytes.data(), bytes.size());
    if (format == 0 || format == ZTIMGFMT_TYPE_OFD || format == ZTIMGFMT_TYPE_PDF) return ZTIMGFMT_ERR_FILEDATA;
    std::unique_ptr<PageSource> source;
    result = OpenPageSource(format, std::move(bytes), &source);
    if (result != ZTBASE_ERR_OK) return result;
    if (source->PageCount() == 0) return ZTIMGFMT_ERR_FILEDATA;
    *out = source.get();
    m_pages[page] = std::move(source);
    return ZTBASE_ERR_OK;
  }

  ScratchFolder m_scratch;
  std::wstring m_file;
  ZtUInt m_count = 0;
  std::map<ZtUInt, std::unique_ptr<PageSource>> m_pages;
};

}  // namespace

std::unique_ptr<PageWriter> NewOfdWriter(ReplacingFile* file) {
  return std::unique_ptr<PageWriter>(new (std::nothrow) OfdWriter(file));
}

ZtResult OpenOfdSource(const char* fileName, std::unique_ptr<PageSource>* source) {
  std::unique_ptr<OfdSource> ofd(new (std::nothrow) OfdSource);
  if (!ofd) return ZTBASE_ERR_OUTOFMEMORY;
  const ZtResult result = ofd->Open(fileName);
  if (result != ZTBASE_ERR_OK) return result;
  *source = std::move(ofd);
  return ZTBASE_ERR_OK;
}

}  // namespace imgfmt
