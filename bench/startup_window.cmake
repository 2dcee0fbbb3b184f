# Exec to the first mapped top-level window of WexaScan and of GNOME Document Scanner under one X
# display (bench/startup_window_bench.sh runs both; included by bench/CMakeLists.txt).
find_package(X11 REQUIRED)
add_executable(first_window_wait ${CMAKE_CURRENT_LIST_DIR}/first_window_wait.c)
target_link_libraries(first_window_wait PRIVATE X11::X11)
