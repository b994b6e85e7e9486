# The bitmaps and fonts of the unit Galvora (the demo shell), drawn as SVG
# frames in art/Galvora and converted at build time. A frame's file name gives
# its number and what it shows. Bitmaps the shell draws with a tint colour
# (the tile icons, the edge faders, the arrows) are Alpha8, white on a
# transparent ground in the SVG; the others keep their colours (native).
set(_vn_galvora_art ${CMAKE_CURRENT_LIST_DIR}/Galvora)
foreach(_vn_bitmap AppIcons:alpha8 Fader:alpha8 Navigation:alpha8 Home:native
                   Pagination:native Laptop:native Logo:native)
  string(REPLACE ":" ";" _vn_bitmap ${_vn_bitmap})
  list(GET _vn_bitmap 0 _vn_name)
  list(GET _vn_bitmap 1 _vn_format)
  file(GLOB _vn_frames CONFIGURE_DEPENDS ${_vn_galvora_art}/${_vn_name}.svg
                                         ${_vn_galvora_art}/${_vn_name}-*.svg)
  list(SORT _vn_frames COMPARE NATURAL)
  vn_add_bitmap_resource(vngenerated NAME Galvora${_vn_name} FORMAT ${_vn_format} FRAMES ${_vn_frames})
endforeach()

# The fonts, from DejaVu Sans (Debian package fonts-dejavu-core): the printable
# ASCII and Latin-1 characters and the bullet of the information text, 4-bit
# glyphs. The caption font (bold, 20 px) sets one line in a 30-pixel box; the
# description font (15 px) the tile captions, the footer and the information
# text with its row distance of 25.
get_filename_component(_vn_dejavu_dir ${VN_DEJAVU_SANS} DIRECTORY)
vn_add_font_resource(vngenerated NAME GalvoraCaptionFont FONT ${_vn_dejavu_dir}/DejaVuSans-Bold.ttf
                     SIZE 20 BPP 4 RANGES 0x20-0x7E 0xA0-0xFF 0x2022-0x2022)
vn_add_font_resource(vngenerated NAME GalvoraDescriptionFont FONT ${VN_DEJAVU_SANS}
                     SIZE 15 BPP 4 RANGES 0x20-0x7E 0xA0-0xFF 0x2022-0x2022)
