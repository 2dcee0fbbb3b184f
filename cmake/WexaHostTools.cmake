# Programs that run during the build (image and table generators) always run on the build machine.
#
# wexa_add_host_tool(<name> <sources...> [LIBS <libs...>])
# Native builds make the tool like any program. Cross builds (scripts/cross-mips64el.sh) take the
# one that a native build of the target wexa_host_tools made, from WEXA_HOST_TOOLS_DIR, so that the
# custom commands running <name> work unchanged.
set(WEXA_HOST_TOOLS_DIR "" CACHE PATH "Folder of the native build whose bin/ holds the build-time tools (cross builds)")
if(NOT TARGET wexa_host_tools)
  add_custom_target(wexa_host_tools)
endif()

function(wexa_add_host_tool name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    if(NOT WEXA_HOST_TOOLS_DIR)
      message(FATAL_ERROR "Cross build: set WEXA_HOST_TOOLS_DIR to a native build that made the target wexa_host_tools")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${WEXA_HOST_TOOLS_DIR}/bin/${name})
  else()
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    if(ARG_LIBS)
      target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    endif()
    add_dependencies(wexa_host_tools ${name})
  endif()
endfunction()
