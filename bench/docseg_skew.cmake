# Benchmark of libdocseg's skew estimate on A4 300 dpi pages (corpus pages, a vertical Chinese page
# set with FreeType, a page of one long rule and a few lines of text) beside leptonica's
# pixFindSkew and the OCR engine's page skew estimate on the same pages, with the figures of the
# rotated series (pages turned with ImageMagick, Debian's typeset manual pages among them) and of
# the form skew on turned rules.
find_package(Freetype REQUIRED)
add_executable(docseg_skew_bench docseg_skew_bench.cpp docseg_skew_ocrcore.cpp
               ${CMAKE_SOURCE_DIR}/docseg/tests/title_pages.cpp)
target_include_directories(docseg_skew_bench PRIVATE ${CMAKE_SOURCE_DIR}/docseg/tests ${CMAKE_SOURCE_DIR}/docseg/formex)
set_source_files_properties(docseg_skew_ocrcore.cpp PROPERTIES INCLUDE_DIRECTORIES
                            ${CMAKE_SOURCE_DIR}/ocr/engine/layout)
target_compile_definitions(docseg_skew_bench PRIVATE DOCSEG_TEST_PAGES="${CMAKE_SOURCE_DIR}/docseg/tests/pages")
target_link_libraries(docseg_skew_bench PRIVATE docseg_static ocrcore_static PkgConfig::WEXA_LEPT PkgConfig::WEXA_ZLIB
                      Freetype::Freetype benchmark::benchmark)
