// PageWriteQueue: page writes run in the order they were queued on one thread of their own.
#include "mainwindow/page_write_queue.h"

#include <system_error>
#include <utility>

PageWriteQueue::PageWriteQueue(size_t capacity) : m_capacity(capacity > 0 ? capacity : 1) {}

PageWriteQueue::~PageWriteQueue() {
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_stopping = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

bool PageWriteQueue::push(std::function<void()> write) {
  std::unique_lock<std::mutex> hold(m_mutex);
  if (!m_thread.joinable()) {
    // Started with the first page, not with the window: a window that never scans keeps no thread.
    try {
      m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      return false;
    }
  }
  m_changed.wait(hold, [this] { return m_writes.size() + m_running < m_capacity; });
  m_writes.push_back(std::move(write));
  const size_t now = m_writes.size() + m_running;
  if (now > m_peak) m_peak = now;
  hold.unlock();
  m_changed.notify_all();
  return true;
}

void PageWriteQueue::drain() {
  std::unique_lock<std::mutex> hold(m_mutex);
  if (m_thread.joinable() && std::this_thread::get_id() == m_thread.get_id()) return;
  m_changed.wait(hold, [this] { return m_writes.empty() && m_running == 0; });
}

size_t PageWriteQueue::pending() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_writes.size() + m_running;
}

size_t PageWriteQueue::peakPending() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_peak;
}

void PageWriteQueue::run() {
  std::unique_lock<std::mutex> hold(m_mutex);
  for (;;) {
    // Stopping waits for the queue to run dry: the pages in it were scanned and must reach the disk.
    m_changed.wait(hold, [this] { return !m_writes.empty() || m_stopping; });
    if (m_writes.empty()) return;
    std::function<void()> write = std::move(m_writes.front());
    m_writes.pop_front();
    ++m_running;
    hold.unlock();
    write();
    write = nullptr;  // what the write holds goes before the next one may start
    hold.lock();
    --m_running;
    m_changed.notify_all();
  }
}
