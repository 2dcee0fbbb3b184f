# Chinese block benchmark of libocrcore: line finding and the block chain on rendered A4 pages beside tesseract.
wexa_add_text_setter_bench(chinese_block_bench PkgConfig::WEXA_TESSERACT PkgConfig::WEXA_LEPT)
