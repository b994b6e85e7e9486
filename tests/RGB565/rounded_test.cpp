// Rounded rectangles, rounded borders, rounded shadows, nine-part bitmap
// frames and the cache of their corner and shadow images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "support/vngfx_core_fixture.h"
#include "support/vngolden.h"
#include "support/vntest.h"
#include "vngfx.h"

namespace {

using vngfxtest::R;

VnColor Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return VnColor{r, g, b, a}; }

const VnColor kWhite = Rgba(255, 255, 255);
const VnRect kNoClip = R(-10000, -10000, 10000, 10000);

// A native drawing target with an opaque background.
class Canvas {
 public:
  Canvas(int32_t aWidth, int32_t aHeight, VnColor aBackground = kWhite)
      : width_(aWidth), height_(aHeight) {
    bitmap_ = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{aWidth, aHeight}, 0, 1);
    EXPECT_NE(bitmap_, nullptr);
    Fill(R(0, 0, aWidth, aHeight), aBackground);
    Pixels();  // the background is drawn before anything else
  }
  ~Canvas() { VnFreeBitmap(bitmap_); }
  VnBitmap* operator*() const { return bitmap_; }
  void Fill(VnRect aRect, VnColor aColor) {
    VnFillRectangle(bitmap_, 0, kNoClip, aRect, aColor, aColor, aColor, aColor, 0);
  }
  // Every pixel, after all pending drawing (premultiplied native words).
  std::vector<uint32_t> Pixels() {
    std::vector<uint32_t> out;
    VnBitmapLock* lock = VnLockBitmap(bitmap_, 0, R(0, 0, width_, height_), 1, 0);
    EXPECT_NE(lock, nullptr);
    if (lock == nullptr) return out;
    for (int32_t y = 0; y < height_; y++) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1);
      out.insert(out.end(), row, row + width_);
    }
    VnUnlockBitmap(lock);
    return out;
  }
  void ExpectGolden(const char* aName) {
    std::vector<uint32_t> pixels = Pixels();
    // Native pixels hold alpha, red, green, blue from the top byte down.
    vntest::RgbaImage image;
    image.Width = width_;
    image.Height = height_;
    for (uint32_t p : pixels) {
      const uint8_t rgba[4] = {(uint8_t)(p >> 16), (uint8_t)(p >> 8), (uint8_t)p, (uint8_t)(p >> 24)};
      image.Pixels.insert(image.Pixels.end(), rgba, rgba + 4);
    }
    vntest::ExpectGolden(aName, image);
  }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  VnBitmap* bitmap_ = nullptr;
  int32_t width_, height_;
};

// The kinds of the tasks executed while it lives.
class TaskTrace {
 public:
  TaskTrace() { VnTraceTasks(&Record, this, nullptr); }
  ~TaskTrace() { VnTraceTasks(nullptr, nullptr, nullptr); }
  std::map<int, int> kinds;

 private:
  static void Record(VnSurface*, VnTask* aTask, void* aSelf, void*) {
    static_cast<TaskTrace*>(aSelf)->kinds[aTask->Kind]++;
  }
};

std::vector<VnRoundedRectangleCacheEntry*> CacheEntries() {
  std::vector<VnRoundedRectangleCacheEntry*> out;
  for (VnRoundedRectangleCacheEntry* e = VnRoundedRectangleBitmapCacheHead; e; e = e->Next)
    out.push_back(e);
  return out;
}

class Rounded : public vngfxtest::GfxCore {};

// ---------------------------------------------------------------------------
// Colour interpolation

TEST(RoundedColors, InterpolateTruncatesTowardsZero) {
  struct Case {
    VnColor a, b;
    int32_t p, n;
    VnColor expected;
  } cases[] = {
      {Rgba(0, 0, 0, 0), Rgba(255, 30, 3, 255), 1, 3, Rgba(85, 10, 1, 85)},
      {Rgba(255, 10, 0, 255), Rgba(0, 0, 0, 0), 1, 3, Rgba(170, 7, 0, 170)},  // 10 - 3, not 10 - 4
      {Rgba(10, 20, 30, 40), Rgba(50, 60, 70, 80), 0, 7, Rgba(10, 20, 30, 40)},
      {Rgba(10, 20, 30, 40), Rgba(50, 60, 70, 80), 7, 7, Rgba(50, 60, 70, 80)},
      {Rgba(10, 20, 30, 40), Rgba(50, 60, 70, 80), 5, 0, Rgba(10, 20, 30, 40)},  // no length
      {Rgba(0, 255, 0, 255), Rgba(255, 0, 255, 0), 1000000, 3000000, Rgba(85, 170, 85, 170)},
  };
  for (const Case& c : cases) {
    VnColor got = InterpolateColor(c.a, c.b, c.p, c.n);
    EXPECT_EQ(got.Red, c.expected.Red);
    EXPECT_EQ(got.Green, c.expected.Green);
    EXPECT_EQ(got.Blue, c.expected.Blue);
    EXPECT_EQ(got.Alpha, c.expected.Alpha);
  }
}

// ---------------------------------------------------------------------------
// Rounded rectangles

TEST_F(Rounded, ZeroRadiiAreOnePlainFill) {
  Canvas canvas(40, 30);
  Canvas reference(40, 30);
  const VnColor c = Rgba(20, 40, 200);
  {
    TaskTrace trace;
    VnFillRoundedRectangle(*canvas, 0, kNoClip, R(5, 5, 35, 25), 0, 0, 0, 0, c, c, c, c, 0);
    canvas.Pixels();
    EXPECT_EQ(trace.kinds, (std::map<int, int>{{VN_TASK_FILL, 1}}));
  }
  EXPECT_EQ(VnRoundedRectangleBitmapCacheHead, nullptr) << "no corner image";
  VnFillRectangle(*reference, 0, kNoClip, R(5, 5, 35, 25), c, c, c, c, 0);
  EXPECT_EQ(canvas.Pixels(), reference.Pixels());
}

TEST_F(Rounded, NothingDrawnCases) {
  Canvas canvas(40, 30);
  const std::vector<uint32_t> before = canvas.Pixels();
  const VnColor clear = Rgba(255, 0, 0, 0);
  const VnColor red = Rgba(255, 0, 0);
  TaskTrace trace;
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(5, 5, 35, 25), 4, 4, 4, 4, clear, clear, clear,
                         clear, 1);
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(5, 5, 35, 5), 4, 4, 4, 4, red, red, red, red, 0);
  VnFillRoundedRectangle(*canvas, 0, R(10, 10, 10, 20), R(5, 5, 35, 25), 4, 4, 4, 4, red, red,
                         red, red, 0);
  VnDrawRoundedBorder(*canvas, 0, kNoClip, R(5, 5, 35, 25), 0, 4, 4, 4, 4, red, red, red, red, 0);
  VnDrawRoundedBorder(*canvas, 0, kNoClip, R(5, 5, 35, 25), 2, 4, 4, 4, 4, clear, clear, clear,
                      clear, 1);
  VnDrawRoundedShadow(*canvas, 0, kNoClip, R(5, 5, 35, 25), 4, 4, 4, 4, 3, clear, 1);
  VnDrawRoundedShadow(*canvas, 0, kNoClip, R(5, 5, 5, 25), 4, 4, 4, 4, 3, red, 0);
  VnDrawBitmapFrame(*canvas, *canvas, 0, 0, kNoClip, R(5, 5, 35, 25), R(0, 0, 0, 9), 1, 1, 1, 1, 1,
                    red, red, red, red, 0);
  VnDrawBitmapFrame(*canvas, *canvas, 0, 0, kNoClip, R(5, 5, 5, 25), R(0, 0, 9, 9), 1, 1, 1, 1, 1,
                    red, red, red, red, 0);
  EXPECT_EQ(canvas.Pixels(), before);
  EXPECT_TRUE(trace.kinds.empty());
  EXPECT_EQ(VnRoundedRectangleBitmapCacheHead, nullptr);
}

TEST_F(Rounded, RadiiAreClampedToHalfTheSmallerSide) {
  // A 40 x 20 rectangle with radius 50 is a pill with corners of radius 10.
  Canvas canvas(60, 40);
  const VnColor c = Rgba(0, 128, 0);
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(10, 10, 50, 30), 50, 50, 50, 50, c, c, c, c, 1);
  canvas.Pixels();
  std::vector<VnRoundedRectangleCacheEntry*> entries = CacheEntries();
  ASSERT_EQ(entries.size(), 1u);
  const VnRoundedRectangleCacheEntry* e = entries[0];
  EXPECT_EQ(e->Width, 20);
  EXPECT_EQ(e->Height, 20);
  EXPECT_EQ(e->BorderWidth, 0);
  EXPECT_EQ(e->Radius1, 10);
  EXPECT_EQ(e->Radius2, 10);
  EXPECT_EQ(e->Radius3, 10);
  EXPECT_EQ(e->Radius4, 10);
  EXPECT_EQ(e->BlurRadius, 0);
  // The pill is as wide as the rectangle in its middle row and rounded at
  // its ends: the far corners stay white, the middle of each end is green.
  std::vector<uint32_t> px = canvas.Pixels();
  auto at = [&](int x, int y) { return px[y * 60 + x]; };
  EXPECT_EQ(at(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(at(49, 29), 0xFFFFFFFFu);
  EXPECT_EQ(at(11, 20), at(30, 20));
  EXPECT_EQ(at(48, 19), at(30, 20));
  EXPECT_EQ(at(20, 10), at(30, 20));
}

TEST_F(Rounded, SecondDrawingFindsTheCachedImage) {
  Canvas canvas(50, 50);
  const VnColor c = Rgba(200, 50, 50);
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(5, 5, 45, 45), 6, 9, 12, 3, c, c, c, c, 0);
  std::vector<uint32_t> first = canvas.Pixels();
  ASSERT_EQ(CacheEntries().size(), 1u);
  VnSurface* surface = VnRoundedRectangleBitmapCacheHead->Surface;
  EXPECT_EQ(surface->Tag1, reinterpret_cast<uintptr_t>(VnRoundedRectangleBitmapCacheHead));
  EXPECT_EQ(surface->Tag2, 0u);
  EXPECT_EQ(surface->OnDiscard, &OnDiscardRoundedRectangleSurfaceProc);
  EXPECT_EQ(surface->Owner, nullptr);
  EXPECT_EQ(surface->UseCount, 1);
  EXPECT_EQ(surface->RefCount, 1);

  canvas.Fill(R(0, 0, 50, 50), kWhite);
  {
    TaskTrace trace;
    VnFillRoundedRectangle(*canvas, 0, kNoClip, R(5, 5, 45, 45), 6, 9, 12, 3, c, c, c, c, 0);
    EXPECT_EQ(canvas.Pixels(), first);
    // Three bands and four corner copies, and no polygon rendered.
    EXPECT_EQ(trace.kinds[VN_TASK_POLYGON], 0);
    EXPECT_EQ(trace.kinds[VN_TASK_COPY], 4);
  }
  ASSERT_EQ(CacheEntries().size(), 1u);
  EXPECT_EQ(VnRoundedRectangleBitmapCacheHead->Surface, surface) << "the same image";
  // Another geometry is a second image, stored at the head.
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(5, 5, 45, 45), 6, 9, 12, 4, c, c, c, c, 0);
  canvas.Pixels();
  std::vector<VnRoundedRectangleCacheEntry*> entries = CacheEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->Radius4, 4);
  EXPECT_EQ(entries[1]->Surface, surface);
  EXPECT_EQ(VnRoundedRectangleBitmapCacheTail, entries[1]);
  EXPECT_EQ(entries[1]->Prev, entries[0]);
}

TEST_F(Rounded, GoldenRoundedRectangles) {
  Canvas canvas(160, 100, Rgba(235, 235, 235));
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(10, 10, 70, 50), 10, 10, 10, 10,
                         Rgba(30, 60, 200), Rgba(30, 60, 200), Rgba(30, 60, 200),
                         Rgba(30, 60, 200), 1);
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(80, 10, 150, 50), 0, 15, 5, 20,
                         Rgba(255, 0, 0), Rgba(0, 200, 0), Rgba(0, 0, 255), Rgba(255, 220, 0), 1);
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(10, 60, 70, 80), 50, 50, 50, 50,
                         Rgba(0, 128, 0), Rgba(0, 128, 0), Rgba(0, 128, 0), Rgba(0, 128, 0), 1);
  // Semi-transparent over a stripe, and clipped at its right.
  canvas.Fill(R(80, 70, 150, 76), Rgba(0, 0, 0));
  VnFillRoundedRectangle(*canvas, 0, R(0, 0, 140, 100), R(80, 58, 150, 95), 8, 8, 8, 8,
                         Rgba(200, 0, 200, 128), Rgba(200, 0, 200, 128), Rgba(200, 0, 200, 128),
                         Rgba(200, 0, 200, 128), 1);
  canvas.ExpectGolden("rounded_rectangles");
}

// ---------------------------------------------------------------------------
// Rounded borders

TEST_F(Rounded, WideBorderFillsTheRoundedRectangle) {
  // Width 10 on a 15 x 100 rectangle meets itself.
  Canvas border(30, 120);
  Canvas fill(30, 120);
  const VnColor a = Rgba(250, 100, 0), b = Rgba(0, 100, 250);
  VnDrawRoundedBorder(*border, 0, kNoClip, R(5, 10, 20, 110), 10, 7, 7, 7, 7, a, a, b, b, 0);
  VnFillRoundedRectangle(*fill, 0, kNoClip, R(5, 10, 20, 110), 7, 7, 7, 7, a, a, b, b, 0);
  EXPECT_EQ(border.Pixels(), fill.Pixels());
}

TEST_F(Rounded, BorderWithoutRadiiIsAPlainBorder) {
  Canvas rounded(40, 40);
  Canvas plain(40, 40);
  const VnColor c = Rgba(10, 10, 10);
  VnDrawRoundedBorder(*rounded, 0, kNoClip, R(5, 5, 35, 35), 3, 0, 0, 0, -4, c, c, c, c, 0);
  VnDrawBorder(*plain, 0, kNoClip, R(5, 5, 35, 35), 3, c, c, c, c, 0);
  EXPECT_EQ(rounded.Pixels(), plain.Pixels());
  EXPECT_EQ(VnRoundedRectangleBitmapCacheHead, nullptr);
}

TEST_F(Rounded, GoldenRoundedBorders) {
  Canvas canvas(160, 100, Rgba(245, 245, 230));
  const VnColor dark = Rgba(40, 40, 60);
  // Thin border, radius larger than the width (the corner image is a ring).
  VnDrawRoundedBorder(*canvas, 0, kNoClip, R(10, 10, 70, 50), 3, 12, 12, 12, 12, dark, dark, dark,
                      dark, 1);
  // Border wider than the radius: the corners are filled quarter circles.
  VnDrawRoundedBorder(*canvas, 0, kNoClip, R(80, 10, 150, 50), 12, 8, 8, 8, 8, Rgba(255, 0, 0),
                      Rgba(0, 180, 0), Rgba(0, 0, 255), Rgba(230, 200, 0), 1);
  // Mixed radii, blended with half alpha over a stripe.
  canvas.Fill(R(10, 66, 70, 72), Rgba(0, 160, 160));
  VnDrawRoundedBorder(*canvas, 0, kNoClip, R(10, 58, 70, 92), 4, 20, 0, 10, 3,
                      Rgba(120, 0, 160, 160), Rgba(120, 0, 160, 160), Rgba(120, 0, 160, 160),
                      Rgba(120, 0, 160, 160), 1);
  // Clipped to its left half.
  VnDrawRoundedBorder(*canvas, 0, R(80, 0, 115, 100), R(80, 58, 150, 92), 5, 14, 14, 14, 14, dark,
                      dark, dark, dark, 1);
  canvas.ExpectGolden("rounded_borders");
}

// ---------------------------------------------------------------------------
// Rounded shadows

TEST_F(Rounded, ShadowWithoutBlurIsAFilledRoundedRectangle) {
  Canvas shadow(50, 40);
  Canvas fill(50, 40);
  const VnColor c = Rgba(0, 0, 0, 100);
  VnDrawRoundedShadow(*shadow, 0, kNoClip, R(5, 5, 45, 35), 8, 2, 8, 2, 0, c, 1);
  VnFillRoundedRectangle(*fill, 0, kNoClip, R(5, 5, 45, 35), 8, 2, 8, 2, c, c, c, c, 1);
  EXPECT_EQ(shadow.Pixels(), fill.Pixels());
}

TEST_F(Rounded, ShadowImageSizes) {
  // (width, height, radius, blur) -> the image's key: w' + 2u by h' + 2u.
  struct Case {
    VnRect rect;
    int32_t radius, blur;
    int32_t width, height, keyBlur;
  } cases[] = {
      {R(20, 20, 120, 80), 10, 8, 60, 60, 8},      // w' = h' = 44
      {R(20, 20, 29, 29), 2, 1, 11, 11, 1},        // the image covers the whole shape
      {R(10, 10, 40, 200), 40, 100, 30 + 128, 2 * (64 + 15) + 8 + 128, 64},  // radius 15, blur 64
  };
  for (const Case& c : cases) {
    Canvas canvas(240, 240);
    const VnColor v = Rgba(0, 0, 0, 128);
    VnDrawRoundedShadow(*canvas, 0, kNoClip, c.rect, c.radius, c.radius, c.radius, c.radius,
                        c.blur, v, 1);
    canvas.Pixels();
    ASSERT_NE(VnRoundedRectangleBitmapCacheHead, nullptr);
    EXPECT_EQ(VnRoundedRectangleBitmapCacheHead->Width, c.width);
    EXPECT_EQ(VnRoundedRectangleBitmapCacheHead->Height, c.height);
    EXPECT_EQ(VnRoundedRectangleBitmapCacheHead->BlurRadius, c.keyBlur);
    EXPECT_EQ(VnRoundedRectangleBitmapCacheHead->BorderWidth, 0);
  }
}

TEST_F(Rounded, ShadowIsSymmetric) {
  // Equal radii: the drawn shadow is symmetric left to right and top to
  // bottom, whatever the split of the image into parts.
  for (int32_t size : {9, 10, 30, 101}) {
    Canvas canvas(size + 40, size + 30);
    const VnColor v = Rgba(0, 0, 0, 200);
    VnDrawRoundedShadow(*canvas, 0, kNoClip, R(20, 15, 20 + size, 15 + size / 2 + 4), 3, 3, 3, 3,
                        6, v, 1);
    std::vector<uint32_t> px = canvas.Pixels();
    const int w = size + 40, h = size + 30;
    const int x1 = 20, x2 = 20 + size, y1 = 15, y2 = 15 + size / 2 + 4;
    // Alpha of the shadow over white: 255 minus the red channel.
    auto shade = [&](int x, int y) { return 255 - (int)(px[y * w + x] & 0xFF); };
    int strongest = 0;
    for (int y = y1 - 6; y < y2 + 6; y++)
      for (int x = x1 - 6; x < x2 + 6; x++) {
        strongest = std::max(strongest, shade(x, y));
        ASSERT_LE(std::abs(shade(x, y) - shade(x1 + x2 - 1 - x, y)), 3) << size << ": " << x << "," << y;
        ASSERT_LE(std::abs(shade(x, y) - shade(x, y1 + y2 - 1 - y)), 3) << size << ": " << x << "," << y;
      }
    EXPECT_GT(strongest, 60) << size;
    EXPECT_EQ(shade(0, 0), 0);
    EXPECT_EQ(shade(w - 1, h - 1), 0);
    VnCleanSurfaceCache(reinterpret_cast<void*>(1));
  }
}

TEST_F(Rounded, GoldenRoundedShadows) {
  Canvas canvas(200, 130, Rgba(250, 250, 250));
  const VnColor shade = Rgba(0, 0, 0, 160);
  VnDrawRoundedShadow(*canvas, 0, kNoClip, R(20, 20, 120, 80), 10, 10, 10, 10, 8, shade, 1);
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(16, 14, 116, 74), 10, 10, 10, 10, kWhite, kWhite,
                         kWhite, kWhite, 1);
  VnDrawRoundedShadow(*canvas, 0, kNoClip, R(150, 20, 159, 29), 2, 2, 2, 2, 1, Rgba(0, 0, 200), 1);
  VnDrawRoundedShadow(*canvas, 0, kNoClip, R(140, 50, 185, 110), 0, 20, 4, 12, 5,
                      Rgba(160, 0, 0, 200), 1);
  // Clipped.
  VnDrawRoundedShadow(*canvas, 0, R(0, 95, 100, 130), R(20, 100, 90, 120), 6, 6, 6, 6, 4, shade,
                      1);
  canvas.ExpectGolden("rounded_shadows");
}

// ---------------------------------------------------------------------------
// Nine-part frames

// A 30 x 30 source: distinct corners, striped edges, a checked middle.
class FrameSource {
 public:
  FrameSource() : canvas_(30, 30, Rgba(90, 90, 90)) {
    canvas_.Fill(R(0, 0, 10, 10), Rgba(220, 30, 30));
    canvas_.Fill(R(20, 0, 30, 10), Rgba(30, 180, 30));
    canvas_.Fill(R(20, 20, 30, 30), Rgba(30, 30, 220));
    canvas_.Fill(R(0, 20, 10, 30), Rgba(220, 200, 30));
    canvas_.Fill(R(10, 0, 20, 10), Rgba(160, 160, 160));
    canvas_.Fill(R(13, 0, 15, 10), Rgba(20, 20, 20));
    canvas_.Fill(R(10, 20, 20, 30), Rgba(160, 160, 160));
    canvas_.Fill(R(16, 20, 18, 30), Rgba(20, 20, 20));
    canvas_.Fill(R(0, 10, 10, 20), Rgba(200, 200, 200));
    canvas_.Fill(R(0, 12, 10, 14), Rgba(60, 60, 60));
    canvas_.Fill(R(20, 10, 30, 20), Rgba(200, 200, 200));
    canvas_.Fill(R(20, 17, 30, 19), Rgba(60, 60, 60));
    canvas_.Fill(R(10, 10, 20, 20), Rgba(255, 240, 200));
    canvas_.Fill(R(10, 10, 15, 15), Rgba(250, 150, 60));
    canvas_.Fill(R(15, 15, 20, 20), Rgba(250, 150, 60));
    canvas_.Pixels();
  }
  VnBitmap* operator*() const { return *canvas_; }

 private:
  Canvas canvas_;
};

TEST_F(Rounded, FrameOfTheSourceSizeIsOneTile) {
  FrameSource source;
  Canvas frame(40, 40);
  Canvas tile(40, 40);
  const VnColor c = Rgba(255, 255, 255);
  {
    TaskTrace trace;
    VnDrawBitmapFrame(*frame, *source, 0, 0, kNoClip, R(5, 5, 35, 35), R(0, 0, 30, 30), 1, 1, 1,
                      1, 1, c, c, c, c, 0);
    frame.Pixels();
    EXPECT_EQ(trace.kinds, (std::map<int, int>{{VN_TASK_TILE, 1}}));
  }
  VnTileBitmap(*tile, *source, 0, 0, kNoClip, R(5, 5, 35, 35), R(0, 0, 30, 30), VnPoint{0, 0}, c,
               c, c, c, 0);
  EXPECT_EQ(frame.Pixels(), tile.Pixels());
}

TEST_F(Rounded, FrameWithOnlyTheInteriorTilesTheMiddle) {
  FrameSource source;
  Canvas frame(80, 60);
  Canvas tile(80, 60);
  const VnColor c = Rgba(255, 255, 255);
  VnDrawBitmapFrame(*frame, *source, 0, 0, kNoClip, R(3, 4, 77, 55), R(0, 0, 30, 30), 0, 0, 0, 0,
                    1, c, c, c, c, 0);
  VnTileBitmap(*tile, *source, 0, 0, kNoClip, R(3, 4, 77, 55), R(10, 10, 20, 20), VnPoint{0, 0}, c,
               c, c, c, 0);
  EXPECT_EQ(frame.Pixels(), tile.Pixels());
}

TEST_F(Rounded, FramePartsLineUpWithTheirCorners) {
  // Only the right and bottom parts: the edges' tiles end exactly at the
  // corner, so the pixel next to the corner is the source's last middle
  // column or row.
  FrameSource source;
  Canvas frame(80, 60);
  const VnColor c = Rgba(255, 255, 255);
  VnDrawBitmapFrame(*frame, *source, 0, 0, kNoClip, R(0, 0, 77, 53), R(0, 0, 30, 30), 0, 0, 1, 1,
                    1, c, c, c, c, 0);
  std::vector<uint32_t> px = frame.Pixels();
  std::vector<uint32_t> src;
  {
    VnBitmapLock* lock = VnLockBitmap(*source, 0, R(0, 0, 30, 30), 1, 0);
    ASSERT_NE(lock, nullptr);
    for (int y = 0; y < 30; y++) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1);
      src.insert(src.end(), row, row + 30);
    }
    VnUnlockBitmap(lock);
  }
  auto dst = [&](int x, int y) { return px[y * 80 + x]; };
  auto s = [&](int x, int y) { return src[y * 30 + x]; };
  // Bottom edge: columns 0 .. 66 end with source column 19 at x = 66.
  for (int k = 0; k < 10; k++) EXPECT_EQ(dst(66 - k, 50), s(19 - k, 27)) << k;
  // Right edge: rows 0 .. 42 end with source row 19 at y = 42.
  for (int k = 0; k < 10; k++) EXPECT_EQ(dst(70, 42 - k), s(23, 19 - k)) << k;
  // The corner is copied one to one.
  EXPECT_EQ(dst(67, 43), s(20, 20));
  EXPECT_EQ(dst(76, 52), s(29, 29));
  // The interior too lines up with the bottom-right corner.
  EXPECT_EQ(dst(66, 42), s(19, 19));
  EXPECT_EQ(dst(57, 33), s(10, 10));
}

TEST_F(Rounded, GoldenBitmapFrames) {
  FrameSource source;
  Canvas canvas(220, 150, Rgba(255, 255, 255));
  const VnColor c = Rgba(255, 255, 255);
  const VnRect all = R(0, 0, 30, 30);
  VnDrawBitmapFrame(*canvas, *source, 0, 0, kNoClip, R(5, 5, 75, 55), all, 1, 1, 1, 1, 1, c, c, c,
                    c, 0);
  VnDrawBitmapFrame(*canvas, *source, 0, 0, kNoClip, R(80, 5, 145, 50), all, 1, 1, 0, 0, 1, c, c,
                    c, c, 0);
  VnDrawBitmapFrame(*canvas, *source, 0, 0, kNoClip, R(150, 5, 215, 50), all, 0, 0, 1, 1, 1, c, c,
                    c, c, 0);
  // Edges without interior; a native source takes only the colours' alpha.
  VnDrawBitmapFrame(*canvas, *source, 0, 0, kNoClip, R(5, 65, 105, 145), all, 1, 1, 1, 1, 0,
                    Rgba(255, 255, 255), Rgba(255, 255, 255, 40), Rgba(255, 255, 255),
                    Rgba(255, 255, 255, 40), 1);
  // Left and right parts only, half transparent, over a stripe; clipped.
  canvas.Fill(R(110, 90, 215, 100), Rgba(0, 0, 0));
  VnDrawBitmapFrame(*canvas, *source, 0, 0, R(110, 65, 210, 150), R(110, 65, 215, 145), all, 1, 0,
                    1, 0, 1, Rgba(255, 255, 255, 160), Rgba(255, 255, 255, 160),
                    Rgba(255, 255, 255, 60), Rgba(255, 255, 255, 60), 1);
  canvas.ExpectGolden("bitmap_frames");
}

// ---------------------------------------------------------------------------
// Nine-part frames whose middle parts are flat

// A 30 x 30 source, Alpha8 or native, written pixel by pixel: distinct
// corners; with aFlat an interior of one value, top and bottom edges of one
// value per row, left and right edges of one value per column, as flat frame
// art has; without it a speck breaks every middle part.
class FlatFrameSource {
 public:
  FlatFrameSource(int32_t aFormat, bool aFlat) : format_(aFormat) {
    bitmap_ = VnCreateBitmap(aFormat, VnPoint{30, 30}, 0, 1);
    EXPECT_NE(bitmap_, nullptr);
    for (int32_t y = 0; y < 30; y++)
      for (int32_t x = 0; x < 30; x++) Set(x, y, Value(x, y, aFlat));
  }
  ~FlatFrameSource() { VnFreeBitmap(bitmap_); }
  VnBitmap* operator*() const { return bitmap_; }
  // One pixel written through a lock (a coverage, or a grey of that alpha).
  void Set(int32_t aX, int32_t aY, uint32_t aValue) {
    VnBitmapLock* lock = VnLockBitmap(bitmap_, 0, R(aX, aY, aX + 1, aY + 1), 0, 1);
    ASSERT_NE(lock, nullptr);
    if (format_ == VnSurfaceFormatAlpha8)
      *static_cast<uint8_t*>(lock->Pixel1) = (uint8_t)aValue;
    else
      *static_cast<uint32_t*>(lock->Pixel1) = aValue << 24 | (aValue / 2) << 16 | (aValue / 3) << 8 | aValue / 4;
    VnUnlockBitmap(lock);
  }
  static uint32_t Value(int32_t aX, int32_t aY, bool aFlat) {
    const bool midX = aX >= 10 && aX < 20, midY = aY >= 10 && aY < 20;
    uint32_t v;
    if (midX && midY)
      v = 20;
    else if (midX)
      v = 40 + 19 * (uint32_t)aY;  // top and bottom edges
    else if (midY)
      v = 60 + 17 * (uint32_t)aX;  // left and right edges
    else
      v = (uint32_t)(aX * 37 + aY * 11) & 0xFF;
    if (!aFlat && ((aX == 14 && aY == 15) || (aX == 12 && aY == 4) || (aX == 17 && aY == 26) ||
                   (aX == 3 && aY == 13) || (aX == 27 && aY == 18)))
      v ^= 0x55;
    return v;
  }

 private:
  int32_t format_;
  VnBitmap* bitmap_ = nullptr;
};

// The frame drawn in columns as wide as the source's middle parts (10
// pixels): no part is then wider than its tile, so every part is drawn
// tile by tile.
void FrameByColumns(Canvas& aCanvas, VnBitmap* aSource, VnRect aClip, VnRect aRect, int aFlags,
                    const VnColor aColors[4], VnBool aBlend) {
  for (int32_t x = std::max(aClip.X1, aRect.X1); x < std::min(aClip.X2, aRect.X2); x += 10) {
    const VnRect column = R(x, aClip.Y1, std::min(x + 10, aClip.X2), aClip.Y2);
    VnDrawBitmapFrame(*aCanvas, aSource, 0, 0, column, aRect, R(0, 0, 30, 30), aFlags & 1, aFlags >> 1 & 1,
                      aFlags >> 2 & 1, aFlags >> 3 & 1, aFlags >> 4 & 1, aColors[0], aColors[1], aColors[2],
                      aColors[3], aBlend);
  }
}

// The frame drawn one row at a time: no part is then more than one row
// high, so no row is taken from the row above it.
void FrameByRows(Canvas& aCanvas, VnBitmap* aSource, VnRect aClip, VnRect aRect, int aFlags,
                 const VnColor aColors[4], VnBool aBlend) {
  for (int32_t y = std::max(aClip.Y1, aRect.Y1); y < std::min(aClip.Y2, aRect.Y2); y++) {
    const VnRect row = R(aClip.X1, y, aClip.X2, y + 1);
    VnDrawBitmapFrame(*aCanvas, aSource, 0, 0, row, aRect, R(0, 0, 30, 30), aFlags & 1, aFlags >> 1 & 1,
                      aFlags >> 2 & 1, aFlags >> 3 & 1, aFlags >> 4 & 1, aColors[0], aColors[1], aColors[2],
                      aColors[3], aBlend);
  }
}

// The flags of the tile tasks executed while it lives.
class TileFlags {
 public:
  TileFlags() { VnTraceTasks(&Record, this, nullptr); }
  ~TileFlags() { VnTraceTasks(nullptr, nullptr, nullptr); }
  int uniform = 0, repeated = 0, tiles = 0;

 private:
  static void Record(VnSurface*, VnTask* aTask, void* aSelf, void*) {
    TileFlags* self = static_cast<TileFlags*>(aSelf);
    if (aTask->Kind != VN_TASK_TILE) return;
    self->tiles++;
    if (aTask->Flags & VN_TASK_UNIFORM_ROWS) self->uniform++;
    if (aTask->Flags & VN_TASK_REPEATED_ROWS) self->repeated++;
  }
};

TEST_F(Rounded, FlatFramePartsDrawAsTheyDoTileByTile) {
  // Every combination of the five parts, flat and specked middles, Alpha8
  // and native sources, destinations larger than the source and narrower or
  // lower than its corners, clipped and not, one colour and four, blended
  // and not, over a one-colour background.
  struct Shape {
    VnRect rect, clip;
  };
  const Shape shapes[] = {
      {R(3, 4, 97, 61), kNoClip},
      {R(3, 4, 97, 61), R(8, 9, 71, 50)},
      {R(6, 5, 21, 60), kNoClip},   // narrower than two corners
      {R(4, 30, 95, 36), kNoClip},  // lower than one corner
      {R(-20, -7, 120, 70), R(0, 0, 100, 64)},
  };
  const VnColor one[4] = {Rgba(200, 120, 40), Rgba(200, 120, 40), Rgba(200, 120, 40), Rgba(200, 120, 40)};
  const VnColor faint[4] = {Rgba(30, 60, 90, 128), Rgba(30, 60, 90, 128), Rgba(30, 60, 90, 128),
                            Rgba(30, 60, 90, 128)};
  const VnColor four[4] = {Rgba(255, 0, 0), Rgba(0, 255, 0, 200), Rgba(0, 0, 255), Rgba(250, 250, 250, 90)};
  const VnColor* colours[] = {one, faint, four};
  for (int32_t format : {VnSurfaceFormatAlpha8, VnSurfaceFormatNative})
    for (bool flat : {true, false}) {
      FlatFrameSource source(format, flat);
      for (int flags = 1; flags < 32; flags++)
        for (size_t s = 0; s < std::size(shapes); s++)
          for (size_t c = 0; c < std::size(colours); c++)
            for (VnBool blend : {0, 1}) {
              // All shapes for every combination would be slow: the first
              // shape takes every combination, the others the most telling.
              if (s > 0 && flags != 31 && flags != 16 && flags != 15 && flags != 5 && flags != 26) continue;
              if (c > 0 && blend == 0 && s > 1) continue;
              SCOPED_TRACE(testing::Message() << "format " << format << " flat " << flat << " flags " << flags
                                              << " shape " << s << " colours " << c << " blend " << blend);
              const Shape& shape = shapes[s];
              Canvas frame(100, 64, Rgba(70, 80, 90)), columns(100, 64, Rgba(70, 80, 90));
              {
                TileFlags trace;
                VnDrawBitmapFrame(*frame, *source, 0, 0, shape.clip, shape.rect, R(0, 0, 30, 30), flags & 1,
                                  flags >> 1 & 1, flags >> 2 & 1, flags >> 3 & 1, flags >> 4 & 1, colours[c][0],
                                  colours[c][1], colours[c][2], colours[c][3], blend);
                frame.Pixels();
                if (!flat) EXPECT_EQ(trace.uniform, 0);
                if (!flat) EXPECT_EQ(trace.repeated, 0);
                // The interior and the top and bottom edges of the large
                // unclipped frame have rows of one value; the interior and
                // the left and right edges rows all the same.
                if (flat && s == 0) {
                  EXPECT_EQ(trace.uniform, (flags >> 4 & 1) + (flags >> 1 & 1) + (flags >> 3 & 1));
                  EXPECT_EQ(trace.repeated, (flags >> 4 & 1) + (flags & 1) + (flags >> 2 & 1));
                }
              }
              FrameByColumns(columns, *source, shape.clip, shape.rect, flags, colours[c], blend);
              ASSERT_EQ(frame.Pixels(), columns.Pixels());
            }
    }
}

TEST_F(Rounded, FlatInteriorOverLongRows) {
  // The waveform's case: a faint Alpha8 interior of one coverage tiled over
  // rows longer than any run a worker is given at once, one colour and a
  // gradient across the row.
  FlatFrameSource source(VnSurfaceFormatAlpha8, true);
  const VnColor one[4] = {Rgba(40, 200, 160), Rgba(40, 200, 160), Rgba(40, 200, 160), Rgba(40, 200, 160)};
  const VnColor across[4] = {Rgba(255, 0, 0), Rgba(0, 0, 255, 170), Rgba(0, 0, 255, 170), Rgba(255, 0, 0)};
  for (const VnColor* c : {one, across}) {
    Canvas frame(1300, 24, Rgba(10, 20, 30)), columns(1300, 24, Rgba(10, 20, 30));
    VnDrawBitmapFrame(*frame, *source, 0, 0, kNoClip, R(1, 2, 1299, 23), R(0, 0, 30, 30), 0, 0, 0, 0, 1, c[0],
                      c[1], c[2], c[3], 1);
    FrameByColumns(columns, *source, kNoClip, R(1, 2, 1299, 23), 16, c, 1);
    ASSERT_EQ(frame.Pixels(), columns.Pixels());
  }
}

TEST_F(Rounded, RepeatedFrameRowsDrawAsRowByRow) {
  // The parts whose rows are all the same (the left and right edges and the
  // interior of flat art) over backgrounds whose rows repeat, never repeat,
  // repeat but for one row or for a stretch of rows, or vary along the row
  // only; one colour, a faint one and four (a gradient down the frame, whose
  // rows never take the same colour), Alpha8 and native sources, flat and
  // specked, clipped and not.
  struct Background {
    const char* name;
    void (*paint)(Canvas&);
  };
  const Background backgrounds[] = {
      {"one colour", [](Canvas&) {}},
      {"every row its own",
       [](Canvas& c) {
         for (int32_t y = 0; y < c.Height(); y++) c.Fill(R(0, y, c.Width(), y + 1), Rgba(10, (uint8_t)(3 * y), 40));
       }},
      {"one row apart", [](Canvas& c) { c.Fill(R(0, 30, c.Width(), 31), Rgba(250, 250, 0)); }},
      {"a stretch apart",
       [](Canvas& c) {
         for (int32_t y = 20; y < 28; y++) c.Fill(R(0, y, c.Width(), y + 1), Rgba((uint8_t)(9 * y), 0, 90));
       }},
      {"a column apart", [](Canvas& c) { c.Fill(R(8, 0, 9, c.Height()), Rgba(0, 250, 250)); }},
  };
  const VnColor one[4] = {Rgba(200, 120, 40), Rgba(200, 120, 40), Rgba(200, 120, 40), Rgba(200, 120, 40)};
  const VnColor faint[4] = {Rgba(30, 60, 90, 128), Rgba(30, 60, 90, 128), Rgba(30, 60, 90, 128),
                            Rgba(30, 60, 90, 128)};
  const VnColor four[4] = {Rgba(255, 0, 0), Rgba(0, 255, 0, 200), Rgba(0, 0, 255), Rgba(250, 250, 250, 90)};
  const VnColor* colours[] = {one, faint, four};
  const VnRect clips[] = {kNoClip, R(5, 12, 80, 50)};
  for (int32_t format : {VnSurfaceFormatAlpha8, VnSurfaceFormatNative})
    for (bool flat : {true, false}) {
      FlatFrameSource source(format, flat);
      for (int flags : {31, 21})
        for (const Background& bg : backgrounds)
          for (size_t c = 0; c < std::size(colours); c++)
            for (size_t k = 0; k < std::size(clips); k++) {
              if (k > 0 && c > 0) continue;
              SCOPED_TRACE(testing::Message() << "format " << format << " flat " << flat << " flags " << flags
                                              << " " << bg.name << " colours " << c << " clip " << k);
              Canvas frame(100, 64, Rgba(70, 80, 90)), rows(100, 64, Rgba(70, 80, 90));
              bg.paint(frame);
              bg.paint(rows);
              VnDrawBitmapFrame(*frame, *source, 0, 0, clips[k], R(3, 4, 97, 61), R(0, 0, 30, 30), flags & 1,
                                flags >> 1 & 1, flags >> 2 & 1, flags >> 3 & 1, flags >> 4 & 1, colours[c][0],
                                colours[c][1], colours[c][2], colours[c][3], 1);
              FrameByRows(rows, *source, clips[k], R(3, 4, 97, 61), flags, colours[c], 1);
              ASSERT_EQ(frame.Pixels(), rows.Pixels());
            }
    }
}

TEST_F(Rounded, FlatPartsAreSeenAnewWhenTheSourceChanges) {
  // What is known of a source's parts goes when the source is written: by
  // drawing into it and through a lock.
  Canvas source(30, 30, Rgba(0, 0, 0, 0));
  source.Fill(R(10, 10, 20, 20), Rgba(100, 50, 25, 128));
  const VnColor c[4] = {kWhite, kWhite, kWhite, kWhite};
  auto expectFrame = [&](const char* aWhen) {
    SCOPED_TRACE(aWhen);
    Canvas frame(100, 64), columns(100, 64), rows(100, 64);
    VnDrawBitmapFrame(*frame, *source, 0, 0, kNoClip, R(3, 4, 97, 61), R(0, 0, 30, 30), 0, 0, 0, 0, 1, c[0], c[1],
                      c[2], c[3], 1);
    FrameByColumns(columns, *source, kNoClip, R(3, 4, 97, 61), 16, c, 1);
    FrameByRows(rows, *source, kNoClip, R(3, 4, 97, 61), 16, c, 1);
    EXPECT_EQ(frame.Pixels(), columns.Pixels());
    EXPECT_EQ(frame.Pixels(), rows.Pixels());
  };
  expectFrame("flat");
  source.Fill(R(13, 12, 14, 13), Rgba(0, 200, 0));
  expectFrame("after a fill into the source");
  source.Fill(R(10, 10, 20, 20), Rgba(100, 50, 25, 128));
  expectFrame("flat again");
  VnBitmapLock* lock = VnLockBitmap(*source, 0, R(16, 17, 17, 18), 0, 1);
  ASSERT_NE(lock, nullptr);
  *static_cast<uint32_t*>(lock->Pixel1) = 0xFF0000FFu;
  VnUnlockBitmap(lock);
  expectFrame("after a write through a lock");
}

TEST_F(Rounded, FlatPartsOfManySourcesAndOfSourcesMadeAnew) {
  // More sources than the engine keeps in mind at once, flat and specked in
  // turn, drawn twice over so that each is looked into again after others
  // pushed it out; then one source at a time, flat and specked in turn,
  // each freed and its surface discarded before the next is made, which may
  // take the memory of the one before.
  const VnColor c[4] = {Rgba(40, 200, 160), Rgba(40, 200, 160), Rgba(40, 200, 160), Rgba(40, 200, 160)};
  auto expectFrame = [&](VnBitmap* aSource, const char* aPart, size_t aIndex) {
    SCOPED_TRACE(testing::Message() << aPart << " " << aIndex);
    Canvas frame(100, 64, Rgba(10, 20, 30)), columns(100, 64, Rgba(10, 20, 30)), rows(100, 64, Rgba(10, 20, 30));
    VnDrawBitmapFrame(*frame, aSource, 0, 0, kNoClip, R(3, 4, 97, 61), R(0, 0, 30, 30), 1, 1, 1, 1, 1, c[0], c[1],
                      c[2], c[3], 1);
    FrameByColumns(columns, aSource, kNoClip, R(3, 4, 97, 61), 31, c, 1);
    FrameByRows(rows, aSource, kNoClip, R(3, 4, 97, 61), 31, c, 1);
    EXPECT_EQ(frame.Pixels(), columns.Pixels());
    EXPECT_EQ(frame.Pixels(), rows.Pixels());
  };
  constexpr size_t kSources = 40;
  {
    std::vector<std::unique_ptr<FlatFrameSource>> sources;
    for (size_t i = 0; i < kSources; i++)
      sources.push_back(std::make_unique<FlatFrameSource>(VnSurfaceFormatAlpha8, i % 2 == 0));
    for (int pass = 0; pass < 2; pass++)
      for (size_t i = 0; i < kSources; i++) expectFrame(**sources[i], pass ? "again" : "first", i);
  }
  for (size_t i = 0; i < 6; i++) {
    {
      FlatFrameSource source(VnSurfaceFormatAlpha8, i % 2 == 0);
      expectFrame(*source, "made anew", i);
    }
    VnCleanSurfaceCache(reinterpret_cast<void*>(1));
  }
}

// ---------------------------------------------------------------------------
// The image cache and the surface cache

TEST_F(Rounded, CacheStaysBoundedWhileGeometriesVary) {
  Canvas canvas(120, 120);
  const int32_t canvasMemory = VnSurfaceCacheSize;
  VnMaxSurfaceCacheSize = canvasMemory + 20000;
  const VnColor c = Rgba(0, 90, 160);
  size_t largest = 0;
  for (int32_t i = 0; i < 120; i++) {
    int32_t r = 4 + i % 50;
    if (i % 3 == 0)
      VnFillRoundedRectangle(*canvas, 0, kNoClip, R(5, 5, 115, 115), r, r / 2, r, 3, c, c, c, c, 1);
    else if (i % 3 == 1)
      VnDrawRoundedBorder(*canvas, 0, kNoClip, R(5, 5, 115, 115), 2 + i % 5, r, r, r, r, c, c, c,
                          c, 1);
    else
      VnDrawRoundedShadow(*canvas, 0, kNoClip, R(10, 10, 110, 110), r, r, r, r, 1 + i % 9, c, 1);
    VnFlushBitmap(*canvas);
    canvas.Pixels();
    int32_t image = VnRoundedRectangleBitmapCacheHead->Surface->MemSize;
    largest = std::max(largest, (size_t)image);
    EXPECT_LE(VnSurfaceCacheSize, VnMaxSurfaceCacheSize + image) << i;
    for (VnRoundedRectangleCacheEntry* e : CacheEntries())
      ASSERT_EQ(e->Surface->Tag1, reinterpret_cast<uintptr_t>(e));
  }
  EXPECT_LT(CacheEntries().size(), 20u) << "old images went with the budget";
  // Taken under memory pressure as well: a full clean empties the cache.
  VnCleanSurfaceCache(reinterpret_cast<void*>(1));
  EXPECT_EQ(VnRoundedRectangleBitmapCacheHead, nullptr);
  EXPECT_EQ(VnRoundedRectangleBitmapCacheTail, nullptr);
  EXPECT_EQ(VnSurfaceCacheSize, canvasMemory);
}

TEST_F(Rounded, ImageInUseIsNotDiscarded) {
  // A pending copy still reads the image: the cache keeps it until the copy
  // is done, however small the budget.
  Canvas canvas(60, 60);
  VnMaxSurfaceCacheSize = 0;
  const VnColor c = Rgba(0, 0, 0);
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(5, 5, 55, 55), 12, 12, 12, 12, c, c, c, c, 1);
  ASSERT_NE(VnRoundedRectangleBitmapCacheHead, nullptr);
  VnSurface* image = VnRoundedRectangleBitmapCacheHead->Surface;
  EXPECT_GT(image->RefCount, 1);
  VnCleanSurfaceCache(nullptr);
  ASSERT_NE(VnRoundedRectangleBitmapCacheHead, nullptr);
  EXPECT_EQ(VnRoundedRectangleBitmapCacheHead->Surface, image);
  std::vector<uint32_t> px = canvas.Pixels();
  EXPECT_EQ(px[30 * 60 + 30], 0xFF000000u);
  EXPECT_EQ(px[5 * 60 + 5], 0xFFFFFFFFu);
  VnCleanSurfaceCache(nullptr);
  EXPECT_EQ(VnRoundedRectangleBitmapCacheHead, nullptr);
}

TEST_F(Rounded, NoMemoryForTheEntry) {
  Canvas canvas(60, 60);
  const VnColor c = Rgba(0, 0, 0);
  // Render once so that the drawing needs no further memory but the entry.
  VnFillRoundedRectangle(*canvas, 0, kNoClip, R(5, 5, 55, 55), 12, 12, 12, 12, c, c, c, c, 0);
  canvas.Pixels();
  VnBitmap* image = FindCachedRoundedRectangleBitmap(24, 24, 0, 12, 12, 12, 12, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(VnRoundedRectangleBitmapCacheHead, nullptr);
  vntest::ClearConsole();
  {
    vngfxtest::HeapExhaustion full;
    CacheRoundedRectangleBitmap(image, 24, 24, 0, 12, 12, 12, 12, 0);
  }
  EXPECT_NE(vntest::TakeConsole().find("code: 55"), std::string::npos);
  EXPECT_EQ(VnRoundedRectangleBitmapCacheHead, nullptr) << "not cached, the bitmap freed";
}

}  // namespace
