// A Western engine double for the unit tests: records how it was started and hands back prepared results.
#ifndef ENG20_DOUBLE_H
#define ENG20_DOUBLE_H

#include <deque>
#include <vector>

#include "eng20_api.h"

struct Eng20Double {
  int initCalls = 0;
  int termCalls = 0;
  int live = 0;               // engines created and not yet released
  ENG20LangList lastRequest = {{0, 0, 0}, 0};
  int initResult = 0;         // what MV_ENG20_Init answers
  // A result list handed out by the next recognition call (ownership passes to the caller), then the
  // lists of laterResults in order.
  _regioninfo* nextResult = nullptr;
  std::deque<_regioninfo*> laterResults;
  int liveResults = 0;        // result lists handed out and not yet freed
  // When set, every recognition call answers with this instead (the fuzzer's random results).
  _regioninfo* (*makeResult)(void* context) = nullptr;
  void* makeContext = nullptr;
  std::vector<int> lineCalls, pageCalls;  // block count of each call
  std::vector<std::vector<int>> images;   // width, height and the first block's box of each call
  std::vector<std::vector<uint8_t>> bits; // the packed rows of each call's image
};

Eng20Double& TheEng20Double();
void ResetEng20Double();

// Frees a prepared list that the double never handed out (not counted as live).
void FreeWesternLists(_regioninfo* regions);

// Builders of Western result lists.
_charinfo* MakeChar(uint16_t code, uint16_t dist, int left, int top, int right, int bottom, int count = 1);
_wordinfo* MakeWord(int spaces, int left, int top, int right, int bottom, _charinfo* chars);
_lineinfo* MakeLine(int left, int top, int right, int bottom, _wordinfo* words);
_regioninfo* MakeRegion(_lineinfo* lines);

#endif
