// The Index8 driver's row workers against the channel reference over the
// build's palette: random rows with guard bytes on both sides, every start
// alignment and every record alpha; nearest warps; filters; the empty
// entries, among them every bilinear warp.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Index8/idxref.h"
#include "RGB565/pixref.h"
#include "support/vnwarpref.h"
#include "vnpixdrv.h"

using pixref::Mem;
using pixref::Random;
using pixref::ValuesAt;
using namespace idxref;

namespace {

enum class Src { Colour, Native, Index8, Alpha8 };
enum class Kind { Plain, Blend, Solid, SolidBlend, Gradient, GradientBlend };

bool IsGradient(Kind k) { return k == Kind::Gradient || k == Kind::GradientBlend; }
bool IsBlend(Kind k) { return k == Kind::Blend || k == Kind::SolidBlend || k == Kind::GradientBlend; }

// A colour record with alpha a (unpremultiplied channels), random per-pixel
// steps for a Gradient worker.
VnGradientRow RandomRecord(Random& rnd, uint32_t a, bool gradient) {
  VnGradientRow row;
  for (int c = 0; c < 3; c++) row.Channel[c].Value = static_cast<int32_t>(rnd.Below(256) << 20 | rnd.Below(1 << 20));
  row.Channel[3].Value = static_cast<int32_t>(a << 20 | rnd.Below(1 << 20));
  if (rnd.Below(8) == 0) row.Channel[rnd.Below(4)].Value |= 0x70000000;
  for (int c = 0; c < 4; c++) row.Channel[c].Step = gradient ? static_cast<int32_t>(rnd.Word()) >> (6 + rnd.Below(12)) : 0;
  return row;
}

uint32_t ColourOf(const uint32_t v[4]) { return Make(v[0] >> 20, v[1] >> 20, v[2] >> 20, v[3] >> 20); }

struct CopyCase {
  const char* name;
  Src src;
  Kind kind;
  VnFillRowProc fill;
  VnCopyRowProc copy;
};

#define FILL(n, k) CopyCase{#n, Src::Colour, Kind::k, n, nullptr}
#define COPY(n, s, k) CopyCase{#n, Src::s, Kind::k, nullptr, n}

const CopyCase kCopyCases[] = {
    FILL(VnFillRowSolid, Solid),
    FILL(VnFillRowSolidBlend, SolidBlend),
    FILL(VnFillRowGradient, Gradient),
    FILL(VnFillRowGradientBlend, GradientBlend),
    COPY(VnCopyNativeRow, Native, Plain),
    COPY(VnCopyNativeRowBlend, Native, Blend),
    COPY(VnCopyNativeRowSolid, Native, Solid),
    COPY(VnCopyNativeRowSolidBlend, Native, SolidBlend),
    COPY(VnCopyNativeRowGradient, Native, Gradient),
    COPY(VnCopyNativeRowGradientBlend, Native, GradientBlend),
    COPY(VnCopyIndex8Row, Index8, Plain),
    COPY(VnCopyIndex8RowBlend, Index8, Blend),
    COPY(VnCopyIndex8RowSolid, Index8, Solid),
    COPY(VnCopyIndex8RowSolidBlend, Index8, SolidBlend),
    COPY(VnCopyIndex8RowGradient, Index8, Gradient),
    COPY(VnCopyIndex8RowGradientBlend, Index8, GradientBlend),
    COPY(VnCopyAlpha8RowSolid, Alpha8, Solid),
    COPY(VnCopyAlpha8RowSolidBlend, Alpha8, SolidBlend),
    COPY(VnCopyAlpha8RowGradient, Alpha8, Gradient),
    COPY(VnCopyAlpha8RowGradientBlend, Alpha8, GradientBlend),
};

// The expected pixel: d the destination pixel, sp the source pixel (an
// index), col the record's colour, o its alpha, k an Alpha8 coverage.
uint32_t Expect(Src src, Kind kind, uint32_t d, uint32_t sp, uint32_t col, uint32_t o, uint32_t k) {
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

constexpr int kGuard = 8;
constexpr int kMax = 70;

// Palette entries of an Index8 source: global indices in the low byte.
void RandomClut(Random& rnd, uint32_t* clut) {
  for (int i = 0; i < 256; i++) clut[i] = rnd.Below(256) | (rnd.Word() & 0xFFFFFF00u);
}

}  // namespace

TEST(Index8FillCopy, EveryWorkerMatchesTheReference) {
  Random rnd(88);
  for (const CopyCase& c : kCopyCases)
    for (int round = 0; round < 256 * 4 * 2; round++) {
      uint32_t alpha = static_cast<uint32_t>(round) & 255;
      int offset = (round >> 8) & 3;
      int width = static_cast<int>(rnd.Below(kMax)) - 3;
      VnGradientRow row = RandomRecord(rnd, alpha, IsGradient(c.kind));
      uint32_t clut[256];
      RandomClut(rnd, clut);
      std::vector<uint8_t> src(kMax);
      for (auto& v : src) v = c.src == Src::Alpha8 ? rnd.Coverage() : static_cast<uint8_t>(rnd.Below(256));
      std::vector<uint8_t> dst(kMax + 2 * kGuard + 4);
      for (auto& v : dst) v = static_cast<uint8_t>(rnd.Below(256));
      std::vector<uint8_t> before = dst;
      VnSurfaceMemory dm = Mem(dst.data() + kGuard + offset, 1);
      VnSurfaceMemory sm = Mem(src.data(), 1, 0, clut);
      if (c.fill)
        c.fill(&dm, width, &row);
      else
        c.copy(&dm, &sm, width, &row);
      for (int i = 0; i < static_cast<int>(dst.size()); i++) {
        int x = i - kGuard - offset;
        uint32_t expect = before[i];
        if (x >= 0 && x < width) {
          uint32_t v[4];
          ValuesAt(row, IsGradient(c.kind) ? x : 0, v);
          uint32_t sp = c.src == Src::Index8 ? clut[src[x]] & 0xFF : src[x];
          expect = Expect(c.src, c.kind, before[i], sp, ColourOf(v), v[3] >> 20 & 0xFF, src[x]);
        }
        ASSERT_EQ(dst[i], expect) << c.name << " round " << round << " pixel " << x << " width " << width;
      }
    }
}

TEST(Index8FillCopy, FillsOfEveryLengthAndAlignmentWriteExactlyTheirBytes) {
  VnGradientRow colour = pixref::Row(0x12, 0x34, 0x56, 0xFF);
  uint32_t index = Index(Make(0x12, 0x34, 0x56, 0xFF));
  ASSERT_NE(index, 0x5Au);
  for (VnFillRowProc fill : {VnFillRowSolid, VnFillRowSolidBlend})
    for (int offset = 0; offset < 4; offset++)
      for (int width = -1; width < 24; width++) {
        alignas(4) uint8_t buffer[40];
        memset(buffer, 0x5A, sizeof buffer);
        VnSurfaceMemory m = Mem(buffer + 4 + offset, 1);
        fill(&m, width, &colour);
        for (int i = 0; i < 40; i++) {
          int x = i - 4 - offset;
          ASSERT_EQ(buffer[i], x >= 0 && x < width ? index : 0x5Au) << offset << " " << width << " " << i;
        }
      }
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

namespace {

struct WarpCase {
  const char* name;
  Src src;
  Kind kind;
  VnWarpRowProc proc;
};

#define WARP(n, s, k) WarpCase{#n, Src::s, Kind::k, n}

const WarpCase kWarpCases[] = {
    WARP(VnWarpNativeRow, Native, Plain),
    WARP(VnWarpNativeRowBlend, Native, Blend),
    WARP(VnWarpNativeRowGradient, Native, Gradient),
    WARP(VnWarpNativeRowGradientBlend, Native, GradientBlend),
    WARP(VnWarpNativeRowSolid, Native, Gradient),
    WARP(VnWarpNativeRowSolidBlend, Native, GradientBlend),
    WARP(VnWarpIndex8Row, Index8, Plain),
    WARP(VnWarpIndex8RowBlend, Index8, Blend),
    WARP(VnWarpIndex8RowGradient, Index8, Gradient),
    WARP(VnWarpIndex8RowGradientBlend, Index8, GradientBlend),
    WARP(VnWarpIndex8RowSolid, Index8, Gradient),
    WARP(VnWarpIndex8RowSolidBlend, Index8, GradientBlend),
    WARP(VnWarpAlpha8RowGradient, Alpha8, Gradient),
    WARP(VnWarpAlpha8RowGradientBlend, Alpha8, GradientBlend),
    WARP(VnWarpAlpha8RowSolid, Alpha8, Gradient),
    WARP(VnWarpAlpha8RowSolidBlend, Alpha8, GradientBlend),
};

}  // namespace

TEST(Index8Warp, EveryNearestWorkerMatchesTheReference) {
  Random rnd(8804);
  for (const WarpCase& c : kWarpCases)
    for (int round = 0; round < 600; round++) {
      int sw = 1 + static_cast<int>(rnd.Below(40)), sh = 1 + static_cast<int>(rnd.Below(30));
      std::vector<uint8_t> src(sw * sh);
      for (auto& v : src) v = c.src == Src::Alpha8 ? rnd.Coverage() : static_cast<uint8_t>(rnd.Below(256));
      uint32_t clut[256];
      RandomClut(rnd, clut);
      int width = static_cast<int>(rnd.Below(50)) - 2;
      warpref::Run run = warpref::RandomRun(rnd, width);
      VnGradient g = warpref::RandomGradient(rnd, sw, sh);
      std::vector<uint8_t> dst(50 + 2 * kGuard);
      for (auto& v : dst) v = static_cast<uint8_t>(rnd.Below(256));
      std::vector<uint8_t> before = dst;
      VnSurfaceMemory dm = Mem(dst.data() + kGuard, 1);
      VnSurfaceMemory sm = Mem(src.data(), 1, sw, clut);
      c.proc(&dm, &sm, width, run.s, run.t, run.ds, run.dt, sw, sh, &g);
      for (int i = 0; i < static_cast<int>(dst.size()); i++) {
        int x = i - kGuard;
        uint32_t expect = before[i];
        if (x >= 0 && x < width) {
          warpref::Pos p = warpref::PosAt(run.s + x * run.ds, run.t + x * run.dt, sw, sh);
          uint32_t b = src[p.row * sw + p.col];
          uint32_t sp = c.src == Src::Index8 ? clut[b] & 0xFF : b;
          uint32_t ch[4];
          for (int k = 0; k < 4; k++) ch[k] = warpref::GradientChannel(g, k, p.col, p.row);
          expect = Expect(c.src, c.kind, before[i], sp, Make(ch[0], ch[1], ch[2], ch[3]), ch[3], b);
        }
        ASSERT_EQ(dst[i], expect) << c.name << " round " << round << " pixel " << x;
      }
    }
}

namespace {

enum class TintKind { None, Opacity, Luminance };

struct FilterCase {
  const char* name;
  Src src;
  TintKind tint;
  bool mask;
  VnFilterProc proc;
};

#define FILTER(n, s, t, m) FilterCase{#n, Src::s, TintKind::t, m, n}

const FilterCase kFilterCases[] = {
    FILTER(VnFilterNative, Native, None, false),
    FILTER(VnFilterNativeMask, Native, None, true),
    FILTER(VnFilterNativeTintByOpacity, Native, Opacity, false),
    FILTER(VnFilterNativeTintByLuminance, Native, Luminance, false),
    FILTER(VnFilterNativeMaskTintByOpacity, Native, Opacity, true),
    FILTER(VnFilterNativeMaskTintByLuminance, Native, Luminance, true),
    FILTER(VnFilterIndex8Mask, Index8, None, true),
    FILTER(VnFilterIndex8TintByOpacity, Index8, Opacity, false),
    FILTER(VnFilterIndex8TintByLuminance, Index8, Luminance, false),
    FILTER(VnFilterIndex8MaskTintByOpacity, Index8, Opacity, true),
    FILTER(VnFilterIndex8MaskTintByLuminance, Index8, Luminance, true),
    FILTER(VnFilterAlpha8TintByOpacity, Alpha8, Opacity, false),
    FILTER(VnFilterAlpha8MaskTintByOpacity, Alpha8, Opacity, true),
};

uint32_t FilterRef(const FilterCase& c, uint32_t s, uint32_t col, int32_t t, uint32_t o, uint32_t m, bool blend,
                   uint32_t d) {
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

}  // namespace

TEST(Index8Filter, EveryWorkerMatchesTheReference) {
  Random rnd(8805);
  for (const FilterCase& c : kFilterCases)
    for (int round = 0; round < 3000; round++) {
      int width = static_cast<int>(rnd.Below(40)) - 2;
      int dstPitch = 1 + static_cast<int>(rnd.Below(2)), maskPitch = 1 + static_cast<int>(rnd.Below(2));
      int32_t invert = static_cast<int32_t>(rnd.Below(2));
      int32_t tint = rnd.Below(4) == 0 ? 255 : static_cast<int32_t>(rnd.Below(256)) - (rnd.Below(16) == 0 ? 300 : 0);
      int32_t opacity = round % 50 == 0 ? 0 : static_cast<int32_t>(rnd.Below(256));
      int32_t blend = static_cast<int32_t>(rnd.Below(2));
      VnGradientRow row = RandomRecord(rnd, rnd.Below(256), false);
      uint32_t clut[256];
      RandomClut(rnd, clut);
      std::vector<uint8_t> src(40), mask(80), dst(80 + 2 * kGuard);
      for (auto& v : src) v = c.src == Src::Alpha8 ? rnd.Coverage() : static_cast<uint8_t>(rnd.Below(256));
      for (auto& v : mask) v = rnd.Coverage();
      for (auto& v : dst) v = static_cast<uint8_t>(rnd.Below(256));
      std::vector<uint8_t> expect = dst;
      VnSurfaceMemory dm = Mem(dst.data() + kGuard, dstPitch);
      VnSurfaceMemory sm = Mem(src.data(), 1, 0, clut);
      VnSurfaceMemory mm = Mem(mask.data(), maskPitch);
      c.proc(&dm, &sm, &mm, width, invert, &row, tint, opacity, blend);
      uint32_t v[4];
      ValuesAt(row, 0, v);
      for (int x = 0; x < width; x++) {
        uint32_t s = c.src == Src::Native   ? Colour(src[x])
                     : c.src == Src::Index8 ? Colour(clut[src[x]] & 0xFF)
                                            : Make(255, 255, 255, src[x]);
        uint32_t m = c.mask ? mask[x * maskPitch] : 0;
        if (invert) m = 255 - m;
        uint8_t& e = expect[kGuard + x * dstPitch];
        e = static_cast<uint8_t>(FilterRef(c, s, ColourOf(v), tint, static_cast<uint32_t>(opacity), m, blend != 0, e));
      }
      ASSERT_EQ(dst, expect) << c.name << " round " << round << " width " << width;
    }
}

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
  uint8_t src[16 * 4], dst[16], mask[16];
  for (int i = 0; i < 64; i++) src[i] = static_cast<uint8_t>(i * 7 + 1);
  memset(mask, 0xFF, sizeof mask);
  memset(dst, 0x33, sizeof dst);
  uint32_t clut[256];
  for (int i = 0; i < 256; i++) clut[i] = static_cast<uint32_t>(255 - i);
  VnSurfaceMemory dm = Mem(dst, 1, 16), sm = Mem(src + 16, 1, 16, clut), mm = Mem(mask, 1);
  VnGradientRow row = pixref::Row(255, 255, 255, 255);
  VnGradient g{};
  g.Channel[3].Left = 255 << 20;
  g.Width = g.Height = 2;
  uint8_t info[48];
  memset(info, 0x11, sizeof info);
  VnGetColorFormatSpecificInfo(reinterpret_cast<VnGraphicsEngineInfo*>(info));
  for (uint8_t b : info) EXPECT_EQ(b, 0x11);
  for (VnCopyRowProc p : {VnCopyRGB565Row, VnCopyRGB565RowSolid, VnCopyRGB565RowSolidBlend, VnCopyRGB565RowGradient,
                          VnCopyRGB565RowGradientBlend})
    p(&dm, &sm, 16, &row);
  for (VnWarpRowProc p :
       {VnWarpNativeRowFilter, VnWarpNativeRowFilterBlend, VnWarpNativeRowFilterGradient, VnWarpNativeRowFilterGradientBlend,
        VnWarpNativeRowFilterSolid, VnWarpNativeRowFilterSolidBlend, VnWarpIndex8RowFilter, VnWarpIndex8RowFilterBlend,
        VnWarpIndex8RowFilterGradient, VnWarpIndex8RowFilterGradientBlend, VnWarpIndex8RowFilterSolid,
        VnWarpIndex8RowFilterSolidBlend, VnWarpAlpha8RowFilterGradient, VnWarpAlpha8RowFilterGradientBlend,
        VnWarpAlpha8RowFilterSolid, VnWarpAlpha8RowFilterSolidBlend, VnWarpRGB565Row, VnWarpRGB565RowFilter,
        VnWarpRGB565RowGradient, VnWarpRGB565RowFilterGradient, VnWarpRGB565RowGradientBlend,
        VnWarpRGB565RowFilterGradientBlend, VnWarpRGB565RowSolid, VnWarpRGB565RowFilterSolid, VnWarpRGB565RowSolidBlend,
        VnWarpRGB565RowFilterSolidBlend})
    p(&dm, &sm, 16, 0, 0, 0x1000000, 0x1000000, 2, 2, &g);
  for (VnFilterProc p : {VnFilterRGB565Mask, VnFilterRGB565TintByOpacity, VnFilterRGB565TintByLuminance,
                         VnFilterRGB565MaskTintByOpacity, VnFilterRGB565MaskTintByLuminance, VnFilterAlpha8Mask,
                         VnFilterAlpha8TintByLuminance, VnFilterAlpha8MaskTintByLuminance})
    p(&dm, &sm, &mm, 16, 0, &row, 255, 255, 0);
  for (VnBlurProc p : {VnFilterNativeBlur, VnFilterIndex8Blur, VnFilterRGB565Blur}) p(&dm, &sm, 4, 0, 4, 0, 4, 1, 255, 0);
  for (uint8_t b : dst) EXPECT_EQ(b, 0x33);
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
