# Latin-run benchmark of libocrcore: line statistics and Latin blocks of rendered mixed lines beside tesseract.
pkg_check_modules(TESSERACT_LATIN REQUIRED IMPORTED_TARGET tesseract lept)
wexa_add_text_setter_bench(chinese_latin_bench PkgConfig::TESSERACT_LATIN)
