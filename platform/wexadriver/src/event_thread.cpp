// Event thread of the driver: a queue drained by one thread that calls the callback without locks.
#include "event_thread.h"

#include <chrono>

namespace wexadriver {

EventThread::~EventThread() { stop(); }

void EventThread::start(zt_scanner_callback callback, void* param) {
  std::lock_guard<std::mutex> g(lock_);
  callback_ = callback;
  param_ = param;
  if (worker_.joinable()) return;
  stopping_ = false;
  worker_ = std::thread(&EventThread::run, this, ++generation_);
}

void EventThread::stop() {
  std::thread worker;
  {
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = true;
    ++generation_;
    queue_.clear();
    callback_ = nullptr;
    param_ = nullptr;
    worker.swap(worker_);
  }
  wake_.notify_all();
  idle_.notify_all();
  if (!worker.joinable()) return;
  // A callback that uninitialises the driver runs on the worker itself, which cannot join itself.
  if (worker.get_id() == std::this_thread::get_id())
    worker.detach();
  else
    worker.join();
}

void EventThread::post(void* device, int event, const zt_scanner_scan_event& data) {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!callback_ || stopping_) return;
    queue_.push_back(Item{device, event, data});
  }
  wake_.notify_one();
}

bool EventThread::flush(int timeout_ms) {
  std::unique_lock<std::mutex> g(lock_);
  return idle_.wait_for(g, std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms),
                        [this] { return (queue_.empty() && !busy_) || stopping_; });
}

// `generation` tells a worker that was detached by a stop from the callback that a later start
// made a new worker, so that only one thread ever drains the queue.
void EventThread::run(unsigned generation) {
  std::unique_lock<std::mutex> g(lock_);
  for (;;) {
    wake_.wait(g, [&] { return generation != generation_ || !queue_.empty(); });
    if (generation != generation_) break;
    Item item = queue_.front();
    queue_.pop_front();
    zt_scanner_callback cb = callback_;
    void* param = param_;
    busy_ = true;
    g.unlock();
    if (cb) {
      unsigned int len = sizeof item.data;
      cb(item.device, item.event, &item.data, &len, param);
    }
    g.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  idle_.notify_all();
}

EventThread& event_thread() {
  static EventThread thread;
  return thread;
}

}  // namespace wexadriver
