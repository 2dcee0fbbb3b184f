# Benchmark of libdocseg's title clustering: the slot lists of CTitleArray::CombineRect against the
# (n + 1) x n cluster table they replace, on the pieces cut from one large region.
add_executable(docseg_titles_bench docseg_titles_bench.cpp)
target_include_directories(docseg_titles_bench PRIVATE ${CMAKE_SOURCE_DIR}/docseg/tests)
target_link_libraries(docseg_titles_bench PRIVATE docseg_static benchmark::benchmark)
