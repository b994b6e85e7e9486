# Bitmaps of the engine's scene test (pictures: the formulas of
# tests/RGB565/data/scene/scene_art.h), one per resource format.
vn_test_art(scene badge.png photo.png bricks.png pennant.png glow.png)
set(_vn_scene_art ${VN_TEST_ART_DIR}/scene)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME SceneBadge FORMAT native
                       FRAMES ${_vn_scene_art}/badge.png)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME ScenePhoto FORMAT native
                       FRAMES ${_vn_scene_art}/photo.png)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME SceneBricks FORMAT rgb565
                       FRAMES ${_vn_scene_art}/bricks.png)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME ScenePennant FORMAT index8
                       FRAMES ${_vn_scene_art}/pennant.png)
vn_add_bitmap_resource(vn_rgb565_test_resources NAME SceneGlow FORMAT alpha8
                       FRAMES ${_vn_scene_art}/glow.png)
# The scenes' font (format-independent glyph data: the one-byte builds' scene
# tests link the same generated source, tools/CMakeLists.txt).
vn_add_font_resource(vn_rgb565_test_resources NAME SceneSans FONT ${VN_DEJAVU_SANS}
                     SIZE 17 BPP 4 RANGES 0x20-0x7E)
