// Working buffers of the layout stages: malloc'd, every growth checked, given back when the stage returns.
#ifndef DOC_BUFFER_H
#define DOC_BUFFER_H

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <type_traits>

// A stage's scratch array of plain records. Nothing here throws: Assign, AssignCopy and Append answer
// false when memory is exhausted (the buffer then holds what it held before, or nothing after a failed
// Assign), and the stage answers its out-of-memory code. The buffer owns its items and frees them when
// it goes out of scope, so an early return gives back whatever the stage had taken.
template <typename T>
class DocBuffer {
  static_assert(std::is_trivially_copyable<T>::value, "layout buffers hold plain records");

 public:
  DocBuffer() = default;
  DocBuffer(const DocBuffer&) = delete;
  DocBuffer& operator=(const DocBuffer&) = delete;
  ~DocBuffer() { free(items_); }

  // n items, each fill.
  bool Assign(size_t n, const T& fill = T()) {
    count_ = 0;
    if (!Reserve(n)) return false;
    for (size_t i = 0; i < n; ++i) items_[i] = fill;
    count_ = n;
    return true;
  }
  // A copy of the n items at src.
  bool AssignCopy(const T* src, size_t n) {
    count_ = 0;
    if (!Reserve(n)) return false;
    if (n) memcpy(static_cast<void*>(items_), src, sizeof(T) * n);
    count_ = n;
    return true;
  }
  bool Append(const T& v) {
    const T copy = v;  // v may be one of the items, which a growth moves
    if (count_ == capacity_ && !Reserve(capacity_ ? 2 * capacity_ : 16)) return false;
    items_[count_++] = copy;
    return true;
  }
  // Keeps the first n items (n <= size()).
  void Truncate(size_t n) {
    if (n < count_) count_ = n;
  }
  void Clear() { count_ = 0; }
  void Swap(DocBuffer& o) {
    T* p = items_;
    items_ = o.items_;
    o.items_ = p;
    size_t c = count_;
    count_ = o.count_;
    o.count_ = c;
    c = capacity_;
    capacity_ = o.capacity_;
    o.capacity_ = c;
  }

  T* data() { return items_; }
  const T* data() const { return items_; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  T* begin() { return items_; }
  T* end() { return items_ + count_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + count_; }

 private:
  bool Reserve(size_t n) {
    if (n <= capacity_) return true;
    if (n > (size_t)-1 / sizeof(T)) return false;
    void* p = realloc(items_, sizeof(T) * n);
    if (!p) return false;
    items_ = static_cast<T*>(p);
    capacity_ = n;
    return true;
  }

  T* items_ = nullptr;
  size_t count_ = 0, capacity_ = 0;
};

#endif
