// The OCR manager: the pages handed to it, kept as its own copies, and the document kinds it names.
#include "ocr_manager.h"

#include <strings.h>

#include <cstring>

namespace imgproc {

OcrManager::~OcrManager() {
  for (ZtImage page : m_pages) ZtBase_DestroyImage(page);
}

ZtResult CheckDocumentName(const char* fileName) {
  const char* slash = std::strrchr(fileName, '/');
  const char* dot = std::strrchr(slash ? slash + 1 : fileName, '.');
  if (dot && (strcasecmp(dot, ".pdf") == 0 || strcasecmp(dot, ".ofd") == 0 || strcasecmp(dot, ".rtf") == 0))
    return ZTBASE_ERR_OK;
  return ZTBASE_ERR_NOTSUPPORT;
}

ZtResult OcrManager::AddPage(ZtImage image) {
  ZtImage copy = nullptr;
  const ZtResult result = ZtBase_CloneImage(image, 0, 0, &copy);
  if (result != ZTBASE_ERR_OK) return result;
  try {
    m_pages.push_back(copy);
  } catch (const std::bad_alloc&) {
    ZtBase_DestroyImage(copy);
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  return ZTBASE_ERR_OK;
}

ZtResult OcrManager::RecogniseToFile(ZtImage image, const char* fileName) const {
  const ZtResult named = CheckDocumentName(fileName);
  if (named != ZTBASE_ERR_OK) return named;
  ZtImageInfo info;
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK) return ZTBASE_ERR_INVALIDARG;
  // No recognition engine is linked yet: nothing is written.
  return ZTIMGPROC_ERR_OCRINIT;
}

ZtResult OcrManager::RecogniseListToFile(const char* fileName) const {
  const ZtResult named = CheckDocumentName(fileName);
  if (named != ZTBASE_ERR_OK) return named;
  // An empty list must not replace the file it names by an empty document.
  if (m_pages.empty()) return ZTIMGPROC_ERR_OCR;
  for (ZtImage page : m_pages) {
    ZtImageInfo info;
    if (ZtBase_GetImageInfo(page, &info) != ZTBASE_ERR_OK) return ZTIMGPROC_ERR_FAIL;
  }
  // No recognition engine is linked yet: nothing is written.
  return ZTIMGPROC_ERR_OCRINIT;
}

}  // namespace imgproc
