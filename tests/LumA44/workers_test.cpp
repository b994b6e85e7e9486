// The LumA44 driver's row workers against the nibble reference (the
// harness of support/onebyte_workers.h): fills and copies of every start
// alignment and record alpha; warps with nearest and bilinear samples;
// filters; the Alpha8 blur; the empty entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "LumA44/lumref.h"
#include "RGB565/pixref.h"
#include "support/onebyte_workers.h"
#include "vnpixdrv.h"

using pixref::Mem;
using pixref::Random;
using namespace lumref;
using namespace onebyte;

namespace {

// The LumA44 reference for the one-byte harness.
struct LumA44 {
  static constexpr bool kBilinear = true;
  static constexpr bool kPremultiplied = true;

  // Random pixels, with the special cases (0, alpha 0 and 15) often.
  static uint32_t RandomPixel(Random& rnd) {
    switch (rnd.Below(6)) {
      case 0: return 0;
      case 1: return rnd.Below(16);         // alpha nibble 0
      case 2: return 0xF0 | rnd.Below(16);  // opaque
      default: return rnd.Below(256);
    }
  }

  static uint32_t RecordColour(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return Pixel(r, g, b, a); }

  // The expected pixel: col the record's colour as a pixel, weights (o >> 4) + 1.
  static uint32_t Expect(Src src, Kind kind, uint32_t d, uint32_t s, uint32_t col, uint32_t o, uint32_t k) {
    uint32_t h = (o >> 4) + 1;
    switch (src) {
      case Src::Colour: return IsBlend(kind) ? Over4(col, d) : col;
      case Src::Native:
      case Src::Index8:
        switch (kind) {
          case Kind::Plain: return s;
          case Kind::Blend: return Over4(s, d);
          case Kind::Solid:
          case Kind::Gradient: return Mul4(s, h);
          default: return A(s) == 0 ? d : Lerp4(d, Over4(s, d), h);
        }
      case Src::Alpha8: return Tint(col, k, d, IsBlend(kind));
    }
    return 0;
  }

  // Both nibbles weighed in sixteenths.
  static uint32_t Bilinear(const uint32_t px[4], const uint32_t w[4]) {
    uint32_t a = 0, l = 0;
    for (int i = 0; i < 4; i++) {
      a += A(px[i]) * w[i];
      l += L(px[i]) * w[i];
    }
    return Make(a >> 4, l >> 4);
  }

  // An Alpha8 coverage as a pixel of equal nibbles.
  static uint32_t FilterSource(Src src, uint32_t s) { return src == Src::Alpha8 ? Make(s >> 4, s >> 4) : s; }

  static uint32_t FilterRef(const FilterCase& c, uint32_t s, uint32_t col, int32_t t, uint32_t o, uint32_t m,
                            bool blend, uint32_t d) {
    uint32_t tt = s;
    if (c.tint != TintKind::None) {
      uint32_t t0;
      if (c.tint == TintKind::Opacity)
        t0 = A(s) == 15 ? col : Mul4(col, A(s) + 1);
      else
        t0 = L(s) == 15 ? col : Make(A(col) * (A(s) + 1) >> 4, L(col) * (L(s) + 1) >> 4);
      if (t < 240) {
        int32_t t4 = t >> 4;
        auto mix = [&](int32_t sn, int32_t tn) {
          return static_cast<uint32_t>(((15 - t4) * sn + (t4 + 1) * tn) >> 4) & 15;
        };
        tt = Make(mix(A(s), A(t0)), mix(L(s), L(t0)));
      } else {
        tt = t0;
      }
    }
    uint32_t w = c.mask ? (m == 0 ? 0 : ((o * (m + 1)) >> 12) + 1) : (o >> 4) + 1;
    if (!blend) return Mul4(tt, w);
    if (A(tt) == 0) return d;
    return Lerp4(d, Over4(tt, d), w);
  }
};

}  // namespace

TEST(LumA44FillCopy, EveryWorkerMatchesTheReference) { RunCopyCases<LumA44>(44); }

TEST(LumA44FillCopy, FillsOfEveryLengthAndAlignmentWriteExactlyTheirBytes) {
  // The 4-byte stores of the plain fill (and of the blend fill of an opaque
  // colour), with guard bytes on both sides.
  VnGradientRow white = pixref::Row(255, 255, 255, 255);
  for (VnFillRowProc fill : {VnFillRowSolid, VnFillRowSolidBlend}) ExpectFillWritesExactlyItsBytes(fill, white, 0xFF);
}

TEST(LumA44FillCopy, SetPixelWritesOnePixelAtItsPosition) {
  uint8_t d[6 * 4] = {};
  VnSurfaceMemory m = Mem(d, 1, 6);
  VnGradientRow black = pixref::Row(0, 0, 0, 255), half = pixref::Row(128, 128, 128, 128);
  VnSetPixelSolid(&m, 4, 2, &black);
  for (int i = 0; i < 24; i++) EXPECT_EQ(d[i], i == 16 ? 0xF0 : 0) << i;
  VnSetPixelSolidBlend(&m, 4, 2, &half);
  EXPECT_EQ(d[16], Over4(Pixel(128, 128, 128, 128), 0xF0));
}

TEST(LumA44Warp, EveryWorkerMatchesTheReference) { RunWarpCases<LumA44>(4404); }

TEST(LumA44Filter, EveryWorkerMatchesTheReference) { RunFilterCases<LumA44>(4405); }

TEST(LumA44Blur, Alpha8BlurMatchesTheRunningAverage) {
  Random rnd(4406);
  for (int round = 0; round < 2000; round++) {
    int32_t count = static_cast<int32_t>(rnd.Below(40));
    int32_t radius = round % 7 == 0 ? 0 : static_cast<int32_t>(rnd.Below(20));
    int32_t low = static_cast<int32_t>(rnd.Below(5)), high = count + static_cast<int32_t>(rnd.Below(5)) - 2;
    int32_t left = static_cast<int32_t>(rnd.Below(30)), right = count + static_cast<int32_t>(rnd.Below(30));
    std::vector<uint8_t> src(count + 10);
    for (auto& b : src) b = rnd.Coverage();
    std::vector<uint8_t> dst(3 * (count + 2), 0x77);
    VnSurfaceMemory dm = Mem(dst.data(), 1, 3), sm = Mem(src.data(), 1);
    VnAlpha8FilterAlpha8Blur(&dm, &sm, count, low, high, left, right, radius, 0, 0);
    for (int i = 0; i < count; i++) {
      uint32_t sum = 0;
      for (int k = i - radius; k <= i + radius; k++)
        if (k >= low && k < high) sum += src[k];
      uint32_t n = static_cast<uint32_t>(std::min(radius, left + i) + std::min(radius + 1, right - i));
      uint32_t full = 2 * radius + 1;
      uint32_t expect = n == full ? (sum * (0x10000 / full + 1)) >> 16 : sum / n;
      ASSERT_EQ(dst[3 * i], expect) << "round " << round << " output " << i;
      ASSERT_EQ(dst[3 * i + 1], 0x77);
    }
  }
}

TEST(LumA44EmptyEntries, LeaveTheDestinationUntouched) { ExpectEmptyEntriesLeaveTheDestination<LumA44>(); }
