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
#include "SceneSans.h"
#include "support/vngolden.h"
#include "support/vnscene.h"
#include "vngfx.h"
#include "vnpixdrv.h"

namespace {

using namespace vnscene;

uint8_t gFrameBuffers[2][kWidth * kHeight];
const uint8_t kStale = 0xA5;

class Scene : public SceneTest {
 protected:
  static void SetUpTestSuite() { vntest::SetGoldenDirectory(VN_SCENE_GOLDEN_DIR); }
  static void TearDownTestSuite() { vntest::SetGoldenDirectory(nullptr); }

  SceneFrameBuffers FrameBuffers() const override {
    SceneFrameBuffers buffers;
    buffers.Buffers[0] = gFrameBuffers[0];
    buffers.Buffers[1] = gFrameBuffers[1];
    buffers.BufferBytes = static_cast<int32_t>(sizeof gFrameBuffers[0]);
    buffers.StalePixel = &kStale;
    buffers.BytesPerPixel = 1;
    buffers.Resources[0] = &LumA44SceneBadge_Descriptor;
    buffers.Resources[1] = &LumA44ScenePhoto_Descriptor;
    buffers.Resources[2] = &LumA44SceneBricks_Descriptor;
    buffers.Resources[3] = &LumA44ScenePennant_Descriptor;
    buffers.Resources[4] = &LumA44SceneGlow_Descriptor;
    buffers.Font = &SceneSans_Descriptor;
    buffers.ToRgb = [](const void* aPixels) {
      return vnscene::FromLumA44(static_cast<const uint8_t*>(aPixels), kWidth, kHeight);
    };
    return buffers;
  }
};

}  // namespace

TEST_F(Scene, TheDriverAndTheBitmapsOfEveryFormatItReads) {
  EXPECT_EQ(VnPixelDriverVariant, 6u);
  EXPECT_EQ(bitmaps_.Badge->Format, VnSurfaceFormatNative);
  EXPECT_EQ(bitmaps_.Photo->Format, VnSurfaceFormatNative);
  EXPECT_EQ(bitmaps_.Bricks->Format, VnSurfaceFormatNative);
  EXPECT_EQ(bitmaps_.Pennant->Format, VnSurfaceFormatIndex8);
  EXPECT_EQ(bitmaps_.Glow->Format, VnSurfaceFormatAlpha8);
  for (VnBitmap* bitmap : {bitmaps_.Badge, bitmaps_.Photo, bitmaps_.Bricks, bitmaps_.Pennant, bitmaps_.Glow})
    EXPECT_NE(bitmap->Frames[0].Surface, nullptr);
}

// The scenes every build draws, compared with its goldens.
VN_SCENE_TESTS(Scene)
