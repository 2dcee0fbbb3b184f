# Benchmark of libofd writing a 50-page searchable OFD beside plain zip packing of the same
# images (included by bench/CMakeLists.txt).
pkg_check_modules(OFD_BENCH_DEPS REQUIRED IMPORTED_TARGET libjpeg libzip)
add_executable(ofd_make_bench ${CMAKE_CURRENT_LIST_DIR}/ofd_make_bench.cpp)
target_link_libraries(ofd_make_bench PRIVATE ofd PkgConfig::OFD_BENCH_DEPS)
