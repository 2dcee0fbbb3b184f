# Pictures compiled into a deliverable as Qt resources under ":/images/image_rsc/".
include_guard(GLOBAL)

# wexa_add_image_resources(<object library> NAME <resource name> DIR <folder> FILES <paths...>
#                          [COMMAND <program> <arguments...>] [COMMENT <text>])
# The pictures at DIR/<path> become the resources "images/image_rsc/<path>": a .qrc listing them is
# written into DIR, Qt's rcc compiles it into qrc_<resource name>.cpp, and <object library> holds that
# source; link the library into the deliverable so that the pictures register when it loads. With
# COMMAND, the build draws the pictures first by running that program (a target of the build, which
# the pictures then depend on); without it, the pictures are there when the build is configured.
# The library belongs to the calling folder, as a generated source is only known where its command is.
function(wexa_add_image_resources library)
  cmake_parse_arguments(ARG "" "NAME;DIR;COMMENT" "FILES;COMMAND" ${ARGN})
  list(TRANSFORM ARG_FILES PREPEND ${ARG_DIR}/ OUTPUT_VARIABLE pictures)
  if(ARG_COMMAND)
    list(GET ARG_COMMAND 0 program)
    set(folders)
    foreach(picture IN LISTS pictures)
      get_filename_component(folder ${picture} DIRECTORY)
      list(APPEND folders ${folder})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    if(NOT ARG_COMMENT)
      set(ARG_COMMENT "Drawing the pictures of ${ARG_NAME}")
    endif()
    add_custom_command(OUTPUT ${pictures}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folders}
      COMMAND ${ARG_COMMAND}
      DEPENDS ${program}
      COMMENT "${ARG_COMMENT}"
      VERBATIM)
  endif()
  set(entries "")
  foreach(file IN LISTS ARG_FILES)
    string(APPEND entries "    <file>${file}</file>\n")
  endforeach()
  file(RELATIVE_PATH caller ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(qrc ${ARG_DIR}/${ARG_NAME}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT
"<!-- Written by wexa_add_image_resources for ${caller}/CMakeLists.txt. -->
<RCC>
  <qresource prefix=\"/images/image_rsc\">
${entries}  </qresource>
</RCC>
")
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_${ARG_NAME}.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt5::rcc -name ${ARG_NAME} -o ${cpp} ${qrc}
    DEPENDS ${pictures} ${qrc}
    COMMENT "Resources: ${ARG_NAME}")
  add_library(${library} OBJECT ${cpp})
  target_link_libraries(${library} PUBLIC Qt5::Core)
endfunction()
