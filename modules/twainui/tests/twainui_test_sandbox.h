// The sandbox of the library's test programs: their configuration folders lie in it, not in a home folder.
#ifndef TWAINUI_TEST_SANDBOX_H
#define TWAINUI_TEST_SANDBOX_H

#include <string>

#include "data_folder_sandbox.h"

namespace twainui_test {

inline constexpr wexa_test::Sandbox kSandbox{"TWAINUI_TEST_SANDBOX", nullptr, nullptr};

inline std::string sandboxFolder() { return wexa_test::sandboxFolder(kSandbox); }

// -1 inside the sandbox (go on with the tests), else the sandboxed run's exit status.
inline int runInSandbox(int argc, char** argv) { return wexa_test::runInSandbox(kSandbox, argc, argv); }

}  // namespace twainui_test

#endif
