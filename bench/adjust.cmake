# The adjustment dialog's recompute (A4 300 dpi page and its preview) beside the same table through
# QImage (included by bench/CMakeLists.txt).
add_executable(adjust_bench ${CMAKE_CURRENT_LIST_DIR}/adjust_bench.cpp)
target_link_libraries(adjust_bench PRIVATE WexaScanApp benchmark::benchmark)
