// Helpers of the image view tests: white-box access to the view, test pages and message capture.
#ifndef IMGVIEW_TEST_UTIL_H
#define IMGVIEW_TEST_UTIL_H

#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstring>
#include <functional>

#include "ZtImage.h"
#include "ZtImgView.h"

// Reads and sets the view's private state that no public operation exposes.
struct ZtImgViewProbe {
  static ZtRectF rect(const ZtImgView& v) { return v.m_showRect; }
  static void setRect(ZtImgView& v, const ZtRectF& r) { v.m_showRect = r; }
  static bool shown(const ZtImgView& v) { return v.m_showImage; }
  static bool hScroll(const ZtImgView& v) { return v.m_scroll.m_hScroll; }
  static bool vScroll(const ZtImgView& v) { return v.m_scroll.m_vScroll; }
  static ZtScrollBars::MouseStatus pressStatus(const ZtImgView& v) { return v.m_scroll.m_pressStatus; }
  static ZtScrollBars::MouseStatus moveStatus(const ZtImgView& v) { return v.m_scroll.m_moveStatus; }
  static int operate(const ZtImgView& v) { return v.m_operate; }
  static bool dragEnter(const ZtImgView& v) { return v.m_dragEnter; }
  static bool mouseIn(const ZtImgView& v) { return v.m_mouseIn; }
  static const QImage* qImage(const ZtImgView& v) { return v.m_qImage; }
  static const ZtScrollBars& bars(const ZtImgView& v) { return v.m_scroll; }
};

namespace imgview_test {

// An owning page of the given size and type whose every pixel's bytes come from fill(x, y, bytes);
// 1-bit pages get one byte per pixel from fill (non-zero is a 1 bit).
inline ZtImage MakePage(ZtUInt width, ZtUInt height, ZtUInt type,
                        const std::function<void(ZtUInt, ZtUInt, ZtByte*)>& fill = nullptr) {
  ZtImage image = nullptr;
  if (ZtBase_CreateImage(width, height, type, ZTBASE_IMGORIGIN_TOP, &image) != ZTBASE_ERR_OK) return nullptr;
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(image, &info);
  ZtBase_GetImageData(image, &data);
  std::memset(data, 0xff, static_cast<size_t>(info.widthStep) * height);
  if (!fill) return image;
  const ZtUInt bytes = type == ZTBASE_IMGTYPE_GRAY ? 1 : type <= ZTBASE_IMGTYPE_RGB ? 3 : 4;
  for (ZtUInt y = 0; y < height; ++y) {
    ZtByte* row = data + static_cast<size_t>(y) * info.widthStep;
    for (ZtUInt x = 0; x < width; ++x) {
      if (type == ZTBASE_IMGTYPE_BINARY) {
        ZtByte bit = 0;
        fill(x, y, &bit);
        const ZtByte mask = static_cast<ZtByte>(0x80u >> (x % 8));
        row[x / 8] = bit ? (row[x / 8] | mask) : (row[x / 8] & ~mask);
      } else {
        fill(x, y, row + static_cast<size_t>(x) * bytes);
      }
    }
  }
  return image;
}

// Owns a page for the length of a test.
class Page {
 public:
  explicit Page(ZtImage image) : m_image(image) {}
  ~Page() {
    if (m_image) ZtBase_DestroyImage(m_image);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  ZtImage get() const { return m_image; }

 private:
  ZtImage m_image;
};

// Collects the Qt warnings written while it lives.
class WarningCapture {
 public:
  WarningCapture() {
    s_messages.clear();
    m_previous = qInstallMessageHandler(&WarningCapture::handler);
  }
  ~WarningCapture() { qInstallMessageHandler(m_previous); }
  QStringList messages() const { return s_messages; }

 private:
  static void handler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) s_messages.append(text);
  }
  static inline QStringList s_messages;
  QtMessageHandler m_previous = nullptr;
};

}  // namespace imgview_test

#endif
