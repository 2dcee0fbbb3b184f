// Stand-in of the OCR SDK: engine handles, argument and file checks, and the answers it can give
// without a recognition engine behind it.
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

namespace {

struct MvOcrEngineImpl {
  long recognitions;  // calls that reached a file; kept for a later engine's statistics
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

int recognizeOne(const char* source, FileKind wanted, void* engine) {
  if (source == nullptr || source[0] == '\0') return MVOCR_SDK_BAD_ARGUMENT;
  const FileKind kind = classifyFile(source);
  if (kind == FileKind::Missing) return MVOCR_SDK_CANNOT_READ;
  const bool fits = wanted == FileKind::Unknown ? (kind == FileKind::Image || kind == FileKind::Text)
                                                : kind == wanted;
  if (!fits) return MVOCR_SDK_UNKNOWN_FORMAT;
  if (MvOcrEngineImpl* impl = liveEngine(engine)) impl->recognitions++;
  return MVOCR_SDK_NOT_AVAILABLE;
}

int recognizeFileOf(FileKind wanted, const char* source, const char* destination, void* engine,
                    const char* reserved, const char* folder) {
  const int rc = checkFileCall(destination, engine, reserved, folder);
  if (rc != MVOCR_SDK_OK) return rc;
  return recognizeOne(source, wanted, engine);
}

}  // namespace

extern "C" {

int MVOCR_SDKInitialize(void** engine) {
  if (engine == nullptr) return MVOCR_SDK_BAD_ARGUMENT;
  *engine = nullptr;
  auto* impl = new (std::nothrow) MvOcrEngineImpl{0};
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

// `format` selects the output kind of a later engine; every value is accepted until then.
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
  int result = MVOCR_SDK_OK;
  for (char** s = sources; *s != nullptr; ++s) result = recognizeOne(*s, FileKind::Unknown, engine);
  return result;
}

// A text file's text is its content (taken to be GBK already); other kinds need the engine.
int MVOCR_RecognizeFile2Str(const char* source, void* engine, char** text, int* length) {
  if (text == nullptr || length == nullptr) return MVOCR_SDK_BAD_ARGUMENT;
  *text = nullptr;
  *length = 0;
  if (!validEngine(engine)) return MVOCR_SDK_BAD_ENGINE;
  if (source == nullptr || source[0] == '\0') return MVOCR_SDK_BAD_ARGUMENT;
  const FileKind kind = classifyFile(source);
  if (kind == FileKind::Missing) return MVOCR_SDK_CANNOT_READ;
  if (kind != FileKind::Text) return recognizeOne(source, FileKind::Unknown, engine);

  FILE* f = std::fopen(source, "rb");
  if (f == nullptr) return MVOCR_SDK_CANNOT_READ;
  std::string content;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, got);
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) return MVOCR_SDK_CANNOT_READ;
  // Text stops at the first NUL, as the caller reads it as a C string.
  content.resize(std::strlen(content.c_str()));
  if (MvOcrEngineImpl* impl = liveEngine(engine)) impl->recognitions++;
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
  if (MvOcrEngineImpl* impl = liveEngine(engine)) impl->recognitions++;
  return MVOCR_SDK_NOT_AVAILABLE;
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
