// Scratch folder of a fuzz target: in memory when the machine has /dev/shm (the scheme code syncs what
// it writes), removed with everything in it when the fuzzer exits.
#ifndef TWAINUI_FUZZ_FOLDER_H
#define TWAINUI_FUZZ_FOLDER_H

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fuzz_folder {

inline std::string& path() {
  static std::string folder;
  return folder;
}

inline void remove() {
  std::error_code ignored;
  std::filesystem::remove_all(path(), ignored);
}

// Makes the folder "<name>XXXXXX" once; aborts when neither place takes it.
inline const std::string& make(const std::string& name) {
  std::string in_memory = "/dev/shm/" + name + "XXXXXX";
  std::string in_tmp = "/tmp/" + name + "XXXXXX";
  const char* made = mkdtemp(&in_memory[0]);
  if (!made) made = mkdtemp(&in_tmp[0]);
  if (!made) abort();
  path() = made;
  atexit(remove);
  return path();
}

}  // namespace fuzz_folder

#endif
