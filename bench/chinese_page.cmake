# Chinese page benchmark of libocrcore: whole pages of the corpus (bench/zh_page_corpus.py) read
# through the interface beside tesseract.
pkg_check_modules(TESSERACT_PAGES REQUIRED IMPORTED_TARGET icu-uc)
wexa_add_text_setter_bench(chinese_page_bench PkgConfig::TESSERACT_PAGES PkgConfig::WEXA_TESSERACT PkgConfig::WEXA_LEPT)
