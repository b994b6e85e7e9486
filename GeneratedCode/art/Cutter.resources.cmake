# The fonts and bitmaps of the unit Cutter, converted at build time.
#
# Fonts from the DejaVu family beside ${VN_DEJAVU_SANS} (Debian package
# fonts-dejavu-core), 4-bit glyphs, with the ascent and descent the screens
# are laid out for. The text fonts hold U+0020 to U+007E; the digit fonts the
# 14 characters that the values, formats and the clock are drawn with:
# space, ',', '.', '0' to '9' and ':'.
get_filename_component(_vn_dejavu ${VN_DEJAVU_SANS} DIRECTORY)
set(_vn_cutter_digits 0x20-0x20 0x2C-0x2C 0x2E-0x2E 0x30-0x3A)
vn_add_font_resource(vngenerated NAME CutterCaptionFont FONT ${_vn_dejavu}/DejaVuSans-Bold.ttf
                     SIZE 16 BPP 4 RANGES 0x20-0x7E ASCENT 15 DESCENT 4 LEADING 0)
vn_add_font_resource(vngenerated NAME CutterDescrFont FONT ${_vn_dejavu}/DejaVuSansCondensed.ttf
                     SIZE 12 BPP 4 RANGES 0x20-0x7E ASCENT 11 DESCENT 3 LEADING 0)
vn_add_font_resource(vngenerated NAME CutterButtonFont FONT ${_vn_dejavu}/DejaVuSansCondensed.ttf
                     SIZE 16 BPP 4 RANGES 0x20-0x7E ASCENT 15 DESCENT 4 LEADING 0)
vn_add_font_resource(vngenerated NAME CutterMainButtonFont
                     FONT ${_vn_dejavu}/DejaVuSansCondensed-Bold.ttf
                     SIZE 28 BPP 4 RANGES 0x20-0x7E ASCENT 26 DESCENT 7 LEADING 0)
vn_add_font_resource(vngenerated NAME CutterLargeDigitFont
                     FONT ${_vn_dejavu}/DejaVuSansCondensed.ttf
                     SIZE 53 BPP 4 RANGES ${_vn_cutter_digits} ASCENT 49 DESCENT 13 LEADING 0)
vn_add_font_resource(vngenerated NAME CutterMediumDigitFont
                     FONT ${_vn_dejavu}/DejaVuSansCondensed.ttf
                     SIZE 39 BPP 4 RANGES ${_vn_cutter_digits} ASCENT 36 DESCENT 10 LEADING 0)
vn_add_font_resource(vngenerated NAME CutterSmallDigitFont
                     FONT ${_vn_dejavu}/DejaVuSansCondensed.ttf
                     SIZE 27 BPP 4 RANGES ${_vn_cutter_digits} ASCENT 25 DESCENT 6 LEADING 0)

# The bitmaps, one SVG per frame in art/Cutter (<Name>-<frame>-<what>.svg):
# the pictures native (32-bit), the shapes tinted when drawn Alpha8.
set(_vn_cutter_art ${CMAKE_CURRENT_LIST_DIR}/Cutter)
foreach(_vn_bitmap Paper PaperFormat PaperBatch PaperSpeed PaperStripe)
  file(GLOB _vn_frames CONFIGURE_DEPENDS ${_vn_cutter_art}/${_vn_bitmap}-*.svg)
  list(SORT _vn_frames COMPARE NATURAL)
  vn_add_bitmap_resource(vngenerated NAME Cutter${_vn_bitmap} FORMAT native FRAMES ${_vn_frames})
endforeach()
foreach(_vn_bitmap ButtonBig Arrows StatusIcons Thumb BarRaster)
  file(GLOB _vn_frames CONFIGURE_DEPENDS ${_vn_cutter_art}/${_vn_bitmap}-*.svg)
  list(SORT _vn_frames COMPARE NATURAL)
  vn_add_bitmap_resource(vngenerated NAME Cutter${_vn_bitmap} FORMAT alpha8 FRAMES ${_vn_frames})
endforeach()
