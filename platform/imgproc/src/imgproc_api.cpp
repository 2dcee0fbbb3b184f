// The exported ZtImgProc_ functions: argument checks, handles to objects and back, nothing more.
#include <new>

#include "ZtImgProc.h"
#include "imgproc_ops.h"
#include "ocr_manager.h"

// Checks pointers, then forwards image calls to the operations and OCR calls to the manager that
// the handle points at. Deriving the opaque handle type from OcrManager lets its methods be called
// on the handle without a cast. A list export creates a manager, adds images or JPEG files in page
// order, writes the document, may then ask which pages went in unread, and finally destroys the
// manager. Writing a single image leaves the list alone but replaces the unread pages when it
// succeeds.
struct ZtImgProcOCRMgr__ : imgproc::OcrManager {};

namespace {

// No exception leaves the library: allocation failures become 2.
template <typename F>
ZtResult Guard(F f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    // Must stay ahead of the catch-all, which would otherwise report exhausted memory as a general
    // failure.
    return ZTBASE_ERR_OUTOFMEMORY;
  } catch (...) {
    return ZTIMGPROC_ERR_FAIL;
  }
}

}  // namespace

ZtResult ZtImgProc_ImageBlankCheck(ZtImage image, const void* reserved, ZtUInt* blank) {
  (void)reserved;
  if (!image || !blank) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] {
    bool isBlank = false;
    const ZtResult result = imgproc::CheckBlank(image, &isBlank);
    // On failure the caller's value stays as it was.
    if (result == ZTBASE_ERR_OK) *blank = isBlank ? 1 : 0;
    return result;
  });
}

ZtResult ZtImgProc_ImageAdjustColors(ZtImage source, ZtImage destination, int brightness, int contrast, float gamma) {
  if (!source || !destination) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] { return imgproc::AdjustColours(source, destination, brightness, contrast, gamma); });
}

ZtResult ZtImgProc_ImageBinarization(ZtImage source, ZtImage destination, ZtUInt method, ZtUInt threshold,
                                     ZtUInt windowSize, ZtUInt factor) {
  if (!source || !destination) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] { return imgproc::Binarise(source, destination, method, threshold, windowSize, factor); });
}

ZtResult ZtImgProc_ImageAutoCrop(ZtImage image, ZtUInt autoCrop, ZtUInt deskew, ZtUInt fillBlank,
                                 const ZtImgProcAutoCropOptions* options, ZtUInt width, ZtUInt height, ZtUInt type,
                                 ZtUInt origin, ZtImage* result) {
  if (!image || !options || !result || origin > ZTBASE_IMGORIGIN_BOTTOM) return ZTBASE_ERR_INVALIDARG;
  ZtImageInfo info;
  // The caller's width, height and type must match the image exactly: 100 passed for an image 101
  // wide is refused before any work starts.
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK || info.width != width || info.height != height ||
      info.type != type)
    return ZTBASE_ERR_INVALIDARG;
  // The three switches narrow to bool here, so any non-zero value turns one on.
  return Guard([&] { return imgproc::AutoCrop(image, autoCrop, deskew, fillBlank, *options, origin, result); });
}

ZtResult ZtImgProc_CreateOCRMgr(ZtUInt flags, ZtImgProcOCRMgr__** manager) {
  (void)flags;
  if (!manager) return ZTBASE_ERR_INVALIDARG;
  ZtImgProcOCRMgr__* made = new (std::nothrow) ZtImgProcOCRMgr__;
  if (!made) return ZTBASE_ERR_OUTOFMEMORY;
  *manager = made;
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgProc_DestroyOCRMgr(ZtImgProcOCRMgr__* manager) {
  if (!manager) return ZTBASE_ERR_INVALIDARG;
  // Blocks until the manager's worker threads have been joined.
  delete manager;
  return ZTBASE_ERR_OK;
}

ZtResult ZtImgProc_ImageOCRToFile(ZtImgProcOCRMgr__* manager, ZtImage image, ZtUInt flags, const ZtChar* fileName) {
  (void)flags;
  if (!manager || !image || !fileName || !*fileName) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] { return manager->RecogniseToFile(image, fileName); });
}

ZtResult ZtImgProc_AddToImageOCRList(ZtImgProcOCRMgr__* manager, ZtImage image) {
  if (!manager || !image) return ZTBASE_ERR_INVALIDARG;
  return Guard([&] { return manager->AddPage(image); });
}

ZtResult ZtImgProc_AddJpegFileToImageOCRList(ZtImgProcOCRMgr__* manager, const ZtChar* fileName) {
  if (!manager || !fileName) return ZTBASE_ERR_INVALIDARG;
  // An empty name passes the check above and comes back as an open failure from AddJpegFile.
  return Guard([&] { return manager->AddJpegFile(fileName); });
}

ZtResult ZtImgProc_ImageListOCRToFile(ZtImgProcOCRMgr__* manager, ZtUInt flags, const ZtChar* fileName,
                                      ZtUInt reserved0, ZtUInt reserved1) {
  (void)flags;
  (void)reserved0;
  (void)reserved1;
  if (!manager || !fileName || !*fileName) return ZTBASE_ERR_INVALIDARG;
  // The list is kept after writing, so a second call writes the same pages again plus those added
  // since.
  return Guard([&] { return manager->RecogniseListToFile(fileName); });
}

ZtResult ZtImgProc_GetImageOCRListUnreadPages(ZtImgProcOCRMgr__* manager, ZtUInt* pages, ZtUInt capacity,
                                             ZtUInt* count) {
  // Null `pages` is accepted with capacity 0, which lets a caller ask for the count first.
  if (!manager || !count || (capacity && !pages)) return ZTBASE_ERR_INVALIDARG;
  const std::vector<ZtUInt>& unread = manager->UnreadPages();
  *count = static_cast<ZtUInt>(unread.size());
  // With 5 unread pages and capacity 3, three indices are copied while `count` still says 5.
  for (std::size_t i = 0; i < unread.size() && i < capacity; ++i) pages[i] = unread[i];
  return ZTBASE_ERR_OK;
}
