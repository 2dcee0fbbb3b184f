// ocrcore-cli recognise: lays out and recognises a page, prints the text as UTF-8 and can keep the
// engine's own GBK or Big5 bytes.
#include "recognise.h"

#include <iconv.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "em_ocrapi.h"
#include "page_image.h"

namespace {

// Runs one page through the engine and prints its text. Recognise parses the arguments into
// Options, loads the page, then creates the engine, sets its language, analyses the layout and
// recognises the blocks, in that order. RegionBytes joins the resulting codes into one byte
// string, which is saved as it stands if asked for and converted by ToUtf8 for stdout. Messages go
// to stderr, so stdout carries only the text.
struct Options {
  int language = OCR_LANG_CHINESE_SIMPLIFIED;
  bool deskew = false, rotate = false;
  // Both point into argv and are not copied; a null codes means that no byte file is wanted.
  const char* page = nullptr;
  const char* codes = nullptr;
};

// False on an unknown, repeated or incomplete option.
bool ParseOptions(int argc, char** argv, Options* o) {
  // The language has a default, so its value cannot show whether --lang was already given; this
  // flag does.
  bool haveLang = false;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    if (strcmp(a, "--lang") == 0 && !haveLang && i + 1 < argc) {
      const char* v = argv[++i];
      if (strcmp(v, "chs") == 0)
        o->language = OCR_LANG_CHINESE_SIMPLIFIED;
      else if (strcmp(v, "cht") == 0)
        o->language = OCR_LANG_CHINESE_TRADITIONAL;
      else
        return false;
      haveLang = true;
    } else if (strcmp(a, "--deskew") == 0 && !o->deskew) {
      o->deskew = true;
    } else if (strcmp(a, "--rotate") == 0 && !o->rotate) {
      o->rotate = true;
    } else if (strcmp(a, "--codes") == 0 && !o->codes && i + 1 < argc) {
      o->codes = argv[++i];
    } else if (a[0] != '-' && !o->page) {
      // Only the first plain argument is the page; a second one falls through to the failure
      // below.
      o->page = a;
    } else {
      return false;
    }
  }
  return o->page != nullptr;
}

// The bytes of an output code: a two-byte code has its lead byte in the low byte.
void AppendCode(unsigned short code, std::string* out) {
  // For example 0xA1B0 is appended as B0 A1, and 0x41 as the single byte 41.
  if (code < 0x100) {
    out->push_back((char)code);
  } else {
    out->push_back((char)(code & 0xFF));
    out->push_back((char)(code >> 8));
  }
}

// The regions' text in the engine's code page: a line per text line, a blank line between regions.
std::string RegionBytes(const TOCRTextRgn* regions, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    // Each text line already ends in a line feed, so one more makes the blank line: regions "A"
    // and "B" give "A\n\nB\n".
    if (i > 0) bytes += '\n';
    for (int l = 0; l < regions[i].nLineNum; ++l) {
      const TOCRTextLine& line = regions[i].pLines[l];
      for (int c = 0; c < line.nCharNum; ++c) AppendCode(line.pCodes[c], &bytes);
      bytes += '\n';
    }
  }
  return bytes;
}

// UTF-8 of bytes in a code page; false (with the offset of the first bad byte) when they do not decode.
bool ToUtf8(const std::string& bytes, const char* codePage, std::string* utf8, size_t* badAt) {
  iconv_t cd = iconv_open("UTF-8", codePage);
  if (cd == (iconv_t)-1) {
    *badAt = 0;
    return false;
  }
  // iconv takes a non-const input pointer, so it works on a copy.
  std::string in = bytes;
  // Four output bytes per input byte leave room for the longest UTF-8 character, and the extra 16
  // keep the buffer non-empty for empty text.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* ip = &in[0];
  char* op = &out[0];
  size_t il = in.size(), ol = out.size();
  const size_t rc = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // iconv stops with ip at the start of the sequence it could not convert, so the distance from
  // the start is the offset to report. The caller's utf8 stays unchanged.
  if (rc == (size_t)-1) {
    *badAt = (size_t)(ip - in.data());
    return false;
  }
  // ol is the space left over: two ASCII bytes get a buffer of 24, leave 22 and are cut to 2.
  out.resize(out.size() - ol);
  *utf8 = out;
  return true;
}

bool WriteFile(const char* path, const std::string& bytes) {
  FILE* f = fopen(path, "wb");
  if (!f) return false;
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

}  // namespace

int Recognise(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, &o)) return -1;
  CliPage page;
  std::string error;
  if (!ReadPage(o.page, &page, &error)) {
    fprintf(stderr, "ocrcore-cli: %s\n", error.c_str());
    return 1;
  }
  void* engine = nullptr;
  // The engine takes a list of languages closed by OCR_LANG_END.
  const int languages[] = {o.language, OCR_LANG_END};
  if (MVOCR_InitializeEngine(&engine, nullptr) != OCR_OK) {
    fprintf(stderr, "ocrcore-cli: cannot create the engine\n");
    return 1;
  }
  int rc = MVOCR_SetActiveLanguage(engine, languages);
  if (rc != OCR_OK) {
    fprintf(stderr, "ocrcore-cli: the Chinese language database cannot be loaded (%d)\n", rc);
    MVOCR_ExitEngine(engine);
    return 1;
  }
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  rc = MVOCR_LayoutAnalyze(engine, page.data.data(), page.width, page.height, page.colour, o.deskew ? 1 : 0, &bin,
                           &blocks, &count);
  if (rc != OCR_OK) {
    fprintf(stderr, "ocrcore-cli: layout of %s failed with %d\n", o.page, rc);
    MVOCR_ExitEngine(engine);
    return 1;
  }
  TOCRRecognizeSetting setting = {o.rotate ? 1 : 0, 0, 0, 0};
  TOCRTextRgn* regions = nullptr;
  int rotation = 0;
  // count goes in as the number of blocks and is passed by address; its value after the call is
  // the one used for reading and freeing the regions.
  rc = MVOCR_Recognize(engine, bin, setting, blocks, &count, &regions, &rotation, nullptr);
  // Released before rc is checked, so success and failure share the same clean-up.
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  if (rc != OCR_OK) {
    fprintf(stderr, "ocrcore-cli: recognition of %s failed with %d\n", o.page, rc);
    MVOCR_ExitEngine(engine);
    return 1;
  }
  // The text is copied out here because the regions and the engine are released next.
  const std::string bytes = RegionBytes(regions, count);
  MVOCR_FreeTextRgns(regions, count);
  MVOCR_ExitEngine(engine);
  if (o.rotate && rotation != OCR_ROTATE_NONE) fprintf(stderr, "ocrcore-cli: page turned (rotation %d)\n", rotation);
  // Saved before the conversion, so the raw bytes are there to inspect even when they do not
  // decode.
  if (o.codes && !WriteFile(o.codes, bytes)) {
    fprintf(stderr, "ocrcore-cli: cannot write %s\n", o.codes);
    return 1;
  }
  const char* codePage = o.language == OCR_LANG_CHINESE_TRADITIONAL ? "CP950" : "CP936";
  std::string utf8;
  size_t badAt = 0;
  if (!ToUtf8(bytes, codePage, &utf8, &badAt)) {
    fprintf(stderr, "ocrcore-cli: the engine's text does not decode from %s at byte %zu\n", codePage, badAt);
    return 1;
  }
  fwrite(utf8.data(), 1, utf8.size(), stdout);
  return 0;
}
