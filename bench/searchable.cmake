# Scan to folder with OCR->PDF against plain PDF, beside tesseract (bench/searchable/
# searchable_scan_bench.sh); included by bench/CMakeLists.txt.
add_executable(searchable_scan_bench ${CMAKE_CURRENT_LIST_DIR}/searchable_scan_bench.cpp)
target_link_libraries(searchable_scan_bench PRIVATE WexaImgProc WexaImgFmt WexaBase Threads::Threads)
