# Compiles one file of this folder (syntax only) and checks the outcome its
# first line names: "// expect: compiles", or "// expect: <regex>" that the
# compiler's error text must match.
file(STRINGS "${SOURCE}" first LIMIT_COUNT 1)
string(REGEX REPLACE "^// expect: " "" expect "${first}")
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -fno-exceptions -fno-rtti
                        -I${INCLUDE} ${SOURCE}
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(expect STREQUAL "compiles")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "expected to compile:\n${errors}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "compiled, but must fail with: ${expect}")
elseif(NOT errors MATCHES "${expect}")
  message(FATAL_ERROR "failed, but not with \"${expect}\":\n${errors}")
endif()
