// The PDF writer of the library: one image filling each page, the page sized by the image's resolution,
// written through the suite's PDF document writer (pdfdoc/).
#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "codecs.h"
#include "pdf_document.h"

namespace imgfmt {

namespace {

// The resolution of a loaded page whose file gives none (the base library's default).
constexpr ZtUInt kLoadedDefaultDpi = 96;

struct EncodedImage {
  Bytes data;
  std::string colourSpace;  // DeviceGray or DeviceRGB
  int bits = 8;
  std::string filter;       // empty, FlateDecode, DCTDecode or CCITTFaxDecode
  std::string decodeParms;
};

// Streams rows through zlib into `out`.
class Deflater {
 public:
  bool Begin() {
    m_open = deflateInit(&m_z, Z_DEFAULT_COMPRESSION) == Z_OK;
    return m_open;
  }
  ~Deflater() {
    if (m_open) deflateEnd(&m_z);
  }
  bool Add(const std::uint8_t* data, std::size_t size, Bytes* out, bool last) {
    m_z.next_in = const_cast<Bytef*>(data);
    m_z.avail_in = static_cast<uInt>(size);
    std::uint8_t chunk[1 << 16];
    for (;;) {
      m_z.next_out = chunk;
      m_z.avail_out = sizeof chunk;
      const int rc = deflate(&m_z, last ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) return false;
      out->insert(out->end(), chunk, chunk + (sizeof chunk - m_z.avail_out));
      if (last ? rc == Z_STREAM_END : (m_z.avail_in == 0 && m_z.avail_out != 0)) return true;
    }
  }

 private:
  z_stream m_z{};
  bool m_open = false;
};

// Rows as the PDF stores them: packed 1-bit grey (1 white), grey, or RGB.
const ZtByte* PdfRow(const ImageView& v, ZtUInt y, ZtByte* scratch) {
  const ZtByte* src = v.Row(y);
  switch (v.type()) {
    case ZTBASE_IMGTYPE_BINARY:
      std::memcpy(scratch, src, v.rowBytes());
      ClearPadBits(scratch, v.width());
      return scratch;
    case ZTBASE_IMGTYPE_BGR: SwapRedBlue3(src, scratch, v.width()); return scratch;
    case ZTBASE_IMGTYPE_BGRA: DropAlpha(src, scratch, v.width(), true); return scratch;
    case ZTBASE_IMGTYPE_RGBA: DropAlpha(src, scratch, v.width(), false); return scratch;
    default: return src;
  }
}

ZtResult EncodeImage(const ImageView& v, const PageOptions& o, EncodedImage* e) {
  const bool binary = v.type() == ZTBASE_IMGTYPE_BINARY;
  e->colourSpace = binary || v.type() == ZTBASE_IMGTYPE_GRAY ? "DeviceGray" : "DeviceRGB";
  e->bits = binary ? 1 : 8;
  try {
    if (binary && o.compression == ZTIMGFMT_TIFF_CCITTG4) {
      e->filter = "CCITTFaxDecode";
      e->decodeParms = "<< /K -1 /Columns " + std::to_string(v.width()) + " /Rows " + std::to_string(v.height()) + " >>";
      return EncodeG4Strip(v, &e->data);
    }
    if (!binary && o.compression == ZTIMGFMT_TIFF_JPEG) {
      e->filter = "DCTDecode";
      e->bits = 8;
      MemorySink sink;
      const ZtResult result = EncodeJpeg(v, ClampQuality(o.compressionQuality), &sink);
      e->data.swap(sink.bytes());
      return result;
    }
    const bool flate = o.compression != ZTIMGFMT_TIFF_NONE;
    const std::size_t rowBytes = binary ? v.rowBytes() : static_cast<std::size_t>(v.width()) * (v.type() == ZTBASE_IMGTYPE_GRAY ? 1 : 3);
    std::vector<ZtByte> scratch(rowBytes + 4);
    Deflater z;
    if (flate) {
      e->filter = "FlateDecode";
      if (!z.Begin()) return ZTBASE_ERR_OUTOFMEMORY;
    } else {
      e->data.reserve(rowBytes * v.height());
    }
    for (ZtUInt y = 0; y < v.height(); ++y) {
      const ZtByte* row = PdfRow(v, y, scratch.data());
      if (flate) {
        if (!z.Add(row, rowBytes, &e->data, y + 1 == v.height())) return ZTIMGFMT_ERR_FAIL;
      } else {
        e->data.insert(e->data.end(), row, row + rowBytes);
      }
    }
  } catch (const std::bad_alloc&) {
    return ZTBASE_ERR_OUTOFMEMORY;
  }
  return ZTBASE_ERR_OK;
}

// The cores this process may run on.
unsigned UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
  const unsigned n = std::thread::hardware_concurrency();
  return n ? n : 1;
}

// The checks of stored JPEG pages, on workers of their own: a check costs several times a page's
// copy into the file, so the pages are checked while the next ones are added and written. Each
// waits in a copy of its bytes; the copies in hand are bounded, so an add waits for the checks
// rather than memory growing with the document.
class JpegChecks {
 public:
  ~JpegChecks() {
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_closing = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_workers) t.join();
  }

  // Queues a check of the page's JPEG data (copied); false when out of memory.
  bool Queue(const std::uint8_t* data, std::size_t size) {
    try {
      std::unique_lock<std::mutex> guard(m_lock);
      if (m_workers.empty()) {
        const unsigned workers = std::min(UsableCores(), kMaxWorkers);
        for (unsigned i = 0; i < workers; ++i) m_workers.emplace_back([this] { Work(); });
      }
      // One page is always taken, however large, so that a page beyond the bound still goes.
      m_changed.wait(guard, [&] {
        return m_queued - m_done == 0 ||
               (m_queued - m_done < kPagesPerWorker * m_workers.size() && m_held + size <= kMostHeldBytes);
      });
      Job job;
      job.page = m_queued++;
      if (!m_spare.empty()) {
        job.bytes.swap(m_spare.back());
        m_spare.pop_back();
        m_spareBytes -= job.bytes.capacity();
      }
      job.bytes.assign(data, data + size);
      m_held += size;
      m_waiting.push_back(std::move(job));
    } catch (...) {
      return false;
    }
    m_changed.notify_all();
    return true;
  }

  // The failure of the earliest damaged page found so far; 0 when none is.
  ZtResult Failure() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failure;
  }

  // Waits until every queued page is checked: the failure of the earliest damaged page, or 0.
  ZtResult Wait() {
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait(guard, [this] { return m_done == m_queued; });
    return m_failure;
  }

 private:
  struct Job {
    std::size_t page = 0;
    std::vector<std::uint8_t> bytes;
  };

  void Work() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait(guard, [this] { return m_closing || !m_waiting.empty(); });
        if (m_closing) return;
        job = std::move(m_waiting.front());
        m_waiting.pop_front();
      }
      const ZtResult result = CheckCodedJpeg(job.bytes.data(), job.bytes.size());
      {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_done;
        m_held -= job.bytes.size();
        if (result != ZTBASE_ERR_OK && job.page < m_failedPage) {
          m_failedPage = job.page;
          m_failure = result;
        }
        // The copy's memory serves a later page, as long as the spare copies stay within the bound.
        if (m_spareBytes + job.bytes.capacity() <= kMostHeldBytes) {
          try {
            m_spare.push_back(std::move(job.bytes));
            m_spareBytes += m_spare.back().capacity();
          } catch (...) {
          }
        }
      }
      m_changed.notify_all();
    }
  }

  // Beyond this the copy, not the checks, holds a long export back.
  static constexpr unsigned kMaxWorkers = 4;
  // Pages waiting for or in their checks: enough that a worker finds the next page at hand, and no
  // more than a few 300 dpi colour scans' bytes.
  static constexpr std::size_t kPagesPerWorker = 2;
  static constexpr std::size_t kMostHeldBytes = std::size_t{24} << 20;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<Job> m_waiting;
  std::vector<std::vector<std::uint8_t>> m_spare;
  std::size_t m_spareBytes = 0;  // their capacity
  std::vector<std::thread> m_workers;
  std::size_t m_held = 0;
  std::size_t m_queued = 0, m_done = 0;
  std::size_t m_failedPage = static_cast<std::size_t>(-1);
  ZtResult m_failure = ZTBASE_ERR_OK;
  bool m_closing = false;
};

class PdfWriter : public PageWriter {
 public:
  // Each page goes to the file as it is added.
  explicit PdfWriter(ReplacingFile* file)
      : m_document([file](const unsigned char* data, std::size_t size) { return file->Write(data, size); }) {}

  ZtResult AddPage(const ImageView& image, const PageOptions& options) override {
    EncodedImage e;
    const ZtResult result = EncodeImage(image, options, &e);
    if (result != ZTBASE_ERR_OK) return result;  // nothing of the page is in the document yet
    return AddImagePage(image.width(), image.height(), image.xDpi(), image.yDpi(), e, e.data.data(), e.data.size());
  }

  bool TakesCodedJpeg() const override { return true; }

  // The file's JPEG data is the image stream as it is: what a reader decodes is the page that
  // loading the file gives, sized by the same resolution. Its check runs while the next pages are
  // added; a damaged page fails a later add or Finish, and the file is not kept.
  ZtResult AddCodedJpeg(const CodedJpeg& coded) override {
    const ZtResult failed = m_checks.Failure();
    if (failed != ZTBASE_ERR_OK) return failed;
    EncodedImage e;
    e.colourSpace = coded.info.type == ZTBASE_IMGTYPE_GRAY ? "DeviceGray" : "DeviceRGB";
    e.filter = "DCTDecode";
    // A loaded page without a stored resolution carries the base library's default.
    const ZtUInt xDpi = coded.info.xDpi && coded.info.yDpi ? coded.info.xDpi : kLoadedDefaultDpi;
    const ZtUInt yDpi = coded.info.xDpi && coded.info.yDpi ? coded.info.yDpi : kLoadedDefaultDpi;
    const ZtResult added = AddImagePage(coded.info.width, coded.info.height, xDpi, yDpi, e, coded.data, coded.size);
    if (added != ZTBASE_ERR_OK) return added;
    return m_checks.Queue(coded.data, coded.size) ? ZTBASE_ERR_OK : ZTBASE_ERR_OUTOFMEMORY;
  }

  // The pages are in the file; what follows them is written once every stored JPEG page has
  // passed its check.
  ZtResult Finish() override {
    if (m_document.PageCount() == 0) return ZTIMGFMT_ERR_FAIL;
    const ZtResult checked = m_checks.Wait();
    if (checked != ZTBASE_ERR_OK) return checked;
    return m_document.Finish() ? ZTBASE_ERR_OK : ZTIMGFMT_ERR_FAIL;
  }

 private:
  // One page that the image fills, sized by the image's resolution; `e` gives the image's colour
  // space, depth and filter, `data` its stream.
  ZtResult AddImagePage(ZtUInt width, ZtUInt height, ZtUInt imageXDpi, ZtUInt imageYDpi, const EncodedImage& e,
                        const std::uint8_t* data, std::size_t size) {
    const double xDpi = imageXDpi ? imageXDpi : 72.0, yDpi = imageYDpi ? imageYDpi : 72.0;
    pdfdoc::PdfImage picture;
    picture.width = width;
    picture.height = height;
    picture.colour = e.colourSpace == "DeviceRGB";
    picture.bits = static_cast<unsigned>(e.bits);
    picture.filter = e.filter;
    picture.decodeParms = e.decodeParms;
    picture.data = data;
    picture.size = size;
    if (!m_document.AddPage(width * 72.0 / xDpi, height * 72.0 / yDpi, picture, {}))
      return m_document.Lost() ? ZTIMGFMT_ERR_FAIL : ZTBASE_ERR_OUTOFMEMORY;
    ++m_pages;
    return ZTBASE_ERR_OK;
  }

  pdfdoc::PdfDocument m_document;
  JpegChecks m_checks;
};

}  // namespace

std::unique_ptr<PageWriter> NewPdfWriter(ReplacingFile* file) {
  return std::unique_ptr<PageWriter>(new (std::nothrow) PdfWriter(file));
}

}  // namespace imgfmt
