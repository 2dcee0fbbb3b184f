// Discovery of the installed SANE backends: machine names, the dll.d folder and the library paths.
#ifndef ZTSANE_BACKEND_DISCOVERY_H
#define ZTSANE_BACKEND_DISCOVERY_H

#include <stdio.h>

#include <string>
#include <utility>
#include <vector>

#include "ZtBaseDef.h"

namespace ztsane {

// The folder SANE front ends list their extra backends in, one name per file.
extern const char kSaneDllDir[];

// Processor name as `arch` prints it and the first word of /etc/issue.
struct MachineNames {
  std::string processor;
  std::string system;
};

// Backend name and the path of its library.
using BackendEntry = std::pair<std::string, std::string>;

// Asks the system for both names; 1 when either comes back empty.
ZtResult ReadMachineNames(MachineNames& names);

// The backend name a dll.d file gives: its first line that is neither a comment nor empty, trimmed
// of trailing white space; "" when the file cannot be read or has no such line.
std::string ReadBackendName(const std::string& file);
// The same rule over an open stream, read from its current position (the caller closes it).
std::string ReadBackendNameFrom(FILE* in);

// Only names of letters, digits, '_' and '-' may become part of a library path.
bool IsSafeBackendName(const std::string& name);

// True when a backend is not one of the suite's own (its name does not begin with "wexasane").
bool FilterDeviceSource(const std::string& name);

// Library path of a backend on this machine ("" when it would not fit the 256-byte path rule). A
// non-empty libraryDir takes the place of the system's SANE library folder.
std::string BackendLibraryPath(const MachineNames& names, const std::string& backend,
                               const std::string& libraryDir = "");

// Lists dllDir in directory order and appends every suite backend with its library path; a folder
// that cannot be opened lists nothing. Always 0.
ZtResult ListBackends(const std::string& dllDir, const MachineNames& names, std::vector<BackendEntry>& out,
                      const std::string& libraryDir = "");

}  // namespace ztsane

#endif
