// PageWriteQueue: page writes on a few threads of their own, their ends in the order they were queued.
#include "mainwindow/page_write_queue.h"

#include <algorithm>
#include <system_error>
#include <utility>

PageWriteQueue::PageWriteQueue(size_t capacity, size_t writers)
    : m_capacity(std::max<size_t>(capacity, 1)), m_writers(std::max<size_t>(std::min(writers, capacity), 1)) {}

PageWriteQueue::~PageWriteQueue() {
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  for (std::thread& thread : m_threads)
    if (thread.joinable()) thread.join();
}

bool PageWriteQueue::push(std::function<void()> write, std::function<void()> end) {
  std::unique_lock<std::mutex> hold(m_mutex);
  // Started with the first pages, not with the window: a window that never scans keeps no thread.
  while (m_threads.size() < m_writers) {
    try {
      m_threads.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
      if (m_threads.empty()) return false;
      break;  // fewer writers, the same order
    }
  }
  m_changed.wait(hold, [this] { return m_queued - m_ended < m_capacity; });
  m_waiting.push_back(Page{m_queued++, std::move(write), std::move(end)});
  m_peak = std::max(m_peak, static_cast<size_t>(m_queued - m_ended));
  hold.unlock();
  m_changed.notify_all();
  return true;
}

bool PageWriteQueue::onOwnThread() const {
  const std::thread::id self = std::this_thread::get_id();
  return std::any_of(m_threads.begin(), m_threads.end(), [self](const std::thread& t) { return t.get_id() == self; });
}

void PageWriteQueue::drain() {
  std::unique_lock<std::mutex> hold(m_mutex);
  if (onOwnThread()) return;
  m_changed.wait(hold, [this] { return m_ended == m_queued; });
}

size_t PageWriteQueue::pending() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return static_cast<size_t>(m_queued - m_ended);
}

size_t PageWriteQueue::peakPending() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_peak;
}

void PageWriteQueue::run() {
  std::unique_lock<std::mutex> hold(m_mutex);
  for (;;) {
    // Stopping waits for the queue to run dry: the pages in it were scanned and must reach the disk.
    m_changed.wait(hold, [this] { return !m_waiting.empty() || m_stopping; });
    if (m_waiting.empty()) return;
    Page page = std::move(m_waiting.front());
    m_waiting.pop_front();
    hold.unlock();
    page.write();
    hold.lock();
    m_changed.wait(hold, [this, &page] { return m_ended == page.number; });
    hold.unlock();
    page.end();
    page = Page{};  // what the page holds goes before the next may be queued
    hold.lock();
    ++m_ended;
    m_changed.notify_all();
  }
}
