// Allocation failures inside the layout reach the caller as -1004 and give back what was taken: the
// engine's malloc, calloc and realloc are wrapped at link time (-Wl,--wrap) and fail on a chosen call.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <vector>

#include "em_ocrapi.h"
#include "failing_allocations.h"

namespace {

// Calls of operator new in the whole process.
std::atomic<long> g_news{0};

}  // namespace

using failing_allocations::g_calls;
using failing_allocations::g_failAt;

// The layout takes nothing through operator new (whose failure would throw through the stages and
// lose what they hold): counted here.
void* operator new(size_t size) {
  g_news.fetch_add(1);
  void* p = __real_malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }

namespace {

// A 300 dpi A4 page of slightly skewed text lines (dashes of ink), so that deskew and the layout's
// projections run.
std::vector<uint8_t> SkewedPage(int width, int height) {
  std::vector<uint8_t> grey((size_t)width * height, 255);
  for (int line = 0; line < 60; ++line) {
    const int top = 200 + line * 50;
    for (int x = 200; x < width - 200; ++x) {
      if ((x / 30) % 4 == 3) continue;  // gaps between words
      const int y0 = top + x / 120;     // about half a degree
      for (int y = y0; y < y0 + 22 && y < height; ++y) grey[(size_t)y * width + x] = 0;
    }
  }
  return grey;
}

TEST(OutOfMemory, EveryFailedAllocationOfALayoutAnswers1004AndGivesBackWhatItTook) {
  void* engine = nullptr;
  ASSERT_EQ(0, MVOCR_InitializeEngine(&engine, nullptr));
  const int width = 2480, height = 3508;
  const std::vector<uint8_t> page = SkewedPage(width, height);

  // One run without failures: how many allocations a layout makes.
  uint8_t* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  g_failAt = -1;
  const long before = g_calls.load(), newsBefore = g_news.load();
  ASSERT_EQ(0, MVOCR_LayoutAnalyze(engine, page.data(), width, height, 1, 1, &bin, &blocks, &count));
  const long total = g_calls.load() - before;
  EXPECT_EQ(0, g_news.load() - newsBefore) << "the layout allocated through operator new";
  const std::vector<TOCRBlockInfo> expected(blocks, blocks + count);
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  ASSERT_GT(total, 0) << "the layout allocates through malloc";

  // Then one failure at a time, spread over the run, each in a child process as a host that runs out
  // of memory: the call answers -1004 with empty outputs (or, where the engine can do without the
  // memory, such as a buffer that was only to shrink, the very same blocks), and a leak check finds
  // nothing the failed run kept.
  const long steps = total < 48 ? total : 48;
  for (long i = 0; i < steps; ++i) {
    const long k = i * total / steps;
    SCOPED_TRACE(k);
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bin = reinterpret_cast<uint8_t*>(1);
      blocks = reinterpret_cast<TOCRBlockInfo*>(1);
      count = 7;
      g_failAt = g_calls.load() + k;
      const int rc = MVOCR_LayoutAnalyze(engine, page.data(), width, height, 1, 1, &bin, &blocks, &count);
      g_failAt = -1;
      const bool empty = !bin && !blocks && count == 0;
      const bool same = rc == 0 && count == (int)expected.size() &&
                        memcmp(blocks, expected.data(), sizeof(TOCRBlockInfo) * expected.size()) == 0;
      if (rc == 0) {
        MVOCR_FreeBinImage(bin);
        MVOCR_FreeBlocks(blocks);
      }
      if (rc != -1004 && !same) _exit(1);
      if (rc == -1004 && !empty) _exit(2);
#if defined(__SANITIZE_ADDRESS__)
      if (__lsan_do_recoverable_leak_check()) _exit(3);
#endif
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "the host died (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    EXPECT_EQ(0, WEXITSTATUS(status))
        << "1: neither -1004 nor the unfailed result; 2: outputs not empty after -1004; 3: it kept memory";
  }
  MVOCR_ExitEngine(engine);
}

}  // namespace
