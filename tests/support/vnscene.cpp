#include "support/vnscene.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfxdisplay.h"
#include "support/vntest.h"
#include "vnstandin.h"
#include "vngfx_core.h"

// The board's two display calls the display adaptation makes: the scenes
// read the shown buffer themselves. Weak, so that a test binary may record
// them.
void VnBspDisplayWaitForCompletion(void);
void VnBspDisplayCommitBuffer(void* aAddress);
__attribute__((weak)) void VnBspDisplayWaitForCompletion(void) {}
__attribute__((weak)) void VnBspDisplayCommitBuffer(void*) {}

namespace vnscene {

namespace {

const VnColor kWhite = {255, 255, 255, 255};
const VnRect kScreen = {0, 0, kWidth, kHeight};

// A dark four-corner gradient over the whole screen.
void Background(VnBitmap* aScreen) {
  VnFillRectangle(aScreen, 0, kScreen, kScreen, Rgba(24, 32, 64), Rgba(64, 24, 72), Rgba(24, 64, 64),
                  Rgba(8, 8, 24), 0);
}

void Fill(VnBitmap* aDst, VnRect aRect, VnColor aColor, bool aBlend = false) {
  VnFillRectangle(aDst, 0, kScreen, aRect, aColor, aColor, aColor, aColor, aBlend);
}

void Copy(VnBitmap* aDst, VnBitmap* aSrc, int32_t aX, int32_t aY, VnColor aColor = kWhite,
          bool aBlend = true) {
  VnRect rect = Box(aX, aY, aSrc->FrameSize.X, aSrc->FrameSize.Y);
  VnCopyBitmap(aDst, aSrc, 0, 0, kScreen, rect, VnPoint{0, 0}, aColor, aColor, aColor, aColor, aBlend);
}

void Tile(VnBitmap* aDst, VnBitmap* aSrc, VnRect aRect, VnPoint aOrigin, VnColor aColor = kWhite,
          bool aBlend = true) {
  VnRect source = Box(0, 0, aSrc->FrameSize.X, aSrc->FrameSize.Y);
  VnTileBitmap(aDst, aSrc, 0, 0, kScreen, aRect, source, aOrigin, aColor, aColor, aColor, aColor, aBlend);
}

// Warps the whole source frame onto the quadrilateral (top-left, top-right,
// bottom-right, bottom-left), each corner x, y, w.
void Warp(VnBitmap* aDst, VnBitmap* aSrc, const float aCorners[12], bool aFilter,
          VnColor aColor = kWhite, bool aBlend = true) {
  const float* c = aCorners;
  VnRect source = Box(0, 0, aSrc->FrameSize.X, aSrc->FrameSize.Y);
  VnWarpBitmap(aDst, aSrc, 0, 0, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10],
               c[11], kScreen, source, aColor, aColor, aColor, aColor, aBlend, aFilter);
}

// Filters the source drawn at (x, y) with its blur spreading around it:
// blur radius, tint mode and factor, opacity; a mask placed at aMaskAt
// within the source.
void Filter(VnBitmap* aDst, VnBitmap* aSrc, int32_t aX, int32_t aY, int32_t aRadius,
            int32_t aTintMode, float aFactor, VnColor aTint, int32_t aOpacity, bool aBlend,
            VnBitmap* aMask = nullptr, VnPoint aMaskAt = VnPoint{0, 0}, bool aOutside = false) {
  VnRect rect = Box(aX - aRadius, aY - aRadius, aSrc->FrameSize.X + 2 * aRadius,
                    aSrc->FrameSize.Y + 2 * aRadius);
  VnPoint maskPos = {-aMaskAt.X - aRadius, -aMaskAt.Y - aRadius};
  VnFilterBitmap(aDst, aSrc, aMask, 0, aFactor, kScreen, rect, VnPoint{-aRadius, -aRadius}, maskPos,
                 aOutside, 0, aRadius, 0, aTintMode, aTint, aOpacity, aBlend);
}

}  // namespace

namespace {

// One-byte pixels through a palette as the panel shows them (the LCD
// model's conversion), as an opaque RGBA image.
vntest::RgbaImage Shown(const uint8_t* aPixels, int32_t aWidth, int32_t aHeight, const uint32_t* aPalette) {
  const size_t count = static_cast<size_t>(aWidth) * static_cast<size_t>(aHeight);
  std::vector<uint8_t> rgb(count * 3);
  standin::OneByteToRgb(aPixels, count, aPalette, rgb.data());
  vntest::RgbaImage image;
  image.Width = aWidth;
  image.Height = aHeight;
  image.Pixels.reserve(count * 4);
  for (size_t i = 0; i < count; i++) image.Pixels.insert(image.Pixels.end(), {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255});
  return image;
}

}  // namespace

vntest::RgbaImage FromLumA44(const uint8_t* aPixels, int32_t aWidth, int32_t aHeight) {
  return Shown(aPixels, aWidth, aHeight, standin::LumA44Palette());
}

vntest::RgbaImage FromIndex8(const uint8_t* aPixels, int32_t aWidth, int32_t aHeight, const uint32_t* aPalette) {
  return Shown(aPixels, aWidth, aHeight, aPalette);
}

void SceneTest::SetUp() {
  buffers_ = FrameBuffers();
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
  for (void* buffer : buffers_.Buffers)
    for (int32_t i = 0; i < buffers_.BufferBytes; i += buffers_.BytesPerPixel)
      std::memcpy(static_cast<uint8_t*>(buffer) + i, buffers_.StalePixel, buffers_.BytesPerPixel);
  viewport_ = VnInitViewport(VnPoint{kWidth, kHeight}, VnRect{0, 0, kWidth, kHeight}, 0, 255,
                             buffers_.Buffers[0], buffers_.Buffers[1], nullptr, nullptr);
  ASSERT_NE(viewport_, nullptr);
  VnBitmap** bitmaps[5] = {&bitmaps_.Badge, &bitmaps_.Photo, &bitmaps_.Bricks, &bitmaps_.Pennant,
                           &bitmaps_.Glow};
  for (int i = 0; i < 5; i++) {
    *bitmaps[i] = VnLoadBitmap(buffers_.Resources[i]);
    ASSERT_NE(*bitmaps[i], nullptr) << "bitmap " << i;
  }
  font_ = VnLoadFont(buffers_.Font);
  ASSERT_NE(font_, nullptr);
  EXPECT_EQ(vntest::TakeConsole(), "");
}

void SceneTest::TearDown() {
  for (VnBitmap* bitmap : {bitmaps_.Badge, bitmaps_.Photo, bitmaps_.Bricks, bitmaps_.Pennant, bitmaps_.Glow})
    if (bitmap) VnFreeBitmap(bitmap);
  if (font_) VnFreeFont(font_);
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

VnBitmap* SceneTest::Begin() {
  VnBitmap* screen = VnBeginUpdate(viewport_);
  EXPECT_NE(screen, nullptr);
  return screen;
}

void SceneTest::EndAndCompare(const char* aName) {
  const GfxSurface* back = viewport_->DisplayViewport->Back;
  VnEndUpdate(viewport_, kScreen);
  EXPECT_EQ(vntest::TakeConsole(), "");
  const GfxSurface* front = viewport_->DisplayViewport->Front;
  ASSERT_EQ(front, back) << "the drawn buffer is shown";
  const vntest::RgbaImage image = buffers_.ToRgb(front->Pixel);
  vntest::ExpectGolden(aName, image);
  if (const char* dir = std::getenv("VN_SCENE_PNG_DIR")) {
    std::string error;
    EXPECT_TRUE(vntest::WritePng(std::string(dir) + "/" + aName + ".png", image, &error)) << error;
  }
}

void FillsBordersAndLines(VnBitmap* aScreen) {
  Background(aScreen);

  // A row of solid swatches.
  const VnColor swatches[] = {Rgba(230, 40, 40), Rgba(40, 200, 60), Rgba(40, 80, 230), Rgba(250, 210, 40),
                              Rgba(255, 255, 255), Rgba(128, 128, 128), Rgba(0, 0, 0)};
  for (int i = 0; i < 7; i++) Fill(aScreen, Box(12 + i * 40, 12, 32, 24), swatches[i]);

  // Three translucent squares overlapping.
  Fill(aScreen, Box(20, 52, 70, 70), Rgba(255, 40, 40, 150), true);
  Fill(aScreen, Box(60, 52, 70, 70), Rgba(40, 255, 40, 150), true);
  Fill(aScreen, Box(40, 92, 70, 70), Rgba(40, 80, 255, 150), true);

  // Gradients: horizontal, vertical, four corners, fading to transparency.
  VnFillRectangle(aScreen, 0, kScreen, Box(160, 52, 140, 24), Rgba(255, 0, 0), Rgba(0, 0, 255),
                  Rgba(0, 0, 255), Rgba(255, 0, 0), 0);
  VnFillRectangle(aScreen, 0, kScreen, Box(160, 82, 140, 24), Rgba(255, 255, 0), Rgba(255, 255, 0),
                  Rgba(0, 160, 0), Rgba(0, 160, 0), 0);
  VnFillRectangle(aScreen, 0, kScreen, Box(160, 112, 140, 50), Rgba(255, 0, 0), Rgba(0, 255, 0),
                  Rgba(0, 0, 255), Rgba(255, 255, 255), 0);
  VnFillRectangle(aScreen, 0, kScreen, Box(310, 12, 160, 150), Rgba(255, 255, 255, 255),
                  Rgba(255, 255, 255, 0), Rgba(255, 128, 0, 0), Rgba(255, 128, 0, 255), 1);
  // A fill clipped by the aScreen's edge.
  Fill(aScreen, Box(440, 240, 80, 80), Rgba(0, 200, 200, 200), true);

  // Borders: thin solid, gradient, translucent, and one so thick it is a fill.
  VnDrawBorder(aScreen, 0, kScreen, Box(12, 176, 100, 80), 2, kWhite, kWhite, kWhite, kWhite, 0);
  VnDrawBorder(aScreen, 0, kScreen, Box(124, 176, 100, 80), 6, Rgba(255, 0, 0), Rgba(255, 255, 0),
               Rgba(0, 255, 0), Rgba(0, 0, 255), 0);
  VnDrawBorder(aScreen, 0, kScreen, Box(236, 176, 100, 80), 12, Rgba(255, 255, 255, 96), Rgba(255, 255, 255, 96),
               Rgba(255, 255, 255, 96), Rgba(255, 255, 255, 96), 1);
  VnDrawBorder(aScreen, 0, kScreen, Box(150, 200, 48, 32), 20, Rgba(250, 160, 0), Rgba(250, 160, 0),
               Rgba(250, 160, 0), Rgba(250, 160, 0), 0);
  // A clipped border.
  VnDrawBorder(aScreen, 0, Box(236, 176, 50, 40), Box(250, 190, 60, 50), 4, Rgba(0, 255, 255),
               Rgba(0, 255, 255), Rgba(0, 255, 255), Rgba(0, 255, 255), 0);

  // Lines: a fan with gradient colours, translucent lines, axis-parallel ones.
  const VnPoint centre = {410, 210};
  const VnPoint ends[] = {{470, 210}, {466, 232}, {452, 252}, {432, 264}, {410, 268}, {388, 264},
                          {368, 252}, {354, 232}, {350, 210}, {354, 188}, {368, 168}, {388, 156},
                          {410, 152}, {432, 156}, {452, 168}, {466, 188}};
  for (const VnPoint& end : ends) VnDrawLine(aScreen, 0, kScreen, centre, end, kWhite, Rgba(255, 60, 0), 0);
  for (int i = 0; i < 8; i++)
    VnDrawLine(aScreen, 0, kScreen, VnPoint{20 + i * 12, 52}, VnPoint{100 + i * 6, 162}, Rgba(255, 255, 255, 120),
               Rgba(255, 255, 255, 120), 1);
  VnDrawLine(aScreen, 0, kScreen, VnPoint{12, 44}, VnPoint{300, 44}, Rgba(255, 255, 0), Rgba(0, 255, 255), 0);
  VnDrawLine(aScreen, 0, kScreen, VnPoint{304, 12}, VnPoint{304, 162}, Rgba(255, 0, 255), Rgba(255, 0, 255), 0);
}

void CopiesAndTiles(VnBitmap* aScreen, const SceneBitmaps& aBitmaps) {
  Background(aScreen);

  // Tiles: the brick wall (RGB565) as a floor, the glow (Alpha8) in colour,
  // the pennant (Index8) and the badge (native) as wallpapers.
  Tile(aScreen, aBitmaps.Bricks, VnRect{0, 200, kWidth, kHeight}, VnPoint{-5, 0}, kWhite, false);
  VnTileBitmap(aScreen, aBitmaps.Glow, 0, 0, kScreen, VnRect{0, 0, 192, 96}, Box(0, 0, 32, 32), VnPoint{0, 0},
               Rgba(255, 80, 80), Rgba(80, 255, 80), Rgba(80, 80, 255), Rgba(255, 255, 80), 1);
  Tile(aScreen, aBitmaps.Pennant, VnRect{200, 0, 480, 48}, VnPoint{-10, 0});
  Tile(aScreen, aBitmaps.Badge, VnRect{200, 52, 480, 100}, VnPoint{-24, 0}, Rgba(255, 255, 255, 128));

  // Copies: native with alpha, opaque and with an opacity gradient.
  Copy(aScreen, aBitmaps.Badge, 12, 110);
  Copy(aScreen, aBitmaps.Badge, 68, 110, Rgba(255, 255, 255, 100));
  VnCopyBitmap(aScreen, aBitmaps.Badge, 0, 0, kScreen, Box(124, 110, 48, 48), VnPoint{0, 0}, Rgba(255, 255, 255, 255),
               Rgba(255, 255, 255, 0), Rgba(255, 255, 255, 0), Rgba(255, 255, 255, 255), 1);
  Copy(aScreen, aBitmaps.Photo, 180, 110, kWhite, false);
  // RGB565: overwrite and translucent.
  Copy(aScreen, aBitmaps.Bricks, 252, 110, kWhite, false);
  Copy(aScreen, aBitmaps.Bricks, 252, 130, Rgba(255, 255, 255, 128));
  // Index8 with transparency.
  Copy(aScreen, aBitmaps.Pennant, 292, 110);
  Copy(aScreen, aBitmaps.Pennant, 292, 136, Rgba(255, 255, 255, 160));
  // Alpha8 in four colours.
  VnCopyBitmap(aScreen, aBitmaps.Glow, 0, 0, kScreen, Box(340, 110, 32, 32), VnPoint{0, 0}, Rgba(255, 0, 0),
               Rgba(255, 255, 0), Rgba(0, 255, 0), Rgba(0, 128, 255), 1);
  Copy(aScreen, aBitmaps.Glow, 380, 110, Rgba(255, 255, 255, 200));
  // A part of the source, and copies clipped by the aScreen's edges.
  VnCopyBitmap(aScreen, aBitmaps.Photo, 0, 0, kScreen, Box(420, 110, 32, 24), VnPoint{32, 0}, kWhite, kWhite, kWhite,
               kWhite, 0);
  Copy(aScreen, aBitmaps.Badge, -24, 164);
  Copy(aScreen, aBitmaps.Badge, 456, 164);
  Copy(aScreen, aBitmaps.Photo, 200, 250, kWhite, false);
}

void Warps(VnBitmap* aScreen, const SceneBitmaps& aBitmaps) {
  Background(aScreen);

  // Scaling (whole pixels: kind 6) two and three times.
  const float scaled[12] = {10, 10, 1, 138, 10, 1, 138, 106, 1, 10, 106, 1};
  Warp(aScreen, aBitmaps.Photo, scaled, false, kWhite, false);
  const float scaledFiltered[12] = {148, 10, 1, 212, 10, 1, 212, 58, 1, 148, 58, 1};
  Warp(aScreen, aBitmaps.Glow, scaledFiltered, true, Rgba(255, 200, 60));
  // Rotated by 30 degrees about (300, 70), filtered and not (corners of the
  // 64 x 48 photo: cos 30 = 0.8660254, sin 30 = 0.5).
  const float rotated[12] = {284.287f, 33.215f, 1, 339.713f, 65.215f, 1,
                             315.713f, 106.785f, 1, 260.287f, 74.785f, 1};
  Warp(aScreen, aBitmaps.Photo, rotated, true, kWhite, false);
  const float rotatedPlain[12] = {394.287f, 33.215f, 1, 449.713f, 65.215f, 1,
                                  425.713f, 106.785f, 1, 370.287f, 74.785f, 1};
  Warp(aScreen, aBitmaps.Photo, rotatedPlain, false, kWhite, false);
  // The badge rotated the other way, blended; the pennant (Index8) and the
  // bricks (RGB565) sheared.
  const float badgeTurned[12] = {397.215f, 143.215f, 1, 438.785f, 119.215f, 1,
                                 462.785f, 160.785f, 1, 421.215f, 184.785f, 1};
  Warp(aScreen, aBitmaps.Badge, badgeTurned, true);
  const float pennantSheared[12] = {300, 120, 1, 380, 130, 1, 380, 178, 1, 300, 168, 1};
  Warp(aScreen, aBitmaps.Pennant, pennantSheared, true);
  const float bricksSheared[12] = {20, 120, 1, 116, 120, 1, 136, 168, 1, 40, 168, 1};
  Warp(aScreen, aBitmaps.Bricks, bricksSheared, false, kWhite, false);

  // Perspective: the photo as a floor receding to the top (farther corners
  // weigh more), filtered and not; the glow and the badge leaning back.
  const float floor[12] = {180, 190, 2, 300, 190, 2, 360, 264, 1, 120, 264, 1};
  Warp(aScreen, aBitmaps.Photo, floor, true, kWhite, false);
  const float floorPlain[12] = {10, 190, 2, 90, 190, 2, 110, 264, 1, -10, 264, 1};
  Warp(aScreen, aBitmaps.Bricks, floorPlain, false, kWhite, false);
  const float leaning[12] = {160, 120, 1.5f, 260, 120, 1.5f, 280, 180, 1, 140, 180, 1};
  Warp(aScreen, aBitmaps.Glow, leaning, true, Rgba(80, 200, 255));
  const float door[12] = {380, 190, 1, 440, 200, 1.6f, 440, 250, 1.6f, 380, 264, 1};
  Warp(aScreen, aBitmaps.Badge, door, true, Rgba(255, 255, 255, 200));
}

void FiltersBlurAndTint(VnBitmap* aScreen, const SceneBitmaps& aBitmaps) {
  Background(aScreen);

  // The photo: as it is, blurred, tinted by luminance (sepia), tinted by
  // opacity (red, half), blurred and tinted, translucent.
  Copy(aScreen, aBitmaps.Photo, 12, 12, kWhite, false);
  Filter(aScreen, aBitmaps.Photo, 92, 12, 3, 0, 0.0f, kWhite, 255, true);
  Filter(aScreen, aBitmaps.Photo, 172, 12, 0, VN_TINT_BY_LUMINANCE, 1.0f, Rgba(240, 200, 140), 255, false);
  Filter(aScreen, aBitmaps.Photo, 252, 12, 0, VN_TINT_BY_OPACITY, 0.5f, Rgba(255, 0, 0), 255, false);
  Filter(aScreen, aBitmaps.Photo, 332, 12, 2, VN_TINT_BY_LUMINANCE, 0.7f, Rgba(80, 160, 255), 255, true);
  Filter(aScreen, aBitmaps.Photo, 412, 12, 1, 0, 0.0f, kWhite, 160, true);

  // Drop shadows: the badge blurred in black below itself.
  for (int i = 0; i < 4; i++) {
    const int32_t x = 20 + i * 90;
    const int32_t radius = 1 + i * 2;
    Filter(aScreen, aBitmaps.Badge, x + 4, 110 + 5, radius, VN_TINT_BY_OPACITY, 1.0f, Rgba(0, 0, 0), 200, true);
    Copy(aScreen, aBitmaps.Badge, x, 110);
  }

  // The glow as a mask over the photo: a spotlight, and its inverse.
  Filter(aScreen, aBitmaps.Photo, 40, 190, 0, 0, 0.0f, kWhite, 255, true, aBitmaps.Glow, VnPoint{16, 8});
  Filter(aScreen, aBitmaps.Photo, 140, 190, 0, 0, 0.0f, kWhite, 255, true, aBitmaps.Glow, VnPoint{16, 8}, true);
  // Mask and blur together, tinted.
  Filter(aScreen, aBitmaps.Photo, 240, 190, 2, VN_TINT_BY_LUMINANCE, 1.0f, Rgba(255, 220, 120), 255, true, aBitmaps.Glow,
         VnPoint{16, 8});
  // An opacity of 0 with blending draws nothing.
  Filter(aScreen, aBitmaps.Photo, 340, 190, 0, 0, 0.0f, kWhite, 0, true);
}

namespace {

void Text(VnBitmap* aDst, VnFont* aFont, const char* aText, VnRect aRect, VnColor aTop, VnColor aBottom,
          int32_t aOrientation = 0, int32_t aJustify = 0, VnRect aClip = kScreen) {
  std::u16string text(aText, aText + std::strlen(aText));
  VnDrawText(aDst, aFont, text.c_str(), -1, 0, aClip, aRect, VnPoint{0, -aFont->Ascent}, aJustify, aOrientation,
             aTop, aTop, aBottom, aBottom, 1);
}

// A five-pointed star of radius aRadius about (aX, aY), drawn in one go (its
// edges cross: the winding rules differ in the middle).
void Star(VnPath* aPath, int32_t aSubPath, float aX, float aY, float aRadius) {
  VnInitSubPath(aPath, aSubPath, 5);
  const float kPoints[5][2] = {{0.0f, -1.0f}, {0.5878f, 0.8090f}, {-0.9511f, -0.3090f}, {0.9511f, -0.3090f},
                               {-0.5878f, 0.8090f}};
  VnBeginSubPath(aPath, aSubPath, aX + kPoints[0][0] * aRadius, aY + kPoints[0][1] * aRadius);
  for (int i = 1; i < 5; i++)
    VnAddSubPathLine(aPath, aSubPath, aX + kPoints[i][0] * aRadius, aY + kPoints[i][1] * aRadius);
  VnCloseSubPath(aPath, aSubPath);
}

uint32_t Style(int32_t aCap, int32_t aJoin) {
  return VN_PATH_START_CAP(aCap) | VN_PATH_END_CAP(aCap) | VN_PATH_JOIN(aJoin);
}

}  // namespace

void TextAndPaths(VnBitmap* aScreen, VnFont* aFont, const SceneBitmaps& aBitmaps) {
  Background(aScreen);

  // Text: plain, in a vertical gradient, translucent over a swatch, justified
  // to a width, turned by 90 and 270 degrees, and cut by a clip and by the
  // screen's edge.
  Text(aScreen, aFont, "Sphinx of black quartz, judge my vow.", Box(12, 8, 400, 24), kWhite, kWhite);
  Text(aScreen, aFont, "GRADIENT 0123456789", Box(12, 34, 300, 24), Rgba(255, 230, 60), Rgba(255, 60, 30));
  Fill(aScreen, Box(12, 62, 200, 24), Rgba(40, 120, 200));
  Text(aScreen, aFont, "Translucent text", Box(16, 62, 200, 24), Rgba(255, 255, 255, 128), Rgba(255, 255, 255, 128));
  Text(aScreen, aFont, "Justified to a width", Box(12, 90, 300, 24), Rgba(160, 255, 160), Rgba(160, 255, 160), 0, 300);
  Text(aScreen, aFont, "Up the side", Box(440, 8, 24, 150), Rgba(255, 160, 255), Rgba(255, 160, 255), 90);
  Text(aScreen, aFont, "Down", Box(414, 8, 24, 120), Rgba(160, 220, 255), Rgba(160, 220, 255), 270);
  Text(aScreen, aFont, "Clipped in half", Box(240, 62, 200, 24), kWhite, kWhite, 0, 0, Box(240, 62, 200, 12));
  Text(aScreen, aFont, "Over the edge of the screen", Box(330, 248, 300, 24), Rgba(255, 200, 120), Rgba(255, 200, 120));

  // Paths: one star filled by each winding rule, antialiased and in a
  // gradient; the same star without antialiasing, blended.
  VnPath* path = VnCreatePath(4);
  ASSERT_NE(path, nullptr);
  Star(path, 0, 0.0f, 0.0f, 40.0f);
  VnFillPath(aScreen, path, 0, kScreen, Box(12, 126, 90, 90), 0, VnPoint{45, 45}, Rgba(255, 220, 0), Rgba(255, 220, 0),
             Rgba(255, 60, 0), Rgba(255, 60, 0), 1, 1, 1);
  VnFillPath(aScreen, path, 0, kScreen, Box(106, 126, 90, 90), 0, VnPoint{45, 45}, Rgba(80, 200, 255), Rgba(80, 200, 255),
             Rgba(80, 200, 255), Rgba(80, 200, 255), 1, 1, 0);
  VnFillPath(aScreen, path, 0, kScreen, Box(200, 126, 90, 90), 0, VnPoint{45, 45}, Rgba(255, 255, 255, 160),
             Rgba(255, 255, 255, 160), Rgba(255, 255, 255, 160), Rgba(255, 255, 255, 160), 1, 0, 1);
  // A flipped triangle with a hole (two sub-paths, even-odd), over the photo.
  Copy(aScreen, aBitmaps.Photo, 300, 140, kWhite, false);
  VnInitSubPath(path, 1, 3);
  VnBeginSubPath(path, 1, 0.0f, 0.0f);
  VnAddSubPathLine(path, 1, 70.0f, 0.0f);
  VnAddSubPathLine(path, 1, 35.0f, 60.0f);
  VnCloseSubPath(path, 1);
  VnInitSubPath(path, 2, 3);
  VnBeginSubPath(path, 2, 25.0f, 12.0f);
  VnAddSubPathLine(path, 2, 45.0f, 12.0f);
  VnAddSubPathLine(path, 2, 35.0f, 30.0f);
  VnCloseSubPath(path, 2);
  VnInitSubPath(path, 0, 0);
  VnFillPath(aScreen, path, 0, kScreen, Box(296, 130, 72, 64), 1, VnPoint{0, 0}, Rgba(0, 255, 120, 200),
             Rgba(0, 255, 120, 200), Rgba(0, 120, 255, 200), Rgba(0, 120, 255, 200), 1, 1, 0);

  // Strokes: an open wave of curves with round caps and joins, a zigzag
  // with miter joins and square caps, a thin arc, a translucent thick arc.
  VnPath* lines = VnCreatePath(4);
  ASSERT_NE(lines, nullptr);
  VnInitSubPath(lines, 0, 64);
  VnBeginSubPath(lines, 0, 0.0f, 20.0f);
  VnAddSubPathBezier2(lines, 0, 30.0f, -20.0f, 60.0f, 20.0f, 16);
  VnAddSubPathBezier3(lines, 0, 80.0f, 50.0f, 110.0f, -10.0f, 140.0f, 20.0f, 16);
  VnStrokePath(aScreen, lines, 0, kScreen, Box(12, 226, 150, 44), 0, VnPoint{4, 2}, 6.0f,
               Style(VN_PATH_CAP_ROUND, VN_PATH_JOIN_ROUND), 4.0f, Rgba(255, 120, 200), Rgba(120, 255, 200),
               Rgba(120, 255, 200), Rgba(255, 120, 200), 1, 1);
  VnInitSubPath(lines, 1, 8);
  VnBeginSubPath(lines, 1, 0.0f, 30.0f);
  for (int i = 1; i <= 5; i++) VnAddSubPathLine(lines, 1, i * 18.0f, (i % 2) ? 0.0f : 30.0f);
  VnInitSubPath(lines, 0, 0);
  VnStrokePath(aScreen, lines, 0, kScreen, Box(180, 226, 110, 44), 0, VnPoint{6, 6}, 4.0f,
               Style(VN_PATH_CAP_SQUARE, VN_PATH_JOIN_MITER), 4.0f, kWhite, kWhite, kWhite, kWhite, 1, 1);
  VnInitSubPath(lines, 1, 0);
  VnInitSubPath(lines, 2, 40);
  VnBeginSubPath(lines, 2, 70.0f, 40.0f);
  VnAddSubPathArc(lines, 2, 40.0f, 40.0f, 30.0f, 30.0f, 0.0f, 270.0f, 32);
  VnStrokePath(aScreen, lines, 0, kScreen, Box(380, 150, 90, 90), 0, VnPoint{4, 4}, 1.0f,
               Style(VN_PATH_CAP_FLAT, VN_PATH_JOIN_BEVEL), 4.0f, Rgba(255, 255, 0), Rgba(255, 255, 0),
               Rgba(255, 255, 0), Rgba(255, 255, 0), 1, 1);
  VnStrokePath(aScreen, lines, 0, kScreen, Box(380, 150, 90, 90), 0, VnPoint{4, 4}, 12.0f,
               Style(VN_PATH_CAP_ROUND, VN_PATH_JOIN_ROUND), 4.0f, Rgba(255, 80, 80, 110), Rgba(255, 80, 80, 110),
               Rgba(80, 80, 255, 110), Rgba(80, 80, 255, 110), 1, 1);
  VnFreePath(lines);
  VnFreePath(path);
}

void SceneTest::OffScreenCompositionInTheSecondUpdate(const char* aName) {
  // The first update: the screen in one colour; the other buffer is drawn
  // next.
  VnBitmap* screen = Begin();
  ASSERT_NE(screen, nullptr);
  Fill(screen, kScreen, Rgba(200, 0, 0));
  VnEndUpdate(viewport_, kScreen);
  EXPECT_EQ(viewport_->DisplayViewport->Front->Pixel, buffers_.Buffers[1]);

  VnBitmap* card = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{120, 80}, 0, 1);
  ASSERT_NE(card, nullptr);
  const VnRect all = {0, 0, 120, 80};
  VnFillRectangle(card, 0, all, all, Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 0), Rgba(0, 0, 0, 0), 0);
  VnFillRectangle(card, 0, all, Box(4, 4, 112, 72), Rgba(255, 255, 255, 230), Rgba(220, 235, 255, 230),
                  Rgba(180, 200, 240, 230), Rgba(240, 240, 255, 230), 0);
  VnDrawBorder(card, 0, all, Box(4, 4, 112, 72), 2, Rgba(40, 60, 120), Rgba(40, 60, 120), Rgba(40, 60, 120),
               Rgba(40, 60, 120), 0);
  VnCopyBitmap(card, bitmaps_.Badge, 0, 0, all, Box(10, 16, 48, 48), VnPoint{0, 0}, kWhite, kWhite, kWhite, kWhite, 1);
  VnCopyBitmap(card, bitmaps_.Pennant, 0, 0, all, Box(66, 14, 40, 24), VnPoint{0, 0}, kWhite, kWhite, kWhite, kWhite, 1);
  VnCopyBitmap(card, bitmaps_.Glow, 0, 0, all, Box(70, 40, 32, 32), VnPoint{0, 0}, Rgba(255, 120, 0), Rgba(255, 120, 0),
               Rgba(255, 120, 0), Rgba(255, 120, 0), 1);
  VnDrawLine(card, 0, all, VnPoint{62, 60}, VnPoint{110, 60}, Rgba(40, 60, 120), Rgba(40, 60, 120), 0);

  screen = Begin();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(static_cast<GfxSurface*>(viewport_->Surface.Handle)->Pixel, buffers_.Buffers[0]);
  Background(screen);
  Tile(screen, bitmaps_.Bricks, VnRect{0, 0, kWidth, 40}, VnPoint{0, 0}, kWhite, false);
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
  EndAndCompare(aName);
  EXPECT_EQ(viewport_->DisplayViewport->Front->Pixel, buffers_.Buffers[0]);
  VnFreeBitmap(card);
}

VnPath* LongStar(int32_t aEdges, float aX, float aY, float aRadius) {
  VnPath* path = VnCreatePath(1);
  if (path == nullptr) return nullptr;
  VnInitSubPath(path, 0, aEdges + 1);
  for (int32_t i = 0; i < aEdges; i++) {
    const double angle = 6.283185307179586 * i / aEdges;
    const double r = aRadius * (i % 2 ? 0.55 + 0.1 * std::sin(7 * angle) : 1.0);
    const float x = aX + static_cast<float>(r * std::cos(angle)), y = aY + static_cast<float>(r * std::sin(angle));
    if (i == 0)
      VnBeginSubPath(path, 0, x, y);
    else
      VnAddSubPathLine(path, 0, x, y);
  }
  VnCloseSubPath(path, 0);
  return path;
}

namespace {

// The long stars, where they go and their colours.
struct LongPath {
  int32_t Edges;
  VnRect Box;
  VnColor Color;
};
const LongPath kLongPaths[] = {{1000, Box(4, 60, 150, 150), Rgba(230, 60, 40)},
                               {5000, Box(165, 50, 150, 150), Rgba(40, 200, 90, 200)},
                               {20000, Box(326, 60, 150, 150), Rgba(50, 70, 230)}};

void DrawLongPaths(VnBitmap* aScreen, bool aAsBitmaps) {
  const VnRect all = {-2000, -2000, 2000, 2000};
  VnFillRectangle(aScreen, 0, all, Box(0, 0, kWidth, kHeight), Rgba(240, 230, 200), Rgba(240, 230, 200),
                  Rgba(60, 50, 90), Rgba(60, 50, 90), 0);
  std::vector<VnBitmap*> bitmaps;
  for (const LongPath& p : kLongPaths) {
    VnPath* path = LongStar(p.Edges, 75, 75, 72);
    const VnColor c = p.Color;
    if (aAsBitmaps) {
      VnBitmap* shape = VnGetBitmapFromFillPath(150, 150, path, 0, 0, 0, 1, 1);
      VnCopyBitmap(aScreen, shape, 0, 0, all, p.Box, VnPoint{0, 0}, c, c, c, c, 1);
      bitmaps.push_back(shape);
    } else {
      VnFillPath(aScreen, path, 0, all, p.Box, 0, VnPoint{0, 0}, c, c, c, c, 1, 1, 1);
    }
    VnFreePath(path);
  }
  while (VnIssuesUsed.Tail) VnFlushTasks(nullptr);
  for (VnBitmap* b : bitmaps) VnFreeBitmap(b);
}

}  // namespace

void LongPathsFilled(VnBitmap* aScreen, DeferredRun&) { DrawLongPaths(aScreen, false); }
void LongPathsAsBitmaps(VnBitmap* aScreen, DeferredRun&) { DrawLongPaths(aScreen, true); }

}  // namespace vnscene
