# cmake -DFUZZER=<program> -DSEEDS=<dir> -DOUT=<dir> -DRUNS=<n> -DOPTIONS=<a;b>
#   -P RunBrief.cmake
#
# A short, repeatable run of one fuzz target as a test: every committed seed
# input once as it is, then a fixed seed and a fixed number of runs over the
# seeds that fit the -max_len of OPTIONS, new inputs written to a fresh
# directory in the build tree (never into the seeds). A longer seed (a long
# SVG sub-path, say) is thus run whole but not mutated: its mutations cost
# as much as it does, and the runs are to stay brief (`make fuzz-<name>`
# mutates them). Fails when the target reports a fault (its reproducer is
# left in OUT).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/corpus ${OUT}/seeds)
file(GLOB seeds ${SEEDS}/*)
execute_process(
  COMMAND ${FUZZER} -timeout=60 -artifact_prefix=${OUT}/ ${seeds}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}) on a seed input; reproducer in ${OUT}")
endif()
set(max_len 0)
if(OPTIONS MATCHES "-max_len=([0-9]+)")
  set(max_len ${CMAKE_MATCH_1})
endif()
foreach(seed ${seeds})
  file(SIZE ${seed} size)
  if(max_len EQUAL 0 OR NOT size GREATER max_len)
    file(COPY ${seed} DESTINATION ${OUT}/seeds)
  endif()
endforeach()
execute_process(
  COMMAND ${FUZZER} -seed=1 -runs=${RUNS} -print_final_stats=1 -artifact_prefix=${OUT}/
          ${OPTIONS} ${OUT}/corpus ${OUT}/seeds
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); reproducer in ${OUT}")
endif()
