# Benchmarks of libocrcore: binarisation of an A4 300 dpi grey page against a plain memcpy of it.
add_executable(ocr_binarise_bench ocr_binarise_bench.cpp)
target_link_libraries(ocr_binarise_bench PRIVATE ocrcore_static benchmark::benchmark)
