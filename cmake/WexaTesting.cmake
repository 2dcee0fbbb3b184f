# Helpers for GoogleTest executables discovered by CTest.
if(WEXA_TESTS OR WEXA_FUZZ)
  enable_testing()
  include(GoogleTest)
  find_package(GTest REQUIRED)
endif()

# wexa_add_gtest(<name> <sources...> [LIBS <libs...>] [LABELS <labels...>])
# One GoogleTest executable; every test in it is discovered into CTest with the labels
# (default "unit").
function(wexa_add_gtest name)
  if(NOT WEXA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
endfunction()
