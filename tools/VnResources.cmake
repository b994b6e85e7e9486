# vn_add_resources(<target> UNIT <name> [PREFIX <prefix>] [MAX_TABLE_BYTES <n>]
#                  STRINGS <file.strings>)
#
# Generates, at build time and into the build tree (never into the sources),
# the C++ of one unit's resources and adds it to <target>, whose users then
# include "<Unit>Strings.h":
#   STRINGS  the unit's string constants: <Unit>Strings.h declares one
#            VnStringConstant per name (<prefix><name>, the prefix defaults
#            to the unit's name), <Unit>Strings.cpp holds the compressed
#            string tables in the resource section.
# Call it from the directory that defines <target>. The generator runs on
# the build machine: a native build uses the tree's own vnrestool, a cross
# build (32-bit host, the board) builds the tools natively first.
include(${CMAKE_CURRENT_LIST_DIR}/VnHostTools.cmake)

function(vn_add_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 VNRES "" "UNIT;PREFIX;MAX_TABLE_BYTES" "STRINGS")
  if(NOT VNRES_UNIT)
    message(FATAL_ERROR "vn_add_resources(${target}): UNIT is missing")
  endif()
  if(VNRES_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vn_add_resources(${target}): unknown ${VNRES_UNPARSED_ARGUMENTS}")
  endif()
  set(dir ${CMAKE_BINARY_DIR}/generated/resources)
  file(MAKE_DIRECTORY ${dir})
  vn_host_tool(tool depends vnrestool)

  if(VNRES_STRINGS)
    list(LENGTH VNRES_STRINGS count)
    if(count GREATER 1)
      message(FATAL_ERROR "vn_add_resources(${target}): one STRINGS source per unit")
    endif()
    get_filename_component(input ${VNRES_STRINGS} ABSOLUTE)
    set(header ${dir}/${VNRES_UNIT}Strings.h)
    set(source ${dir}/${VNRES_UNIT}Strings.cpp)
    set(args --unit ${VNRES_UNIT} --header ${header} --source ${source})
    if(DEFINED VNRES_PREFIX)
      list(APPEND args --prefix "${VNRES_PREFIX}")
    endif()
    if(VNRES_MAX_TABLE_BYTES)
      list(APPEND args --max-table-bytes ${VNRES_MAX_TABLE_BYTES})
    endif()
    add_custom_command(OUTPUT ${header} ${source}
      COMMAND ${tool} strings ${args} ${input}
      DEPENDS ${input} ${depends}
      COMMENT "Generating the string constants of ${VNRES_UNIT}"
      VERBATIM)
    target_sources(${target} PRIVATE ${source} ${header})
  endif()
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
