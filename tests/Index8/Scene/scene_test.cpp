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
#include "SceneSans.h"
#include "support/vngolden.h"
#include "support/vnscene.h"
#include "vngfx.h"
#include "vnindex8.h"
#include "vnpixdrv.h"

namespace {

using namespace vnscene;

uint8_t gFrameBuffers[2][kWidth * kHeight];
const uint8_t kStale = 0x7F;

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
    buffers.Resources[0] = &Index8SceneBadge_Descriptor;
    buffers.Resources[1] = &Index8ScenePhoto_Descriptor;
    buffers.Resources[2] = &Index8SceneBricks_Descriptor;
    buffers.Resources[3] = &Index8ScenePennant_Descriptor;
    buffers.Resources[4] = &Index8SceneGlow_Descriptor;
    buffers.Font = &SceneSans_Descriptor;
    buffers.ToRgb = [](const void* aPixels) {
      return vnscene::FromIndex8(static_cast<const uint8_t*>(aPixels), kWidth, kHeight, VnGlobalClut);
    };
    return buffers;
  }
};

}  // namespace

TEST_F(Scene, TheDriverAndTheBitmapsOfEveryFormatItReads) {
  EXPECT_EQ(VnPixelDriverVariant, 11u);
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
