# Page switch of the main window and repaint of the image view while panning (included by
# bench/CMakeLists.txt).
find_package(Qt5 COMPONENTS Widgets REQUIRED)
add_executable(view_bench ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp)
target_link_libraries(view_bench PRIVATE WexaScanApp WexaImgFmt WexaBase Qt5::Widgets)
