// File writes of the scheme code: always through a temporary file in the target's folder.
#ifndef GB_FILE_IO_H
#define GB_FILE_IO_H

#include <string>

namespace gb {

// Writes `data` to a temporary file beside `path`, flushes it and renames it over `path`, so that a
// crash leaves the old file or the new one. 0, or the system error number (the old file is kept).
int write_file_replace(const std::string& path, const std::string& data);

// As write_file_replace, but never replaces an existing `path`: EEXIST when it exists.
int write_file_new(const std::string& path, const std::string& data);

// The folder part of `path` up to and including its last '/' ("" when it holds none).
std::string folder_of(const std::string& path);

}  // namespace gb

#endif
