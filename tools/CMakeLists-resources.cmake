# The bitmap and font converters of the resource pipeline, included from
# tools/CMakeLists.txt after the LZW encoder and the source writer:
#   vnbmpconv    PNG frames (libpng) -> a bitmap resource
#   vnfontconv   a TrueType/OpenType font (FreeType) -> a font resource
#   vnsampleart  the pictures of the converters' round-trip tests as PNG files
#   vntestart    the pictures of the engine tests as PNG files
# The conversions themselves are the libraries vn_bitmap_converter and
# vn_font_converter (plain C++, also linked by the tool tests); only the
# programs read files through libpng and FreeType, so they are built for the
# build machine only.
#
# In the tree (not standalone) this file also brings in, from
# VnConvertedResources.cmake (which the top-level build includes for the
# firmware's own resources as well), for the directories
# that generate resources at build time:
#
#   vn_add_bitmap_resource(<target> NAME <name> FORMAT native|rgb565|index8|alpha8|luma44|index8-native
#                          [DELAY <ms>] [MAPPING <frame>...] FRAMES <file.png|file.svg>...)
#   vn_add_font_resource(<target> NAME <name> FONT <file.ttf> SIZE <pixels>
#                        BPP 1|2|4 RANGES <first-last>... [ASCENT <n>]
#                        [DESCENT <n>] [LEADING <n>] [DEFAULT_CHAR <code>]
#                        [TEST_PIXELS])
#
# Each adds <name>.cpp and <name>.h from ${CMAKE_BINARY_DIR}/generated/resources
# to <target>. The header declares the resource's variant table under its own
# name, `extern const VnVariantTable <name>;` (what VnLoadResource and the
# class library take), and beside it the descriptor `extern const
# VnBitmapResource <name>_Descriptor;` (or VnFontResource) that the engine's
# VnLoadBitmap / VnLoadFont read; TEST_PIXELS also adds
# <name>_pixels.cpp with the glyphs' coverage bytes for round-trip tests.
# A frame given as SVG is rendered at its own size into a PNG of the build
# tree first (rsvg-convert, Debian package librsvg2-bin).
# A cross build (32-bit host, the board) builds the programs natively first.
set(VN_CONVERTERS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VN_CONVERTER_FIRMWARE_INCLUDES ${VN_CONVERTERS_DIR}/../PlatformPackage/RGB565
    ${VN_CONVERTERS_DIR}/../PlatformPackage/RGB565/PixelDriver ${VN_CONVERTERS_DIR}/../PlatformPackage/RTE)
set(VN_SAMPLE_ART_DIR ${VN_CONVERTERS_DIR}/../tests/tools/data)
set(VN_TEST_ART_SOURCE ${VN_CONVERTERS_DIR}/../tests/RGB565/data/test_art_png.cpp)

add_library(vn_bitmap_converter STATIC ${VN_CONVERTERS_DIR}/bitmap_converter/bitmap_builder.cpp)
target_include_directories(vn_bitmap_converter PUBLIC ${VN_CONVERTERS_DIR}/bitmap_converter
                           ${VN_CONVERTER_FIRMWARE_INCLUDES})
target_compile_options(vn_bitmap_converter PRIVATE -Wall -Wextra)
target_link_libraries(vn_bitmap_converter PUBLIC vn_lzw vn_restool vn_palette)

add_library(vn_font_converter STATIC ${VN_CONVERTERS_DIR}/font_converter/glyph_coder.cpp
            ${VN_CONVERTERS_DIR}/font_converter/font_builder.cpp)
target_include_directories(vn_font_converter PUBLIC ${VN_CONVERTERS_DIR}/font_converter
                           ${VN_CONVERTER_FIRMWARE_INCLUDES})
target_compile_options(vn_font_converter PRIVATE -Wall -Wextra)
target_link_libraries(vn_font_converter PUBLIC vn_restool)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PNG REQUIRED)
  find_package(Freetype REQUIRED)

  add_executable(vnbmpconv ${VN_CONVERTERS_DIR}/bitmap_converter/bitmap_converter_main.cpp
                 ${VN_CONVERTERS_DIR}/bitmap_converter/png_reader.cpp)
  target_compile_options(vnbmpconv PRIVATE -Wall -Wextra)
  target_link_libraries(vnbmpconv PRIVATE vn_bitmap_converter PNG::PNG)

  add_executable(vnfontconv ${VN_CONVERTERS_DIR}/font_converter/font_converter_main.cpp
                 ${VN_CONVERTERS_DIR}/font_converter/freetype_glyphs.cpp)
  target_compile_options(vnfontconv PRIVATE -Wall -Wextra)
  target_link_libraries(vnfontconv PRIVATE vn_font_converter Freetype::Freetype)

  if(EXISTS ${VN_SAMPLE_ART_DIR}/sample_art_png.cpp)
    add_executable(vnsampleart ${VN_SAMPLE_ART_DIR}/sample_art_png.cpp)
    target_compile_options(vnsampleart PRIVATE -Wall -Wextra)
    target_link_libraries(vnsampleart PRIVATE PNG::PNG)
  endif()

  if(EXISTS ${VN_TEST_ART_SOURCE})
    add_executable(vntestart ${VN_TEST_ART_SOURCE})
    target_compile_options(vntestart PRIVATE -Wall -Wextra)
    target_include_directories(vntestart PRIVATE ${VN_CONVERTERS_DIR}/../tests)
    target_link_libraries(vntestart PRIVATE PNG::PNG)
  endif()
endif()

if(VN_TOOLS_STANDALONE)
  return()
endif()

# --- generating resources at build time ----------------------------------------

# vn_add_bitmap_resource and vn_add_font_resource (also included by the
# top-level build, whose firmware library holds the fonts of the class
# library).
include(${VN_CONVERTERS_DIR}/VnConvertedResources.cmake)

# --- what the converters' tool tests (tests/tools) link ------------------------

# The sample pictures, written at build time.
set(art ${CMAKE_BINARY_DIR}/generated/sample-art)
file(MAKE_DIRECTORY ${art})
vn_host_tool(sampleart sampleart_depends vnsampleart)
set(art_files ${art}/native0.png ${art}/native1.png ${art}/native2.png ${art}/rgb565.png
    ${art}/index0.png ${art}/index1.png ${art}/greyalpha.png ${art}/grey.png)
add_custom_command(OUTPUT ${art_files}
  COMMAND ${sampleart} ${art}
  DEPENDS ${sampleart_depends}
  COMMENT "Writing the sample pictures of the converter tests"
  VERBATIM)

# Resources converted at build time, compiled like firmware code.
add_library(vn_converter_test_resources STATIC)
target_compile_options(vn_converter_test_resources PRIVATE ${VN_FIRMWARE_FLAGS})
target_include_directories(vn_converter_test_resources PUBLIC ${VN_CONVERTER_FIRMWARE_INCLUDES}
                           ${VN_SAMPLE_ART_DIR})
target_link_libraries(vn_converter_test_resources PUBLIC vnrte)
vn_add_bitmap_resource(vn_converter_test_resources NAME SampleNative FORMAT native DELAY 120
                       MAPPING 0 1 2 1 FRAMES ${art}/native0.png ${art}/native1.png ${art}/native2.png)
vn_add_bitmap_resource(vn_converter_test_resources NAME SampleRGB565 FORMAT rgb565
                       FRAMES ${art}/rgb565.png)
vn_add_bitmap_resource(vn_converter_test_resources NAME SampleIndex8 FORMAT index8
                       FRAMES ${art}/index0.png ${art}/index1.png)
vn_add_bitmap_resource(vn_converter_test_resources NAME SampleAlpha8 FORMAT alpha8
                       FRAMES ${art}/greyalpha.png)
vn_add_bitmap_resource(vn_converter_test_resources NAME SampleGrey8 FORMAT alpha8
                       FRAMES ${art}/grey.png)
vn_add_font_resource(vn_converter_test_resources NAME SampleFont1 FONT ${VN_DEJAVU_SANS}
                     SIZE 12 BPP 1 RANGES 0x20-0x7E TEST_PIXELS)
vn_add_font_resource(vn_converter_test_resources NAME SampleFont2 FONT ${VN_DEJAVU_SANS}
                     SIZE 15 BPP 2 RANGES 0x20-0x7E 0xA0-0xFF ASCENT 14 DESCENT 4 LEADING 2
                     DEFAULT_CHAR 0x3F TEST_PIXELS)
vn_add_font_resource(vn_converter_test_resources NAME SampleFont4 FONT ${VN_DEJAVU_SANS}
                     SIZE 20 BPP 4 RANGES 0x20-0x7E 0xA0-0x17F 0x2026 TEST_PIXELS)

add_library(vn_converter_tests_deps INTERFACE)
target_link_libraries(vn_converter_tests_deps INTERFACE vn_converter_test_resources
                      vn_bitmap_converter vn_font_converter)
target_compile_definitions(vn_converter_tests_deps INTERFACE VN_HAVE_CONVERTER_TESTS=1)
if(TARGET vngfx_rgb565)
  target_link_libraries(vn_converter_tests_deps INTERFACE vngfx_rgb565)
endif()
if(NOT CMAKE_CROSSCOMPILING)
  # The tests also render the sample fonts with FreeType on their own.
  target_link_libraries(vn_converter_tests_deps INTERFACE Freetype::Freetype)
  target_compile_definitions(vn_converter_tests_deps INTERFACE VN_HAVE_FREETYPE=1
                             VN_DEJAVU_SANS="${VN_DEJAVU_SANS}")
endif()

# The tool tests link these once tools/CMakeLists.txt has made its own
# list of what they link.
function(_vn_link_converter_tests)
  if(TARGET vn_tool_tests_deps)
    target_link_libraries(vn_tool_tests_deps INTERFACE vn_converter_tests_deps)
  endif()
endfunction()
cmake_language(DEFER CALL _vn_link_converter_tests)
