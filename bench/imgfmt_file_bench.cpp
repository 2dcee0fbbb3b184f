// libWexaImgFmt's loads and saves of an A4 300 dpi page beside the programs that do the same work
// (djpeg/cjpeg, tifftopnm/tiffcp, pngtopnm/pnmtopng, ImageMagick's own convert), in one run:
// paired runs, medians and ratios; every peer under a time bound. Also the start-up cost of a
// program linking the library against one linking only libjpeg, libpng and libtiff, and the
// page walks of a 20,000-page TIFF and a 100,000-frame GIF.
//   imgfmt_file_bench [runs]          (build with -DWEXA_BENCH=ON, best without sanitizers)
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ZtImgFmt.h"
#include "bench_clock.h"

// Draws a synthetic scan in memory, saves it through the library in several formats into a
// temporary directory, and uses those files as input for both sides of each comparison. Compare
// times a Load or Save inside this process against a shell command run by RunPeer, and prints the
// medians and their ratio. A failing Load, Save or peer exits the process, so no figure comes from
// work that was not done. Start-up cost and page walks follow, with probe programs found beside
// this one and with a TIFF and a GIF built byte by byte. g_runs sets the number of rounds
// throughout, so main sets it first.
extern char** environ;

namespace {

constexpr ZtUInt kWidth = 2480, kHeight = 3508;  // A4 at 300 dpi
constexpr double kPeerTimeoutSeconds = 60;
constexpr double kGoal = 1.3;

using bench::Median;
using bench::Now;

// Runs a command line through the shell (for its redirections) and waits at most the bound; a
// peer that hangs ends the benchmark with a message instead of hanging it.
double RunPeer(const std::string& command) {
  // The time returned includes the start of the shell and of the program, not just the image work.
  // The environment is passed on, so peers are found on the caller's PATH.
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  const double start = Now();
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    std::fprintf(stderr, "cannot start: %s\n", command.c_str());
    std::exit(1);
  }
  for (;;) {
    int status = 0;
    // Polled without blocking, because a blocking wait could not enforce the time bound. The sleep
    // between polls adds a fraction of a millisecond to the measured time, which matters only for
    // very short commands.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // A program that is not installed ends here too: the shell then exits with 127, which must
      // not pass as a very fast run.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "peer failed (status %d): %s\n", status, command.c_str());
        std::exit(1);
      }
      return Now() - start;
    }
    if (Now() - start > kPeerTimeoutSeconds) {
      kill(pid, SIGKILL);
      // Reaps the killed shell before the exit.
      waitpid(pid, &status, 0);
      std::fprintf(stderr, "peer took more than %.0f s, benchmark ended: %s\n", kPeerTimeoutSeconds, command.c_str());
      std::exit(1);
    }
    usleep(200);
  }
}

// A scan-like page: paper with grain, lines of "text" strokes and a photograph.
ZtImage MakeScan(ZtUInt type) {
  // The page is drawn in RGB whatever type is asked for, so the colour and the binary page show
  // the same scene. The caller owns the image returned.
  ZtImage rgb = nullptr;
  ZtBase_CreateImage(kWidth, kHeight, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &rgb);
  ZtBase_SetImageDpi(rgb, 300, 300);
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(rgb, &info);
  ZtBase_GetImageData(rgb, &data);
  // The fixed seed gives the same grain on each run, so file sizes and timings stay comparable
  // between runs.
  std::uint32_t s = 12345;
  for (ZtUInt y = 0; y < kHeight; ++y) {
    // Rows are reached through widthStep, not 3 * kWidth, so padding at the end of a row would do
    // no harm.
    ZtByte* row = data + static_cast<std::size_t>(y) * info.widthStep;
    for (ZtUInt x = 0; x < kWidth; ++x) {
      s = s * 1664525u + 1013904223u;
      int r = 246, g = 244, b = 238;
      // The top byte modulo 7, less 3, gives grain from -3 to 3.
      const int grain = static_cast<int>((s >> 24) % 7) - 3;
      const bool textLine = y > 300 && y < 2200 && (y % 60) < 28 && x > 250 && x < 2230;
      // Each block of 60 rows has ink in its first 28. Strokes are 9 pixels wide in every 33 and
      // shift left by 3 pixels every 5 rows; the last 90 pixels of every 630 stay blank, like a
      // gap between words.
      if (textLine && ((x / 3 + y / 5) % 11 < 3) && ((x / 90) % 7 != 6)) r = g = b = 35;
      if (y >= 2400 && y < 3200 && x >= 400 && x < 2080) {
        // Red runs from 41 at x = 400 to 213 at x = 2079 and green from 0 to 254 down the area,
        // while blue wraps every 256 pixels along x + y.
        r = static_cast<int>(x * 255 / kWidth);
        g = static_cast<int>((y - 2400) * 255 / 800);
        b = static_cast<int>((x + y) % 256);
      }
      ZtByte* p = row + 3 * static_cast<std::size_t>(x);
      p[0] = static_cast<ZtByte>(std::min(255, std::max(0, r + grain)));
      p[1] = static_cast<ZtByte>(std::min(255, std::max(0, g + grain)));
      p[2] = static_cast<ZtByte>(std::min(255, std::max(0, b + grain)));
    }
  }
  if (type == ZTBASE_IMGTYPE_RGB) return rgb;
  ZtImage converted = nullptr;
  ZtBase_CloneImage(rgb, type, ZTBASE_IMGORIGIN_TOP, &converted);
  ZtBase_DestroyImage(rgb);
  return converted;
}

struct Row {
  std::string name;
  double ours = 0, peer = 0;
  std::string peerName;
};
std::vector<Row> g_rows;
int g_runs = 7;

// Paired runs, ours first then the peer's, alternating; medians of each.
void Compare(const std::string& name, const std::function<void()>& ours, const std::string& peerName,
             const std::string& peer) {
  std::vector<double> a, b;
  ours();  // warm the page cache and the code once
  RunPeer(peer);
  // Alternating the two sides spreads a change in machine load over both, instead of letting it
  // fall on one.
  for (int i = 0; i < g_runs; ++i) {
    const double t0 = Now();
    ours();
    a.push_back(Now() - t0);
    b.push_back(RunPeer(peer));
  }
  g_rows.push_back(Row{name, Median(a), Median(b), peerName});
  // 12 ms against 10 ms prints 1.20 and no remark; 14 ms against 10 ms prints 1.40 with the goal.
  // The remark spells out 1.3 itself, so it has to be changed together with kGoal.
  std::printf("%-28s ours %8.1f ms   %-22s %8.1f ms   ratio %.2f%s\n", name.c_str(), Median(a) * 1e3,
              peerName.c_str(), Median(b) * 1e3, Median(a) / Median(b), Median(a) / Median(b) <= kGoal ? "" : "  (goal 1.3)");
  std::fflush(stdout);
}

void Load(const std::string& path) {
  ZtImage image = nullptr;
  if (ZtImgFmt_LoadImage(path.c_str(), 0, nullptr, 0, 1, &image) != 0) {
    std::fprintf(stderr, "load failed: %s\n", path.c_str());
    std::exit(1);
  }
  ZtBase_DestroyImage(image);
}

// The calls for PPM, JPEG and PNG differ only in the path, so the format follows from its
// extension; compression is given a value other than 0 just for TIFF.
void Save(ZtImage image, const std::string& path, ZtUInt compression) {
  const ZtImgFmtSaveInfo info = {80, compression, 80};
  if (ZtImgFmt_SaveImage(image, 0, &info, path.c_str()) != 0) {
    std::fprintf(stderr, "save failed: %s\n", path.c_str());
    std::exit(1);
  }
}

// ImageMagick's own convert: a program of that name earlier on PATH may be a wrapper.
std::string ImageMagickConvert() {
  char real[PATH_MAX];
  if (realpath("/usr/bin/convert", real)) return real;
  return "/usr/bin/convert";
}

// "build/imgfmt_file_bench" gives "build/" + name. Without a slash in self, as when the shell
// found the program on PATH, the name is looked for in the current directory.
std::string ProgramBeside(const char* self, const char* name) {
  std::string path = self;
  const std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1)) + name;
}

void StartUp(const char* self) {
  const std::string withLibrary = ProgramBeside(self, "imgfmt_startup_probe");
  const std::string codecsOnly = ProgramBeside(self, "codec_startup_probe");
  std::vector<double> a, b, t;
  // Five times the usual rounds, 35 by default, because such short runs scatter more.
  for (int i = 0; i < 5 * g_runs; ++i) {
    a.push_back(RunPeer(withLibrary));
    b.push_back(RunPeer(codecsOnly));
    t.push_back(RunPeer("/bin/true"));
  }
  // The /bin/true figure is the floor shared by both sides and is not subtracted. With a floor of
  // 1 ms, 3 ms against 2 ms prints 1.50, though the programs' own costs differ by 2.
  std::printf("%-28s ours %8.2f ms   %-22s %8.2f ms   ratio %.2f%s   (/bin/true through sh %.2f ms)\n",
              "start-up", Median(a) * 1e3, "libjpeg+libpng+libtiff", Median(b) * 1e3, Median(a) / Median(b),
              Median(a) / Median(b) <= 2.0 ? "" : "  (goal 2.0)", Median(t) * 1e3);
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::exit(1);
  std::fclose(f);
}

// Writes the low byte first, as the "II" header of the TIFF demands. The bytes must already exist:
// neither this nor Put32 grows the vector.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// 20,000 one-pixel pages, each directory right after its pixel.
std::vector<std::uint8_t> ManyPageTiff(ZtUInt pages) {
  std::vector<std::uint8_t> b = {'I', 'I', 42, 0, 0, 0, 0, 0};
  // Position of the offset field that the next directory has to fill in: first the one in the
  // header, then the one at the end of the previous directory.
  std::size_t link = 4;
  const std::uint16_t tags[8][3] = {{256, 4, 1}, {257, 4, 1}, {258, 3, 8}, {259, 3, 1},
                                    {262, 3, 1}, {273, 4, 0}, {278, 4, 1}, {279, 4, 1}};
  for (ZtUInt p = 0; p < pages; ++p) {
    const std::size_t data = b.size();
    b.push_back(static_cast<std::uint8_t>(p));
    // The padding byte keeps each directory at an even offset. A page takes 104 bytes: the first
    // has its pixel at 8 and its directory at 10, the second at 112 and 114.
    b.push_back(0);
    const std::size_t ifd = b.size();
    Put32(b, link, static_cast<std::uint32_t>(ifd));
    b.resize(ifd + 2 + 8 * 12 + 4, 0);
    Put16(b, ifd, 8);
    // Entries must stay in ascending tag order. A 16-bit value can be written with Put32, since in
    // little-endian order it lands in the first two bytes of the field.
    for (int i = 0; i < 8; ++i) {
      const std::size_t e = ifd + 2 + 12 * i;
      Put16(b, e, tags[i][0]);
      Put16(b, e + 2, tags[i][1]);
      Put32(b, e + 4, 1);
      Put32(b, e + 8, tags[i][0] == 273 ? static_cast<std::uint32_t>(data) : tags[i][2]);
    }
    // The resize left this field zero, and after the last page it stays zero, which ends the
    // chain.
    link = ifd + 2 + 8 * 12;
  }
  return b;
}

std::vector<std::uint8_t> ManyFrameGif(ZtUInt frames) {
  std::vector<std::uint8_t> g = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  for (ZtUInt i = 0; i < frames; ++i) {
    // Every frame has the same 15 bytes except one that alternates, so frame n starts at 19 + 15 *
    // n and the last of 100,000 at 1,500,004.
    const std::uint8_t f[] = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, static_cast<std::uint8_t>(i % 2 ? 0x4C : 0x44), 0x01, 0};
    g.insert(g.end(), f, f + sizeof f);
  }
  g.push_back(0x3B);
  return g;
}

void PageWalks(const std::string& dir) {
  const std::string tiff = dir + "/pages.tif", gif = dir + "/frames.gif";
  WriteFile(tiff, ManyPageTiff(20000));
  WriteFile(gif, ManyFrameGif(100000));
  std::vector<double> open, late, gifOpen, gifLate;
  // Each round opens a new reader, so nothing a reader learned in one round shortens the next.
  // Opening and the late load are timed apart, which shows where the walk through the file is
  // paid.
  for (int i = 0; i < g_runs; ++i) {
    double t0 = Now();
    ZtImgFmtReader__* reader = nullptr;
    if (ZtImgFmt_OpenImageReader(tiff.c_str(), 0, &reader) != 0) std::exit(1);
    open.push_back(Now() - t0);
    ZtImage image = nullptr;
    t0 = Now();
    // Pages count from 0, so 19999 is the last of 20,000.
    ZtImgFmt_LoadImageFromReader(reader, 19999, nullptr, 0, 1, &image);
    late.push_back(Now() - t0);
    ZtBase_DestroyImage(image);
    ZtImgFmt_CloseImageReader(reader);
    t0 = Now();
    if (ZtImgFmt_OpenImageReader(gif.c_str(), 0, &reader) != 0) std::exit(1);
    gifOpen.push_back(Now() - t0);
    t0 = Now();
    ZtImgFmt_LoadImageFromReader(reader, 99999, nullptr, 0, 1, &image);
    gifLate.push_back(Now() - t0);
    ZtBase_DestroyImage(image);
    ZtImgFmt_CloseImageReader(reader);
  }
  std::printf("%-28s open %8.1f ms   last page %6.3f ms (goal: open under 1 s)\n", "TIFF of 20,000 pages",
              Median(open) * 1e3, Median(late) * 1e3);
  std::printf("%-28s open %8.1f ms   last frame %6.3f ms (goal: late frame under 10 ms)\n", "GIF of 100,000 frames",
              Median(gifOpen) * 1e3, Median(gifLate) * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0 and is raised to 1, so there is at least one timing to take
  // a median of.
  if (argc > 1) g_runs = std::max(1, std::atoi(argv[1]));
  // A writable array, because mkdtemp puts the final name in place of the X's.
  char tmpl[] = "/tmp/imgfmt-file-benchXXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  const std::string convert = ImageMagickConvert();
  std::printf("A4 300 dpi pages (%u x %u), %d paired runs, medians; peers are whole processes; convert = %s\n\n",
              kWidth, kHeight, g_runs, convert.c_str());

  ZtImage colour = MakeScan(ZTBASE_IMGTYPE_RGB);
  ZtImage binary = MakeScan(ZTBASE_IMGTYPE_BINARY);
  const std::string ppm = dir + "/page.ppm", pbm = dir + "/page.pbm", jpg = dir + "/page.jpg",
                    lzw = dir + "/page-lzw.tif", g4 = dir + "/page-g4.tif", raw = dir + "/page-raw.tif",
                    raw1 = dir + "/page-raw1.tif", png = dir + "/page.png";
  Save(colour, ppm, 0);
  Save(binary, pbm, 0);
  Save(colour, jpg, 0);
  Save(colour, lzw, ZTIMGFMT_TIFF_LZW);
  Save(binary, g4, ZTIMGFMT_TIFF_CCITTG4);
  // The uncompressed TIFFs are the input for tiffcp, so its time goes into compressing, with no
  // decompression before it.
  Save(colour, raw, ZTIMGFMT_TIFF_NONE);
  Save(binary, raw1, ZTIMGFMT_TIFF_NONE);
  Save(colour, png, 0);

  Compare("load JPEG", [&] { Load(jpg); }, "djpeg", "djpeg -outfile /dev/null " + jpg);
  Compare("load JPEG", [&] { Load(jpg); }, "convert", convert + " " + jpg + " ppm:/dev/null");
  Compare("load PPM", [&] { Load(ppm); }, "convert", convert + " " + ppm + " ppm:/dev/null");
  // The program's messages are discarded, but its exit status still reaches RunPeer.
  Compare("load LZW TIFF", [&] { Load(lzw); }, "tifftopnm", "tifftopnm " + lzw + " > /dev/null 2>&1");
  Compare("load G4 TIFF", [&] { Load(g4); }, "tifftopnm", "tifftopnm " + g4 + " > /dev/null 2>&1");
  Compare("load PNG", [&] { Load(png); }, "pngtopnm", "pngtopnm " + png + " > /dev/null");
  Compare("save JPEG", [&] { Save(colour, dir + "/out.jpg", 0); }, "cjpeg",
          "cjpeg -quality 80 -outfile " + dir + "/peer.jpg " + ppm);
  Compare("save JPEG", [&] { Save(colour, dir + "/out.jpg", 0); }, "convert",
          convert + " " + ppm + " -quality 80 " + dir + "/peer.jpg");
  Compare("save LZW TIFF", [&] { Save(colour, dir + "/out.tif", ZTIMGFMT_TIFF_LZW); }, "tiffcp -c lzw",
          "tiffcp -c lzw " + raw + " " + dir + "/peer.tif");
  Compare("save G4 TIFF", [&] { Save(binary, dir + "/out.tif", ZTIMGFMT_TIFF_CCITTG4); }, "tiffcp -c g4",
          "tiffcp -c g4 " + raw1 + " " + dir + "/peer.tif");
  Compare("save PNG", [&] { Save(colour, dir + "/out.png", 0); }, "pnmtopng",
          "pnmtopng " + ppm + " > " + dir + "/peer.png");
  std::printf("\n");
  StartUp(argv[0]);
  PageWalks(dir);

  ZtBase_DestroyImage(colour);
  ZtBase_DestroyImage(binary);
  RunPeer("rm -rf " + dir);
  return 0;
}
