# Chinese line benchmark of libocrcore: rendered lines read at their true boxes beside tesseract.
pkg_check_modules(TESSERACT_LINES REQUIRED IMPORTED_TARGET tesseract lept)
find_package(Freetype REQUIRED)
add_executable(chinese_line_bench chinese_line_bench.cpp ${CMAKE_SOURCE_DIR}/ocr/engine/tests/text_setter.cpp
               ${CMAKE_SOURCE_DIR}/ocr/tools/mkmodels/render.cpp)
target_include_directories(chinese_line_bench PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/tests
                           ${CMAKE_SOURCE_DIR}/ocr/engine/chinese/tests ${CMAKE_SOURCE_DIR}/ocr/tools/mkmodels)
target_link_libraries(chinese_line_bench PRIVATE ocrcore_static PkgConfig::TESSERACT_LINES Freetype::Freetype)
