// The input of the libofd fuzzers made into a package: either a whole zip file (first byte "P")
// or the texts of four XML parts, separated by the byte 0x1E (record separator), zipped with a
// small media entry. Packages and extracted images go to a private folder of the process.
#ifndef OFD_FUZZ_PACKAGE_H
#define OFD_FUZZ_PACKAGE_H

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace ofdfuzz {

// The private folder (made once per process).
const std::string& WorkDir();
// Writes the input as the package `path`; false when it cannot be made.
bool WriteInputPackage(const std::string& path, const uint8_t* data, size_t size);
// Removes every file in `dir` (not the folder itself), so that no run sees what another wrote.
void EmptyFolder(const std::string& dir);

}  // namespace ofdfuzz

#endif
