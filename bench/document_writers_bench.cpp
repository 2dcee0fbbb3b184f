// Long exports through libWexaImgFmt's writers beside the peers, each run a process of its own so that
// its peak memory (the kernel's ru_maxrss) is its own: unedited A4 300 dpi colour JPEG pages into one
// PDF (ZtImgFmt_SavePageToWriter) beside img2pdf, and into one LZW TIFF beside ImageMagick's LZW with
// predictor 2 (a page a command, joined by tiffcp, which copies the strips as they are). Runs
// alternate (ours first, then the peer first), and the medians are printed.
//
//   document_writers_bench [--pages 40,200,1000] [--tiff-pages 40] [--rounds 5] [--dir FOLDER]
// Run it on two cores: taskset -c 2,3 document_writers_bench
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

#include "ZtImgFmt.h"
#include "bench_pages.h"
#include "comma_list.h"

namespace {

// Distinct pages made; longer documents repeat them.
constexpr int kDistinctPages = 8;

long long FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::vector<std::string> ReadList(const char* listFile) {
  std::vector<std::string> pages;
  std::ifstream in(listFile);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) pages.push_back(line);
  return pages;
}

// Child mode: every listed page into one file through the image writer, PDF pages from the reader
// (their JPEG data as it is), TIFF pages loaded and added with LZW.
int WriteDocument(const char* out, const char* listFile, bool pdf) {
  const std::vector<std::string> pages = ReadList(listFile);
  const auto start = std::chrono::steady_clock::now();
  ZtImgFmtWriter__* writer = nullptr;
  if (ZtImgFmt_OpenImageWriter(out, 0, &writer) != 0) return 2;
  const ZtImgFmtSaveInfo save{80, ZTIMGFMT_TIFF_LZW, 80};
  for (const std::string& page : pages) {
    ZtImgFmtReader__* reader = nullptr;
    if (ZtImgFmt_OpenImageReader(page.c_str(), 0, &reader) != 0) return 3;
    ZtResult r = 0;
    if (pdf) {
      r = ZtImgFmt_SavePageToWriter(writer, reader, 0, &save);
    } else {
      ZtImage image = nullptr;
      r = ZtImgFmt_LoadImageFromReader(reader, 0, nullptr, 0, 1, &image);
      if (r == 0) r = ZtImgFmt_SaveImageToWriter(writer, image, &save);
      if (image) ZtBase_DestroyImage(image);
    }
    ZtImgFmt_CloseImageReader(reader);
    if (r != 0) return 4;
  }
  const auto added = std::chrono::steady_clock::now();
  const ZtResult closed = ZtImgFmt_CloseImageWriter(writer);
  // With BENCH_VERBOSE set: how the time divides between the adds and the close.
  std::fprintf(stderr, "adds %.3f s, close %.3f s\n", std::chrono::duration<double>(added - start).count(),
               std::chrono::duration<double>(std::chrono::steady_clock::now() - added).count());
  return closed == 0 ? 0 : 5;
}

struct Run {
  double seconds = 0;
  long maxRssKb = 0;
  int status = -1;
};

// Runs argv as a child process and measures it.
Run Measure(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::getenv("BENCH_VERBOSE")) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.maxRssKb = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return run;
}

template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? T() : v[v.size() / 2];
}

struct Series {
  std::vector<double> seconds;
  std::vector<long> rss;
  long long bytes = 0;
  bool failed = false;
  void Add(const Run& r, const std::string& out) {
    if (r.status != 0) failed = true;
    seconds.push_back(r.seconds);
    rss.push_back(r.maxRssKb);
    bytes = FileSize(out);
  }
};

// Ours and the peer, alternating, `rounds` times each.
void Compare(const char* what, int pages, int rounds, const std::vector<std::string>& ours,
             const std::vector<std::string>& peer, const std::string& ourOut, const std::string& peerOut,
             long long pageBytes) {
  Series a, b;
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < 2; ++k) {
      const bool oursNow = (r % 2 == 0) == (k == 0);
      std::remove(ourOut.c_str());
      std::remove(peerOut.c_str());
      if (oursNow) a.Add(Measure(ours), ourOut);
      else b.Add(Measure(peer), peerOut);
    }
  }
  const double sa = Median(a.seconds), sb = Median(b.seconds);
  std::printf("%s, %d pages (%.1f MB of JPEG), median of %d alternating runs:\n", what, pages, pageBytes / 1e6, rounds);
  std::printf("  ours %7.1f pages/s  peak %6.1f MB  file %8.1f MB (%.3f x the JPEGs)%s\n", pages / sa,
              Median(a.rss) / 1024.0, a.bytes / 1e6, double(a.bytes) / pageBytes, a.failed ? "  FAILED" : "");
  std::printf("  peer %7.1f pages/s  peak %6.1f MB  file %8.1f MB (%.3f x the JPEGs)%s\n", pages / sb,
              Median(b.rss) / 1024.0, b.bytes / 1e6, double(b.bytes) / pageBytes, b.failed ? "  FAILED" : "");
  std::printf("  ours/peer: %.2f x the pages a second, %.3f x the size\n", sb / sa, double(a.bytes) / b.bytes);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && (std::strcmp(argv[1], "--write-pdf") == 0 || std::strcmp(argv[1], "--write-tiff") == 0))
    return WriteDocument(argv[2], argv[3], std::strcmp(argv[1], "--write-pdf") == 0);
  std::vector<int> sizes = {40, 200, 1000};
  int tiffPages = 40, rounds = 5;
  std::string dir;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--pages") {
      sizes.clear();
      for (const std::string& s : bench_args::Split(argv[i + 1])) sizes.push_back(std::atoi(s.c_str()));
    } else if (opt == "--tiff-pages") {
      tiffPages = std::atoi(argv[i + 1]);
    } else if (opt == "--rounds") {
      rounds = std::max(1, std::atoi(argv[i + 1]));
    } else if (opt == "--dir") {
      dir = argv[i + 1];
    }
  }
  if (dir.empty()) {
    char pattern[] = "/var/tmp/docwriters.XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    dir = pattern;
  }
  const std::string self = "/proc/self/exe";
  char exe[4096];
  const ssize_t n = readlink(self.c_str(), exe, sizeof exe - 1);
  if (n <= 0) return 1;
  exe[n] = '\0';

  std::vector<std::string> distinct;
  for (int i = 0; i < kDistinctPages; ++i) {
    distinct.push_back(dir + "/distinct" + std::to_string(i) + ".jpg");
    if (FileSize(distinct.back()) <= 0 && !bench_pages::WritePage(distinct.back(), 12345u + 7919u * i, static_cast<std::uint32_t>(i))) return 1;
  }
  const int most = std::max(tiffPages, *std::max_element(sizes.begin(), sizes.end()));
  std::vector<std::string> pages;
  for (int i = 0; i < most; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "/page%04d.jpg", i);
    pages.push_back(dir + name);
    if (FileSize(pages.back()) <= 0) {
      std::ifstream in(distinct[i % kDistinctPages], std::ios::binary);
      std::ofstream out(pages.back(), std::ios::binary);
      out << in.rdbuf();
    }
  }
  std::printf("A4 300 dpi colour JPEG pages of %.2f MB on average; %ld cores online\n",
              FileSize(distinct[0]) / 1e6, sysconf(_SC_NPROCESSORS_ONLN));

  auto listOf = [&](int count, long long* bytes) {
    const std::string list = dir + "/list" + std::to_string(count) + ".txt";
    std::ofstream out(list);
    *bytes = 0;
    for (int i = 0; i < count; ++i) {
      out << pages[i] << "\n";
      *bytes += FileSize(pages[i]);
    }
    return list;
  };
  for (int count : sizes) {
    long long bytes = 0;
    const std::string list = listOf(count, &bytes);
    const std::string ours = dir + "/ours.pdf", peer = dir + "/img2pdf.pdf";
    std::vector<std::string> peerArgs = {"img2pdf"};
    peerArgs.insert(peerArgs.end(), pages.begin(), pages.begin() + count);
    peerArgs.insert(peerArgs.end(), {"-o", peer});
    Compare("PDF of unedited JPEG pages (peer img2pdf)", count, rounds, {exe, "--write-pdf", ours, list}, peerArgs,
            ours, peer, bytes);
  }
  if (tiffPages > 0) {
    long long bytes = 0;
    const std::string list = listOf(tiffPages, &bytes);
    const std::string ours = dir + "/ours.tif", peer = dir + "/magick.tif";
    // ImageMagick holds every page of one command in its pixel cache, which its resource policy caps
    // (1 GiB of disk: about 18 of these pages): each page is its own command, tiffcp joins them.
    const std::string pieces = dir + "/magick-pages";
    std::string script = "rm -rf '" + pieces + "' && mkdir '" + pieces + "' && i=0 && while read -r page; do "
                         "i=$((i+1)); convert-im6.q16 \"$page\" -compress LZW -define tiff:predictor=2 \"" +
                         pieces + "/$(printf %05d $i).tif\" || exit 1; done < '" + list + "' && tiffcp '" + pieces +
                         "'/*.tif '" + peer + "'";
    const std::vector<std::string> peerArgs = {"sh", "-c", script};
    Compare("Multi-page LZW TIFF (peer ImageMagick, LZW with predictor 2)", tiffPages, rounds,
            {exe, "--write-tiff", ours, list}, peerArgs, ours, peer, bytes);
  }
  return 0;
}
