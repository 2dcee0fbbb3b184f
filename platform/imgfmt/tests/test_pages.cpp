// Helpers shared by the image-file tests: generated pages, pixel comparison, scratch folders,
// file bytes and sub-processes.
#include "test_pages.h"

#include <dirent.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace imgtest {

namespace {

// Advances the caller's state, which wraps modulo 2^32, and returns its upper 24 bits. One call
// fills three colour bytes, so a fourth byte needs a second call.
std::uint32_t Next(std::uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return *state >> 8;
}

// Red, green, blue and alpha of a pattern at (x, y).
void PatternColour(Pattern pattern, ZtUInt x, ZtUInt y, ZtUInt w, ZtUInt h, std::uint32_t* state,
                   const std::vector<ZtImagePixel>& palette, ZtImagePixel* p) {
  switch (pattern) {
    case Pattern::Noise: {
      const std::uint32_t v = Next(state);
      *p = ZtImagePixel{static_cast<ZtByte>(v), static_cast<ZtByte>(v >> 8), static_cast<ZtByte>(v >> 16),
                        static_cast<ZtByte>(Next(state))};
      break;
    }
    case Pattern::Smooth: {
      // The last column reaches 255 exactly: with w = 64, x = 63 gives 63 * 255 / 63. A page one
      // pixel wide divides by 1 instead of 0.
      ZtByte r = static_cast<ZtByte>(x * 255 / (w > 1 ? w - 1 : 1));
      ZtByte g = static_cast<ZtByte>(y * 255 / (h > 1 ? h - 1 : 1));
      ZtByte b = static_cast<ZtByte>((x + y) * 127 / (w + h));
      // Both bounds are exclusive, so on a 64 x 64 page the block covers 17 to 31 each way.
      if (x > w / 4 && x < w / 2 && y > h / 4 && y < h / 2) r = g = b = 30;  // a dark block
      *p = ZtImagePixel{r, g, b, 255};
      break;
    }
    case Pattern::Palette: {
      *p = palette[Next(state) % palette.size()];
      break;
    }
  }
}

}  // namespace

// Palette and pixels draw from one state in a fixed order, so equal arguments give equal pages.
// The 200 palette colours are drawn for every pattern; changing that number also changes the Noise
// pages. Returns null if the image cannot be created.
ImagePtr MakePage(ZtUInt width, ZtUInt height, ZtUInt type, Pattern pattern, std::uint32_t seed, ZtUInt xDpi,
                  ZtUInt yDpi, ZtUInt origin) {
  ZtImage raw = nullptr;
  if (ZtBase_CreateImage(width, height, type, origin, &raw) != ZTBASE_ERR_OK) return nullptr;
  ImagePtr image(raw);
  ZtBase_SetImageDpi(raw, xDpi, yDpi);
  std::uint32_t state = seed * 2654435761u + 7u;
  std::vector<ZtImagePixel> palette(200);
  for (ZtImagePixel& c : palette) {
    const std::uint32_t v = Next(&state);
    c = ZtImagePixel{static_cast<ZtByte>(v), static_cast<ZtByte>(v >> 8), static_cast<ZtByte>(v >> 16), 255};
  }
  ZtImageInfo info = InfoOf(raw);
  ZtByte* data = nullptr;
  ZtBase_GetImageData(raw, &data);
  for (ZtUInt y = 0; y < height; ++y) {
    // Pixels are generated from the top row down for either origin, so the origin changes the
    // storage and not the picture. With height 4 and a bottom origin, y = 0 goes to stored row 3.
    ZtByte* row = data + static_cast<std::size_t>(origin == ZTBASE_IMGORIGIN_TOP ? y : height - 1 - y) * info.widthStep;
    for (ZtUInt x = 0; x < width; ++x) {
      ZtImagePixel c;
      PatternColour(pattern, x, y, width, height, &state, palette, &c);
      switch (type) {
        case ZTBASE_IMGTYPE_BINARY: {
          // Smooth pages become cells 5 wide and 7 high, every third one black; the other patterns
          // use the lowest bit of red.
          const bool white = pattern == Pattern::Smooth ? ((x / 5 + y / 7) % 3 != 0) : (c.r & 1);
          // The leftmost pixel is the highest bit: x = 10 is byte 1, mask 0x20.
          const ZtByte mask = static_cast<ZtByte>(0x80u >> (x & 7));
          if (white) row[x >> 3] |= mask;
          else row[x >> 3] &= static_cast<ZtByte>(~mask);
          break;
        }
        // Grey is the green sample alone, not a weighted mix of the three.
        case ZTBASE_IMGTYPE_GRAY: row[x] = c.g; break;
        case ZTBASE_IMGTYPE_BGR:
          row[3 * x] = c.b;
          row[3 * x + 1] = c.g;
          row[3 * x + 2] = c.r;
          break;
        case ZTBASE_IMGTYPE_RGB:
          row[3 * x] = c.r;
          row[3 * x + 1] = c.g;
          row[3 * x + 2] = c.b;
          break;
        case ZTBASE_IMGTYPE_BGRA:
          row[4 * x] = c.b;
          row[4 * x + 1] = c.g;
          row[4 * x + 2] = c.r;
          row[4 * x + 3] = c.alpha;
          break;
        default:
          row[4 * x] = c.r;
          row[4 * x + 1] = c.g;
          row[4 * x + 2] = c.b;
          row[4 * x + 3] = c.alpha;
          break;
      }
    }
  }
  return image;
}

ZtImageInfo InfoOf(ZtImage image) {
  ZtImageInfo info = {};
  ZtBase_GetImageInfo(image, &info);
  return info;
}

void DpiOf(ZtImage image, ZtUInt* x, ZtUInt* y) { ZtBase_GetImageDpi(image, x, y); }

ImagePtr Converted(ZtImage image, ZtUInt type) {
  ZtImage copy = nullptr;
  if (ZtBase_CloneImage(image, type, ZTBASE_IMGORIGIN_TOP, &copy) != ZTBASE_ERR_OK) return nullptr;
  return ImagePtr(copy);
}

long DifferentPixels(ZtImage a, ZtImage b) {
  const ZtImageInfo ia = InfoOf(a), ib = InfoOf(b);
  if (ia.width != ib.width || ia.height != ib.height) return -1;
  // Alpha counts only if both types store it, so an RGB page can match a BGRA one.
  const bool alpha = (ia.type == ZTBASE_IMGTYPE_BGRA || ia.type == ZTBASE_IMGTYPE_RGBA) &&
                     (ib.type == ZTBASE_IMGTYPE_BGRA || ib.type == ZTBASE_IMGTYPE_RGBA);
  long count = 0;
  for (ZtUInt y = 0; y < ia.height; ++y)
    for (ZtUInt x = 0; x < ia.width; ++x) {
      ZtImagePixel p, q;
      ZtBase_GetImagePixel(a, x, y, &p);
      ZtBase_GetImagePixel(b, x, y, &q);
      if (p.r != q.r || p.g != q.g || p.b != q.b || (alpha && p.alpha != q.alpha)) ++count;
    }
  return count;
}

double MeanDifference(ZtImage a, ZtImage b) {
  const ZtImageInfo ia = InfoOf(a), ib = InfoOf(b);
  // Far above 255, the largest possible mean, so a size mismatch fails any sensible upper bound.
  if (ia.width != ib.width || ia.height != ib.height) return 1e9;
  double sum = 0;
  for (ZtUInt y = 0; y < ia.height; ++y)
    for (ZtUInt x = 0; x < ia.width; ++x) {
      ZtImagePixel p, q;
      ZtBase_GetImagePixel(a, x, y, &p);
      ZtBase_GetImagePixel(b, x, y, &q);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
  // Starting with 3.0 makes the whole product floating point, so large sizes do not wrap. A 2 x 1
  // page with one sample off by 30 gives 30 / 6 = 5.
  return sum / (3.0 * ia.width * ia.height);
}

TempDir::TempDir() {
  char tmpl[] = "/tmp/imgfmt-testXXXXXX";
  // mkdtemp writes the final name into its argument, so tmpl has to be a writable array.
  const char* made = mkdtemp(tmpl);
  m_path = made ? made : "/tmp";
}

TempDir::~TempDir() {
  // The constructor falls back to /tmp itself when no folder could be made; without this check the
  // walk below would delete everything there.
  if (m_path == "/tmp") return;
  // FTW_DEPTH visits the contents before their folder, since remove() needs an empty one. FTW_PHYS
  // removes links without following them. A nonzero return from the callback ends the walk.
  nftw(
      m_path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(m_path.c_str())) {
    // Hidden names are kept, so a leftover temporary file starting with a dot still shows up.
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, the same as an empty file.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) {
    if (status) *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The output is read to its end first, so the child cannot stall on a full pipe while pclose
  // waits for it.
  const int rc = pclose(p);
  // pclose returns a wait status, not the exit code: "exit 3" yields 3 only after WEXITSTATUS. A
  // child ended by a signal yields -1.
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

ImagePtr Load(const std::string& path, ZtResult* result, ZtUInt type, ZtUInt origin) {
  ZtImage image = nullptr;
  const ZtResult r = ZtImgFmt_LoadImage(path.c_str(), 0, nullptr, type, origin, &image);
  if (result) *result = r;
  return ImagePtr(image);
}

}  // namespace imgtest
