# Abnormal image dialog of libWexaTwainUI: object library twainui_abnormal and its GUI tests.
# Included from modules/twainui/CMakeLists.txt; paths are taken from this file's own folder. The view
# widget ZtImgView comes from app/scanner2 (its target resolves when the build is generated).
set(TWAINUI_ABNORMAL_DIR ${CMAKE_CURRENT_LIST_DIR})
find_package(Qt5 COMPONENTS Core Gui Widgets REQUIRED)

add_library(twainui_abnormal OBJECT
  ${TWAINUI_ABNORMAL_DIR}/src/dialog_abnormal_img_select.cpp
  ${TWAINUI_ABNORMAL_DIR}/src/dialog_abnormal_img_select.h
  ${TWAINUI_ABNORMAL_DIR}/src/dialog_abnormal_img_select.ui
)
set_target_properties(twainui_abnormal PROPERTIES AUTOMOC ON AUTOUIC ON)
target_include_directories(twainui_abnormal PUBLIC ${TWAINUI_ABNORMAL_DIR}/src)
target_link_libraries(twainui_abnormal PUBLIC Qt5::Widgets ZtImgView WexaBase)

if(WEXA_TESTS)
  find_package(Qt5 COMPONENTS Test REQUIRED)
  # The tests load the dialog's own translations; the library ships them inside TwainUI_<lang>.qm.
  set(TWAINUI_ABNORMAL_QM_DIR ${CMAKE_CURRENT_BINARY_DIR}/abnormal_qm)
  list(TRANSFORM TWAINUI_LANGUAGES REPLACE "(.+)" "${TWAINUI_ABNORMAL_DIR}/translations/abnormal_\\1.ts"
       OUTPUT_VARIABLE TWAINUI_ABNORMAL_TS)
  wexa_add_qm_target(twainui_abnormal_qm DIR ${TWAINUI_ABNORMAL_QM_DIR} TS ${TWAINUI_ABNORMAL_TS})

  file(GLOB TWAINUI_ABNORMAL_TESTS CONFIGURE_DEPENDS ${TWAINUI_ABNORMAL_DIR}/tests/abnormal/*.cpp)
  wexa_add_gtest(twainui_abnormal_tests ${TWAINUI_ABNORMAL_TESTS}
                 LIBS twainui_abnormal Qt5::Widgets Qt5::Test LABELS gui)
  target_compile_definitions(twainui_abnormal_tests PRIVATE TWAINUI_ABNORMAL_QM_DIR="${TWAINUI_ABNORMAL_QM_DIR}")
  add_dependencies(twainui_abnormal_tests twainui_abnormal_qm)
endif()
