# WexaScan start-up benchmark (run under Xvfb; see the first lines of the source).
find_library(WEXA_XCB_LIBRARY xcb REQUIRED)
add_executable(wexascan_startup_bench wexascan_startup_bench.cpp)
target_link_libraries(wexascan_startup_bench PRIVATE WexaScanApp ${WEXA_XCB_LIBRARY})
target_compile_definitions(wexascan_startup_bench PRIVATE WEXASCAN_PROGRAM="$<TARGET_FILE:WexaScan>")
add_dependencies(wexascan_startup_bench WexaScan)
