// The OCR manager: one engine, a worker thread that recognises the pages handed to it one after
// the other as they arrive, and the documents written from them.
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
#include "page_text.h"

namespace imgproc {

// One page handed to the manager: its own copy of the picture and, once read, what was found.
struct RecognisedPage {
  ZtImage image = nullptr;
  int status = 0;  // the reader's result (0, OCR_ERR_NO_BLOCK, another engine code)
  PageText text;
  bool done = false;
  ~RecognisedPage();
};

class OcrManager {
 public:
  OcrManager() = default;
  OcrManager(const OcrManager&) = delete;
  OcrManager& operator=(const OcrManager&) = delete;
  // Stops the worker: the page being read is given up, pages still waiting are not read.
  ~OcrManager();

  // Keeps a copy of the image's region, type and resolution and queues it for recognition.
  ZtResult AddPage(ZtImage image);
  // Recognises one page (not part of the list) and writes it as a document.
  ZtResult RecogniseToFile(ZtImage image, const char* fileName);
  // Waits for the pages of the list and writes them, in order, as one document.
  ZtResult RecogniseListToFile(const char* fileName);

 private:
  ZtResult Queue(ZtImage image, std::shared_ptr<RecognisedPage>* queued);
  void Work();
  // Waits until the pages are read; the engine's start result then.
  int WaitFor(const std::vector<std::shared_ptr<RecognisedPage>>& pages);
  ZtResult Write(const std::vector<std::shared_ptr<RecognisedPage>>& pages, const char* fileName);

  std::vector<std::shared_ptr<RecognisedPage>> m_list;
  // Shared with the worker under m_lock.
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<std::shared_ptr<RecognisedPage>> m_waiting;
  bool m_closing = false;
  int m_engineResult = 0;  // the engine's start result once it was started; 0 before
  std::atomic<bool> m_stop{false};
  std::thread m_worker;
};

// 0 for a .pdf, .ofd or .rtf name (case ignored), 6 for any other.
ZtResult CheckDocumentName(const char* fileName);

// The manager's result for a list of pages read: 0 when a document is to be written;
// ZTIMGPROC_ERR_OCRINIT when the engine could not start; 2 when memory ran out;
// ZTIMGPROC_ERR_OCR when no page could be read (or there is none).
ZtResult ListVerdict(int engineResult, const std::vector<int>& pageStatuses);

}  // namespace imgproc

#endif
