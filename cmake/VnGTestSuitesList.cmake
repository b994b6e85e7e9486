# Included by ctest when it starts (see VnGTestSuites.cmake): lists the cases
# of one test program and adds its tests. Set by the includer: VN_GTEST_TARGET,
# VN_GTEST_PROGRAM, VN_GTEST_EMULATOR, VN_GTEST_RESULTS, VN_GTEST_TIMEOUT,
# VN_GTEST_ENVIRONMENT, VN_GTEST_SPLIT.

# A test that fails with the listing's error, where the program cannot list
# its cases.
function(vn_gtest_listing_failed message)
  add_test("${VN_GTEST_TARGET}:list" ${CMAKE_COMMAND} -E echo "${message}")
  set_tests_properties("${VN_GTEST_TARGET}:list" PROPERTIES WILL_FAIL TRUE)
endfunction()

if(NOT EXISTS "${VN_GTEST_PROGRAM}")
  vn_gtest_listing_failed("${VN_GTEST_PROGRAM} is not built")
  return()
endif()
execute_process(COMMAND ${VN_GTEST_EMULATOR} "${VN_GTEST_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 300)
if(NOT status EQUAL 0)
  vn_gtest_listing_failed("${VN_GTEST_PROGRAM} --gtest_list_tests: ${status} ${errors}")
  return()
endif()

# Suites and their cases in the order the program lists them. A suite line
# starts in the first column and ends with '.', a case line is indented;
# either may carry a comment ("# GetParam() = ...").
file(REMOVE_RECURSE "${VN_GTEST_RESULTS}")
file(MAKE_DIRECTORY "${VN_GTEST_RESULTS}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite})
  elseif(line MATCHES "^  +([^ ]+)$" AND DEFINED suite)
    # (each MATCHES sets CMAKE_MATCH_1 anew)
    set(case "${CMAKE_MATCH_1}")
    if(NOT case MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_")
      list(APPEND cases_${suite} "${case}")
    endif()
  endif()
endforeach()

# One test: <name> runs <filter>, which selects <count> cases.
function(vn_gtest_add name filter count)
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" file "${name}")
  set(test "${VN_GTEST_TARGET}:${name}")
  add_test("${test}" ${VN_GTEST_EMULATOR} "${VN_GTEST_PROGRAM}" "--gtest_filter=${filter}"
           "--gtest_output=xml:${VN_GTEST_RESULTS}/${file}.xml")
  file(WRITE "${VN_GTEST_RESULTS}/${file}.count" "${count}\n")
  math(EXPR timeout "${VN_GTEST_TIMEOUT} * ${count}")
  # Longer runs first, so that the last ones to finish are short.
  set_tests_properties("${test}" PROPERTIES ENVIRONMENT "${VN_GTEST_ENVIRONMENT}" TIMEOUT ${timeout}
                       COST ${count})
endfunction()

# Suites of a few cases share a process: consecutive suites are run by one
# test until it holds at least VN_GTEST_GROUP_CASES cases (a start of the
# program, under the sanitizers or qemu-i386, costs as much as many short
# cases). Such a test is named <first suite>..<last suite> (or after its one
# suite) and runs the cases of its suites in the program's order.
set(VN_GTEST_GROUP_CASES 24)
set(group_suites)
set(group_count 0)
function(vn_gtest_add_group)
  list(LENGTH group_suites suites_in_group)
  if(suites_in_group EQUAL 0)
    return()
  endif()
  list(GET group_suites 0 first)
  list(GET group_suites -1 last)
  set(name "${first}")
  if(NOT first STREQUAL last)
    set(name "${first}..${last}")
  endif()
  list(TRANSFORM group_suites APPEND ".*" OUTPUT_VARIABLE filters)
  list(JOIN filters ":" filter)
  vn_gtest_add("${name}" "${filter}" ${group_count})
endfunction()
foreach(suite IN LISTS suites)
  list(LENGTH cases_${suite} count)
  if(count EQUAL 0)
    continue()
  endif()
  list(FIND VN_GTEST_SPLIT "${suite}" split)
  if(NOT split EQUAL -1)
    # (the run so far ends here: a test's suites are consecutive)
    vn_gtest_add_group()
    set(group_suites)
    set(group_count 0)
    foreach(case IN LISTS cases_${suite})
      vn_gtest_add("${suite}.${case}" "${suite}.${case}" 1)
      set_tests_properties("${VN_GTEST_TARGET}:${suite}.${case}" PROPERTIES COST 1000)
    endforeach()
  else()
    list(APPEND group_suites "${suite}")
    math(EXPR group_count "${group_count} + ${count}")
    if(group_count GREATER_EQUAL VN_GTEST_GROUP_CASES)
      vn_gtest_add_group()
      set(group_suites)
      set(group_count 0)
    endif()
  endif()
endforeach()
vn_gtest_add_group()
