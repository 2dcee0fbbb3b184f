// What the SDK's calls recognise: the pages of image files, PDF documents (the image-file
// library's page process) and OFD packages (libofd's page images), and image blocks, read by
// the suite's OCR engine into GBK text.
#ifndef MVOCRDETECT_SDK_RECOGNITION_H
#define MVOCRDETECT_SDK_RECOGNITION_H

#include <memory>
#include <string>

#include "ZtImage.h"

namespace mvocr {

class SdkReader {
 public:
  SdkReader();
  ~SdkReader();
  SdkReader(const SdkReader&) = delete;
  SdkReader& operator=(const SdkReader&) = delete;

  // Appends the text of every page of an image file or a PDF document to *gbk; 0 or an SDK code.
  int ReadImageFile(const std::string& path, std::string* gbk);
  // The same for an OFD package; its page images are taken out into a folder made inside `work`.
  int ReadOfd(const std::string& path, const std::string& work, std::string* gbk);
  // Appends the text of one picture.
  int ReadPicture(ZtImage picture, std::string* gbk);

 private:
  int Start();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Writes text to a file (replacing it); 0 or MVOCR_SDK_CANNOT_WRITE.
int WriteText(const std::string& path, const std::string& text);

// The text in GBK; a character that GBK lacks becomes '?'.
std::string GbkOf(const std::u32string& text);

}  // namespace mvocr

#endif
