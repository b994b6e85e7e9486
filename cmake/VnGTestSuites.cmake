# vn_add_gtest_suites(<target> [TIMEOUT <seconds per test>] [ENVIRONMENT <var=value>...]
#                     [SPLIT <suite>...])
#
# The GoogleTest cases of <target> as ctest tests, one per suite or run of
# consecutive small suites: one process runs their cases in turn, instead of
# one process per case (a process start under the sanitizers or qemu-i386
# costs far more than most cases).
# The suites named in SPLIT, whose cases each take seconds, get one test per
# case so that they spread over the cores. The cases are listed when ctest
# starts (the program's --gtest_list_tests, through the build's emulator), as
# gtest_discover_tests does in its PRE_TEST mode.
#
# Each test is named <target>:<suite>, <target>:<first suite>..<last suite>
# or <target>:<suite>.<case>, and writes
# its results to <build>/gtest-results/<target>/<name>.xml; the listing writes
# the number of cases beside it (<name>.count), so that cmake/test_all.sh
# counts cases, not processes, and counts every case of a run that ended
# without its results as failed.
include_guard(GLOBAL)

function(vn_add_gtest_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TIMEOUT" "ENVIRONMENT;SPLIT")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${script} CONTENT
"set(VN_GTEST_TARGET [==[${target}]==])
set(VN_GTEST_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(VN_GTEST_EMULATOR [==[${emulator}]==])
set(VN_GTEST_RESULTS [==[${CMAKE_BINARY_DIR}/gtest-results/${target}]==])
set(VN_GTEST_TIMEOUT [==[${ARG_TIMEOUT}]==])
set(VN_GTEST_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])
set(VN_GTEST_SPLIT [==[${ARG_SPLIT}]==])
include([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/VnGTestSuitesList.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
