# The model builder's training run and the check of the committed trained tables. Training needs
# FreeType and Eigen and the fonts of scripts/install-deps.sh --models; without them mkmodels has no
# train subcommand. The check needs neither: CI does not retrain.
add_library(mkmodels_report STATIC sha256.cpp)
target_include_directories(mkmodels_report PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

find_package(Freetype QUIET)
find_package(Eigen3 3.3 QUIET NO_MODULE)
if(FREETYPE_FOUND AND TARGET Eigen3::Eigen)
  add_library(mkmodels_train STATIC augment.cpp evaluate.cpp fonts.cpp glyph_features.cpp half_width.cpp kmeans.cpp
              lda.cpp model_writer.cpp render.cpp screen_model.cpp symbols.cpp train.cpp)
  target_include_directories(mkmodels_train PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(mkmodels_train PUBLIC ocrcore_static mkmodels_report Freetype::Freetype Eigen3::Eigen
                        Threads::Threads)
  target_link_libraries(mkmodels PRIVATE mkmodels_train)
  target_compile_definitions(mkmodels PRIVATE MKMODELS_TRAIN)
endif()
