// Time of the dictionary correction's worst word: 20 letters, each read 'o' with a close second 'c',
// so all 2^20 combinations are looked up and none is a word. Beside it, 2^20 lookups of one non-word
// straight in the list (exact, then stemmed), the floor the combinations cannot go below.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include "dict_correction.h"
#include "eng20_engine.h"
#include "word_list.h"

namespace {

const int kLetters = 20;

struct Word {
  _wordinfo word{};
  _charinfo chars[kLetters];
  Word() {
    memset(chars, 0, sizeof(chars));
    for (int i = 0; i < kLetters; ++i) {
      chars[i].count = 2;
      chars[i].code[0] = 'o';
      chars[i].code[1] = 'c';
      chars[i].dist[0] = 50;
      chars[i].dist[1] = 60;
      chars[i].box = {0, 19, (int16_t)(12 * i), (int16_t)(12 * i + 9)};
      chars[i].next = i + 1 < kLetters ? &chars[i + 1] : nullptr;
    }
    word.chars = chars;
    word.charCount = kLetters;
  }
};

void BM_WorstWord(benchmark::State& state) {
  TGlobalData* g = (TGlobalData*)calloc(1, sizeof(TGlobalData));
  LoadENGDict((void**)&g->wordList);
  for (auto _ : state) {
    Word w;
    benchmark::DoNotOptimize(EngDicPostProcess(&w.word, nullptr, 1, g));
  }
  ReleaseENGDict((void**)&g->wordList);
  free(g);
}
BENCHMARK(BM_WorstWord)->Unit(benchmark::kMillisecond);

void BM_PlainLookups(benchmark::State& state) {
  void* list = nullptr;
  LoadENGDict(&list);
  char text[kLetters + 1];
  memset(text, 'o', kLetters);
  text[kLetters] = 0;
  for (auto _ : state)
    for (int i = 0; i < (1 << kLetters); ++i) benchmark::DoNotOptimize(FindWordENGDict(list, text, kLetters));
  ReleaseENGDict(&list);
}
BENCHMARK(BM_PlainLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
