// Fuzzes the OFD reader's page count and page walk: the page count is read, every page (up to
// four) parsed and its image extracted into a private folder.
#include <stdint.h>

#include <memory>
#include <string>

#include "fuzz_package.h"
#include "libofd/CharsetCvt.h"
#include "libofd/libofd_inernals.h"
#include "libofd/ofd_parser.h"

namespace {

constexpr long kMaxPages = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ofdfuzz::WorkDir() + "/input.ofd";
  if (!ofdfuzz::WriteInputPackage(path, data, size)) return 0;
  const std::wstring widePath(path.begin(), path.end());
  libofd::PageCount(widePath.c_str());
  auto parser = std::make_shared<libofd::OFDParser>();
  try {
    if (!parser->Load(path)) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  const std::wstring out = libofd::UTF8ToUnicode(ofdfuzz::WorkDir() + "/out");
  for (long i = 0; i < parser->page_count() && i < kMaxPages; ++i) {
    std::wstring name;
    libofd::ExtractPageImageWithParser(parser, out.c_str(), i, name);
  }
  ofdfuzz::EmptyFolder(ofdfuzz::WorkDir() + "/out");
  return 0;
}
