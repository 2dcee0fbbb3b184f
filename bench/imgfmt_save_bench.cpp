// Time to save an A4 300 dpi colour page as JPEG (quality 80) and as LZW TIFF through
// libWexaImgFmt, beside ImageMagick's convert writing the same page from a PPM file.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ZtImgFmt.h"

// Times four ways of saving one synthetic page. The page, its temporary directory and a PPM copy
// are built once and shared by every benchmark. The library cases save straight from the image in
// memory, while the convert cases start a process that first has to read the PPM, so their time
// includes process start and parsing. Repeated saves overwrite the same output file.
extern char** environ;

namespace {

constexpr ZtUInt kWidth = 2480, kHeight = 3508;  // A4 at 300 dpi

// A scan-like page: paper with grain, lines of "text" strokes and a photograph.
ZtImage MakeScan() {
  ZtImage image = nullptr;
  ZtBase_CreateImage(kWidth, kHeight, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &image);
  ZtBase_SetImageDpi(image, 300, 300);
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(image, &info);
  ZtBase_GetImageData(image, &data);
  std::uint32_t s = 12345;
  for (ZtUInt y = 0; y < kHeight; ++y) {
    // Stepping by widthStep skips any padding after a row's 7440 pixel bytes.
    ZtByte* row = data + static_cast<std::size_t>(y) * info.widthStep;
    for (ZtUInt x = 0; x < kWidth; ++x) {
      s = s * 1664525u + 1013904223u;
      int r = 246, g = 244, b = 238;
      // The generator's high byte gives grain from -3 to 3, for example 255 % 7 - 3 = 0.
      const int grain = static_cast<int>((s >> 24) % 7) - 3;
      const bool textLine = y > 300 && y < 2200 && (y % 60) < 28 && x > 250 && x < 2230;
      // Slanted strokes, with a 90-pixel gap in every 630 columns, such as x 540 to 629.
      if (textLine && ((x / 3 + y / 5) % 11 < 3) && ((x / 90) % 7 != 6)) r = g = b = 35;
      if (y >= 2400 && y < 3200 && x >= 400 && x < 2080) {  // the photograph
        r = static_cast<int>(x * 255 / kWidth);
        g = static_cast<int>((y - 2400) * 255 / 800);
        b = static_cast<int>((x + y) % 256);
      }
      ZtByte* p = row + 3 * static_cast<std::size_t>(x);
      // Without the clamp, a channel of 0 with grain -3 would wrap to 253 in the byte.
      p[0] = static_cast<ZtByte>(std::min(255, std::max(0, r + grain)));
      p[1] = static_cast<ZtByte>(std::min(255, std::max(0, g + grain)));
      p[2] = static_cast<ZtByte>(std::min(255, std::max(0, b + grain)));
    }
  }
  return image;
}

struct Fixture {
  std::string dir;
  std::string ppm;
  ZtImage page = nullptr;
  Fixture() {
    // mkdtemp fills in the X's in place, so the template must be a writable array.
    char tmpl[] = "/tmp/imgfmt-benchXXXXXX";
    dir = mkdtemp(tmpl);
    ppm = dir + "/page.ppm";
    page = MakeScan();
    ZtImgFmt_SaveImage(page, 0, nullptr, ppm.c_str());
  }
  ~Fixture() {
    // rmdir removes only an empty directory, so a new output name must be added here too.
    for (const char* name : {"page.ppm", "lib.jpg", "lib.tif", "im.jpg", "im.tif"}) unlink((dir + "/" + name).c_str());
    rmdir(dir.c_str());
    ZtBase_DestroyImage(page);
  }
};

// Built on the first call, which callers make before their timed loop, and destroyed at exit.
Fixture& Page() {
  static Fixture f;
  return f;
}

void SaveWithLibrary(benchmark::State& state, const char* name, ZtImgFmtSaveInfo info) {
  const std::string path = Page().dir + "/" + name;
  for (auto _ : state) {
    if (ZtImgFmt_SaveImage(Page().page, 0, &info, path.c_str()) != 0) state.SkipWithError("save failed");
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) {
    std::fseek(f, 0, SEEK_END);
    state.counters["bytes"] = static_cast<double>(std::ftell(f));
    std::fclose(f);
  }
}

// Runs convert without a shell and waits for it.
void SaveWithConvert(benchmark::State& state, std::vector<std::string> args) {
  std::vector<char*> argv;
  // These pointers borrow from args, which must stay unchanged while argv is in use.
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number directly.
    if (posix_spawnp(&pid, "convert", nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("convert not found");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("convert failed");
  }
}

void BM_LibrarySavesJpegQuality80(benchmark::State& state) { SaveWithLibrary(state, "lib.jpg", {80, 5, 80}); }
void BM_ConvertSavesJpegQuality80(benchmark::State& state) {
  SaveWithConvert(state, {"convert", Page().ppm, "-quality", "80", Page().dir + "/im.jpg"});
}
void BM_LibrarySavesLzwTiff(benchmark::State& state) { SaveWithLibrary(state, "lib.tif", {80, 5, 80}); }
void BM_ConvertSavesLzwTiff(benchmark::State& state) {
  SaveWithConvert(state, {"convert", Page().ppm, "-compress", "lzw", Page().dir + "/im.tif"});
}

// Wall-clock time is needed because convert works in a child process, whose CPU time this
// process's own clock would miss.
BENCHMARK(BM_LibrarySavesJpegQuality80)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertSavesJpegQuality80)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibrarySavesLzwTiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertSavesLzwTiff)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
