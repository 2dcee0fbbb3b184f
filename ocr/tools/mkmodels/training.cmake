# The model builder's training run and the check of the committed trained tables. Training needs
# FreeType, HarfBuzz and Eigen and the fonts of scripts/install-deps.sh --models; without them mkmodels has no
# train subcommand. The check needs neither: CI does not retrain.
add_library(mkmodels_report STATIC sha256.cpp)
target_include_directories(mkmodels_report PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

if(WEXA_MODEL_TRAINING)
  # What every model builder of the suite trains with (this one and libdocseg's docseg/tools/mkmp30):
  # FreeType rendering (HarfBuzz for shaped runs), degradations with their seeded generator (libjpeg
  # for the JPEG round trip of the scanned look), LDA, k-means and SHA-256.
  add_library(mkmodels_common STATIC render.cpp render_shaped.cpp augment.cpp kmeans.cpp lda.cpp)
  target_include_directories(mkmodels_common PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  pkg_check_modules(MKMODELS_JPEG REQUIRED IMPORTED_TARGET libjpeg)
  target_link_libraries(mkmodels_common PUBLIC mkmodels_report Freetype::Freetype PkgConfig::WEXA_HARFBUZZ
                        Eigen3::Eigen Threads::Threads PkgConfig::MKMODELS_JPEG)
  add_library(mkmodels_train STATIC evaluate.cpp fonts.cpp glyph_features.cpp half_width.cpp lvq.cpp model_writer.cpp
              screen_model.cpp symbols.cpp train.cpp western.cpp)
  target_include_directories(mkmodels_train PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(mkmodels_train PUBLIC ocrcore_static mkmodels_common mkmodels_classes)
  target_link_libraries(mkmodels PRIVATE mkmodels_train)
  target_compile_definitions(mkmodels PRIVATE MKMODELS_TRAIN)
  # The committed Western tables read glyphs of held-out faces.
  wexa_add_gtest(mkmodels_western_recognition_tests tests/western_recognition_test.cpp
                 LIBS ocrcore_static mkmodels_common)
  wexa_add_gtest(mkmodels_augment_tests tests/augment_test.cpp LIBS mkmodels_common)
  wexa_add_gtest(mkmodels_train_settings_tests tests/train_settings_test.cpp LIBS mkmodels_train)
else()
  wexa_left_out("the model trainers (mkmodels train, mkmp30) and mkmodels_western_recognition_tests"
                FREETYPE_FOUND libfreetype-dev Eigen3_FOUND libeigen3-dev WEXA_HARFBUZZ_FOUND libharfbuzz-dev)
endif()

# The committed trained tables match the report's checksums and keep their invariants.
wexa_add_gtest(mkmodels_trained_tables_tests tests/trained_tables_test.cpp LIBS ocrcore_static mkmodels_report)
if(WEXA_TESTS)
  target_compile_definitions(mkmodels_trained_tables_tests PRIVATE MKMODELS_REPORT="${CMAKE_CURRENT_SOURCE_DIR}/model_report.txt"
                             MKMODELS_WORD_PAIRS="${CMAKE_CURRENT_SOURCE_DIR}/word_pairs.bin")
endif()

# With FreeType at hand, the compiled-in models read glyphs of a held-out font from the default
# packages (fonts-arphic-uming).
if(FREETYPE_FOUND)
  wexa_add_gtest(mkmodels_trained_recognition_tests tests/trained_recognition_test.cpp LIBS ocrcore_static Freetype::Freetype)
else()
  wexa_left_out("mkmodels_trained_recognition_tests" FREETYPE_FOUND libfreetype-dev)
endif()

# The committed Western tables match their report's checksums and keep their invariants.
wexa_add_gtest(mkmodels_western_tables_tests tests/western_tables_test.cpp LIBS ocrcore_static mkmodels_report)
if(WEXA_TESTS)
  target_compile_definitions(mkmodels_western_tables_tests PRIVATE
                             MKMODELS_WESTERN_REPORT="${CMAKE_CURRENT_SOURCE_DIR}/western_report.txt")
endif()
