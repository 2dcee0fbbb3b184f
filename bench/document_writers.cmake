# Long PDF and TIFF exports through libWexaImgFmt beside img2pdf and ImageMagick, each run a process
# of its own (included by bench/CMakeLists.txt).
add_executable(document_writers_bench ${CMAKE_CURRENT_LIST_DIR}/document_writers_bench.cpp)
target_link_libraries(document_writers_bench PRIVATE WexaImgFmt WexaBase)
