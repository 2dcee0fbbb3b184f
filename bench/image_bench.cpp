// Speed of page copies, colour-to-gray conversion and quarter turns on an A4 300 dpi RGB page,
// against plain memcpy and QImage.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTransform>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ZtImage.h"

namespace {

// A4 at 300 dpi.
const ZtUInt kWidth = 2480;
const ZtUInt kHeight = 3508;

// One RGB page filled from a fixed-seed generator, shared by every benchmark.
struct Page {
  ZtImage image = nullptr;
  ZtByte* data = nullptr;
  ZtImageInfo info = {};

  Page() {
    if (ZtBase_CreateImage(kWidth, kHeight, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &image) != ZTBASE_ERR_OK)
      std::abort();
    ZtBase_GetImageData(image, &data);
    ZtBase_GetImageInfo(image, &info);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < Bytes(); ++i) {
      state = state * 1664525u + 1013904223u;
      data[i] = static_cast<ZtByte>(state >> 24);
    }
  }
  ~Page() { ZtBase_DestroyImage(image); }
  std::size_t Bytes() const { return static_cast<std::size_t>(info.widthStep) * info.height; }

  // A QImage over the same pixels (RGB888, same stride).
  QImage AsQImage() const {
    return QImage(data, int(kWidth), int(kHeight), int(info.widthStep), QImage::Format_RGB888);
  }
};

Page& ThePage() {
  static Page page;
  return page;
}

ZtImage NewImage(ZtUInt width, ZtUInt height, ZtUInt type) {
  ZtImage image = nullptr;
  if (ZtBase_CreateImage(width, height, type, ZTBASE_IMGORIGIN_TOP, &image) != ZTBASE_ERR_OK) std::abort();
  ZtByte* data = nullptr;
  ZtImageInfo info = {};
  ZtBase_GetImageData(image, &data);
  ZtBase_GetImageInfo(image, &info);
  std::memset(data, 0, static_cast<std::size_t>(info.widthStep) * info.height);  // fault the pages in
  return image;
}

void BM_Memcpy(benchmark::State& state) {
  Page& page = ThePage();
  std::vector<ZtByte> target(page.Bytes(), 0);
  for (auto _ : state) {
    std::memcpy(target.data(), page.data, page.Bytes());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.Bytes()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_CopyImageSameType(benchmark::State& state) {
  Page& page = ThePage();
  ZtImage dst = NewImage(kWidth, kHeight, ZTBASE_IMGTYPE_RGB);
  for (auto _ : state) {
    if (ZtBase_CopyImage(page.image, dst) != ZTBASE_ERR_OK) state.SkipWithError("copy failed");
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.Bytes()));
  ZtBase_DestroyImage(dst);
}
BENCHMARK(BM_CopyImageSameType)->Unit(benchmark::kMillisecond);

void BM_CloneToGray(benchmark::State& state) {
  Page& page = ThePage();
  for (auto _ : state) {
    ZtImage gray = nullptr;
    if (ZtBase_CloneImage(page.image, ZTBASE_IMGTYPE_GRAY, 0, &gray) != ZTBASE_ERR_OK) state.SkipWithError("clone failed");
    benchmark::DoNotOptimize(gray);
    ZtBase_DestroyImage(gray);
  }
}
BENCHMARK(BM_CloneToGray)->Unit(benchmark::kMillisecond);

// The conversion alone, into a gray image made beforehand.
void BM_CopyImageToGray(benchmark::State& state) {
  Page& page = ThePage();
  ZtImage gray = NewImage(kWidth, kHeight, ZTBASE_IMGTYPE_GRAY);
  for (auto _ : state) {
    if (ZtBase_CopyImage(page.image, gray) != ZTBASE_ERR_OK) state.SkipWithError("copy failed");
    benchmark::ClobberMemory();
  }
  ZtBase_DestroyImage(gray);
}
BENCHMARK(BM_CopyImageToGray)->Unit(benchmark::kMillisecond);

void BM_QtConvertToGray(benchmark::State& state) {
  const QImage source = ThePage().AsQImage();
  for (auto _ : state) {
    QImage gray = source.convertToFormat(QImage::Format_Grayscale8);
    benchmark::DoNotOptimize(gray.constBits());
  }
}
BENCHMARK(BM_QtConvertToGray)->Unit(benchmark::kMillisecond);

// The turn into a destination made beforehand, as callers that reuse a page buffer do.
void BM_RotateRight(benchmark::State& state) {
  Page& page = ThePage();
  ZtImage dst = NewImage(kHeight, kWidth, ZTBASE_IMGTYPE_RGB);
  for (auto _ : state) {
    if (ZtBase_ImageRotateRight(page.image, dst) != ZTBASE_ERR_OK) state.SkipWithError("turn failed");
    benchmark::ClobberMemory();
  }
  ZtBase_DestroyImage(dst);
}
BENCHMARK(BM_RotateRight)->Unit(benchmark::kMillisecond);

// The turn with the destination made and freed each time, as QImage::transformed does.
void BM_RotateRightWithNewImage(benchmark::State& state) {
  Page& page = ThePage();
  for (auto _ : state) {
    ZtImage dst = nullptr;
    if (ZtBase_CreateImage(kHeight, kWidth, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &dst) != ZTBASE_ERR_OK ||
        ZtBase_ImageRotateRight(page.image, dst) != ZTBASE_ERR_OK)
      state.SkipWithError("turn failed");
    benchmark::ClobberMemory();
    ZtBase_DestroyImage(dst);
  }
}
BENCHMARK(BM_RotateRightWithNewImage)->Unit(benchmark::kMillisecond);

void BM_QtRotate90(benchmark::State& state) {
  const QImage source = ThePage().AsQImage();
  for (auto _ : state) {
    QImage turned = source.transformed(QTransform().rotate(90));
    benchmark::DoNotOptimize(turned.constBits());
  }
}
BENCHMARK(BM_QtRotate90)->Unit(benchmark::kMillisecond);

// Quarter turns of 1- and 4-byte pixels, beside the RGB page above (QImage takes a slow
// general path for 32-bit turns, so only its 8-bit turn is shown).
template <ZtUInt kType>
void BM_RotateRightOf(benchmark::State& state) {
  ZtImage src = NewImage(kWidth, kHeight, kType);
  ZtImage dst = NewImage(kHeight, kWidth, kType);
  for (auto _ : state) {
    if (ZtBase_ImageRotateRight(src, dst) != ZTBASE_ERR_OK) state.SkipWithError("turn failed");
    benchmark::ClobberMemory();
  }
  ZtBase_DestroyImage(dst);
  ZtBase_DestroyImage(src);
}
BENCHMARK_TEMPLATE(BM_RotateRightOf, ZTBASE_IMGTYPE_GRAY)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_RotateRightOf, ZTBASE_IMGTYPE_RGBA)->Unit(benchmark::kMillisecond);

template <QImage::Format kFormat>
void BM_QtRotate90Of(benchmark::State& state) {
  QImage source(int(kWidth), int(kHeight), kFormat);
  source.fill(0);
  for (auto _ : state) {
    QImage turned = source.transformed(QTransform().rotate(90));
    benchmark::DoNotOptimize(turned.constBits());
  }
}
BENCHMARK_TEMPLATE(BM_QtRotate90Of, QImage::Format_Grayscale8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
