// The OCR manager: one engine, a worker thread that reads the pages as they arrive, and the documents.
#include "ocr_manager.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "document_output.h"
#include "em_ocrapi.h"
#include "ocr_languages.h"
#include "page_reader.h"

namespace imgproc {

RecognisedPage::~RecognisedPage() {
  if (image) ZtBase_DestroyImage(image);
}

OcrManager::~OcrManager() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_closing = true;
    m_waiting.clear();
  }
  m_stop = true;
  m_changed.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

ZtResult CheckDocumentName(const char* fileName) {
  const char* slash = std::strrchr(fileName, '/');
  const char* dot = std::strrchr(slash ? slash + 1 : fileName, '.');
  if (dot && (strcasecmp(dot, ".pdf") == 0 || strcasecmp(dot, ".ofd") == 0 || strcasecmp(dot, ".rtf") == 0))
    return ZTBASE_ERR_OK;
  return ZTBASE_ERR_NOTSUPPORT;
}

ZtResult ListVerdict(int engineResult, const std::vector<int>& pageStatuses) {
  if (engineResult == OCR_ERR_MEMORY) return ZTBASE_ERR_OUTOFMEMORY;
  if (engineResult != OCR_OK) return ZTIMGPROC_ERR_OCRINIT;
  bool anyRead = false;
  for (int status : pageStatuses) {
    if (status == OCR_ERR_MEMORY) return ZTBASE_ERR_OUTOFMEMORY;
    if (status == kReadStopped) return ZTBASE_ERR_CANCELLED;
    // A page without text is read as well: it goes in as a picture.
    if (status == OCR_OK || status == OCR_ERR_NO_BLOCK) anyRead = true;
  }
  return anyRead ? ZTBASE_ERR_OK : ZTIMGPROC_ERR_OCR;
}

ZtResult OcrManager::Queue(ZtImage image, std::shared_ptr<RecognisedPage>* queued) {
  auto page = std::make_shared<RecognisedPage>();
  const ZtResult cloned = ZtBase_CloneImage(image, 0, 0, &page->image);
  if (cloned != ZTBASE_ERR_OK) {
    page->image = nullptr;
    return cloned;
  }
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_waiting.push_back(page);
    // The worker starts with the first page, so that reading overlaps the caller's next pages.
    if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
  }
  m_changed.notify_all();
  *queued = page;
  return ZTBASE_ERR_OK;
}

void OcrManager::Work() {
  PageReader reader;
  bool started = false;
  for (;;) {
    std::shared_ptr<RecognisedPage> page;
    {
      std::unique_lock<std::mutex> guard(m_lock);
      m_changed.wait(guard, [this] { return m_closing || !m_waiting.empty(); });
      if (m_closing) return;
      page = m_waiting.front();
      m_waiting.pop_front();
    }
    int engineResult = m_engineResult;
    if (!started) {
      // The engine is made on this thread, which is the one that polls its stop flag.
      try {
        engineResult = reader.OpenReadable(ConfiguredLanguages(), &m_stop);
      } catch (const std::bad_alloc&) {
        engineResult = OCR_ERR_MEMORY;
      }
      started = true;
    }
    int status = engineResult;
    PageText text;
    if (engineResult == OCR_OK) {
      try {
        status = reader.Read(page->image, &text);
      } catch (const std::bad_alloc&) {
        status = OCR_ERR_MEMORY;
      }
    }
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_engineResult = engineResult;
      page->status = status;
      page->text = std::move(text);
      page->done = true;
    }
    m_changed.notify_all();
  }
}

int OcrManager::WaitFor(const std::vector<std::shared_ptr<RecognisedPage>>& pages) {
  std::unique_lock<std::mutex> guard(m_lock);
  m_changed.wait(guard, [&] {
    for (const auto& page : pages)
      if (!page->done) return false;
    return true;
  });
  return m_engineResult;
}

ZtResult OcrManager::Write(const std::vector<std::shared_ptr<RecognisedPage>>& pages, const char* fileName) {
  // Pages once read are not touched by the worker again.
  const int engineResult = WaitFor(pages);
  std::vector<int> statuses;
  for (const auto& page : pages) statuses.push_back(page->status);
  const ZtResult verdict = ListVerdict(engineResult, statuses);
  if (verdict != ZTBASE_ERR_OK) return verdict;
  std::vector<DocumentPage> document;
  for (const auto& page : pages)
    document.push_back(DocumentPage{page->image, page->status == OCR_OK ? &page->text : nullptr});
  return WriteDocument(document, fileName);
}

ZtResult OcrManager::AddPage(ZtImage image) {
  std::shared_ptr<RecognisedPage> page;
  const ZtResult result = Queue(image, &page);
  if (result != ZTBASE_ERR_OK) return result;
  m_list.push_back(page);
  return ZTBASE_ERR_OK;
}

ZtResult OcrManager::RecogniseToFile(ZtImage image, const char* fileName) {
  const ZtResult named = CheckDocumentName(fileName);
  if (named != ZTBASE_ERR_OK) return named;
  ZtImageInfo info;
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK) return ZTBASE_ERR_INVALIDARG;
  std::shared_ptr<RecognisedPage> page;
  const ZtResult queued = Queue(image, &page);
  if (queued != ZTBASE_ERR_OK) return queued;
  return Write({page}, fileName);
}

ZtResult OcrManager::RecogniseListToFile(const char* fileName) {
  const ZtResult named = CheckDocumentName(fileName);
  if (named != ZTBASE_ERR_OK) return named;
  // An empty list must not replace the file it names by an empty document.
  if (m_list.empty()) return ZTIMGPROC_ERR_OCR;
  return Write(m_list, fileName);
}

}  // namespace imgproc
