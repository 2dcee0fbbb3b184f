// The OCR manager: the pages handed to it, kept as its own copies, and the document kinds it names.
#ifndef IMGPROC_OCR_MANAGER_H
#define IMGPROC_OCR_MANAGER_H

#include <vector>

#include "ZtImgProc.h"

namespace imgproc {

class OcrManager {
 public:
  OcrManager() = default;
  OcrManager(const OcrManager&) = delete;
  OcrManager& operator=(const OcrManager&) = delete;
  ~OcrManager();

  // Keeps a copy of the image's region, type and resolution.
  ZtResult AddPage(ZtImage image);
  ZtResult RecogniseToFile(ZtImage image, const char* fileName) const;
  ZtResult RecogniseListToFile(const char* fileName) const;

 private:
  std::vector<ZtImage> m_pages;
};

// 0 for a .pdf, .ofd or .rtf name (case ignored), 6 for any other.
ZtResult CheckDocumentName(const char* fileName);

}  // namespace imgproc

#endif
