# Pages through Debian's libsane into one reused buffer: wexasane beside the "test" backend and memcpy.
pkg_check_modules(BENCH_LIBSANE REQUIRED IMPORTED_TARGET sane-backends)
add_executable(sane_frontend_bench ${CMAKE_CURRENT_LIST_DIR}/sane_frontend_bench.cpp)
target_link_libraries(sane_frontend_bench PRIVATE PkgConfig::BENCH_LIBSANE)
add_dependencies(sane_frontend_bench wexasane)
target_compile_definitions(sane_frontend_bench PRIVATE SANE_BENCH_LIB_DIR="$<TARGET_FILE_DIR:wexasane>")
