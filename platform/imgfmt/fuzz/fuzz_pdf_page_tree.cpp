// Fuzzes the page process's page-tree descent on arbitrary file contents: the cross-reference
// chain is read and the update for a few pages written; nothing may read outside the file, crash,
// loop or take more than the reader's caps.
#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "page_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("fuzz", MFD_CLOEXEC);
  if (fd < 0) abort();
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) abort();
    done += static_cast<size_t>(n);
  }
  pdfpages::PageTree tree(fd, size);
  if (tree.Load()) {
    std::string update;
    for (uint32_t page : {0u, 1u, 5u, 4096u, 0xFFFFFFFFu}) tree.UpdateForPage(page, &update);
  }
  close(fd);
  return 0;
}
