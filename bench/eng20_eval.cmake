# The Western engine's page evaluation (bench/eng20_eval) and its page-rate benchmark, both beside
# tesseract on the same pages.
pkg_check_modules(TESSERACT_EVAL REQUIRED IMPORTED_TARGET tesseract)
add_executable(eng20_eval eng20_eval/eng20_eval.cpp eng20_eval/pinyin_pages.cpp)
target_link_libraries(eng20_eval PRIVATE ocrcore_static eng20_test_pages PkgConfig::TESSERACT_EVAL)
add_executable(eng20_pages_bench eng20_pages_bench.cpp)
target_link_libraries(eng20_pages_bench PRIVATE ocrcore_static eng20_test_pages PkgConfig::TESSERACT_EVAL
                      benchmark::benchmark)
