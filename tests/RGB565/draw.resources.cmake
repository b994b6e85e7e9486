# Bitmaps of the drawing-operation tests (pictures: the formulas of
# tests/RGB565/data/draw/draw_art.h).
vn_test_art(draw framed_picture.png small_icon.png)
set(VN_DRAW_TEST_DATA ${VN_TEST_ART_DIR}/draw)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME DrawFramedPicture FORMAT native
                       FRAMES ${VN_DRAW_TEST_DATA}/framed_picture.png)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME DrawSmallIcon FORMAT native
                       FRAMES ${VN_DRAW_TEST_DATA}/small_icon.png)
