// PageWriteQueue: a small bounded queue of page writes run on threads of their own, each write's
// ending (its announcement) in the order the pages were queued, so a scan can hand over its next page
// while the last ones are still being written.
#ifndef PAGE_WRITE_QUEUE_H
#define PAGE_WRITE_QUEUE_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PageWriteQueue {
 public:
  // At most `capacity` pages wait, are written or end at a time (each holds a whole page in memory),
  // written by up to `writers` threads at once.
  PageWriteQueue(size_t capacity, size_t writers);
  // Writes and ends every page still queued, then ends the threads: nothing handed over is dropped.
  ~PageWriteQueue();
  PageWriteQueue(const PageWriteQueue&) = delete;
  PageWriteQueue& operator=(const PageWriteQueue&) = delete;

  // Queues a page: `write` runs on one of the threads, `end` after it, and only once every page queued
  // before has ended. Waits while the queue is full. False, with nothing queued, when no thread can be
  // started: the caller then does both itself.
  bool push(std::function<void()> write, std::function<void()> end);
  // Returns once every page queued before has ended. On one of the queue's threads (a page's end that
  // ends a scan) it returns at once, as waiting there would wait for itself.
  void drain();
  // Pages queued and not yet ended, now and the most there ever were.
  size_t pending() const;
  size_t peakPending() const;

 private:
  struct Page {
    std::uint64_t number;
    std::function<void()> write;
    std::function<void()> end;
  };
  void run();
  bool onOwnThread() const;

  const size_t m_capacity;
  const size_t m_writers;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Page> m_waiting;
  std::uint64_t m_queued = 0;  // pages ever queued
  std::uint64_t m_ended = 0;   // pages ended: the next to end is number m_ended
  size_t m_peak = 0;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

#endif
