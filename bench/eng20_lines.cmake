# Line finding and word pieces of the Western engine against tesseract's text-line layout.
if(WEXA_PAGE_RENDERER)
  add_executable(eng20_lines_bench eng20_lines_bench.cpp)
  target_link_libraries(eng20_lines_bench PRIVATE ocrcore_static eng20_test_pages PkgConfig::WEXA_TESSERACT PkgConfig::WEXA_LEPT
                        benchmark::benchmark)
endif()
