# Real-page layout benchmark of libocrcore: the pages of bench/layout_pages.py read through the
# interface beside tesseract --psm 3.
wexa_add_text_setter_bench(layout_pages_bench PkgConfig::WEXA_TESSERACT PkgConfig::WEXA_LEPT)
