# Thumbnails a second, longest GUI stall and memory per item of the thumbnail list (included by
# bench/CMakeLists.txt).
find_package(Qt5 COMPONENTS Widgets REQUIRED)
add_executable(thumb_load_bench ${CMAKE_CURRENT_LIST_DIR}/thumb_load_bench.cpp)
target_link_libraries(thumb_load_bench PRIVATE WexaScanApp WexaImgFmt WexaBase Qt5::Widgets)
