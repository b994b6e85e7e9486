# The bitmaps and fonts of the unit Accelerator. The bitmaps are SVG drawings
# in art/Accelerator, rendered and converted at build time: seven 160 x 160
# translucent native images for the blending scenes, five opaque 160 x 120
# RGB565 images for the copying scenes and the 330 x 80 Alpha8 logo. The
# fonts are DejaVu Sans with 4-bit glyphs: large and medium with the default
# glyph and U+0020 to U+007E (96 glyphs), small also with U+00A0 to U+00FF
# (192 glyphs).
set(_vn_accelerator_art ${CMAKE_CURRENT_LIST_DIR}/Accelerator)
foreach(_vn_number 1 2 3 4 5 6 7)
  file(GLOB _vn_frame CONFIGURE_DEPENDS ${_vn_accelerator_art}/ImgBlend${_vn_number}-*.svg)
  vn_add_bitmap_resource(vngenerated NAME AcceleratorImgBlend${_vn_number} FORMAT native
                         FRAMES ${_vn_frame})
endforeach()
foreach(_vn_number 1 2 3 4 5)
  file(GLOB _vn_frame CONFIGURE_DEPENDS ${_vn_accelerator_art}/ImgCopy${_vn_number}-*.svg)
  vn_add_bitmap_resource(vngenerated NAME AcceleratorImgCopy${_vn_number} FORMAT rgb565
                         FRAMES ${_vn_frame})
endforeach()
vn_add_bitmap_resource(vngenerated NAME AcceleratorLogo FORMAT alpha8
                       FRAMES ${_vn_accelerator_art}/Logo.svg)
vn_add_font_resource(vngenerated NAME AcceleratorFontLarge FONT ${VN_DEJAVU_SANS} SIZE 30 BPP 4
                     RANGES 0x20-0x7E ASCENT 28 DESCENT 8 LEADING 0)
vn_add_font_resource(vngenerated NAME AcceleratorFontMedium FONT ${VN_DEJAVU_SANS} SIZE 20 BPP 4
                     RANGES 0x20-0x7E ASCENT 19 DESCENT 5 LEADING 0)
vn_add_font_resource(vngenerated NAME AcceleratorFontSmall FONT ${VN_DEJAVU_SANS} SIZE 14 BPP 4
                     RANGES 0x20-0x7E 0xA0-0xFF ASCENT 13 DESCENT 3 LEADING 0)
