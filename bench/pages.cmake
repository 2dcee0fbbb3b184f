# Export pages a second and stop latency of the export worker (included by bench/CMakeLists.txt).
find_package(Qt5 COMPONENTS Widgets REQUIRED)
add_executable(pages_export_bench ${CMAKE_CURRENT_LIST_DIR}/pages_export_bench.cpp)
target_link_libraries(pages_export_bench PRIVATE WexaScanApp WexaImgFmt WexaBase Qt5::Widgets)
