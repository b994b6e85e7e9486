# vn_add_bitmap_resource(<target> NAME <name> FORMAT native|rgb565|index8|alpha8|luma44|index8-native
#                        [DELAY <ms>] [MAPPING <frame>...] FRAMES <file.png|file.svg>...)
# vn_add_font_resource(<target> NAME <name> FONT <file.ttf> SIZE <pixels>
#                      BPP 1|2|4 RANGES <first-last>... [ASCENT <n>]
#                      [DESCENT <n>] [LEADING <n>] [DEFAULT_CHAR <code>]
#                      [TEST_PIXELS])
#
# Resources converted at build time by the bitmap and font converters
# (vnbmpconv, vnfontconv; see CMakeLists-resources.cmake). Usable from any
# directory of the tree, the cross builds included: the converters run on
# the build machine (VnHostTools.cmake).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/VnHostTools.cmake)

set(VN_DEJAVU_SANS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
    "DejaVu Sans (Debian package fonts-dejavu-core)")

function(vn_add_bitmap_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 VNBMP "" "NAME;FORMAT;DELAY" "MAPPING;FRAMES")
  if(NOT VNBMP_NAME OR NOT VNBMP_FORMAT OR NOT VNBMP_FRAMES)
    message(FATAL_ERROR "vn_add_bitmap_resource(${target}): NAME, FORMAT and FRAMES are needed")
  endif()
  if(VNBMP_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vn_add_bitmap_resource(${target}): unknown ${VNBMP_UNPARSED_ARGUMENTS}")
  endif()
  set(dir ${CMAKE_BINARY_DIR}/generated/resources)
  file(MAKE_DIRECTORY ${dir})
  vn_host_tool(tool depends vnbmpconv)
  set(header ${dir}/${VNBMP_NAME}.h)
  set(source ${dir}/${VNBMP_NAME}.cpp)
  set(options)
  if(DEFINED VNBMP_DELAY)
    list(APPEND options --delay ${VNBMP_DELAY})
  endif()
  if(VNBMP_MAPPING)
    string(REPLACE ";" "," mapping "${VNBMP_MAPPING}")
    list(APPEND options --mapping ${mapping})
  endif()
  set(args --name ${VNBMP_NAME} --format ${VNBMP_FORMAT} --header ${header} --source ${source} ${options})
  set(frames)
  set(index 0)
  foreach(frame IN LISTS VNBMP_FRAMES)
    get_filename_component(frame ${frame} ABSOLUTE)
    if(frame MATCHES "\\.svg$")
      find_program(VN_RSVG_CONVERT rsvg-convert)
      if(NOT VN_RSVG_CONVERT)
        message(FATAL_ERROR "vn_add_bitmap_resource(${target}): rsvg-convert is missing "
                            "(Debian package librsvg2-bin, cmake/packages.sh)")
      endif()
      set(png ${dir}/art/${VNBMP_NAME}-${index}.png)
      file(MAKE_DIRECTORY ${dir}/art)
      add_custom_command(OUTPUT ${png}
        COMMAND ${VN_RSVG_CONVERT} --output ${png} ${frame}
        DEPENDS ${frame}
        COMMENT "Rendering ${frame}"
        VERBATIM)
      set(frame ${png})
    endif()
    list(APPEND frames ${frame})
    math(EXPR index "${index} + 1")
  endforeach()
  add_custom_command(OUTPUT ${header} ${source}
    COMMAND ${tool} ${args} ${frames}
    DEPENDS ${frames} ${depends}
    COMMENT "Converting the bitmap ${VNBMP_NAME}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PUBLIC ${dir})
  set_property(GLOBAL APPEND PROPERTY VN_BITMAP_SOURCES_${target} ${source} ${header})
  # The same bitmap for each library of a one-byte frame-buffer build that
  # the global property VN_BITMAP_TWINS_<target> names (entries
  # <build>:<library>, build LumA44 or Index8), converted into what that
  # build reads: native and RGB565 pictures into its native format. The
  # twin library is built after <target>, so the frames exist by then.
  get_property(twins GLOBAL PROPERTY VN_BITMAP_TWINS_${target})
  foreach(twin ${twins})
    string(REPLACE ":" ";" twin ${twin})
    list(GET twin 0 build)
    list(GET twin 1 library)
    set(format ${VNBMP_FORMAT})
    if(format STREQUAL "native" OR format STREQUAL "rgb565")
      if(build STREQUAL "LumA44")
        set(format luma44)
      else()
        set(format index8-native)
      endif()
    endif()
    set(twin_dir ${CMAKE_BINARY_DIR}/generated/resources-${build})
    file(MAKE_DIRECTORY ${twin_dir})
    set(twin_header ${twin_dir}/${VNBMP_NAME}.h)
    set(twin_source ${twin_dir}/${VNBMP_NAME}.cpp)
    set(twin_args --name ${VNBMP_NAME} --format ${format} --header ${twin_header} --source ${twin_source}
        ${options})
    add_custom_command(OUTPUT ${twin_header} ${twin_source}
      COMMAND ${tool} ${twin_args} ${frames}
      DEPENDS ${frames} ${depends}
      COMMENT "Converting the bitmap ${VNBMP_NAME} for ${build}"
      VERBATIM)
    target_sources(${library} PRIVATE ${twin_source} ${twin_header})
  endforeach()
endfunction()

function(vn_add_font_resource target)
  cmake_parse_arguments(PARSE_ARGV 1 VNFNT "TEST_PIXELS"
                        "NAME;FONT;SIZE;BPP;ASCENT;DESCENT;LEADING;DEFAULT_CHAR" "RANGES")
  if(NOT VNFNT_NAME OR NOT VNFNT_FONT OR NOT VNFNT_SIZE OR NOT VNFNT_BPP OR NOT VNFNT_RANGES)
    message(FATAL_ERROR "vn_add_font_resource(${target}): NAME, FONT, SIZE, BPP and RANGES are needed")
  endif()
  if(VNFNT_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vn_add_font_resource(${target}): unknown ${VNFNT_UNPARSED_ARGUMENTS}")
  endif()
  get_filename_component(font ${VNFNT_FONT} ABSOLUTE)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "vn_add_font_resource(${target}): no font ${font} "
                        "(the DejaVu fonts come with the Debian package fonts-dejavu-core)")
  endif()
  set(dir ${CMAKE_BINARY_DIR}/generated/resources)
  file(MAKE_DIRECTORY ${dir})
  vn_host_tool(tool depends vnfontconv)
  set(header ${dir}/${VNFNT_NAME}.h)
  set(source ${dir}/${VNFNT_NAME}.cpp)
  set(outputs ${header} ${source})
  string(REPLACE ";" "," ranges "${VNFNT_RANGES}")
  set(args --name ${VNFNT_NAME} --size ${VNFNT_SIZE} --bpp ${VNFNT_BPP} --ranges ${ranges}
      --header ${header} --source ${source})
  foreach(option ASCENT DESCENT LEADING DEFAULT_CHAR)
    if(DEFINED VNFNT_${option})
      string(TOLOWER ${option} flag)
      string(REPLACE "_" "-" flag ${flag})
      list(APPEND args --${flag} ${VNFNT_${option}})
    endif()
  endforeach()
  if(VNFNT_TEST_PIXELS)
    set(pixels ${dir}/${VNFNT_NAME}_pixels.cpp)
    list(APPEND args --pixels-source ${pixels})
    list(APPEND outputs ${pixels})
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${tool} ${args} ${font}
    DEPENDS ${font} ${depends}
    COMMENT "Converting the font ${VNFNT_NAME}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
