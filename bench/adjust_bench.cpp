// Colour adjustment recompute of the adjustment dialog: an A4 300 dpi colour page and the
// view-sized preview, beside the same look-up table applied with Qt's QImage (the peer).
//
// Run: build with -DWEXA_BENCH=ON, then QT_QPA_PLATFORM=offscreen bin/adjust_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QSpinBox>
#include <cmath>

#include "ZtImage.h"
#include "ZtImgProc.h"
#include "edit/dialog_imgproc_adjust.h"

namespace {

// A4 at 300 dpi.
constexpr unsigned kA4Width = 2480, kA4Height = 3508;
// What the dialog's after view shows of it at its usual size (fitted into about 330 x 470).
constexpr unsigned kPreviewWidth = 330, kPreviewHeight = 467;

ZtImage makePage(unsigned width, unsigned height) {
  ZtImage image = nullptr;
  ZtBase_CreateImage(width, height, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &image);
  ZtImageInfo info{};
  ZtBase_GetImageInfo(image, &info);
  ZtByte* data = nullptr;
  ZtBase_GetImageData(image, &data);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < info.widthStep; ++x) data[static_cast<size_t>(y) * info.widthStep + x] = (x * 7 + y) & 255;
  return image;
}

// One slider step of the dialog: create the destination, adjust, show it in the after view.
void DialogRecompute(benchmark::State& state, unsigned width, unsigned height) {
  ZtImage page = makePage(width, height);
  Dialog_ImgProc_Adjust dialog(page);
  auto* brightness = dialog.findChild<QSpinBox*>("spin_brightness");
  int value = 0;
  for (auto _ : state) {
    value = value == 40 ? 41 : 40;
    brightness->setValue(value);  // one valueChanged: one recompute
  }
  ZtBase_DestroyImage(page);
}

void BM_DialogRecomputeA4(benchmark::State& state) { DialogRecompute(state, kA4Width, kA4Height); }
void BM_DialogRecomputePreview(benchmark::State& state) { DialogRecompute(state, kPreviewWidth, kPreviewHeight); }

void BM_LibraryAdjustA4(benchmark::State& state) {
  ZtImage page = makePage(kA4Width, kA4Height);
  ZtImage out = nullptr;
  ZtBase_CreateImage(kA4Width, kA4Height, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &out);
  for (auto _ : state) benchmark::DoNotOptimize(ZtImgProc_ImageAdjustColors(page, out, 40, 10, 1.2f));
  ZtBase_DestroyImage(out);
  ZtBase_DestroyImage(page);
}

// The peer: the same table applied through QImage scan lines.
void BM_QImageTableA4(benchmark::State& state) {
  QImage page(kA4Width, kA4Height, QImage::Format_RGB888);
  page.fill(QColor(120, 130, 140));
  unsigned char table[256];
  for (int v = 0; v < 256; ++v) {
    int t = (v - 128) * 138 / 128 + 128 + 40;
    t = t < 0 ? 0 : t > 255 ? 255 : t;
    table[v] = static_cast<unsigned char>(std::lround(255.0 * std::pow(t / 255.0, 1.0 / 1.2)));
  }
  for (auto _ : state) {
    QImage out = page.copy();
    for (int y = 0; y < out.height(); ++y) {
      uchar* row = out.scanLine(y);
      for (int x = 0; x < out.width() * 3; ++x) row[x] = table[row[x]];
    }
    benchmark::DoNotOptimize(out.constBits());
  }
}

}  // namespace

BENCHMARK(BM_DialogRecomputeA4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogRecomputePreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryAdjustA4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageTableA4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
