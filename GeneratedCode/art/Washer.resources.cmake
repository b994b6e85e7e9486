# The bitmaps and fonts of the unit Washer. The programme backgrounds are
# photo-like illustrations drawn as SVG in art/Washer and converted at build
# time into RGB565 bitmaps; the shadow is a nine-part Alpha8 frame tinted by
# the views that draw it. The fonts are DejaVu Sans Condensed (the Debian
# package fonts-dejavu-core) with 4-bit glyphs, the ascent and descent of
# the face at each size and no leading: the default glyph, the ASCII
# characters and the degree sign of the temperatures, and for the finish
# time's large digits only 0 to 9 and the colon.
set(_vn_washer_art ${CMAKE_CURRENT_LIST_DIR}/Washer)
foreach(_vn_bitmap BgHot BgEasyCare BgDelicates BgSportswear BgWool BgEco BgDrain BgSpin)
  vn_add_bitmap_resource(vngenerated NAME Washer${_vn_bitmap} FORMAT rgb565
                         FRAMES ${_vn_washer_art}/${_vn_bitmap}.svg)
endforeach()
vn_add_bitmap_resource(vngenerated NAME WasherShadow FORMAT alpha8
                       FRAMES ${_vn_washer_art}/Shadow.svg)

get_filename_component(_vn_dejavu_dir ${VN_DEJAVU_SANS} DIRECTORY)
set(_vn_washer_regular ${_vn_dejavu_dir}/DejaVuSansCondensed.ttf)
set(_vn_washer_bold ${_vn_dejavu_dir}/DejaVuSansCondensed-Bold.ttf)
vn_add_font_resource(vngenerated NAME WasherDescrFont FONT ${_vn_washer_regular} SIZE 11 BPP 4
                     RANGES 0x20-0x7E 0xB0 ASCENT 11 DESCENT 3 LEADING 0)
vn_add_font_resource(vngenerated NAME WasherListFontS FONT ${_vn_washer_regular} SIZE 12 BPP 4
                     RANGES 0x20-0x7E 0xB0 ASCENT 12 DESCENT 3 LEADING 0)
vn_add_font_resource(vngenerated NAME WasherListFontM FONT ${_vn_washer_bold} SIZE 14 BPP 4
                     RANGES 0x20-0x7E 0xB0 ASCENT 13 DESCENT 4 LEADING 0)
vn_add_font_resource(vngenerated NAME WasherListFontL FONT ${_vn_washer_bold} SIZE 16 BPP 4
                     RANGES 0x20-0x7E 0xB0 ASCENT 15 DESCENT 4 LEADING 0)
vn_add_font_resource(vngenerated NAME WasherListFontXL FONT ${_vn_washer_bold} SIZE 34 BPP 4
                     RANGES 0x30-0x3A ASCENT 32 DESCENT 9 LEADING 0)
