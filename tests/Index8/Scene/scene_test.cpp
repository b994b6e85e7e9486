// The engine's scenes (tests/support/vnscene.h) on two 480 x 272
// Index8 frame buffers (the global palette), shown through the palette over black,
// built with the Index8 pixel driver: native bitmaps in the driver's format,
// Index8 and Alpha8, the only formats this build reads.
#include <gtest/gtest.h>

#include <cstdint>

#include "Index8SceneBadge.h"
#include "Index8SceneBricks.h"
#include "Index8SceneGlow.h"
#include "Index8ScenePennant.h"
#include "Index8ScenePhoto.h"
#include "support/onebyte_scene.h"
#include "vnindex8.h"

namespace {

struct Index8Build {
  static constexpr uint8_t kStale = 0x7F;
  static constexpr const char* kGoldenDirectory = VN_SCENE_GOLDEN_DIR;
  static constexpr uint32_t kVariant = 11;
  static constexpr const VnBitmapResource* kResources[5] = {&Index8SceneBadge_Descriptor, &Index8ScenePhoto_Descriptor,
                                                            &Index8SceneBricks_Descriptor, &Index8ScenePennant_Descriptor,
                                                            &Index8SceneGlow_Descriptor};
  static vntest::RgbaImage ToRgb(const void* aPixels) {
    return vnscene::FromIndex8(static_cast<const uint8_t*>(aPixels), vnscene::kWidth, vnscene::kHeight, VnGlobalClut);
  }
};

class Scene : public vnscene::OneByteScene<Index8Build> {};

}  // namespace

TEST_F(Scene, TheDriverAndTheBitmapsOfEveryFormatItReads) { ExpectTheDriverAndItsBitmaps(); }

// The scenes every build draws, compared with its goldens.
VN_SCENE_TESTS(Scene)
