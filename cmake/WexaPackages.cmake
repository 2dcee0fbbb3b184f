# The libraries that several parts of the suite link, each found here once as a global imported target
# (PkgConfig::WEXA_LEPT, _CJSON, _ZLIB, _TESSERACT, _HARFBUZZ, Freetype::Freetype, Eigen3::Eigen), and
# what the optional parts need, as variables that a folder reads wherever it is added:
#   WEXA_PAGE_RENDERER  FreeType and HarfBuzz: the Western engine's test-page renderer and its tests
#   WEXA_MODEL_TRAINING the renderer and Eigen: the model trainers (mkmodels train, mkmp30)
pkg_check_modules(WEXA_LEPT REQUIRED IMPORTED_TARGET GLOBAL lept)
pkg_check_modules(WEXA_CJSON REQUIRED IMPORTED_TARGET GLOBAL libcjson)
pkg_check_modules(WEXA_ZLIB REQUIRED IMPORTED_TARGET GLOBAL zlib)
# Tesseract is the peer of the benchmarks only.
if(WEXA_BENCH)
  pkg_check_modules(WEXA_TESSERACT REQUIRED IMPORTED_TARGET GLOBAL tesseract)
endif()

find_package(Freetype QUIET)
pkg_check_modules(WEXA_HARFBUZZ QUIET IMPORTED_TARGET GLOBAL harfbuzz)
find_package(Eigen3 3.3 QUIET NO_MODULE)
set(WEXA_PAGE_RENDERER OFF)
set(WEXA_MODEL_TRAINING OFF)
if(FREETYPE_FOUND AND WEXA_HARFBUZZ_FOUND)
  set(WEXA_PAGE_RENDERER ON)
  if(TARGET Eigen3::Eigen)
    set(WEXA_MODEL_TRAINING ON)
  endif()
endif()
