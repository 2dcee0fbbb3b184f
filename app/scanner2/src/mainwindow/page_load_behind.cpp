// PageLoadBehind: a page decoded on a worker thread, handed to the GUI thread in a queued call.
#include "mainwindow/page_load_behind.h"

#include <system_error>

#include "frame/app_log.h"

PageLoadBehind::PageLoadBehind(std::function<void(ZtImage)> ready) : ready_(std::move(ready)) {}

PageLoadBehind::~PageLoadBehind() {
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    forgetLocked();
  }
  if (worker_.joinable()) worker_.join();
}

bool PageLoadBehind::start(std::function<ZtImage()> load) {
  unsigned generation = 0;
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    forgetLocked();
    generation = state_->generation;
  }
  // The load before has been dropped; at most one thread is kept, and it has ended or nearly so.
  if (worker_.joinable()) worker_.join();
  std::shared_ptr<State> state = state_;
  auto work = [this, state, generation, load] {
    ZtImage page = load();
    {
      std::lock_guard<std::mutex> hold(state->lock);
      if (state->generation == generation) {
        state->page = page;
        state->loaded = true;
        page = nullptr;
      }
    }
    state->arrived.notify_all();
    if (page) ZT_LOGGED(ZtBase_DestroyImage(page));
    // Posted before the thread ends: the destructor joins it before the context goes.
    QMetaObject::invokeMethod(&context_, [this, generation] { handOver(generation); }, Qt::QueuedConnection);
  };
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->pending = true;
  try {
    worker_ = std::thread(work);
  } catch (const std::system_error&) {
    state_->pending = false;
    return false;
  }
  return true;
}

bool PageLoadBehind::pending() const {
  std::lock_guard<std::mutex> hold(state_->lock);
  return state_->pending;
}

ZtImage PageLoadBehind::take() {
  std::unique_lock<std::mutex> hold(state_->lock);
  if (!state_->pending) return nullptr;
  state_->arrived.wait(hold, [this] { return state_->loaded; });
  ZtImage page = state_->page;
  state_->page = nullptr;
  forgetLocked();
  return page;
}

void PageLoadBehind::drop() {
  std::lock_guard<std::mutex> hold(state_->lock);
  forgetLocked();
}

void PageLoadBehind::forgetLocked() {
  if (state_->page) ZT_LOGGED(ZtBase_DestroyImage(state_->page));
  state_->page = nullptr;
  state_->pending = false;
  state_->loaded = false;
  ++state_->generation;
}

void PageLoadBehind::handOver(unsigned generation) {
  ZtImage page = nullptr;
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    if (state_->generation != generation || !state_->loaded) return;
    page = state_->page;
    state_->page = nullptr;
    forgetLocked();
  }
  ready_(page);
}
