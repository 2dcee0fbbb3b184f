// One wrapper per OCR SDK entry point, resolved by name on every call (nothing is cached, so a
// library handle is all the state a Java caller carries).
#include "MvOcrOperate.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

// Kept only so that dladdr can name the file that holds the bridge.
__attribute__((noinline, used)) void emptyfun() { __asm__ volatile(""); }

// dlsym carries no types, so the signature named at each call must match the SDK's own; the
// compiler cannot check it.
template <typename Fn>
Fn resolve(void* lib, const char* name) {
  if (lib == nullptr) return nullptr;  // a null handle would make dlsym search the whole process
  return reinterpret_cast<Fn>(dlsym(lib, name));
}

using FileFn = int (*)(const char*, const char*, int, void*, const char*, const char*);

// Serves the three single-file entry points, which share one signature. The SDK takes the engine
// fourth, before reserved and folder, while the wrappers take it after them, so the call reorders
// the arguments.
int callFileEntry(const char* name, char* source, char* destination, int format, char* reserved, char* folder,
                  void* engine, void* lib) {
  const FileFn fn = resolve<FileFn>(lib, name);
  if (fn == nullptr) return MVOCR_BRIDGE_NO_SDK;
  return fn(source, destination, format, engine, reserved, folder);
}

}  // namespace

int SDKInitialize(void** lib) {
  *lib = nullptr;
  static const char kSelf[] = "/libmvocrjni.so";
  static const char kSdk[] = "/libmvocrdetect.so";
  Dl_info info;
  // dladdr maps an address inside this library to the path it was loaded from, so the SDK is
  // looked for beside the bridge and not along the linker's search path.
  if (dladdr(reinterpret_cast<void*>(&emptyfun), &info) == 0 || info.dli_fname == nullptr)
    return MVOCR_BRIDGE_NO_SDK;
  char path[512];
  if (std::strlen(info.dli_fname) >= sizeof path) return MVOCR_BRIDGE_NO_SDK;
  std::strcpy(path, info.dli_fname);
  std::fprintf(stderr, "%s\r\n", path);
  // The last occurrence names the file itself even when a folder above has the same name.
  char* at = nullptr;
  for (char* p = std::strstr(path, kSelf); p != nullptr; p = std::strstr(p + 1, kSelf)) at = p;
  // The name must end the path: "/opt/x/libmvocrjni.so" passes, "/opt/x/libmvocrjni.so.1" is
  // refused.
  if (at == nullptr || at[sizeof kSelf - 1] != '\0') return MVOCR_BRIDGE_NO_SDK;
  // kSdk is three bytes longer than kSelf (19 against 16 with the final zero), so a path that
  // fitted above may not fit now. The slash may stand at offset 493 at most, as 493 + 19 = 512.
  if (static_cast<std::size_t>(at - path) + sizeof kSdk > sizeof path) return MVOCR_BRIDGE_NO_SDK;
  std::memcpy(at, kSdk, sizeof kSdk);
  std::fprintf(stderr, "%s\r\n", path);
  *lib = dlopen(path, RTLD_LAZY);
  return *lib == nullptr ? MVOCR_BRIDGE_NO_SDK : MVOCR_BRIDGE_DONE;
}

// OCRExit resolves its entry point through this handle, so engines must be ended before the
// library is closed.
void SDKExit(void* lib) {
  if (lib != nullptr) dlclose(lib);
}

// Starts an engine, although the entry point is called MVOCR_SDKInitialize; the wrapper
// SDKInitialize merely loads the library. *engine is null after a failure, even if the SDK stored
// something there.
int OCRInitialize(void** engine, void* lib) {
  *engine = nullptr;
  const auto fn = resolve<int (*)(void**)>(lib, "MVOCR_SDKInitialize");
  if (fn == nullptr) return MVOCR_BRIDGE_NO_SDK;
  const int rc = fn(engine);
  if (rc != 0) *engine = nullptr;
  return rc;
}

// A null engine is answered with 0 before the library is looked at, so this may follow a failed
// OCRInitialize.
int OCRExit(void* engine, void* lib) {
  if (engine == nullptr) return MVOCR_BRIDGE_DONE;
  const auto fn = resolve<int (*)(void*)>(lib, "MVOCR_SDKExit");
  if (fn == nullptr) return MVOCR_BRIDGE_NO_SDK;
  return fn(engine);
}

int RecognizeFile(char* source, char* destination, int format, char* reserved, char* folder, void* engine,
                  void* lib) {
  return callFileEntry("MVOCR_RecognizeFile", source, destination, format, reserved, folder, engine, lib);
}

int RecognizePDF(char* source, char* destination, int format, char* reserved, char* folder, void* engine,
                 void* lib) {
  return callFileEntry("MVOCR_RecognizePDF", source, destination, format, reserved, folder, engine, lib);
}

int RecognizeOFD(char* source, char* destination, int format, char* reserved, char* folder, void* engine,
                 void* lib) {
  return callFileEntry("MVOCR_RecognizeOFD", source, destination, format, reserved, folder, engine, lib);
}

// No count is passed on, so sources must end with a null entry.
int RecognizeFileBatch(char** sources, char* destination, int format, char* reserved, char* folder, void* engine,
                       void* lib) {
  const auto fn = resolve<int (*)(char**, const char*, int, void*, const char*, const char*)>(
      lib, "MVOCR_RecognizeFileBatch");
  if (fn == nullptr) return MVOCR_BRIDGE_NO_SDK;
  return fn(sources, destination, format, engine, reserved, folder);
}

// Without the entry point *text and *length stay untouched, so the caller sets them beforehand.
int RecognizeFileStr(char* source, char** text, int* length, void* engine, void* lib) {
  const auto fn = resolve<int (*)(const char*, void*, char**, int*)>(lib, "MVOCR_RecognizeFile2Str");
  if (fn == nullptr) return MVOCR_BRIDGE_NO_SDK;
  return fn(source, engine, text, length);
}

// The SDK gets the address of the local copy; the caller's own pointer keeps its old value and
// must not be used again.
int FreeRecoRst(char* text, void* lib) {
  const auto fn = resolve<int (*)(char**)>(lib, "MVOCR_FreeStrRst");
  if (fn == nullptr) return MVOCR_BRIDGE_NO_SDK;
  return fn(&text);
}

int RecognizeImgBlock(unsigned char* image, int width, int height, TOCRLayoutBlockInfo block, TColorType colorType,
                      char* output, int format, char* reserved, void* engine, void* lib) {
  const auto fn = resolve<int (*)(const unsigned char*, int, int, TOCRLayoutBlockInfo, TColorType, const char*, int,
                                  void*, const char*)>(lib, "MVOCR_RecognizeImgBlock");
  if (fn == nullptr) return MVOCR_BRIDGE_NO_SDK;
  return fn(image, width, height, block, colorType, output, format, engine, reserved);
}

int InitPDF(void* lib) {
  // dlsym compares names exactly, and this one is spelled Pdf where the exit has PDF.
  const auto fn = resolve<int (*)()>(lib, "MVOCR_InitPdf");
  if (fn == nullptr) return MVOCR_BRIDGE_NO_SDK;
  return fn();
}

int ExitPDF(void* lib) {
  const auto fn = resolve<int (*)()>(lib, "MVOCR_ExitPDF");
  if (fn == nullptr) return MVOCR_BRIDGE_NO_SDK;
  return fn();
}
