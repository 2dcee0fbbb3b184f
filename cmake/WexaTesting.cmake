# Helpers for GoogleTest executables discovered by CTest.
if(WEXA_TESTS OR WEXA_FUZZ)
  enable_testing()
  include(GoogleTest)
  find_package(GTest REQUIRED)
endif()

# A build whose test run leaves some labels out (the emulated run of the cross build) need not build
# the programs that carry them.
set(WEXA_SKIP_TEST_LABELS "" CACHE STRING "Test programs with one of these labels are not built")
# Options for the test programs' own sources only, after the build type's (the cross build compiles
# them with -O0: the code under test is its optimised libraries, and the test sources, three fifths of
# its compile, build in three fifths of the time).
set(WEXA_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options of the test programs' own sources")

# wexa_add_gtest(<name> <sources...> [LIBS <libs...>] [LABELS <labels...>] [PREFIX <prefix>])
# One GoogleTest executable; every test in it is discovered into CTest with the labels
# (default "unit"), its name after the prefix when one is given.
function(wexa_add_gtest name)
  if(NOT WEXA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  set(skipped FALSE)
  foreach(label IN LISTS ARG_LABELS)
    if(label IN_LIST WEXA_SKIP_TEST_LABELS)
      set(skipped TRUE)
    endif()
  endforeach()
  if(skipped)
    # Still a target, for the settings its folder gives it, but none that the build makes or CTest runs.
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
    return()
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_compile_options(${name} PRIVATE ${WEXA_TEST_COMPILE_OPTIONS})
  if(ARG_PREFIX)
    gtest_discover_tests(${name} TEST_PREFIX ${ARG_PREFIX} DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
  # The discovery passes its properties through a command line that splits a list of labels, so the
  # labels are set by a file of their own that CTest reads after the discovered tests (their names
  # are in <name>_TESTS there).
  # Tests labelled "slow" hold a request against a time bound of the code under test, so CTest runs
  # them alone: beside other tests on a machine of two cores they would measure the machine's load.
  set(serial "")
  if("slow" IN_LIST ARG_LABELS)
    set(serial " RUN_SERIAL TRUE")
  endif()
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labels_file}
    "foreach(test IN LISTS ${name}_TESTS)\n  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${ARG_LABELS}\"${serial})\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()

# wexa_sanitizer_preload(<out var>)
# Debian's own programs (scanimage, java) are not instrumented: a sanitized build's libraries loaded
# into them need the sanitizer runtimes preloaded. <out var> is the LD_PRELOAD value that does so
# ("libasan:libubsan"), empty in a build without the sanitizers.
function(wexa_sanitizer_preload out_var)
  set(preload "")
  if(WEXA_SANITIZE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE asan
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so OUTPUT_VARIABLE ubsan
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(preload "${asan}:${ubsan}")
  endif()
  set(${out_var} "${preload}" PARENT_SCOPE)
endfunction()
