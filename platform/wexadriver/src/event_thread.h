// The driver's event thread: events are queued by any thread and handed to the callback in order.
#ifndef WEXADRIVER_EVENT_THREAD_H
#define WEXADRIVER_EVENT_THREAD_H

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "zt_scanner.h"

namespace wexadriver {

class EventThread {
 public:
  EventThread() = default;
  ~EventThread();
  EventThread(const EventThread&) = delete;
  EventThread& operator=(const EventThread&) = delete;

  // Sets the callback (null: events are dropped) and starts the thread when it is not running.
  void start(zt_scanner_callback callback, void* param);
  // Stops the thread; events not yet delivered are dropped. Safe from the callback itself.
  void stop();

  // Queues one event; never blocks on the callback. Without a callback the event is dropped.
  void post(void* device, int event, const zt_scanner_scan_event& data);

  // Waits until the queue is empty and no callback runs; false after timeout_ms.
  bool flush(int timeout_ms);

 private:
  struct Item {
    void* device;
    int event;
    zt_scanner_scan_event data;
  };
  void run(unsigned generation);

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Item> queue_;
  zt_scanner_callback callback_ = nullptr;
  void* param_ = nullptr;
  bool stopping_ = false;
  bool busy_ = false;
  unsigned generation_ = 0;
  std::thread worker_;
};

EventThread& event_thread();

}  // namespace wexadriver

#endif
