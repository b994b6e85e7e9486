// Bitmaps: frame layout, creation, loading from resources in every format,
// lazy loading and discarding, locks, palettes and flushing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "BitmapBricks.h"
#include "BitmapFlag.h"
#include "BitmapGlow.h"
#include "BitmapSpinner.h"
#include "RGB565/data/bitmap/bitmap_art.h"
#include "support/vngfx_core_fixture.h"
#include "support/vntest.h"
#include "vngfx.h"
#include "vngfx_internal.h"
#include "vnresfmt.h"

using vngfxtest::GfxCore;
using vngfxtest::LoadedBitmap;

namespace {

// The error codes printed since the console was last cleared, in order.
std::vector<int32_t> ErrorCodes() {
  // The whole console text is scanned, so codes printed earlier count too until the console is
  // cleared; only the number after the code label is taken, never info1 or info2.
  std::vector<int32_t> codes;
  const std::string text = vntest::Console();
  // Static, so the pattern is compiled once for all calls; group 1 captures the decimal code.
  static const std::regex kCode("VNTR ERROR: code: (\\d+)");
  // Matches are visited in the order they were printed, so a test can expect, for example, a
  // surface error followed by 401.
  for (std::sregex_iterator i(text.begin(), text.end(), kCode), end; i != end; ++i)
    codes.push_back(std::stoi((*i)[1]));
  return codes;
}
// Reads and then clears, so each check sees only the errors raised since the previous one; the
// tests call it after every step whose errors they expect.
std::vector<int32_t> TakeErrorCodes() {
  std::vector<int32_t> codes = ErrorCodes();
  vntest::ClearConsole();
  return codes;
}
using Codes = std::vector<int32_t>;

// Native pixel of a colour, premultiplied as the engine stores it.
uint32_t Premultiplied(bitmapart::Rgba aColor) {
  // Each colour channel is scaled by (a + 1) >> 8. For a = 255, c * 256 >> 8 gives c unchanged.
  // For a = 128 and c = 255, 255 * 129 = 32895, and >> 8 gives 128. For a = 0 every channel
  // becomes 0.
  const uint32_t a = aColor.A;
  auto p = [a](uint32_t c) { return (c * (a + 1)) >> 8; };
  // Alpha goes in the top byte and red in bits 16 to 23, with blue lowest, the same order
  // NativeOfPacked produces.
  return a << 24 | p(aColor.R) << 16 | p(aColor.G) << 8 | p(aColor.B);
}

// The native pixel of an opaque packed colour (red in the lowest byte).
uint32_t NativeOfPacked(uint32_t aPacked) {
  // Alpha and green stay where they are and red and blue swap bytes. 0xFF336699 (red 0x99, green
  // 0x66, blue 0x33) becomes 0xFF996633. No premultiplication is done, so this is only right for
  // opaque colours.
  return (aPacked & 0xFF00FF00u) | (aPacked >> 16 & 0xFFu) | (aPacked & 0xFFu) << 16;
}

// The top 5 bits of red go to bits 11 to 15, the top 6 of green to bits 5 to 10, and the top 5 of
// blue to the low bits; alpha is dropped. White (255, 255, 255) gives 31 << 11 | 63 << 5 | 31 =
// 0xFFFF.
uint16_t Rgb565(bitmapart::Rgba aColor) {
  return static_cast<uint16_t>((aColor.R >> 3) << 11 | (aColor.G >> 2) << 5 | (aColor.B >> 3));
}

// The bitmap configuration and statistics, restored after every test.
class Bitmaps : public GfxCore {
 protected:
  void Configure() override {
    // The ten globals are recorded in the order TearDown reads them back by index; adding a value
    // here means adding its restore at the matching index.
    saved_config_ = {VnLazyLoadBitmaps,
                     VnLazyLoadBitmapsIfAnimatedOnly,
                     VnDiscardBitmaps,
                     VnDiscardBitmapsIfAnimatedOnly,
                     VnDiscardBitmapsIfNotUsedInCurrentUpdate,
                     VnDiscardBitmapsIfNotUsedInRecentUpdates,
                     VnFullOffScreenBufferUpdate,
                     VnUpdateCycle,
                     VnNoOfDiscardedSurfaces,
                     VnDiscardedSurfacesMemory};
    // Lazy loading and discarding are on, the if-animated and not-used conditions off: the same
    // flags as the "defaults" row of the discard test.
    SetFlags(1, 0, 1, 0, 0, 0);
    VnFullOffScreenBufferUpdate = 0;
    // Update cycle 0 gives every test the same starting stamp for frames mapped with
    // MapBitmapFrame.
    VnUpdateCycle = 0;
  }
  void TearDown() override {
    // The decompressor keeps its buffer between frames.
    VnReleaseDecompressBuffers();
    GfxCore::TearDown();
    // The globals are put back only after the base TearDown has run.
    VnLazyLoadBitmaps = saved_config_[0];
    VnLazyLoadBitmapsIfAnimatedOnly = saved_config_[1];
    VnDiscardBitmaps = saved_config_[2];
    VnDiscardBitmapsIfAnimatedOnly = saved_config_[3];
    VnDiscardBitmapsIfNotUsedInCurrentUpdate = saved_config_[4];
    VnDiscardBitmapsIfNotUsedInRecentUpdates = saved_config_[5];
    VnFullOffScreenBufferUpdate = saved_config_[6];
    VnUpdateCycle = saved_config_[7];
    VnNoOfDiscardedSurfaces = saved_config_[8];
    VnDiscardedSurfacesMemory = saved_config_[9];
  }
  // The parameters are in the same order as the Flags column of the discard-decision cases, so a
  // row can be passed straight through.
  static void SetFlags(int32_t aLazy, int32_t aLazyIfAnimated, int32_t aDiscard,
                       int32_t aDiscardIfAnimated, int32_t aNotInCurrent, int32_t aNotInRecent) {
    VnLazyLoadBitmaps = aLazy;
    VnLazyLoadBitmapsIfAnimatedOnly = aLazyIfAnimated;
    VnDiscardBitmaps = aDiscard;
    VnDiscardBitmapsIfAnimatedOnly = aDiscardIfAnimated;
    VnDiscardBitmapsIfNotUsedInCurrentUpdate = aNotInCurrent;
    VnDiscardBitmapsIfNotUsedInRecentUpdates = aNotInRecent;
  }
  // Empties the cache of every surface nobody holds.
  static void DropCachedSurfaces() {
    // A local's address stands for the resource, and no bitmap resource has that address; the
    // cache is emptied of surfaces nobody holds.
    int dummy;
    VnCleanSurfaceCache(&dummy);
  }
  // The resources memory without the decompressor's buffer.
  static int32_t Resources() {
    // Without this release, VnResourcesMemory would depend on whether the decompressor still held
    // its buffer, and before and after comparisons would drift.
    VnReleaseDecompressBuffers();
    return VnResourcesMemory;
  }

  // Filled by Configure and read back by TearDown, in the same order.
  std::vector<int32_t> saved_config_;
};

// Every pixel of a locked frame as bytes (aBytes per pixel), row by row.
std::vector<uint8_t> FrameBytes(VnBitmap* aBitmap, int32_t aFrame, int32_t aBytes) {
  std::vector<uint8_t> out;
  // A read lock (1, 0) over the whole frame; on a lazy bitmap this also loads the frame's surface,
  // which the discard test relies on.
  VnBitmapLock* lock =
      VnLockBitmap(aBitmap, aFrame, VnRect{0, 0, aBitmap->FrameSize.X, aBitmap->FrameSize.Y}, 1, 0);
  // A failed lock returns an empty vector, so callers that check the size (16 * 16 * 4 for the
  // spinner) catch it.
  if (lock == nullptr) return out;
  for (int32_t y = 0; y < aBitmap->FrameSize.Y; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(lock->Pixel1) + y * lock->PitchY1;
    // Only FrameSize.X * aBytes bytes of each row are copied, skipping the rest of the surface row
    // given by PitchY1, so the result is exactly width times height pixels.
    out.insert(out.end(), row, row + aBitmap->FrameSize.X * aBytes);
  }
  VnUnlockBitmap(lock);
  return out;
}

// The pixel (x, y) of the locked area as the format's value: native words,
// RGB565 half-words, Index8 the colour of the index, Alpha8 the byte.
uint32_t LockedPixel(const VnBitmapLock* aLock, int32_t aFormat, int32_t aX, int32_t aY) {
  // Both pitches come from the lock, so the same arithmetic serves 4, 2 and 1 byte formats.
  const uint8_t* p = static_cast<const uint8_t*>(aLock->Pixel1) + aY * aLock->PitchY1 + aX * aLock->PitchX1;
  switch (aFormat) {
    case VnSurfaceFormatNative: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    case VnSurfaceFormatRGB565: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    // Index8 yields the palette colour, not the index, so it compares against Premultiplied
    // colours like native pixels do.
    case VnSurfaceFormatIndex8: return aLock->Lock.Memory.Clut[*p];
    // Alpha8 and any other one-byte format return the raw byte.
    default: return *p;
  }
}

/*******************************************************************************
 * Records
 ******************************************************************************/

TEST(BitmapRecords, FieldsInTheirOrder) {
  // Only the relative order of most fields is checked, so fields may be inserted between them
  // without breaking this test.
  EXPECT_EQ(offsetof(VnBitmap, Format), 0u);
  EXPECT_LT(offsetof(VnBitmap, NoOfVirtFrames), offsetof(VnBitmap, MappingTable));
  EXPECT_LT(offsetof(VnBitmap, Resource), offsetof(VnBitmap, Frames));
  EXPECT_LT(offsetof(VnBitmap, NoOfSurfaces), offsetof(VnBitmap, Surfaces));
  EXPECT_EQ(offsetof(VnBitmapFrame, Surface), 0u);
  EXPECT_LT(offsetof(VnBitmapLock, Pixel2), offsetof(VnBitmapLock, Lock));
  EXPECT_LT(offsetof(VnBitmapLock, Lock), offsetof(VnBitmapLock, Surface));
#if UINTPTR_MAX == 0xFFFFFFFF
  // Eleven words, and seven words per frame.
  EXPECT_EQ(sizeof(VnBitmap), 44u);
  // The exact offsets are checked only on 32-bit builds, where the record is the eleven words
  // noted above.
  EXPECT_EQ(offsetof(VnBitmap, MappingTable), 24u);
  EXPECT_EQ(offsetof(VnBitmap, Surfaces), 40u);
  EXPECT_EQ(sizeof(VnBitmapFrame), 28u);
#endif
}

/*******************************************************************************
 * Frame layout
 ******************************************************************************/

struct LayoutCase {
  const char* What;
  // The columns from Width to Lazy go to InitBitmap in order, and CacheSize sets
  // VnMaxSurfaceCacheSize before the layout is made. ColumnLimit 1 gives one column; both limits
  // at 1 give one frame per surface. Gap 1 gives the gap of two used by loaded RGB565.
  int32_t Width, Height, Frames, VirtFrames, ColumnLimit, RowLimit, Gap, Lazy, CacheSize;
  int32_t Surfaces;           // 0: refused with error 179
  int32_t Probe;              // a frame and where it lies
  int32_t ProbeX, ProbeY;
};

TEST_F(Bitmaps, FramesAreLaidOutInAGridPerSurface) {
  // Worked example for "480x272": frames are 481 x 273 with their line. 2047 / 481 = 4 columns and
  // 2047 / 273 = 7 rows. Frame 27 is the last cell, column 3 and row 6, at 1 + 481 * 3 = 1444 and
  // 1 + 273 * 6 = 1639. Frame 4 opens row 1 at (1, 274).
  const LayoutCase cases[] = {
      // 2047 / 481 = 4 columns, 2047 / 273 = 7 rows: 28 frames per surface.
      {"480x272", 480, 272, 28, 28, 0, 0, 0, 0, 0x400000, 1, 27, 1 + 481 * 3, 1 + 273 * 6},
      {"480x272 row 2", 480, 272, 28, 28, 0, 0, 0, 0, 0x400000, 1, 4, 1, 274},
      {"480x272 29th", 480, 272, 29, 29, 0, 0, 0, 0, 0x400000, 2, 28, 1, 1},
      // Too wide for a border: border and gap 0, one column.
      {"2047x10", 2047, 10, 3, 3, 0, 0, 0, 0, 0x400000, 1, 2, 0, 20},
      {"2046x10 keeps border", 2046, 10, 2, 2, 0, 0, 0, 0, 0x400000, 1, 1, 1, 12},
      {"2048x2048", 2048, 2048, 2, 2, 0, 0, 0, 0, 0x400000, 2, 1, 0, 0},
      {"2049x10", 2049, 10, 1, 1, 0, 0, 0, 0, 0x400000, 0, 0, 0, 0},
      {"10x2049", 10, 2049, 1, 1, 0, 0, 0, 0, 0x400000, 0, 0, 0, 0},
      {"0x10", 0, 10, 1, 1, 0, 0, 0, 0, 0x400000, 0, 0, 0, 0},
      {"-4x10", -4, 10, 1, 1, 0, 0, 0, 0, 0x400000, 0, 0, 0, 0},
      // Lazy: A = 0, B = 32, K = 4, u = (32 + 4) / 2 = 18 in one row.
      {"lazy 64x64", 64, 64, 100, 100, 0, 0, 0, 1, 4194304, 6, 17, 1 + 65 * 17, 1},
      {"lazy 64x64 next surface", 64, 64, 100, 100, 0, 0, 0, 1, 4194304, 6, 18, 1, 1},
      // Lazy, wide: A = 0, B = 65, K = 8, u = 36 in one column.
      {"lazy 100x20", 100, 20, 50, 50, 0, 0, 0, 1, 4194304, 2, 35, 1, 1 + 21 * 35},
      // Lazy, small frames: A = 4, B = 0, K = 64, u = 4.
      {"lazy 16x16 small cache", 16, 16, 8, 8, 0, 0, 0, 1, 6000, 2, 3, 1 + 17 * 3, 1},
      // u is at least 1: one frame per surface.
      {"lazy 480x272", 480, 272, 28, 28, 0, 0, 0, 1, 4194304, 28, 1, 1, 1},
      // Not more frames than u: the grid.
      {"lazy 64x64 few", 64, 64, 18, 18, 0, 0, 0, 1, 4194304, 1, 17, 1 + 65 * 17, 1},
      // Loaded RGB565: gap 2.
      {"RGB565 gap", 10, 10, 3, 3, 0, 0, 1, 0, 0x400000, 1, 2, 1 + 12 * 2, 1},
      // One column (pixels used in place), one per surface.
      {"one column", 10, 10, 3, 3, 1, 0, 0, 1, 0x400000, 1, 2, 1, 1 + 11 * 2},
      {"one per surface", 10, 10, 3, 3, 1, 1, 0, 1, 0x400000, 3, 2, 1, 1},
      // More virtual frames than frames: a mapping table.
      {"mapping", 8, 8, 2, 5, 0, 0, 0, 0, 0x400000, 1, 1, 10, 1},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The lazy layout depends on the cache size, so each case sets it; the default is restored
    // after the loop.
    VnMaxSurfaceCacheSize = c.CacheSize;
    const int32_t resources = VnResourcesMemory;
    VnBitmap* b = InitBitmap(VnSurfaceFormatNative, c.Width, c.Height, 0, c.Frames, c.VirtFrames,
                             c.ColumnLimit, c.RowLimit, 1, c.Gap, c.Lazy);
    // Refused sizes (zero, negative or over 2048) must give no bitmap and exactly one error 179.
    if (c.Surfaces == 0) {
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(TakeErrorCodes(), Codes{179});
      continue;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(TakeErrorCodes(), Codes{});
    EXPECT_EQ(b->NoOfSurfaces, c.Surfaces);
    EXPECT_EQ(b->Frames[c.Probe].OriginX, c.ProbeX);
    EXPECT_EQ(b->Frames[c.Probe].OriginY, c.ProbeY);
    // InitBitmap only lays frames out; no surface is attached to any frame yet.
    EXPECT_EQ(b->Frames[c.Probe].Surface, nullptr);
    EXPECT_EQ(b->MappingTable != nullptr, c.VirtFrames > c.Frames);
    // A mapping table exists only when there are more virtual frames than frames, and it costs two
    // bytes per virtual frame.
    const int32_t mapping = c.VirtFrames > c.Frames ? c.VirtFrames * (int32_t)sizeof(uint16_t) : 0;
    // Memory grows by the record, one frame entry per frame, one surface pointer per surface and
    // the mapping table. On a 32-bit build the "mapping" case adds 44 + 2 * 28 + 4 + 5 * 2 = 114
    // bytes.
    EXPECT_EQ(VnResourcesMemory - resources,
              (int32_t)(sizeof(VnBitmap) + c.Frames * sizeof(VnBitmapFrame) +
                        c.Surfaces * sizeof(VnSurface*)) + mapping);
    VnFreeBitmap(b);
    // Freeing must return every byte counted at creation.
    EXPECT_EQ(VnResourcesMemory, resources);
  }
  // The cache size is put back to the default used by the other tests.
  VnMaxSurfaceCacheSize = 0x400000;
}

TEST_F(Bitmaps, TheErrorOfAFrameSizeGivesWidthAndHeight) {
  EXPECT_EQ(VnCreateBitmap(VnSurfaceFormatNative, VnPoint{2049, 10}, 0, 1), nullptr);
  // For a refused frame size, info1 carries the width and info2 the height.
  EXPECT_NE(vntest::Console().find("VNTR ERROR: code: 179, info1: 2049, info2: 10"), std::string::npos);
}

/*******************************************************************************
 * Creating
 ******************************************************************************/

TEST_F(Bitmaps, CreatedFramesAreAllMappedInAGrid) {
  // Baseline for checking that freeing and dropping the cache returns all the memory.
  const int32_t resources = VnResourcesMemory;
  // Six frames of 5 x 4 fit one grid row. Each cell is 6 wide with its line, so frames start at x
  // = 1, 7, 13 and so on.
  VnBitmap* b = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{5, 4}, 30, 6);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->FrameDelay, 30);
  EXPECT_EQ(b->NoOfVirtFrames, 6);
  EXPECT_EQ(b->Resource, nullptr);
  ASSERT_EQ(b->NoOfSurfaces, 1);
  VnSurface* s = b->Surfaces[0];
  ASSERT_NE(s, nullptr);
  // One row of six: from the border pixel to the far border.
  EXPECT_EQ(s->Width, 1 + (1 + 6 * 5) + 5);
  EXPECT_EQ(s->Height, 1 + 1 + 4);
  EXPECT_EQ(s->Owner, b);
  // A created bitmap has no resource, so both tags stay 0; loaded surfaces carry the resource and
  // their first frame instead.
  EXPECT_EQ(s->Tag1, 0u);
  EXPECT_EQ(s->Tag2, 0u);
  for (int32_t i = 0; i < 6; i++) {
    EXPECT_EQ(b->Frames[i].Surface, s);
    EXPECT_EQ(b->Frames[i].OriginX, 1 + 6 * i);
    // Created frames record no opaque area: the rectangle is empty.
    EXPECT_EQ(b->Frames[i].OpaqueRect.X2, 0);
  }
  EXPECT_EQ(TakeErrorCodes(), Codes{});
  VnFreeBitmap(b);
  // Freed surfaces wait in the cache and still count as resources memory until the cache is
  // emptied.
  DropCachedSurfaces();
  EXPECT_EQ(VnResourcesMemory, resources);
}

// The lazy layout shapes created bitmaps too: 100 frames of 64 x 64 with the
// cache at 4194304 bytes come 18 to a surface, in one row.
TEST_F(Bitmaps, CreatedAnimationsTakeTheLazyLayout) {
  // 100 frames at 18 per surface fill five surfaces, and the sixth takes the remaining 10.
  VnMaxSurfaceCacheSize = 4194304;
  VnBitmap* b = VnCreateBitmap(VnSurfaceFormatAlpha8, VnPoint{64, 64}, 40, 100);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->NoOfSurfaces, 6);
  for (int32_t i = 0; i < 6; i++) {
    VnSurface* s = b->Surfaces[i];
    ASSERT_NE(s, nullptr);
    const int32_t frames = i < 5 ? 18 : 10;
    // For 18 frames: 1 + (1 + 65 * 17) + 64 = 1171 pixels wide. For the last surface's 10 frames:
    // 1 + (1 + 65 * 9) + 64 = 651.
    EXPECT_EQ(s->Width, 1 + (1 + 65 * (frames - 1)) + 64) << i;
    EXPECT_EQ(s->Height, 66);
    // Both the first and the last frame of each group must share the surface.
    EXPECT_EQ(b->Frames[18 * i].Surface, s);
    EXPECT_EQ(b->Frames[18 * i + frames - 1].Surface, s);
  }
  VnLazyLoadBitmapsIfAnimatedOnly = 1;  // no lazy layout for created bitmaps
  VnBitmap* grid = VnCreateBitmap(VnSurfaceFormatAlpha8, VnPoint{64, 64}, 40, 100);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->NoOfSurfaces, 1);
  // Grid layout: 2047 / 65 = 31 columns, so frame 99 lies in row 99 / 31 = 3, at y = 1 + 65 * 3 =
  // 196, on the single surface.
  EXPECT_EQ(grid->Frames[99].OriginY, 1 + 65 * 3);
  VnFreeBitmap(b);
  VnFreeBitmap(grid);
}

TEST_F(Bitmaps, FullOffScreenUpdatePutsEveryNativeFrameOnItsOwnSurface) {
  // With full off-screen updates, native frames get one surface each, while Alpha8 frames stay
  // together on one surface.
  VnFullOffScreenBufferUpdate = 1;
  VnBitmap* native = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{5, 4}, 0, 3);
  VnBitmap* alpha = VnCreateBitmap(VnSurfaceFormatAlpha8, VnPoint{5, 4}, 0, 3);
  ASSERT_TRUE(native && alpha);
  EXPECT_EQ(native->NoOfSurfaces, 3);
  EXPECT_NE(native->Frames[0].Surface, native->Frames[1].Surface);
  // Each native frame sits alone at the start of its own surface.
  EXPECT_EQ(native->Frames[2].OriginX, 1);
  EXPECT_EQ(alpha->NoOfSurfaces, 1);
  VnFreeBitmap(native);
  VnFreeBitmap(alpha);
}

// Grid lines are cleared on every surface a created bitmap gets, also on one
// the cache hands out again with old pixels; the frames keep those.
TEST_F(Bitmaps, GridLinesAreClearedAndFramePixelsLeftAsTheyAre) {
  const int32_t formats[] = {VnSurfaceFormatNative, VnSurfaceFormatIndex8, VnSurfaceFormatAlpha8,
                             VnSurfaceFormatRGB565};
  const int32_t bytes[] = {4, 1, 1, 2};
  for (int32_t f = 0; f < 4; f++) {
    SCOPED_TRACE(formats[f]);
    // Three frames of 5 x 4 in one row: 1 + 6 * 3 = 19 wide, 6 high.
    VnSurface* old = VnCreateSurface(formats[f], 19, 6, nullptr, 0, 0);
    ASSERT_NE(old, nullptr);
    vngfxtest::Clear(old, 0xA5A5A5A5u, bytes[f]);
    VnFreeSurface(old);
    VnBitmap* b = VnCreateBitmap(formats[f], VnPoint{5, 4}, 0, 3);
    ASSERT_NE(b, nullptr);
    // The test relies on getting this surface back; if the cache handed out a fresh one, the pixel
    // check would prove nothing.
    ASSERT_EQ(b->Surfaces[0], old);  // found again in the cache
    const std::vector<uint8_t> pixels = vngfxtest::Pixels(old, bytes[f]);
    for (int32_t y = 0; y < 6; y++)
      for (int32_t x = 0; x < 19; x++) {
        // The lines are rows 0 and 5 and every sixth column: 0, 6, 12 and 18.
        const bool line = y == 0 || y == 5 || x % 6 == 0;
        // Every byte of a pixel is checked, so a partly cleared multi-byte pixel is caught.
        for (int32_t k = 0; k < bytes[f]; k++)
          ASSERT_EQ(pixels[(y * 19 + x) * bytes[f] + k], line ? 0 : 0xA5) << x << "," << y;
      }
    VnFreeBitmap(b);
  }
}

TEST_F(Bitmaps, DrawFrameGridClearsEveryLineOfTheGrid) {
  // 2 x 3 cells of 4 x 2 with a partly used last row: lines at y 0, 3, 6 and
  // x 0, 5, 10.
  VnSurface* s = VnCreateSurface(VnSurfaceFormatNative, 11, 7, nullptr, 0, 0);
  ASSERT_NE(s, nullptr);
  vngfxtest::Clear(s, 0x11223344u);
  // Cells of 4 x 2 plus their line: 5 x 3 each. Lines fall at x = 0, 5, 10 and y = 0, 3, 6,
  // including the unused part of the last row.
  DrawFrameGrid(s, 4, 2);
  for (int32_t y = 0; y < 7; y++)
    for (int32_t x = 0; x < 11; x++)
      EXPECT_EQ(vngfxtest::NativePixel(s, x, y), (y % 3 == 0 || x % 5 == 0) ? 0u : 0x11223344u)
          << x << "," << y;
  VnFreeSurface(s);
}

TEST_F(Bitmaps, CreatingRefusesTheFrameBufferFormatAndWrappedMemory) {
  const int32_t resources = VnResourcesMemory;
  // The frame buffer format is refused with 123 before any surface is made.
  EXPECT_EQ(VnCreateBitmap(VnSurfaceFormatFrameBuffer, VnPoint{4, 4}, 0, 1), nullptr);
  EXPECT_EQ(TakeErrorCodes(), Codes{123});
  EXPECT_EQ(VnCreateBitmapWrapped(VnSurfaceFormatFrameBuffer, VnPoint{4, 4}, 1, 2, 3), nullptr);
  EXPECT_EQ(TakeErrorCodes(), Codes{123});
  // A zero width fails the frame size check (179) before wrapping is tried.
  EXPECT_EQ(VnCreateBitmapWrapped(VnSurfaceFormatNative, VnPoint{0, 4}, 1, 2, 3), nullptr);
  EXPECT_EQ(TakeErrorCodes(), Codes{179});
  // This build has no wrapped surfaces: the request fails and is reported,
  // the system goes on.
  const int32_t surfaceErrors[] = {403, 405, 404, 406};
  for (int32_t format = 0; format <= 3; format++) {
    // Panics reports whether the call panicked; the code must instead return null and report
    // errors.
    bool panicked = vntest::Panics([&] {
      EXPECT_EQ(VnCreateBitmapWrapped(format, VnPoint{4, 4}, 0x1000, 16, 0), nullptr);
    });
    EXPECT_FALSE(panicked);
    // The surface error specific to the format comes first, then 401.
    EXPECT_EQ(TakeErrorCodes(), (Codes{surfaceErrors[format], 401}));
  }
  // Failed requests leave no memory and nothing in the surface cache.
  EXPECT_EQ(VnResourcesMemory, resources);
  EXPECT_EQ(VnSurfaceCacheHead, nullptr);
}

TEST_F(Bitmaps, AFrameCountBelowOneMakesOneFrame) {
  // A frame count of 0 is raised to one frame, which gets a surface at once like other created
  // frames.
  VnBitmap* b = VnCreateBitmap(VnSurfaceFormatAlpha8, VnPoint{3, 3}, 0, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->NoOfFrames, 1);
  EXPECT_EQ(b->NoOfVirtFrames, 1);
  EXPECT_NE(b->Frames[0].Surface, nullptr);
  VnFreeBitmap(b);
}

/*******************************************************************************
 * Mapping, locking, flushing
 ******************************************************************************/

TEST_F(Bitmaps, MappingOutsideTheFramesGivesNullWithoutAnError) {
  VnBitmap* b = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{4, 4}, 0, 2);
  ASSERT_NE(b, nullptr);
  vntest::ClearConsole();
  // A frame equal to the count, a negative frame and a null bitmap all give null, and none writes
  // to the console.
  EXPECT_EQ(MapBitmapFrame(b, 2), nullptr);
  EXPECT_EQ(MapBitmapFrame(b, -1), nullptr);
  EXPECT_EQ(MapBitmapFrame(nullptr, 0), nullptr);
  EXPECT_EQ(vntest::Console(), "");
  // A mapped frame is stamped with the update cycle of its use.
  VnUpdateCycle = 7;
  // A mapped frame takes the current VnUpdateCycle, the stamp the discard decision compares
  // against.
  EXPECT_EQ(MapBitmapFrame(b, 1), &b->Frames[1]);
  EXPECT_EQ(b->Frames[1].Surface->LastUpdateCycle, 7);
  VnFreeBitmap(b);
}

TEST_F(Bitmaps, LocksGiveTheFramesPixelsClippedToTheFrame) {
  const int32_t resources = VnResourcesMemory;
  VnBitmap* b = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{5, 4}, 0, 2);
  ASSERT_NE(b, nullptr);
  const int32_t created = VnResourcesMemory;
  // Write every pixel of frame 1 through a lock, read it back through
  // another.
  VnBitmapLock* w = VnLockBitmap(b, 1, VnRect{0, 0, 5, 4}, 0, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(VnResourcesMemory - created, (int32_t)sizeof(VnBitmapLock));
  EXPECT_EQ(w->Surface, b->Frames[1].Surface);
  EXPECT_EQ(w->PitchX1, 4);
  EXPECT_EQ(w->Pixel2, nullptr);
  // Lock.X is in surface coordinates, so it equals the frame's origin, not 0.
  EXPECT_EQ(w->Lock.X, b->Frames[1].OriginX);
  EXPECT_EQ(w->Surface->LockCount, 1);
  for (int32_t y = 0; y < 4; y++)
    for (int32_t x = 0; x < 5; x++) {
      // Each pixel encodes its position as y * 16 + x, so the later read can tell which pixel
      // landed where.
      const uint32_t v = 0xFF000000u | (uint32_t)(y * 16 + x);
      std::memcpy(static_cast<uint8_t*>(w->Pixel1) + y * w->PitchY1 + x * 4, &v, 4);
    }
  VnUnlockBitmap(w);
  EXPECT_EQ(VnResourcesMemory, created);
  EXPECT_EQ(b->Frames[1].Surface->LockCount, 0);

  // The area is clipped to the frame.
  VnBitmapLock* r = VnLockBitmap(b, 1, VnRect{3, 2, 100, 100}, 1, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Lock.Width, 2);
  EXPECT_EQ(r->Lock.Height, 2);
  EXPECT_EQ(LockedPixel(r, 0, 0, 0), 0xFF000000u | (2 * 16 + 3));
  EXPECT_EQ(LockedPixel(r, 0, 1, 1), 0xFF000000u | (3 * 16 + 4));
  VnUnlockBitmap(r);
  EXPECT_EQ(TakeErrorCodes(), Codes{});

  // Empty areas give nothing, quietly; bad frames and areas are errors.
  EXPECT_EQ(VnLockBitmap(b, 0, VnRect{5, 0, 9, 4}, 1, 0), nullptr);
  EXPECT_EQ(VnLockBitmap(b, 0, VnRect{2, 2, 2, 3}, 1, 0), nullptr);
  EXPECT_EQ(TakeErrorCodes(), Codes{});
  // Negative origins, a frame past the last one and a null bitmap are errors, one 143 each.
  EXPECT_EQ(VnLockBitmap(b, 0, VnRect{-1, 0, 2, 2}, 1, 0), nullptr);
  EXPECT_EQ(VnLockBitmap(b, 0, VnRect{0, -1, 2, 2}, 1, 0), nullptr);
  EXPECT_EQ(VnLockBitmap(b, 2, VnRect{0, 0, 2, 2}, 1, 0), nullptr);
  EXPECT_EQ(VnLockBitmap(nullptr, 0, VnRect{0, 0, 2, 2}, 1, 0), nullptr);
  EXPECT_EQ(TakeErrorCodes(), (Codes{143, 143, 143, 143}));
  // Unlocking null or a zeroed lock does nothing and frees no memory.
  VnUnlockBitmap(nullptr);
  VnBitmapLock none{};
  VnUnlockBitmap(&none);
  EXPECT_EQ(VnResourcesMemory, created);
  VnFreeBitmap(b);
  DropCachedSurfaces();
  EXPECT_EQ(VnResourcesMemory, resources);
}

TEST_F(Bitmaps, ALockSeesTheDrawingPendingOnTheFrame) {
  VnBitmap* b = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{6, 6}, 0, 1);
  ASSERT_NE(b, nullptr);
  VnSurface* s = b->Frames[0].Surface;
  // The fill is queued on the surface (Issue set) and covers the whole 6 x 6 frame at origin (1,
  // 1).
  ASSERT_NE(vngfxtest::Fill(s, 1, 1, 7, 7, 0xFF336699u), nullptr);
  ASSERT_NE(s->Issue, nullptr);
  VnBitmapLock* r = VnLockBitmap(b, 0, VnRect{0, 0, 6, 6}, 1, 0);
  ASSERT_NE(r, nullptr);
  // The read lock must see the queued fill; pixel (5, 5) holds the fill colour converted to native
  // byte order.
  EXPECT_EQ(LockedPixel(r, 0, 5, 5), NativeOfPacked(0xFF336699u));
  VnUnlockBitmap(r);
  VnFreeBitmap(b);
}

TEST_F(Bitmaps, FlushingExecutesTheDrawingOfEverySurface) {
  // Full off-screen updates put the two native frames on two surfaces, so the flush must reach
  // both.
  VnFullOffScreenBufferUpdate = 1;
  VnBitmap* b = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{4, 4}, 0, 2);
  ASSERT_TRUE(b && b->NoOfSurfaces == 2);
  // Each surface gets its own colour, so one surface's result can't pass for the other's.
  for (int32_t i = 0; i < 2; i++) ASSERT_NE(vngfxtest::Fill(b->Surfaces[i], 1, 1, 5, 5, 0xFF102030u + i), nullptr);
  // Flushing null must be tolerated.
  VnFlushBitmap(nullptr);
  VnFlushBitmap(b);
  for (int32_t i = 0; i < 2; i++) {
    VnSurface* s = b->Surfaces[i];
    EXPECT_EQ(s->Issue, nullptr);
    EXPECT_EQ(s->PendingCount, 0);
    VnSurfaceLock lock;
    // VN_LOCK_NO_WAIT succeeding, together with no Issue and a pending count of 0, shows the flush
    // already ran the fills.
    ASSERT_TRUE(VnLockSurface(s, 2, 2, 1, 1, 0, 0, VN_LOCK_READ | VN_LOCK_NO_WAIT, &lock));
    EXPECT_EQ(*static_cast<uint32_t*>(lock.Memory.Pixel1), NativeOfPacked(0xFF102030u + i));
    VnUnlockSurface(s, &lock);
  }
  VnFreeBitmap(b);
}

TEST_F(Bitmaps, FreeingIgnoresNullAndEmptyBitmaps) {
  VnFreeBitmap(nullptr);
  VnBitmap empty{};
  // A zeroed record has no surfaces and no frames, and freeing it reports nothing.
  VnFreeBitmap(&empty);
  EXPECT_EQ(TakeErrorCodes(), Codes{});
}

/*******************************************************************************
 * Palettes
 ******************************************************************************/

TEST_F(Bitmaps, PaletteChangesReachEverySurface) {
  // 20 frames of 64 x 64 with u = 18: two surfaces.
  VnBitmap* b = VnCreateBitmap(VnSurfaceFormatIndex8, VnPoint{64, 64}, 0, 20);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->NoOfSurfaces, 2);
  const VnColor colors[7] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {10, 20, 30, 0}, {200, 100, 50, 64},
                             {1, 2, 3, 4},     {255, 255, 255, 255}, {90, 80, 70, 200}};
  // Entries 249 to 255: seven entries ending exactly at the last index 255. The bitmap has two
  // surfaces, and each must get them.
  VnModifyBitmapPalette(b, 249, 7, colors);
  EXPECT_EQ(TakeErrorCodes(), Codes{});
  for (int32_t i = 0; i < 2; i++) {
    VnSurfaceLock lock;
    // The lock names the same first entry and count, so Clut[k] is compared against colours[k].
    ASSERT_TRUE(VnLockSurface(b->Surfaces[i], 0, 0, 1, 1, 249, 7, VN_LOCK_READ, &lock));
    for (int32_t k = 0; k < 7; k++)
      EXPECT_EQ(lock.Memory.Clut[k],
                Premultiplied({colors[k].Red, colors[k].Green, colors[k].Blue, colors[k].Alpha}));
    VnUnlockSurface(b->Surfaces[i], &lock);
  }
  VnFreeBitmap(b);
}

TEST_F(Bitmaps, PaletteRequestsAreChecked) {
  VnBitmap* index8 = VnCreateBitmap(VnSurfaceFormatIndex8, VnPoint{4, 4}, 0, 1);
  VnBitmap* native = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{4, 4}, 0, 1);
  VnBitmap* loaded = VnLoadBitmap(&BitmapFlag_Descriptor);
  ASSERT_TRUE(index8 && native && loaded);
  vntest::ClearConsole();
  const VnColor colors[8] = {};
  struct {
    VnBitmap* Bitmap;
    int32_t First, Count;
    const VnColor* Colors;
    int32_t Error;
  } cases[] = {
      {nullptr, 0, 1, colors, 144}, {native, 0, 1, colors, 144}, {index8, 0, 1, nullptr, 145},
      {index8, -1, 2, colors, 145}, {index8, 0, 0, colors, 145}, {index8, 250, 7, colors, 145},
      {index8, 1, INT_MAX, colors, 145}, {loaded, 0, 1, colors, 317},
  };
  for (const auto& c : cases) {
    VnModifyBitmapPalette(c.Bitmap, c.First, c.Count, c.Colors);
    EXPECT_EQ(TakeErrorCodes(), Codes{c.Error}) << c.First << " " << c.Count;
  }
  // 250 + 6 = 256 ends at the last entry exactly and is accepted.
  VnModifyBitmapPalette(index8, 250, 6, colors);
  EXPECT_EQ(TakeErrorCodes(), Codes{});
  VnFreeBitmap(index8);
  VnFreeBitmap(native);
  VnFreeBitmap(loaded);
}

/*******************************************************************************
 * Loading
 ******************************************************************************/

// One converted resource and the picture it was made from.
struct LoadCase {
  const char* What;
  const VnBitmapResource* Resource;
  int32_t Format;
  int32_t Frames;
  // Maps each virtual frame to its physical frame; Expected takes the physical one. The flag's
  // four virtual frames show frame 1 twice.
  std::vector<uint16_t> Mapping;  // physical frame of every virtual frame
  // Given a physical frame and x, y, it returns the value the format stores: a premultiplied
  // native colour, an RGB565 half-word or an Alpha8 byte.
  std::function<uint32_t(int32_t, int32_t, int32_t)> Expected;
};

std::vector<LoadCase> LoadCases() {
  using namespace bitmapart;
  return {
      {"native", &BitmapSpinner_Descriptor, VnSurfaceFormatNative, kSpinnerFrames, {0, 1, 2, 3, 4, 5, 6, 7},
       [](int32_t f, int32_t x, int32_t y) { return Premultiplied(Spinner(f, x, y)); }},
      {"Index8", &BitmapFlag_Descriptor, VnSurfaceFormatIndex8, kFlagFrames, {0, 1, 2, 1},
       [](int32_t f, int32_t x, int32_t y) { return Premultiplied(Flag(f, x, y)); }},
      {"RGB565", &BitmapBricks_Descriptor, VnSurfaceFormatRGB565, kBricksFrames, {0, 1, 2},
       [](int32_t f, int32_t x, int32_t y) { return (uint32_t)Rgb565(Bricks(f, x, y)); }},
      {"Alpha8", &BitmapGlow_Descriptor, VnSurfaceFormatAlpha8, 1, {0},
       [](int32_t, int32_t x, int32_t y) { return (uint32_t)Glow(x, y); }},
  };
}

TEST_F(Bitmaps, LoadedFramesHoldThePicturesInEveryFormat) {
  // Each resource is loaded both at once and lazily, and must hold the same pixels either way.
  for (int32_t lazy = 0; lazy <= 1; lazy++)
    for (const LoadCase& c : LoadCases()) {
      SCOPED_TRACE(std::string(c.What) + (lazy ? " lazy" : ""));
      VnLazyLoadBitmaps = lazy;
      // Baseline without the decompressor's buffer, so lazy and immediate loading compare alike.
      const int32_t resources = Resources();
      VnBitmap* b = VnLoadBitmap(c.Resource);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Format, c.Format);
      EXPECT_EQ(b->Resource, c.Resource);
      EXPECT_EQ(b->FrameSize.X, c.Resource->FrameWidth);
      EXPECT_EQ(b->FrameDelay, c.Resource->FrameDelay);
      EXPECT_EQ(b->NoOfFrames, c.Frames);
      EXPECT_EQ(b->NoOfVirtFrames, (int32_t)c.Mapping.size());
      // Loaded at once, frame 0 already has its surface; lazily, it gets one only when the lock
      // below maps it.
      EXPECT_EQ(b->Frames[0].Surface != nullptr, lazy == 0);
      for (int32_t v = 0; v < b->NoOfVirtFrames; v++) {
        VnBitmapLock* lock =
            VnLockBitmap(b, v, VnRect{0, 0, b->FrameSize.X, b->FrameSize.Y}, 1, 0);
        ASSERT_NE(lock, nullptr);
        // The lock must land on the surface of the physical frame the mapping names.
        EXPECT_EQ(lock->Surface, b->Frames[c.Mapping[v]].Surface);
        int32_t wrong = 0;
        for (int32_t y = 0; y < b->FrameSize.Y; y++)
          for (int32_t x = 0; x < b->FrameSize.X; x++)
            if (LockedPixel(lock, c.Format, x, y) != c.Expected(c.Mapping[v], x, y)) wrong++;
        EXPECT_EQ(wrong, 0) << "virtual frame " << v;
        VnUnlockBitmap(lock);
      }
      EXPECT_EQ(TakeErrorCodes(), Codes{});
      VnFreeBitmap(b);
      DropCachedSurfaces();
      // Freeing the bitmap and dropping its cached surfaces must return the memory to the
      // baseline.
      EXPECT_EQ(Resources(), resources);
    }
}

TEST_F(Bitmaps, LoadedBitmapsTakeTheOpaqueAreasOfTheResource) {
  VnBitmap* b = VnLoadBitmap(&BitmapBricks_Descriptor);
  ASSERT_NE(b, nullptr);
  for (int32_t i = 0; i < b->NoOfFrames; i++) {
    // Every bricks frame reports its whole 10 x 10 area as opaque.
    EXPECT_EQ(b->Frames[i].OpaqueRect.X1, 0);
    EXPECT_EQ(b->Frames[i].OpaqueRect.Y1, 0);
    EXPECT_EQ(b->Frames[i].OpaqueRect.X2, 10);
    EXPECT_EQ(b->Frames[i].OpaqueRect.Y2, 10);
  }
  VnFreeBitmap(b);
  b = VnLoadBitmap(&BitmapFlag_Descriptor);
  ASSERT_NE(b, nullptr);
  for (int32_t i = 0; i < b->NoOfFrames; i++) {
    const VnBitmapFrameEntry& e = BitmapFlag_Descriptor.FrameTable[i];
    // The flag's opaque rectangles come from its frame table: width OpaqueWidth, bottom at OpaqueY
    // + OpaqueHeight.
    EXPECT_EQ(b->Frames[i].OpaqueRect.X2 - b->Frames[i].OpaqueRect.X1, e.OpaqueWidth);
    EXPECT_EQ(b->Frames[i].OpaqueRect.Y2, e.OpaqueY + e.OpaqueHeight);
  }
  VnFreeBitmap(b);
}

TEST_F(Bitmaps, LoadedRGB565FramesAreRingedWithTheirEdgePixels) {
  // Loaded at once, so the surface with its rings exists right after loading.
  VnLazyLoadBitmaps = 0;
  VnBitmap* b = VnLoadBitmap(&BitmapBricks_Descriptor);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->NoOfSurfaces, 1);
  VnSurface* s = b->Surfaces[0];
  ASSERT_NE(s, nullptr);
  // Cells of 12 x 12 side by side.
  EXPECT_EQ(s->Width, 36);
  EXPECT_EQ(s->Height, 12);
  for (int32_t f = 0; f < 3; f++) {
    EXPECT_EQ(b->Frames[f].OriginX, 1 + 12 * f);
    VnSurfaceLock lock;
    // The lock starts one column left of the frame, at its ring, and covers the whole 12 x 12
    // cell.
    ASSERT_TRUE(VnLockSurface(s, b->Frames[f].OriginX - 1, 0, 12, 12, 0, 0, VN_LOCK_READ, &lock));
    for (int32_t y = 0; y < 12; y++)
      for (int32_t x = 0; x < 12; x++) {
        uint16_t v;
        std::memcpy(&v, static_cast<uint8_t*>(lock.Memory.Pixel1) + y * lock.Memory.Pitch1Y + x * 2, 2);
        // Ring columns repeat the nearest edge pixel: x = 0 takes frame column 0, x = 11 takes
        // column 9, and inner x takes column x - 1.
        const int32_t fx = x == 0 ? 0 : x == 11 ? 9 : x - 1;
        const int32_t fy = y == 0 ? 0 : y == 11 ? 9 : y - 1;
        EXPECT_EQ(v, Rgb565(bitmapart::Bricks(f, fx, fy))) << f << ": " << x << "," << y;
      }
    VnUnlockSurface(s, &lock);
  }
  VnFreeBitmap(b);
}

TEST_F(Bitmaps, LoadedSurfacesCarryTheResourceAndTheirFirstFrame) {
  // Cache at 6000 gives four spinner frames per surface, so eight frames take two surfaces; the
  // size is restored right after loading.
  VnMaxSurfaceCacheSize = 6000;  // u = 4 for the spinner: two surfaces
  VnBitmap* b = VnLoadBitmap(&BitmapSpinner_Descriptor);
  ASSERT_NE(b, nullptr);
  VnMaxSurfaceCacheSize = 0x400000;
  ASSERT_EQ(b->NoOfSurfaces, 2);
  for (int32_t i = 0; i < 8; i++) {
    ASSERT_EQ(MapBitmapFrame(b, i), &b->Frames[i]);
    VnSurface* s = b->Frames[i].Surface;
    EXPECT_EQ(s->Owner, b);
    EXPECT_EQ(s->Tag1, reinterpret_cast<uintptr_t>(&BitmapSpinner_Descriptor));
    // Tag2 holds the first frame of the surface: 0 for frames 0 to 3, 4 for frames 4 to 7.
    EXPECT_EQ(s->Tag2, (uintptr_t)(i / 4 * 4));
    // Four 16 x 16 frames: 1 + (1 + 17 * 3) + 16 = 69 wide, and 18 high with the lines.
    EXPECT_EQ(s->Width, 1 + (1 + 17 * 3) + 16);
    EXPECT_EQ(s->Height, 18);
    EXPECT_EQ(b->Surfaces[i / 4], s);
  }
  // The grid lines between the frames are transparent.
  VnSurface* s = b->Frames[0].Surface;
  for (int32_t x = 0; x < s->Width; x++) {
    EXPECT_EQ(vngfxtest::NativePixel(s, x, 0), 0u);
    EXPECT_EQ(vngfxtest::NativePixel(s, x, 17), 0u);
  }
  // Column 17 is the line between frames 0 and 1; it must be fully transparent, like rows 0 and
  // 17.
  for (int32_t y = 0; y < 18; y++) EXPECT_EQ(vngfxtest::NativePixel(s, 17, y), 0u);
  VnFreeBitmap(b);
}

TEST_F(Bitmaps, ABitmapLoadedAgainFindsItsSurfacesInTheCache) {
  // Loaded at once, so the surface exists to be marked and found again.
  VnLazyLoadBitmaps = 0;
  VnBitmap* first = VnLoadBitmap(&BitmapBricks_Descriptor);
  ASSERT_NE(first, nullptr);
  VnSurface* s = first->Surfaces[0];
  const int32_t resources = Resources();
  const std::vector<uint8_t> pixels = vngfxtest::Pixels(s, 2);
  VnFreeBitmap(first);
  // A freed bitmap's surface stays cached, without owner or users.
  EXPECT_EQ(s->Owner, nullptr);
  EXPECT_EQ(s->UseCount, 0);
  // Mark the cached pixels: a surface found again is not loaded again.
  VnSurfaceLock lock;
  ASSERT_TRUE(VnLockSurface(s, 5, 5, 1, 1, 0, 0, VN_LOCK_WRITE, &lock));
  *static_cast<uint16_t*>(lock.Memory.Pixel1) ^= 0xFFFFu;
  VnUnlockSurface(s, &lock);
  VnBitmap* second = VnLoadBitmap(&BitmapBricks_Descriptor);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Surfaces[0], s);
  EXPECT_EQ(s->Owner, second);
  EXPECT_EQ(s->UseCount, 1);
  // No memory was added, so nothing was decoded again.
  EXPECT_EQ(Resources(), resources);  // nothing decoded again
  std::vector<uint8_t> again = vngfxtest::Pixels(s, 2);
  EXPECT_NE(again, pixels);
  // Flipping the two bytes of pixel (5, 5) back must give the first load's pixels exactly, showing
  // the mark is the only difference.
  again[(5 * s->Width + 5) * 2] ^= 0xFF;
  again[(5 * s->Width + 5) * 2 + 1] ^= 0xFF;
  EXPECT_EQ(again, pixels);
  VnFreeBitmap(second);
}

TEST_F(Bitmaps, LazyLoadingFollowsTheConfiguration) {
  struct {
    int32_t Lazy, LazyIfAnimated;
    const VnBitmapResource* Resource;
    bool MappedAtLoad;
  } cases[] = {
      {1, 0, &BitmapSpinner_Descriptor, false}, {1, 0, &BitmapBricks_Descriptor, false},
      {0, 0, &BitmapSpinner_Descriptor, true},  {0, 1, &BitmapSpinner_Descriptor, false},
      {1, 1, &BitmapBricks_Descriptor, true},   {1, 1, &BitmapGlow_Descriptor, true},
      {0, 1, &BitmapFlag_Descriptor, false},
  };
  // Every surface slot must be filled at load, or none, as the row says.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Resource->Name);
    VnLazyLoadBitmaps = c.Lazy;
    VnLazyLoadBitmapsIfAnimatedOnly = c.LazyIfAnimated;
    VnBitmap* b = VnLoadBitmap(c.Resource);
    ASSERT_NE(b, nullptr);
    for (int32_t i = 0; i < b->NoOfSurfaces; i++)
      EXPECT_EQ(b->Surfaces[i] != nullptr, c.MappedAtLoad) << c.Lazy << c.LazyIfAnimated;
    VnFreeBitmap(b);
  }
}

// With a small cache the frames of a lazy bitmap come and go: what comes
// back is loaded again with the same pixels, and at the end every counter
// is where it started.
TEST_F(Bitmaps, DiscardedFramesAreLoadedAgainWithTheSamePixels) {
  const int32_t resources = Resources();
  const int32_t cacheSize = VnSurfaceCacheSize;
  const int32_t discarded = VnNoOfDiscardedSurfaces;
  const int32_t discardedMemory = VnDiscardedSurfacesMemory;
  // Only one of the two four-frame surfaces fits the cache, so reading a frame of one group
  // discards the other.
  VnMaxSurfaceCacheSize = 6000;  // u = 4: two surfaces of four frames, one fits
  VnBitmap* b = VnLoadBitmap(&BitmapSpinner_Descriptor);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->NoOfSurfaces, 2);
  EXPECT_EQ(b->Surfaces[0], nullptr);
  EXPECT_EQ(b->Surfaces[1], nullptr);
  // Size of one 69 x 18 native surface, the amount each discard removes from the cache.
  const int32_t surfaceSize = VnGetNativeSurfaceMemSize(69, 18);

  std::vector<std::vector<uint8_t>> first(8);
  for (int32_t i = 0; i < 8; i++) {
    first[i] = FrameBytes(b, i, 4);
    ASSERT_EQ(first[i].size(), 16u * 16u * 4u);
    // After reading frame i, only the frames of i's group have a surface.
    for (int32_t k = 0; k < 8; k++) EXPECT_EQ(b->Frames[k].Surface != nullptr, k / 4 == i / 4) << i << k;
  }
  // The first pass discards once: surface 0 when frame 4 is read.
  EXPECT_EQ(VnNoOfDiscardedSurfaces - discarded, 1);
  for (int32_t y = 0; y < 16; y++)
    for (int32_t x = 0; x < 16; x++) {
      uint32_t v;
      std::memcpy(&v, &first[6][(y * 16 + x) * 4], 4);
      ASSERT_EQ(v, Premultiplied(bitmapart::Spinner(6, x, y)));
    }
  for (int32_t round = 0; round < 2; round++)
    for (int32_t i = 0; i < 8; i++) EXPECT_EQ(FrameBytes(b, i, 4), first[i]) << i;
  // Each further pass swaps surfaces twice, at frame 0 and at frame 4. Two passes add four
  // discards, 1 + 4 = 5, each of surfaceSize bytes.
  EXPECT_EQ(VnNoOfDiscardedSurfaces - discarded, 5);
  EXPECT_EQ(VnDiscardedSurfacesMemory - discardedMemory, 5 * surfaceSize);
  EXPECT_EQ(TakeErrorCodes(), Codes{});

  VnFreeBitmap(b);
  DropCachedSurfaces();
  EXPECT_EQ(Resources(), resources);
  // The cache ends at its starting size and holds nothing.
  EXPECT_EQ(VnSurfaceCacheSize, cacheSize);
  EXPECT_EQ(VnSurfaceCacheHead, nullptr);
  VnMaxSurfaceCacheSize = 0x400000;
}

TEST_F(Bitmaps, LoadingRefusesMissingAndBrokenResources) {
  const int32_t resources = Resources();
  EXPECT_EQ(VnLoadBitmap(nullptr), nullptr);
  // A null resource gives 132 alone.
  EXPECT_EQ(TakeErrorCodes(), Codes{132});
  // A resource without its frame table: its frame metrics fail.
  static const uint16_t kNoMapping[] = {VN_BITMAP_MAPPING_END};
  static const uint32_t kPixels[4] = {};
  // A copy of a valid resource with only its frame table taken away, so the failure can come only
  // from the frame metrics.
  VnBitmapResource broken = BitmapGlow_Descriptor;
  broken.FrameTable = nullptr;
  broken.MappingTable = kNoMapping;
  broken.PixelData = kPixels;
  EXPECT_EQ(VnLoadBitmap(&broken), nullptr);
  // Only 134 is printed, without a 132 after it.
  EXPECT_EQ(TakeErrorCodes(), Codes{134});
  EXPECT_EQ(VnResourcesMemory, resources);
}

TEST_F(Bitmaps, AFrameWithoutAFreeSurfaceSlotIsAnError) {
  VnBitmap* b = VnLoadBitmap(&BitmapSpinner_Descriptor);  // lazy: nothing mapped yet
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->NoOfSurfaces, 1);
  VnSurface stranger{};
  // A surface not made for this bitmap occupies the only slot, so frame 0 has nowhere to go and
  // mapping fails with 318.
  b->Surfaces[0] = &stranger;
  EXPECT_EQ(MapBitmapFrame(b, 0), nullptr);
  EXPECT_EQ(TakeErrorCodes(), Codes{318});
  // The slot is cleared before freeing, so the bitmap never frees the stack surface.
  b->Surfaces[0] = nullptr;
  VnFreeBitmap(b);
}

// An uncompressed resource is used in place: one column of frames on a
// surface over the resource's own pixels, which cannot be written.
TEST_F(Bitmaps, UncompressedFramesAreUsedInPlace) {
  // Two Alpha8 frames of 3 x 2 in rows of 5 bytes, a row apart, within a
  // border of one row and column. Each frame's rows start with the border
  // row above it; nothing precedes the first one.
  static const uint8_t kArea[7 * 5] = {
      0, 0,  0,  0,  0,  //
      0, 11, 12, 13, 0,  // frame 0
      0, 14, 15, 16, 0,  //
      0, 0,  0,  0,  0,  //
      0, 21, 22, 23, 0,  // frame 1
      0, 24, 25, 26, 0,  //
      0, 0,  0,  0,  0};
  // Frame 1's offset of 15 is three rows of 5 bytes: its data starts with the line row above it,
  // row 3. Its opaque entry (x 1, width 1) gives OpaqueRect X1 1, X2 2.
  static const VnBitmapFrameEntry kFrames[2] = {{0, 0, 0, 0, 0, 0}, {1, 0, 1, 1, 15, 0}};
  // Three virtual frames: 0, then frame 1 twice.
  static const uint16_t kMapping[] = {0, 1, 1, VN_BITMAP_MAPPING_END};
  VnBitmapResource resource{};
  resource.Magic = VN_BITMAP_MAGIC;
  resource.Format = VnColorFormatAlpha8;
  resource.FrameWidth = 3;
  resource.FrameHeight = 2;
  resource.NoOfFrames = 2;
  resource.MappingTable = kMapping;
  resource.FrameTable = kFrames;
  resource.PixelData = kArea;
  resource.Name = "Test::InPlace";
  const int32_t resources = VnResourcesMemory;
  for (int32_t lazy = 0; lazy <= 1; lazy++) {
    VnLazyLoadBitmaps = lazy;
    VnBitmap* b = VnLoadBitmap(&resource);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->NoOfVirtFrames, 3);
    EXPECT_EQ(b->Frames[1].OpaqueRect.X1, 1);
    EXPECT_EQ(b->Frames[1].OpaqueRect.X2, 2);
    // Frame 1's pixels start at row 4 of the 7-row area.
    EXPECT_EQ(b->Frames[1].OriginY, 4);
    for (int32_t v = 0; v < 3; v++) {
      VnBitmapLock* lock = VnLockBitmap(b, v, VnRect{0, 0, 3, 2}, 1, 0);
      ASSERT_NE(lock, nullptr);
      const int32_t f = v == 0 ? 0 : 1;
      for (int32_t y = 0; y < 2; y++)
        for (int32_t x = 0; x < 3; x++)
          EXPECT_EQ(LockedPixel(lock, VnSurfaceFormatAlpha8, x, y), (uint32_t)(11 + 10 * f + 3 * y + x));
      VnUnlockBitmap(lock);
    }
    VnSurface* s = b->Frames[0].Surface;
    EXPECT_EQ(s, b->Frames[1].Surface);
    // The surface lies over the resource's bytes, 5 x 7, so it counts no memory of its own.
    EXPECT_EQ(s->MemSize, 0);
    EXPECT_EQ(s->Width, 5);
    EXPECT_EQ(s->Height, 7);
    EXPECT_EQ(TakeErrorCodes(), Codes{});
    // A write lock on pixels used in place is refused with 137.
    EXPECT_EQ(VnLockBitmap(b, 0, VnRect{0, 0, 3, 2}, 1, 1), nullptr);
    EXPECT_EQ(TakeErrorCodes(), Codes{137});
    VnFreeBitmap(b);
  }
  // A virtual frame mapped to a frame that does not exist fails the load.
  static const uint16_t kBadMapping[] = {0, 1, 5, VN_BITMAP_MAPPING_END};
  resource.MappingTable = kBadMapping;
  VnLazyLoadBitmaps = 0;
  // Frame 5 does not exist among two frames: the load fails with 321 and leaves no memory behind.
  EXPECT_EQ(VnLoadBitmap(&resource), nullptr);
  EXPECT_EQ(TakeErrorCodes(), Codes{321});
  DropCachedSurfaces();
  EXPECT_EQ(VnResourcesMemory, resources);
}

/*******************************************************************************
 * Discard decision
 ******************************************************************************/

TEST_F(Bitmaps, TheConfigurationDecidesWhichSurfacesMayGo) {
  struct Case {
    const char* What;
    int32_t Flags[6];  // lazy, lazy if animated, discard, if animated, not current, not recent
    int32_t Cycle, LastUsed;
    const char* Single;  // one frame: levels 0, 1, 2
    const char* Multi;   // three virtual frames, no delay
    const char* Animated;
  } cases[] = {
      {"defaults", {1, 0, 1, 0, 0, 0}, 5, 5, "001", "011", "111"},
      {"no lazy loading", {0, 0, 1, 0, 0, 0}, 5, 5, "000", "000", "000"},
      {"no discarding", {1, 0, 0, 0, 0, 0}, 5, 5, "000", "000", "000"},
      {"lazy if animated", {0, 1, 1, 0, 0, 0}, 5, 5, "000", "000", "111"},
      {"discard if animated", {1, 0, 0, 1, 0, 0}, 5, 5, "000", "000", "111"},
      {"used now", {1, 0, 0, 0, 1, 0}, 5, 5, "000", "000", "000"},
      {"used before", {1, 0, 0, 0, 1, 0}, 5, 4, "001", "011", "111"},
      {"used recently", {1, 0, 0, 0, 0, 1}, 5, 4, "000", "000", "000"},
      {"used long ago", {1, 0, 0, 0, 0, 1}, 5, 3, "001", "011", "111"},
      {"recently across the wrap", {1, 0, 0, 0, 0, 1}, INT32_MIN, INT32_MAX, "000", "000", "000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetFlags(c.Flags[0], c.Flags[1], c.Flags[2], c.Flags[3], c.Flags[4], c.Flags[5]);
    // One frame, three undelayed frames, and three frames with delay 100, each mapped to one 8 x 8
    // surface.
    LoadedBitmap single(1, 0), multi(3, 0), animated(3, 100);
    const std::pair<LoadedBitmap*, const char*> kinds[] = {
        {&single, c.Single}, {&multi, c.Multi}, {&animated, c.Animated}};
    for (const auto& kind : kinds) {
      VnSurface* s = kind.first->Map(8, 8);
      ASSERT_NE(s, nullptr);
      std::string result;
      for (int32_t level = 0; level <= 2; level++) {
        // The stamps are reset for each level, because a granted discard may change the state the
        // next level would see.
        VnUpdateCycle = c.Cycle;
        s->LastUpdateCycle = c.LastUsed;
        const int32_t count = VnNoOfDiscardedSurfaces;
        // Levels 0, 1 and 2 are tried in turn. With defaults, a single frame may go only at level
        // 2, undelayed frames at 1 and 2, animated ones at every level.
        const int32_t allowed = VnCanDiscardSurface(s, level);
        result += allowed ? '1' : '0';
        // When allowed, the bitmap forgets the surface and counts it.
        EXPECT_EQ(kind.first->Slot == nullptr, allowed != 0);
        EXPECT_EQ(kind.first->Frame.Surface == nullptr, allowed != 0);
        EXPECT_EQ(VnNoOfDiscardedSurfaces - count, allowed ? 1 : 0);
        // The links are restored so the next level starts from a mapped surface again.
        kind.first->Slot = kind.first->Frame.Surface = s;
      }
      // Each row lists levels 0 to 2. For "recently across the wrap", cycle INT32_MIN last used at
      // INT32_MAX is one step apart and still recent, so nothing may go.
      EXPECT_EQ(result, kind.second) << kind.first->Record.NoOfVirtFrames;
      VnFreeSurface(s);
    }
  }
  // Created bitmaps keep their surfaces.
  SetFlags(1, 0, 1, 0, 0, 0);
  VnBitmap* created = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{4, 4}, 10, 3);
  ASSERT_NE(created, nullptr);
  // Even with defaults that allow animated loaded surfaces to go at every level, a created
  // bitmap's surface is never allowed.
  for (int32_t level = 0; level <= 2; level++) EXPECT_EQ(VnCanDiscardSurface(created->Surfaces[0], level), 0);
  VnFreeBitmap(created);
}

}  // namespace
