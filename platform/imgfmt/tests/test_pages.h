// Helpers shared by the image-file tests: generated pages, pixel comparison, scratch folders,
// file bytes and sub-processes.
#ifndef IMGFMT_TEST_PAGES_H
#define IMGFMT_TEST_PAGES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZtImage.h"
#include "ZtImgFmt.h"

namespace imgtest {

struct ImageDeleter {
  void operator()(ZtImage image) const { ZtBase_DestroyImage(image); }
};
using ImagePtr = std::unique_ptr<ZtImage__, ImageDeleter>;

enum class Pattern {
  Noise,     // every byte random: any lossy or reducing step shows
  Smooth,    // gradients and a few blocks, for lossy formats
  Palette,   // at most 200 distinct colours
};

// A page of the given size and type with a fixed-seed pattern and the given resolution.
ImagePtr MakePage(ZtUInt width, ZtUInt height, ZtUInt type, Pattern pattern, std::uint32_t seed,
                  ZtUInt xDpi = 300, ZtUInt yDpi = 300, ZtUInt origin = ZTBASE_IMGORIGIN_TOP);

ZtImageInfo InfoOf(ZtImage image);
void DpiOf(ZtImage image, ZtUInt* x, ZtUInt* y);
// The image converted by the base library (what a lossless round trip to `type` must give).
ImagePtr Converted(ZtImage image, ZtUInt type);
// Number of pixels whose colour (and alpha, when both have one) differ; -1 for other sizes.
long DifferentPixels(ZtImage a, ZtImage b);
// Mean absolute difference of the red, green and blue samples.
double MeanDifference(ZtImage a, ZtImage b);

// A folder under /tmp removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }
  // Names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string m_path;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool FileExists(const std::string& path);
// Output (stdout and stderr) of a shell command, and its exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);

// Loads page 0 of a file; null on failure, with the result in `result`.
ImagePtr Load(const std::string& path, ZtResult* result = nullptr, ZtUInt type = 0, ZtUInt origin = 1);

}  // namespace imgtest

#endif
