# Mixed Chinese and Latin pages of the corpus (bench/zh_page_corpus.py) read with the Latin-run pass
# (English beside Chinese) and without it, beside tesseract with chi_sim+eng / chi_tra+eng.
add_executable(chinese_mixed_bench chinese_mixed_bench.cpp)
target_include_directories(chinese_mixed_bench PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/tests
                           ${CMAKE_SOURCE_DIR}/ocr/engine/chinese/tests)
target_link_libraries(chinese_mixed_bench PRIVATE ocrcore_static PkgConfig::WEXA_TESSERACT PkgConfig::WEXA_LEPT)
