// Real documents in the feeder: page images of a folder, scaled to the paper at the frame's resolution.
#include "document_feeder.h"

#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "ZtImgFmt.h"

namespace wexadriver {

namespace {

// The extension starts at the last dot, so "scan.PDF" passes and "scan.pdf.bak" does not. Names
// starting with a dot are skipped, which also drops "." and "..".
bool is_page_file(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || name[0] == '.') return false;
  const char* ext = name.c_str() + dot;
  for (const char* known : {".png", ".tif", ".tiff", ".jpg", ".jpeg", ".pdf"})
    if (strcasecmp(ext, known) == 0) return true;
  return false;
}

// The image-file library (and through it the PDF, OFD and TIFF libraries) is loaded only when
// documents are fed: listing or opening the scanner, and scanning drawn pages, load none of it.
struct ImgFmtApi {
  // The pointer types are taken from the declarations in ZtImgFmt.h, so a changed signature shows
  // up when this is compiled, while no link-time reference to the library arises.
  decltype(&ZtImgFmt_OpenImageReader) open = nullptr;
  decltype(&ZtImgFmt_GetImagePageCount) page_count = nullptr;
  decltype(&ZtImgFmt_LoadImageFromReader) load = nullptr;
  decltype(&ZtImgFmt_CloseImageReader) close = nullptr;
  decltype(&ZtBase_DestroyImage) destroy_image = nullptr;
  decltype(&ZtBase_GetImageInfo) image_info = nullptr;
  decltype(&ZtBase_GetImageData) image_data = nullptr;
};

template <typename F>
bool bind(void* library, const char* name, F* function) {
  *function = reinterpret_cast<F>(dlsym(library, name));
  return *function != nullptr;
}

// Null, with `error` saying why, when the library or one of its entry points cannot be had. Loaded
// once and kept for the life of the process.
const ImgFmtApi* img_fmt(std::string* error) {
  // The outcome of the first call is final: a failed load is not tried again, and later callers
  // get the same stored `failure` text.
  static std::once_flag once;
  static ImgFmtApi api;
  static bool bound = false;
  static std::string failure;
  std::call_once(once, [] {
    // RTLD_NOW resolves the library's function references here, so an unresolved one fails the
    // load instead of a later call in the middle of a scan. RTLD_LOCAL keeps its symbols out of
    // the lookup of libraries loaded afterwards.
    void* library = dlopen("libWexaImgFmt.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      failure = std::string("the image-file library cannot be loaded: ") + (why ? why : "libWexaImgFmt.so.1");
      return;
    }
    // The chain stops at the first missing name and leaves the remaining pointers null; the table
    // is handed out only when `bound` is true.
    bound = bind(library, "ZtImgFmt_OpenImageReader", &api.open) &&
            bind(library, "ZtImgFmt_GetImagePageCount", &api.page_count) &&
            bind(library, "ZtImgFmt_LoadImageFromReader", &api.load) &&
            bind(library, "ZtImgFmt_CloseImageReader", &api.close) &&
            bind(library, "ZtBase_DestroyImage", &api.destroy_image) &&
            bind(library, "ZtBase_GetImageInfo", &api.image_info) &&
            bind(library, "ZtBase_GetImageData", &api.image_data);
    if (!bound) failure = "the image-file library lacks an entry point";
  });
  if (!bound && error) *error = failure;
  return bound ? &api : nullptr;
}

// Closes the reader on each way out of a scope, including `continue` and early returns. `api` is a
// reference to the static table of img_fmt, which outlives the holder.
struct ReaderHolder {
  const ImgFmtApi& api;
  ZtImgFmtReader__* reader = nullptr;
  ~ReaderHolder() {
    if (reader) api.close(reader);
  }
};

struct ImageHolder {
  const ImgFmtApi& api;
  ZtImage image = nullptr;
  ~ImageHolder() {
    if (image) api.destroy_image(image);
  }
};

}  // namespace

// Only path and page number are kept; render_side opens the file again for each side, so the files
// must stay in place while the stack is in use. A stack may be returned together with a non-empty
// `error` that lists the skipped files.
std::shared_ptr<const DocumentStack> DocumentStack::load(const std::string& folder, std::string& error) {
  const ImgFmtApi* api = img_fmt(&error);
  if (!api) return nullptr;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    error = "documents folder cannot be read: " + folder;
    return nullptr;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir))
    if (is_page_file(entry->d_name)) names.push_back(entry->d_name);
  closedir(dir);
  // readdir gives no useful order. The comparison is bytewise, so "10.png" comes before "2.png"
  // and capitals before small letters.
  std::sort(names.begin(), names.end());
  auto stack = std::make_shared<DocumentStack>();
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    ReaderHolder file{*api};
    ZtUInt count = 0;
    if (api->open(path.c_str(), 0, &file.reader) != ZTBASE_ERR_OK || !file.reader ||
        api->page_count(file.reader, &count) != ZTBASE_ERR_OK) {
      error += (error.empty() ? "" : "; ") + ("not a page file: " + name);
      continue;
    }
    for (ZtUInt i = 0; i < count; ++i) stack->pages_.push_back(Page{path, i});
  }
  // The messages about skipped files are kept when there are any, as they say more than the
  // general text.
  if (stack->pages_.empty()) {
    if (error.empty()) error = "no page in the documents folder " + folder;
    return nullptr;
  }
  return stack;
}

bool DocumentStack::render_side(const FrameSettings& s, int index, int width, int height, int channels, bool turned,
                                uint8_t* dst, size_t stride) const {
  // White goes in first, so the early returns below leave blank paper and the margins around the
  // page need no drawing of their own.
  for (int y = 0; y < height; ++y) std::memset(dst + static_cast<size_t>(y) * stride, 255, static_cast<size_t>(width) * channels);
  // A page number past the end counts as success: with 3 pages, a sheet whose front is page 2 has
  // page 3 as its back, which stays blank.
  if (index < 0 || index >= pages()) return true;
  const Page& page = pages_[static_cast<size_t>(index)];
  const ImgFmtApi* api = img_fmt(nullptr);  // bound when the stack was loaded
  if (!api) return false;
  ReaderHolder file{*api};
  ImageHolder picture{*api};
  // The loaded pixel type must match `channels`, because the loops below step through the source
  // by that many bytes a pixel.
  const ZtUInt type = channels == 3 ? ZTBASE_IMGTYPE_RGB : ZTBASE_IMGTYPE_GRAY;
  if (api->open(page.path.c_str(), 0, &file.reader) != ZTBASE_ERR_OK || !file.reader ||
      api->load(file.reader, page.index, nullptr, type, ZTBASE_IMGORIGIN_TOP, &picture.image) != ZTBASE_ERR_OK ||
      !picture.image)
    return false;
  ZtImageInfo info;
  ZtByte* data = nullptr;
  // A zero width or height would make the scale below a division by zero.
  if (api->image_info(picture.image, &info) != ZTBASE_ERR_OK || api->image_data(picture.image, &data) != ZTBASE_ERR_OK ||
      info.width == 0 || info.height == 0)
    return false;

  // The page fills the paper, its proportions kept, centred; the frame is the scan area of it.
  const int paper_w = mm_to_px(s.paper_w_mm, s.dpi), paper_h = mm_to_px(s.paper_h_mm, s.dpi);
  // The smaller ratio lets the whole page fit. On paper of 800 x 1000 pixels, a page of 1600 x
  // 1000 gets scale 0.5, becomes 800 x 500 and starts at top 250.
  const double scale = std::min(static_cast<double>(paper_w) / info.width, static_cast<double>(paper_h) / info.height);
  const double left = (paper_w - info.width * scale) / 2, top = (paper_h - info.height * scale) / 2;
  const int ox = s.custom_area ? mm_to_px(s.tl_x, s.dpi) : 0;
  const int oy = s.custom_area ? mm_to_px(s.tl_y, s.dpi) : 0;
  // Source columns of every frame column: a box of the page's pixels that the frame pixel covers
  // (one pixel when the page is enlarged).
  auto span = [scale](double at, double origin, int limit, int* from, int* to) {
    // With origin 0 and scale 0.5, frame pixel 3 covers source pixels 6 and 7 (from 6, to 8); with
    // scale 2 it covers pixel 1 alone (from 1, to 2).
    const double a = (at - origin) / scale, b = (at + 1 - origin) / scale;
    *from = std::max(0, static_cast<int>(a));
    *to = std::min(limit, std::max(*from + 1, static_cast<int>(b + 0.5)));
    // False means the frame pixel lies outside the page. When true, `to` is greater than `from`,
    // so the box holds at least one pixel and the division by `n` below is defined.
    return *from < limit && b > 0;
  };
  // The column boxes are the same for each row, so they are worked out once before the row loop.
  std::vector<int> col_from(static_cast<size_t>(width)), col_to(static_cast<size_t>(width));
  std::vector<char> col_in(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x)
    col_in[x] = span(x + ox, left, static_cast<int>(info.width), &col_from[x], &col_to[x]);
  for (int y = 0; y < height; ++y) {
    int row_from = 0, row_to = 0;
    if (!span(y + oy, top, static_cast<int>(info.height), &row_from, &row_to)) continue;
    // Mirroring both the row here and the column below makes the 180-degree turn; in a side 100
    // rows high, row 0 lands in row 99.
    const int out_y = turned ? height - 1 - y : y;
    uint8_t* out = dst + static_cast<size_t>(out_y) * stride;
    for (int x = 0; x < width; ++x) {
      if (!col_in[x]) continue;
      unsigned sum[3] = {0, 0, 0}, n = 0;
      for (int sy = row_from; sy < row_to; ++sy) {
        // Rows are found through widthStep, not width times channels, since the two can differ
        // when rows are padded.
        const ZtByte* src = data + static_cast<size_t>(sy) * info.widthStep;
        for (int sx = col_from[x]; sx < col_to[x]; ++sx) {
          for (int c = 0; c < channels; ++c) sum[c] += src[static_cast<size_t>(sx) * channels + c];
          ++n;
        }
      }
      const int out_x = turned ? width - 1 - x : x;
      // Adding n / 2 rounds the mean to the nearest value: 10 and 11 sum to 21 over 2 pixels, and
      // (21 + 1) / 2 gives 11.
      for (int c = 0; c < channels; ++c)
        out[static_cast<size_t>(out_x) * channels + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return true;
}

void render_document_frame(const FrameSettings& s, const DocumentStack& stack, int first_page, int side,
                           std::vector<uint8_t>& out) {
  const FrameGeometry g = frame_geometry(s);
  const int channels = s.mode == ColorMode::Color ? 3 : 1;
  // Starts white, so any area that no part covers stays paper-coloured. Modes other than Color are
  // drawn as one grey byte a pixel and handed to finish_frame in that form.
  std::vector<uint8_t> pixels(static_cast<size_t>(g.pixels_per_line) * g.lines * channels, 255);
  const size_t stride = static_cast<size_t>(g.pixels_per_line) * channels;
  for (const FramePart& p : frame_parts(s, g, side)) {
    // `rx` and `ry` place the part inside the joined frame. The full frame's stride goes along
    // with it, so a side narrower than the frame still steps down by whole frame rows.
    uint8_t* at = pixels.data() + static_cast<size_t>(p.ry) * stride + static_cast<size_t>(p.rx) * channels;
    // The result is not used: a side whose file can no longer be read stays white and the frame is
    // still completed. Only the back is turned, and only with rotate_back set.
    stack.render_side(s, first_page + p.side, g.side_width, g.side_height, channels, p.side == 1 && s.rotate_back, at,
                      stride);
  }
  finish_frame(s, g, pixels, out);
}

}  // namespace wexadriver
