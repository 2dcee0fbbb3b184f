# Benchmarks of libocrcore: binarisation against memcpy; page layout against tesseract's layout.
add_executable(ocr_binarise_bench ocr_binarise_bench.cpp)
target_link_libraries(ocr_binarise_bench PRIVATE ocrcore_static benchmark::benchmark)

add_executable(ocr_layout_bench ocr_layout_bench.cpp ${CMAKE_SOURCE_DIR}/ocr/engine/tests/page_render.cpp)
target_include_directories(ocr_layout_bench PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/tests)
target_link_libraries(ocr_layout_bench PRIVATE ocrcore_static PkgConfig::WEXA_TESSERACT PkgConfig::WEXA_LEPT benchmark::benchmark)

# Hostile block lists and pages through MVOCR_Recognize beside one full-page recognition.
add_executable(ocr_hostile_blocks_bench ocr_hostile_blocks_bench.cpp ${CMAKE_SOURCE_DIR}/ocr/engine/tests/page_render.cpp)
target_include_directories(ocr_hostile_blocks_bench PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/tests)
target_link_libraries(ocr_hostile_blocks_bench PRIVATE ocrcore)
