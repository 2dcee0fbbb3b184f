# Chinese block benchmark of libocrcore: line finding and the block chain on rendered A4 pages beside tesseract.
pkg_check_modules(TESSERACT_BLOCKS REQUIRED IMPORTED_TARGET tesseract lept)
wexa_add_text_setter_bench(chinese_block_bench PkgConfig::TESSERACT_BLOCKS)
