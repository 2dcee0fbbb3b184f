# Benchmark of libdocseg: the component labelling of an A4 300 dpi corpus page against leptonica's
# pixConnCompBB on the same page.
add_executable(docseg_label_bench docseg_label_bench.cpp)
target_include_directories(docseg_label_bench PRIVATE ${CMAKE_SOURCE_DIR}/docseg/tests)
target_compile_definitions(docseg_label_bench PRIVATE DOCSEG_TEST_PAGES="${CMAKE_SOURCE_DIR}/docseg/tests/pages")
target_link_libraries(docseg_label_bench PRIVATE docseg_static PkgConfig::WEXA_LEPT PkgConfig::WEXA_ZLIB benchmark::benchmark)

# The page frame, the character height, the line gaps and the reading order (beside the plain
# precedence table) on corpus pages and region sets.
add_executable(docseg_layout_bench docseg_layout_bench.cpp)
target_include_directories(docseg_layout_bench PRIVATE ${CMAKE_SOURCE_DIR}/docseg/tests)
target_compile_definitions(docseg_layout_bench PRIVATE DOCSEG_TEST_PAGES="${CMAKE_SOURCE_DIR}/docseg/tests/pages")
target_link_libraries(docseg_layout_bench PRIVATE docseg_static PkgConfig::WEXA_ZLIB benchmark::benchmark)
