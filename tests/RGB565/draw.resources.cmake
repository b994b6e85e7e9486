# Bitmaps of the drawing-operation tests (pictures: tests/RGB565/data/draw).
set(VN_DRAW_TEST_DATA ${CMAKE_SOURCE_DIR}/tests/RGB565/data/draw)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME DrawFramedPicture FORMAT native
                       FRAMES ${VN_DRAW_TEST_DATA}/framed_picture.png)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME DrawSmallIcon FORMAT native
                       FRAMES ${VN_DRAW_TEST_DATA}/small_icon.png)
