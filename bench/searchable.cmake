# Scan to folder with OCR->PDF against plain PDF, beside tesseract (bench/searchable/
# searchable_scan_bench.sh); included by bench/CMakeLists.txt.
add_executable(searchable_scan_bench ${CMAKE_CURRENT_LIST_DIR}/searchable_scan_bench.cpp)
target_link_libraries(searchable_scan_bench PRIVATE WexaImgProc WexaImgFmt WexaBase Threads::Threads)
# The engine's own reading of a page, beside which the documents' text layers are judged.
add_executable(searchable_page_text ${CMAKE_CURRENT_LIST_DIR}/searchable/page_text.cpp)
target_link_libraries(searchable_page_text PRIVATE wexa_page_recognition WexaImgFmt WexaBase)
# The searchable export of JPEG pages through the OCR manager beside tesseract, img2pdf and zip.
add_executable(searchable_export_bench ${CMAKE_CURRENT_LIST_DIR}/searchable_export_bench.cpp)
target_link_libraries(searchable_export_bench PRIVATE WexaImgProc WexaImgFmt WexaBase)
