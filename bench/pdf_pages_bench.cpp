// Pages of a PDF of a million pages through libWexaImgFmt beside pdftoppm on the same page, in one
// run: each case opens a fresh reader and loads one page first (facts and pixels), timed from the
// load call; the page process's peak resident memory (VmHWM) is read before the reader closes.
// Goal: any page in at most 2 s, the page process under 256 MiB.
//   pdf_pages_bench [runs] [file.pdf]   (without a file, two balanced trees of 1,000,000 pages are
//                                        generated as the slow tests do; best without sanitizers)
#include <dirent.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ZtImgFmt.h"
#include "bench_clock.h"
#include "pdf_tree.h"

extern char** environ;

namespace {

constexpr double kGoalSeconds = 2.0;
constexpr double kGoalMiB = 256.0;

using bench::Median;
using bench::Now;

// VmHWM in KiB of this process's page process; 0 when there is none.
long PageProcessPeakKiB() {
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  long peak = 0;
  while (dirent* e = readdir(proc)) {
    const long pid = std::strtol(e->d_name, nullptr, 10);
    if (pid <= 0) continue;
    char path[64], line[256];
    std::snprintf(path, sizeof path, "/proc/%ld/status", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) continue;
    bool ours = false, pages = false;
    long hwm = 0;
    while (std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, "Name:", 5) == 0) pages = std::strstr(line, "wexa-pdf-pages") != nullptr;
      if (std::strncmp(line, "PPid:", 5) == 0) ours = std::strtol(line + 5, nullptr, 10) == getpid();
      if (std::strncmp(line, "VmHWM:", 6) == 0) hwm = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(f);
    if (ours && pages) peak = std::max(peak, hwm);
  }
  closedir(proc);
  return peak;
}

struct Sample {
  double seconds = 0;
  double mib = 0;
  ZtResult failure = ZTBASE_ERR_OK;  // of our first page that failed
};

// A fresh reader, then `pages` loaded in turn; the time of the slowest load.
Sample Ours(const std::string& path, const std::vector<ZtUInt>& pages) {
  ZtImgFmtReader__* reader = nullptr;
  if (ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader) != ZTBASE_ERR_OK) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    std::exit(1);
  }
  Sample s;
  for (ZtUInt page : pages) {
    ZtImage image = nullptr;
    const double t0 = Now();
    const ZtResult r = ZtImgFmt_LoadImageFromReader(reader, page, nullptr, 0, 1, &image);
    s.seconds = std::max(s.seconds, Now() - t0);
    if (r != ZTBASE_ERR_OK && s.failure == ZTBASE_ERR_OK) s.failure = r;
    if (image) ZtBase_DestroyImage(image);
  }
  s.mib = PageProcessPeakKiB() / 1024.0;
  ZtImgFmt_CloseImageReader(reader);
  return s;
}

// pdftoppm on one page (1-based), at the 300 dpi the page process renders at, within the page
// process's own bounds (4 GiB of address space; 60 s): on a tree that makes poppler parse a
// dictionary a page, it would take many gigabytes of a machine others share.
Sample Peer(const std::string& path, ZtUInt page, const std::string& out, bool* failed) {
  const std::string number = std::to_string(page + 1);
  const std::string command = "ulimit -v 4194304; ulimit -t 60; exec pdftoppm -r 300 -f " + number + " -l " + number + " '" +
                              path + "' '" + out + "' 2>/dev/null";
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  const double t0 = Now();
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    std::fprintf(stderr, "cannot start pdftoppm\n");
    std::exit(1);
  }
  int status = 0;
  struct rusage usage = {};
  wait4(pid, &status, 0, &usage);
  Sample s{Now() - t0, usage.ru_maxrss / 1024.0};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) *failed = true;
  return s;
}

struct Case {
  std::string name;
  std::vector<ZtUInt> pages;
};

bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return (f && std::fclose(f) == 0) && ok;
}

// Every case on one document; false when a goal is missed.
bool RunDocument(const std::string& path, const std::string& dir, int runs) {
  ZtUInt count = 0;
  ZtImgFmtReader__* reader = nullptr;
  if (ZtImgFmt_OpenImageReader(path.c_str(), 0, &reader) != ZTBASE_ERR_OK) return false;
  ZtImgFmt_GetImagePageCount(reader, &count);
  ZtImgFmt_CloseImageReader(reader);
  std::printf("%s: %u pages, %d runs\n", path.c_str(), count, runs);
  std::srand(20261218);
  std::vector<Case> cases = {{"last page first", {count - 1}},
                             {"random page first", {static_cast<ZtUInt>(std::rand() % count)}},
                             {"middle page first", {count / 2}}};
  Case walk{"last, then 8 random", {count - 1}};
  for (int i = 0; i < 8; ++i) walk.pages.push_back(static_cast<ZtUInt>(std::rand() % count));
  cases.push_back(walk);
  const std::string out = dir + "/peer";
  bool met = true;
  for (const Case& c : cases) {
    std::vector<double> ot, om, pt, pm;
    bool peerFailed = false;
    ZtResult failure = ZTBASE_ERR_OK;
    for (int i = 0; i < runs; ++i) {
      const Sample o = Ours(path, c.pages);
      ot.push_back(o.seconds);
      if (o.failure != ZTBASE_ERR_OK) failure = o.failure;
      om.push_back(o.mib);
      // The peer on the case's first page only: each of its runs starts from nothing.
      const Sample p = Peer(path, c.pages[0], out, &peerFailed);
      pt.push_back(p.seconds);
      pm.push_back(p.mib);
    }
    const bool ok = failure == ZTBASE_ERR_OK && Median(ot) <= kGoalSeconds &&
                    *std::max_element(om.begin(), om.end()) < kGoalMiB;
    met = met && ok;
    char failed[32] = "";
    if (failure != ZTBASE_ERR_OK) std::snprintf(failed, sizeof failed, " (a page answered %u)", failure);
    std::printf("  %-20s ours %5.2f s%s (slowest page), page process %6.1f MiB peak | pdftoppm page %u: %5.2f s, %7.1f MiB%s%s\n",
                c.name.c_str(), Median(ot), failed, *std::max_element(om.begin(), om.end()), c.pages[0] + 1, Median(pt),
                *std::max_element(pm.begin(), pm.end()), peerFailed ? " (failed within 4 GiB / 60 s)" : "",
                ok ? "" : "   (goal: 2 s, 256 MiB)");
    std::fflush(stdout);
  }
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  char dir[] = "/tmp/pdf_pages_bench.XXXXXX";
  if (!mkdtemp(dir)) return 1;
  std::printf("Each case: a fresh reader loads its pages (facts and pixels); median of the slowest load, the page\n"
              "process's VmHWM; pdftoppm -r 300 on the case's first page in the same run, alternating.\n");
  bool met = true;
  if (argc > 2) {
    met = RunDocument(argv[2], dir, runs);
  } else {
    // As the tests write it: plain pages, then pages that share one resource dictionary.
    for (bool shared : {false, true}) {
      const std::string path = std::string(dir) + (shared ? "/million-shared.pdf" : "/million.pdf");
      if (!WriteFile(path, imgtest::PageTreePdf(1000000, 64, shared).Bytes())) return 1;
      met = RunDocument(path, dir, runs) && met;
      std::remove(path.c_str());
    }
  }
  std::printf("goal %s\n", met ? "met" : "not met");
  std::system((std::string("rm -rf ") + dir).c_str());
  return met ? 0 : 1;
}
