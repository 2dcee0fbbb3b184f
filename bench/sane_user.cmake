# Pages a minute and MB/s through the ZtSane_ interface beside Debian's scanimage on the same backend.
find_package(Qt5 COMPONENTS Widgets REQUIRED)
add_executable(sane_user_bench ${CMAKE_CURRENT_LIST_DIR}/sane_user_bench.cpp)
target_link_libraries(sane_user_bench PRIVATE sane_user_core Qt5::Widgets)
add_dependencies(sane_user_bench wexasane)
# scanimage is not instrumented: in a sanitized build it needs the runtimes preloaded.
wexa_sanitizer_preload(SANE_USER_BENCH_PRELOAD)
target_compile_definitions(sane_user_bench PRIVATE
  SANE_USER_LIB_DIR="$<TARGET_FILE_DIR:wexasane>"
  SANE_USER_SCANIMAGE_PRELOAD="${SANE_USER_BENCH_PRELOAD}")
