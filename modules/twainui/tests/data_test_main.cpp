// Entry of the data-layer tests: the tests run in a sandbox whose first.cfg holds the configuration folders.
#include <gtest/gtest.h>

#include "twainui_test_sandbox.h"

int main(int argc, char** argv) {
  const int sandboxed = twainui_test::runInSandbox(argc, argv);
  if (sandboxed >= 0) return sandboxed;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
