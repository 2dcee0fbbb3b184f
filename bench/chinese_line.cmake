# Chinese line benchmark of libocrcore: rendered lines read at their true boxes beside tesseract.
pkg_check_modules(TESSERACT_LINES REQUIRED IMPORTED_TARGET tesseract lept)
wexa_add_text_setter_bench(chinese_line_bench PkgConfig::TESSERACT_LINES)
