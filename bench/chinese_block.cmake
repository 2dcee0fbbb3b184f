# Chinese block benchmark of libocrcore: line finding and the block chain on rendered A4 pages beside tesseract.
pkg_check_modules(TESSERACT_BLOCKS REQUIRED IMPORTED_TARGET tesseract lept)
find_package(Freetype REQUIRED)
add_executable(chinese_block_bench chinese_block_bench.cpp ${CMAKE_SOURCE_DIR}/ocr/engine/tests/text_setter.cpp
               ${CMAKE_SOURCE_DIR}/ocr/tools/mkmodels/render.cpp)
target_include_directories(chinese_block_bench PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/tests
                           ${CMAKE_SOURCE_DIR}/ocr/engine/chinese/tests ${CMAKE_SOURCE_DIR}/ocr/tools/mkmodels)
target_link_libraries(chinese_block_bench PRIVATE ocrcore_static PkgConfig::TESSERACT_BLOCKS Freetype::Freetype)
