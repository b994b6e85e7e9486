// Drawing between surfaces in call order: a task whose source is its own
// destination surface, tiles from their own destination, what the tile path
// knows of a source's rows against writes and sources made anew. Each scene
// is drawn twice, deferred as usual and with every issue flushed after each
// call, and the two must give the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "support/vngfx_core_fixture.h"
#include "vngfx.h"

namespace {

using vngfxtest::C;
using vngfxtest::P;
using vngfxtest::R;

const VnRect kNoClip = R(-10000, -10000, 10000, 10000);
const VnColor kWhite = C(255, 255, 255);

class Order : public vngfxtest::GfxCore {};

// Every collecting issue flushed, oldest first.
void FlushAll() {
  while (VnFlushTasks(nullptr)) {
  }
}

// Every frame's pixels of a native bitmap (its whole surface once pending
// drawing is done).
std::vector<uint8_t> PixelsOf(VnBitmap* aBitmap) {
  return vngfxtest::Pixels(aBitmap->Frames[0].Surface, 4);
}

// Writes every pixel of frame aFrame of a native bitmap through a lock:
// aPixel(x, y) gives the opaque colour.
void WritePixels(VnBitmap* aBitmap, int32_t aFrame, const std::function<uint32_t(int32_t, int32_t)>& aPixel) {
  const int32_t w = aBitmap->FrameSize.X, h = aBitmap->FrameSize.Y;
  VnBitmapLock* lock = VnLockBitmap(aBitmap, aFrame, R(0, 0, w, h), 0, 1);
  ASSERT_NE(lock, nullptr);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock->Pixel1) + y * lock->PitchY1)[x] = aPixel(x, y);
  VnUnlockBitmap(lock);
}

// A native bitmap whose every pixel differs from its neighbours.
VnBitmap* Picture(int32_t aWidth, int32_t aHeight, uint32_t aSeed, int32_t aFrames = 1) {
  VnBitmap* bitmap = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{aWidth, aHeight}, 0, aFrames);
  EXPECT_NE(bitmap, nullptr);
  for (int32_t f = 0; f < aFrames && bitmap; f++)
    WritePixels(bitmap, f, [&](int32_t x, int32_t y) {
      return 0xFF000000u | ((aSeed + 2654435761u * (uint32_t)(x + 97 * y + 7919 * f)) >> 8);
    });
  return bitmap;
}

void Copy(VnBitmap* aDst, int32_t aDstFrame, VnBitmap* aSrc, int32_t aSrcFrame, VnRect aRect, VnPoint aAt) {
  VnCopyBitmap(aDst, aSrc, aDstFrame, aSrcFrame, kNoClip, aRect, aAt, kWhite, kWhite, kWhite, kWhite, 0);
}

void Tile(VnBitmap* aDst, int32_t aDstFrame, VnBitmap* aSrc, int32_t aSrcFrame, VnRect aRect, VnRect aSrcRect,
          VnPoint aOrigin, VnBool aBlend = 0) {
  VnTileBitmap(aDst, aSrc, aDstFrame, aSrcFrame, kNoClip, aRect, aSrcRect, aOrigin, kWhite, kWhite, kWhite,
               kWhite, aBlend);
}

// A nearest-sampling warp of the whole source onto the quad.
void Warp(VnBitmap* aDst, VnBitmap* aSrc, const float aCorners[8]) {
  const VnRect src = R(0, 0, aSrc->FrameSize.X, aSrc->FrameSize.Y);
  VnWarpBitmap(aDst, aSrc, 0, 0, aCorners[0], aCorners[1], 1.0f, aCorners[2], aCorners[3], 1.0f, aCorners[4],
               aCorners[5], 1.0f, aCorners[6], aCorners[7], 1.0f, kNoClip, src, kWhite, kWhite, kWhite, kWhite, 0,
               0);
}

// A scene drawn by aDraw, whose argument is called after every drawing
// call: once as usual (it does nothing) and once flushing everything. The
// scene returns the pixels it looks at, which must be the same both ways.
void ExpectDrawnInCallOrder(const std::function<std::vector<uint8_t>(const std::function<void()>&)>& aDraw) {
  const std::vector<uint8_t> deferred = aDraw([] {});
  const std::vector<uint8_t> flushed = aDraw(FlushAll);
  ASSERT_FALSE(deferred.empty());
  EXPECT_EQ(deferred, flushed);
}

// ---------------------------------------------------------------------------
// A task whose source is its own destination surface

TEST_F(Order, CopyIntoAnotherFrameOfItsOwnBitmapKeepsTheSourcesOfLaterTasksInOrder) {
  // Frame 0 of a three-frame bitmap D copied into its frame 2, a 2 x 7
  // source S tiled into frame 2, a picture warped into S: the tile shows S
  // as it was before the warp.
  ExpectDrawnInCallOrder([](const std::function<void()>& aStep) {
    VnBitmap* d = Picture(20, 12, 3, 3);
    VnBitmap* s = Picture(2, 7, 90);
    VnBitmap* picture = Picture(9, 9, 170);
    Copy(d, 2, d, 0, R(0, 0, 20, 12), P(0, 0));
    aStep();
    Tile(d, 2, s, 0, R(3, 1, 17, 11), R(0, 0, 2, 7), P(1, 2));
    aStep();
    const float quad[8] = {0, 0, 2, 0, 2, 7, 0, 7};
    Warp(s, picture, quad);
    aStep();
    std::vector<uint8_t> out = PixelsOf(d);
    const std::vector<uint8_t> source = PixelsOf(s);
    out.insert(out.end(), source.begin(), source.end());
    VnFreeBitmap(picture);
    VnFreeBitmap(s);
    VnFreeBitmap(d);
    return out;
  });
}

// ---------------------------------------------------------------------------
// A tile whose source is its own destination

TEST_F(Order, TileFromItsOwnFrameIsDrawnBandByBandAndPieceByPiece) {
  // Tiles whose source lies inside their own area, and before, after,
  // above and below it: each band of tile rows is drawn piece by piece, and
  // each piece as one copy reads what the pieces before it wrote.
  struct Case {
    VnRect rect, tile;
    VnPoint origin;
  } cases[] = {
      {R(0, 0, 30, 20), R(4, 4, 10, 10), P(0, 0)},
      {R(2, 3, 28, 19), R(5, 4, 9, 9), P(1, 2)},
      {R(6, 1, 27, 18), R(3, 2, 11, 6), P(-3, 5)},
      {R(0, 0, 12, 9), R(14, 8, 21, 15), P(-7, -2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tile " << c.tile.X1 << "," << c.tile.Y1);
    VnBitmap* tiled = Picture(30, 20, 5);
    VnBitmap* pieces = Picture(30, 20, 5);
    Tile(tiled, 0, tiled, 0, c.rect, c.tile, c.origin);
    // The pieces in the tile's order, each one copy from the bitmap as the
    // copies before it left it.
    const int32_t w = c.tile.X2 - c.tile.X1, h = c.tile.Y2 - c.tile.Y1;
    VnTileTaskData record{};
    record.Rect = VnTaskRect{static_cast<int16_t>(c.rect.X1), static_cast<int16_t>(c.rect.Y1),
                             static_cast<int16_t>(c.rect.X2), static_cast<int16_t>(c.rect.Y2)};
    record.Tile = VnTaskRect{static_cast<int16_t>(c.tile.X1), static_cast<int16_t>(c.tile.Y1),
                             static_cast<int16_t>(c.tile.X2), static_cast<int16_t>(c.tile.Y2)};
    record.OffsetX = static_cast<int16_t>(c.origin.X % w + (c.origin.X < 0 ? w : 0));
    record.OffsetY = static_cast<int16_t>(c.origin.Y % h + (c.origin.Y < 0 ? h : 0));
    VnForEachTilePiece(record.Rect, record, [&](int32_t aX, int32_t aY, int32_t aW, int32_t aH, int32_t aTx, int32_t aTy) {
      Copy(pieces, 0, pieces, 0, R(aX, aY, aX + aW, aY + aH), P(aTx, aTy));
    });
    EXPECT_EQ(PixelsOf(tiled), PixelsOf(pieces));
    VnFreeBitmap(tiled);
    VnFreeBitmap(pieces);
  }
}

// ---------------------------------------------------------------------------
// What the tile path knows of a source's rows

// The pixels a plain tile of the native source's frame gives over aRect of
// a bitmap of aSize: each the source pixel under it.
std::vector<uint32_t> TiledPixels(VnBitmap* aSource, VnRect aRect, VnPoint aOrigin) {
  const int32_t w = aSource->FrameSize.X, h = aSource->FrameSize.Y;
  std::vector<uint32_t> source;
  VnBitmapLock* lock = VnLockBitmap(aSource, 0, R(0, 0, w, h), 1, 0);
  EXPECT_NE(lock, nullptr);
  if (lock == nullptr) return source;
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++)
      source.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(lock->Pixel1) +
                                                         y * lock->PitchY1)[x]);
  VnUnlockBitmap(lock);
  std::vector<uint32_t> out;
  for (int32_t y = aRect.Y1; y < aRect.Y2; y++)
    for (int32_t x = aRect.X1; x < aRect.X2; x++)
      out.push_back(source[(size_t)(((y - aRect.Y1 + aOrigin.Y) % h) * w + (x - aRect.X1 + aOrigin.X) % w)]);
  return out;
}

// The pixels of aRect of a native bitmap.
std::vector<uint32_t> AreaPixels(VnBitmap* aBitmap, VnRect aRect) {
  std::vector<uint32_t> out;
  VnBitmapLock* lock = VnLockBitmap(aBitmap, 0, aRect, 1, 0);
  EXPECT_NE(lock, nullptr);
  if (lock == nullptr) return out;
  for (int32_t y = 0; y < aRect.Y2 - aRect.Y1; y++)
    for (int32_t x = 0; x < aRect.X2 - aRect.X1; x++)
      out.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(lock->Pixel1) +
                                                      y * lock->PitchY1)[x]);
  VnUnlockBitmap(lock);
  return out;
}

TEST_F(Order, TileOfASourceWrittenThroughAnOpenLockShowsTheSourceAsTheTileRuns) {
  // A flat source (every row one value, every row the same) is locked for
  // writing; a tile of it is recorded, a pixel is written through the lock,
  // and the tile runs after the lock ends (or, the second time, while it is
  // still open): it shows the written pixel.
  for (bool flushWhileLocked : {false, true}) {
    SCOPED_TRACE(flushWhileLocked ? "flushed while locked" : "flushed after the lock");
    VnBitmap* source = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{6, 5}, 0, 1);
    WritePixels(source, 0, [](int32_t, int32_t) { return 0xFF3060A0u; });
    VnBitmap* dst = Picture(40, 30, 9);
    const VnRect first = R(1, 1, 39, 29), second = R(2, 3, 38, 28);
    Tile(dst, 0, source, 0, first, R(0, 0, 6, 5), P(0, 0));
    EXPECT_EQ(AreaPixels(dst, first), TiledPixels(source, first, P(0, 0)));
    VnBitmapLock* lock = VnLockBitmap(source, 0, R(0, 0, 6, 5), 0, 1);
    ASSERT_NE(lock, nullptr);
    Tile(dst, 0, source, 0, second, R(0, 0, 6, 5), P(1, 1));
    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lock->Pixel1) + 2 * lock->PitchY1)[3] = 0xFFE01020u;
    if (flushWhileLocked) VnFlushBitmap(dst);
    VnUnlockBitmap(lock);
    EXPECT_EQ(AreaPixels(dst, second), TiledPixels(source, second, P(1, 1)));
    VnFreeBitmap(dst);
    VnFreeBitmap(source);
  }
}

// A one-frame native bitmap over pixel memory of the test's own, as a
// resource bitmap's pixels are used in place: nothing ever writes its
// surface. Its surface goes with VnFreeSurface.
struct ConstBitmap {
  std::vector<uint32_t> Pixels;
  VnBitmap Record{};
  VnBitmapFrame Frame{};
  VnSurface* Slot = nullptr;
  ConstBitmap(int32_t aWidth, int32_t aHeight, const std::function<uint32_t(int32_t, int32_t)>& aPixel)
      : Pixels((size_t)(aWidth * aHeight)) {
    for (int32_t y = 0; y < aHeight; y++)
      for (int32_t x = 0; x < aWidth; x++) Pixels[(size_t)(y * aWidth + x)] = aPixel(x, y);
    VnSurfaceMemory memory{};
    memory.Pixel1 = Pixels.data();
    memory.Pitch1X = 4;
    memory.Pitch1Y = 4 * aWidth;
    Slot = VnCreateConstSurface(VnSurfaceFormatNative, aWidth, aHeight, &Record, 0, 0, &memory);
    EXPECT_NE(Slot, nullptr);
    Frame.Surface = Slot;
    Frame.OpaqueRect = R(0, 0, aWidth, aHeight);
    Record.Format = VnSurfaceFormatNative;
    Record.FrameSize = VnPoint{aWidth, aHeight};
    Record.NoOfFrames = Record.NoOfVirtFrames = 1;
    Record.Frames = &Frame;
    Record.NoOfSurfaces = 1;
    Record.Surfaces = &Slot;
  }
};

TEST_F(Order, SourcesOfAnEarlierStartOfTheEngineAreNotTakenForNewOnes) {
  // A flat source is tiled, and the engine starts again on a fresh heap
  // without having stopped (as after a fault): a source made then in the
  // place of the old one is seen as it is.
  ConstBitmap flat(6, 5, [](int32_t, int32_t) { return 0xFF3060A0u; });
  VnBitmap* dst = Picture(40, 30, 9);
  Tile(dst, 0, &flat.Record, 0, R(1, 1, 39, 29), R(0, 0, 6, 5), P(0, 0));
  VnFlushBitmap(dst);
  vntest::InitHeap(16u << 20);
  VnResourcesMemory = resources_;
  ASSERT_EQ(VnInitGfxCore(), 1);
  ConstBitmap varied(6, 5, [](int32_t x, int32_t y) { return 0xFF000000u | (uint32_t)(x * 40 + y * 7000); });
  VnBitmap* canvas = Picture(40, 30, 9);
  Tile(canvas, 0, &varied.Record, 0, R(1, 1, 39, 29), R(0, 0, 6, 5), P(0, 0));
  EXPECT_EQ(AreaPixels(canvas, R(1, 1, 39, 29)), TiledPixels(&varied.Record, R(1, 1, 39, 29), P(0, 0)));
  VnFreeBitmap(canvas);
  VnFreeSurface(varied.Slot);
}

}  // namespace
