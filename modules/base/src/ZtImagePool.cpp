// Pool of large pixel buffers: a scan or a thumbnail run frees and allocates a page-sized buffer per page.
#include "ZtImagePool.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ztbase {

namespace {

// Smaller buffers come from the allocator's own free lists and are cheap already. A page of the
// suite's scanners is 1 to 100 MB; fresh memory costs a page fault per 4 KiB (about 100 ms for an
// A4 300 dpi colour page) while a reused buffer is warm.
constexpr std::size_t kPoolMinBytes = std::size_t(1) << 20;
// The pool never holds more than this, so a burst of large images does not keep memory for good.
constexpr std::size_t kPoolMaxBuffers = 4;
constexpr std::size_t kPoolMaxBytes = std::size_t(512) << 20;
// A buffer nobody took for this long goes back to the system: the pages are gone.
constexpr std::chrono::milliseconds kPoolMaxAge{2000};
// A kept buffer serves requests down to half its size; smaller ones would waste it.
constexpr std::size_t kPoolFitDivisor = 2;

struct Kept {
  ZtByte* data;
  std::size_t bytes;
  std::chrono::steady_clock::time_point since;
};

struct Pool {
  std::mutex lock;
  std::vector<Kept> kept;
  std::size_t bytes = 0;
  // A thread that frees the kept buffers once they are too old runs while any is kept: without it the
  // last pages of a scan or an export would hold their memory until the next large image came.
  bool reaping = false;
  std::condition_variable changed;
};

// Never destroyed: the reaper may still be waiting while the process ends, and what the pool keeps
// stays reachable from here.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

// Under the lock: frees the buffers that waited too long.
void DropStale(Pool& p, std::chrono::steady_clock::time_point now) {
  for (std::size_t i = 0; i < p.kept.size();) {
    if (now - p.kept[i].since > kPoolMaxAge) {
      std::free(p.kept[i].data);
      p.bytes -= p.kept[i].bytes;
      p.kept.erase(p.kept.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void Reap() {
  Pool& p = pool();
  std::unique_lock<std::mutex> g(p.lock);
  while (!p.kept.empty()) {
    auto oldest = p.kept.front().since;
    for (const Kept& k : p.kept)
      if (k.since < oldest) oldest = k.since;
    p.changed.wait_until(g, oldest + kPoolMaxAge + std::chrono::milliseconds(1));
    DropStale(p, std::chrono::steady_clock::now());
  }
  p.reaping = false;
}

// Under the lock: makes sure a reaper runs while buffers are kept. A thread that cannot be started
// leaves the stale buffers to the next acquire or release, as before.
void StartReaper(Pool& p) {
  if (p.reaping) return;
  try {
    std::thread(Reap).detach();
    p.reaping = true;
  } catch (const std::system_error&) {
  }
}

}  // namespace

ZtByte* AcquirePixels(std::size_t bytes) {
  if (bytes >= kPoolMinBytes) {
    Pool& p = pool();
    std::lock_guard<std::mutex> g(p.lock);
    DropStale(p, std::chrono::steady_clock::now());
    std::size_t best = p.kept.size();
    for (std::size_t i = 0; i < p.kept.size(); ++i) {
      const std::size_t have = p.kept[i].bytes;
      if (have >= bytes && have / kPoolFitDivisor <= bytes && (best == p.kept.size() || have < p.kept[best].bytes))
        best = i;
    }
    if (best != p.kept.size()) {
      ZtByte* data = p.kept[best].data;
      p.bytes -= p.kept[best].bytes;
      p.kept.erase(p.kept.begin() + static_cast<std::ptrdiff_t>(best));
      return data;
    }
  }
  return static_cast<ZtByte*>(std::malloc(bytes ? bytes : 1));
}

void ReleasePixels(ZtByte* data, std::size_t bytes) {
  if (!data) return;
  if (bytes >= kPoolMinBytes && bytes <= kPoolMaxBytes) {
    Pool& p = pool();
    std::lock_guard<std::mutex> g(p.lock);
    const auto now = std::chrono::steady_clock::now();
    DropStale(p, now);
    // Full: the oldest buffer makes room.
    while (!p.kept.empty() && (p.kept.size() >= kPoolMaxBuffers || p.bytes + bytes > kPoolMaxBytes)) {
      std::free(p.kept.front().data);
      p.bytes -= p.kept.front().bytes;
      p.kept.erase(p.kept.begin());
    }
    p.kept.push_back({data, bytes, now});
    p.bytes += bytes;
    StartReaper(p);
    return;
  }
  std::free(data);
}

void TrimPixelPool() {
  Pool& p = pool();
  std::lock_guard<std::mutex> g(p.lock);
  for (const Kept& k : p.kept) std::free(k.data);
  p.kept.clear();
  p.bytes = 0;
}

void PixelPoolState(std::size_t* buffers, std::size_t* bytes) {
  Pool& p = pool();
  std::lock_guard<std::mutex> g(p.lock);
  if (buffers) *buffers = p.kept.size();
  if (bytes) *bytes = p.bytes;
}

}  // namespace ztbase
