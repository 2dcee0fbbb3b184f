// Benchmark: a page-sized image made, written and destroyed per page, with libWexaBase's buffer pool beside plain malloc and raised allocator thresholds.
//
// Usage: image_pool_bench [pages]   (default 40)
// A4 and A3 at 300 dpi in colour (26 and 52 MB). "malloc": the same create/fill/free with the C
// library's default allocator (what ZtBase_CreateImage did before the pool); "thresholds": the
// same after mallopt raised the mmap and trim thresholds (the alternative to a pool), measured in a
// child process so that the settings do not touch the other figures. Medians per page, first page
// left out.
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "ZtBase.h"

namespace {

constexpr unsigned kWidth = 2480;
// Read after every fill, so that the compiler cannot drop a buffer nobody looks at.
volatile unsigned char g_sink;

double MedianMs(int pages, const std::function<void(int)>& page) {
  std::vector<double> ms;
  for (int i = 0; i < pages; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    page(i);
    if (i) ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms.empty() ? 0 : ms[ms.size() / 2];
}

double PoolMs(unsigned lines, int pages) {
  return MedianMs(pages, [&](int i) {
    ZtImage image = nullptr;
    if (ZtBase_CreateImage(kWidth, lines, ZTBASE_IMGTYPE_RGB, 1, &image) != 0) return;
    ZtByte* data = nullptr;
    ZtBase_GetImageData(image, &data);
    memset(data, i, size_t(kWidth) * 3 * lines);
    g_sink = data[lines / 2 * kWidth * 3];
    ZtBase_DestroyImage(image);
  });
}

double MallocMs(unsigned lines, int pages) {
  return MedianMs(pages, [&](int i) {
    const size_t bytes = size_t(kWidth) * 3 * lines;
    auto* data = static_cast<unsigned char*>(malloc(bytes));
    if (!data) return;
    memset(data, i, bytes);
    g_sink = data[bytes / 2];
    free(data);
  });
}

// MallocMs after mallopt, in a child; the figure comes back through a pipe.
double ThresholdsMs(unsigned lines, int pages) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    const double ms = MallocMs(lines, pages);
    _exit(write(fds[1], &ms, sizeof ms) == sizeof ms ? 0 : 1);
  }
  double ms = -1;
  if (read(fds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? atoi(argv[1]) : 40;
  printf("%-8s %8s %10s %10s %12s\n", "page", "MB", "pool ms", "malloc ms", "thresholds ms");
  for (unsigned lines : {3508u, 7016u}) {
    const double mb = double(kWidth) * 3 * lines / 1e6;
    printf("%-8s %8.1f %10.2f %10.2f %12.2f\n", lines == 3508u ? "A4" : "A3", mb, PoolMs(lines, pages),
           MallocMs(lines, pages), ThresholdsMs(lines, pages));
  }
  return 0;
}
