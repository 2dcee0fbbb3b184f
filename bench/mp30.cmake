# Classifier benchmark of libocrcore's Chinese chain over a synthetic full-size model.
add_executable(mp30_classify_bench mp30_classify_bench.cpp)
target_link_libraries(mp30_classify_bench PRIVATE ocrcore_static benchmark::benchmark)
target_include_directories(mp30_classify_bench PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/chinese/tests)
