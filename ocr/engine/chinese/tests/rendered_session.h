// Short rendered lines read through the interface as one block by an engine with the languages of a
// Chinese session (Chinese and English).
#ifndef RENDERED_SESSION_H
#define RENDERED_SESSION_H

#include <unistd.h>

#include <memory>
#include <string>

#include "page_reading.h"

inline void* SessionEngine(bool traditional) {
  void* engine = nullptr;
  if (MVOCR_InitializeEngine(&engine, nullptr) != OCR_OK) return nullptr;
  const int list[] = {traditional ? OCR_LANG_CHINESE_TRADITIONAL : OCR_LANG_CHINESE_SIMPLIFIED, OCR_LANG_ENGLISH,
                      OCR_LANG_END};
  if (MVOCR_SetActiveLanguage(engine, list) != OCR_OK) {
    MVOCR_ExitEngine(engine);
    return nullptr;
  }
  return engine;
}

// The line set in held-out face `font` at `pixels` per em, read as one block; false when the face
// is missing.
inline bool ReadRenderedLine(const TestFont& f, const std::string& text, int pixels, std::string* utf8) {
  if (access(f.path, R_OK) != 0) return false;
  std::string error;
  std::unique_ptr<TextSetter> setter = TextSetter::Open(f.path, f.family, &error);
  if (!setter) return false;
  SetOptions o;
  o.pixels = pixels;
  SetBlock block;
  if (!SetBlockText(*setter, {text}, o, 1.6, &block)) return false;
  const int width = block.width + 200, height = block.height + 200;
  const std::vector<uint8_t> grey = GreyPageWith(block, width, height, 100, 100);
  void* engine = SessionEngine(f.traditional);
  if (!engine) return false;
  const PageReading r = ReadGreyBlock(engine, grey, width, height, TOCRRECT{80, 80, width - 81, height - 81});
  MVOCR_ExitEngine(engine);
  if (r.recogniseResult != OCR_OK) return false;
  return DecodeBytes(r.bytes, f.traditional ? "CP950" : "GBK", utf8);
}

inline bool ReadRenderedLine(size_t font, const std::string& text, int pixels, std::string* utf8) {
  return ReadRenderedLine(HeldOutFonts()[font], text, pixels, utf8);
}

#endif
