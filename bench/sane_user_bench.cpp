// Benchmark: A4 300 dpi colour pages through the ZtSane_ interface beside Debian's scanimage on the
// same wexasane backend and simulated scanner, in one run; prints pages a minute and MB/s of both.
//
// Usage: sane_user_bench [pages]   (default 40; each figure is the best of three runs)
// Figures: whole runs (for scanimage its start-up included; for ZtSane_ from the start of the scan
// to its last page, the device being open already) and the marginal rate between a run of `pages`
// and one of half as many, which leaves out each side's fixed costs.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>

#include "ZtSaneImpl.h"

namespace {

const char kDevice[] = "WexaScan WS-7160";
std::atomic<int> g_pages{0};
std::atomic<uint64_t> g_bytes{0};
std::atomic<bool> g_finished{false};
std::chrono::steady_clock::time_point g_lastPage;
std::chrono::steady_clock::time_point g_finishedAt;
// Arrival of every page of the run being measured (the scan thread writes, main reads after it).
std::vector<std::chrono::steady_clock::time_point> g_arrivals;

void OnEvent(ZtSaneDevice__*, ZtUInt event, ZtPointer) {
  if (event == ZTSANE_EVENT_SCANFINISH) {
    g_finishedAt = std::chrono::steady_clock::now();
    g_finished = true;
  }
}

// Whether the receiver keeps each page: it clones it, as the scan application does before saving
// it (one more copy of every byte, outside the pipe); otherwise it only looks at it.
bool g_clone = true;

ZtUInt OnImage(ZtSaneDevice__*, ZtImage image, ZtUInt, ZtPointer) {
  ZtImage copy = nullptr;
  if (g_clone && ZtBase_CloneImage(image, 0, 0, &copy) == 0) ZtBase_DestroyImage(copy);
  ZtImageInfo info{};
  ZtBase_GetImageInfo(image, &info);
  g_bytes += uint64_t(info.widthStep) * info.height;
  g_lastPage = std::chrono::steady_clock::now();
  g_arrivals.push_back(g_lastPage);
  ++g_pages;
  return 0;
}

struct Run {
  double seconds = 0;
  uint64_t bytes = 0;
  double median_page_ms = 0;  // between two pages, after the first
  double finish_ms = 0;       // from the last page to the finished event (the progress window closing)
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Median memcpy of `bytes` between two warm buffers, in milliseconds.
double MemcpyMs(size_t bytes) {
  std::vector<char> a(bytes, 1), b(bytes, 2);
  std::vector<double> ms;
  for (int i = 0; i < 21; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    std::memcpy(b.data(), a.data(), bytes);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    a[size_t(i)] = b[bytes - 1 - size_t(i)];
  }
  return Median(ms);
}

bool Wait(const std::atomic<bool>& flag, int seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!flag) {
    if (std::chrono::steady_clock::now() > until) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Idle like a host's event loop: a thread that spins here slows the scan thread's notifications.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return true;
}

// One scan of `sheets` sheets through ZtSane_ on a freshly opened device.
bool ZtSaneRun(ZtSaneSource__* source, int sheets, Run* run) {
  ZtSaneDevice__* device = nullptr;
  if (ZtSane_OpenDevice(source, 0, &device, nullptr, 0) != 0) return false;
  auto* impl = static_cast<ZtSaneDeviceImpl*>(device);
  impl->SetOptionText("mode", "24位彩色");
  impl->SetOptionInt("resolution", 300);
  impl->SetOptionText("paper", "A4");
  impl->SetOptionText("page", "单面");
  impl->SetOptionText("scan-mode", "扫描指定张数");
  impl->SetOptionInt("scan-count", sheets);
  g_pages = 0;
  g_bytes = 0;
  g_finished = false;
  g_arrivals.clear();
  g_arrivals.reserve(size_t(sheets));
  auto start = std::chrono::steady_clock::now();
  bool ok = ZtSane_StartDevice(device, nullptr, OnEvent, nullptr, OnImage, nullptr) == 0 && Wait(g_finished, 600);
  ok = ok && g_pages == sheets;
  run->seconds = std::chrono::duration<double>(g_lastPage - start).count();
  run->bytes = g_bytes;
  std::vector<double> gaps;
  for (size_t i = 1; i < g_arrivals.size(); ++i)
    gaps.push_back(std::chrono::duration<double, std::milli>(g_arrivals[i] - g_arrivals[i - 1]).count());
  run->median_page_ms = Median(gaps);
  run->finish_ms = std::chrono::duration<double, std::milli>(g_finishedAt - g_lastPage).count();
  ZtSane_CloseDevice(device);
  return ok;
}

// One scanimage run of `sheets` sheets into a folder in memory.
bool ScanimageRun(const std::string& work, int sheets, Run* run) {
  const std::string out = work + "/scanimage";
  std::string command = "rm -rf '" + out + "' && mkdir -p '" + out + "'";
  if (std::system(command.c_str()) != 0) return false;
  command = "env SANE_CONFIG_DIR='" + work + "/sane.d' LD_LIBRARY_PATH='" SANE_USER_LIB_DIR "' WEXA_SIM_SHEETS=" +
            std::to_string(sheets) + " WEXA_LOG_DIR='" + work + "/log'";
  // scanimage checks the choices against the texts it is shown: those of the default language.
  command += " LANG=zh_CN.UTF-8 LANGUAGE= LC_ALL=";
  if (*SANE_USER_SCANIMAGE_PRELOAD) command += " LD_PRELOAD='" SANE_USER_SCANIMAGE_PRELOAD "' ASAN_OPTIONS=detect_leaks=0";
  command += std::string(" scanimage -d 'wexasane:") + kDevice +
             "' --mode 24位彩色 --resolution 300 --paper A4 --page 单面 --format=pnm --batch='" + out +
             "/p%d.pnm' --batch-count=" + std::to_string(sheets) + " >/dev/null 2>&1";
  auto start = std::chrono::steady_clock::now();
  int status = std::system(command.c_str());
  (void)status;  // the batch ends with the feeder's status
  run->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run->bytes = 0;
  int files = 0;
  for (int i = 1; i <= sheets; ++i) {
    struct stat st {};
    if (stat((out + "/p" + std::to_string(i) + ".pnm").c_str(), &st) != 0) break;
    run->bytes += uint64_t(st.st_size);
    ++files;
  }
  return files == sheets;
}

// The run of median time among three.
template <typename F>
bool Best(F once, Run* best) {
  std::vector<Run> runs(3);
  for (Run& run : runs)
    if (!once(&run)) return false;
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  *best = runs[1];
  return true;
}

void Print(const char* name, int pages, const Run& whole, const Run& half, int halfPages) {
  const double mb = 1024.0 * 1024.0;
  const double dt = whole.seconds - half.seconds;
  std::printf("%-10s %6d %12llu %9.3f %10.1f %8.1f %14.1f %14.1f\n", name, pages,
              static_cast<unsigned long long>(whole.bytes), whole.seconds, pages * 60.0 / whole.seconds,
              whole.bytes / mb / whole.seconds, dt > 0 ? (pages - halfPages) * 60.0 / dt : 0.0,
              dt > 0 ? (whole.bytes - half.bytes) / mb / dt : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::max(2, std::atoi(argv[1])) : 40;
  const int halfPages = pages / 2;
  char pattern[] = "/dev/shm/sane-user-bench.XXXXXX";
  char fallback[] = "/tmp/sane-user-bench.XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) made = mkdtemp(fallback);
  if (!made) return 1;
  const std::string work = made;
  std::system(("mkdir -p '" + work + "/sane.d' '" + work + "/dll.d' '" + work + "/log' '" + work + "/home'").c_str());
  std::ofstream(work + "/sane.d/dll.conf") << "wexasane\n";
  std::ofstream(work + "/dll.d/wexasane") << "wexasane\n";
  setenv("HOME", (work + "/home").c_str(), 1);
  setenv("WEXA_LOG_DIR", (work + "/log").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("WEXA_SIM_CATALOGUE");
  setenv("WEXA_SIM_SHEETS", "1000", 1);  // the ZtSane_ runs stop by scan count
  QApplication app(argc, argv);

  ZtSaneManagerImpl manager;
  ZtSaneSource__* source = nullptr;
  if (manager.Create(work + "/dll.d", {"x86_64", "Debian"}, SANE_USER_LIB_DIR) != 0 ||
      ZtSane_OpenDefaultSource(&manager, &source) != 0) {
    std::fprintf(stderr, "sane_user_bench: the wexasane backend cannot be opened from %s\n", SANE_USER_LIB_DIR);
    return 1;
  }
  Run zWhole, zHalf, sWhole, sHalf;
  bool ok = Best([&](Run* r) { return ZtSaneRun(source, pages, r); }, &zWhole) &&
            Best([&](Run* r) { return ZtSaneRun(source, halfPages, r); }, &zHalf) &&
            Best([&](Run* r) { return ScanimageRun(work, pages, r); }, &sWhole) &&
            Best([&](Run* r) { return ScanimageRun(work, halfPages, r); }, &sHalf);
  ZtSane_CloseSource(source);
  source = nullptr;
  if (!ok) {
    std::fprintf(stderr, "sane_user_bench: a run did not give all its pages\n");
    return 1;
  }
  std::printf("A4 300 dpi colour, simplex, %d pages (marginal: %d against %d pages)\n", pages, pages, halfPages);
  std::printf("%-10s %6s %12s %9s %10s %8s %14s %14s\n", "path", "pages", "bytes", "seconds", "pages/min", "MB/s",
              "marg pages/min", "marg MB/s");
  Print("ZtSane_", pages, zWhole, zHalf, halfPages);
  Print("scanimage", pages, sWhole, sHalf, halfPages);
  const double zMarg = (zWhole.seconds - zHalf.seconds) / (pages - halfPages);
  const double sMarg = (sWhole.seconds - sHalf.seconds) / (pages - halfPages);
  if (zMarg > 0 && sMarg > 0)
    std::printf("ZtSane_ takes %.1f %% of scanimage's time per page (marginal)\n", 100.0 * zMarg / sMarg);
  // The pipe apart from the progress window: the median gap between pages against memcpy of a page.
  const double pageBytes = double(zWhole.bytes) / pages;
  const double copyMs = MemcpyMs(size_t(pageBytes));
  Run look;
  g_clone = false;
  ZtSane_OpenDefaultSource(&manager, &source);
  const bool lookOk = source && Best([&](Run* r) { return ZtSaneRun(source, pages, r); }, &look);
  if (source) ZtSane_CloseSource(source);
  std::printf("ZtSane_ median per page %.2f ms with the receiver's clone, %.2f ms without; memcpy of a page %.2f ms\n",
              zWhole.median_page_ms, lookOk ? look.median_page_ms : 0.0, copyMs);
  std::printf("rate: %.3f x memcpy with the clone, %.3f x memcpy for the pipe alone (goal >= 0.5)\n",
              copyMs / zWhole.median_page_ms, lookOk ? copyMs / look.median_page_ms : 0.0);
  std::printf("last page to the finished event (the progress window's closing delays): %.0f ms\n",
              zWhole.finish_ms);
  manager.Destroy();
  std::system(("rm -rf '" + work + "'").c_str());
  return 0;
}
