# Latin-run benchmark of libocrcore: line statistics and Latin blocks of rendered mixed lines beside tesseract.
wexa_add_text_setter_bench(chinese_latin_bench PkgConfig::WEXA_TESSERACT PkgConfig::WEXA_LEPT)
