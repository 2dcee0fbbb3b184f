// Reading whole pages through the interface for the driver's tests and benchmarks: a set block placed
// on a grey page, layout and recognition through the MVOCR_ calls, the output codes decoded with
// iconv(3), and the character error rate against the source text.
#ifndef PAGE_READING_H
#define PAGE_READING_H

#include <iconv.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "em_ocrapi.h"
#include "text_setter.h"

// The interface calls a page is read through: those of the linked library, or those of another build
// of it that a benchmark loaded beside it.
struct MvocrCalls {
  int (*initialize)(void**, TOCRCancelFunc) = MVOCR_InitializeEngine;
  int (*setLanguage)(void*, const int*) = MVOCR_SetActiveLanguage;
  int (*layout)(void*, const unsigned char*, int, int, TColorType, int, unsigned char**, TOCRBlockInfo**,
                int*) = MVOCR_LayoutAnalyze;
  int (*recognise)(void*, unsigned char*, TOCRRecognizeSetting, TOCRBlockInfo*, int*, TOCRTextRgn**, int*,
                   TOCRProgressFunc) = MVOCR_Recognize;
  int (*recogniseBlock)(void*, const unsigned char*, int, int, TColorType, TOCRLayoutBlockInfo, int, TOCRTextRgn**,
                        int*, TOCRProgressFunc) = MVOCR_RecognizeBlock;
  void (*freeBlocks)(void*) = MVOCR_FreeBlocks;
  void (*freeBinImage)(unsigned char*) = MVOCR_FreeBinImage;
  void (*freeTextRgns)(TOCRTextRgn*, int) = MVOCR_FreeTextRgns;
  void (*exit)(void*) = MVOCR_ExitEngine;
};

// An engine with one language active; null when it cannot be made (calls.exit releases it).
inline void* OpenEngine(int language, const MvocrCalls& calls = MvocrCalls()) {
  void* engine = nullptr;
  if (calls.initialize(&engine, nullptr) != OCR_OK) return nullptr;
  const int languages[] = {language, OCR_LANG_END};
  if (calls.setLanguage(engine, languages) != OCR_OK) {
    calls.exit(engine);
    return nullptr;
  }
  return engine;
}

// A grey page (0 black, 255 paper) of width x height with the block's ink at (x, y).
inline std::vector<uint8_t> GreyPageWith(const SetBlock& b, int width, int height, int x, int y) {
  std::vector<uint8_t> page((size_t)width * height, 255);
  for (int r = 0; r < b.height; ++r)
    for (int c = 0; c < b.width; ++c)
      if (b.ink[(size_t)r * b.width + c] && r + y < height && c + x < width && r + y >= 0 && c + x >= 0)
        page[(size_t)(r + y) * width + c + x] = 0;
  return page;
}

// A grey image turned like ImageRotate turns a packed one.
inline std::vector<uint8_t> TurnGrey(const std::vector<uint8_t>& g, int w, int h, int type, int* ow, int* oh) {
  *ow = type == OCR_ROTATE_180 ? w : h;
  *oh = type == OCR_ROTATE_180 ? h : w;
  std::vector<uint8_t> out((size_t)*ow * *oh, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int X = 0, Y = 0;
      if (type == OCR_ROTATE_180) {
        X = w - 1 - x;
        Y = h - 1 - y;
      } else if (type == OCR_ROTATE_90_CCW) {
        X = y;
        Y = w - 1 - x;
      } else {
        X = h - 1 - y;
        Y = x;
      }
      out[(size_t)Y * *ow + X] = g[(size_t)y * w + x];
    }
  return out;
}

// The bytes of an output code: a two-byte code has its lead byte in the low byte.
inline void AppendCodeBytes(unsigned short code, std::string* out) {
  if (code < 0x100) {
    out->push_back((char)code);
  } else {
    out->push_back((char)(code & 0xFF));
    out->push_back((char)(code >> 8));
  }
}

// UTF-8 of a code point below 0x10000.
inline void AppendUtf8(uint32_t u, std::string* out) {
  if (u < 0x80) {
    out->push_back((char)u);
  } else if (u < 0x800) {
    out->push_back((char)(0xC0 | (u >> 6)));
    out->push_back((char)(0x80 | (u & 0x3F)));
  } else {
    out->push_back((char)(0xE0 | (u >> 12)));
    out->push_back((char)(0x80 | ((u >> 6) & 0x3F)));
    out->push_back((char)(0x80 | (u & 0x3F)));
  }
}

// UTF-8 of a Western output code: a code page 1252 byte, decoded by fromCp1252 (an iconv descriptor
// from CP1252 to UTF-8; a byte it cannot decode is a '?'), or one of the four Unicode values the engine
// returns above a byte (euro, per mille, fullwidth yen, numero) as it is.
inline void AppendWesternCodeText(unsigned short code, iconv_t fromCp1252, std::string* out) {
  if (code < 0x80 || code >= 0x100) {
    AppendUtf8(code, out);
    return;
  }
  char byte = (char)code, utf8[8];
  char* ip = &byte;
  char* op = utf8;
  size_t il = 1, ol = sizeof utf8;
  if (fromCp1252 == (iconv_t)-1 || iconv(fromCp1252, &ip, &il, &op, &ol) == (size_t)-1) {
    out->push_back('?');
    return;
  }
  out->append(utf8, (size_t)(op - utf8));
}

// Decodes bytes of a code page with iconv; false when a byte sequence is not valid there.
inline bool DecodeBytes(const std::string& bytes, const char* codePage, std::string* utf8) {
  utf8->clear();
  iconv_t cd = iconv_open("UTF-8", codePage);
  if (cd == (iconv_t)-1) return false;
  std::vector<char> in(bytes.begin(), bytes.end()), out(bytes.size() * 4 + 16);
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  const size_t rc = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (rc == (size_t)-1) return false;
  utf8->assign(out.data(), (size_t)(op - out.data()));
  return true;
}

// Recognised page: the raw bytes (a line per text line, a blank line between regions), the same
// lines in UTF-8 as the Western engine's output codes, and the regions' line count.
struct PageReading {
  int layoutResult = 0, recogniseResult = 0, rotation = 0;
  int regions = 0, lines = 0;
  std::string bytes;
  std::string westernText;
};

// The bytes and the Western text of recognised regions, a line per text line, a blank line between
// regions.
inline void AppendRegionBytes(const TOCRTextRgn* regions, int count, PageReading* r) {
  r->regions = count;
  const iconv_t fromCp1252 = iconv_open("UTF-8", "CP1252");
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      r->bytes += "\n";
      r->westernText += "\n";
    }
    for (int l = 0; l < regions[i].nLineNum; ++l) {
      ++r->lines;
      const TOCRTextLine& line = regions[i].pLines[l];
      for (int c = 0; c < line.nCharNum; ++c) {
        AppendCodeBytes(line.pCodes[c], &r->bytes);
        AppendWesternCodeText(line.pCodes[c], fromCp1252, &r->westernText);
      }
      r->bytes += "\n";
      r->westernText += "\n";
    }
  }
  if (fromCp1252 != (iconv_t)-1) iconv_close(fromCp1252);
}

inline PageReading ReadGreyPage(void* engine, const std::vector<uint8_t>& grey, int width, int height,
                                int deskew = 0, int autoRotate = 0, int forceLayout = -1,
                                const MvocrCalls& calls = MvocrCalls()) {
  PageReading r;
  unsigned char* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  r.layoutResult = calls.layout(engine, grey.data(), width, height, OCR_COLOR_GRAY, deskew, &bin, &blocks, &count);
  if (r.layoutResult != OCR_OK) return r;
  // A caller that knows the direction of its text may set it on the blocks.
  if (forceLayout >= 0)
    for (int i = 0; i < count; ++i) blocks[i].nLayoutType = forceLayout;
  TOCRRecognizeSetting setting = {autoRotate, 0, 0, 0};
  TOCRTextRgn* regions = nullptr;
  r.recogniseResult = calls.recognise(engine, bin, setting, blocks, &count, &regions, &r.rotation, nullptr);
  if (r.recogniseResult == OCR_OK && regions) {
    AppendRegionBytes(regions, count, &r);
    calls.freeTextRgns(regions, count);
  }
  calls.freeBinImage(bin);
  calls.freeBlocks(blocks);
  return r;
}

// One horizontal text block of a grey page read through MVOCR_RecognizeBlock (binarised with it).
inline PageReading ReadGreyBlock(void* engine, const std::vector<uint8_t>& grey, int width, int height,
                                 const TOCRRECT& box, const MvocrCalls& calls = MvocrCalls()) {
  PageReading r;
  TOCRLayoutBlockInfo block = {box, 0, 0, 0};
  TOCRTextRgn* region = nullptr;
  r.recogniseResult = calls.recogniseBlock(engine, grey.data(), width, height, OCR_COLOR_GRAY, block, 0, &region,
                                           &r.rotation, nullptr);
  if (r.recogniseResult == OCR_OK && region) {
    AppendRegionBytes(region, 1, &r);
    calls.freeTextRgns(region, 1);
  }
  return r;
}

// Code points of UTF-8 text.
inline std::u32string CodePoints(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = (unsigned char)s[i];
    uint32_t u = c;
    int n = 0;
    if (c >= 0xF0) {
      u = c & 0x07;
      n = 3;
    } else if (c >= 0xE0) {
      u = c & 0x0F;
      n = 2;
    } else if (c >= 0xC0) {
      u = c & 0x1F;
      n = 1;
    }
    ++i;
    for (int k = 0; k < n && i < s.size(); ++k, ++i) u = (u << 6) | ((unsigned char)s[i] & 0x3F);
    out.push_back(u);
  }
  return out;
}

// Levenshtein distance over code points.
inline size_t EditDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// Text without white space, full-width ASCII forms folded to ASCII (the part of NFKC folding that
// the tests meet).
inline std::u32string FoldForScore(const std::u32string& s) {
  std::u32string out;
  for (uint32_t u : s) {
    if (u == ' ' || u == '\n' || u == '\t' || u == '\r' || u == 0x3000) continue;
    if (u >= 0xFF01 && u <= 0xFF5E) u -= 0xFEE0;
    out.push_back(u);
  }
  return out;
}

inline double CharErrorRate(const std::string& truthUtf8, const std::string& readUtf8) {
  const std::u32string t = FoldForScore(CodePoints(truthUtf8)), r = FoldForScore(CodePoints(readUtf8));
  if (t.empty()) return r.empty() ? 0.0 : 1.0;
  return (double)EditDistance(t, r) / (double)t.size();
}

#endif
