# The bitmaps and fonts of the unit Climate. Bitmaps: SVG in art/Climate,
# converted at build time; those drawn tinted (the ramp, the wipers, the
# dashed lines) as Alpha8, the others in native 32-bit colour. Fonts: DejaVu
# Sans with 4-bit glyphs, the printable ASCII characters and the degree
# sign (the medium font also the ellipsis of shortened captions), at sizes whose rows fit the boxes they are drawn in (small: the
# diagram's 12-pixel scale labels; medium: captions of two rows in a
# 53-pixel tile; large: the values in the upper 31 pixels of a tile).
set(_vn_climate_art ${CMAKE_CURRENT_LIST_DIR}/Climate)
vn_add_bitmap_resource(vngenerated NAME ClimateEdge FORMAT native FRAMES ${_vn_climate_art}/Edge.svg)
vn_add_bitmap_resource(vngenerated NAME ClimateThumb FORMAT native FRAMES ${_vn_climate_art}/Thumb.svg)
foreach(_vn_bitmap Triangle DashLineH DashLineV)
  vn_add_bitmap_resource(vngenerated NAME Climate${_vn_bitmap} FORMAT alpha8
                         FRAMES ${_vn_climate_art}/${_vn_bitmap}.svg)
endforeach()
vn_add_bitmap_resource(vngenerated NAME ClimateWiper FORMAT alpha8
                       FRAMES ${_vn_climate_art}/Wiper-0-top.svg ${_vn_climate_art}/Wiper-1-bottom.svg)
vn_add_font_resource(vngenerated NAME ClimateSmallFont FONT ${VN_DEJAVU_SANS} SIZE 10 BPP 4
                     RANGES 0x20-0x7E 0xB0)
vn_add_font_resource(vngenerated NAME ClimateMediumFont FONT ${VN_DEJAVU_SANS} SIZE 13 BPP 4
                     RANGES 0x20-0x7E 0xB0 0x2026)
vn_add_font_resource(vngenerated NAME ClimateLargeFont FONT ${VN_DEJAVU_SANS} SIZE 24 BPP 4
                     RANGES 0x20-0x7E 0xB0)
