# WexaScan start-up benchmark (run under Xvfb; see the first lines of the source).
if(TARGET WexaScanApp)
  add_executable(wexascan_startup_bench wexascan_startup_bench.cpp)
  target_link_libraries(wexascan_startup_bench PRIVATE WexaScanApp)
endif()
