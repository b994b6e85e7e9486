# Bitmaps of the view tests (views_plain_test.cpp, warp_test.cpp), from the
# SVG pictures in tests/GeneratedCode/data (rendered at build time).
set(_vn_views_art ${CMAKE_SOURCE_DIR}/tests/GeneratedCode/data)
vn_add_bitmap_resource(vn_generated_test_resources NAME TestLandscape FORMAT native
                       FRAMES ${_vn_views_art}/landscape.svg)
vn_add_bitmap_resource(vn_generated_test_resources NAME TestMarkedFrame FORMAT native
                       FRAMES ${_vn_views_art}/marked_frame.svg)
vn_add_bitmap_resource(vn_generated_test_resources NAME TestDiamondTile FORMAT native
                       FRAMES ${_vn_views_art}/tile_diamonds.svg)
vn_add_bitmap_resource(vn_generated_test_resources NAME TestSpinner FORMAT native DELAY 100
                       FRAMES ${_vn_views_art}/spinner_0.svg ${_vn_views_art}/spinner_1.svg
                              ${_vn_views_art}/spinner_2.svg ${_vn_views_art}/spinner_3.svg)
