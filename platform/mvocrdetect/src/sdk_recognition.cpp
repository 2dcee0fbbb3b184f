// What the SDK's calls recognise, read by the suite's OCR engine into GBK text.
#include "sdk_recognition.h"

#include <ftw.h>
#include <iconv.h>
#include <stdlib.h>

#include <cstdio>
#include <vector>

#include "ZtImgFmt.h"
#include "libofd.h"
#include "mvocrdetect.h"
#include "ocr_languages.h"
#include "page_reader.h"
#include "page_text.h"

namespace mvocr {

namespace {

// Page images an OFD package may hand out: 16 wide characters a name (libofd's limit) for at most
// this many pages.
constexpr std::size_t kOfdNameChars = 16;

// Closes the reader on every way out of ReadImageFile, an exception included; a reader that was
// never opened stays null and is left alone.
struct ReaderHolder {
  ZtImgFmtReader__* reader = nullptr;
  ~ReaderHolder() {
    if (reader) ZtImgFmt_CloseImageReader(reader);
  }
};

// Declared inside the page loop, so one page's image is released before the next is loaded.
struct ImageHolder {
  ZtImage image = nullptr;
  ~ImageHolder() {
    if (image) ZtBase_DestroyImage(image);
  }
};

// A folder made inside `parent`, removed with its files.
struct WorkFolder {
  // Stays empty until Make succeeds, which tells the destructor whether there is a folder to
  // remove.
  std::string path;
  bool Make(const std::string& parent) {
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated buffer. An
    // empty parent means /tmp.
    std::string pattern = (parent.empty() ? std::string("/tmp") : parent) + "/mvocr-ofd.XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return false;
    path = buffer.data();
    return true;
  }
  // FTW_DEPTH visits a folder after its contents, so remove finds it empty; FTW_PHYS keeps the
  // walk from following symbolic links out of the folder.
  ~WorkFolder() {
    if (!path.empty())
      nftw(
          path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 8,
          FTW_DEPTH | FTW_PHYS);
  }
};

// Copies one code point into each wchar_t, which relies on the 32-bit wchar_t of Linux.
std::wstring Wide(const std::string& utf8) {
  const std::u32string text = imgproc::Utf32Of(utf8);
  return std::wstring(text.begin(), text.end());
}

}  // namespace

struct SdkReader::Impl {
  imgproc::PageReader reader;
  // The value 1 must stay distinct from the results of OpenReadable, or Start would open the
  // engine again on the next call.
  int started = 1;  // the engine's start result; 1 before it was started
};

SdkReader::SdkReader() : m_impl(new Impl) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
SdkReader::~SdkReader() = default;

// Converts one character at a time, so a failure costs a single '?' and not the rest of the text.
// If iconv has no such conversion, the result is empty.
std::string GbkOf(const std::u32string& text) {
  iconv_t cd = iconv_open("GBK", "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // Built by shifts to match UTF-32LE whatever the machine's byte order: U+4E2D becomes 2D 4E 00
    // 00.
    unsigned char in[4] = {static_cast<unsigned char>(c & 0xff), static_cast<unsigned char>((c >> 8) & 0xff),
                           static_cast<unsigned char>((c >> 16) & 0xff), static_cast<unsigned char>(c >> 24)};
    char bytes[8];
    char* inPtr = reinterpret_cast<char*>(in);
    char* outPtr = bytes;
    std::size_t inLeft = sizeof in, outLeft = sizeof bytes;
    // Returns the converter to its initial state, so a failed character cannot affect the next.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv lowers outLeft by what it wrote: U+4E2D gives D6 D0, leaving 6 of 8, so two bytes are
    // appended.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
      out += '?';
    else
      out.append(bytes, sizeof bytes - outLeft);
  }
  iconv_close(cd);
  return out;
}

// Runs on the first picture. The result is kept, so a failed start is not retried and later
// changes to the configured languages do not reach this reader.
int SdkReader::Start() {
  if (m_impl->started == 1) {
    m_impl->started = m_impl->reader.OpenReadable(imgproc::ConfiguredLanguages(), nullptr);
  }
  if (m_impl->started == imgproc::kReadOutOfMemory) return MVOCR_SDK_OUT_OF_MEMORY;
  return m_impl->started == imgproc::kReadOk ? MVOCR_SDK_OK : MVOCR_SDK_NOT_AVAILABLE;
}

// The picture stays the caller's to destroy.
int SdkReader::ReadPicture(ZtImage picture, std::string* gbk) {
  const int started = Start();
  if (started != MVOCR_SDK_OK) return started;
  imgproc::PageText text;
  const int read = m_impl->reader.Read(picture, &text);
  if (read == imgproc::kReadOutOfMemory) return MVOCR_SDK_OUT_OF_MEMORY;
  // A page that gives no text (none found, or one the engine cannot read) adds nothing.
  if (read != imgproc::kReadOk) return MVOCR_SDK_OK;
  // Put before a text and not after it, so neither a skipped page nor the last one leaves a
  // separator behind.
  if (!gbk->empty()) *gbk += '\n';
  *gbk += GbkOf(text.Plain());
  return MVOCR_SDK_OK;
}

// A failure on a later page leaves the earlier pages' text in *gbk; the SDK calls then return the
// code without writing it.
int SdkReader::ReadImageFile(const std::string& path, std::string* gbk) {
  ReaderHolder file;
  if (ZtImgFmt_OpenImageReader(path.c_str(), 0, &file.reader) != ZTBASE_ERR_OK || !file.reader)
    return MVOCR_SDK_CANNOT_READ;
  ZtUInt count = 0;
  if (ZtImgFmt_GetImagePageCount(file.reader, &count) != ZTBASE_ERR_OK || count == 0) return MVOCR_SDK_CANNOT_READ;
  for (ZtUInt index = 0; index < count; ++index) {
    ImageHolder page;
    if (ZtImgFmt_LoadImageFromReader(file.reader, index, nullptr, 0, ZTBASE_IMGORIGIN_TOP, &page.image) !=
            ZTBASE_ERR_OK ||
        !page.image)
      return MVOCR_SDK_CANNOT_READ;
    const int read = ReadPicture(page.image, gbk);
    if (read != MVOCR_SDK_OK) return read;
  }
  return MVOCR_SDK_OK;
}

int SdkReader::ReadOfd(const std::string& path, const std::string& work, std::string* gbk) {
  const std::wstring package = Wide(path);
  const long pages = LibOfdPageCount(package.c_str());
  if (pages < 1) return MVOCR_SDK_CANNOT_READ;
  // Made only once the page count is known, so an unreadable package creates no folder.
  WorkFolder folder;
  if (!folder.Make(work)) return MVOCR_SDK_CANNOT_WRITE;
  const std::wstring out = Wide(folder.path);
  for (long index = 0; index < pages; ++index) {
    // One element beyond the name limit, zeroed, so the copying loop below finds a terminator even
    // after a 16-character name.
    wchar_t name[kOfdNameChars + 1] = {0};
    if (LibOfdExtractPageImage(package.c_str(), out.c_str(), index, name) != 0) return MVOCR_SDK_CANNOT_READ;
    std::string file = folder.path + "/";
    for (const wchar_t* c = name; *c; ++c) file += static_cast<char>(*c);  // digits and an extension
    const int read = ReadImageFile(file, gbk);
    // Removed before the result is checked, so page images do not pile up on disk.
    std::remove(file.c_str());
    if (read != MVOCR_SDK_OK) return read;
  }
  return MVOCR_SDK_OK;
}

int WriteText(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return MVOCR_SDK_CANNOT_WRITE;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose flushes buffered data, so a full disk may show only here; it runs even after a short
  // write, to release the file.
  const bool closed = std::fclose(f) == 0;
  return written && closed ? MVOCR_SDK_OK : MVOCR_SDK_CANNOT_WRITE;
}

}  // namespace mvocr
