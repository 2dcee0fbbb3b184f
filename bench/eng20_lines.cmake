# Line finding and word pieces of the Western engine against tesseract's text-line layout.
pkg_check_modules(TESSERACT_LINES REQUIRED IMPORTED_TARGET tesseract lept)
if(TARGET eng20_test_pages)
  add_executable(eng20_lines_bench eng20_lines_bench.cpp)
  target_link_libraries(eng20_lines_bench PRIVATE ocrcore_static eng20_test_pages PkgConfig::TESSERACT_LINES
                        benchmark::benchmark)
endif()
