// Test support for scans: what the library reported, in order, and helpers that drive the real
// progress window of libWexaTwainUI from the test's GUI thread.
#ifndef SCAN_TEST_SUPPORT_H
#define SCAN_TEST_SUPPORT_H

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ZtSane.h"

namespace scantest {

// One thing the scan reported: a device event, a notification to the progress window, or a page.
struct Report {
  enum Kind { kEvent, kNotify, kImage } kind = kEvent;
  int code = 0;      // event number, notification number, or page type
  int status = 0;    // notifications: the status
  std::string text;  // notifications: the text that came with them
  ZtImageInfo info{};
  ZtUInt dpi = 0;
  std::vector<uint8_t> pixels;  // rows without their padding, kept when the log asks for them
  bool onCallerThread = false;
};

// What the library reported during the scans of a test. Filled from the library's threads.
class ScanLog {
 public:
  void Clear();
  void Add(Report report);
  std::vector<Report> Reports() const;
  std::vector<Report> Images() const;
  size_t Count(Report::Kind kind, int code) const;
  bool Has(Report::Kind kind, int code) const { return Count(kind, code) > 0; }
  // The status of the end notification (12); -1 before it came.
  int EndStatus() const;
  std::string EndText() const;
  // The sequence as text, e.g. "E1 N8 N10 I0 N12:0" (E event, N notification, I page).
  // The sheet notifications (11) leave it out.
  std::string Sequence() const;
  // The sheets the window was told of (notification 11), in order.
  std::vector<int> Sheets() const;

  bool keepPixels = false;
  // Answers to abnormal pages, in order; RESERVE when none is left.
  std::deque<ZtUInt> answers;
  // Answers to normal pages, in order; 0 when none is left.
  std::deque<ZtUInt> normalAnswers;
  std::function<void()> onImage;  // runs on the scan thread after each page was recorded

 private:
  mutable std::mutex lock_;
  std::vector<Report> reports_;
};

ScanLog& Log();

// Callbacks for ZtSane_StartDevice that write into Log().
void EventCallback(ZtSaneDevice__* device, ZtUInt event, ZtPointer param);
ZtUInt ImageCallback(ZtSaneDevice__* device, ZtImage image, ZtUInt type, ZtPointer param);

// Pumps the GUI thread's events until pred() holds or timeoutMs passed; true when it holds.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs);

// Waits without pumping events (for the library's threads); true when pred() holds.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs);

// The progress window's buttons ("pbtn_close", "pbtn_cancelScan"); true when one was visible and clicked.
bool ClickProgressButton(const char* objectName);
bool ProgressWindowShown();

// Waits for the finish event, then lets the GUI thread run what was queued before it (the removal
// of the progress window), as a host that handles the event on its GUI thread does.
bool WaitForFinish(int timeoutMs = 10000);

// Starts a scan with the log's callbacks, waits for its end notification, closes the window when
// it stays open, and waits for the finish event. 0 when all of it happened.
ZtResult ScanToEnd(ZtSaneDevice__* device, bool singleScan = false, int timeoutMs = 60000);
// Starts a scan whose first page waits on the scan thread until the window's Cancel Scan, pressed
// meanwhile, has reached the device; waits for the end, closes the window and waits for the finish.
ZtResult ScanCancelledAtFirstPage(ZtSaneDevice__* device, int timeoutMs = 30000);

// Makes the scan's ZtBase_OpenThread calls fail (thread_refusal.cpp), as on a system that cannot
// make threads.
void FailThreadStart(bool fail);

// A temporary folder, removed with what it holds.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Writes a file whole.
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

}  // namespace scantest

#endif
