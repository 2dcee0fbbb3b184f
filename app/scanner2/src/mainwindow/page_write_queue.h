// PageWriteQueue: a small bounded first-in first-out queue of page writes, run one after another on a
// thread of its own, so a scan can hand over its next page while the last one is still being written.
#ifndef PAGE_WRITE_QUEUE_H
#define PAGE_WRITE_QUEUE_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class PageWriteQueue {
 public:
  // At most `capacity` writes wait or run at a time (each holds a whole page in memory).
  explicit PageWriteQueue(size_t capacity);
  // Runs every write still queued, then ends the thread: nothing handed over is dropped.
  ~PageWriteQueue();
  PageWriteQueue(const PageWriteQueue&) = delete;
  PageWriteQueue& operator=(const PageWriteQueue&) = delete;

  // Queues `write` behind the earlier ones, waiting while the queue is full. False, with nothing queued,
  // when no thread can be started: the caller then does the write itself.
  bool push(std::function<void()> write);
  // Returns once every write queued before has run. On the queue's own thread (a write that ends a
  // scan) it returns at once, as waiting there would wait for itself.
  void drain();
  // Writes waiting or running now, and the most there ever were.
  size_t pending() const;
  size_t peakPending() const;

 private:
  void run();

  const size_t m_capacity;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<std::function<void()>> m_writes;
  size_t m_running = 0;
  size_t m_peak = 0;
  bool m_stopping = false;
  std::thread m_thread;
};

#endif
