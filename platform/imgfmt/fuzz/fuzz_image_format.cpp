// Fuzzes the readers of one image format (FUZZ_FORMAT_TYPE, a ZTIMGFMT_TYPE_) on arbitrary file
// contents: the file is opened as that format, each page's facts are read and its pixels loaded (a
// JPEG page is also put into a PDF as it is); nothing may read outside the data, crash, leak or
// take more than the library's caps.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ZtImgFmt.h"

#ifndef FUZZ_FORMAT_TYPE
#error FUZZ_FORMAT_TYPE names the format this target reads
#endif

namespace {

std::string g_folder;  // work folder of this run, removed at exit

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

// Pages loaded per input: enough to reach later directories and frames, few enough to stay fast.
constexpr ZtUInt kMaxPages = 4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory when the machine has it: every input becomes a file.
  char inMemory[] = "/dev/shm/fuzz_imgfmtXXXXXX";
  char inTmp[] = "/tmp/fuzz_imgfmtXXXXXX";
  const char* made = mkdtemp(inMemory);
  if (!made) made = mkdtemp(inTmp);
  if (!made) abort();
  g_folder = made;
  atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = g_folder + "/input";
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
  if (ZtImgFmt_OpenImageReader(path.c_str(), FUZZ_FORMAT_TYPE, &reader) == 0) {
    ZtUInt count = 0;
    ZtImgFmt_GetImagePageCount(reader, &count);
    for (ZtUInt i = 0; i < count && i < kMaxPages; ++i) {
      ZtImgFmtImageInfo info;
      ZtImgFmt_LoadImageFromReader(reader, i, &info, 0, 0, nullptr);
      ZtImage image = nullptr;
      if (ZtImgFmt_LoadImageFromReader(reader, i, nullptr, i % 3 == 2 ? ZTBASE_IMGTYPE_BGRA : 0, i % 2 ? 2 : 1,
                                       &image) == 0)
        ZtBase_DestroyImage(image);
    }
    if (count > kMaxPages) {  // the last page, reached directly
      ZtImage image = nullptr;
      if (ZtImgFmt_LoadImageFromReader(reader, count - 1, nullptr, 0, 1, &image) == 0) ZtBase_DestroyImage(image);
    }
    ZtImgFmt_CloseImageReader(reader);
  }
  if (FUZZ_FORMAT_TYPE == ZTIMGFMT_TYPE_JPEG) {
    // The PDF writer takes a JPEG page's data as it is, once its check has walked or decoded it.
    const std::string pdf = g_folder + "/page.pdf";
    ZtImgFmtWriter__* writer = nullptr;
    if (ZtImgFmt_OpenImageWriter(pdf.c_str(), ZTIMGFMT_TYPE_PDF, &writer) == 0) {
      if (ZtImgFmt_OpenImageReader(path.c_str(), FUZZ_FORMAT_TYPE, &reader) == 0) {
        ZtImgFmt_SavePageToWriter(writer, reader, 0, nullptr);
        ZtImgFmt_CloseImageReader(reader);
      }
      ZtImgFmt_CloseImageWriter(writer);
    }
  }
  if (FUZZ_FORMAT_TYPE == ZTIMGFMT_TYPE_TIFF) {
    ZtImgFmtTiffReader__* tiff = nullptr;
    if (ZtImgFmt_OpenTiffReader(path.c_str(), &tiff) == 0) {
      ZtImgFmtTiffInfo info;
      ZtImgFmt_LoadImageFromTiffReader(tiff, 0, &info, 0, 0, nullptr);
      ZtImgFmt_CloseTiffReader(tiff);
    }
  }
  return 0;
}
