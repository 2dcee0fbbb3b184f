# Benchmark of libWexaImgFmt's savers beside ImageMagick's convert (included by bench/CMakeLists.txt).
if(TARGET WexaImgFmt)
  add_executable(imgfmt_save_bench ${CMAKE_CURRENT_LIST_DIR}/imgfmt_save_bench.cpp)
  target_link_libraries(imgfmt_save_bench PRIVATE WexaImgFmt WexaBase benchmark::benchmark)
endif()
