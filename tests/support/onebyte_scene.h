// The scene fixture of a one-byte frame-buffer build (LumA44, Index8): the
// engine's scenes (support/vnscene.h) on two 480 x 272 frame buffers of one
// byte a pixel, compared with the build's own goldens. A build's scene test
// gives B:
//   B::kStale              a byte of stale content, every scene covers it
//   B::kGoldenDirectory    where the build's goldens are
//   B::kResources          badge, photo, bricks, pennant and glow
//   B::ToRgb(pixels)       a shown buffer as RGB
//   B::kVariant            the driver's VnPixelDriverVariant
#ifndef VNTEST_ONEBYTE_SCENE_H
#define VNTEST_ONEBYTE_SCENE_H

#include <cstdint>

#include "SceneSans.h"
#include "support/vngolden.h"
#include "support/vnscene.h"
#include "vnpixdrv.h"

namespace vnscene {

template <class B>
class OneByteScene : public SceneTest {
 protected:
  static void SetUpTestSuite() { vntest::SetGoldenDirectory(B::kGoldenDirectory); }
  static void TearDownTestSuite() { vntest::SetGoldenDirectory(nullptr); }

  SceneFrameBuffers FrameBuffers() const override {
    static uint8_t frameBuffers[2][kWidth * kHeight];
    static const uint8_t stale = B::kStale;
    SceneFrameBuffers buffers;
    buffers.Buffers[0] = frameBuffers[0];
    buffers.Buffers[1] = frameBuffers[1];
    buffers.BufferBytes = static_cast<int32_t>(sizeof frameBuffers[0]);
    buffers.StalePixel = &stale;
    buffers.BytesPerPixel = 1;
    for (int i = 0; i < 5; i++) buffers.Resources[i] = B::kResources[i];
    buffers.Font = &SceneSans_Descriptor;
    buffers.ToRgb = B::ToRgb;
    return buffers;
  }

  // The build's driver, and its bitmaps in the formats it reads: native
  // (the bricks too), Index8 and Alpha8, each loaded.
  void ExpectTheDriverAndItsBitmaps() const {
    EXPECT_EQ(VnPixelDriverVariant, B::kVariant);
    EXPECT_EQ(bitmaps_.Badge->Format, VnSurfaceFormatNative);
    EXPECT_EQ(bitmaps_.Photo->Format, VnSurfaceFormatNative);
    EXPECT_EQ(bitmaps_.Bricks->Format, VnSurfaceFormatNative);
    EXPECT_EQ(bitmaps_.Pennant->Format, VnSurfaceFormatIndex8);
    EXPECT_EQ(bitmaps_.Glow->Format, VnSurfaceFormatAlpha8);
    for (VnBitmap* bitmap : {bitmaps_.Badge, bitmaps_.Photo, bitmaps_.Bricks, bitmaps_.Pennant, bitmaps_.Glow})
      EXPECT_NE(bitmap->Frames[0].Surface, nullptr);
  }
};

}  // namespace vnscene

#endif
