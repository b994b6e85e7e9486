# Bitmaps of the bitmap tests (pictures: tests/RGB565/data/bitmap, written by
# bitmap_art_png.cpp from the formulas of bitmap_art.h), one per resource
# format.
set(_vn_bitmap_art ${CMAKE_SOURCE_DIR}/tests/RGB565/data/bitmap)
set(_vn_spinner)
foreach(frame RANGE 7)
  list(APPEND _vn_spinner ${_vn_bitmap_art}/spinner${frame}.png)
endforeach()
vn_add_bitmap_resource(vn_rgb565_test_resources NAME BitmapSpinner FORMAT native DELAY 60
                       FRAMES ${_vn_spinner})
vn_add_bitmap_resource(vn_rgb565_test_resources NAME BitmapFlag FORMAT index8 DELAY 100
                       MAPPING 0 1 2 1
                       FRAMES ${_vn_bitmap_art}/flag0.png ${_vn_bitmap_art}/flag1.png
                       ${_vn_bitmap_art}/flag2.png)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME BitmapBricks FORMAT rgb565
                       FRAMES ${_vn_bitmap_art}/bricks0.png ${_vn_bitmap_art}/bricks1.png
                       ${_vn_bitmap_art}/bricks2.png)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME BitmapGlow FORMAT alpha8
                       FRAMES ${_vn_bitmap_art}/glow.png)
