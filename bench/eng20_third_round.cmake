# The Western engine's third-round re-cut on the touching set and on serif pages, and its share of a
# page call (an evaluation run by hand).
add_executable(eng20_third_round_eval eng20_third_round_eval.cpp)
target_include_directories(eng20_third_round_eval PRIVATE ${PROJECT_SOURCE_DIR}/ocr/engine/eng20)
target_link_libraries(eng20_third_round_eval PRIVATE ocrcore_static eng20_test_pages)
