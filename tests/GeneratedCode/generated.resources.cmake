# Bitmaps of the class-library tests, from the SVG pictures in
# tests/GeneratedCode/data (rendered at build time).
set(_vn_generated_art ${CMAKE_SOURCE_DIR}/tests/GeneratedCode/data)
vn_add_bitmap_resource(vn_generated_test_resources NAME TestCheckBadge FORMAT native
                       FRAMES ${_vn_generated_art}/check_badge.svg)
vn_add_bitmap_resource(vn_generated_test_resources NAME TestSignalLamp FORMAT native DELAY 500
                       FRAMES ${_vn_generated_art}/lamp_on.svg ${_vn_generated_art}/lamp_off.svg)
vn_add_font_resource(vn_generated_test_resources NAME TestSans FONT ${VN_DEJAVU_SANS} SIZE 14 BPP 4
                     RANGES 0x20-0x7E)
