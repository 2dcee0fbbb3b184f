// Test support for scans: the report log, the progress window's buttons, and the progress window
// interposed so that the tests see its notifications.
#include "scan_test_support.h"

#include "ZtSaneImpl.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include "twainui.h"

namespace scantest {

namespace {

// Set while the program's globals are initialised, so it holds the id of the thread that loaded
// the test program, the same one main() runs the tests on. The callbacks compare their own thread
// with it.
const std::thread::id g_callerThread = std::this_thread::get_id();

int BitsPerPixel(ZtUInt type) {
  switch (type) {
    case ZTBASE_IMGTYPE_BINARY: return 1;
    case ZTBASE_IMGTYPE_GRAY: return 8;
    case ZTBASE_IMGTYPE_BGR:
    case ZTBASE_IMGTYPE_RGB: return 24;
    default: return 32;
  }
}

// Finds the window by object name and skips hidden ones, so a window that was closed but not yet
// deleted already counts as gone. Widgets belong to the GUI thread, so call this and its users
// there.
QWidget* ProgressWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Dialog_progress_ui" && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

// The lock covers only reports_. ImageCallback reads the answer queues, keepPixels and onImage
// without it, so clear and fill them while no scan is running.
void ScanLog::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  reports_.clear();
  answers.clear();
  normalAnswers.clear();
  keepPixels = false;
  onImage = nullptr;
}

void ScanLog::Add(Report report) {
  std::lock_guard<std::mutex> hold(lock_);
  reports_.push_back(std::move(report));
}

// Hands out a copy, so callers can walk it while the scan thread goes on adding. The other queries
// are built on this one and must not hold lock_ themselves: std::mutex cannot be locked twice by
// one thread.
std::vector<Report> ScanLog::Reports() const {
  std::lock_guard<std::mutex> hold(lock_);
  return reports_;
}

std::vector<Report> ScanLog::Images() const {
  std::vector<Report> images;
  for (auto& r : Reports())
    if (r.kind == Report::kImage) images.push_back(r);
  return images;
}

size_t ScanLog::Count(Report::Kind kind, int code) const {
  size_t n = 0;
  for (const auto& r : Reports()) n += r.kind == kind && r.code == code;
  return n;
}

// The first end notification counts, so clear the log between scans or the status of the earlier
// one is found. Waiting code tests for >= 0, with -1 meaning that the end has not come.
int ScanLog::EndStatus() const {
  for (const auto& r : Reports())
    if (r.kind == Report::kNotify && r.code == 12) return r.status;
  return -1;
}

std::string ScanLog::EndText() const {
  for (const auto& r : Reports())
    if (r.kind == Report::kNotify && r.code == 12) return r.text;
  return "";
}

std::string ScanLog::Sequence() const {
  std::ostringstream out;
  for (const auto& r : Reports()) {
    if (r.kind == Report::kNotify && r.code == 11) continue;  // the sheet numbers: Sheets()
    if (out.tellp() > 0) out << ' ';
    out << (r.kind == Report::kEvent ? "E" : r.kind == Report::kNotify ? "N" : "I") << r.code;
    if (r.kind == Report::kNotify && r.code == 12) out << ':' << r.status;
  }
  return out.str();
}

std::vector<int> ScanLog::Sheets() const {
  std::vector<int> sheets;
  for (const auto& r : Reports())
    if (r.kind == Report::kNotify && r.code == 11) sheets.push_back(r.status);
  return sheets;
}

ScanLog& Log() {
  static ScanLog log;
  return log;
}

void EventCallback(ZtSaneDevice__*, ZtUInt event, ZtPointer) {
  Report r;
  r.kind = Report::kEvent;
  r.code = static_cast<int>(event);
  r.onCallerThread = std::this_thread::get_id() == g_callerThread;
  Log().Add(r);
}

// Records the page first, then runs the onImage hook, then takes the answer. The hook therefore
// finds its own page already in Images(), and may hold up the scan by not returning.
ZtUInt ImageCallback(ZtSaneDevice__*, ZtImage image, ZtUInt type, ZtPointer) {
  Report r;
  r.kind = Report::kImage;
  r.code = static_cast<int>(type);
  r.onCallerThread = std::this_thread::get_id() == g_callerThread;
  ZtBase_GetImageInfo(image, &r.info);
  ZtUInt dy = 0;
  ZtBase_GetImageDpi(image, &r.dpi, &dy);
  if (Log().keepPixels) {
    ZtByte* data = nullptr;
    ZtBase_GetImageData(image, &data);
    // Bytes of a row without padding, rounded up to whole bytes: 20 pixels of 1 bit give (20 + 7)
    // / 8 = 3, so with a widthStep of 4 the last byte of each row is left out.
    size_t row = (size_t(r.info.width) * BitsPerPixel(r.info.type) + 7) / 8;
    r.pixels.resize(row * r.info.height);
    for (ZtUInt y = 0; y < r.info.height; ++y) memcpy(&r.pixels[y * row], data + size_t(y) * r.info.widthStep, row);
  }
  Log().Add(std::move(r));
  if (Log().onImage) Log().onImage();
  // Normal and abnormal pages draw on separate queues, so a test can script one kind without
  // counting pages of the other.
  if (type != ZTSANE_IMAGETYPE_ABNORMAL) {
    if (Log().normalAnswers.empty()) return 0;
    const ZtUInt answer = Log().normalAnswers.front();
    Log().normalAnswers.pop_front();
    return answer;
  }
  if (Log().answers.empty()) return ZTSANE_IMAGE_RESERVE;
  ZtUInt answer = Log().answers.front();
  Log().answers.pop_front();
  return answer;
}

// The predicate is tested before the clock, so a condition that already holds succeeds even with a
// timeout of 0. A predicate that stays false turns this into a plain delay with events handled.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool ProgressWindowShown() { return ProgressWindow() != nullptr; }

// Returns false instead of failing when the window or button is not there yet, so it can serve as
// a WaitFor predicate: it is retried until one click succeeds, and then no more.
bool ClickProgressButton(const char* objectName) {
  QWidget* window = ProgressWindow();
  if (!window) return false;
  auto* button = window->findChild<QPushButton*>(objectName);
  if (!button || !button->isVisible()) return false;
  button->click();
  return true;
}

ZtResult ScanToEnd(ZtSaneDevice__* device, bool singleScan, int timeoutMs) {
  ZtResult started = singleScan ? ZtSane_StartDeviceWithSingleScan(device, nullptr, EventCallback, nullptr,
                                                                   ImageCallback, nullptr)
                                : ZtSane_StartDevice(device, nullptr, EventCallback, nullptr, ImageCallback, nullptr);
  if (started != 0) return started;
  // From here on the result tells whether the steps happened, not how the scan went: a jammed
  // sheet still gives 0, and its status is read from Log().EndStatus().
  if (!WaitFor([] { return Log().EndStatus() >= 0; }, timeoutMs)) return ZTBASE_ERR_TIMEOUT;
  // A scan that ends well closes its window by itself; any other end waits for the Close button.
  if (Log().EndStatus() != 0 && !WaitFor([] { return ClickProgressButton("pbtn_close"); }, 10000))
    return ZTBASE_ERR_FAIL;
  return WaitForFinish() ? 0 : ZTBASE_ERR_TIMEOUT;
}

ZtResult ScanCancelledAtFirstPage(ZtSaneDevice__* device, int timeoutMs) {
  auto* impl = static_cast<ZtSaneDeviceImpl*>(device);
  // Must be set before the start, since the first page can arrive at once. The page is recorded
  // before the hook runs, so a size of 1 picks out the first page and later ones pass without
  // waiting.
  Log().onImage = [impl] {
    if (Log().Images().size() == 1) WaitUntil([impl] { return impl->CancelRequested(); }, 10000);
  };
  ZtResult result = ZtSane_StartDevice(device, nullptr, EventCallback, nullptr, ImageCallback, nullptr);
  if (result == 0) {
    // The steps depend on each other in this order, and the first one that times out skips the
    // rest.
    if (!WaitFor([] { return Log().Images().size() >= 1; }, timeoutMs) ||
        !WaitFor([] { return ClickProgressButton("pbtn_cancelScan"); }, 10000) ||
        !WaitFor([] { return Log().EndStatus() >= 0; }, timeoutMs) ||
        !WaitFor([] { return ClickProgressButton("pbtn_close"); }, 10000))
      result = ZTBASE_ERR_FAIL;
    else if (!WaitForFinish())
      result = ZTBASE_ERR_TIMEOUT;
  }
  Log().onImage = nullptr;
  return result;
}

bool WaitForFinish(int timeoutMs) {
  if (!WaitFor([] { return Log().Has(Report::kEvent, ZTSANE_EVENT_SCANFINISH); }, timeoutMs)) return false;
  // Seeing the event is not enough: the window's removal may still be queued on this thread, so
  // the queue is run before the window is checked.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return WaitFor([] { return !ProgressWindowShown(); }, 5000);
}

TempDir::TempDir() {
  // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/sane-user-test.XXXXXX";
  const char* made = mkdtemp(pattern);
  path_ = made ? made : "/tmp";
}

TempDir::~TempDir() {
  // "/tmp" is the fallback of the constructor when no folder could be made; it is shared and must
  // not be removed.
  if (path_ != "/tmp") std::system(("rm -rf '" + path_ + "'").c_str());
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace scantest

// The progress window as libWexaTwainUI shows it, with its notifications also written to the log.
extern "C" int show_progress_ui(void* parent, const twainui_result_callback& callback,
                                twainui_notify_function* notify) {
  using Real = int (*)(void*, const twainui_result_callback&, twainui_notify_function*);
  // RTLD_NEXT finds the definition after this one in the library search order, which is the real
  // window; an ordinary lookup could come back to this function. The result is looked up once and
  // kept.
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "show_progress_ui"));
  twainui_notify_function window;
  int shown = real(parent, callback, &window);
  if (notify) {
    *notify = [window](int event, void* data, int status) {
      // The notification is logged before it is passed on, so the log has it by the time the
      // window reacts. The lambda holds its own copy of the window's function, as it outlives this
      // call.
      scantest::Report r;
      r.kind = scantest::Report::kNotify;
      r.code = event;
      r.status = status;
      if (data) r.text = static_cast<const char*>(data);
      scantest::Log().Add(r);
      if (window) window(event, data, status);
    };
  }
  return shown;
}
