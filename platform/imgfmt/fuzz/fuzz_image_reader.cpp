// Fuzzes the image readers on arbitrary file contents: every recognised format is opened, each
// page's information read and its pixels loaded; nothing may read outside the data, crash or leak.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "ZtImgFmt.h"

namespace {

const std::string& InputPath() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/fuzz_imgfmtXXXXXX";
    const char* dir = mkdtemp(tmpl);
    return std::string(dir ? dir : "/tmp") + "/input";
  }();
  return path;
}

// Pages loaded per input: enough to reach later directories and frames, few enough to stay fast.
constexpr ZtUInt kMaxPages = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size && fwrite(data, 1, size, f) != size) {
    fclose(f);
    return 0;
  }
  fclose(f);

  ZtUInt type = 0;
  ZtImgFmt_GetImgFmtType(path.c_str(), &type);
  ZtImgFmtReader__* reader = nullptr;
  if (ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader) == 0) {
    ZtUInt count = 0;
    ZtImgFmt_GetImagePageCount(reader, &count);
    for (ZtUInt i = 0; i < count && i < kMaxPages; ++i) {
      ZtImgFmtImageInfo info;
      ZtImgFmt_LoadImageFromReader(reader, i, &info, 0, 0, nullptr);
      ZtImage image = nullptr;
      if (ZtImgFmt_LoadImageFromReader(reader, i, nullptr, 0, i % 2 ? 2 : 1, &image) == 0) ZtBase_DestroyImage(image);
    }
    ZtImgFmt_CloseImageReader(reader);
  }
  if (type == ZTIMGFMT_TYPE_TIFF) {
    ZtImgFmtTiffReader__* tiff = nullptr;
    if (ZtImgFmt_OpenTiffReader(path.c_str(), &tiff) == 0) {
      ZtImgFmtTiffInfo info;
      ZtImgFmt_LoadImageFromTiffReader(tiff, 0, &info, 0, 0, nullptr);
      ZtImgFmt_CloseTiffReader(tiff);
    }
  }
  return 0;
}
