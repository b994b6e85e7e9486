// The engine's scenes (tests/support/vnscene.h) on two 480 x 272
// Index8 frame buffers (the global palette), shown through the palette over black,
// built with the Index8 pixel driver: native bitmaps in the driver's format,
// Index8 and Alpha8, the only formats this build reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "Index8SceneBadge.h"
#include "Index8SceneBricks.h"
#include "Index8SceneGlow.h"
#include "Index8ScenePennant.h"
#include "Index8ScenePhoto.h"
#include "gfxdisplay.h"
#include "support/onebyte_scene.h"
#include "support/vnscene_selfdraw.h"
#include "support/vntest.h"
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

// Copies and tiles of a picture into itself.
VN_SELF_DRAWING_TESTS(Scene)

// Bilinear sampling has no meaning on palette indices and the driver's
// filtered warps draw nothing: a warp asked with filtering is drawn with the
// nearest-sampling worker instead. Each kind (scaling, affine, perspective)
// from each source format this build reads, overwriting, blended and
// tinted, filtered on the left half of the screen and unfiltered 240 pixels
// to the right, over one flat colour: both halves alike, and drawn.
TEST_F(Scene, FilteredWarpsDrawAsTheNearestSamplingOnes) {
  using vnscene::Rgba;
  VnBitmap* screen = Begin();
  ASSERT_NE(screen, nullptr);
  const VnRect all = {0, 0, vnscene::kWidth, vnscene::kHeight};
  const VnColor ground = Rgba(40, 60, 90);
  VnFillRectangle(screen, 0, all, all, ground, ground, ground, ground, 0);
  struct Case {
    const char* Name;
    VnBitmap* Source;
    float Corners[12];
    VnColor Color;
    bool Blend;
  };
  const VnColor white = Rgba(255, 255, 255);
  const Case cases[] = {
      {"scaled photo", bitmaps_.Photo, {8, 8, 1, 104, 8, 1, 104, 80, 1, 8, 80, 1}, white, false},
      {"scaled glow, tinted", bitmaps_.Glow, {120, 8, 1, 184, 8, 1, 184, 56, 1, 120, 56, 1},
       Rgba(255, 200, 60), true},
      {"rotated photo", bitmaps_.Photo, {24.3f, 103.2f, 1, 79.7f, 135.2f, 1, 55.7f, 176.8f, 1, 0.3f, 144.8f, 1},
       white, false},
      {"rotated badge, blended", bitmaps_.Badge,
       {117.2f, 103.2f, 1, 158.8f, 79.2f, 1, 182.8f, 120.8f, 1, 141.2f, 144.8f, 1}, white, true},
      {"sheared pennant", bitmaps_.Pennant, {120, 150, 1, 200, 160, 1, 200, 208, 1, 120, 198, 1}, white, true},
      {"receding photo", bitmaps_.Photo, {40, 190, 2, 140, 190, 2, 180, 264, 1, 0, 264, 1}, white, false},
      {"leaning glow, translucent", bitmaps_.Glow, {160, 214, 1.5f, 220, 214, 1.5f, 236, 264, 1, 150, 264, 1},
       Rgba(80, 200, 255, 160), true},
  };
  for (const Case& c : cases) {
    float shifted[12];
    for (int i = 0; i < 12; i++) shifted[i] = c.Corners[i] + (i % 3 == 0 ? 240.0f : 0.0f);
    const VnRect source = {0, 0, c.Source->FrameSize.X, c.Source->FrameSize.Y};
    for (int filter = 1; filter >= 0; filter--) {
      const float* k = filter ? c.Corners : shifted;
      VnWarpBitmap(screen, c.Source, 0, 0, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9], k[10],
                   k[11], all, source, c.Color, c.Color, c.Color, c.Color, c.Blend, filter);
    }
  }
  VnEndUpdate(viewport_, all);
  EXPECT_EQ(vntest::TakeConsole(), "");
  const uint8_t* shown = static_cast<const uint8_t*>(viewport_->DisplayViewport->Front->Pixel);
  const uint8_t flat = shown[(vnscene::kHeight - 1) * vnscene::kWidth + 239];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    int drawn = 0, differ = 0;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 12; i += 3) {
      minX = std::min(minX, c.Corners[i]);
      maxX = std::max(maxX, c.Corners[i]);
      minY = std::min(minY, c.Corners[i + 1]);
      maxY = std::max(maxY, c.Corners[i + 1]);
    }
    for (int y = std::max(0, (int)minY); y < std::min(vnscene::kHeight, (int)maxY + 1); y++)
      for (int x = std::max(0, (int)minX); x < std::min(240, (int)maxX + 1); x++) {
        const uint8_t left = shown[y * vnscene::kWidth + x], right = shown[y * vnscene::kWidth + x + 240];
        drawn += left != flat;
        differ += left != right;
      }
    EXPECT_GT(drawn, 100) << "the filtered warp is drawn";
    EXPECT_EQ(differ, 0) << "as the unfiltered one";
  }
}
