# cmake -DFUZZER=<program> -DSEEDS=<dir> -DOUT=<dir> -DRUNS=<n> -DOPTIONS=<a;b>
#   -P RunBrief.cmake
#
# A short, repeatable run of one fuzz target as a test: a fixed seed and a
# fixed number of runs over the committed seed inputs, new inputs written
# to a fresh directory in the build tree (never into the seeds). Fails when
# the target reports a fault (its reproducer is left in OUT).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/corpus)
execute_process(
  COMMAND ${FUZZER} -seed=1 -runs=${RUNS} -print_final_stats=1 -artifact_prefix=${OUT}/
          ${OPTIONS} ${OUT}/corpus ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); reproducer in ${OUT}")
endif()
