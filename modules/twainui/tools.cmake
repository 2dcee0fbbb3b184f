# Tone-curve and crop-area tools of libWexaTwainUI: object library twainui_tools and its GUI tests.
# Included from modules/twainui/CMakeLists.txt; paths are taken from this file's own folder.
set(TWAINUI_TOOLS_DIR ${CMAKE_CURRENT_LIST_DIR})
find_package(Qt5 COMPONENTS Core Gui Widgets REQUIRED)

set(TWAINUI_TOOLS_SOURCES
  ${TWAINUI_TOOLS_DIR}/src/gaosixy.cpp
  ${TWAINUI_TOOLS_DIR}/src/widget.cpp
  ${TWAINUI_TOOLS_DIR}/src/widget.ui
  ${TWAINUI_TOOLS_DIR}/src/setpicclrtool.cpp
  ${TWAINUI_TOOLS_DIR}/src/setpicclrtool.ui
  ${TWAINUI_TOOLS_DIR}/src/custom_gamma.cpp
  ${TWAINUI_TOOLS_DIR}/src/paper_sizes.cpp
  ${TWAINUI_TOOLS_DIR}/src/cutdialog.cpp
  ${TWAINUI_TOOLS_DIR}/src/cutdialog.ui
  ${TWAINUI_TOOLS_DIR}/src/cutpapertool.cpp
  ${TWAINUI_TOOLS_DIR}/src/cutpapertool.ui
)

add_library(twainui_tools OBJECT ${TWAINUI_TOOLS_SOURCES})
set_target_properties(twainui_tools PROPERTIES AUTOMOC ON AUTOUIC ON)
target_include_directories(twainui_tools PUBLIC ${TWAINUI_TOOLS_DIR}/src)
target_link_libraries(twainui_tools PUBLIC Qt5::Widgets)
# The curve's lookup tables are defined by double products and sums rounded one at a time.
target_compile_options(twainui_tools PRIVATE -ffp-contract=off)

if(WEXA_TESTS)
  find_package(Qt5 COMPONENTS Test REQUIRED)
  # The tests load the tools' own translations; the library ships them inside TwainUI_<lang>.qm.
  set(TWAINUI_TOOLS_QM_DIR ${CMAKE_CURRENT_BINARY_DIR}/tools_qm)
  list(TRANSFORM TWAINUI_LANGUAGES REPLACE "(.+)" "${TWAINUI_TOOLS_DIR}/translations/tools_\\1.ts"
       OUTPUT_VARIABLE TWAINUI_TOOLS_TS)
  wexa_add_qm_target(twainui_tools_qm DIR ${TWAINUI_TOOLS_QM_DIR} TS ${TWAINUI_TOOLS_TS})

  file(GLOB TWAINUI_TOOLS_TESTS CONFIGURE_DEPENDS ${TWAINUI_TOOLS_DIR}/tests/tools/*.cpp)
  wexa_add_gtest(twainui_tools_tests ${TWAINUI_TOOLS_TESTS} LIBS twainui_tools Qt5::Widgets Qt5::Test LABELS gui)
  set_target_properties(twainui_tools_tests PROPERTIES AUTOMOC ON)
  # QTEST_QPA_MOUSE_HANDLING: mouse scripts go through the window system, so that moves carry
  # the pressed buttons.
  target_compile_definitions(twainui_tools_tests PRIVATE TWAINUI_TOOLS_QM_DIR="${TWAINUI_TOOLS_QM_DIR}"
    QTEST_QPA_MOUSE_HANDLING)
  add_dependencies(twainui_tools_tests twainui_tools_qm)
endif()
