# vn_add_bidi_tables(<target>)
#
# Generates, at build time and into the build tree, the character tables of
# the bidirectional text (vnbidi_tables.cpp, declared in vnbidi_internal.h)
# from the Unicode Character Database in VN_UCD_DIR (default
# /usr/share/unicode, the unicode-data package) and adds them to <target>.
# The generator runs on the build machine: a native build uses the tree's
# own vnucd (tools/ucd, added by tools/CMakeLists.txt), a cross build (32-bit
# host, the board) builds it natively first.
include(${CMAKE_CURRENT_LIST_DIR}/../VnHostTools.cmake)
set(VN_UCD_DIR /usr/share/unicode CACHE PATH "Unicode Character Database (unicode-data)")

function(vn_add_bidi_tables target)
  set(inputs UnicodeData.txt BidiBrackets.txt BidiMirroring.txt ArabicShaping.txt
      DerivedCoreProperties.txt extracted/DerivedBidiClass.txt)
  set(files)
  foreach(input ${inputs})
    if(NOT EXISTS ${VN_UCD_DIR}/${input})
      message(FATAL_ERROR "${VN_UCD_DIR}/${input} is missing: install unicode-data (cmake/packages.sh)")
    endif()
    list(APPEND files ${VN_UCD_DIR}/${input})
  endforeach()
  vn_host_tool(tool depends vnucd)
  set(out ${CMAKE_BINARY_DIR}/generated/bidi)
  file(MAKE_DIRECTORY ${out})
  add_custom_command(OUTPUT ${out}/vnbidi_tables.cpp
    COMMAND ${tool} --ucd ${VN_UCD_DIR} --source ${out}/vnbidi_tables.cpp
    DEPENDS ${files} ${depends}
    COMMENT "Generating the bidirectional-text tables from ${VN_UCD_DIR}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out}/vnbidi_tables.cpp)
endfunction()
