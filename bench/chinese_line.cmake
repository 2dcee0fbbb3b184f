# Chinese line benchmark of libocrcore: rendered lines read at their true boxes beside tesseract.
wexa_add_text_setter_bench(chinese_line_bench PkgConfig::WEXA_TESSERACT PkgConfig::WEXA_LEPT)
