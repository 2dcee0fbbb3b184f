// One engine of libocrcore reading whole pages: the page straightened, laid out and recognised
// through the engine's exports, the result in Unicode at boxes of the page as it was handed in.
#ifndef IMGPROC_PAGE_READER_H
#define IMGPROC_PAGE_READER_H

#include <atomic>
#include <vector>

#include "ZtImage.h"
#include "page_text.h"

struct Pix;
typedef struct Pix PIX;

namespace imgproc {

class PageReader {
 public:
  PageReader() = default;
  ~PageReader();
  PageReader(const PageReader&) = delete;
  PageReader& operator=(const PageReader&) = delete;

  // Starts the engine with the languages (engine codes) on the calling thread. `stop`, when given,
  // stops a running read once it turns true; it is polled on the thread that reads. 0, or the
  // engine's negative code (-1004 out of memory, -1002 a bad list, -1007 a missing database).
  int Open(const std::vector<int>& languages, const std::atomic<bool>* stop);
  // Open, and when one language's database is missing (-1007) with the other language alone, so
  // that a missing Western database does not stop Chinese recognition (or the other way round).
  int OpenReadable(const std::vector<int>& languages, const std::atomic<bool>* stop);

  // Reads the page's region of interest (any image type) into *text. 0 with the text;
  // OCR_ERR_NO_BLOCK (-1003) for a page on which layout finds no text; another negative code of
  // the engine when the page cannot be read (-1001 a side outside what the engine takes); 1 when
  // the read was stopped. *text is emptied first.
  int Read(ZtImage page, PageText* text);
  // Read of an 8-bit grey page (the caller's, left as it is): what Read does once it has the
  // page's grey.
  int ReadGrey(PIX* page, PageText* text);

 private:
  void* m_engine = nullptr;
  const std::atomic<bool>* m_stop = nullptr;
  int m_chinese = 0;  // the Chinese language code in use, 0 for none
};

// The result of PageReader::Read when its stop flag ended the read.
constexpr int kReadStopped = 1;
// Engine results that callers act on, for callers that do not include the engine's header
// (their values are the engine's OCR_OK and OCR_ERR_MEMORY).
constexpr int kReadOk = 0;
constexpr int kReadOutOfMemory = -1004;

}  // namespace imgproc

#endif
