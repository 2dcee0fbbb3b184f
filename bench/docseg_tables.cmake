# Benchmark of libdocseg's large-component step: Doc::CutLargeCNC (ruling-line search and table
# tests included) on A4 300 dpi corpus pages with tables, against leptonica's morphological rule
# extraction (pixOpenBrick with 50 x 1 and 1 x 50 bricks) on the same pages.
add_executable(docseg_tables_bench docseg_tables_bench.cpp)
target_include_directories(docseg_tables_bench PRIVATE ${CMAKE_SOURCE_DIR}/docseg/tests)
target_compile_definitions(docseg_tables_bench PRIVATE DOCSEG_TEST_PAGES="${CMAKE_SOURCE_DIR}/docseg/tests/pages")
target_link_libraries(docseg_tables_bench PRIVATE docseg_static PkgConfig::WEXA_LEPT PkgConfig::WEXA_ZLIB benchmark::benchmark)
