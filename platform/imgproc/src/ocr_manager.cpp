// The OCR manager: a pool of workers with an engine each that read the pages as they arrive, and the documents.
#include "ocr_manager.h"

#include <malloc.h>
#include <sched.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document_output.h"
#include "em_ocrapi.h"
#include "ocr_languages.h"
#include "page_reader.h"
#include "pix_convert.h"

namespace imgproc {

namespace {

// Engines read side by side up to this many (each holds its models and a page's work).
constexpr unsigned kMaxWorkers = 4;
// A JPEG file larger than this is not a page.
constexpr long kMaxJpegFileBytes = 256L << 20;

// Buffers from this size on get mappings of their own, and a heap keeps no more free memory than
// this at its end (bytes).
constexpr int kOwnMappingBytes = 4 << 20;

// A page's buffers are tens of megabytes. Freed, they raise the C library's threshold for mapping
// a buffer apart to their size and its threshold for returning a heap's end to twice that, so the
// heaps of the workers' threads would keep up to twice a page each once the export is over, which
// malloc_trim does not return. Fixed thresholds give every page-sized buffer back when it is freed.
void KeepPageBuffersOutOfTheHeaps() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kOwnMappingBytes);
  });
}

unsigned WorkerCount() {
  cpu_set_t set;
  unsigned cores = 1;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
  return std::min(cores, kMaxWorkers);
}

}  // namespace

OcrManager::OcrManager() { KeepPageBuffersOutOfTheHeaps(); }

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
  for (std::thread& worker : m_workers) worker.join();
  m_workers.clear();
  m_list.clear();
  // What the workers freed in the middle of their heaps goes back as well.
  malloc_trim(0);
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

ZtResult OcrManager::Queue(const std::shared_ptr<RecognisedPage>& page) {
  try {
    std::unique_lock<std::mutex> guard(m_lock);
    // The workers start with the first page, so that reading overlaps the caller's next pages.
    if (m_workers.empty()) {
      const unsigned workers = WorkerCount();
      for (unsigned i = 0; i < workers; ++i) m_workers.emplace_back([this] { Work(); });
    }
    m_changed.wait(guard, [this] { return m_waiting.size() < m_workers.size(); });
    m_waiting.push_back(page);
  } catch (const std::bad_alloc&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  } catch (const std::system_error&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  m_changed.notify_all();
  return ZTBASE_ERR_OK;
}

ZtResult OcrManager::QueueImage(ZtImage image, std::shared_ptr<RecognisedPage>* queued) {
  auto page = std::make_shared<RecognisedPage>();
  const ZtResult cloned = ZtBase_CloneImage(image, 0, 0, &page->image);
  if (cloned != ZTBASE_ERR_OK) {
    page->image = nullptr;
    return cloned;
  }
  const ZtResult result = Queue(page);
  if (result == ZTBASE_ERR_OK) *queued = page;
  return result;
}

bool OcrManager::Spool(PagePicture* picture, RecognisedPage* page) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_spoolOpen) m_spoolOpen = m_spool.Open(std::string());
    if (!m_spoolOpen) return false;
  }
  if (!m_spool.Append(picture->bytes.data(), picture->bytes.size(), &page->offset)) return false;
  page->size = picture->bytes.size();
  std::vector<unsigned char>().swap(picture->bytes);
  page->picture = std::move(*picture);
  page->coded = true;
  return true;
}

int OcrManager::ReadPage(PageReader* reader, RecognisedPage* page) {
  PageText text;
  int status = OCR_OK;
  if (page->image) {
    status = reader->Read(page->image, &text);
  } else {
    // A JPEG file's page: its data waits in the spool, decoded here for the reading alone, straight
    // into the grey that the reading works on.
    std::vector<unsigned char> bytes(page->size);
    if (!m_spool.ReadAt(page->offset, bytes.data(), bytes.size())) return ZTIMGPROC_ERR_FAIL;
    PixHolder grey(GreyPixOfJpegData(bytes));
    std::vector<unsigned char>().swap(bytes);
    if (!grey) return OCR_ERR_IMAGE;
    status = reader->ReadGrey(grey.get(), &text);
  }
  page->text = std::move(text);
  return status;
}

void OcrManager::Work() {
  PageReader reader;
  bool started = false;
  int engineResult = OCR_OK;
  for (;;) {
    std::shared_ptr<RecognisedPage> page;
    {
      std::unique_lock<std::mutex> guard(m_lock);
      m_changed.wait(guard, [this] { return m_closing || !m_waiting.empty(); });
      if (m_closing) return;
      page = m_waiting.front();
      m_waiting.pop_front();
    }
    m_changed.notify_all();  // room for the caller's next page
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
    if (engineResult == OCR_OK) {
      try {
        status = ReadPage(&reader, page.get());
      } catch (const std::bad_alloc&) {
        status = OCR_ERR_MEMORY;
      }
    }
    // A page that could not be read still goes in as its picture.
    if (!page->coded && page->image && status != kReadStopped) {
      PagePicture picture;
      try {
        if (!PictureOfImage(page->image, m_jpegQuality, &picture) || !Spool(&picture, page.get())) status = ZTIMGPROC_ERR_FAIL;
      } catch (const std::bad_alloc&) {
        status = OCR_ERR_MEMORY;
      }
    }
    ZtImage image = nullptr;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (engineResult != OCR_OK || m_engineResult == 0) m_engineResult = engineResult;
      page->status = status;
      page->done = true;
      image = page->image;
      page->image = nullptr;
    }
    if (image) ZtBase_DestroyImage(image);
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
  // Pages once read are not touched by the workers again.
  const int engineResult = WaitFor(pages);
  std::vector<int> statuses;
  for (const auto& page : pages) statuses.push_back(page->status);
  const ZtResult verdict = ListVerdict(engineResult, statuses);
  if (verdict != ZTBASE_ERR_OK) return verdict;
  std::vector<ZtUInt> unread;
  for (std::size_t i = 0; i < statuses.size(); ++i)
    if (statuses[i] != OCR_OK && statuses[i] != OCR_ERR_NO_BLOCK) unread.push_back(static_cast<ZtUInt>(i));
  std::vector<DocumentPage> document;
  for (const auto& page : pages) {
    DocumentPage out(nullptr, page->status == OCR_OK ? &page->text : nullptr);
    // The writers take each picture from the spool as they come to its page.
    const RecognisedPage* held = page.get();
    out.picture = [this, held](PagePicture* picture) {
      if (!held->coded) return false;
      *picture = held->picture;
      picture->bytes.resize(held->size);
      return m_spool.ReadAt(held->offset, picture->bytes.data(), held->size);
    };
    document.push_back(std::move(out));
  }
  const ZtResult written = WriteDocument(document, fileName);
  if (written == ZTBASE_ERR_OK) m_unread.swap(unread);
  return written;
}

ZtResult OcrManager::AddPage(ZtImage image) {
  std::shared_ptr<RecognisedPage> page;
  const ZtResult result = QueueImage(image, &page);
  if (result != ZTBASE_ERR_OK) return result;
  m_list.push_back(page);
  return ZTBASE_ERR_OK;
}

ZtResult OcrManager::AddJpegFile(const char* fileName) {
  FILE* file = std::fopen(fileName, "rb");
  if (!file) return ZTBASE_ERR_OPENFAIL;
  std::vector<unsigned char> bytes;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  bool read = size > 0 && size <= kMaxJpegFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
  if (read) {
    bytes.resize(static_cast<std::size_t>(size));
    read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!read) return ZTBASE_ERR_OPENFAIL;
  auto page = std::make_shared<RecognisedPage>();
  PagePicture picture;
  if (!PictureOfJpegData(&bytes, &picture)) return ZTBASE_ERR_NOTSUPPORT;
  if (!Spool(&picture, page.get())) return ZTBASE_ERR_OPENFAIL;
  const ZtResult queued = Queue(page);
  if (queued != ZTBASE_ERR_OK) return queued;
  m_list.push_back(page);
  return ZTBASE_ERR_OK;
}

ZtResult OcrManager::RecogniseToFile(ZtImage image, const char* fileName) {
  const ZtResult named = CheckDocumentName(fileName);
  if (named != ZTBASE_ERR_OK) return named;
  ZtImageInfo info;
  if (ZtBase_GetImageInfo(image, &info) != ZTBASE_ERR_OK) return ZTBASE_ERR_INVALIDARG;
  std::shared_ptr<RecognisedPage> page;
  const ZtResult queued = QueueImage(image, &page);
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
