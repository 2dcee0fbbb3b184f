# Benchmark of libdocseg's ruled form path: ListCut on drawn A4 forms against leptonica's
# morphological rule extraction (pixOpenBrick) on the same pages; GetFormStructure on ruled and
# unruled pages against tesseract's layout analysis.
pkg_check_modules(FORMEX_BENCH_PEERS REQUIRED IMPORTED_TARGET lept zlib tesseract)
add_executable(formex_bench formex_bench.cpp)
target_include_directories(formex_bench PRIVATE ${CMAKE_SOURCE_DIR}/docseg/tests)
target_link_libraries(formex_bench PRIVATE docseg_static PkgConfig::FORMEX_BENCH_PEERS benchmark::benchmark)
