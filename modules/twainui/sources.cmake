# Source files of the settings-scheme data layer, shared by the library and the fuzz target.
# The scheme code needs Qt Core and cJSON only; the INI helpers add the base library.
set(TWAINUI_SCHEME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/src/gb_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/gb_base64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/gb_config_schm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/gb_scanner_cfg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/gb_scheme_update.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/gb_file_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/model_from_pid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/dev_que.cpp
)
set(TWAINUI_DATA_SOURCES ${TWAINUI_SCHEME_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/src/app_cfg.cpp)
set(TWAINUI_DATA_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/src)
