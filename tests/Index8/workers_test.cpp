// The Index8 driver's row workers against the channel reference over the
// build's palette (the harness of support/onebyte_workers.h): fills and
// copies of every start alignment and record alpha; nearest warps; filters;
// the empty entries, among them every bilinear warp.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Index8/idxref.h"
#include "RGB565/pixref.h"
#include "support/onebyte_workers.h"
#include "vnpixdrv.h"

using pixref::Mem;
using pixref::Random;
using namespace idxref;
using namespace onebyte;

namespace {

// The Index8 reference for the one-byte harness: pixels are palette
// indices, colours unpremultiplied words.
struct Index8 {
  static constexpr bool kBilinear = false;
  static constexpr bool kPremultiplied = false;

  static uint32_t RandomPixel(Random& rnd) { return rnd.Below(256); }

  static uint32_t RecordColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return Make(r, g, b, a); }

  // The expected pixel: sp the source pixel (an index), col the record's
  // colour.
  static uint32_t Expect(Src src, Kind kind, uint32_t d, uint32_t sp, uint32_t col, uint32_t o, uint32_t k) {
    switch (src) {
      case Src::Colour: return IsBlend(kind) ? BlendPixel(col, d) : Index(col);
      case Src::Native:
      case Src::Index8:
        switch (kind) {
          case Kind::Plain: return sp;
          case Kind::Blend: return BlendPixel(Colour(sp), d);
          case Kind::Solid:
          case Kind::Gradient: return ScaledPixel(Colour(sp), o + 1);
          default: return MixPixel(Colour(sp), d, o + 1);
        }
      case Src::Alpha8: return Covered(col, k, d, IsBlend(kind));
    }
    return 0;
  }

  static uint32_t Bilinear(const uint32_t*, const uint32_t*) { return 0; }

  // A pixel as its palette colour, an Alpha8 coverage as white of that alpha.
  static uint32_t FilterSource(Src src, uint32_t s) { return src == Src::Alpha8 ? Make(255, 255, 255, s) : Colour(s); }

  static uint32_t FilterRef(const FilterCase& c, uint32_t s, uint32_t col, int32_t t, uint32_t o, uint32_t m,
                            bool blend, uint32_t d) {
    uint32_t tt = s;
    if (c.tint != TintKind::None) {
      uint32_t ca = Ch(col, 3), as = Ch(s, 3);
      uint32_t t0;
      if (c.tint == TintKind::Opacity) {
        t0 = WithAlpha(col, ca * (as + 1) >> 8);
      } else {
        uint32_t l = (77 * Ch(s, 0) + 150 * Ch(s, 1) + 29 * Ch(s, 2)) >> 8;
        t0 = l < 255 ? Make(Ch(col, 0) * (l + 1) >> 8, Ch(col, 1) * (l + 1) >> 8, Ch(col, 2) * (l + 1) >> 8,
                            ca * (as + 1) >> 8)
                     : col;
      }
      tt = t0;
      if (t < 255) {
        tt = 0;
        for (int i = 0; i < 4; i++) {
          int64_t v = ((255 - static_cast<int64_t>(t)) * Ch(s, i) + (static_cast<int64_t>(t) + 1) * Ch(t0, i)) >> 8;
          tt |= (static_cast<uint32_t>(v) & 0xFF) << (8 * i);
        }
      }
    }
    uint32_t w = c.mask ? (m == 0 ? 0 : (o * (m + 1)) >> 8) : (c.tint == TintKind::None ? o + 1 : o);
    return blend ? MixPixel(tt, d, w) : ScaledPixel(tt, w);
  }
};

}  // namespace

TEST(Index8FillCopy, EveryWorkerMatchesTheReference) { RunCopyCases<Index8>(88); }

TEST(Index8FillCopy, FillsOfEveryLengthAndAlignmentWriteExactlyTheirBytes) {
  VnGradientRow colour = pixref::Row(0x12, 0x34, 0x56, 0xFF);
  for (VnFillRowProc fill : {VnFillRowSolid, VnFillRowSolidBlend})
    ExpectFillWritesExactlyItsBytes(fill, colour, Index(Make(0x12, 0x34, 0x56, 0xFF)));
}

TEST(Index8FillCopy, StatedBlendsAndCoverage) {
  // A blend fill of alpha 0 writes nothing; of alpha 128 over a transparent
  // destination it writes the colour's own index.
  uint8_t d[8];
  memset(d, 0, sizeof d);
  ASSERT_EQ(VnGlobalClut[0] >> 24, 0u);
  VnSurfaceMemory m = Mem(d, 1);
  VnGradientRow clear = pixref::Row(200, 10, 10, 0), half = pixref::Row(200, 10, 10, 128);
  VnFillRowSolidBlend(&m, 8, &clear);
  for (uint8_t b : d) EXPECT_EQ(b, 0);
  VnFillRowSolidBlend(&m, 8, &half);
  for (uint8_t b : d) EXPECT_EQ(b, Index(Make(200, 10, 10, 128)));
  // Coverage 0 writes entry 0 of the table whatever the colour.
  uint8_t k[3] = {0, 0, 255};
  VnSurfaceMemory km = Mem(k, 1);
  VnGradientRow white = pixref::Row(255, 255, 255, 255);
  VnCopyAlpha8RowSolid(&m, &km, 3, &white);
  EXPECT_EQ(d[0], VnColorIndexTable[0]);
  EXPECT_EQ(d[1], VnColorIndexTable[0]);
  EXPECT_EQ(d[2], Index(0xFFFFFFFFu));
}

TEST(Index8FillCopy, SetPixelWritesOnePixelAtItsPosition) {
  uint8_t d[6 * 4] = {};
  VnSurfaceMemory m = Mem(d, 1, 6);
  VnGradientRow red = pixref::Row(255, 0, 0, 255);
  VnSetPixelSolid(&m, 4, 2, &red);
  for (int i = 0; i < 24; i++) EXPECT_EQ(d[i], i == 16 ? Index(0xFF0000FFu) : 0) << i;
  VnGradientRow half = pixref::Row(0, 0, 255, 128);
  VnSetPixelSolidBlend(&m, 4, 2, &half);
  EXPECT_EQ(d[16], BlendPixel(Make(0, 0, 255, 128), Index(0xFF0000FFu)));
}

TEST(Index8Warp, EveryNearestWorkerMatchesTheReference) { RunWarpCases<Index8>(8804); }

TEST(Index8Filter, EveryWorkerMatchesTheReference) { RunFilterCases<Index8>(8805); }

TEST(Index8Filter, WeightZeroLeavesTheDestination) {
  // A blend with mask 0, or a tint at opacity 0, has weight 0: no write.
  uint8_t src[4] = {1, 2, 3, 4}, mask[4] = {0, 0, 0, 0}, dst[4] = {9, 9, 9, 9};
  VnSurfaceMemory dm = Mem(dst, 1), sm = Mem(src, 1), mm = Mem(mask, 1);
  VnGradientRow colour = pixref::Row(255, 0, 0, 255);
  VnFilterNativeMask(&dm, &sm, &mm, 4, 0, &colour, 255, 255, 1);
  VnFilterNativeTintByOpacity(&dm, &sm, &mm, 4, 0, &colour, 255, 0, 1);
  for (uint8_t b : dst) EXPECT_EQ(b, 9);
}

TEST(Index8EmptyEntries, LeaveTheDestinationUntouched) {
  uint8_t info[48];
  memset(info, 0x11, sizeof info);
  VnGetColorFormatSpecificInfo(reinterpret_cast<VnGraphicsEngineInfo*>(info));
  for (uint8_t b : info) EXPECT_EQ(b, 0x11);
  ExpectEmptyEntriesLeaveTheDestination<Index8>();
}

TEST(Index8Blur, Alpha8BlurOfTheStatedCases) {
  // Radius 0 copies, also on the first call; radius 64 over one pixel of
  // extent 2 divides by 2.
  uint8_t src[5] = {10, 200, 255, 0, 77}, out[5 * 2];
  VnSurfaceMemory dm = Mem(out, 1, 2), sm = Mem(src, 1);
  VnAlpha8FilterAlpha8Blur(&dm, &sm, 5, 0, 5, 0, 5, 0, 0, 0);
  for (int i = 0; i < 5; i++) EXPECT_EQ(out[2 * i], src[i]);
  uint8_t one[2] = {0, 200};
  VnSurfaceMemory om = Mem(one + 1, 1);
  VnAlpha8FilterAlpha8Blur(&dm, &om, 1, -1, 1, 1, 1, 64, 0, 0);
  EXPECT_EQ(out[0], 100);
}
