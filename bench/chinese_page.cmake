# Chinese page benchmark of libocrcore: whole pages of the corpus (bench/zh_page_corpus.py) read
# through the interface beside tesseract.
pkg_check_modules(TESSERACT_PAGES REQUIRED IMPORTED_TARGET tesseract lept icu-uc)
find_package(Freetype REQUIRED)
add_executable(chinese_page_bench chinese_page_bench.cpp ${CMAKE_SOURCE_DIR}/ocr/engine/tests/text_setter.cpp
               ${CMAKE_SOURCE_DIR}/ocr/tools/mkmodels/render.cpp)
target_include_directories(chinese_page_bench PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/tests
                           ${CMAKE_SOURCE_DIR}/ocr/engine/chinese/tests ${CMAKE_SOURCE_DIR}/ocr/tools/mkmodels)
target_link_libraries(chinese_page_bench PRIVATE ocrcore_static PkgConfig::TESSERACT_PAGES Freetype::Freetype)
