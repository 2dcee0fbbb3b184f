// libFuzzer target: arbitrary dll.d file contents through the backend-name reader, and the name it
// gives through the checks and the library path that discovery builds from it.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "backend_discovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // fmemopen refuses an empty buffer; an empty file gives no name anyway.
  if (size == 0) return 0;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!in) return 0;
  const std::string name = ztsane::ReadBackendNameFrom(in);
  fclose(in);
  // A name never carries a line break, and trailing white space is gone.
  if (name.find('\n') != std::string::npos) abort();
  if (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) abort();
  if (name.empty() || !ztsane::IsSafeBackendName(name)) return 0;
  ztsane::FilterDeviceSource(name);
  const ztsane::MachineNames names[] = {{"mips64", "Kylin"}, {"x86_64", "NeoKylin"}};
  for (const ztsane::MachineNames& machine : names) {
    const std::string path = ztsane::BackendLibraryPath(machine, name);
    // A safe name stays one file name inside the SANE library folder.
    if (!path.empty() && (path.size() >= 256 || path.find("/../") != std::string::npos)) abort();
  }
  return 0;
}
