# The Western engine's field kinds on rendered lines beside tesseract, with the misreadings of each
# stage of the line call caught by wrapping the engine's passes at link time.
add_executable(eng20_fields_bench eng20_fields_bench.cpp)
target_link_libraries(eng20_fields_bench PRIVATE ocrcore_static eng20_test_pages eng20_tesseract_peer)
target_include_directories(eng20_fields_bench PRIVATE ${PROJECT_SOURCE_DIR}/ocr/engine/eng20)
foreach(pass _Z17ENG20_PostProcessP11_regioninfoP11TGlobalData _Z20EngDicPostProcessRGNP11_regioninfoP11TGlobalData
        _Z19PostProc_EmailFieldP9_lineinfoP11TGlobalData _Z17PostProc_WWWFieldP9_lineinfoP11TGlobalData
        _Z21PostProc_DigitalFieldP9_lineinfo)
  target_link_options(eng20_fields_bench PRIVATE "LINKER:--wrap=${pass}")
endforeach()
