# Latin-run benchmark of libocrcore: line statistics and Latin blocks of rendered mixed lines beside tesseract.
pkg_check_modules(TESSERACT_LATIN REQUIRED IMPORTED_TARGET tesseract lept)
find_package(Freetype REQUIRED)
add_executable(chinese_latin_bench chinese_latin_bench.cpp ${CMAKE_SOURCE_DIR}/ocr/engine/tests/text_setter.cpp
               ${CMAKE_SOURCE_DIR}/ocr/tools/mkmodels/render.cpp)
target_include_directories(chinese_latin_bench PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/tests
                           ${CMAKE_SOURCE_DIR}/ocr/engine/chinese/tests ${CMAKE_SOURCE_DIR}/ocr/tools/mkmodels)
target_link_libraries(chinese_latin_bench PRIVATE ocrcore_static PkgConfig::TESSERACT_LATIN Freetype::Freetype)
