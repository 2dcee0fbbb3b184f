// PageLoadBehind: one page decoded on a thread of its own and handed to the GUI thread when it is ready,
// so that the window keeps answering while a large page file is read.
#ifndef PAGE_LOAD_BEHIND_H
#define PAGE_LOAD_BEHIND_H

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "ZtImage.h"

class PageLoadBehind {
 public:
  // `ready` runs on the thread that made this object (through its event loop) with the page a load
  // produced; it owns that page, which is null when the load failed.
  explicit PageLoadBehind(std::function<void(ZtImage)> ready);
  // Waits for a load still running and frees its page: nothing is handed over after this.
  ~PageLoadBehind();
  PageLoadBehind(const PageLoadBehind&) = delete;
  PageLoadBehind& operator=(const PageLoadBehind&) = delete;

  // Starts `load` (it returns a new page or null) on a thread of its own; a load still pending is
  // dropped first. False, with nothing started, when no thread can be had: the caller loads itself.
  bool start(std::function<ZtImage()> load);
  // A load was started and its page is neither handed over nor dropped yet.
  bool pending() const;
  // Waits for the pending load and returns its page (the caller owns it; null when it failed or nothing
  // is pending); it is then not handed to `ready`.
  ZtImage take();
  // Forgets the pending load: its page is freed when it arrives.
  void drop();

 private:
  struct State {
    mutable std::mutex lock;
    std::condition_variable arrived;
    unsigned generation = 0;  // the load that counts; the others' pages are freed
    bool pending = false;
    bool loaded = false;
    ZtImage page = nullptr;
  };
  void handOver(unsigned generation);
  // Frees the held page and forgets the load; `state_->lock` is held.
  void forgetLocked();

  std::function<void(ZtImage)> ready_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::thread worker_;
  // The handing over is queued to this object: queued calls still waiting go with it.
  QObject context_;
};

#endif
