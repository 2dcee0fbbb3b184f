// Stand-in of the OCR SDK: engine handles, argument and file checks, and the calls that recognise
// files and image blocks with the suite's OCR engine (sdk_recognition.cpp).
#include "mvocrdetect.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "sdk_recognition.h"

namespace {

struct MvOcrEngineImpl {
  long recognitions = 0;  // calls that reached a file
  mvocr::SdkReader reader;
};

// Live engines by handle. A handle is a number that is never handed out twice, so a stale handle
// (after MVOCR_SDKExit) or a foreign pointer finds nothing here and nothing is read through it.
std::mutex g_enginesLock;
std::map<std::uintptr_t, MvOcrEngineImpl*> g_engines;
std::uintptr_t g_lastHandle = 0;

std::atomic<int> g_pdfBrackets{0};

// The engine of a live handle, or null. The caller uses it on its own thread; one engine serves
// one caller at a time.
MvOcrEngineImpl* liveEngine(void* engine) {
  std::lock_guard<std::mutex> guard(g_enginesLock);
  auto it = g_engines.find(reinterpret_cast<std::uintptr_t>(engine));
  return it == g_engines.end() ? nullptr : it->second;
}

bool validEngine(void* engine) { return liveEngine(engine) != nullptr; }

enum class FileKind { Missing, Unknown, Image, Pdf, Ofd, Text };

bool endsWithText(const char* path) {
  const std::size_t n = std::strlen(path);
  if (n < 4) return false;
  const char* ext = path + n - 4;
  return (ext[0] == '.') && (ext[1] == 't' || ext[1] == 'T') && (ext[2] == 'x' || ext[2] == 'X') &&
         (ext[3] == 't' || ext[3] == 'T');
}

// Decides from the first bytes what a file holds; text files are recognised by their extension
// since they have no signature.
FileKind classifyFile(const char* path) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return FileKind::Missing;
  unsigned char head[8] = {0};
  const std::size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (got >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) return FileKind::Image;  // JPEG
  if (got >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) return FileKind::Image;
  if (got >= 4 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0))
    return FileKind::Image;  // TIFF
  if (got >= 2 && head[0] == 'B' && head[1] == 'M') return FileKind::Image;
  if (got >= 5 && std::memcmp(head, "%PDF-", 5) == 0) return FileKind::Pdf;
  if (got >= 4 && std::memcmp(head, "PK\3\4", 4) == 0) return FileKind::Ofd;  // a zip package
  if (endsWithText(path)) return FileKind::Text;
  return FileKind::Unknown;
}

// Shared checks of the file calls; returns 0 when the call may go on.
int checkFileCall(const char* destination, void* engine, const char* reserved, const char* folder) {
  if (!validEngine(engine)) return MVOCR_SDK_BAD_ENGINE;
  if (destination == nullptr || destination[0] == '\0' || folder == nullptr || reserved != nullptr)
    return MVOCR_SDK_BAD_ARGUMENT;
  return MVOCR_SDK_OK;
}

// The text of a file's content (taken to be GBK already), cut at its first NUL.
int readTextFile(const char* source, std::string* text) {
  FILE* f = std::fopen(source, "rb");
  if (f == nullptr) return MVOCR_SDK_CANNOT_READ;
  std::string content;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, got);
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) return MVOCR_SDK_CANNOT_READ;
  content.resize(std::strlen(content.c_str()));
  *text += content;
  return MVOCR_SDK_OK;
}

// Appends the GBK text of one source of the wanted kind (Unknown: an image or a text file).
int recognizeOne(const char* source, FileKind wanted, void* engine, const char* folder, std::string* text) {
  if (source == nullptr || source[0] == '\0') return MVOCR_SDK_BAD_ARGUMENT;
  const FileKind kind = classifyFile(source);
  if (kind == FileKind::Missing) return MVOCR_SDK_CANNOT_READ;
  const bool fits = wanted == FileKind::Unknown ? (kind == FileKind::Image || kind == FileKind::Text)
                                                : kind == wanted;
  if (!fits) return MVOCR_SDK_UNKNOWN_FORMAT;
  MvOcrEngineImpl* impl = liveEngine(engine);
  if (impl == nullptr) return MVOCR_SDK_BAD_ENGINE;
  impl->recognitions++;
  try {
    if (!text->empty()) *text += '\n';
    if (kind == FileKind::Text) return readTextFile(source, text);
    if (kind == FileKind::Ofd) return impl->reader.ReadOfd(source, folder ? folder : "", text);
    return impl->reader.ReadImageFile(source, text);
  } catch (const std::bad_alloc&) {
    return MVOCR_SDK_OUT_OF_MEMORY;
  }
}

int recognizeFileOf(FileKind wanted, const char* source, const char* destination, void* engine,
                    const char* reserved, const char* folder) {
  const int rc = checkFileCall(destination, engine, reserved, folder);
  if (rc != MVOCR_SDK_OK) return rc;
  std::string text;
  const int read = recognizeOne(source, wanted, engine, folder, &text);
  if (read != MVOCR_SDK_OK) return read;
  return mvocr::WriteText(destination, text);
}

}  // namespace

extern "C" {

int MVOCR_SDKInitialize(void** engine) {
  if (engine == nullptr) return MVOCR_SDK_BAD_ARGUMENT;
  *engine = nullptr;
  auto* impl = new (std::nothrow) MvOcrEngineImpl;
  if (impl == nullptr) return MVOCR_SDK_OUT_OF_MEMORY;
  std::lock_guard<std::mutex> guard(g_enginesLock);
  try {
    // Handles step by 16 from an odd base: never null, never an address of ours.
    const std::uintptr_t handle = 0x5d0001u + 16u * ++g_lastHandle;
    g_engines.emplace(handle, impl);
    *engine = reinterpret_cast<void*>(handle);
  } catch (const std::bad_alloc&) {
    delete impl;
    return MVOCR_SDK_OUT_OF_MEMORY;
  }
  return MVOCR_SDK_OK;
}

int MVOCR_SDKExit(void* engine) {
  MvOcrEngineImpl* impl = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_enginesLock);
    auto it = g_engines.find(reinterpret_cast<std::uintptr_t>(engine));
    if (it == g_engines.end()) return MVOCR_SDK_BAD_ENGINE;
    impl = it->second;
    g_engines.erase(it);
  }
  delete impl;
  return MVOCR_SDK_OK;
}

// `format` is accepted whatever its value: the destination is always the recognised text.
int MVOCR_RecognizeFile(const char* source, const char* destination, int format, void* engine,
                        const char* reserved, const char* folder) {
  return recognizeFileOf(FileKind::Unknown, source, destination, engine, reserved, folder);
}

int MVOCR_RecognizePDF(const char* source, const char* destination, int format, void* engine,
                       const char* reserved, const char* folder) {
  return recognizeFileOf(FileKind::Pdf, source, destination, engine, reserved, folder);
}

int MVOCR_RecognizeOFD(const char* source, const char* destination, int format, void* engine,
                       const char* reserved, const char* folder) {
  return recognizeFileOf(FileKind::Ofd, source, destination, engine, reserved, folder);
}

int MVOCR_RecognizeFileBatch(char** sources, const char* destination, int format, void* engine,
                             const char* reserved, const char* folder) {
  const int rc = checkFileCall(destination, engine, reserved, folder);
  if (rc != MVOCR_SDK_OK) return rc;
  if (sources == nullptr || sources[0] == nullptr) return MVOCR_SDK_BAD_ARGUMENT;
  // Every source is checked before any is worked on, so a bad entry fails the batch up front.
  for (char** s = sources; *s != nullptr; ++s) {
    const FileKind kind = classifyFile(*s);
    if (kind == FileKind::Missing) return MVOCR_SDK_CANNOT_READ;
    if (kind != FileKind::Image && kind != FileKind::Text) return MVOCR_SDK_UNKNOWN_FORMAT;
  }
  std::string text;
  for (char** s = sources; *s != nullptr; ++s) {
    const int read = recognizeOne(*s, FileKind::Unknown, engine, folder, &text);
    if (read != MVOCR_SDK_OK) return read;
  }
  return mvocr::WriteText(destination, text);
}

// The recognised text of a file (a text file: its content), in GBK.
int MVOCR_RecognizeFile2Str(const char* source, void* engine, char** text, int* length) {
  if (text == nullptr || length == nullptr) return MVOCR_SDK_BAD_ARGUMENT;
  *text = nullptr;
  *length = 0;
  if (!validEngine(engine)) return MVOCR_SDK_BAD_ENGINE;
  if (source == nullptr || source[0] == '\0') return MVOCR_SDK_BAD_ARGUMENT;
  const FileKind kind = classifyFile(source);
  if (kind == FileKind::Missing) return MVOCR_SDK_CANNOT_READ;
  std::string content;
  const FileKind wanted = kind == FileKind::Pdf || kind == FileKind::Ofd ? kind : FileKind::Unknown;
  const int read = recognizeOne(source, wanted, engine, nullptr, &content);
  if (read != MVOCR_SDK_OK) return read;
  if (content.empty()) return MVOCR_SDK_OK;
  if (content.size() > 0x7fffffffu - 1) return MVOCR_SDK_OUT_OF_MEMORY;
  char* out = static_cast<char*>(std::malloc(content.size() + 1));
  if (out == nullptr) return MVOCR_SDK_OUT_OF_MEMORY;
  std::memcpy(out, content.c_str(), content.size() + 1);
  *text = out;
  *length = static_cast<int>(content.size());
  return MVOCR_SDK_OK;
}

int MVOCR_FreeStrRst(char** text) {
  if (text == nullptr) return MVOCR_SDK_BAD_ARGUMENT;
  std::free(*text);
  *text = nullptr;
  return MVOCR_SDK_OK;
}

int MVOCR_RecognizeImgBlock(const unsigned char* image, int width, int height, TOCRLayoutBlockInfo block,
                            TColorType colorType, const char* output, int format, void* engine,
                            const char* reserved) {
  if (!validEngine(engine)) return MVOCR_SDK_BAD_ENGINE;
  if (image == nullptr || width <= 0 || height <= 0 || output == nullptr || output[0] == '\0' ||
      reserved != nullptr)
    return MVOCR_SDK_BAD_ARGUMENT;
  if (colorType < 1 || colorType > 4) return MVOCR_SDK_BAD_ARGUMENT;
  if (block.left < 0 || block.top < 0 || block.left >= block.right || block.top >= block.bottom ||
      block.right > width || block.bottom > height)
    return MVOCR_SDK_BAD_ARGUMENT;
  MvOcrEngineImpl* impl = liveEngine(engine);
  if (impl == nullptr) return MVOCR_SDK_BAD_ENGINE;
  impl->recognitions++;
  try {
    // The block as a picture of its own: SDK colour types 1..4 are the base library's image types.
    const int w = block.right - block.left, h = block.bottom - block.top;
    ZtImage picture = nullptr;
    if (ZtBase_CreateImage(static_cast<ZtUInt>(w), static_cast<ZtUInt>(h), static_cast<ZtUInt>(colorType),
                           ZTBASE_IMGORIGIN_TOP, &picture) != ZTBASE_ERR_OK)
      return MVOCR_SDK_OUT_OF_MEMORY;
    ZtImageInfo info;
    ZtByte* pixels = nullptr;
    ZtBase_GetImageInfo(picture, &info);
    ZtBase_GetImageData(picture, &pixels);
    const std::size_t sourceRow = colorType == 1 ? (static_cast<std::size_t>(width) + 7) / 8
                                                 : static_cast<std::size_t>(width) * (colorType == 2 ? 1 : 3);
    for (int y = 0; y < h; ++y) {
      const unsigned char* from = image + static_cast<std::size_t>(block.top + y) * sourceRow;
      ZtByte* to = pixels + static_cast<std::size_t>(y) * info.widthStep;
      if (colorType == 1) {
        for (int x = 0; x < w; ++x) {
          const int sx = block.left + x;
          const bool white = (from[sx / 8] >> (7 - sx % 8)) & 1;
          if (white) to[x / 8] |= static_cast<ZtByte>(0x80 >> (x % 8));
          else to[x / 8] &= static_cast<ZtByte>(~(0x80 >> (x % 8)));
        }
      } else {
        const std::size_t bytes = colorType == 2 ? 1 : 3;
        std::memcpy(to, from + block.left * bytes, static_cast<std::size_t>(w) * bytes);
      }
    }
    std::string text;
    const int read = impl->reader.ReadPicture(picture, &text);
    ZtBase_DestroyImage(picture);
    if (read != MVOCR_SDK_OK) return read;
    return mvocr::WriteText(output, text);
  } catch (const std::bad_alloc&) {
    return MVOCR_SDK_OUT_OF_MEMORY;
  }
}

int MVOCR_InitPdf(void) {
  g_pdfBrackets.fetch_add(1);
  return MVOCR_SDK_OK;
}

int MVOCR_ExitPDF(void) {
  int open = g_pdfBrackets.load();
  while (open > 0) {
    if (g_pdfBrackets.compare_exchange_weak(open, open - 1)) return MVOCR_SDK_OK;
  }
  return MVOCR_SDK_BAD_ARGUMENT;
}

}  // extern "C"
