# Benchmark of libdocseg's page segmentation on the corpus pages and vertical pages set with
# FreeType, beside tesseract's layout analysis and leptonica's pixGetRegionsBinary on the same
# pages, with the hostile pages' times; DOCSEG_SEG_FIGURES=1 prints the recall, precision and
# reading-order figures of both segmenters first (DOCSEG_SEG_FIGURES=paragraphs with the blocks
# that no one text area holds whole, line by line).
find_package(Freetype REQUIRED)
add_executable(docseg_seg_bench docseg_seg_bench.cpp ${CMAKE_SOURCE_DIR}/docseg/tests/title_pages.cpp)
target_include_directories(docseg_seg_bench PRIVATE ${CMAKE_SOURCE_DIR}/docseg/tests)
target_compile_definitions(docseg_seg_bench PRIVATE DOCSEG_TEST_PAGES="${CMAKE_SOURCE_DIR}/docseg/tests/pages")
target_link_libraries(docseg_seg_bench PRIVATE docseg_static PkgConfig::WEXA_TESSERACT PkgConfig::WEXA_LEPT PkgConfig::WEXA_ZLIB Freetype::Freetype
                      benchmark::benchmark)
