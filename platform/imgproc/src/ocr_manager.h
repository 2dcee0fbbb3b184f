// The OCR manager: a pool of workers, one engine each, that recognise the pages handed to it as
// they arrive and code their pictures; the documents written from them in order, page by page.
#ifndef IMGPROC_OCR_MANAGER_H
#define IMGPROC_OCR_MANAGER_H

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ZtImgProc.h"
#include "ocr_languages.h"
#include "page_picture.h"
#include "page_text.h"
#include "spool_file.h"

namespace imgproc {

class PageReader;

// One page handed to the manager: its own copy of the picture until it is read, then its coded
// picture (in the manager's spool) and what was found.
struct RecognisedPage {
  ZtImage image = nullptr;  // freed once the page is read
  PagePicture picture;      // its facts; the bytes are in the spool at `offset`
  std::uint64_t offset = 0;
  std::size_t size = 0;     // of the picture's bytes in the spool
  bool coded = false;       // the picture is in the spool
  int status = 0;           // the reader's result (0, OCR_ERR_NO_BLOCK, another engine code)
  PageText text;
  bool done = false;
  ~RecognisedPage();
};

class OcrManager {
 public:
  // The first manager of the process fixes the C library's thresholds for buffers of their own
  // mapping and for trimming heaps (mallopt, 4 MiB each), so that what an export used is
  // returned when it ends.
  OcrManager();
  OcrManager(const OcrManager&) = delete;
  OcrManager& operator=(const OcrManager&) = delete;
  // Stops the workers: the pages being read are given up, pages still waiting are not read.
  ~OcrManager();

  // Keeps a copy of the image's region, type and resolution and queues it for recognition; waits
  // while as many pages wait as there are workers, so that a long list is held a few pages at a time.
  ZtResult AddPage(ZtImage image);
  // A JPEG file's page, its data kept as it is for the documents: 6 when the file is no JPEG that
  // every PDF reader decodes alike (the caller adds the loaded page instead), 4 when it cannot be read.
  ZtResult AddJpegFile(const char* fileName);
  // Recognises one page (not part of the list) and writes it as a document.
  ZtResult RecogniseToFile(ZtImage image, const char* fileName);
  // Waits for the pages of the list and writes them, in order, as one document.
  ZtResult RecogniseListToFile(const char* fileName);
  // The pages (from 0) of the last document written that went in as pictures alone because
  // recognition failed on them.
  const std::vector<ZtUInt>& UnreadPages() const { return m_unread; }

 private:
  ZtResult Queue(const std::shared_ptr<RecognisedPage>& page);
  ZtResult QueueImage(ZtImage image, std::shared_ptr<RecognisedPage>* queued);
  void Work();
  // Reads one page and codes its picture into the spool; the page's status.
  int ReadPage(PageReader* reader, RecognisedPage* page);
  bool Spool(PagePicture* picture, RecognisedPage* page);
  // Waits until the pages are read; the engine's start result then.
  int WaitFor(const std::vector<std::shared_ptr<RecognisedPage>>& pages);
  ZtResult Write(const std::vector<std::shared_ptr<RecognisedPage>>& pages, const char* fileName);

  std::vector<std::shared_ptr<RecognisedPage>> m_list;
  std::vector<ZtUInt> m_unread;
  // Of the user's save settings, read once: a setting changed during a document applies to the next.
  const int m_jpegQuality = ConfiguredJpegQuality();
  pdfdoc::SpoolFile m_spool;
  // Shared with the workers under m_lock.
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<std::shared_ptr<RecognisedPage>> m_waiting;
  bool m_spoolOpen = false;
  bool m_closing = false;
  int m_engineResult = 0;  // the engines' start result once one was started; 0 before
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_workers;
};

// 0 for a .pdf, .ofd or .rtf name (case ignored), 6 for any other.
ZtResult CheckDocumentName(const char* fileName);

// The manager's result for a list of pages read: 0 when a document is to be written;
// ZTIMGPROC_ERR_OCRINIT when the engine could not start; 2 when memory ran out;
// ZTIMGPROC_ERR_OCR when no page could be read (or there is none).
ZtResult ListVerdict(int engineResult, const std::vector<int>& pageStatuses);

}  // namespace imgproc

#endif
