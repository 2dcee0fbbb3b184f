// Allocation failures inside the engine reach the caller as -1004: a test-wide operator new fails on a chosen call.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <vector>

#include "em_ocrapi.h"

namespace {

// The n-th operator new from now on fails (counting from 0); -1: none fails. Every call is counted.
std::atomic<long> g_failAt{-1};
std::atomic<long> g_calls{0};

void* CountedNew(size_t size) {
  const long n = g_calls.fetch_add(1);
  if (g_failAt.load() >= 0 && n == g_failAt.load()) throw std::bad_alloc();
  void* p = malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

// Replaces the global allocation functions of the whole process: libocrcore's own containers
// allocate here too.
void* operator new(size_t size) { return CountedNew(size); }
void* operator new[](size_t size) { return CountedNew(size); }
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

TEST(OutOfMemory, EveryFailedAllocationOfALayoutAnswers1004) {
  void* engine = nullptr;
  ASSERT_EQ(0, MVOCR_InitializeEngine(&engine, nullptr));
  const int width = 2480, height = 3508;
  const std::vector<uint8_t> page = SkewedPage(width, height);

  // One run without failures: how many allocations a layout makes.
  uint8_t* bin = nullptr;
  TOCRBlockInfo* blocks = nullptr;
  int count = 0;
  g_failAt = -1;
  const long before = g_calls.load();
  ASSERT_EQ(0, MVOCR_LayoutAnalyze(engine, page.data(), width, height, 1, 1, &bin, &blocks, &count));
  const long total = g_calls.load() - before;
  MVOCR_FreeBinImage(bin);
  MVOCR_FreeBlocks(blocks);
  ASSERT_GT(total, 0) << "the layout allocates through operator new";

  // Then failures spread over the run, each in a child process as a host that runs out of memory:
  // the call answers -1004 with empty outputs and the host goes on. (What the stage held when its
  // container failed is not given back; the child ends without a leak check.)
  const long steps = total < 16 ? total : 16;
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
      _exit(rc == -1004 && empty ? 0 : (rc == -1004 ? 2 : 1));
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "the host died (signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ")";
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: the call did not answer -1004; 2: its outputs were not empty";
  }
  MVOCR_ExitEngine(engine);
}

}  // namespace
