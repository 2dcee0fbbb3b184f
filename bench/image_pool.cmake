# Page-sized images made and freed per page: libWexaBase's pool beside malloc and allocator thresholds.
add_executable(image_pool_bench ${CMAKE_CURRENT_LIST_DIR}/image_pool_bench.cpp)
target_link_libraries(image_pool_bench PRIVATE WexaBase)
