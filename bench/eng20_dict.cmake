# Western engine dictionary correction benchmark: the worst word (20 doubtful letters, no reading in
# the list) through EngDicPostProcess, beside the same number of plain list lookups.
add_executable(eng20_dict_bench eng20_dict_bench.cpp)
target_link_libraries(eng20_dict_bench PRIVATE ocrcore_static benchmark::benchmark)
target_include_directories(eng20_dict_bench PRIVATE ${PROJECT_SOURCE_DIR}/ocr/engine/eng20)
