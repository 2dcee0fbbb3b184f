// Reading finished OFD files: page count and page image extraction, each call with a parser of
// its own, and their flat LibOfd functions.
#include <unistd.h>

#include <algorithm>
#include <boost/filesystem/path.hpp>
#include <boost/format.hpp>

#include "libofd.h"
#include "libofd/CharsetCvt.h"
#include "libofd/libofd_inernals.h"
#include "libofd/ofd_parser.h"
#include "report.h"

namespace libofd {

namespace {

// Wide characters a caller's buffer holds per name.
constexpr std::size_t kNameChars = 16;

// The extension of a media entry, when it is a plain one (1 to 8 ASCII letters or digits).
std::string SafeExtension(const std::string& mediaFile) {
  const std::string ext = boost::filesystem::path(mediaFile).extension().string();
  // The length includes the dot, so 2 to 9 stands for 1 to 8 characters after it. ".jpeg" passes;
  // an entry without an extension yields an empty string, and the output file then has none.
  if (ext.size() < 2 || ext.size() > 9) return "";
  for (std::size_t i = 1; i < ext.size(); ++i) {
    const char c = ext[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return "";
  }
  return ext;
}

// Null means that the load failed. Exceptions from the parser, such as the one for too many pages,
// pass through to the callers, which catch them.
std::shared_ptr<OFDParser> LoadedParser(const wchar_t* ofd_path) {
  auto parser = std::make_shared<OFDParser>();
  return parser->Load(ws2utfs(ofd_path)) ? parser : nullptr;
}

}  // namespace

uint64_t ExtractLimit(uint64_t packageSize) {
  // The size is compared with a quotient before it is multiplied, so the product cannot overflow.
  // With an allowance of 100, a factor of 10 and a maximum of 1000, the quotient is 90: a size of
  // 90 gives 1000, and 91 goes straight to the maximum.
  const uint64_t scaled = packageSize > (kMaxExtractBytes - kExtractAllowance) / kExtractPerPackageByte
                              ? kMaxExtractBytes
                              : kExtractAllowance + packageSize * kExtractPerPackageByte;
  return std::min(scaled, kMaxExtractBytes);
}

// Writes the image of one page and answers 0, or 1 when nothing was written. The name is filled in
// before the extraction is tried, so it counts only when the answer is 0. Without a budget from
// the caller, the page gets one of its own, derived from the package size.
int ExtractPageImageWithParser(const std::shared_ptr<OFDParser>& parser, const wchar_t* out_dir, long page_index,
                               std::wstring& name, ExtractBudget* budget) {
  ExtractBudget own{ExtractLimit(parser->package_size())};
  if (budget == nullptr) budget = &own;
  try {
    std::shared_ptr<Page> page = parser->GetPage(page_index);
    if (!page) {
      ReportError("[WARN] have no page idx:" + std::to_string(page_index) + ", page_count: " +
             std::to_string(parser->page_count()));
      return 1;
    }
    const std::vector<std::shared_ptr<CT_Layer>> layers = page->GetContent();
    for (const auto& layer : layers) {
      auto& images = layer->GetImageObject();
      // A layer counts as the page image only if it has exactly one image object with a resource
      // id; others are passed over.
      if (images.size() != 1 || images[0]->GetResourceID().IsNull()) continue;
      std::shared_ptr<CT_MultiMedia> media = parser->GetRefMedia(images[0]->GetResourceID().GetRefID());
      if (!media) return 1;
      // The file is named after the zero-based page index, not after the entry: page 7 with a
      // media file "Doc_0/Res/image_3.png" becomes "00007.png".
      const std::string file = (boost::format("%05d%s") % page_index % SafeExtension(media->GetMediaFile())).str();
      name.clear();
      name = s2ws(file);
      const std::string dir = ws2utfs(out_dir);
      if (dir.empty()) throw std::invalid_argument("the target folder is empty");
      const std::string target = (boost::filesystem::path(dir) / file).string();
      // An empty entry is no page image, whatever its header claims.
      if (parser->EntrySize(media->GetMediaFile()) == std::optional<uint64_t>(0)) {
        ReportError("[ERROR] " + media->GetMediaFile() + " is empty");
        continue;
      }
      if (parser->Extract(media->GetMediaFile(), target, budget)) return 0;
      // After an ordinary failure the next layer gets its turn. A spent budget ends the page at
      // once, and the caller reads the flag to stop the whole run.
      if (budget->exhausted) return 1;
    }
    return 1;
  } catch (const std::exception& e) {
    ReportError(std::string("[ERROR] ") + e.what());
    return 1;
  }
}

int ExtractPageImage(const wchar_t* ofd_path, const wchar_t* out_dir, long page_index, std::wstring& name) {
  std::shared_ptr<OFDParser> parser;
  try {
    parser = LoadedParser(ofd_path);
  } catch (const std::exception& e) {
    ReportError(std::string("[ERROR] ") + e.what());
    return 1;
  }
  if (!parser) return 1;
  return ExtractPageImageWithParser(parser, out_dir, page_index, name);
}

int ExtractPageImageAll(const wchar_t* ofd_path, const wchar_t* out_dir, std::vector<std::wstring>& names) {
  // A limit of 0 asks for the one derived from the package size.
  return ExtractPageImageAll(ofd_path, out_dir, names, 0);
}

// Extracts every page with one parser. A failed page makes the result 1 but does not stop the
// others, so names may hold files even then: if page 1 of 3 fails, it lists those numbered 00000
// and 00002. Once the budget is exhausted, names stays as it was.
int ExtractPageImageAll(const wchar_t* ofd_path, const wchar_t* out_dir, std::vector<std::wstring>& names,
                        uint64_t limit) {
  std::shared_ptr<OFDParser> parser;
  try {
    parser = LoadedParser(ofd_path);
  } catch (const std::exception& e) {
    ReportError(std::string("[ERROR] ") + e.what());
    return 1;
  }
  if (!parser) return 1;
  const long count = parser->page_count();
  if (count <= 0) return 0;
  // One budget is shared by all pages, so the limit holds for the sum of their images and not for
  // each one.
  ExtractBudget budget{limit ? limit : ExtractLimit(parser->package_size())};
  std::vector<std::wstring> written;
  int result = 0;
  for (long i = 0; i < count && !budget.exhausted; ++i) {
    std::wstring name;
    const int one = ExtractPageImageWithParser(parser, out_dir, i, name, &budget);
    if (one == 0) written.push_back(name);
    if (one != 0) {
      result = 1;
      ReportError("[ERROR] Extract page image failed, page_idx:" + std::to_string(i));
    }
  }
  if (budget.exhausted) {
    // Stopped at the limit: what this call wrote goes again, so no half of a document is left.
    const std::string dir = ws2utfs(out_dir);
    for (const auto& file : written) unlink((boost::filesystem::path(dir) / ws2utfs(file.c_str())).string().c_str());
    return 1;
  }
  // The names are appended; what the caller's list held before stays.
  names.insert(names.end(), written.begin(), written.end());
  return result;
}

// 0 stands both for a file that cannot be read and for a document without pages.
long PageCount(const wchar_t* ofd_path) {
  try {
    std::shared_ptr<OFDParser> parser = LoadedParser(ofd_path);
    return parser ? parser->page_count() : 0;
  } catch (const std::exception& e) {
    ReportError(std::string("[ERROR] ") + e.what());
    return 0;
  }
}

}  // namespace libofd

extern "C" {

// Each entry answers its failure value when memory runs out (or anything else throws) on the way,
// so that no exception leaves the C interface.
long LibOfdPageCount(const wchar_t* ofd_file) {
  try {
    return libofd::PageCount(ofd_file);
  } catch (...) {
    return 0;
  }
}

// The names buffer must hold kNameChars wide characters for each written file; as a page yields at
// most one file, 16 per page suffice. The buffer is left untouched when nothing was written.
int LibOfdExtractPageImageAll(const wchar_t* ofd_file, const wchar_t* out_dir, wchar_t* names) try {
  std::vector<std::wstring> list;
  const int result = libofd::ExtractPageImageAll(ofd_file, out_dir, list);
  if (list.empty() || names == nullptr) return result;
  std::wstring joined;
  for (const auto& n : list) joined += n + L"\n";
  // The list is not empty here, so there is a last newline to remove; names are separated by
  // newlines, not ended by them.
  joined.pop_back();
  // For two files the limit is 31 characters plus the terminator. "00000.png" and "00001.png" with
  // their newline take 19; a longer text is cut at the limit.
  const std::size_t limit = libofd::kNameChars * list.size() - 1;  // room left for the terminator
  if (joined.size() > limit) joined.resize(limit);
  std::copy(joined.begin(), joined.end(), names);
  names[joined.size()] = L'\0';
  return result;
} catch (...) {
  return 1;
}

int LibOfdExtractPageImage(const wchar_t* ofd_file, const wchar_t* out_dir, long page_index, wchar_t* name) try {
  std::wstring file;
  const int result = libofd::ExtractPageImage(ofd_file, out_dir, page_index, file);
  if (result == 0 && name != nullptr) {
    // The buffer must hold 16 wide characters: up to 15 of the name and the terminator.
    const std::size_t n = std::min(file.size(), libofd::kNameChars - 1);
    std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n), name);
    name[n] = L'\0';
  }
  return result;
} catch (...) {
  return 1;
}

}  // extern "C"
