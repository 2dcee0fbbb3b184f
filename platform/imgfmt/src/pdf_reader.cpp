// PDF pages through the page process: poppler runs in a child of its own, started when a PDF is
// opened, so a hostile document can only end that child, and no program pays for loading poppler
// until it opens a PDF. Every request has a time bound: a request that misses it answers
// ZTBASE_ERR_TIMEOUT and its late reply is read and dropped before the next request; a child that
// misses the bound again while that reply is awaited is killed, and the document answers
// ZTIMGFMT_ERR_FILEDATA from then on. A document that makes the child spin costs two bounds.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "codecs.h"
#include "pdf_protocol.h"

extern char** environ;

namespace imgfmt {

namespace {

// Wall time a request may take, page count, facts or pixels, before it is given up.
constexpr int kRequestMilliseconds = 6000;
// Largest image a page may hold: a gibibyte as 32-bit pixels, the most the page process takes.
constexpr std::uint64_t kMaxPdfImagePixels = std::uint64_t{1} << 28;

// The last kilobyte must hold the end-of-file marker: a cut file is refused instead of being
// rebuilt from what is left.
bool HasEndMarker(const FileBytes& b) {
  const std::size_t window = b.size() < 1024 ? b.size() : 1024;
  const std::uint8_t* tail = b.data() + (b.size() - window);
  for (std::size_t i = 0; i + 5 <= window; ++i)
    if (tail[i] == '%' && std::memcmp(tail + i, "%%EOF", 5) == 0) return true;
  return false;
}

bool IsPdfSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0; }

// The number after the key at `at` (which holds the key's first byte); false when the value is not
// a plain non-negative integer (an indirect reference, another type).
bool NumberAfter(const FileBytes& b, std::size_t at, std::size_t keyLength, std::uint64_t* value) {
  std::size_t i = at + keyLength;
  if (i < b.size() && !IsPdfSpace(b[i]) && b[i] != '+') return false;  // "/Widths" and the like
  while (i < b.size() && (IsPdfSpace(b[i]) || b[i] == '+')) ++i;
  std::uint64_t v = 0;
  std::size_t digits = 0;
  while (i < b.size() && b[i] >= '0' && b[i] <= '9' && digits < 19) v = v * 10 + (b[i++] - '0'), ++digits;
  if (digits == 0) return false;
  // "n 0 R" refers to another object whose value is not looked at here.
  std::size_t j = i;
  while (j < b.size() && IsPdfSpace(b[j])) ++j;
  while (j < b.size() && b[j] >= '0' && b[j] <= '9') ++j;
  while (j < b.size() && IsPdfSpace(b[j])) ++j;
  if (j > i && j < b.size() && b[j] == 'R') return false;
  *value = v;
  return true;
}

// Start and end of the innermost dictionary around `at`.
void DictionaryAround(const FileBytes& b, std::size_t at, std::size_t* begin, std::size_t* end) {
  constexpr std::size_t kReach = 4096;  // image dictionaries are short
  int depth = 0;
  std::size_t i = at;
  *begin = at > kReach ? at - kReach : 0;
  while (i > 0 && at - i < kReach) {
    --i;
    if (i + 1 < b.size() && b[i] == '>' && b[i + 1] == '>') ++depth;
    if (i + 1 < b.size() && b[i] == '<' && b[i + 1] == '<') {
      if (depth == 0) {
        *begin = i;
        break;
      }
      --depth;
    }
  }
  depth = 0;
  *end = at + kReach < b.size() ? at + kReach : b.size();
  for (i = at; i + 1 < b.size() && i - at < kReach; ++i) {
    if (b[i] == '<' && b[i + 1] == '<') ++depth;
    if (b[i] == '>' && b[i + 1] == '>') {
      if (depth == 0) {
        *end = i;
        break;
      }
      --depth;
    }
  }
}

std::size_t Find(const FileBytes& b, std::size_t from, std::size_t to, const char* key) {
  const std::size_t n = std::strlen(key);
  for (std::size_t i = from; i + n <= to; ++i)
    if (b[i] == key[0] && std::memcmp(&b[i], key, n) == 0) return i;
  return std::string::npos;
}

// Every image dictionary in the file's own bytes declares a picture the page process may decode.
// Image streams never sit inside compressed object streams, so their sizes are readable here,
// before poppler sees the document.
bool ImageSizesAcceptable(const FileBytes& b) {
  for (std::size_t at = Find(b, 0, b.size(), "/Width"); at != std::string::npos;
       at = Find(b, at + 6, b.size(), "/Width")) {
    std::uint64_t width = 0, height = 0;
    if (!NumberAfter(b, at, 6, &width)) continue;
    if (width > kMaxDimension) return false;
    std::size_t begin = 0, end = 0;
    DictionaryAround(b, at, &begin, &end);
    const std::size_t h = Find(b, begin, end, "/Height");
    if (h == std::string::npos || !NumberAfter(b, h, 7, &height)) continue;
    if (height > kMaxDimension || width * height > kMaxPdfImagePixels) return false;
  }
  return true;
}

// The page program beside this library.
std::string PageProgramPath() {
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&OpenPdfSource), &info) || !info.dli_fname) return kPdfPagesProgram;
  std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kPdfPagesProgram;
}

long MillisecondsNow() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// A socket to the page process and the process itself.
class PageProcess {
 public:
  ~PageProcess() { End(); }

  bool Start() {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The host's signal mask and handlers are its own; the child starts plain.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string program = PageProgramPath();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pair[1]);
    if (spawned != 0) {
      m_pid = -1;
      close(pair[0]);
      return false;
    }
    m_fd = pair[0];
    return true;
  }

  // Sends all bytes before the deadline.
  bool Send(const void* data, std::size_t size, long deadline) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
      if (!Wait(POLLOUT, deadline)) return false;
      const ssize_t n = send(m_fd, p, size, MSG_NOSIGNAL);  // a dead child must not end the host
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return false;
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  enum Received { kReceived, kLate, kLost };
  // Receives all bytes before the deadline; `got` counts those that came, also when some are late.
  Received Receive(void* out, std::size_t size, long deadline, std::size_t* got = nullptr) {
    auto* p = static_cast<std::uint8_t*>(out);
    std::size_t count = 0;
    Received result = kReceived;
    while (count < size) {
      if (!Wait(POLLIN, deadline)) {
        result = m_timedOut ? kLate : kLost;
        break;
      }
      const ssize_t n = recv(m_fd, p + count, size - count, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        result = kLost;
        break;
      }
      count += static_cast<std::size_t>(n);
    }
    if (got) *got = count;
    return result;
  }

  // Ends the process whatever it is doing; it holds nothing worth waiting for.
  void End() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    m_pid = -1;
  }
  bool alive() const { return m_fd >= 0; }

 private:
  bool Wait(short events, long deadline) {
    m_timedOut = false;
    for (;;) {
      const long left = deadline - MillisecondsNow();
      struct pollfd p = {m_fd, events, 0};
      const int n = left <= 0 ? 0 : poll(&p, 1, static_cast<int>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) m_timedOut = true;
      if (n <= 0) return false;
      return (p.revents & events) != 0;
    }
  }

  bool m_timedOut = false;  // the last wait ended at its deadline, not on a closed socket
  int m_fd = -1;
  pid_t m_pid = -1;
};

class PdfSource : public PageSource {
 public:
  explicit PdfSource(FileBytes bytes) : m_bytes(std::move(bytes)) {}

  ZtResult Open() {
    if (!HasEndMarker(m_bytes) || !ImageSizesAcceptable(m_bytes)) return ZTIMGFMT_ERR_FILEDATA;
    if (!m_child.Start()) return ZTIMGFMT_ERR_FAIL;
    const long deadline = MillisecondsNow() + kRequestMilliseconds;
    const std::uint64_t size = m_bytes.size();
    PdfReply reply;
    if (!m_child.Send(&size, sizeof size, deadline) || !m_child.Send(m_bytes.data(), m_bytes.size(), deadline) ||
        m_child.Receive(&reply, sizeof reply, deadline) != PageProcess::kReceived)
      return Broken();
    m_bytes = FileBytes();  // the child holds the document now
    if (reply.result != ZTBASE_ERR_OK) return Broken(reply.result);
    if (reply.width == 0) return Broken();
    m_pageCount = reply.width;
    return ZTBASE_ERR_OK;
  }

  ZtUInt PageCount() const override { return m_pageCount; }

  ZtResult Info(ZtUInt page, PageInfo* info) override {
    if (page >= m_pageCount) return ZTBASE_ERR_INVALIDARG;
    for (const Facts& kept : m_facts)
      if (kept.known && kept.page == page) {
        *info = kept.info;
        return ZTBASE_ERR_OK;
      }
    PdfReply reply;
    const ZtResult result = Ask(kPdfInfo, page, &reply);
    if (result != ZTBASE_ERR_OK) return result;
    Facts& kept = m_facts[m_nextFacts];
    m_nextFacts = (m_nextFacts + 1) % kKeptFacts;
    kept = Facts{true, page, PageInfo{reply.width, reply.height, reply.type, reply.xDpi, reply.yDpi}};
    *info = kept.info;
    return ZTBASE_ERR_OK;
  }

  ZtResult Decode(ZtUInt page, ZtUInt origin, ZtImage* image) override {
    PageInfo info;
    ZtResult result = Info(page, &info);
    if (result != ZTBASE_ERR_OK) return result;
    PdfReply reply;
    result = Ask(kPdfDecode, page, &reply);
    if (result != ZTBASE_ERR_OK) return result;
    const std::size_t rowBytes = PackedRowBytes(reply.width, reply.type);
    if (reply.width != info.width || reply.height != info.height || reply.type != info.type ||
        reply.pixelBytes != static_cast<std::uint64_t>(rowBytes) * reply.height)
      return Broken();
    OutImage out;
    result = out.Create(reply.width, reply.height, reply.type, origin);
    if (result != ZTBASE_ERR_OK) {
      m_late = Late{true, sizeof reply, reply, reply.pixelBytes};  // its rows are on their way
      return result;
    }
    // Rows go straight into the image.
    const long deadline = MillisecondsNow() + kRequestMilliseconds;
    for (ZtUInt y = 0; y < reply.height; ++y) {
      std::size_t got = 0;
      const PageProcess::Received r = m_child.Receive(out.Row(y), rowBytes, deadline, &got);
      if (r == PageProcess::kLost) return Broken();
      if (r == PageProcess::kLate) {
        m_late = Late{true, sizeof m_late.reply, reply, reply.pixelBytes - std::uint64_t{rowBytes} * y - got};
        return ZTBASE_ERR_TIMEOUT;
      }
    }
    out.SetDpi(info.xDpi, info.yDpi);
    *image = out.Release();
    return ZTBASE_ERR_OK;
  }

 private:
  ZtResult Ask(std::uint32_t kind, ZtUInt page, PdfReply* reply) {
    if (!m_child.alive() || !DrainLate()) return ZTIMGFMT_ERR_FILEDATA;
    const long deadline = MillisecondsNow() + kRequestMilliseconds;
    const PdfRequest request = {kind, page};
    if (!m_child.Send(&request, sizeof request, deadline)) return Broken();
    std::size_t got = 0;
    const PageProcess::Received r = m_child.Receive(reply, sizeof *reply, deadline, &got);
    if (r == PageProcess::kLost) return Broken();
    if (r == PageProcess::kLate) {
      m_late = Late{true, got, *reply, 0};
      m_lateRowsFollow = kind == kPdfDecode;
      return ZTBASE_ERR_TIMEOUT;
    }
    if (reply->result != ZTBASE_ERR_OK) return reply->result;
    if (!PictureFits(reply->width, reply->height, reply->type)) return Broken();
    return ZTBASE_ERR_OK;
  }

  // Reads and drops the reply that missed its bound, within a bound of its own; false (and the
  // child ended) when it misses that too.
  bool DrainLate() {
    if (!m_late.pending) return true;
    m_late.pending = false;
    const long deadline = MillisecondsNow() + kRequestMilliseconds;
    auto* header = reinterpret_cast<std::uint8_t*>(&m_late.reply);
    if (m_late.headerHave < sizeof m_late.reply) {
      if (m_child.Receive(header + m_late.headerHave, sizeof m_late.reply - m_late.headerHave, deadline) !=
          PageProcess::kReceived)
        return Lost();
      if (m_lateRowsFollow && m_late.reply.result == ZTBASE_ERR_OK) m_late.rowsLeft = m_late.reply.pixelBytes;
    }
    if (m_late.rowsLeft > kMaxPdfImagePixels * 4) return Lost();
    std::uint8_t sink[65536];
    while (m_late.rowsLeft > 0) {
      const std::size_t n = m_late.rowsLeft < sizeof sink ? static_cast<std::size_t>(m_late.rowsLeft) : sizeof sink;
      if (m_child.Receive(sink, n, deadline) != PageProcess::kReceived) return Lost();
      m_late.rowsLeft -= n;
    }
    return true;
  }

  ZtResult Broken(ZtResult result = ZTIMGFMT_ERR_FILEDATA) {
    m_child.End();
    return result;
  }
  bool Lost() {
    m_child.End();
    return false;
  }

  // Facts of the last pages asked: a reader asks a page's facts, then its pixels.
  static constexpr std::size_t kKeptFacts = 8;
  struct Facts {
    bool known = false;
    ZtUInt page = 0;
    PageInfo info;
  };
  // A reply still on its way after its request was given up.
  struct Late {
    bool pending = false;
    std::size_t headerHave = 0;  // bytes of `reply` received
    PdfReply reply;
    std::uint64_t rowsLeft = 0;  // row bytes to drop once the reply is in
  };
  FileBytes m_bytes;
  PageProcess m_child;
  ZtUInt m_pageCount = 0;
  Facts m_facts[kKeptFacts];
  std::size_t m_nextFacts = 0;
  Late m_late;
  bool m_lateRowsFollow = false;  // the late reply answers a decode: rows follow a success
};

}  // namespace

ZtResult OpenPdfSource(FileBytes bytes, std::unique_ptr<PageSource>* source) {
  std::unique_ptr<PdfSource> s(new (std::nothrow) PdfSource(std::move(bytes)));
  if (!s) return ZTBASE_ERR_OUTOFMEMORY;
  const ZtResult result = s->Open();
  if (result != ZTBASE_ERR_OK) return result;
  *source = std::move(s);
  return ZTBASE_ERR_OK;
}

}  // namespace imgfmt
