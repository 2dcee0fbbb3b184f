# The Western engine reading the touching set: CER, the share of unread characters, words per second and
# the peak heap of a page call, beside tesseract on the same pages and blocks.
add_executable(eng20_touching_bench eng20_touching_bench.cpp)
target_include_directories(eng20_touching_bench PRIVATE ${PROJECT_SOURCE_DIR}/ocr/engine/eng20)
target_link_libraries(eng20_touching_bench PRIVATE ocrcore_static eng20_test_pages eng20_tesseract_peer
                      PkgConfig::WEXA_TESSERACT)
