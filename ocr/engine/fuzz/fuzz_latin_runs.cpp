// Drives the Latin-run pass of one line with random character records while the Western engine double
// answers with random Western results (boxes anywhere, random counts and codes). Every Western result
// list handed out must be freed again.
#include <stdlib.h>
#include <string.h>

#include "eng20_double.h"
#include "fuzz_chinese_common.h"
#include "mixenglish.h"

namespace {

// Codes the Chinese reading gives: Chinese classes, ASCII classes, symbols, single-byte Western codes.
uint16_t RandomCode(Reader& in) {
  switch (in.Byte() % 4) {
    case 0: return (uint16_t)in.Int(CN_ASCII_FIRST);
    case 1: return (uint16_t)(CN_ASCII_FIRST + in.Int(CN_ASCII_LAST - CN_ASCII_FIRST + 1));
    case 2: return (uint16_t)(CN_SYMBOL_FIRST + in.Int(100));
    default: return (uint16_t)(CN_SINGLE_BYTE + in.Byte());
  }
}

// Spans roughly -35000 to 35000, past both ends of a signed 16-bit value.
int Coordinate(Reader& in) { return in.Int(70000) - 35000; }

// Called by the engine double with the current run's Reader as context, so Western answers use up
// bytes of the same stream as the image and the records. A byte divisible by five answers null
// instead of a region.
_regioninfo* RandomWestern(void* context) {
  Reader& in = *(Reader*)context;
  if (in.Byte() % 5 == 0) return nullptr;
  _lineinfo* lines = nullptr;
  // Lists grow from the inside out, each new node going to the front. Any of the three counts may
  // be zero, which gives lines without words and words without characters.
  for (int l = in.Int(4); l > 0; --l) {
    _wordinfo* words = nullptr;
    for (int w = in.Int(5); w > 0; --w) {
      _charinfo* chars = nullptr;
      for (int c = in.Int(8); c > 0; --c) {
        const int left = in.Byte() % 3 ? in.Int(900) : Coordinate(in);
        const int top = in.Byte() % 3 ? in.Int(60) : Coordinate(in);
        // The far sides may fall before the near ones: left 100 with a draw of 3 gives right 93.
        _charinfo* ch = MakeChar((uint16_t)in.Int(300), (uint16_t)in.Int(420), left, top, left + in.Int(60) - 10,
                                 top + in.Int(60) - 10, in.Int(11));
        for (int k = 1; k < 10; ++k) ch->code[k] = (uint16_t)in.Int(300);
        ch->next = chars;
        chars = ch;
      }
      _wordinfo* wd = MakeWord(in.Int(6) - 1, 0, 0, 0, 0, chars);
      wd->next = words;
      words = wd;
    }
    _lineinfo* ln = MakeLine(0, 0, 0, 0, words);
    ln->next = lines;
    lines = ln;
  }
  return MakeRegion(lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Allocated once and kept between runs; only the mode and the character records are set anew
  // below.
  static __pGlobal_var* work = (__pGlobal_var*)calloc(1, sizeof(__pGlobal_var));
  tagocrhandle* engine = Engine();
  if (!work || !engine || size < 8) return 0;
  Reader in{data, size};
  ResetEng20Double();
  TheEng20Double().makeResult = RandomWestern;
  TheEng20Double().makeContext = &in;
  work->nMode = in.Byte() % 2 ? CN_MODE_HORIZONTAL : CN_MODE_VERTICAL;
  const int width = 8 + in.Int(900), height = 8 + in.Int(90);
  const size_t bytes = (size_t)((width + 7) / 8) * (size_t)height;
  uint8_t* image = (uint8_t*)malloc(bytes);
  if (!image) return 0;
  for (size_t i = 0; i < bytes; ++i) image[i] = in.Byte() % 3 ? 0 : in.Byte();
  int count = in.Int(60);
  memset(work->chars, 0, sizeof work->chars);
  for (int i = 0; i < count; ++i) {
    INDEX& r = work->chars[i];
    r.wLeft = (uint16_t)(in.Byte() % 4 ? in.Int(width + 40) : in.Int(65536));
    r.wTop = (uint16_t)in.Int(height + 10);
    r.sWidth = (int16_t)(in.Int(80) - 5);
    r.sHeight = (int16_t)(in.Int(80) - 5);
    r.wLineHeight = (uint16_t)in.Int(100);
    r.nSpaceMark = in.Int(4) - 1;
    r.wMark = (uint16_t)(in.Byte() % 4 == 0 ? CN_WESTERN_READ : 0);
    for (int k = 0; k < CN_CANDIDATES; ++k) {
      // The bound is drawn again for each k, so codes can follow an end mark: a draw of 0 at k = 1
      // writes CN_CODE_END, then a draw of 2 at k = 2 writes a code.
      r.code[k] = k < 1 + in.Int(4) ? RandomCode(in) : (uint16_t)CN_CODE_END;
      r.dist[k] = (uint16_t)in.Int(120);
    }
  }
  const tagRECT rect = {0, 0, width - 1, height - 1};
  RecgEngInLine(engine, image, width, height, rect, work->chars, &count, work);
  free(image);
  if (TheEng20Double().liveResults != 0) abort();  // a Western result list leaked
  // The pass changes count in place, so the new value must still fit its record limit.
  if (count < 0 || count > CN_PASS_CHARS) abort();
  // The callback reads through a pointer to this call's local Reader, so it is unhooked before
  // that goes out of scope.
  TheEng20Double().makeResult = nullptr;
  return 0;
}
