// The engine's scene test, shared by every frame-buffer colour format: the
// engine started with the firmware's configuration, a viewport on two
// 480 x 272 frame buffers opened as the main loop opens it, one update drawn
// with the basic drawing operations, text, paths and five resource bitmaps
// (a badge and a photo in the native format, bricks, a pennant in Index8, a
// glow in Alpha8), ended, and the buffer now shown compared with a golden
// image.
//
// A build's test derives its fixture from vnscene::SceneTest, says where its
// frame buffers, bitmaps and font are and how a shown buffer becomes RGB, and runs
// the scenes below. With VN_SCENE_PNG_DIR set in the environment each scene
// is also written there as <name>.png.
#ifndef VNSCENE_H
#define VNSCENE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/vngolden.h"
#include "vngfx.h"

namespace vnscene {

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 272;

inline VnColor Rgba(uint8_t aRed, uint8_t aGreen, uint8_t aBlue, uint8_t aAlpha = 255) {
  return VnColor{aRed, aGreen, aBlue, aAlpha};
}
inline VnRect Box(int32_t aX, int32_t aY, int32_t aWidth, int32_t aHeight) {
  return VnRect{aX, aY, aX + aWidth, aY + aHeight};
}

// The five bitmaps of the scenes.
struct SceneBitmaps {
  VnBitmap* Badge = nullptr;    // native, with alpha
  VnBitmap* Photo = nullptr;    // native, opaque
  VnBitmap* Bricks = nullptr;   // opaque (RGB565 where the build reads it)
  VnBitmap* Pennant = nullptr;  // Index8 with transparency
  VnBitmap* Glow = nullptr;     // Alpha8
};

// What a build's scene test supplies.
struct SceneFrameBuffers {
  void* Buffers[2] = {nullptr, nullptr};
  int32_t BufferBytes = 0;     // bytes of each buffer
  const void* StalePixel = nullptr;  // one pixel of stale content, every scene covers it
  int32_t BytesPerPixel = 0;
  const VnBitmapResource* Resources[5] = {};  // badge, photo, bricks, pennant, glow
  const VnFontResource* Font = nullptr;        // 4-bit glyphs of U+0020 to U+007E
  vntest::RgbaImage (*ToRgb)(const void* aPixels) = nullptr;  // a shown buffer as RGB
};

// One drawing of a scene for the comparison of deferred with flushed
// drawing: the scene calls Next() after every engine call (which flushes
// every surface in the flushed drawing) and names the bitmaps whose frames
// are compared besides the screen.
struct DeferredRun {
  bool Flushed = false;
  std::vector<VnBitmap*> Compared;
  void Next() const;
};
using DeferredScene = std::function<void(VnBitmap* aScreen, DeferredRun& aRun)>;

class SceneTest : public ::testing::Test {
 protected:
  virtual SceneFrameBuffers FrameBuffers() const = 0;

  void SetUp() override;
  void TearDown() override;

  // Begins an update of the whole screen: the bitmap over the back buffer.
  VnBitmap* Begin();
  // Ends the update of the whole screen and compares what is shown now.
  void EndAndCompare(const char* aName);
  // An off-screen native bitmap composed with the operations and then drawn
  // to the screen like a resource, in the second of two updates.
  void OffScreenCompositionInTheSecondUpdate(const char* aName);

  // Draws the scene twice, each time on a freshly started engine: as usual,
  // and with every surface flushed after every call; expects the same
  // screen and the same frames of the compared bitmaps. Empty when they
  // agree, else what differs.
  std::string DrawnAsFlushed(const DeferredScene& aScene);
  // Draws the two scenes, each on a freshly started engine, and compares
  // the screens as above.
  std::string DrawnAlike(const DeferredScene& aFirst, const DeferredScene& aSecond);
  std::string DrawnTwice(const DeferredScene& aFirst, const DeferredScene& aSecond, bool aFlushSecond);
  void ExpectSameWhenFlushed(const DeferredScene& aScene) { EXPECT_EQ(DrawnAsFlushed(aScene), ""); }
  // Seeded random scenes of every kind of drawing (vnscene_deferred.cpp),
  // each drawn both ways; a scene that differs is printed with its seed
  // and reduced to the calls that matter. VN_RANDOM_SCENES=<first>,<count>
  // in the environment draws other seeds.
  void ExpectRandomScenesSameWhenFlushed(uint32_t aFirstSeed, int32_t aNoOfScenes);
  // Every kind of task the engine records, in its variants, each cut by an
  // opaque cover over one side, a corner, a middle strip, part of an edge,
  // its middle, all but a one-pixel rim, or the whole (vnscene_covers.cpp):
  // drawn as usual and flushed after every call, the pixels compared; every
  // case that differs is named.
  void ExpectCoveredTasksSameWhenFlushed();

  VnViewport* viewport_ = nullptr;
  SceneBitmaps bitmaps_;
  VnFont* font_ = nullptr;
  SceneFrameBuffers buffers_;
  int32_t resources_ = 0;
  int32_t saved_[6] = {};
};

// One-byte frame buffers as the panel shows them (the conversion of the
// LCD model, standin::OneByteToRgb), RGB over black: LumA44 as grey (the
// premultiplied luminance nibble x 17), Index8 through the palette (red in
// bits 0-7, alpha in 24-31, not premultiplied).
vntest::RgbaImage FromLumA44(const uint8_t* aPixels, int32_t aWidth, int32_t aHeight);
vntest::RgbaImage FromIndex8(const uint8_t* aPixels, int32_t aWidth, int32_t aHeight, const uint32_t* aPalette);

// The scenes, each drawn into the update's screen bitmap.
void FillsBordersAndLines(VnBitmap* aScreen);
void CopiesAndTiles(VnBitmap* aScreen, const SceneBitmaps& aBitmaps);
void Warps(VnBitmap* aScreen, const SceneBitmaps& aBitmaps);
void FiltersBlurAndTint(VnBitmap* aScreen, const SceneBitmaps& aBitmaps);
void TextAndPaths(VnBitmap* aScreen, VnFont* aFont, const SceneBitmaps& aBitmaps);

// A star of aEdges edges about (aX, aY), its points between aRadius and
// a little over half of it, in one sub-path: rows cross hundreds or
// thousands of its edges. The caller frees it.
VnPath* LongStar(int32_t aEdges, float aX, float aY, float aRadius);

// Stars of 1,000, 5,000 and 20,000 edges (more than an issue holds at the
// firmware's issue size) filled on the screen, blending, and their Alpha8
// bitmaps copied there in the same colours: the two must agree.
void LongPathsFilled(VnBitmap* aScreen, DeferredRun& aRun);
void LongPathsAsBitmaps(VnBitmap* aScreen, DeferredRun& aRun);

// A native bitmap of the size and frames, every pixel of every frame set
// from the seed (opaque and translucent pixels); the caller frees it.
VnBitmap* PatternBitmap(int32_t aFormat, int32_t aWidth, int32_t aHeight, int32_t aFrames, uint32_t aSeed);

// Scenes reduced from random ones that drew otherwise when flushed after
// every call (each drawn both ways by its test).
void TwoWarpsIntoOneNativeBitmap(VnBitmap* aScreen, DeferredRun& aRun);
void MaskedBoundedBlurThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun, const SceneBitmaps& aBitmaps);
void StrokedPathThenOpaqueTile(VnBitmap* aScreen, DeferredRun& aRun);
void FillThenOverwritingBlur(VnBitmap* aScreen, DeferredRun& aRun, const SceneBitmaps& aBitmaps);
// (vnscene_pieces.cpp)
extern const int32_t kNoOfRotatedTextCases;
void RotatedGradientTextThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun, VnFont* aFont, int32_t aCase);
void BlurWithRowsAboveItsSourceThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun, const SceneBitmaps& aBitmaps);
void TileIntoItsOwnPictureThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun);
void CopyOntoItselfThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun);
void FillCopiedWithinItsPictureThenHidden(VnBitmap* aScreen, DeferredRun& aRun);
void FillThenCopyOverItFromItself(VnBitmap* aScreen, DeferredRun& aRun);
void LongStrokeBetweenFillsThenOpaqueFill(VnBitmap* aScreen, DeferredRun& aRun);

}  // namespace vnscene


// The scene tests every frame-buffer build runs, on its fixture (a
// SceneTest giving that build's frame buffers); each compares its screen
// with the build's golden of the same name.
#define VN_SCENE_TESTS(aFixture)                                                              \
  TEST_F(aFixture, FillsBordersAndLines) {                                                    \
    VnBitmap* screen = Begin();                                                               \
    ASSERT_NE(screen, nullptr);                                                               \
    vnscene::FillsBordersAndLines(screen);                                                    \
    EndAndCompare("scene_fills");                                                             \
  }                                                                                           \
  TEST_F(aFixture, CopiesAndTiles) {                                                          \
    VnBitmap* screen = Begin();                                                               \
    ASSERT_NE(screen, nullptr);                                                               \
    vnscene::CopiesAndTiles(screen, bitmaps_);                                                \
    EndAndCompare("scene_copies");                                                            \
  }                                                                                           \
  TEST_F(aFixture, Warps) {                                                                   \
    VnBitmap* screen = Begin();                                                               \
    ASSERT_NE(screen, nullptr);                                                               \
    vnscene::Warps(screen, bitmaps_);                                                         \
    EndAndCompare("scene_warps");                                                             \
  }                                                                                           \
  TEST_F(aFixture, FiltersBlurAndTint) {                                                      \
    VnBitmap* screen = Begin();                                                               \
    ASSERT_NE(screen, nullptr);                                                               \
    vnscene::FiltersBlurAndTint(screen, bitmaps_);                                            \
    EndAndCompare("scene_filters");                                                           \
  }                                                                                           \
  TEST_F(aFixture, TextAndPaths) {                                                            \
    VnBitmap* screen = Begin();                                                               \
    ASSERT_NE(screen, nullptr);                                                               \
    vnscene::TextAndPaths(screen, font_, bitmaps_);                                           \
    EndAndCompare("scene_text_paths");                                                        \
  }                                                                                           \
  TEST_F(aFixture, OffScreenCompositionInTheSecondUpdate) {                                   \
    OffScreenCompositionInTheSecondUpdate("scene_composition");                               \
  }                                                                                           \
  TEST_F(aFixture, RandomScenesDrawAsWhenFlushedAfterEveryCall) {                             \
    ExpectRandomScenesSameWhenFlushed(1, 40);                                                 \
  }                                                                                           \
  TEST_F(aFixture, TasksCutByACoverDrawAsWhenFlushedAfterEveryCall) {                         \
    ExpectCoveredTasksSameWhenFlushed();                                                      \
  }                                                                                           \
  TEST_F(aFixture, TwoWarpsIntoOneNativeBitmapDrawAsWhenFlushed) {                            \
    ExpectSameWhenFlushed(vnscene::TwoWarpsIntoOneNativeBitmap);                              \
  }                                                                                           \
  TEST_F(aFixture, MaskedBoundedBlurThenOpaqueFillDrawAsWhenFlushed) {                        \
    ExpectSameWhenFlushed([this](VnBitmap* aScreen, vnscene::DeferredRun& aRun) {             \
      vnscene::MaskedBoundedBlurThenOpaqueFill(aScreen, aRun, bitmaps_);                      \
    });                                                                                       \
  }                                                                                           \
  TEST_F(aFixture, StrokedPathThenOpaqueTileDrawAsWhenFlushed) {                              \
    ExpectSameWhenFlushed(vnscene::StrokedPathThenOpaqueTile);                                \
  }                                                                                           \
  TEST_F(aFixture, FillThenOverwritingBlurDrawAsWhenFlushed) {                                \
    ExpectSameWhenFlushed([this](VnBitmap* aScreen, vnscene::DeferredRun& aRun) {             \
      vnscene::FillThenOverwritingBlur(aScreen, aRun, bitmaps_);                              \
    });                                                                                       \
  }                                                                                           \
  TEST_F(aFixture, RotatedGradientTextThenOpaqueFillDrawAsWhenFlushed) {                      \
    for (int32_t k = 0; k < vnscene::kNoOfRotatedTextCases; k++) {                            \
      SCOPED_TRACE(k);                                                                        \
      ExpectSameWhenFlushed([this, k](VnBitmap* aScreen, vnscene::DeferredRun& aRun) {        \
        vnscene::RotatedGradientTextThenOpaqueFill(aScreen, aRun, font_, k);                  \
      });                                                                                     \
    }                                                                                         \
  }                                                                                           \
  TEST_F(aFixture, BlurWithRowsAboveItsSourceThenOpaqueFillDrawAsWhenFlushed) {               \
    ExpectSameWhenFlushed([this](VnBitmap* aScreen, vnscene::DeferredRun& aRun) {             \
      vnscene::BlurWithRowsAboveItsSourceThenOpaqueFill(aScreen, aRun, bitmaps_);             \
    });                                                                                       \
  }                                                                                           \
  TEST_F(aFixture, TileIntoItsOwnPictureThenOpaqueFillDrawAsWhenFlushed) {                    \
    ExpectSameWhenFlushed(vnscene::TileIntoItsOwnPictureThenOpaqueFill);                      \
  }                                                                                           \
  TEST_F(aFixture, CopyOntoItselfThenOpaqueFillDrawAsWhenFlushed) {                           \
    ExpectSameWhenFlushed(vnscene::CopyOntoItselfThenOpaqueFill);                             \
  }                                                                                           \
  TEST_F(aFixture, FillCopiedWithinItsPictureThenHiddenDrawAsWhenFlushed) {                   \
    ExpectSameWhenFlushed(vnscene::FillCopiedWithinItsPictureThenHidden);                     \
  }                                                                                           \
  TEST_F(aFixture, FillThenCopyOverItFromItselfDrawAsWhenFlushed) {                           \
    ExpectSameWhenFlushed(vnscene::FillThenCopyOverItFromItself);                             \
  }                                                                                           \
  TEST_F(aFixture, LongStrokeBetweenFillsThenOpaqueFillDrawAsWhenFlushed) {                   \
    ExpectSameWhenFlushed(vnscene::LongStrokeBetweenFillsThenOpaqueFill);                     \
  }                                                                                           \
  TEST_F(aFixture, LongPathsOnTheScreenDrawWhatTheirAlpha8BitmapsHold) {                      \
    EXPECT_EQ(DrawnAlike(vnscene::LongPathsFilled, vnscene::LongPathsAsBitmaps), "");         \
  }

#endif  // VNSCENE_H
