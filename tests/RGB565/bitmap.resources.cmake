# Bitmaps of the bitmap tests (pictures: the formulas of
# tests/RGB565/data/bitmap/bitmap_art.h), one per resource format.
set(_vn_bitmap_art ${VN_TEST_ART_DIR}/bitmap)
set(_vn_spinner)
foreach(frame RANGE 7)
  list(APPEND _vn_spinner spinner${frame}.png)
endforeach()
vn_test_art(bitmap ${_vn_spinner} flag0.png flag1.png flag2.png bricks0.png bricks1.png bricks2.png
            glow.png)
list(TRANSFORM _vn_spinner PREPEND ${_vn_bitmap_art}/)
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
