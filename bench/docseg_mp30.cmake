# The character check of libdocseg (blob normalisation and MP30 recognition) on held-out glyphs,
# beside libocrcore's MP30 classifier with its own normalisation on the same glyphs.
find_package(Freetype REQUIRED)
add_executable(docseg_mp30_bench docseg_mp30_bench.cpp)
target_include_directories(docseg_mp30_bench PRIVATE ${CMAKE_SOURCE_DIR}/ocr/engine/chinese
                           ${CMAKE_SOURCE_DIR}/ocr/engine/src)
target_link_libraries(docseg_mp30_bench PRIVATE docseg_static ocrcore_static Freetype::Freetype benchmark::benchmark)
