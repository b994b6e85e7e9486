// Scenes of the whole engine: started with the firmware's configuration, a
// viewport on two 480 x 272 RGB565 frame buffers opened as the main loop
// opens it, one update drawn with the basic drawing operations and bitmaps
// of every resource format, ended, and the buffer now shown compared with a
// golden image.
//
// With VN_SCENE_PNG_DIR set in the environment each scene is also written
// there as <name>.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SceneBadge.h"
#include "SceneBricks.h"
#include "SceneGlow.h"
#include "ScenePennant.h"
#include "ScenePhoto.h"
#include "gfxdisplay.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "vngfx.h"

namespace {

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 272;

uint16_t gFrameBuffers[2][kWidth * kHeight];

VnColor Rgba(uint8_t aRed, uint8_t aGreen, uint8_t aBlue, uint8_t aAlpha = 255) {
  return VnColor{aRed, aGreen, aBlue, aAlpha};
}

const VnColor kWhite = {255, 255, 255, 255};
const VnRect kScreen = {0, 0, kWidth, kHeight};

VnRect Box(int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight) {
  return VnRect{aX, aY, aX + aWidth, aY + aHeight};
}

class Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The board's heap is the SDRAM behind the two frame buffers.
    vntest::InitHeap(0x800000 - 0x7F800);
    vntest::ClearConsole();
    saved_[0] = VnMaxSurfaceCacheSize;
    saved_[1] = VnMaxGlyphSurfaceWidth;
    saved_[2] = VnMaxGlyphSurfaceHeight;
    saved_[3] = VnLazyLoadBitmapsIfAnimatedOnly;
    saved_[4] = VnDiscardBitmapsIfAnimatedOnly;
    saved_[5] = VnPreserveFramebufferContent;
    // The main loop's configuration.
    VnMaxSurfaceCacheSize = 0x400000;
    VnMaxGlyphSurfaceWidth = 256;
    VnMaxGlyphSurfaceHeight = 256;
    VnLazyLoadBitmapsIfAnimatedOnly = 1;
    VnDiscardBitmapsIfAnimatedOnly = 1;
    resources_ = VnResourcesMemory;
    ASSERT_EQ(VnInitGraphicsEngine(0), 1);
    // Stale content that every scene must cover.
    for (auto& buffer : gFrameBuffers)
      for (uint16_t& pixel : buffer) pixel = 0xF81F;
    viewport_ = VnInitViewport(VnPoint{kWidth, kHeight}, VnRect{0, 0, kWidth, kHeight}, 0, 255,
                               gFrameBuffers[0], gFrameBuffers[1], nullptr, nullptr);
    ASSERT_NE(viewport_, nullptr);
    badge_ = VnLoadBitmap(&SceneBadge_Descriptor);
    photo_ = VnLoadBitmap(&ScenePhoto_Descriptor);
    bricks_ = VnLoadBitmap(&SceneBricks_Descriptor);
    pennant_ = VnLoadBitmap(&ScenePennant_Descriptor);
    glow_ = VnLoadBitmap(&SceneGlow_Descriptor);
    ASSERT_TRUE(badge_ && photo_ && bricks_ && pennant_ && glow_);
    EXPECT_EQ(vntest::TakeConsole(), "");
  }

  void TearDown() override {
    for (VnBitmap* bitmap : {badge_, photo_, bricks_, pennant_, glow_})
      if (bitmap) VnFreeBitmap(bitmap);
    VnDoneViewport(viewport_);
    VnDoneGraphicsEngine();
    VnReleaseDecompressBuffers();  // kept by the decoder between resources
    EXPECT_EQ(VnResourcesMemory, resources_);
    EXPECT_EQ(vntest::TakeConsole(), "");
    VnMaxSurfaceCacheSize = saved_[0];
    VnMaxGlyphSurfaceWidth = saved_[1];
    VnMaxGlyphSurfaceHeight = saved_[2];
    VnLazyLoadBitmapsIfAnimatedOnly = saved_[3];
    VnDiscardBitmapsIfAnimatedOnly = saved_[4];
    VnPreserveFramebufferContent = saved_[5];
  }

  // Begins an update of the whole screen: the bitmap over the back buffer.
  VnBitmap* Begin() {
    VnBitmap* screen = VnBeginUpdate(viewport_);
    EXPECT_NE(screen, nullptr);
    return screen;
  }

  // Ends the update of the whole screen and compares what is shown now.
  void EndAndCompare(const char* aName) {
    const GfxSurface* back = viewport_->DisplayViewport->Back;
    VnEndUpdate(viewport_, kScreen);
    EXPECT_EQ(vntest::TakeConsole(), "");
    const GfxSurface* front = viewport_->DisplayViewport->Front;
    ASSERT_EQ(front, back) << "the drawn buffer is shown";
    const uint16_t* pixels = static_cast<const uint16_t*>(front->Pixel);
    vntest::ExpectGolden(aName, pixels, kWidth, kHeight, kWidth);
    if (const char* dir = std::getenv("VN_SCENE_PNG_DIR")) {
      std::string error;
      EXPECT_TRUE(vntest::WritePng(std::string(dir) + "/" + aName + ".png",
                                   vntest::FromRgb565(pixels, kWidth, kHeight, kWidth), &error))
          << error;
    }
  }

  // A dark four-corner gradient over the whole screen.
  static void Background(VnBitmap* aScreen) {
    VnFillRectangle(aScreen, 0, kScreen, kScreen, Rgba(24, 32, 64), Rgba(64, 24, 72), Rgba(24, 64, 64),
                    Rgba(8, 8, 24), 0);
  }

  static void Fill(VnBitmap* aDst, VnRect aRect, VnColor aColor, bool aBlend = false) {
    VnFillRectangle(aDst, 0, kScreen, aRect, aColor, aColor, aColor, aColor, aBlend);
  }

  static void Copy(VnBitmap* aDst, VnBitmap* aSrc, int32_t aX, int32_t aY, VnColor aColor = kWhite,
                   bool aBlend = true) {
    VnRect rect = Box(aX, aY, aSrc->FrameSize.X, aSrc->FrameSize.Y);
    VnCopyBitmap(aDst, aSrc, 0, 0, kScreen, rect, VnPoint{0, 0}, aColor, aColor, aColor, aColor, aBlend);
  }

  static void Tile(VnBitmap* aDst, VnBitmap* aSrc, VnRect aRect, VnPoint aOrigin, VnColor aColor = kWhite,
                   bool aBlend = true) {
    VnRect source = Box(0, 0, aSrc->FrameSize.X, aSrc->FrameSize.Y);
    VnTileBitmap(aDst, aSrc, 0, 0, kScreen, aRect, source, aOrigin, aColor, aColor, aColor, aColor, aBlend);
  }

  // Warps the whole source frame onto the quadrilateral (top-left, top-right,
  // bottom-right, bottom-left), each corner x, y, w.
  static void Warp(VnBitmap* aDst, VnBitmap* aSrc, const float aCorners[12], bool aFilter,
                   VnColor aColor = kWhite, bool aBlend = true) {
    const float* c = aCorners;
    VnRect source = Box(0, 0, aSrc->FrameSize.X, aSrc->FrameSize.Y);
    VnWarpBitmap(aDst, aSrc, 0, 0, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10],
                 c[11], kScreen, source, aColor, aColor, aColor, aColor, aBlend, aFilter);
  }

  // Filters the source drawn at (x, y) with its blur spreading around it:
  // blur radius, tint mode and factor, opacity; a mask placed at aMaskAt
  // within the source.
  static void Filter(VnBitmap* aDst, VnBitmap* aSrc, int32_t aX, int32_t aY, int32_t aRadius,
                     int32_t aTintMode, float aFactor, VnColor aTint, int32_t aOpacity, bool aBlend,
                     VnBitmap* aMask = nullptr, VnPoint aMaskAt = VnPoint{0, 0}, bool aOutside = false) {
    VnRect rect = Box(aX - aRadius, aY - aRadius, aSrc->FrameSize.X + 2 * aRadius,
                      aSrc->FrameSize.Y + 2 * aRadius);
    VnPoint maskPos = {-aMaskAt.X - aRadius, -aMaskAt.Y - aRadius};
    VnFilterBitmap(aDst, aSrc, aMask, 0, aFactor, kScreen, rect, VnPoint{-aRadius, -aRadius}, maskPos,
                   aOutside, 0, aRadius, 0, aTintMode, aTint, aOpacity, aBlend);
  }

  VnViewport* viewport_ = nullptr;
  VnBitmap* badge_ = nullptr;
  VnBitmap* photo_ = nullptr;
  VnBitmap* bricks_ = nullptr;
  VnBitmap* pennant_ = nullptr;
  VnBitmap* glow_ = nullptr;
  int32_t resources_ = 0;
  int32_t saved_[6] = {};
};

}  // namespace

TEST_F(Scene, ResourceBitmapsOfEveryFormat) {
  EXPECT_EQ(badge_->Format, VnSurfaceFormatNative);
  EXPECT_EQ(photo_->Format, VnSurfaceFormatNative);
  EXPECT_EQ(bricks_->Format, VnSurfaceFormatRGB565);
  EXPECT_EQ(pennant_->Format, VnSurfaceFormatIndex8);
  EXPECT_EQ(glow_->Format, VnSurfaceFormatAlpha8);
  EXPECT_EQ(badge_->FrameSize.X, 48);
  EXPECT_EQ(photo_->FrameSize.Y, 48);
  // Not animated: loaded at once although lazy loading is on for animated
  // bitmaps.
  for (VnBitmap* bitmap : {badge_, photo_, bricks_, pennant_, glow_})
    EXPECT_NE(bitmap->Frames[0].Surface, nullptr);
}

// Solid, blended and gradient fills, borders and lines.
TEST_F(Scene, FillsBordersAndLines) {
  VnBitmap* screen = Begin();
  ASSERT_NE(screen, nullptr);
  Background(screen);

  // A row of solid swatches.
  const VnColor swatches[] = {Rgba(230, 40, 40), Rgba(40, 200, 60), Rgba(40, 80, 230), Rgba(250, 210, 40),
                              Rgba(255, 255, 255), Rgba(128, 128, 128), Rgba(0, 0, 0)};
  for (int i = 0; i < 7; i++) Fill(screen, Box(12 + i * 40, 12, 32, 24), swatches[i]);

  // Three translucent squares overlapping.
  Fill(screen, Box(20, 52, 70, 70), Rgba(255, 40, 40, 150), true);
  Fill(screen, Box(60, 52, 70, 70), Rgba(40, 255, 40, 150), true);
  Fill(screen, Box(40, 92, 70, 70), Rgba(40, 80, 255, 150), true);

  // Gradients: horizontal, vertical, four corners, fading to transparency.
  VnFillRectangle(screen, 0, kScreen, Box(160, 52, 140, 24), Rgba(255, 0, 0), Rgba(0, 0, 255),
                  Rgba(0, 0, 255), Rgba(255, 0, 0), 0);
  VnFillRectangle(screen, 0, kScreen, Box(160, 82, 140, 24), Rgba(255, 255, 0), Rgba(255, 255, 0),
                  Rgba(0, 160, 0), Rgba(0, 160, 0), 0);
  VnFillRectangle(screen, 0, kScreen, Box(160, 112, 140, 50), Rgba(255, 0, 0), Rgba(0, 255, 0),
                  Rgba(0, 0, 255), Rgba(255, 255, 255), 0);
  VnFillRectangle(screen, 0, kScreen, Box(310, 12, 160, 150), Rgba(255, 255, 255, 255),
                  Rgba(255, 255, 255, 0), Rgba(255, 128, 0, 0), Rgba(255, 128, 0, 255), 1);
  // A fill clipped by the screen's edge.
  Fill(screen, Box(440, 240, 80, 80), Rgba(0, 200, 200, 200), true);

  // Borders: thin solid, gradient, translucent, and one so thick it is a fill.
  VnDrawBorder(screen, 0, kScreen, Box(12, 176, 100, 80), 2, kWhite, kWhite, kWhite, kWhite, 0);
  VnDrawBorder(screen, 0, kScreen, Box(124, 176, 100, 80), 6, Rgba(255, 0, 0), Rgba(255, 255, 0),
               Rgba(0, 255, 0), Rgba(0, 0, 255), 0);
  VnDrawBorder(screen, 0, kScreen, Box(236, 176, 100, 80), 12, Rgba(255, 255, 255, 96), Rgba(255, 255, 255, 96),
               Rgba(255, 255, 255, 96), Rgba(255, 255, 255, 96), 1);
  VnDrawBorder(screen, 0, kScreen, Box(150, 200, 48, 32), 20, Rgba(250, 160, 0), Rgba(250, 160, 0),
               Rgba(250, 160, 0), Rgba(250, 160, 0), 0);
  // A clipped border.
  VnDrawBorder(screen, 0, Box(236, 176, 50, 40), Box(250, 190, 60, 50), 4, Rgba(0, 255, 255),
               Rgba(0, 255, 255), Rgba(0, 255, 255), Rgba(0, 255, 255), 0);

  // Lines: a fan with gradient colours, translucent lines, axis-parallel ones.
  const VnPoint centre = {410, 210};
  const VnPoint ends[] = {{470, 210}, {466, 232}, {452, 252}, {432, 264}, {410, 268}, {388, 264},
                          {368, 252}, {354, 232}, {350, 210}, {354, 188}, {368, 168}, {388, 156},
                          {410, 152}, {432, 156}, {452, 168}, {466, 188}};
  for (const VnPoint& end : ends) VnDrawLine(screen, 0, kScreen, centre, end, kWhite, Rgba(255, 60, 0), 0);
  for (int i = 0; i < 8; i++)
    VnDrawLine(screen, 0, kScreen, VnPoint{20 + i * 12, 52}, VnPoint{100 + i * 6, 162}, Rgba(255, 255, 255, 120),
               Rgba(255, 255, 255, 120), 1);
  VnDrawLine(screen, 0, kScreen, VnPoint{12, 44}, VnPoint{300, 44}, Rgba(255, 255, 0), Rgba(0, 255, 255), 0);
  VnDrawLine(screen, 0, kScreen, VnPoint{304, 12}, VnPoint{304, 162}, Rgba(255, 0, 255), Rgba(255, 0, 255), 0);
  EndAndCompare("scene_fills");
}

// Copies and tiles of bitmaps of every format, with colours and opacity.
TEST_F(Scene, CopiesAndTiles) {
  VnBitmap* screen = Begin();
  ASSERT_NE(screen, nullptr);
  Background(screen);

  // Tiles: the brick wall (RGB565) as a floor, the glow (Alpha8) in colour,
  // the pennant (Index8) and the badge (native) as wallpapers.
  Tile(screen, bricks_, VnRect{0, 200, kWidth, kHeight}, VnPoint{-5, 0}, kWhite, false);
  VnTileBitmap(screen, glow_, 0, 0, kScreen, VnRect{0, 0, 192, 96}, Box(0, 0, 32, 32), VnPoint{0, 0},
               Rgba(255, 80, 80), Rgba(80, 255, 80), Rgba(80, 80, 255), Rgba(255, 255, 80), 1);
  Tile(screen, pennant_, VnRect{200, 0, 480, 48}, VnPoint{-10, 0});
  Tile(screen, badge_, VnRect{200, 52, 480, 100}, VnPoint{-24, 0}, Rgba(255, 255, 255, 128));

  // Copies: native with alpha, opaque and with an opacity gradient.
  Copy(screen, badge_, 12, 110);
  Copy(screen, badge_, 68, 110, Rgba(255, 255, 255, 100));
  VnCopyBitmap(screen, badge_, 0, 0, kScreen, Box(124, 110, 48, 48), VnPoint{0, 0}, Rgba(255, 255, 255, 255),
               Rgba(255, 255, 255, 0), Rgba(255, 255, 255, 0), Rgba(255, 255, 255, 255), 1);
  Copy(screen, photo_, 180, 110, kWhite, false);
  // RGB565: overwrite and translucent.
  Copy(screen, bricks_, 252, 110, kWhite, false);
  Copy(screen, bricks_, 252, 130, Rgba(255, 255, 255, 128));
  // Index8 with transparency.
  Copy(screen, pennant_, 292, 110);
  Copy(screen, pennant_, 292, 136, Rgba(255, 255, 255, 160));
  // Alpha8 in four colours.
  VnCopyBitmap(screen, glow_, 0, 0, kScreen, Box(340, 110, 32, 32), VnPoint{0, 0}, Rgba(255, 0, 0),
               Rgba(255, 255, 0), Rgba(0, 255, 0), Rgba(0, 128, 255), 1);
  Copy(screen, glow_, 380, 110, Rgba(255, 255, 255, 200));
  // A part of the source, and copies clipped by the screen's edges.
  VnCopyBitmap(screen, photo_, 0, 0, kScreen, Box(420, 110, 32, 24), VnPoint{32, 0}, kWhite, kWhite, kWhite,
               kWhite, 0);
  Copy(screen, badge_, -24, 164);
  Copy(screen, badge_, 456, 164);
  Copy(screen, photo_, 200, 250, kWhite, false);
  EndAndCompare("scene_copies");
}

// Affine, perspective and scaling warps of bitmaps of every format.
TEST_F(Scene, Warps) {
  VnBitmap* screen = Begin();
  ASSERT_NE(screen, nullptr);
  Background(screen);

  // Scaling (whole pixels: kind 6) two and three times.
  const float scaled[12] = {10, 10, 1, 138, 10, 1, 138, 106, 1, 10, 106, 1};
  Warp(screen, photo_, scaled, false, kWhite, false);
  const float scaledFiltered[12] = {148, 10, 1, 212, 10, 1, 212, 58, 1, 148, 58, 1};
  Warp(screen, glow_, scaledFiltered, true, Rgba(255, 200, 60));
  // Rotated by 30 degrees about (300, 70), filtered and not (corners of the
  // 64 x 48 photo: cos 30 = 0.8660254, sin 30 = 0.5).
  const float rotated[12] = {284.287f, 33.215f, 1, 339.713f, 65.215f, 1,
                             315.713f, 106.785f, 1, 260.287f, 74.785f, 1};
  Warp(screen, photo_, rotated, true, kWhite, false);
  const float rotatedPlain[12] = {394.287f, 33.215f, 1, 449.713f, 65.215f, 1,
                                  425.713f, 106.785f, 1, 370.287f, 74.785f, 1};
  Warp(screen, photo_, rotatedPlain, false, kWhite, false);
  // The badge rotated the other way, blended; the pennant (Index8) and the
  // bricks (RGB565) sheared.
  const float badgeTurned[12] = {397.215f, 143.215f, 1, 438.785f, 119.215f, 1,
                                 462.785f, 160.785f, 1, 421.215f, 184.785f, 1};
  Warp(screen, badge_, badgeTurned, true);
  const float pennantSheared[12] = {300, 120, 1, 380, 130, 1, 380, 178, 1, 300, 168, 1};
  Warp(screen, pennant_, pennantSheared, true);
  const float bricksSheared[12] = {20, 120, 1, 116, 120, 1, 136, 168, 1, 40, 168, 1};
  Warp(screen, bricks_, bricksSheared, false, kWhite, false);

  // Perspective: the photo as a floor receding to the top (farther corners
  // weigh more), filtered and not; the glow and the badge leaning back.
  const float floor[12] = {180, 190, 2, 300, 190, 2, 360, 264, 1, 120, 264, 1};
  Warp(screen, photo_, floor, true, kWhite, false);
  const float floorPlain[12] = {10, 190, 2, 90, 190, 2, 110, 264, 1, -10, 264, 1};
  Warp(screen, bricks_, floorPlain, false, kWhite, false);
  const float leaning[12] = {160, 120, 1.5f, 260, 120, 1.5f, 280, 180, 1, 140, 180, 1};
  Warp(screen, glow_, leaning, true, Rgba(80, 200, 255));
  const float door[12] = {380, 190, 1, 440, 200, 1.6f, 440, 250, 1.6f, 380, 264, 1};
  Warp(screen, badge_, door, true, Rgba(255, 255, 255, 200));
  EndAndCompare("scene_warps");
}

// Blur and tint of a photo and a badge, with and without a mask.
TEST_F(Scene, FiltersBlurAndTint) {
  VnBitmap* screen = Begin();
  ASSERT_NE(screen, nullptr);
  Background(screen);

  // The photo: as it is, blurred, tinted by luminance (sepia), tinted by
  // opacity (red, half), blurred and tinted, translucent.
  Copy(screen, photo_, 12, 12, kWhite, false);
  Filter(screen, photo_, 92, 12, 3, 0, 0.0f, kWhite, 255, true);
  Filter(screen, photo_, 172, 12, 0, VN_TINT_BY_LUMINANCE, 1.0f, Rgba(240, 200, 140), 255, false);
  Filter(screen, photo_, 252, 12, 0, VN_TINT_BY_OPACITY, 0.5f, Rgba(255, 0, 0), 255, false);
  Filter(screen, photo_, 332, 12, 2, VN_TINT_BY_LUMINANCE, 0.7f, Rgba(80, 160, 255), 255, true);
  Filter(screen, photo_, 412, 12, 1, 0, 0.0f, kWhite, 160, true);

  // Drop shadows: the badge blurred in black below itself.
  for (int i = 0; i < 4; i++) {
    const int32_t x = 20 + i * 90;
    const int32_t radius = 1 + i * 2;
    Filter(screen, badge_, x + 4, 110 + 5, radius, VN_TINT_BY_OPACITY, 1.0f, Rgba(0, 0, 0), 200, true);
    Copy(screen, badge_, x, 110);
  }

  // The glow as a mask over the photo: a spotlight, and its inverse.
  Filter(screen, photo_, 40, 190, 0, 0, 0.0f, kWhite, 255, true, glow_, VnPoint{16, 8});
  Filter(screen, photo_, 140, 190, 0, 0, 0.0f, kWhite, 255, true, glow_, VnPoint{16, 8}, true);
  // Mask and blur together, tinted.
  Filter(screen, photo_, 240, 190, 2, VN_TINT_BY_LUMINANCE, 1.0f, Rgba(255, 220, 120), 255, true, glow_,
         VnPoint{16, 8});
  // An opacity of 0 with blending draws nothing.
  Filter(screen, photo_, 340, 190, 0, 0, 0.0f, kWhite, 0, true);
  EndAndCompare("scene_filters");
}

// An off-screen native bitmap composed with the operations and then drawn
// to the screen like a resource, in the second of two updates.
TEST_F(Scene, OffScreenCompositionInTheSecondUpdate) {
  // The first update: the screen in one colour; the other buffer is drawn
  // next.
  VnBitmap* screen = Begin();
  ASSERT_NE(screen, nullptr);
  Fill(screen, kScreen, Rgba(200, 0, 0));
  VnEndUpdate(viewport_, kScreen);
  EXPECT_EQ(viewport_->DisplayViewport->Front->Pixel, gFrameBuffers[1]);

  VnBitmap* card = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{120, 80}, 0, 1);
  ASSERT_NE(card, nullptr);
  const VnRect all = {0, 0, 120, 80};
  VnFillRectangle(card, 0, all, all, Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 0), 0);
  VnFillRectangle(card, 0, all, Box(4, 4, 112, 72), Rgba(255, 255, 255, 230), Rgba(220, 235, 255, 230),
                  Rgba(180, 200, 240, 230), Rgba(240, 240, 255, 230), 0);
  VnDrawBorder(card, 0, all, Box(4, 4, 112, 72), 2, Rgba(40, 60, 120), Rgba(40, 60, 120), Rgba(40, 60, 120),
               Rgba(40, 60, 120), 0);
  VnCopyBitmap(card, badge_, 0, 0, all, Box(10, 16, 48, 48), VnPoint{0, 0}, kWhite, kWhite, kWhite, kWhite, 1);
  VnCopyBitmap(card, pennant_, 0, 0, all, Box(66, 14, 40, 24), VnPoint{0, 0}, kWhite, kWhite, kWhite, kWhite, 1);
  VnCopyBitmap(card, glow_, 0, 0, all, Box(70, 40, 32, 32), VnPoint{0, 0}, Rgba(255, 120, 0), Rgba(255, 120, 0),
               Rgba(255, 120, 0), Rgba(255, 120, 0), 1);
  VnDrawLine(card, 0, all, VnPoint{62, 60}, VnPoint{110, 60}, Rgba(40, 60, 120), Rgba(40, 60, 120), 0);

  screen = Begin();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(static_cast<GfxSurface*>(viewport_->Surface.Handle)->Pixel, gFrameBuffers[0]);
  Background(screen);
  Tile(screen, bricks_, VnRect{0, 0, kWidth, 40}, VnPoint{0, 0}, kWhite, false);
  // The card: copied, translucent, shadowed, warped in perspective, tiled.
  Filter(screen, card, 16 + 5, 56 + 6, 4, VN_TINT_BY_OPACITY, 1.0f, Rgba(0, 0, 0), 180, true);
  Copy(screen, card, 16, 56);
  Copy(screen, card, 150, 56, Rgba(255, 255, 255, 128));
  const float tilted[12] = {290, 60, 1.4f, 400, 50, 1, 400, 150, 1, 290, 136, 1.4f};
  Warp(screen, card, tilted, true);
  const float turned[12] = {32.995f, 183.349f, 1, 150.372f, 158.399f, 1,
                            167.005f, 236.651f, 1, 49.628f, 261.601f, 1};
  Warp(screen, card, turned, true);
  Tile(screen, card, VnRect{200, 160, 470, 262}, VnPoint{30, 10}, Rgba(255, 255, 255, 200));
  EndAndCompare("scene_composition");
  EXPECT_EQ(viewport_->DisplayViewport->Front->Pixel, gFrameBuffers[0]);
  VnFreeBitmap(card);
}
