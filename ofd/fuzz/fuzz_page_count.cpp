// Fuzzes the OFD reader: the input is either a whole zip file (first byte "P") or the texts of four
// XML parts of a package, which are zipped before reading. The page
// count is read, every page (up to four) parsed and its image extracted into a private folder.
// The parts are separated by the byte 0x1E (record separator).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <zip.h>

#include <memory>
#include <string>
#include <vector>

#include "libofd/CharsetCvt.h"
#include "libofd/libofd_inernals.h"
#include "libofd/ofd_parser.h"

namespace {

const std::string& WorkDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/fuzz_ofdXXXXXX";
    const char* made = mkdtemp(tmpl);
    return std::string(made ? made : "/tmp");
  }();
  return dir;
}

constexpr long kMaxPages = 4;
const char* const kPartNames[] = {"OFD.xml", "Doc_0/Document.xml", "Doc_0/DocumentRes.xml",
                                  "Doc_0/Pages/Page_0/Content.xml"};

// Writes the structured input as a package: the four parts plus a small media entry.
bool WritePackage(const std::string& path, const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0x1E && parts.size() < 4) {
      parts.emplace_back();
    } else {
      parts.back().push_back(static_cast<char>(data[i]));
    }
  }
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) return false;
  for (size_t i = 0; i < parts.size(); ++i)
    zip_file_add(z, kPartNames[i], zip_source_buffer(z, parts[i].data(), parts[i].size(), 0), 0);
  static const char media[] = "image";
  zip_file_add(z, "Doc_0/Res/image_1.jpg", zip_source_buffer(z, media, sizeof media - 1, 0), 0);
  return zip_close(z) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WorkDir() + "/input.ofd";
  if (size > 0 && data[0] == 'P') {  // a zip file as it stands
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
  } else if (!WritePackage(path, data, size)) {
    return 0;
  }
  const std::wstring widePath(path.begin(), path.end());
  libofd::PageCount(widePath.c_str());
  auto parser = std::make_shared<libofd::OFDParser>();
  try {
    if (!parser->Load(path)) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  const std::wstring out = libofd::UTF8ToUnicode(WorkDir() + "/out");
  for (long i = 0; i < parser->page_count() && i < kMaxPages; ++i) {
    std::wstring name;
    libofd::ExtractPageImageWithParser(parser, out.c_str(), i, name);
  }
  return 0;
}
