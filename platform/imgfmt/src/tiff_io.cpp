// libtiff over bytes in memory and over a file descriptor, with messages kept out of stderr.
#include "tiff_io.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "image_rows.h"

namespace imgfmt {

namespace {

// Errors are answered through result codes; libtiff's texts would only reach stderr.
int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// `count` is the pointer registered in NewOptions. Returning 1 tells libtiff the message is
// handled, so its global handler is not called.
int CountingHandler(TIFF*, void* count, const char*, const char*, va_list) {
  ++*static_cast<int*>(count);
  return 1;
}

// The caller frees the result. With `errors` null, errors are silenced but not counted.
TIFFOpenOptions* NewOptions(int* errors = nullptr) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  if (!opts) return nullptr;
  // No single allocation inside libtiff may exceed what a picture may take.
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, static_cast<tmsize_t>(kMaxImageBytes));
  if (errors) TIFFOpenOptionsSetErrorHandlerExtR(opts, CountingHandler, errors);
  else TIFFOpenOptionsSetErrorHandlerExtR(opts, QuietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, QuietHandler, nullptr);
  return opts;
}

TiffMemoryFile* Mem(thandle_t h) { return static_cast<TiffMemoryFile*>(h); }

// Reads from `data` when it is set, otherwise from `readOnly`. A request past the end is cut
// short: at offset 8 of 10 bytes, asking for 4 returns 2, and the next read returns 0.
tmsize_t MemRead(thandle_t h, void* buf, tmsize_t size) {
  TiffMemoryFile* f = Mem(h);
  const std::uint64_t total = f->data ? f->data->size() : f->size;
  const std::uint8_t* base = f->data ? f->data->data() : f->readOnly;
  if (size <= 0 || f->offset >= total) return 0;
  std::uint64_t n = static_cast<std::uint64_t>(size);
  if (n > total - f->offset) n = total - f->offset;
  std::memcpy(buf, base + f->offset, static_cast<std::size_t>(n));
  f->offset += n;
  return static_cast<tmsize_t>(n);
}

// Only a file with `data` can be written; a read-only one answers -1.
tmsize_t MemWrite(thandle_t h, void* buf, tmsize_t size) {
  TiffMemoryFile* f = Mem(h);
  if (!f->data || size < 0) return -1;
  const std::uint64_t end = f->offset + static_cast<std::uint64_t>(size);
  if (end > kMaxImageBytes * 2) return -1;
  // The exception is caught here so that it does not unwind through libtiff's C code.
  try {
    // Writing beyond the end after a seek fills the gap with zeros; overwriting earlier bytes
    // leaves the size alone.
    if (end > f->data->size()) f->data->resize(static_cast<std::size_t>(end));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(f->data->data() + f->offset, buf, static_cast<std::size_t>(size));
  f->offset = end;
  return size;
}

toff_t MemSeek(thandle_t h, toff_t off, int whence) {
  TiffMemoryFile* f = Mem(h);
  const std::uint64_t total = f->data ? f->data->size() : f->size;
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = f->offset;
  else if (whence == SEEK_END) base = total;
  const std::uint64_t target = base + off;
  if (target < base) return static_cast<toff_t>(-1);  // wrapped
  // A position past the end is allowed: reads there return 0 and a write extends the buffer.
  f->offset = target;
  return target;
}

// Does nothing, for buffers and descriptors alike, which is why TIFFClose leaves the caller's
// descriptor open.
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return Mem(h)->data ? Mem(h)->data->size() : Mem(h)->size; }
// Returning 0 says mapping is unavailable, so libtiff falls back to the read and seek procs.
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}

// The handle is the address of the caller's int, not the descriptor value, so that int must
// outlive the TIFF.
int Fd(thandle_t h) { return *static_cast<int*>(h); }

tmsize_t FdRead(thandle_t h, void* buf, tmsize_t size) {
  for (;;) {
    const ssize_t n = read(Fd(h), buf, static_cast<std::size_t>(size));
    // A signal can interrupt the call before any byte arrives; that is retried, not reported as an
    // error.
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

// write may accept only part of the buffer, so the loop continues from `done` until all of it is
// out. An error other than an interruption gives -1, even if some bytes were already written.
tmsize_t FdWrite(thandle_t h, void* buf, tmsize_t size) {
  const std::uint8_t* p = static_cast<const std::uint8_t*>(buf);
  tmsize_t done = 0;
  while (done < size) {
    const ssize_t n = write(Fd(h), p + done, static_cast<std::size_t>(size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += n;
  }
  return done;
}

toff_t FdSeek(thandle_t h, toff_t off, int whence) {
  return static_cast<toff_t>(lseek(Fd(h), static_cast<off_t>(off), whence));
}

toff_t FdSize(thandle_t h) {
  struct stat st;
  return fstat(Fd(h), &st) == 0 ? static_cast<toff_t>(st.st_size) : 0;
}

}  // namespace

// `file` and `errors` are kept by address, so both must stay alive until the handle is closed.
TIFF* OpenTiffMemory(TiffMemoryFile* file, const char* mode, int* errors) {
  TIFFOpenOptions* opts = NewOptions(errors);
  if (!opts) return nullptr;
  TIFF* tif = TIFFClientOpenExt("memory", mode, file, MemRead, MemWrite, MemSeek, MemClose, MemSize, NoMap, NoUnmap,
                                opts);
  // libtiff copies the options while opening, so they can be freed at once, whether or not the
  // open succeeded.
  TIFFOpenOptionsFree(opts);
  return tif;
}

TIFF* OpenTiffDescriptor(int* fd, const char* mode) {
  // No counter is passed, so errors here show only in the return values of libtiff calls.
  TIFFOpenOptions* opts = NewOptions();
  if (!opts) return nullptr;
  TIFF* tif = TIFFClientOpenExt("file", mode, fd, FdRead, FdWrite, FdSeek, MemClose, FdSize, NoMap, NoUnmap, opts);
  TIFFOpenOptionsFree(opts);
  return tif;
}

}  // namespace imgfmt
