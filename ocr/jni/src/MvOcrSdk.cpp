// JNI exports of com.marvek.ocrsdk.SDKInterface: converts Java arguments, creates the folders the
// SDK writes into, forwards to the MvOcrOperate wrappers and turns the SDK's GBK text into a Java
// string.
#include "MvOcrSdk.h"

#include "MvOcrOperate.h"
#include "com_marvek_ocrsdk_SDKInterface.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bridge's messages go to standard error: standard output belongs to the Java program.
void reportConversionFailed() { std::fputs("RecognizeFile jsting to char failed\n", stderr); }

// Java keeps native pointers as long values. The detour through intptr_t makes the round trip
// exact on 32-bit and 64-bit platforms, and a null pointer corresponds to 0.
void* handleOf(jlong value) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(value)); }
jlong longOf(void* handle) { return static_cast<jlong>(reinterpret_cast<std::intptr_t>(handle)); }

// 255 bytes pass and 256 are refused, which leaves room for the final zero in the buffer of
// createFolderOf. Each caller of that function must test this first.
bool pathTooLong(const char* path) { return std::strlen(path) >= static_cast<std::size_t>(kMvOcrMaxPath); }

// The SDK writes the destination file itself; its folder must exist first.
void createFolderOf(const char* path) {
  char folder[kMvOcrMaxPath];
  std::strcpy(folder, path);  // callers refused longer paths
  char* cut = std::strrchr(folder, '/');
  // A bare file name lies in the current folder and "/a.txt" in the root, so there is nothing to
  // create. For "/data/out/a.txt" the cut leaves "/data/out".
  if (cut == nullptr || cut == folder) return;
  *cut = '\0';
  CreateLongDirectory(folder);
}

// Tests existence alone, so a folder passes too. Null counts as missing, which the batch export
// relies on for an empty list.
bool fileExists(const char* path) { return path != nullptr && access(path, F_OK) == 0; }

using FileWrapper = int (*)(char*, char*, int, char*, char*, void*, void*);

// Common body of the file, PDF and OFD exports, which differ in the wrapper they pass. The three
// strings are converted before any test; a failed one is null, which free accepts, so one cleanup
// at the end serves every outcome.
jint recognizeFileWith(FileWrapper wrapper, JNIEnv* env, jstring source, jstring destination, jint format,
                       jstring folder, jlong engine, jlong lib) {
  char* src = jstringToAnsi(env, source);
  char* dst = jstringToAnsi(env, destination);
  char* dir = jstringToAnsi(env, folder);
  jint rc;
  if (src == nullptr || dst == nullptr || dir == nullptr || pathTooLong(dst)) {
    reportConversionFailed();
    rc = MVOCR_BRIDGE_NOT_CONVERTED;
  } else if (!fileExists(src)) {
    // Tested before any folder is created, so a missing source leaves nothing behind on disk.
    rc = MVOCR_BRIDGE_NO_SOURCE;
  } else {
    createFolderOf(dst);
    CreateLongDirectory(dir);
    rc = wrapper(src, dst, format, nullptr, dir, handleOf(engine), handleOf(lib));
  }
  std::free(src);
  std::free(dst);
  std::free(dir);
  return rc;
}

// Reads int fields of obj through its class; false (exception cleared) when one is missing.
bool readIntFields(JNIEnv* env, jclass cls, jobject obj, const char* const* names, int* values, int count) {
  for (int i = 0; i < count; ++i) {
    const jfieldID id = env->GetFieldID(cls, names[i], "I");
    // A failed lookup leaves a Java exception pending, and further JNI lookups are not allowed
    // until it is cleared. The signature "I" also makes a field of another type count as missing.
    // Values read so far stay in the array, so callers ignore it on false.
    if (id == nullptr) {
      env->ExceptionClear();
      return false;
    }
    values[i] = env->GetIntField(obj, id);
  }
  return true;
}

// Fills the SDK's block record from a Java OCRLayoutBlockInfo; answers 0 or 8.
int readBlock(JNIEnv* env, jobject block, TOCRLayoutBlockInfo* out) {
  jclass blockClass = env->FindClass("com/marvek/ocrsdk/OCRLayoutBlockInfo");
  if (blockClass == nullptr) {
    env->ExceptionClear();
    return MVOCR_BRIDGE_NO_JAVA_FIELD;
  }
  // This order fixes the indexes of kinds: 0 background, 1 layout, 2 text. The record below takes
  // them as 1, 2, 0, so a change here must be repeated there.
  static const char* const kKinds[] = {"nImageBackground", "nLayoutType", "nTextType"};
  int kinds[3];
  // Starts as a failure and becomes 0 once all seven numbers are read, so a null iRect answers 8
  // as well and leaves *out untouched.
  int rc = MVOCR_BRIDGE_NO_JAVA_FIELD;
  const jfieldID rectId = readIntFields(env, blockClass, block, kKinds, kinds, 3)
                              ? env->GetFieldID(blockClass, "iRect", "Lcom/marvek/ocrsdk/TOCRRECT;")
                              : nullptr;
  if (rectId == nullptr) {
    // Clears the error of a failed iRect lookup; after a failed readIntFields nothing is pending
    // and the call does nothing.
    env->ExceptionClear();
  } else if (jobject rect = env->GetObjectField(block, rectId)) {
    jclass rectClass = env->GetObjectClass(rect);
    static const char* const kSides[] = {"left", "top", "right", "bottom"};
    int sides[4];
    if (readIntFields(env, rectClass, rect, kSides, sides, 4)) {
      *out = TOCRLayoutBlockInfo{sides[0], sides[1], sides[2], sides[3], kinds[1], kinds[2], kinds[0]};
      rc = MVOCR_BRIDGE_DONE;
    }
    env->DeleteLocalRef(rectClass);
    env->DeleteLocalRef(rect);
  }
  env->DeleteLocalRef(blockClass);
  return rc;
}

// Bytes the SDK reads for an image of a colour type (mvocrdetect.h): packed 1-bit rows are not
// padded, grey has one byte a pixel and BGR or RGB three. 0 where the SDK itself refuses the
// arguments (it answers those).
jsize imageBytes(jint width, jint height, jint colorType) {
  if (width <= 0 || height <= 0) return 0;
  // Multiplied in 64 bits: 50000 x 50000 is 2500000000, more than a jint holds. For packed 1-bit
  // data the whole image is rounded up once, so 10 x 3 pixels need (30 + 7) / 8 = 4 bytes.
  const long long pixels = static_cast<long long>(width) * height;
  long long bytes = 0;
  if (colorType == 1)
    bytes = (pixels + 7) / 8;
  else if (colorType == 2)
    bytes = pixels;
  else if (colorType == 3 || colorType == 4)
    bytes = pixels * 3;
  // Without the cap the cast could wrap and let a short array through: 40000 x 40000 in RGB needs
  // 4800000000 bytes, which would wrap to 505032704.
  return bytes > 0x7fffffffLL ? 0x7fffffff : static_cast<jsize>(bytes);
}

}  // namespace

char* jstringToAnsi(JNIEnv* env, jstring s) {
  if (s == nullptr) return nullptr;
  // The limit counts bytes, not characters: 170 Chinese characters of three bytes each (510) pass,
  // 171 (513) are refused.
  if (env->GetStringUTFLength(s) > kMvOcrMaxString) return nullptr;
  const char* utf = env->GetStringUTFChars(s, nullptr);
  if (utf == nullptr) return nullptr;  // out of memory; the pending error reaches Java
  char* copy = static_cast<char*>(std::calloc(kMvOcrMaxString + 1, 1));
  // The zeros of calloc end the copy. A U+0000 inside the string cannot cut it short, since
  // modified UTF-8 writes that character as two non-zero bytes.
  if (copy != nullptr) std::memcpy(copy, utf, std::strlen(utf));
  env->ReleaseStringUTFChars(s, utf);
  return copy;
}

// iconv instead of the locale functions: a conversion must not change the locale that every other
// thread of the Java process sees, and must not depend on a GBK locale being installed.
char* gbk2utf8(const char* text) {
  if (text == nullptr) {
    std::fputs("bad parameter\n", stderr);
    return nullptr;
  }
  const std::size_t inLen = std::strlen(text);
  if (inLen == 0) {
    std::fprintf(stderr, "11can not transfer %d!!!\n", 0);
    return nullptr;
  }
  iconv_t cd = iconv_open("UTF-8", "GBK");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::fputs("bad parameter\n", stderr);
    return nullptr;
  }
  // One GBK byte gives at most three UTF-8 bytes (the single-byte euro sign of code page 936).
  const std::size_t capacity = inLen * 3 + 1;
  char* out = static_cast<char*>(std::malloc(capacity));
  if (out == nullptr) {
    iconv_close(cd);
    std::fprintf(stderr, "22can not transfer!!! %d\n", 0);
    return nullptr;
  }
  // iconv takes a non-const pointer but only moves it along and leaves the text itself unchanged.
  char* in = const_cast<char*>(text);
  std::size_t inLeft = inLen;
  char* dst = out;
  // One byte is held back for the final zero. Two GBK bytes give a capacity of 7, of which iconv
  // may fill 6.
  std::size_t outLeft = capacity - 1;
  const std::size_t done = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  // An invalid sequence, or a lead byte without its second byte at the end, makes iconv fail. The
  // part converted so far is dropped, so callers get the whole text or null.
  if (done == static_cast<std::size_t>(-1) || inLeft != 0) {
    std::fprintf(stderr, "11can not transfer %d!!!\n", -1);
    std::free(out);
    return nullptr;
  }
  *dst = '\0';
  return out;
}

int CreateLongDirectory(char* path) {
  if (path == nullptr || path[0] == '\0' || access(path, F_OK) == 0) return 1;
  char level[kMvOcrMaxString];
  const std::size_t len = std::strlen(path);
  // A path of 512 bytes does not fit with its final zero and is left uncreated.
  if (len >= sizeof level) return 1;
  std::memcpy(level, path, len + 1);
  // Starts at 1 so that a leading slash does not give an empty level, and runs to len so that the
  // final zero closes the last one. "/a/b" is cut at 2 and 4, giving "/a" and then "/a/b".
  for (std::size_t i = 1; i <= len; ++i) {
    if (level[i] != '/' && level[i] != '\0') continue;
    const char kept = level[i];
    level[i] = '\0';
    // The process umask may take bits away from 0775. The result is ignored, so a level made
    // meanwhile by another thread does no harm.
    if (access(level, F_OK) != 0) mkdir(level, 0775);
    level[i] = kept;
  }
  return 1;
}

extern "C" {

JNIEXPORT jlong JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1SDKInitialize(JNIEnv*, jclass) {
  void* lib = nullptr;
  // The code is dropped because a failure leaves lib null, which Java receives as 0.
  SDKInitialize(&lib);
  return longOf(lib);
}

JNIEXPORT void JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1SDKExit(JNIEnv*, jclass, jlong lib) {
  SDKExit(handleOf(lib));
}

JNIEXPORT jlong JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1OCRInitialize(JNIEnv*, jclass, jlong lib) {
  void* engine = nullptr;
  const int rc = OCRInitialize(&engine, handleOf(lib));
  // Java gets 0 for every failure; the code itself, 9 or the SDK's own, appears on standard error
  // alone.
  if (rc != 0) {
    std::fprintf(stderr, "%d\r\n", rc);
    return 0;
  }
  return longOf(engine);
}

JNIEXPORT jint JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1OCRExit(JNIEnv*, jclass, jlong engine,
                                                                          jlong lib) {
  return OCRExit(handleOf(engine), handleOf(lib));
}

// The unnamed jstring is ignored, and the SDK gets null for its reserved argument.
JNIEXPORT jint JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeFile(JNIEnv* env, jclass, jstring source,
                                                                                jstring destination, jint format,
                                                                                jstring, jstring folder,
                                                                                jlong engine, jlong lib) {
  return recognizeFileWith(RecognizeFile, env, source, destination, format, folder, engine, lib);
}

// Nothing on this path calls InitPDF or ExitPDF; they have exports of their own.
JNIEXPORT jint JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizePDF(JNIEnv* env, jclass, jstring source,
                                                                               jstring destination, jint format,
                                                                               jstring, jstring folder, jlong engine,
                                                                               jlong lib) {
  return recognizeFileWith(RecognizePDF, env, source, destination, format, folder, engine, lib);
}

JNIEXPORT jint JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeOFD(JNIEnv* env, jclass, jstring source,
                                                                               jstring destination, jint format,
                                                                               jstring, jstring folder, jlong engine,
                                                                               jlong lib) {
  return recognizeFileWith(RecognizeOFD, env, source, destination, format, folder, engine, lib);
}

JNIEXPORT jint JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeFileBatch(
    JNIEnv* env, jclass, jobjectArray sources, jstring destination, jint format, jstring, jstring folder,
    jlong engine, jlong lib) {
  char* dst = jstringToAnsi(env, destination);
  char* dir = jstringToAnsi(env, folder);
  const jsize n = sources == nullptr ? 0 : env->GetArrayLength(sources);
  // The extra zeroed slot ends the list for the SDK, and slots not yet filled are null, so the
  // cleanup can free all n of them after an early stop.
  char** list = static_cast<char**>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(char*)));
  bool converted = sources != nullptr && list != nullptr;
  for (jsize i = 0; converted && i < n; ++i) {
    auto element = static_cast<jstring>(env->GetObjectArrayElement(sources, i));
    if (element == nullptr) continue;  // a null entry ends the list the SDK sees
    list[i] = jstringToAnsi(env, element);
    // Local references otherwise last until the export returns, and a long array would pile them
    // up.
    env->DeleteLocalRef(element);
    converted = list[i] != nullptr;
  }
  jint rc;
  if (!converted || dst == nullptr || dir == nullptr || pathTooLong(dst)) {
    reportConversionFailed();
    rc = MVOCR_BRIDGE_NOT_CONVERTED;
  } else if (!fileExists(list[0])) {
    // Just the first source is checked; an empty array, or one that starts with null, also ends
    // here with 7.
    rc = MVOCR_BRIDGE_NO_SOURCE;
  } else {
    createFolderOf(dst);
    CreateLongDirectory(dir);
    rc = RecognizeFileBatch(list, dst, format, nullptr, dir, handleOf(engine), handleOf(lib));
  }
  if (list != nullptr) {
    // Runs to n and not to the first null: for {a, null, c} the SDK sees a alone, but c was
    // converted too and must be freed.
    for (jsize i = 0; i < n; ++i) std::free(list[i]);
    std::free(list);
  }
  std::free(dst);
  std::free(dir);
  return rc;
}

// Java gets null for a failed conversion, a missing file, no text and text that is not valid GBK
// alike.
JNIEXPORT jstring JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeFile2Str(JNIEnv* env, jclass,
                                                                                       jstring source, jlong engine,
                                                                                       jlong lib) {
  char* src = jstringToAnsi(env, source);
  if (src == nullptr) {
    reportConversionFailed();
    return nullptr;
  }
  jstring result = nullptr;
  if (fileExists(src)) {
    char* text = nullptr;
    int length = 0;
    // The result code is ignored and text decides. It must start as null, because the wrapper does
    // not touch it when the entry point is missing.
    RecognizeFileStr(src, &text, &length, handleOf(engine), handleOf(lib));
    if (text != nullptr) {
      char* utf8 = gbk2utf8(text);
      if (utf8 != nullptr) result = env->NewStringUTF(utf8);
      // The text goes back to the SDK that allocated it, also when its conversion failed, while
      // utf8 came from malloc and goes to free.
      FreeRecoRst(text, handleOf(lib));
      std::free(utf8);
    }
  }
  std::free(src);
  return result;
}

JNIEXPORT jint JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1RecognizeImgBlock(
    JNIEnv* env, jclass, jbyteArray image, jint width, jint height, jobject block, jint colorType, jstring output,
    jint format, jstring, jlong engine, jlong lib) {
  TOCRLayoutBlockInfo info{};
  // From here on rc guards each step: pixels and out are fetched while it is 0, and stay null
  // otherwise. A null block answers 10, a block without the expected fields 8.
  int rc = block == nullptr ? MVOCR_BRIDGE_NOT_CONVERTED : readBlock(env, block, &info);
  // The SDK reads width x height pixels: an array shorter than that never reaches it.
  if (rc == MVOCR_BRIDGE_DONE && (image == nullptr || env->GetArrayLength(image) < imageBytes(width, height, colorType)))
    rc = MVOCR_BRIDGE_NOT_CONVERTED;
  jbyte* pixels = rc == MVOCR_BRIDGE_DONE ? env->GetByteArrayElements(image, nullptr) : nullptr;
  char* out = rc == MVOCR_BRIDGE_DONE ? jstringToAnsi(env, output) : nullptr;
  if (rc == MVOCR_BRIDGE_DONE && (pixels == nullptr || out == nullptr || pathTooLong(out))) {
    rc = MVOCR_BRIDGE_NOT_CONVERTED;
  }
  // Reported before the SDK is called, so a 10 that the SDK itself returns does not print this
  // message.
  if (rc == MVOCR_BRIDGE_NOT_CONVERTED) reportConversionFailed();
  if (rc == MVOCR_BRIDGE_DONE) {
    createFolderOf(out);
    // The SDK's answer (or 9 without the SDK) is the caller's result.
    rc = RecognizeImgBlock(reinterpret_cast<unsigned char*>(pixels), width, height, info, colorType, out, format,
                           nullptr, handleOf(engine), handleOf(lib));
  }
  // JNI_ABORT: the SDK only reads the pixels, nothing needs copying back.
  if (pixels != nullptr) env->ReleaseByteArrayElements(image, pixels, JNI_ABORT);
  std::free(out);
  return rc;
}

JNIEXPORT jint JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1InitPDF(JNIEnv*, jclass, jlong lib) {
  return InitPDF(handleOf(lib));
}

JNIEXPORT jint JNICALL Java_com_marvek_ocrsdk_SDKInterface_MVOCR_1ExitPDF(JNIEnv*, jclass, jlong lib) {
  return ExitPDF(handleOf(lib));
}

}  // extern "C"
