# Real-page layout benchmark of libocrcore: the pages of bench/layout_pages.py read through the
# interface beside tesseract --psm 3.
pkg_check_modules(TESSERACT_LAYOUT_PAGES REQUIRED IMPORTED_TARGET tesseract lept)
wexa_add_text_setter_bench(layout_pages_bench PkgConfig::TESSERACT_LAYOUT_PAGES)
