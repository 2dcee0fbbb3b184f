# Benchmark of the PDF page process (included by bench/CMakeLists.txt): pages of a million-page
# document through libWexaImgFmt beside pdftoppm, the document made by the image-file tests' tree.
add_executable(pdf_pages_bench ${CMAKE_CURRENT_LIST_DIR}/pdf_pages_bench.cpp)
target_include_directories(pdf_pages_bench PRIVATE ${CMAKE_SOURCE_DIR}/platform/imgfmt/tests)
target_link_libraries(pdf_pages_bench PRIVATE WexaImgFmt WexaBase)
