# Western classifier benchmark: features and ranking of rendered held-out glyphs with the trained
# tables (English and French), beside the table-of-squares distance loop. Needs the model builder's
# renderer (FreeType).
if(WEXA_MODEL_TRAINING)
  add_executable(eng20_classify_bench eng20_classify_bench.cpp)
  target_link_libraries(eng20_classify_bench PRIVATE ocrcore_static mkmodels_common benchmark::benchmark)
endif()
# The classifier alone on isolated glyphs of the validation (Noto) or test faces: accuracy, the
# cluster walk and the distance calibration, per face and database.
if(WEXA_MODEL_TRAINING)
  add_executable(eng20_glyph_eval eng20_glyph_eval.cpp)
  target_link_libraries(eng20_glyph_eval PRIVATE mkmodels_train)
endif()
