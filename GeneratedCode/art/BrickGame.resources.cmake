# The bitmaps and the font of the unit BrickGame. The bitmaps are drawn as
# SVG in art/BrickGame (one file per frame, the frame number in the name)
# and converted at build time: the ball, bricks, landscape and paddle as
# native (RGBA8888) bitmaps, the seven-segment digits as Alpha8 (tinted by
# the displays), the star field as opaque RGB565. The captions' font comes
# from DejaVu Sans Bold.
set(_vn_brickgame_art ${CMAKE_CURRENT_LIST_DIR}/BrickGame)
foreach(_vn_bitmap Ball:native Bricks:native Landscape:native LcdNumbers:alpha8 Paddle:native
                   Stars:rgb565)
  string(REPLACE ":" ";" _vn_bitmap ${_vn_bitmap})
  list(GET _vn_bitmap 0 _vn_name)
  list(GET _vn_bitmap 1 _vn_format)
  file(GLOB _vn_frames CONFIGURE_DEPENDS ${_vn_brickgame_art}/${_vn_name}-*.svg)
  list(SORT _vn_frames COMPARE NATURAL)
  vn_add_bitmap_resource(vngenerated NAME BrickGame${_vn_name} FORMAT ${_vn_format}
                         FRAMES ${_vn_frames})
endforeach()

get_filename_component(_vn_dejavu_dir ${VN_DEJAVU_SANS} DIRECTORY)
vn_add_font_resource(vngenerated NAME BrickGameDescrFont FONT ${_vn_dejavu_dir}/DejaVuSans-Bold.ttf
                     SIZE 14 BPP 4 RANGES 0x20-0x7E 0xA0-0xFF ASCENT 13 DESCENT 3 LEADING 0)
