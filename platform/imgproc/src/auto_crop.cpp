// Automatic crop of a page scanned on a dark background: the document is the largest bright
// region; deskew straightens its edges (or, without a background, its text lines), crop cuts
// it out, fill paints what is left of the background inside the result.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imgproc_ops.h"

namespace imgproc {

namespace {

// Angles below this are left alone: turning a page costs sharpness.
constexpr float kSmallestTurn = 0.02f;  // degrees
// Skew is looked for within this many degrees either way.
constexpr float kSkewRange = 10.0f;
// A document covering this share of the picture has no background around it.
constexpr double kNoBackgroundShare = 0.995;

struct Document {
  PixHolder mask;  // 1 bpp, 1 on the document (holes filled)
  BOX* box = nullptr;
  bool background = false;  // the scanner's dark background shows around it
  ~Document() {
    if (box) boxDestroy(&box);
  }
};

PIX* GreyOf(PIX* work) { return pixGetDepth(work) == 8 ? pixClone(work) : pixConvertRGBToLuminance(work); }

// Finds the document: bright pixels, without specks and thin bridges, largest 8-connected part.
bool FindDocument(PIX* work, double threshold, l_int32 noise, Document* doc) {
  PixHolder grey(GreyOf(work));
  if (!grey) return false;
  const l_int32 level = static_cast<l_int32>(std::ceil(std::clamp(threshold, 0.0, 255.0)));
  PixHolder bright(pixThresholdToBinary(grey.get(), level));  // 1 where darker than the level
  if (!bright) return false;
  pixInvert(bright.get(), bright.get());
  if (noise >= 2) pixOpenBrick(bright.get(), bright.get(), noise, noise);
  PIXA* parts = nullptr;
  BOXA* boxes = pixConnComp(bright.get(), &parts, 8);
  if (!boxes || !parts) {
    boxaDestroy(&boxes);
    pixaDestroy(&parts);
    return false;
  }
  l_int32 best = -1, bestCount = 0;
  for (l_int32 i = 0; i < pixaGetCount(parts); ++i) {
    PIX* part = pixaGetPix(parts, i, L_CLONE);
    l_int32 count = 0;
    pixCountPixels(part, &count, nullptr);
    pixDestroy(&part);
    if (count > bestCount) {
      bestCount = count;
      best = i;
    }
  }
  bool found = false;
  if (best >= 0) {
    PIX* part = pixaGetPix(parts, best, L_CLONE);
    BOX* box = pixaGetBox(parts, best, L_COPY);
    l_int32 bx, by, bw, bh;
    boxGetGeometry(box, &bx, &by, &bw, &bh);
    PixHolder mask(pixCreateTemplate(bright.get()));
    pixRasterop(mask.get(), bx, by, bw, bh, PIX_SRC, part, 0, 0);
    pixDestroy(&part);
    // Dark text and pictures on the document are document too.
    PixHolder holes(pixHolesByFilling(mask.get(), 4));
    if (holes) pixOr(mask.get(), mask.get(), holes.get());
    l_int32 count = 0;
    pixCountPixels(mask.get(), &count, nullptr);
    doc->background =
        count < kNoBackgroundShare * static_cast<double>(pixGetWidth(mask.get())) * pixGetHeight(mask.get());
    doc->mask.reset(mask.pix);
    mask.pix = nullptr;
    doc->box = box;
    found = true;
  }
  boxaDestroy(&boxes);
  pixaDestroy(&parts);
  return found;
}

// Skew in degrees (positive: turn anticlockwise to straighten); false when none is found.
bool FindSkew(PIX* work, const Document& doc, float* angle) {
  float a = 0, confidence = 0;
  if (doc.background) {
    // The document's outline: its straight edges give the angle whatever is printed on it.
    PixHolder edges(pixExtractBoundary(doc.mask.get(), 1));
    if (!edges || pixFindSkewSweepAndSearch(edges.get(), &a, &confidence, 1, 1, kSkewRange, 0.5f, 0.01f) != 0)
      return false;
  } else {
    PixHolder grey(GreyOf(work));
    PixHolder text(grey ? pixThresholdToBinary(grey.get(), 128) : nullptr);
    if (!text || pixFindSkewSweepAndSearch(text.get(), &a, &confidence, 4, 2, kSkewRange, 0.5f, 0.01f) != 0)
      return false;
  }
  if (confidence <= 0.0f) return false;
  *angle = a;
  return true;
}

// Rows' first and last document pixel, their convex hull, and the hull filled row by row.
PIX* ConvexOutline(PIX* mask) {
  const l_int32 w = pixGetWidth(mask), h = pixGetHeight(mask), wpl = pixGetWpl(mask);
  struct P {
    long x, y;
  };
  std::vector<P> points;
  for (l_int32 y = 0; y < h; ++y) {
    const l_uint32* line = pixGetData(mask) + static_cast<std::size_t>(y) * wpl;
    l_int32 first = -1, last = -1;
    for (l_int32 x = 0; x < w; ++x)
      if (GET_DATA_BIT(line, x)) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) continue;
    points.push_back({first, y});
    points.push_back({last, y});
  }
  PIX* out = pixCreateTemplate(mask);
  if (!out || points.empty()) return out;
  // Andrew's monotone chain.
  std::sort(points.begin(), points.end(), [](const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](const P& o, const P& a, const P& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<P> hull(points.size() * 2);
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  // Each row of a convex polygon is one span between its crossings.
  const l_int32 owpl = pixGetWpl(out);
  for (l_int32 y = 0; y < h; ++y) {
    double lo = 1e18, hi = -1e18;
    for (std::size_t i = 0; i < hull.size(); ++i) {
      const P& a = hull[i];
      const P& b = hull[(i + 1) % hull.size()];
      if ((a.y <= y && b.y >= y) || (b.y <= y && a.y >= y)) {
        if (a.y == b.y) {
          lo = std::min(lo, static_cast<double>(std::min(a.x, b.x)));
          hi = std::max(hi, static_cast<double>(std::max(a.x, b.x)));
        } else {
          const double x = a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y);
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
    }
    if (hi < lo) continue;
    l_uint32* line = pixGetData(out) + static_cast<std::size_t>(y) * owpl;
    const l_int32 from = std::max<l_int32>(0, static_cast<l_int32>(std::floor(lo)));
    const l_int32 to = std::min<l_int32>(w - 1, static_cast<l_int32>(std::ceil(hi)));
    for (l_int32 x = from; x <= to; ++x) SET_DATA_BIT(line, x);
  }
  return out;
}

// The document's paper colour: the median of each channel over the document.
l_uint32 PaperColour(PIX* work, PIX* mask) {
  const l_int32 w = pixGetWidth(work), h = pixGetHeight(work);
  const bool colour = pixGetDepth(work) == 32;
  std::vector<std::uint64_t> hist(3 * 256, 0);
  std::uint64_t n = 0;
  for (l_int32 y = 0; y < h; y += 2) {
    const l_uint32* m = pixGetData(mask) + static_cast<std::size_t>(y) * pixGetWpl(mask);
    const l_uint32* p = pixGetData(work) + static_cast<std::size_t>(y) * pixGetWpl(work);
    for (l_int32 x = 0; x < w; x += 2) {
      if (!GET_DATA_BIT(m, x)) continue;
      l_int32 r, g, b;
      if (colour) {
        extractRGBValues(p[x], &r, &g, &b);
      } else {
        r = g = b = GET_DATA_BYTE(p, x);
      }
      ++hist[r];
      ++hist[256 + g];
      ++hist[512 + b];
      ++n;
    }
  }
  l_int32 v[3] = {255, 255, 255};
  if (n)
    for (int c = 0; c < 3; ++c) {
      std::uint64_t seen = 0;
      for (int i = 0; i < 256; ++i) {
        seen += hist[256 * c + i];
        if (seen * 2 >= n) {
          v[c] = i;
          break;
        }
      }
    }
  l_uint32 value = 0;
  if (colour) composeRGBPixel(v[0], v[1], v[2], &value);
  else value = static_cast<l_uint32>(v[1]);
  return value;
}

}  // namespace

ZtResult AutoCrop(ZtImage image, bool crop, bool deskew, bool fill, const ZtImgProcAutoCropOptions& options,
                  ZtUInt origin, ZtImage* result) {
  if (!(options.threshold >= 0.0) || options.threshold > 255.0) return ZTBASE_ERR_INVALIDARG;
  QuietLeptonica();
  ZtImageInfo info;
  ZtBase_GetImageInfo(image, &info);
  const bool colour = info.type != ZTBASE_IMGTYPE_BINARY && info.type != ZTBASE_IMGTYPE_GRAY;
  PixHolder work(colour ? ColourPixOf(image) : GreyPixOf(image));
  if (!work) return ZTBASE_ERR_OUTOFMEMORY;
  const l_int32 noise = static_cast<l_int32>(std::min<ZtUInt>(options.noise, 200));
  const l_int32 indent = static_cast<l_int32>(std::min<ZtUInt>(options.indent, 10000));

  Document doc;
  if (!FindDocument(work.get(), options.threshold, noise, &doc)) return ZTIMGPROC_ERR_FAIL;

  float angle = 0;
  if (deskew && FindSkew(work.get(), doc, &angle) && std::fabs(angle) >= kSmallestTurn) {
    const l_int32 w = pixGetWidth(work.get()), h = pixGetHeight(work.get());
    // The turned page is embedded in a picture large enough to keep its corners.
    PixHolder turned(pixRotate(work.get(), angle * 3.14159265358979f / 180.0f, L_ROTATE_AREA_MAP,
                               doc.background ? L_BRING_IN_BLACK : L_BRING_IN_WHITE, w, h));
    if (!turned) return ZTIMGPROC_ERR_FAIL;
    work.reset(turned.pix);
    turned.pix = nullptr;
    Document straight;
    if (!FindDocument(work.get(), options.threshold, noise, &straight)) return ZTIMGPROC_ERR_FAIL;
    std::swap(doc.mask.pix, straight.mask.pix);
    std::swap(doc.box, straight.box);
    doc.background = straight.background || doc.background;
  }

  if (crop && doc.background) {
    l_int32 bx, by, bw, bh;
    boxGetGeometry(doc.box, &bx, &by, &bw, &bh);
    const l_int32 in = std::min(indent, std::min((bw - 1) / 2, (bh - 1) / 2));
    BOX* inner = boxCreate(bx + in, by + in, bw - 2 * in, bh - 2 * in);
    PixHolder cut(pixClipRectangle(work.get(), inner, nullptr));
    PixHolder cutMask(pixClipRectangle(doc.mask.get(), inner, nullptr));
    boxDestroy(&inner);
    if (!cut || !cutMask) return ZTIMGPROC_ERR_FAIL;
    work.reset(cut.pix);
    cut.pix = nullptr;
    doc.mask.reset(cutMask.pix);
    cutMask.pix = nullptr;
  }

  if (fill && doc.background) {
    PixHolder outline(options.convex ? ConvexOutline(doc.mask.get()) : pixCopy(nullptr, doc.mask.get()));
    if (!outline) return ZTBASE_ERR_OUTOFMEMORY;
    const l_uint32 white = pixGetDepth(work.get()) == 32 ? 0xFFFFFF00u : 255u;
    const l_uint32 paint = options.autoColor ? PaperColour(work.get(), doc.mask.get()) : white;
    pixInvert(outline.get(), outline.get());  // 1 outside the document
    pixSetMasked(work.get(), outline.get(), paint);
  }

  ZtImage out = ImageOfPix(work.get(), info.type, origin);
  if (!out) return ZTBASE_ERR_OUTOFMEMORY;
  ZtUInt xDpi = 0, yDpi = 0;
  ZtBase_GetImageDpi(image, &xDpi, &yDpi);
  ZtBase_SetImageDpi(out, xDpi, yDpi);
  *result = out;
  return ZTBASE_ERR_OK;
}

}  // namespace imgproc
