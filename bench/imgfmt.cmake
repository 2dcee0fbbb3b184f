# Benchmark of libWexaImgFmt (included by bench/CMakeLists.txt): its loads, saves, start-up and page
# walks beside the codec programs and ImageMagick's own convert, in one run.
add_executable(imgfmt_file_bench ${CMAKE_CURRENT_LIST_DIR}/imgfmt_file_bench.cpp)
target_link_libraries(imgfmt_file_bench PRIVATE WexaImgFmt WexaBase)
pkg_check_modules(BENCH_CODECS REQUIRED IMPORTED_TARGET libjpeg libpng libtiff-4)
add_executable(imgfmt_startup_probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
target_link_libraries(imgfmt_startup_probe PRIVATE WexaImgFmt)
add_executable(codec_startup_probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
target_compile_definitions(codec_startup_probe PRIVATE CODECS_ONLY)
target_link_libraries(codec_startup_probe PRIVATE PkgConfig::BENCH_CODECS)
add_dependencies(imgfmt_file_bench imgfmt_startup_probe codec_startup_probe)
