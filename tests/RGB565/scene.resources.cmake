# Bitmaps of the engine's scene test (pictures: tests/RGB565/data/scene,
# written by make_pictures.py), one per resource format.
set(_vn_scene_art ${CMAKE_SOURCE_DIR}/tests/RGB565/data/scene)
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
