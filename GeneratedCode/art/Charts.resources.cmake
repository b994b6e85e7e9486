# The bitmaps of the unit Charts, drawn as SVG in art/Charts and converted at
# build time into Alpha8 bitmap resources (the graph draws them tinted). A
# dot's file name gives its frame number.
set(_vn_charts_art ${CMAKE_CURRENT_LIST_DIR}/Charts)
vn_add_bitmap_resource(vngenerated NAME ChartsLine7x100 FORMAT alpha8
                       FRAMES ${_vn_charts_art}/Line7x100.svg)
foreach(_vn_bitmap Dots8x8 Dots12x12)
  file(GLOB _vn_frames CONFIGURE_DEPENDS ${_vn_charts_art}/${_vn_bitmap}-*.svg)
  list(SORT _vn_frames COMPARE NATURAL)
  vn_add_bitmap_resource(vngenerated NAME Charts${_vn_bitmap} FORMAT alpha8 FRAMES ${_vn_frames})
endforeach()
