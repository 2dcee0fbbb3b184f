# Pages a minute, on_newImage per page, longest GUI stall and memory of a duplex scan through WexaScan's
# main window into the cache (included by bench/CMakeLists.txt).
find_package(Qt5 COMPONENTS Widgets REQUIRED)
add_executable(scan_workflow_bench ${CMAKE_CURRENT_LIST_DIR}/scan_workflow_bench.cpp)
target_link_libraries(scan_workflow_bench PRIVATE WexaScanApp Qt5::Widgets)
