// Writes 50 A4 300 dpi JPEG pages with about 300 text runs each as one OFD package through
// LibOfdMakeOfd, and the same pages without runs, beside storing the same images with `zip -0` and
// with libzip alone (the floor any packer has to pay); the four alternate, and the medians of the
// rounds give pages per second and the package size against the images' total.
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "libofd.h"

namespace {

constexpr int kWidth = 2480, kHeight = 3508;  // A4 at 300 dpi
constexpr int kPages = 50, kDistinct = 5, kRunsPerPage = 300, kRounds = 7;

// A scan-like page (paper grain, text strokes) encoded at quality 80.
std::vector<unsigned char> MakeJpeg(int seed) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = kWidth;
  c.image_height = kHeight;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 80, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(kWidth * 3);
  unsigned s = 12345u + static_cast<unsigned>(seed);
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < kWidth; ++x) {
      s = s * 1664525u + 1013904223u;
      int v = 244 + static_cast<int>((s >> 24) % 7) - 3;
      if (y > 300 && y < 3200 && (y % 60) < 28 && x > 250 && x < 2230 && ((x / 3 + y / 5 + seed) % 11 < 3)) v = 35;
      row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = static_cast<unsigned char>(v);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<unsigned char> bytes(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

int main() {
  char templ[] = "/tmp/ofdbench.XXXXXX";
  const std::string dir = mkdtemp(templ);
  std::vector<std::string> paths;
  long imageBytes = 0;
  std::vector<std::vector<unsigned char>> distinct;
  for (int i = 0; i < kDistinct; ++i) distinct.push_back(MakeJpeg(i));
  for (int p = 0; p < kPages; ++p) {
    paths.push_back(dir + "/page" + std::to_string(p) + ".jpg");
    const auto& bytes = distinct[p % kDistinct];
    FILE* f = std::fopen(paths.back().c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    imageBytes += static_cast<long>(bytes.size());
  }

  // Records: 300 runs a page, laid out as 30 lines of 10 words in millimetres.
  std::vector<std::wstring> widePaths;
  for (const auto& p : paths) widePaths.push_back(Wide(p));
  std::vector<std::vector<LibOfdTextData>> runs(kPages);
  std::vector<LibOfdPageData> pages(kPages);
  for (int p = 0; p < kPages; ++p) {
    for (int r = 0; r < kRunsPerPage; ++r)
      runs[p].push_back(LibOfdTextData{L"识别文字 recognised", LibOfdNewRect(20 + (r % 10) * 17.0, 25 + (r / 10) * 8.5, 16, 4.2),
                                       nullptr, LibOfdNewColorRGBA(0, 0, 0, 255)});
    pages[p].size = LibOfdNewSize(210, 297);
    pages[p].image_path = widePaths[p].c_str();
    pages[p].text_data = runs[p].data();
    pages[p].text_data_num = kRunsPerPage;
    pages[p].page_id = -1;
  }
  LibOfdMakeOfdOpt opt{2};
  LibOfdDocData doc{};
  doc.page_data = pages.data();
  doc.page_data_num = kPages;
  doc.opt = &opt;

  std::vector<LibOfdPageData> bare = pages;
  for (auto& page : bare) {
    page.text_data = nullptr;
    page.text_data_num = 0;
  }
  LibOfdDocData bareDoc = doc;
  bareDoc.page_data = bare.data();

  const std::string target = dir + "/out.ofd", bareTarget = dir + "/bare.ofd", plain = dir + "/plain.zip";
  auto makeOfd = [](LibOfdDocData* d, std::vector<LibOfdPageData>* records, const std::string& out) {
    for (auto& page : *records) page.page_id = -1;
    std::remove(out.c_str());  // as for the peer: no old package to replace inside the time
    const auto start = std::chrono::steady_clock::now();
    if (LibOfdMakeOfd(d, Wide(out).c_str()) != 0) return -1.0;
    return Seconds(start);
  };
  // The peer: the same images stored into a zip with libzip, nothing else.
  auto makeZip = [&]() {
    std::remove(plain.c_str());
    const auto start = std::chrono::steady_clock::now();
    int error = 0;
    zip_t* z = zip_open(plain.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (int p = 0; p < kPages; ++p) {
      zip_int64_t i = zip_file_add(z, ("page" + std::to_string(p) + ".jpg").c_str(),
                                   zip_source_file(z, paths[p].c_str(), 0, 0), 0);
      zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) return -1.0;
    return Seconds(start);
  };
  // The peer the goal names: the zip command storing the same files.
  const std::string zipCommand = dir + "/command.zip";
  std::string command = "zip -0 -q -j '" + zipCommand + "'";
  for (const auto& p : paths) command += " '" + p + "'";
  auto runZip = [&]() {
    std::remove(zipCommand.c_str());
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1.0;
    return Seconds(start);
  };
  std::vector<double> withRuns, imagesOnly, zipped, zipTool;
  for (int round = 0; round < kRounds; ++round) {
    // Each round starts with another of the four.
    for (int k = 0; k < 4; ++k) {
      const int which = (round + k) % 4;
      const double t = which == 0   ? makeOfd(&doc, &pages, target)
                       : which == 1 ? makeOfd(&bareDoc, &bare, bareTarget)
                       : which == 2 ? makeZip()
                                    : runZip();
      if (t < 0) return 1;
      (which == 0 ? withRuns : which == 1 ? imagesOnly : which == 2 ? zipped : zipTool).push_back(t);
    }
  }
  const double best = Median(withRuns), bareTime = Median(imagesOnly), bestZip = Median(zipped),
               toolTime = Median(zipTool);
  const long ofdBytes = FileSize(target);
  const long zipBytes = FileSize(plain);

  std::printf("pages: %d (A4 300 dpi JPEG, %d text runs each), images total %ld bytes; medians of %d alternating rounds\n",
              kPages, kRunsPerPage, imageBytes, kRounds);
  std::printf("LibOfdMakeOfd : %.3f s  %.1f pages/s  package %ld bytes (%+.2f %% over the images)\n", best, kPages / best,
              ofdBytes, 100.0 * (ofdBytes - imageBytes) / imageBytes);
  std::printf("  images only : %.3f s  %.1f pages/s  (%.2f x libzip storing; with the runs %.2f x)\n", bareTime, kPages / bareTime,
              bareTime / bestZip, best / bestZip);
  std::printf("libzip images : %.3f s  %.1f pages/s  zip %ld bytes (%+.2f %% over the images)\n", bestZip,
              kPages / bestZip, zipBytes, 100.0 * (zipBytes - imageBytes) / imageBytes);
  std::printf("zip -0 images : %.3f s  %.1f pages/s  (with the runs %.2f x, images only %.2f x)\n", toolTime,
              kPages / toolTime, best / toolTime, bareTime / toolTime);
  std::string cleanup = "rm -rf '" + dir + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
