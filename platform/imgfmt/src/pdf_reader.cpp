// PDF pages through poppler: a page that one image fills gives that image at its own size and
// resolution; any other page is rendered.
#include <cairo.h>
#include <poppler.h>

#include <cmath>
#include <cstring>

#include "codecs.h"

namespace imgfmt {

namespace {

// Pages without a filling image are rendered at this resolution, less for very large pages.
constexpr double kRenderDpi = 300.0;
constexpr double kMaxRenderPixels = 64.0e6;
// Poppler rounds image areas to whole points.
constexpr double kAreaSlack = 1.5;

// The last kilobyte must hold the end-of-file marker: a cut file is refused instead of being
// rebuilt from what is left.
bool HasEndMarker(const Bytes& b) {
  const std::size_t window = b.size() < 1024 ? b.size() : 1024;
  const std::uint8_t* tail = b.data() + (b.size() - window);
  for (std::size_t i = 0; i + 5 <= window; ++i)
    if (tail[i] == '%' && std::memcmp(tail + i, "%%EOF", 5) == 0) return true;
  return false;
}

struct Surface {
  cairo_surface_t* s = nullptr;
  ~Surface() {
    if (s) cairo_surface_destroy(s);
  }
};

struct PagePlan {
  bool known = false;
  bool filledByImage = false;
  int imageId = 0;
  double pageWidth = 0, pageHeight = 0;  // points
  PageInfo info;
};

// Kind of picture in a surface: binary when every pixel is black or white, grey when all are grey.
ZtUInt ClassifySurface(cairo_surface_t* s) {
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

ZtResult SurfaceToImage(cairo_surface_t* s, ZtUInt type, ZtUInt origin, const PageInfo& info, ZtImage* image) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  if (!data || w <= 0 || h <= 0) return ZTIMGFMT_ERR_FILEDATA;
  OutImage out;
  const ZtResult result = out.Create(static_cast<ZtUInt>(w), static_cast<ZtUInt>(h), type, origin);
  if (result != ZTBASE_ERR_OK) return result;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    ZtByte* dst = out.Row(static_cast<ZtUInt>(y));
    if (type == ZTBASE_IMGTYPE_BINARY) std::memset(dst, 0, PackedRowBytes(static_cast<ZtUInt>(w), type));
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      std::uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      switch (type) {
        case ZTBASE_IMGTYPE_BINARY:
          if (r) dst[x >> 3] |= static_cast<ZtByte>(0x80u >> (x & 7));
          break;
        case ZTBASE_IMGTYPE_GRAY: dst[x] = static_cast<ZtByte>(r); break;
        case ZTBASE_IMGTYPE_RGB:
          dst[3 * x] = static_cast<ZtByte>(r);
          dst[3 * x + 1] = static_cast<ZtByte>(g);
          dst[3 * x + 2] = static_cast<ZtByte>(b);
          break;
        default:  // cairo keeps colour multiplied by alpha
          if (a && a != 255) {
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
          }
          dst[4 * x] = static_cast<ZtByte>(r > 255 ? 255 : r);
          dst[4 * x + 1] = static_cast<ZtByte>(g > 255 ? 255 : g);
          dst[4 * x + 2] = static_cast<ZtByte>(b > 255 ? 255 : b);
          dst[4 * x + 3] = static_cast<ZtByte>(a);
          break;
      }
    }
  }
  out.SetDpi(info.xDpi, info.yDpi);
  *image = out.Release();
  return ZTBASE_ERR_OK;
}

class PdfSource : public PageSource {
 public:
  explicit PdfSource(Bytes bytes) : m_bytes(std::move(bytes)) {}
  ~PdfSource() override {
    if (m_doc) g_object_unref(m_doc);
    if (m_gbytes) g_bytes_unref(m_gbytes);
  }

  ZtResult Open() {
    if (!HasEndMarker(m_bytes)) return ZTIMGFMT_ERR_FILEDATA;
    m_gbytes = g_bytes_new_static(m_bytes.data(), m_bytes.size());
    GError* error = nullptr;
    m_doc = poppler_document_new_from_bytes(m_gbytes, nullptr, &error);
    if (error) g_error_free(error);
    if (!m_doc) return ZTIMGFMT_ERR_FILEDATA;
    const int pages = poppler_document_get_n_pages(m_doc);
    if (pages <= 0) return ZTIMGFMT_ERR_FILEDATA;
    m_plans.resize(static_cast<std::size_t>(pages));
    return ZTBASE_ERR_OK;
  }

  ZtUInt PageCount() const override { return static_cast<ZtUInt>(m_plans.size()); }

  ZtResult Info(ZtUInt page, PageInfo* info) override {
    Surface image;
    const ZtResult result = Plan(page, &image);
    if (result != ZTBASE_ERR_OK) return result;
    *info = m_plans[page].info;
    return ZTBASE_ERR_OK;
  }

  ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* image) override {
    Surface surface;
    ZtResult result = Plan(page, &surface);
    if (result != ZTBASE_ERR_OK) return result;
    const PagePlan& plan = m_plans[page];
    if (!surface.s) {
      result = plan.filledByImage ? ExtractImage(page, plan.imageId, &surface) : Render(page, plan, &surface);
      if (result != ZTBASE_ERR_OK) return result;
    }
    return SurfaceToImage(surface.s, plan.info.type, origin, plan.info, image);
  }

 private:
  PopplerPage* GetPage(ZtUInt page) { return poppler_document_get_page(m_doc, static_cast<int>(page)); }

  ZtResult ExtractImage(ZtUInt page, int id, Surface* out) {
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

  ZtResult Render(ZtUInt page, const PagePlan& plan, Surface* out) {
    const PageInfo& info = plan.info;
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

  // Works out how page `page` loads; may leave the decoded image in `image`.
  ZtResult Plan(ZtUInt page, Surface* image) {
    if (page >= m_plans.size()) return ZTBASE_ERR_INVALIDARG;
    PagePlan& plan = m_plans[page];
    if (plan.known) return ZTBASE_ERR_OK;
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

    if (filling >= 0) {
      const ZtResult result = ExtractImage(page, filling, image);
      if (result != ZTBASE_ERR_OK) return result;
      const int iw = cairo_image_surface_get_width(image->s), ih = cairo_image_surface_get_height(image->s);
      if (iw <= 0 || ih <= 0) return ZTIMGFMT_ERR_FILEDATA;
      plan.filledByImage = true;
      plan.imageId = filling;
      plan.info.width = static_cast<ZtUInt>(iw);
      plan.info.height = static_cast<ZtUInt>(ih);
      plan.info.xDpi = static_cast<ZtUInt>(std::lround(iw * 72.0 / w));
      plan.info.yDpi = static_cast<ZtUInt>(std::lround(ih * 72.0 / h));
      plan.info.type = ClassifySurface(image->s);
    } else {
      double dpi = kRenderDpi;
      const double pixels = (w * dpi / 72.0) * (h * dpi / 72.0);
      if (pixels > kMaxRenderPixels) dpi *= std::sqrt(kMaxRenderPixels / pixels);
      plan.info.width = static_cast<ZtUInt>(std::ceil(w * dpi / 72.0 - 1e-6));
      plan.info.height = static_cast<ZtUInt>(std::ceil(h * dpi / 72.0 - 1e-6));
      if (plan.info.width == 0 || plan.info.height == 0 || plan.info.width > 32767 || plan.info.height > 32767)
        return ZTIMGFMT_ERR_FILEDATA;
      plan.info.xDpi = plan.info.yDpi = static_cast<ZtUInt>(std::lround(dpi));
      plan.info.type = ZTBASE_IMGTYPE_RGB;
    }
    if (!PictureFits(plan.info.width, plan.info.height, plan.info.type)) return ZTBASE_ERR_OUTOFMEMORY;
    plan.known = true;
    return ZTBASE_ERR_OK;
  }

  Bytes m_bytes;
  GBytes* m_gbytes = nullptr;
  PopplerDocument* m_doc = nullptr;
  std::vector<PagePlan> m_plans;
};

}  // namespace

ZtResult OpenPdfSource(Bytes bytes, std::unique_ptr<PageSource>* source) {
  std::unique_ptr<PdfSource> s(new (std::nothrow) PdfSource(std::move(bytes)));
  if (!s) return ZTBASE_ERR_OUTOFMEMORY;
  const ZtResult result = s->Open();
  if (result != ZTBASE_ERR_OK) return result;
  *source = std::move(s);
  return ZTBASE_ERR_OK;
}

}  // namespace imgfmt
