// Benchmark: pages read through Debian's libsane into one reused buffer, wexasane beside Debian's "test" backend and memcpy.
//
// Usage: sane_frontend_bench [pages] [timeout seconds]   (defaults 100 and 300); WEXA_BENCH_LIB_DIR
// names another folder holding libsane-wexasane.so.1 and its libraries.
// Each backend runs in a child process of its own (a fresh libsane, as a front end starts it)
// with a time limit; a backend that hangs ends the benchmark with a message. Pages are A4 at
// 300 dpi in colour (2480 x 3508, 26 MB); the test backend gets nearly the same pixels from
// 141 x 200 mm at 446 dpi (2476 x 3512), the largest area it offers. Figures: the median time per
// page after the first, its MB/s, the ratio to the test backend and to memcpy of a page between
// two warm buffers of the same size, measured by this program.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <sane/sane.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kReadBytes = size_t(1) << 20;  // what a front end asks sane_read for at a time

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Sets an option by name: a text, or a number for INT/FIXED/BOOL options.
bool SetOption(SANE_Handle h, const char* name, const char* text) {
  SANE_Int count = 0;
  if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return false;
  for (SANE_Int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    if (!d || !d->name || strcmp(d->name, name) != 0) continue;
    std::vector<char> buf(size_t(std::max<SANE_Int>(d->size, 8)) + 1, 0);
    if (d->type == SANE_TYPE_STRING) {
      strncpy(buf.data(), text, size_t(d->size));
    } else {
      const double v = atof(text);
      SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(v) : SANE_Word(v);
      memcpy(buf.data(), &w, sizeof w);
    }
    const SANE_Status st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, buf.data(), nullptr);
    if (st != SANE_STATUS_GOOD) fprintf(stderr, "set %s=%s: %s\n", name, text, sane_strstatus(st));
    return st == SANE_STATUS_GOOD;
  }
  fprintf(stderr, "no option %s\n", name);
  return false;
}

struct Result {
  int pages = 0;
  double bytes_per_page = 0;
  double median_ms = 0;  // per page after the first
  double first_ms = 0;
};

// In the child: opens the device, scans `pages` pages, writes a Result to `fd`.
int ScanPages(const char* device, const std::vector<std::pair<const char*, const char*>>& options, int pages,
              int fd) {
  SANE_Int version = 0;
  if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return 2;
  SANE_Handle h = nullptr;
  if (sane_open(device, &h) != SANE_STATUS_GOOD) {
    fprintf(stderr, "%s: cannot open\n", device);
    return 2;
  }
  for (const auto& o : options)
    if (!SetOption(h, o.first, o.second)) return 2;
  std::vector<SANE_Byte> buf(kReadBytes);
  std::vector<double> ms;
  Result r;
  for (int p = 0; p < pages; ++p) {
    const auto t0 = Clock::now();
    SANE_Status st = sane_start(h);
    if (st != SANE_STATUS_GOOD) {
      fprintf(stderr, "%s: start of page %d: %s\n", device, p + 1, sane_strstatus(st));
      break;
    }
    size_t total = 0;
    SANE_Int got = 0;
    while ((st = sane_read(h, buf.data(), SANE_Int(buf.size()), &got)) == SANE_STATUS_GOOD) total += size_t(got);
    if (st != SANE_STATUS_EOF) {
      fprintf(stderr, "%s: read of page %d: %s\n", device, p + 1, sane_strstatus(st));
      break;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    r.bytes_per_page = double(total);
    ++r.pages;
  }
  sane_cancel(h);
  sane_close(h);
  sane_exit();
  if (!ms.empty()) {
    r.first_ms = ms.front();
    r.median_ms = Median(std::vector<double>(ms.begin() + (ms.size() > 1 ? 1 : 0), ms.end()));
  }
  return write(fd, &r, sizeof r) == ssize_t(sizeof r) ? 0 : 2;
}

// Runs one backend in a child with a time limit; false (and a message) when it failed or hung.
bool RunBackend(const char* label, const char* device, const std::vector<std::pair<const char*, const char*>>& options,
                int pages, int timeout_s, Result* out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    _exit(ScanPages(device, options, pages, fds[1]));
  }
  close(fds[1]);
  const auto until = Clock::now() + std::chrono::seconds(timeout_s);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (Clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      fprintf(stderr, "%s: no result within %d s; the benchmark stops here\n", label, timeout_s);
      close(fds[0]);
      return false;
    }
    usleep(20000);
  }
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && read(fds[0], out, sizeof *out) == ssize_t(sizeof *out);
  close(fds[0]);
  if (!ok) fprintf(stderr, "%s: the scan failed\n", label);
  return ok;
}

// Median time of a memcpy of `bytes` between two warm buffers, in milliseconds.
double MemcpyMs(size_t bytes) {
  std::vector<char> a(bytes, 1), b(bytes, 2);
  std::vector<double> ms;
  for (int i = 0; i < 21; ++i) {
    const auto t0 = Clock::now();
    memcpy(b.data(), a.data(), bytes);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    a[size_t(i)] = b[bytes - 1 - size_t(i)];  // keep the copies from being folded away
  }
  return Median(ms);
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? atoi(argv[1]) : 100;
  const int timeout_s = argc > 2 ? atoi(argv[2]) : 300;

  // A private SANE configuration with both backends; wexasane from this build.
  char work[] = "/tmp/sane-frontend-bench.XXXXXX";
  if (!mkdtemp(work)) return 1;
  const std::string conf = std::string(work) + "/dll.conf";
  FILE* f = fopen(conf.c_str(), "w");
  if (!f) return 1;
  fputs("wexasane\ntest\n", f);
  fclose(f);
  setenv("SANE_CONFIG_DIR", work, 1);
  const char* old = getenv("LD_LIBRARY_PATH");
  // WEXA_BENCH_LIB_DIR measures another build's backend (an earlier one, say) with this program.
  const char* lib_dir = getenv("WEXA_BENCH_LIB_DIR") ? getenv("WEXA_BENCH_LIB_DIR") : SANE_BENCH_LIB_DIR;
  setenv("LD_LIBRARY_PATH", (std::string(lib_dir) + (old ? ":" + std::string(old) : "")).c_str(), 1);
  setenv("WEXA_LOG_DIR", work, 1);
  setenv("WEXA_SIM_SHEETS", std::to_string(pages + 1).c_str(), 1);
  setenv("LANG", "C.UTF-8", 1);  // English option texts
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");

  Result wexa, test;
  const bool wexa_ok = RunBackend("wexasane", "wexasane:WexaScan WS-7160",
                                  {{"mode", "Color"}, {"resolution", "300"}, {"paper", "A4"}, {"page", "Simplex"}},
                                  pages, timeout_s, &wexa);
  const bool test_ok = wexa_ok && RunBackend("test", "test",
                                             {{"mode", "Color"}, {"depth", "8"}, {"resolution", "446"},
                                              {"tl-x", "0"}, {"tl-y", "0"}, {"br-x", "141"}, {"br-y", "200"},
                                              {"test-picture", "Color pattern"}},
                                             pages, timeout_s, &test);
  unlink(conf.c_str());
  rmdir(work);
  if (!wexa_ok || !test_ok) return 1;

  const double copy_ms = MemcpyMs(size_t(wexa.bytes_per_page));
  auto mbps = [](const Result& r) { return r.bytes_per_page / 1048576.0 / (r.median_ms / 1000.0); };
  const double copy_mbps = wexa.bytes_per_page / 1048576.0 / (copy_ms / 1000.0);
  printf("%-10s %6s %12s %10s %12s %10s %12s\n", "peer", "pages", "bytes/page", "first ms", "median ms", "MB/s",
         "x memcpy");
  printf("%-10s %6d %12.0f %10.1f %12.2f %10.0f %12.3f\n", "wexasane", wexa.pages, wexa.bytes_per_page, wexa.first_ms,
         wexa.median_ms, mbps(wexa), mbps(wexa) / copy_mbps);
  printf("%-10s %6d %12.0f %10.1f %12.2f %10.0f %12.3f\n", "test", test.pages, test.bytes_per_page, test.first_ms,
         test.median_ms, mbps(test), mbps(test) / copy_mbps);
  printf("%-10s %6s %12.0f %10s %12.2f %10.0f %12.3f\n", "memcpy", "-", wexa.bytes_per_page, "-", copy_ms, copy_mbps,
         1.0);
  printf("wexasane / test time per page: %.3f (goal <= 0.5); wexasane rate / memcpy: %.3f (goal >= 0.25)\n",
         wexa.median_ms / test.median_ms, mbps(wexa) / copy_mbps);
  return 0;
}
