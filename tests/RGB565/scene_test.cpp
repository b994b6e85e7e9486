// Scenes of the whole engine (tests/support/vnscene.h) on two 480 x 272
// RGB565 frame buffers, with bitmaps of every resource format.
#include <gtest/gtest.h>

#include <cstdint>

#include "SceneBadge.h"
#include "SceneBricks.h"
#include "SceneGlow.h"
#include "ScenePennant.h"
#include "ScenePhoto.h"
#include "SceneSans.h"
#include "support/vngolden.h"
#include "support/vnscene.h"
#include "support/vnscene_selfdraw.h"
#include "vngfx.h"

namespace {

using namespace vnscene;

uint16_t gFrameBuffers[2][kWidth * kHeight];
const uint16_t kStale = 0xF81F;

class Scene : public SceneTest {
 protected:
  SceneFrameBuffers FrameBuffers() const override {
    SceneFrameBuffers buffers;
    buffers.Buffers[0] = gFrameBuffers[0];
    buffers.Buffers[1] = gFrameBuffers[1];
    buffers.BufferBytes = static_cast<int32_t>(sizeof gFrameBuffers[0]);
    buffers.StalePixel = &kStale;
    buffers.BytesPerPixel = 2;
    buffers.Resources[0] = &SceneBadge_Descriptor;
    buffers.Resources[1] = &ScenePhoto_Descriptor;
    buffers.Resources[2] = &SceneBricks_Descriptor;
    buffers.Resources[3] = &ScenePennant_Descriptor;
    buffers.Resources[4] = &SceneGlow_Descriptor;
    buffers.Font = &SceneSans_Descriptor;
    buffers.ToRgb = [](const void* aPixels) {
      return vntest::FromRgb565(static_cast<const uint16_t*>(aPixels), kWidth, kHeight, kWidth);
    };
    return buffers;
  }
};

}  // namespace

TEST_F(Scene, ResourceBitmapsOfEveryFormat) {
  EXPECT_EQ(bitmaps_.Badge->Format, VnSurfaceFormatNative);
  EXPECT_EQ(bitmaps_.Photo->Format, VnSurfaceFormatNative);
  EXPECT_EQ(bitmaps_.Bricks->Format, VnSurfaceFormatRGB565);
  EXPECT_EQ(bitmaps_.Pennant->Format, VnSurfaceFormatIndex8);
  EXPECT_EQ(bitmaps_.Glow->Format, VnSurfaceFormatAlpha8);
  EXPECT_EQ(bitmaps_.Badge->FrameSize.X, 48);
  EXPECT_EQ(bitmaps_.Photo->FrameSize.Y, 48);
  // Not animated: loaded at once although lazy loading is on for animated
  // bitmaps.
  for (VnBitmap* bitmap : {bitmaps_.Badge, bitmaps_.Photo, bitmaps_.Bricks, bitmaps_.Pennant, bitmaps_.Glow})
    EXPECT_NE(bitmap->Frames[0].Surface, nullptr);
}

// The scenes every build draws, compared with its goldens.
VN_SCENE_TESTS(Scene)

// Copies and tiles of a picture into itself.
VN_SELF_DRAWING_TESTS(Scene)
