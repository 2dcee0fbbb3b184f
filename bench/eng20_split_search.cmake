# The Western engine's cut-line search over the touching set: segments per second and the peak heap of
# one search, with the tried-pair matrix as bits and as bytes.
add_executable(eng20_split_search_bench eng20_split_search_bench.cpp)
target_include_directories(eng20_split_search_bench PRIVATE ${PROJECT_SOURCE_DIR}/ocr/engine/eng20)
target_link_libraries(eng20_split_search_bench PRIVATE ocrcore_static eng20_test_pages)
