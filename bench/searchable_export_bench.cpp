// The searchable export as the export worker makes it: JPEG pages handed to libWexaImgProc's OCR
// manager (their data kept as it is) and written as one PDF or OFD, beside tesseract's `tesseract
// PAGE OUT pdf` (one process per core, OMP_THREAD_LIMIT=1) on the same cores and img2pdf's
// image-only PDF and `zip -0` of the same JPEGs for the sizes. Every run is a process of its own
// (its peak memory is the kernel's ru_maxrss); ours and tesseract alternate, medians are printed.
// Our times are printed as they were and, for a machine that other work shares, less the time our
// threads stood ready while other programs held their cores (the kernel's schedstat).
//
//   searchable_export_bench LIST_FILE [--pages N] [--rounds R] [--peer-pages N] [--dir FOLDER]
// LIST_FILE names one JPEG page a line (pages beyond its length repeat it). Run on two cores:
// taskset -c 2,3 searchable_export_bench pages.txt
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ZtImgProc.h"
#include "bench_pages.h"

namespace {

using Clock = std::chrono::steady_clock;

long long FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::vector<std::string> ReadList(const std::string& listFile) {
  std::vector<std::string> pages;
  std::ifstream in(listFile);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) pages.push_back(line);
  return pages;
}

// Seconds that the process's threads (those alive now) spent ready to run while their cores ran
// other programs: the second field of each thread's schedstat (nanoseconds), summed. On a machine
// that other work shares, this is what the wall time holds beyond the export's own time.
double CoreWaitSeconds() {
  double seconds = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  while (const dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream stat(std::string("/proc/self/task/") + task->d_name + "/schedstat");
    unsigned long long running = 0, waiting = 0;
    if (stat >> running >> waiting) seconds += waiting / 1e9;
  }
  closedir(tasks);
  return seconds;
}

// Child mode: the listed pages through one manager into `out`; prints the resident memory before the
// manager was made and after it was destroyed (KiB).
int Export(const char* out, const char* listFile, bool settle) {
  const std::vector<std::string> pages = ReadList(listFile);
  const long before = bench_pages::RssKiB();
  ZtImgProcOCRMgr__* manager = nullptr;
  if (ZtImgProc_CreateOCRMgr(1, &manager) != 0) return 2;
  for (const std::string& page : pages)
    if (ZtImgProc_AddJpegFileToImageOCRList(manager, page.c_str()) != 0) return 3;
  const ZtResult written = ZtImgProc_ImageListOCRToFile(manager, 0, out, 0, 0);
  // The workers are still there (idle) until the manager goes.
  std::fprintf(stderr, "wait %.3f\n", CoreWaitSeconds());
  ZtImgProc_DestroyOCRMgr(manager);
  const long after = bench_pages::RssKiB();
  // A page buffer the pixel pool keeps goes back to the system two seconds after its last use: what
  // a program holds once the export is over is read after that (in a run of its own, untimed).
  if (settle) sleep(3);
  std::fprintf(stderr, "rss %ld %ld %ld\n", before, after, bench_pages::RssKiB());
  // What stays: the anonymous memory (the heap) apart from the pages of the libraries' files.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("RssAnon:", 0) == 0 || line.rfind("RssFile:", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
  return written == 0 ? 0 : 4;
}

struct Run {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of the process
  long maxRssKb = 0;
  bool ok = false;
  long rssBefore = 0, rssAfter = 0, rssSettled = 0;
  double coreWait = 0;  // seconds its threads waited for cores that other programs held
};

pid_t Spawn(const std::vector<std::string>& args, int cpu, const std::string& errFile) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (cpu >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  std::freopen("/dev/null", "w", stdout);
  std::freopen(errFile.empty() ? "/dev/null" : errFile.c_str(), "w", stderr);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Our export of the list, on the cores of this process (or on `cpu` alone).
Run Ours(const std::string& exe, const std::string& out, const std::string& list, const std::string& dir, int cpu,
         bool settle = false) {
  Run run;
  const std::string err = dir + "/ours.err";
  const auto start = Clock::now();
  const pid_t pid = Spawn({exe, settle ? "--export-settle" : "--export", out, list}, cpu, err);
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec / 1e6;
  run.maxRssKb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(err);
  std::string word;
  while (in >> word)
    if (word == "rss") in >> run.rssBefore >> run.rssAfter >> run.rssSettled;
    else if (word == "wait") in >> run.coreWait;
  return run;
}

// tesseract on every page, one process per core of this process at a time.
Run Tesseract(const std::vector<std::string>& pages, const std::string& dir, long long* bytes) {
  cpu_set_t set;
  sched_getaffinity(0, sizeof set, &set);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  setenv("OMP_THREAD_LIMIT", "1", 1);
  Run run;
  run.ok = true;
  std::vector<pid_t> running(cpus.size(), 0);
  std::size_t next = 0, done = 0;
  const auto start = Clock::now();
  while (done < pages.size()) {
    for (std::size_t k = 0; k < cpus.size(); ++k) {
      if (running[k] == 0 && next < pages.size()) {
        running[k] = Spawn({"tesseract", pages[next], dir + "/tess" + std::to_string(next), "pdf"}, cpus[k], "");
        ++next;
      }
    }
    int status = 0;
    struct rusage usage;
    const pid_t ended = wait4(-1, &status, 0, &usage);
    for (pid_t& p : running)
      if (p == ended) p = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.ok = false;
    run.maxRssKb = std::max(run.maxRssKb, usage.ru_maxrss);
    ++done;
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  *bytes = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) *bytes += FileSize(dir + "/tess" + std::to_string(i) + ".pdf");
  return run;
}

template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T() : v[v.size() / 2];
}

int Plain(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args, -1, "");
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--export") == 0) return Export(argv[2], argv[3], false);
  if (argc == 4 && std::strcmp(argv[1], "--export-settle") == 0) return Export(argv[2], argv[3], true);
  if (argc < 2) {
    std::fprintf(stderr, "usage: searchable_export_bench LIST_FILE [--pages N] [--rounds R] [--peer-pages N] [--dir D]\n");
    return 1;
  }
  int pages = 30, rounds = 3, peerPages = -1;
  std::string dir;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--pages") pages = std::atoi(argv[i + 1]);
    else if (opt == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    else if (opt == "--peer-pages") peerPages = std::atoi(argv[i + 1]);
    else if (opt == "--dir") dir = argv[i + 1];
  }
  if (peerPages < 0) peerPages = pages;
  if (dir.empty()) {
    char pattern[] = "/var/tmp/searchable.XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    dir = pattern;
  }
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return 1;
  exe[n] = '\0';
  const std::vector<std::string> source = ReadList(argv[1]);
  if (source.empty()) return 1;
  std::vector<std::string> list;
  long long jpegBytes = 0;
  for (int i = 0; i < pages; ++i) {
    list.push_back(source[i % source.size()]);
    jpegBytes += FileSize(list.back());
  }
  const std::string listFile = dir + "/list.txt";
  {
    std::ofstream out(listFile);
    for (const std::string& p : list) out << p << "\n";
  }
  cpu_set_t set;
  sched_getaffinity(0, sizeof set, &set);
  std::printf("%d pages (%zu distinct, %.1f MB of JPEG) on %d cores\n", pages, std::min<std::size_t>(source.size(), pages),
              jpegBytes / 1e6, CPU_COUNT(&set));

  // Sizes: img2pdf's image-only PDF and the JPEGs zipped, beside our PDF and OFD.
  std::vector<std::string> img2pdf = {"img2pdf"};
  img2pdf.insert(img2pdf.end(), list.begin(), list.end());
  img2pdf.insert(img2pdf.end(), {"-o", dir + "/img2pdf.pdf"});
  Plain(img2pdf);
  std::vector<std::string> zip = {"zip", "-q", "-0", "-j", dir + "/pages.zip"};
  std::remove((dir + "/pages.zip").c_str());
  // zip stores a repeated file name once: link every page under a name of its own.
  for (int i = 0; i < pages; ++i) {
    const std::string link = dir + "/zip" + std::to_string(i) + ".jpg";
    std::remove(link.c_str());
    if (symlink(list[i].c_str(), link.c_str()) == 0) zip.push_back(link);
  }
  Plain(zip);

  const std::string ours = dir + "/ours.pdf", oursOfd = dir + "/ours.ofd";
  // The engine's time for a page on one core: each distinct page once, on each core of the set in
  // turn (one of them may be busier with other work than the other).
  const std::string shortList = dir + "/short.txt";
  const int shortPages = static_cast<int>(std::min<std::size_t>(pages, source.size()));
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  {
    std::ofstream out(shortList);
    for (int i = 0; i < shortPages; ++i) out << list[i] << "\n";
  }
  std::vector<double> ourSeconds, ourCpu, tessSeconds, oneCore, oneCoreCpu;
  // The same less the time the threads waited for a core held by other programs: what the export
  // takes on cores of its own (the waits of threads that ran side by side shared over the cores).
  std::vector<double> ourOwn, oneCoreOwn;
  std::vector<long> ourRss;
  Run last;
  long long tessBytes = 0;
  const std::vector<std::string> peerList(list.begin(), list.begin() + std::min(peerPages, pages));
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < 2; ++k) {
      if ((r % 2 == 0) == (k == 0)) {
        last = Ours(exe, ours, listFile, dir, -1);
        if (!last.ok) std::printf("  our export FAILED\n");
        ourSeconds.push_back(last.seconds);
        ourOwn.push_back(last.seconds - last.coreWait / CPU_COUNT(&set));
        ourCpu.push_back(last.cpuSeconds / pages);
        ourRss.push_back(last.maxRssKb);
      } else if (!peerList.empty()) {
        const Run t = Tesseract(peerList, dir, &tessBytes);
        if (!t.ok) std::printf("  tesseract FAILED\n");
        tessSeconds.push_back(t.seconds);
      }
    }
    for (int core : cores) {
      const Run one = Ours(exe, dir + "/one.pdf", shortList, dir, core);
      oneCore.push_back(one.seconds / shortPages);
      oneCoreOwn.push_back((one.seconds - one.coreWait) / shortPages);
      oneCoreCpu.push_back(one.cpuSeconds / shortPages);
    }
  }
  const Run ofd = Ours(exe, oursOfd, listFile, dir, -1);
  const Run settled = Ours(exe, ours, listFile, dir, -1, true);
  const double ourRate = pages / Median(ourSeconds);
  std::printf("ours: %.2f pages/s (median of %d), peak %.1f MB, resident %.1f MB before and %.1f MB after the manager, "
              "%.1f MB three seconds later\n",
              ourRate, rounds, Median(ourRss) / 1024.0, last.rssBefore / 1024.0, last.rssAfter / 1024.0,
              settled.rssSettled / 1024.0);
  std::printf("  one page on one core (the engine and the page's writing): %.3f s; %d cores: bound %.2f pages/s\n",
              Median(oneCore), CPU_COUNT(&set), CPU_COUNT(&set) / (1.3 * Median(oneCore)));
  std::printf("  on cores of their own (less the waits for cores that other programs held): ours %.2f pages/s, "
              "one page on one core %.3f s, bound %.2f pages/s\n",
              pages / Median(ourOwn), Median(oneCoreOwn), CPU_COUNT(&set) / (1.3 * Median(oneCoreOwn)));
  std::printf("  CPU time a page: %.3f s on %d cores, %.3f s on one (%.2f x)\n", Median(ourCpu), CPU_COUNT(&set),
              Median(oneCoreCpu), Median(ourCpu) / Median(oneCoreCpu));
  if (!tessSeconds.empty()) {
    const double tessRate = peerList.size() / Median(tessSeconds);
    std::printf("tesseract ... pdf, one process a core: %.3f pages/s (%zu pages); ours %.2f x\n", tessRate,
                peerList.size(), ourRate / tessRate);
    std::printf("  tesseract's PDFs: %.1f MB, %.3f x the JPEGs\n", tessBytes / 1e6,
                double(tessBytes) / (peerList.size() * double(jpegBytes) / pages));
  }
  const long long img = FileSize(dir + "/img2pdf.pdf"), ourBytes = FileSize(ours), zipBytes = FileSize(dir + "/pages.zip");
  std::printf("sizes: img2pdf %.2f MB, ours PDF %.2f MB (%.4f x img2pdf, text layer %.1f KB a page)\n", img / 1e6,
              ourBytes / 1e6, double(ourBytes) / img, (ourBytes - img) / 1024.0 / pages);
  std::printf("       zip -0 of the JPEGs %.2f MB, ours OFD %.2f MB (%.4f x, %.1f s, peak %.1f MB)%s\n", zipBytes / 1e6,
              FileSize(oursOfd) / 1e6, double(FileSize(oursOfd)) / zipBytes, ofd.seconds, ofd.maxRssKb / 1024.0,
              ofd.ok ? "" : " FAILED");
  return 0;
}
