// Scan to folder with OCR->PDF against the same scan to plain PDF: pages arrive from a scan thread,
// each is stored as WexaScan stores it (an uncompressed TIFF under the document's name) and handed
// to an OCR worker that rewrites it as a searchable PDF through libWexaImgProc's OCR manager, as
// WexaScan's OCR worker does; the plain scan writes each page as an image-only PDF through
// libWexaImgFmt with WexaScan's default options (LZW setting: Flate). Run it on two cores
// (taskset -c 0,1); bench/searchable/searchable_scan_bench.sh runs it beside tesseract.
//
//   searchable_scan_bench PAGE_DIR OUT_DIR
// PAGE_DIR holds NN-<lang>.png pages (bench/searchable/render_pages.py). Prints one line per page
// and the totals: pages a minute of the OCR worker, and the size of the searchable PDFs over that of
// the image-only ones.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ZtImgFmt.h"
#include "ZtImgProc.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

long FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::vector<std::string> Pages(const std::string& dir) {
  std::vector<std::string> pages;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".png") pages.push_back(dir + "/" + name);
    }
    closedir(d);
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

ZtImage Load(const std::string& path) {
  ZtImage image = nullptr;
  if (ZtImgFmt_LoadImage(path.c_str(), 0, nullptr, 0, ZTBASE_IMGORIGIN_TOP, &image) != ZTBASE_ERR_OK) return nullptr;
  return image;
}

// What WexaScan's OCR worker does with one stored file: its pages into a manager, the document
// beside it under a temporary name, renamed over it.
bool Recognise(const std::string& file) {
  ZtImgProcOCRMgr__* manager = nullptr;
  if (ZtImgProc_CreateOCRMgr(0, &manager) != ZTBASE_ERR_OK) return false;
  ZtImgFmtReader__* reader = nullptr;
  ZtUInt count = 0;
  if (ZtImgFmt_OpenImageReader(file.c_str(), 0, &reader) == ZTBASE_ERR_OK) {
    ZtImgFmt_GetImagePageCount(reader, &count);
    for (ZtUInt i = 0; i < count; ++i) {
      ZtImage page = nullptr;
      if (ZtImgFmt_LoadImageFromReader(reader, i, nullptr, 0, 0, &page) == ZTBASE_ERR_OK) {
        ZtImgProc_AddToImageOCRList(manager, page);
        ZtBase_DestroyImage(page);
      }
    }
    ZtImgFmt_CloseImageReader(reader);
  }
  const std::string temporary = file + ".ocr.pdf";
  const ZtResult result = ZtImgProc_ImageListOCRToFile(manager, 0, temporary.c_str(), 0, 0);
  ZtImgProc_DestroyOCRMgr(manager);
  return result == ZTBASE_ERR_OK && rename(temporary.c_str(), file.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PAGE_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> pages = Pages(argv[1]);
  const std::string out = argv[2];
  mkdir(out.c_str(), 0755);
  if (pages.empty()) {
    std::fprintf(stderr, "no pages in %s\n", argv[1]);
    return 1;
  }

  // The plain scan: every page an image-only PDF.
  long plainBytes = 0;
  const Clock::time_point plainStart = Clock::now();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ZtImage page = Load(pages[i]);
    const ZtImgFmtSaveInfo options{90, 5, 90};
    const std::string file = out + "/plain" + std::to_string(i + 1) + ".pdf";
    if (!page || ZtImgFmt_SaveImage(page, 0, &options, file.c_str()) != ZTBASE_ERR_OK) return 1;
    ZtBase_DestroyImage(page);
    plainBytes += FileSize(file);
  }
  const double plainSeconds = Seconds(plainStart);

  // The OCR scan: the scan thread stores pages as fast as they load, the worker follows.
  std::mutex lock;
  std::condition_variable posted;
  std::deque<std::string> queue;
  bool scanDone = false;
  std::vector<double> perPage;
  int failed = 0;
  const Clock::time_point ocrStart = Clock::now();
  std::thread worker([&] {
    for (;;) {
      std::string file;
      {
        std::unique_lock<std::mutex> guard(lock);
        posted.wait(guard, [&] { return scanDone || !queue.empty(); });
        if (queue.empty()) return;
        file = queue.front();
        queue.pop_front();
      }
      const Clock::time_point start = Clock::now();
      if (!Recognise(file)) ++failed;
      perPage.push_back(Seconds(start));
    }
  });
  for (std::size_t i = 0; i < pages.size(); ++i) {
    ZtImage page = Load(pages[i]);
    const ZtImgFmtSaveInfo stored{100, 1, 100};
    const std::string file = out + "/ocr" + std::to_string(i + 1) + ".pdf";
    ZtImgFmtWriter__* writer = nullptr;
    if (!page || ZtImgFmt_OpenImageWriter(file.c_str(), 4, &writer) != ZTBASE_ERR_OK) return 1;
    ZtImgFmt_SaveImageToWriter(writer, page, &stored);
    ZtImgFmt_CloseImageWriter(writer);
    ZtBase_DestroyImage(page);
    {
      std::lock_guard<std::mutex> guard(lock);
      queue.push_back(file);
    }
    posted.notify_one();
  }
  {
    std::lock_guard<std::mutex> guard(lock);
    scanDone = true;
  }
  posted.notify_one();
  worker.join();
  const double ocrSeconds = Seconds(ocrStart);

  long ocrBytes = 0;
  double recogniseSeconds = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const long size = FileSize(out + "/ocr" + std::to_string(i + 1) + ".pdf");
    ocrBytes += size;
    recogniseSeconds += perPage[i];
    std::printf("page %s: searchable PDF %.2f s, %ld bytes (image-only %ld bytes)\n", pages[i].c_str(), perPage[i], size,
                FileSize(out + "/plain" + std::to_string(i + 1) + ".pdf"));
  }
  const double n = static_cast<double>(pages.size());
  std::printf("pages: %zu, failed: %d\n", pages.size(), failed);
  std::printf("plain PDF scan: %.2f s, %.1f pages/min, %ld bytes\n", plainSeconds, 60 * n / plainSeconds, plainBytes);
  std::printf("OCR->PDF scan: %.2f s to the last document, worker %.2f s a page, %.1f pages/min (goal: 30)\n",
              ocrSeconds, recogniseSeconds / n, 60 * n / recogniseSeconds);
  std::printf("searchable/image-only size: %.3f (goal: at most 1.5)\n", static_cast<double>(ocrBytes) / plainBytes);
  return failed == 0 ? 0 : 1;
}
