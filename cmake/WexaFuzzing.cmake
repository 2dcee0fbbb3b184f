# libFuzzer targets of the fuzz build (-DWEXA_FUZZ=ON), each run by CTest for a fixed time.
include_guard(GLOBAL)
set(WEXA_FUZZ_SECONDS 30 CACHE STRING "Seconds each fuzz target runs under CTest")

# wexa_add_fuzz_test(<target> [SEEDS <folder>] [DICT <file>]): runs the fuzzer for WEXA_FUZZ_SECONDS
# on a fresh corpus folder that starts from the seeds and is removed afterwards, so the seeds stay
# as the build wrote them and no run leaves anything behind.
function(wexa_add_fuzz_test target)
  cmake_parse_arguments(ARG "" "SEEDS;DICT" "" ${ARGN})
  set(options -max_total_time=${WEXA_FUZZ_SECONDS} -timeout=25 -rss_limit_mb=2048 -print_final_stats=1)
  if(ARG_DICT)
    list(APPEND options -dict=${ARG_DICT})
  endif()
  list(JOIN options " " joined)
  add_test(NAME ${target}
    COMMAND sh -c "work=$(mktemp -d) && \"$0\" ${joined} \"$work\" $1; status=$?; rm -rf \"$work\"; exit $status"
            $<TARGET_FILE:${target}> "${ARG_SEEDS}")
  set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()

# wexa_add_fuzzer(<target> <sources...> [LIBS <libraries>] [SEEDS <folder>] [DICT <file>]): a libFuzzer
# program, run by CTest as wexa_add_fuzz_test does. Every fuzz target of the suite is made here.
function(wexa_add_fuzzer target)
  cmake_parse_arguments(ARG "" "SEEDS;DICT" "LIBS" ${ARGN})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set(run_args)
  if(ARG_SEEDS)
    list(APPEND run_args SEEDS ${ARG_SEEDS})
  endif()
  if(ARG_DICT)
    list(APPEND run_args DICT ${ARG_DICT})
  endif()
  wexa_add_fuzz_test(${target} ${run_args})
endfunction()
