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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <QApplication>

#include "ZtSaneImpl.h"

namespace {

const char kDevice[] = "WexaScan WS-7160";
std::atomic<int> g_pages{0};
std::atomic<uint64_t> g_bytes{0};
std::atomic<bool> g_finished{false};
std::chrono::steady_clock::time_point g_lastPage;

void OnEvent(ZtSaneDevice__*, ZtUInt event, ZtPointer) {
  if (event == ZTSANE_EVENT_SCANFINISH) g_finished = true;
}

// A receiver keeps each page: it clones it, as the scan application does before saving it.
ZtUInt OnImage(ZtSaneDevice__*, ZtImage image, ZtUInt, ZtPointer) {
  ZtImage copy = nullptr;
  if (ZtBase_CloneImage(image, 0, 0, &copy) == 0) ZtBase_DestroyImage(copy);
  ZtImageInfo info{};
  ZtBase_GetImageInfo(image, &info);
  g_bytes += uint64_t(info.widthStep) * info.height;
  g_lastPage = std::chrono::steady_clock::now();
  ++g_pages;
  return 0;
}

struct Run {
  double seconds = 0;
  uint64_t bytes = 0;
};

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
  auto start = std::chrono::steady_clock::now();
  bool ok = ZtSane_StartDevice(device, nullptr, OnEvent, nullptr, OnImage, nullptr) == 0 && Wait(g_finished, 600);
  ok = ok && g_pages == sheets;
  run->seconds = std::chrono::duration<double>(g_lastPage - start).count();
  run->bytes = g_bytes;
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

template <typename F>
bool Best(F once, Run* best) {
  for (int i = 0; i < 3; ++i) {
    Run run;
    if (!once(&run)) return false;
    if (i == 0 || run.seconds < best->seconds) *best = run;
  }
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
  manager.Destroy();
  std::system(("rm -rf '" + work + "'").c_str());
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
  return 0;
}
