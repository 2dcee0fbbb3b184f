# Benchmark of libdocseg's skew estimate on A4 300 dpi corpus pages beside leptonica's pixFindSkew
# on the same pages, with the figures of the rotated series (pages turned with ImageMagick).
pkg_check_modules(DOCSEG_SKEW_BENCH_PEERS REQUIRED IMPORTED_TARGET lept zlib)
add_executable(docseg_skew_bench docseg_skew_bench.cpp)
target_include_directories(docseg_skew_bench PRIVATE ${CMAKE_SOURCE_DIR}/docseg/tests)
target_compile_definitions(docseg_skew_bench PRIVATE DOCSEG_TEST_PAGES="${CMAKE_SOURCE_DIR}/docseg/tests/pages")
target_link_libraries(docseg_skew_bench PRIVATE docseg PkgConfig::DOCSEG_SKEW_BENCH_PEERS benchmark::benchmark)
