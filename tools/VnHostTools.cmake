# vn_host_tool(<out_tool> <out_depends> <program>)
#
# The path of a program of the resource pipeline (tools/: vnrestool,
# vnbmpconv, vnfontconv, vnsampleart, vntestart, vnpalette, vnucd) for a
# command run at build time, and what that command depends on. A native
# build runs the tree's own target; a cross build (32-bit host, the board)
# builds the tools directory natively once, in <build>/host-tools, and every
# command uses that build.
#
# VN_HOST_TOOLS_DIR names that build's folder: cmake/test_all.sh gives the
# 32-bit and the board builds one folder, so that the tools are built once.
include_guard(GLOBAL)
set(VN_HOST_TOOLS_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VN_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools CACHE PATH
    "Where a cross build builds the resource pipeline's programs for the build machine")

function(vn_host_tool out_tool out_depends program)
  if(NOT CMAKE_CROSSCOMPILING)
    set(${out_tool} $<TARGET_FILE:${program}> PARENT_SCOPE)
    set(${out_depends} ${program} PARENT_SCOPE)
    return()
  endif()
  set(dir ${VN_HOST_TOOLS_DIR})
  if(NOT TARGET vn_host_tools)
    include(ExternalProject)
    ExternalProject_Add(vn_host_tools
      SOURCE_DIR ${VN_HOST_TOOLS_SOURCE_DIR}
      BINARY_DIR ${dir}
      CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${dir}/vnrestool ${dir}/vnbmpconv ${dir}/vnfontconv ${dir}/vnsampleart ${dir}/vntestart
                       ${dir}/vnpalette
                       ${dir}/ucd/vnucd)
  endif()
  if(program STREQUAL "vnucd")
    set(path ${dir}/ucd/vnucd)
  else()
    set(path ${dir}/${program})
  endif()
  set(${out_tool} ${path} PARENT_SCOPE)
  set(${out_depends} vn_host_tools ${path} PARENT_SCOPE)
endfunction()
