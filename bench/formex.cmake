# Benchmark of libdocseg's ruled form path: ListCut on drawn A4 forms against leptonica's
# morphological rule extraction (pixOpenBrick) on the same pages; GetFormStructure on ruled and
# unruled pages against tesseract's layout analysis.
add_executable(formex_bench formex_bench.cpp)
target_include_directories(formex_bench PRIVATE ${CMAKE_SOURCE_DIR}/docseg/tests)
target_link_libraries(formex_bench PRIVATE docseg_static PkgConfig::WEXA_LEPT PkgConfig::WEXA_ZLIB PkgConfig::WEXA_TESSERACT benchmark::benchmark)
