include_guard(GLOBAL)
# Translations compiled into a deliverable as Qt resources under ":/translation/".
#
# wexa_add_translations(<out var> QM_PREFIX <prefix> RESOURCE <name> LANGUAGES <lang...>)
# Every translations/*_<lang>.ts of the calling folder becomes one <prefix>_<lang>.qm, Qt's own texts
# of the two Chinese languages come along as qt_zh_CN.qm and qt_zh_TW.qm, and <out var> names the
# compiled resource source to add to a target. WEXA_LRELEASE is the lrelease program.
# wexa_lrelease and wexa_add_qm_target below compile single .qm files.
find_program(WEXA_LRELEASE NAMES lrelease lrelease-qt5 HINTS /usr/lib/qt5/bin /usr/lib/x86_64-linux-gnu/qt5/bin)
if(NOT WEXA_LRELEASE)
  message(FATAL_ERROR "The translations need lrelease (Debian qttools5-dev-tools; scripts/install-deps.sh)")
endif()
find_path(WEXA_QT_TRANSLATIONS qtbase_zh_CN.qm PATHS /usr/share/qt5/translations NO_DEFAULT_PATH)
if(NOT WEXA_QT_TRANSLATIONS)
  message(FATAL_ERROR "The translations need Qt's own (Debian qttranslations5-l10n; scripts/install-deps.sh)")
endif()

# wexa_lrelease(<qm file> <ts files...>): the build command that compiles the .ts files into one .qm.
function(wexa_lrelease qm)
  get_filename_component(qm_dir ${qm} DIRECTORY)
  get_filename_component(qm_name ${qm} NAME)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_dir}
    COMMAND ${WEXA_LRELEASE} -silent ${ARGN} -qm ${qm}
    DEPENDS ${ARGN}
    COMMENT "Translations: ${qm_name}"
    VERBATIM)
endfunction()

# wexa_add_qm_target(<target> DIR <folder> TS <ts files...>)
# Each .ts file compiled on its own into <folder>/<its base name>.qm by the custom target <target>:
# for the tests of one part that load that part's texts without the rest of its deliverable's.
function(wexa_add_qm_target target)
  cmake_parse_arguments(ARG "" "DIR" "TS" ${ARGN})
  set(qm_files)
  foreach(ts IN LISTS ARG_TS)
    get_filename_component(base ${ts} NAME_WE)
    wexa_lrelease(${ARG_DIR}/${base}.qm ${ts})
    list(APPEND qm_files ${ARG_DIR}/${base}.qm)
  endforeach()
  add_custom_target(${target} DEPENDS ${qm_files})
endfunction()

function(wexa_add_translations out_var)
  cmake_parse_arguments(ARG "" "QM_PREFIX;RESOURCE" "LANGUAGES" ${ARGN})
  set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/translation)
  set(qm_files)
  set(qrc_entries)
  foreach(lang IN LISTS ARG_LANGUAGES)
    file(GLOB ts_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/translations/*_${lang}.ts)
    if(NOT ts_files)
      continue()
    endif()
    set(qm ${qm_dir}/${ARG_QM_PREFIX}_${lang}.qm)
    wexa_lrelease(${qm} ${ts_files})
    list(APPEND qm_files ${qm})
    string(APPEND qrc_entries "    <file>${ARG_QM_PREFIX}_${lang}.qm</file>\n")
  endforeach()
  # Qt's own texts for the two Chinese languages (Qt's qt_<lang>.qm only points at qtbase_<lang>.qm).
  foreach(lang zh_CN zh_TW)
    set(qm ${qm_dir}/qt_${lang}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${qm_dir}
      COMMAND ${CMAKE_COMMAND} -E copy ${WEXA_QT_TRANSLATIONS}/qtbase_${lang}.qm ${qm}
      DEPENDS ${WEXA_QT_TRANSLATIONS}/qtbase_${lang}.qm)
    list(APPEND qm_files ${qm})
    string(APPEND qrc_entries "    <file>qt_${lang}.qm</file>\n")
  endforeach()
  set(qrc ${qm_dir}/${ARG_RESOURCE}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT
"<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/translation\">
${qrc_entries}  </qresource>
</RCC>
")
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${ARG_RESOURCE}.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt5::rcc -name ${ARG_RESOURCE} -o ${cpp} ${qrc}
    DEPENDS ${qm_files} ${qrc}
    COMMENT "Resources: ${ARG_RESOURCE}")
  set(${out_var} ${cpp} PARENT_SCOPE)
endfunction()
