// The PDF page process of libWexaImgFmt: holds one document in poppler and answers the library's
// requests for page facts and pixels over its standard input. It runs apart from the host so that
// whatever a hostile document makes poppler do (abort, spin, exhaust memory) ends only this process.
//
// A page that one image fills gives that image at its own size and resolution; any other page is
// rendered at 300 dpi, less for very large pages.
#include <cairo.h>
#include <poppler.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ZtImage.h"
#include "ZtImgFmt.h"
#include "page_tree.h"
#include "pdf_protocol.h"

// GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PDF_PAGES_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PDF_PAGES_SANITIZED 1
#endif
#endif

#ifdef PDF_PAGES_SANITIZED
// Under the address sanitizer no address-space limit can be set: an allocation beyond the bound
// fails instead, and so does this process, never the host.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=1536:hard_rss_limit_mb=3072";
}
#endif

namespace {

using imgfmt::PdfReply;
using imgfmt::PdfRequest;

constexpr double kRenderDpi = 300.0;
constexpr double kMaxRenderPixels = 64.0e6;
// Poppler rounds image areas to whole points.
constexpr double kAreaSlack = 1.5;
constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t{1} << 30;
// Address space of this process: the document, a rendered page and the libraries, with room.
constexpr rlim_t kAddressSpace = rlim_t{4} << 30;
constexpr std::uint32_t kMaxSide = 1u << 17;
constexpr std::uint64_t kMaxImageBytes = std::uint64_t{1} << 30;
// Poppler numbers pages by walking the tree from the start and keeps every page it passed; beyond
// this many pages a page is reached through a document of its own (see PageTree) instead.
constexpr std::uint32_t kManyPages = 4096;
// Plans of recently asked pages: a reader asks a page's facts, then its pixels.
constexpr std::size_t kKeptPlans = 16;

bool ReadAll(int fd, void* out, std::size_t size) {
  auto* p = static_cast<std::uint8_t*>(out);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The document's bytes written through to a memory file: poppler reads them back with pread, and
// they never count in this process's resident memory. -1 when they do not arrive.
int ReceiveIntoMemoryFile(int from, std::uint64_t size) {
  const int fd = memfd_create("pdf", MFD_CLOEXEC);
  if (fd < 0) return -1;
  std::vector<std::uint8_t> chunk(std::size_t{1} << 20);
  for (std::uint64_t left = size; left > 0;) {
    const std::size_t n = left < chunk.size() ? static_cast<std::size_t>(left) : chunk.size();
    if (!ReadAll(from, chunk.data(), n) || !WriteAll(fd, chunk.data(), n)) {
      close(fd);
      return -1;
    }
    left -= n;
  }
  return fd;
}

std::size_t RowBytes(std::uint32_t width, std::uint32_t type) {
  const std::size_t bits = type == ZTBASE_IMGTYPE_BINARY ? 1 : type == ZTBASE_IMGTYPE_GRAY ? 8
                           : type == ZTBASE_IMGTYPE_RGBA                                   ? 32
                                                                                           : 24;
  return (static_cast<std::size_t>(width) * bits + 7) / 8;
}

bool Fits(std::uint32_t width, std::uint32_t height, std::uint32_t type) {
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  return ((RowBytes(width, type) + 3) / 4) * 4 * static_cast<std::uint64_t>(height) <= kMaxImageBytes;
}

struct Surface {
  cairo_surface_t* s = nullptr;
  Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface() { Reset(); }
  void Reset() {
    if (s) cairo_surface_destroy(s);
    s = nullptr;
  }
};

struct PagePlan {
  std::uint32_t page = UINT32_MAX;
  bool filledByImage = false;
  int imageId = 0;
  double pageWidth = 0, pageHeight = 0;  // points
  PdfReply facts{};
};

// Kind of picture in a surface: binary when every pixel is black or white, grey when all are grey.
std::uint32_t ClassifySurface(cairo_surface_t* s) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const bool withAlpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  bool grey = true, blackWhite = true;
  for (int y = 0; y < h && grey; ++y) {
    const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      if (withAlpha && (p >> 24) != 255) return ZTBASE_IMGTYPE_RGBA;
      const std::uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (r != g || g != b) {
        grey = false;
        break;
      }
      if (r != 0 && r != 255) blackWhite = false;
    }
  }
  if (!grey) {
    if (withAlpha)  // alpha may still appear further down
      for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
          if ((row[x] >> 24) != 255) return ZTBASE_IMGTYPE_RGBA;
      }
    return ZTBASE_IMGTYPE_RGB;
  }
  return blackWhite ? ZTBASE_IMGTYPE_BINARY : ZTBASE_IMGTYPE_GRAY;
}

// One surface row as a packed row of `type`.
void PackRow(const std::uint32_t* row, int w, std::uint32_t type, std::uint8_t* dst) {
  if (type == ZTBASE_IMGTYPE_BINARY) std::memset(dst, 0, RowBytes(static_cast<std::uint32_t>(w), type));
  for (int x = 0; x < w; ++x) {
    const std::uint32_t p = row[x];
    const std::uint32_t a = p >> 24;
    std::uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    switch (type) {
      case ZTBASE_IMGTYPE_BINARY:
        if (r) dst[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
        break;
      case ZTBASE_IMGTYPE_GRAY: dst[x] = static_cast<std::uint8_t>(r); break;
      case ZTBASE_IMGTYPE_RGB:
        dst[3 * x] = static_cast<std::uint8_t>(r);
        dst[3 * x + 1] = static_cast<std::uint8_t>(g);
        dst[3 * x + 2] = static_cast<std::uint8_t>(b);
        break;
      default:  // cairo keeps colour multiplied by alpha
        if (a && a != 255) {
          r = (r * 255 + a / 2) / a;
          g = (g * 255 + a / 2) / a;
          b = (b * 255 + a / 2) / a;
        }
        dst[4 * x] = static_cast<std::uint8_t>(r > 255 ? 255 : r);
        dst[4 * x + 1] = static_cast<std::uint8_t>(g > 255 ? 255 : g);
        dst[4 * x + 2] = static_cast<std::uint8_t>(b > 255 ? 255 : b);
        dst[4 * x + 3] = static_cast<std::uint8_t>(a);
        break;
    }
  }
}

PopplerDocument* OpenFrom(int fd) {
  const int own = dup(fd);  // poppler closes the descriptor it is given
  if (own < 0) return nullptr;
  GError* error = nullptr;
  PopplerDocument* doc = poppler_document_new_from_fd(own, nullptr, &error);
  if (error) g_error_free(error);
  return doc;
}

class Document {
 public:
  ~Document() {
    if (m_view) g_object_unref(m_view);
    if (m_doc) g_object_unref(m_doc);
  }

  // The document's bytes are in `fd` (a memory file, so they do not count as this process's
  // memory), `size` long; the descriptor stays open while the document is.
  std::uint32_t Open(int fd, std::uint64_t size) {
    m_fd = fd;
    m_size = size;
    m_doc = OpenFrom(fd);
    if (!m_doc) return ZTIMGFMT_ERR_FILEDATA;
    const int pages = poppler_document_get_n_pages(m_doc);
    if (pages <= 0) return ZTIMGFMT_ERR_FILEDATA;
    m_pageCount = static_cast<std::uint32_t>(pages);
    if (m_pageCount > kManyPages) {
      m_tree.reset(new (std::nothrow) pdfpages::PageTree(fd, size));
      if (m_tree && !m_tree->Load()) m_tree.reset();
    }
    return ZTBASE_ERR_OK;
  }
  std::uint32_t PageCount() const { return m_pageCount; }

  PdfReply Info(std::uint32_t page) {
    PagePlan* plan = nullptr;
    const std::uint32_t result = Plan(page, &plan);
    if (result != ZTBASE_ERR_OK) return Failure(result);
    return plan->facts;
  }

  // Writes the reply and the rows; false when the library is gone.
  bool Decode(int fd, std::uint32_t page) {
    PagePlan* planned = nullptr;
    std::uint32_t result = Plan(page, &planned);
    if (result != ZTBASE_ERR_OK) return Reply(fd, Failure(result));
    const PagePlan& plan = *planned;
    if (m_cachedPage != page || !m_cached.s) {
      m_cached.Reset();
      result = plan.filledByImage ? ExtractImage(page, plan.imageId, &m_cached) : Render(page, plan, &m_cached);
      if (result != ZTBASE_ERR_OK) return Reply(fd, Failure(result));
    }
    cairo_surface_t* s = m_cached.s;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (!data || static_cast<std::uint32_t>(w) != plan.facts.width || static_cast<std::uint32_t>(h) != plan.facts.height)
      return Reply(fd, Failure(ZTIMGFMT_ERR_FILEDATA));
    PdfReply reply = plan.facts;
    const std::size_t rowBytes = RowBytes(reply.width, reply.type);
    reply.pixelBytes = static_cast<std::uint64_t>(rowBytes) * reply.height;
    if (!Reply(fd, reply)) return false;
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < h; ++y) {
      PackRow(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride), w, reply.type,
              row.data());
      if (!WriteAll(fd, row.data(), row.size())) return false;
    }
    m_cached.Reset();  // a page is decoded once per request; keep no picture longer than needed
    return true;
  }

  static bool Reply(int fd, const PdfReply& reply) { return WriteAll(fd, &reply, sizeof reply); }
  static PdfReply Failure(std::uint32_t result) {
    PdfReply r{};
    r.result = result;
    return r;
  }

 private:
  PopplerPage* GetPage(std::uint32_t page) {
    if (m_tree && page >= kManyPages) {
      if (m_view && m_viewPage == page) return poppler_document_get_page(m_view, 0);
      if (PopplerPage* p = PageThroughView(page)) return p;
    }
    // The whole document must not meet an update: poppler rebuilds a damaged cross-reference
    // table by scanning every byte, and would take the update's catalogue for the document's.
    if (m_view) g_object_unref(m_view);
    m_view = nullptr;
    if (m_tree && ftruncate(m_fd, static_cast<off_t>(m_size)) != 0) return nullptr;
    return poppler_document_get_page(m_doc, static_cast<int>(page));
  }

  // The document with an update appended that leaves `page` its only page; poppler reads such a
  // document's tree in no time whatever the page's place. Null when the tree does not lead there,
  // and the whole document's walk serves the page.
  PopplerPage* PageThroughView(std::uint32_t page) {
    if (m_view) g_object_unref(m_view);
    m_view = nullptr;
    std::string update;
    if (!m_tree->UpdateForPage(page, &update)) return nullptr;
    if (ftruncate(m_fd, static_cast<off_t>(m_size)) != 0) return nullptr;
    for (std::size_t done = 0; done < update.size();) {
      const ssize_t n = pwrite(m_fd, update.data() + done, update.size() - done, static_cast<off_t>(m_size + done));
      if (n <= 0) return nullptr;
      done += static_cast<std::size_t>(n);
    }
    m_view = OpenFrom(m_fd);
    if (!m_view) return nullptr;
    if (poppler_document_get_n_pages(m_view) != 1) {
      g_object_unref(m_view);
      m_view = nullptr;
      return nullptr;
    }
    m_viewPage = page;
    return poppler_document_get_page(m_view, 0);
  }

  std::uint32_t ExtractImage(std::uint32_t page, int id, Surface* out) {
    PopplerPage* p = GetPage(page);
    if (!p) return ZTIMGFMT_ERR_FILEDATA;
    out->s = poppler_page_get_image(p, id);
    g_object_unref(p);
    if (!out->s || cairo_surface_status(out->s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(out->s) != CAIRO_SURFACE_TYPE_IMAGE)
      return ZTIMGFMT_ERR_FILEDATA;
    cairo_surface_flush(out->s);
    const cairo_format_t f = cairo_image_surface_get_format(out->s);
    return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24 ? ZTBASE_ERR_OK : ZTBASE_ERR_NOTSUPPORT;
  }

  std::uint32_t Render(std::uint32_t page, const PagePlan& plan, Surface* out) {
    const PdfReply& info = plan.facts;
    PopplerPage* p = GetPage(page);
    if (!p) return ZTIMGFMT_ERR_FILEDATA;
    out->s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.width), static_cast<int>(info.height));
    if (cairo_surface_status(out->s) != CAIRO_STATUS_SUCCESS) {
      g_object_unref(p);
      return ZTBASE_ERR_OUTOFMEMORY;
    }
    cairo_t* cr = cairo_create(out->s);
    cairo_set_source_rgb(cr, 1, 1, 1);  // paper
    cairo_paint(cr);
    cairo_scale(cr, info.width / plan.pageWidth, info.height / plan.pageHeight);
    poppler_page_render_for_printing(p, cr);
    cairo_destroy(cr);
    g_object_unref(p);
    cairo_surface_flush(out->s);
    return ZTBASE_ERR_OK;
  }

  // Works out how a page loads; an image that fills it is extracted here and kept for the decode.
  std::uint32_t Plan(std::uint32_t page, PagePlan** planned) {
    if (page >= m_pageCount) return ZTBASE_ERR_INVALIDARG;
    for (PagePlan& kept : m_plans)
      if (kept.page == page) {
        *planned = &kept;
        return ZTBASE_ERR_OK;
      }
    PagePlan& plan = m_plans[m_nextPlan];
    plan = PagePlan();
    PopplerPage* p = GetPage(page);
    if (!p) return ZTIMGFMT_ERR_FILEDATA;
    double w = 0, h = 0;
    poppler_page_get_size(p, &w, &h);
    if (!(w > 1) || !(h > 1) || !std::isfinite(w) || !std::isfinite(h) || w > 200000 || h > 200000) {
      g_object_unref(p);
      return ZTIMGFMT_ERR_FILEDATA;
    }
    GList* mapping = poppler_page_get_image_mapping(p);
    int filling = -1;
    for (GList* i = mapping; i; i = i->next) {
      const PopplerImageMapping* m = static_cast<const PopplerImageMapping*>(i->data);
      const double x1 = std::fmin(m->area.x1, m->area.x2), x2 = std::fmax(m->area.x1, m->area.x2);
      const double y1 = std::fmin(m->area.y1, m->area.y2), y2 = std::fmax(m->area.y1, m->area.y2);
      if (std::fabs(x1) <= kAreaSlack && std::fabs(y1) <= kAreaSlack && std::fabs(x2 - w) <= kAreaSlack &&
          std::fabs(y2 - h) <= kAreaSlack)
        filling = m->image_id;
    }
    poppler_page_free_image_mapping(mapping);
    g_object_unref(p);
    plan.pageWidth = w;
    plan.pageHeight = h;
    PdfReply& facts = plan.facts;
    if (filling >= 0) {
      m_cached.Reset();
      const std::uint32_t result = ExtractImage(page, filling, &m_cached);
      if (result != ZTBASE_ERR_OK) return result;
      m_cachedPage = page;
      const int iw = cairo_image_surface_get_width(m_cached.s), ih = cairo_image_surface_get_height(m_cached.s);
      if (iw <= 0 || ih <= 0) return ZTIMGFMT_ERR_FILEDATA;
      plan.filledByImage = true;
      plan.imageId = filling;
      facts.width = static_cast<std::uint32_t>(iw);
      facts.height = static_cast<std::uint32_t>(ih);
      facts.xDpi = static_cast<std::uint32_t>(std::lround(iw * 72.0 / w));
      facts.yDpi = static_cast<std::uint32_t>(std::lround(ih * 72.0 / h));
      facts.type = ClassifySurface(m_cached.s);
    } else {
      double dpi = kRenderDpi;
      const double pixels = (w * dpi / 72.0) * (h * dpi / 72.0);
      if (pixels > kMaxRenderPixels) dpi *= std::sqrt(kMaxRenderPixels / pixels);
      facts.width = static_cast<std::uint32_t>(std::ceil(w * dpi / 72.0 - 1e-6));
      facts.height = static_cast<std::uint32_t>(std::ceil(h * dpi / 72.0 - 1e-6));
      if (facts.width == 0 || facts.height == 0 || facts.width > 32767 || facts.height > 32767)
        return ZTIMGFMT_ERR_FILEDATA;
      facts.xDpi = facts.yDpi = static_cast<std::uint32_t>(std::lround(dpi));
      facts.type = ZTBASE_IMGTYPE_RGB;
    }
    if (!Fits(facts.width, facts.height, facts.type)) return ZTBASE_ERR_OUTOFMEMORY;
    facts.result = ZTBASE_ERR_OK;
    plan.page = page;
    m_nextPlan = (m_nextPlan + 1) % kKeptPlans;
    *planned = &plan;
    return ZTBASE_ERR_OK;
  }

  int m_fd = -1;
  std::uint64_t m_size = 0;
  PopplerDocument* m_doc = nullptr;
  std::uint32_t m_pageCount = 0;
  std::unique_ptr<pdfpages::PageTree> m_tree;  // for documents of many pages
  PopplerDocument* m_view = nullptr;           // m_viewPage alone, over the same bytes
  std::uint32_t m_viewPage = 0;
  PagePlan m_plans[kKeptPlans];
  std::size_t m_nextPlan = 0;
  Surface m_cached;  // the picture of m_cachedPage, made while planning it
  std::uint32_t m_cachedPage = 0;
};

}  // namespace

int main() {
  // Nothing outlives the library's reader: the process ends with its parent.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  signal(SIGPIPE, SIG_IGN);
#ifndef PDF_PAGES_SANITIZED
  const struct rlimit space = {kAddressSpace, kAddressSpace};
  setrlimit(RLIMIT_AS, &space);
#endif
  const int fd = STDIN_FILENO;
  std::uint64_t size = 0;
  if (!ReadAll(fd, &size, sizeof size)) _exit(1);
  if (size == 0 || size > kMaxDocumentBytes) {
    Document::Reply(fd, Document::Failure(ZTIMGFMT_ERR_FILEDATA));
    _exit(1);
  }
  const int file = ReceiveIntoMemoryFile(fd, size);
  if (file < 0) _exit(1);
  Document doc;
  PdfReply opened = Document::Failure(doc.Open(file, size));
  opened.width = doc.PageCount();
  if (!Document::Reply(fd, opened) || opened.result != ZTBASE_ERR_OK) _exit(1);
  for (;;) {
    PdfRequest request;
    if (!ReadAll(fd, &request, sizeof request)) break;  // the library closed its reader
    bool alive = true;
    if (request.kind == imgfmt::kPdfInfo) alive = Document::Reply(fd, doc.Info(request.page));
    else if (request.kind == imgfmt::kPdfDecode) alive = doc.Decode(fd, request.page);
    else alive = Document::Reply(fd, Document::Failure(ZTBASE_ERR_INVALIDARG));
    if (!alive) break;
  }
  // Straight out: poppler's caches need no tidying in a process that ends here.
  _exit(0);
}
