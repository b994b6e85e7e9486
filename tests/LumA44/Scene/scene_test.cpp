// The engine's scenes (tests/support/vnscene.h) on two 480 x 272
// LumA44 (4-bit luminance, 4-bit alpha) frame buffers, shown as grey over black,
// built with the LumA44 pixel driver: native bitmaps in the driver's format,
// Index8 and Alpha8, the only formats this build reads.
#include <gtest/gtest.h>

#include <cstdint>

#include "LumA44SceneBadge.h"
#include "LumA44SceneBricks.h"
#include "LumA44SceneGlow.h"
#include "LumA44ScenePennant.h"
#include "LumA44ScenePhoto.h"
#include "support/onebyte_scene.h"
#include "support/vnscene_selfdraw.h"

namespace {

struct LumA44Build {
  static constexpr uint8_t kStale = 0xA5;
  static constexpr const char* kGoldenDirectory = VN_SCENE_GOLDEN_DIR;
  static constexpr uint32_t kVariant = 6;
  static constexpr const VnBitmapResource* kResources[5] = {&LumA44SceneBadge_Descriptor, &LumA44ScenePhoto_Descriptor,
                                                            &LumA44SceneBricks_Descriptor, &LumA44ScenePennant_Descriptor,
                                                            &LumA44SceneGlow_Descriptor};
  static vntest::RgbaImage ToRgb(const void* aPixels) {
    return vnscene::FromLumA44(static_cast<const uint8_t*>(aPixels), vnscene::kWidth, vnscene::kHeight);
  }
};

class Scene : public vnscene::OneByteScene<LumA44Build> {};

}  // namespace

TEST_F(Scene, TheDriverAndTheBitmapsOfEveryFormatItReads) { ExpectTheDriverAndItsBitmaps(); }

// The scenes every build draws, compared with its goldens.
VN_SCENE_TESTS(Scene)

// Copies and tiles of a picture into itself.
VN_SELF_DRAWING_TESTS(Scene)
