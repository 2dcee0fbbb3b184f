# The Western engine's page evaluation (bench/eng20_eval), its page-rate benchmark and its per-language
# benchmark on manual pages, all beside tesseract on the same pages through one peer.
add_library(eng20_tesseract_peer STATIC eng20_eval/tesseract_peer.cpp)
target_include_directories(eng20_tesseract_peer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/eng20_eval)
target_link_libraries(eng20_tesseract_peer PUBLIC eng20_test_pages PkgConfig::WEXA_TESSERACT)
add_executable(eng20_eval eng20_eval/eng20_eval.cpp eng20_eval/pinyin_pages.cpp)
target_link_libraries(eng20_eval PRIVATE ocrcore_static eng20_test_pages eng20_tesseract_peer)
add_executable(eng20_pages_bench eng20_pages_bench.cpp)
target_link_libraries(eng20_pages_bench PRIVATE ocrcore_static eng20_test_pages eng20_tesseract_peer
                      benchmark::benchmark)
# Manual pages typeset by groff and rasterised by ghostscript (both run by the program), read through the
# library's interface; earlier builds of the library can be loaded beside it (dlopen).
add_executable(eng20_languages eng20_eval/eng20_languages.cpp eng20_eval/man_pages.cpp)
target_include_directories(eng20_languages PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/chinese/tests
                           ${CMAKE_SOURCE_DIR}/ocr/engine/tests)
target_link_libraries(eng20_languages PRIVATE ocrcore_static eng20_test_pages eng20_tesseract_peer ${CMAKE_DL_LIBS})
# Whole typeset pages (PDFs through pdftoppm and pdftotext, run by the program) and real page images with
# their transcription, read through the library's interface beside tesseract.
add_executable(eng20_manual_pages eng20_eval/eng20_manual_pages.cpp)
target_include_directories(eng20_manual_pages PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/chinese/tests
                           ${CMAKE_SOURCE_DIR}/ocr/engine/tests)
target_link_libraries(eng20_manual_pages PRIVATE ocrcore_static eng20_test_pages eng20_tesseract_peer)
