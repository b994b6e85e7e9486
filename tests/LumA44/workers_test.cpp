// The LumA44 driver's row workers against the nibble reference: random rows
// with guard bytes on both sides, every start alignment and every record
// alpha; warps with nearest and bilinear samples; filters; the Alpha8 blur;
// the empty entries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LumA44/lumref.h"
#include "RGB565/pixref.h"
#include "support/vnwarpref.h"
#include "vnpixdrv.h"

using pixref::Mem;
using pixref::Random;
using pixref::ValuesAt;
using namespace lumref;

namespace {

enum class Src { Colour, Native, Index8, Alpha8 };
enum class Kind { Plain, Blend, Solid, SolidBlend, Gradient, GradientBlend };

bool IsGradient(Kind k) { return k == Kind::Gradient || k == Kind::GradientBlend; }
bool IsBlend(Kind k) { return k == Kind::Blend || k == Kind::SolidBlend || k == Kind::GradientBlend; }

// Random LumA44 pixels, with the special cases (0, alpha 0 and 15) often.
uint32_t RandomPixel(Random& rnd) {
  switch (rnd.Below(6)) {
    case 0: return 0;
    case 1: return rnd.Below(16);         // alpha nibble 0
    case 2: return 0xF0 | rnd.Below(16);  // opaque
    default: return rnd.Below(256);
  }
}

// A colour record of premultiplied channels (sometimes not), alpha a, with
// random per-pixel steps for a Gradient worker.
VnGradientRow RandomRecord(Random& rnd, uint32_t a, bool gradient) {
  VnGradientRow row;
  for (int c = 0; c < 3; c++) {
    uint32_t v = rnd.Below(256);
    if (rnd.Below(3) != 0) v = v * a / 255;
    row.Channel[c].Value = static_cast<int32_t>(v << 20 | rnd.Below(1 << 20));
  }
  row.Channel[3].Value = static_cast<int32_t>(a << 20 | rnd.Below(1 << 20));
  // A few values with bits above the channel, which must not reach the pixel.
  if (rnd.Below(8) == 0) row.Channel[rnd.Below(4)].Value |= 0x70000000;
  for (int c = 0; c < 4; c++) row.Channel[c].Step = gradient ? static_cast<int32_t>(rnd.Word()) >> (6 + rnd.Below(12)) : 0;
  return row;
}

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

// The expected pixel: d the destination before, s the source pixel, col the
// record's colour as a pixel, o its 8-bit alpha, k an Alpha8 coverage.
uint32_t Expect(Src src, Kind kind, uint32_t d, uint32_t s, uint32_t col, uint32_t o, uint32_t k) {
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

constexpr int kGuard = 8;
constexpr int kMax = 70;

void RunCopyCase(const CopyCase& c, Random& rnd, int round) {
  uint32_t alpha = static_cast<uint32_t>(round) & 255;  // every alpha
  int offset = (round >> 8) & 3;                        // every alignment
  int width = static_cast<int>(rnd.Below(kMax)) - 3;    // some widths <= 0
  VnGradientRow row = RandomRecord(rnd, alpha, IsGradient(c.kind));
  uint32_t clut[256];
  for (auto& e : clut) e = RandomPixel(rnd) | (rnd.Word() & 0xFFFFFF00u);  // the low byte is the pixel
  std::vector<uint8_t> src(kMax);
  for (auto& v : src) v = static_cast<uint8_t>(c.src == Src::Alpha8 ? rnd.Coverage() : RandomPixel(rnd));
  std::vector<uint8_t> dst(kMax + 2 * kGuard + 4);
  for (auto& v : dst) v = static_cast<uint8_t>(RandomPixel(rnd));
  std::vector<uint8_t> before = dst;
  uint8_t* first = dst.data() + kGuard + offset;
  VnSurfaceMemory dm = Mem(first, 1);
  VnSurfaceMemory sm = Mem(src.data(), 1, 0, c.src == Src::Index8 ? clut : nullptr);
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
      uint32_t s = c.src == Src::Index8 ? clut[src[x]] & 0xFF : src[x];
      expect = Expect(c.src, c.kind, before[i], s, PixelOf(v), v[3] >> 20 & 0xFF, src[x]);
    }
    ASSERT_EQ(dst[i], expect) << c.name << " round " << round << " pixel " << x << " width " << width
                              << " alpha " << alpha;
  }
}

}  // namespace

TEST(LumA44FillCopy, EveryWorkerMatchesTheReference) {
  Random rnd(44);
  for (const CopyCase& c : kCopyCases)
    for (int round = 0; round < 256 * 4 * 2; round++) RunCopyCase(c, rnd, round);
}

TEST(LumA44FillCopy, FillsOfEveryLengthAndAlignmentWriteExactlyTheirBytes) {
  // The 4-byte stores of the plain fill, with guard bytes on both sides.
  VnGradientRow white = pixref::Row(255, 255, 255, 255);
  for (int offset = 0; offset < 4; offset++)
    for (int width = -1; width < 24; width++) {
      alignas(4) uint8_t buffer[40];
      memset(buffer, 0x5A, sizeof buffer);
      VnSurfaceMemory m = Mem(buffer + 4 + offset, 1);
      VnFillRowSolid(&m, width, &white);
      for (int i = 0; i < 40; i++) {
        int x = i - 4 - offset;
        ASSERT_EQ(buffer[i], x >= 0 && x < width ? 0xFF : 0x5A) << offset << " " << width << " " << i;
      }
    }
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

namespace {

struct WarpCase {
  const char* name;
  Src src;
  Kind kind;
  bool filter;
  VnWarpRowProc proc;
};

#define WARP(n, s, k, f) WarpCase{#n, Src::s, Kind::k, f, n}

const WarpCase kWarpCases[] = {
    WARP(VnWarpNativeRow, Native, Plain, false),
    WARP(VnWarpNativeRowFilter, Native, Plain, true),
    WARP(VnWarpNativeRowBlend, Native, Blend, false),
    WARP(VnWarpNativeRowFilterBlend, Native, Blend, true),
    WARP(VnWarpNativeRowGradient, Native, Gradient, false),
    WARP(VnWarpNativeRowFilterGradient, Native, Gradient, true),
    WARP(VnWarpNativeRowGradientBlend, Native, GradientBlend, false),
    WARP(VnWarpNativeRowFilterGradientBlend, Native, GradientBlend, true),
    WARP(VnWarpNativeRowSolid, Native, Gradient, false),
    WARP(VnWarpNativeRowFilterSolid, Native, Gradient, true),
    WARP(VnWarpNativeRowSolidBlend, Native, GradientBlend, false),
    WARP(VnWarpNativeRowFilterSolidBlend, Native, GradientBlend, true),
    WARP(VnWarpIndex8Row, Index8, Plain, false),
    WARP(VnWarpIndex8RowFilter, Index8, Plain, true),
    WARP(VnWarpIndex8RowBlend, Index8, Blend, false),
    WARP(VnWarpIndex8RowFilterBlend, Index8, Blend, true),
    WARP(VnWarpIndex8RowGradient, Index8, Gradient, false),
    WARP(VnWarpIndex8RowFilterGradient, Index8, Gradient, true),
    WARP(VnWarpIndex8RowGradientBlend, Index8, GradientBlend, false),
    WARP(VnWarpIndex8RowFilterGradientBlend, Index8, GradientBlend, true),
    WARP(VnWarpIndex8RowSolid, Index8, Gradient, false),
    WARP(VnWarpIndex8RowFilterSolid, Index8, Gradient, true),
    WARP(VnWarpIndex8RowSolidBlend, Index8, GradientBlend, false),
    WARP(VnWarpIndex8RowFilterSolidBlend, Index8, GradientBlend, true),
    WARP(VnWarpAlpha8RowGradient, Alpha8, Gradient, false),
    WARP(VnWarpAlpha8RowFilterGradient, Alpha8, Gradient, true),
    WARP(VnWarpAlpha8RowGradientBlend, Alpha8, GradientBlend, false),
    WARP(VnWarpAlpha8RowFilterGradientBlend, Alpha8, GradientBlend, true),
    WARP(VnWarpAlpha8RowSolid, Alpha8, Gradient, false),
    WARP(VnWarpAlpha8RowFilterSolid, Alpha8, Gradient, true),
    WARP(VnWarpAlpha8RowSolidBlend, Alpha8, GradientBlend, false),
    WARP(VnWarpAlpha8RowFilterSolidBlend, Alpha8, GradientBlend, true),
};

// A source of w x h bytes inside a one-pixel border (bilinear reads one
// column and row either side).
struct Source {
  int w, h, pitch;
  std::vector<uint8_t> bytes;
  Source(Random& rnd, int aW, int aH, bool coverage) : w(aW), h(aH), pitch(aW + 2), bytes((aW + 2) * (aH + 2)) {
    for (auto& b : bytes) b = static_cast<uint8_t>(coverage ? rnd.Coverage() : RandomPixel(rnd));
  }
  uint8_t at(int x, int y) const { return bytes[(y + 1) * pitch + x + 1]; }
  uint8_t* origin() { return &bytes[pitch + 1]; }
};

// The sample of the reference: a pixel (Native, Index8 through the table) or
// a coverage.
uint32_t SampleRef(const Source& src, const uint32_t* clut, bool coverage, bool filter, const warpref::Pos& p) {
  auto get = [&](int x, int y) -> uint32_t { return clut ? clut[src.at(x, y)] & 0xFF : src.at(x, y); };
  if (!filter) return get(p.col, p.row);
  int col = p.x16 >> 4, row = p.y16 >> 4;
  uint32_t fx = (p.x16 >> 2) & 3, fy = (p.y16 >> 2) & 3;
  uint32_t w[4] = {(4 - fx) * (4 - fy), fx * (4 - fy), (4 - fx) * fy, fx * fy};
  uint32_t px[4] = {get(col, row), get(col + 1, row), get(col, row + 1), get(col + 1, row + 1)};
  if (coverage) return (px[0] * w[0] + px[1] * w[1] + px[2] * w[2] + px[3] * w[3]) >> 4;
  uint32_t a = 0, l = 0;
  for (int i = 0; i < 4; i++) {
    a += A(px[i]) * w[i];
    l += L(px[i]) * w[i];
  }
  return Make(a >> 4, l >> 4);
}

}  // namespace

TEST(LumA44Warp, EveryWorkerMatchesTheReference) {
  Random rnd(4404);
  for (const WarpCase& c : kWarpCases) {
    for (int round = 0; round < 600; round++) {
      int sw = 1 + static_cast<int>(rnd.Below(40)), sh = 1 + static_cast<int>(rnd.Below(30));
      Source src(rnd, sw, sh, c.src == Src::Alpha8);
      uint32_t clut[256];
      for (auto& e : clut) e = RandomPixel(rnd) | (rnd.Word() & 0xFFFFFF00u);
      const uint32_t* table = c.src == Src::Index8 ? clut : nullptr;
      int width = static_cast<int>(rnd.Below(50)) - 2;
      warpref::Run run = warpref::RandomRun(rnd, width);
      VnGradient g = warpref::RandomGradient(rnd, sw, sh);
      std::vector<uint8_t> dst(50 + 2 * kGuard);
      for (auto& v : dst) v = static_cast<uint8_t>(RandomPixel(rnd));
      std::vector<uint8_t> before = dst;
      VnSurfaceMemory dm = Mem(dst.data() + kGuard, 1);
      VnSurfaceMemory sm = Mem(src.origin(), 1, src.pitch, clut);
      c.proc(&dm, &sm, width, run.s, run.t, run.ds, run.dt, sw, sh, &g);
      for (int i = 0; i < static_cast<int>(dst.size()); i++) {
        int x = i - kGuard;
        uint32_t expect = before[i];
        if (x >= 0 && x < width) {
          warpref::Pos p = warpref::PosAt(run.s + x * run.ds, run.t + x * run.dt, sw, sh);
          uint32_t s = SampleRef(src, table, c.src == Src::Alpha8, c.filter, p);
          uint32_t ch[4];
          for (int k = 0; k < 4; k++) ch[k] = warpref::GradientChannel(g, k, p.col, p.row);
          uint32_t col = Pixel(ch[0], ch[1], ch[2], ch[3]);
          expect = Expect(c.src, c.kind, before[i], s, col, ch[3], s);
        }
        ASSERT_EQ(dst[i], expect) << c.name << " round " << round << " pixel " << x;
      }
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
    uint32_t t0;
    if (c.tint == TintKind::Opacity)
      t0 = A(s) == 15 ? col : Mul4(col, A(s) + 1);
    else
      t0 = L(s) == 15 ? col : Make(A(col) * (A(s) + 1) >> 4, L(col) * (L(s) + 1) >> 4);
    if (t < 240) {
      int32_t t4 = t >> 4;
      auto mix = [&](int32_t sn, int32_t tn) { return static_cast<uint32_t>(((15 - t4) * sn + (t4 + 1) * tn) >> 4) & 15; };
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

}  // namespace

TEST(LumA44Filter, EveryWorkerMatchesTheReference) {
  Random rnd(4405);
  for (const FilterCase& c : kFilterCases) {
    for (int round = 0; round < 3000; round++) {
      int width = static_cast<int>(rnd.Below(40)) - 2;
      int dstPitch = 1 + static_cast<int>(rnd.Below(2)), maskPitch = 1 + static_cast<int>(rnd.Below(2));
      int32_t invert = static_cast<int32_t>(rnd.Below(2));
      int32_t tint = rnd.Below(4) == 0 ? 255 - static_cast<int32_t>(rnd.Below(16))
                                        : static_cast<int32_t>(rnd.Below(256)) - (rnd.Below(16) == 0 ? 300 : 0);
      int32_t opacity = static_cast<int32_t>(rnd.Below(256));
      int32_t blend = static_cast<int32_t>(rnd.Below(2));
      VnGradientRow row = RandomRecord(rnd, rnd.Below(256), false);
      uint32_t clut[256];
      for (auto& e : clut) e = RandomPixel(rnd) | (rnd.Word() & 0xFFFFFF00u);
      std::vector<uint8_t> src(40), mask(80), dst(80 + 2 * kGuard);
      for (auto& v : src) v = static_cast<uint8_t>(c.src == Src::Alpha8 ? rnd.Coverage() : RandomPixel(rnd));
      for (auto& v : mask) v = rnd.Coverage();
      for (auto& v : dst) v = static_cast<uint8_t>(RandomPixel(rnd));
      std::vector<uint8_t> before = dst;
      VnSurfaceMemory dm = Mem(dst.data() + kGuard, dstPitch);
      VnSurfaceMemory sm = Mem(src.data(), 1, 0, clut);
      VnSurfaceMemory mm = Mem(mask.data(), maskPitch);
      c.proc(&dm, &sm, &mm, width, invert, &row, tint, opacity, blend);
      uint32_t v[4];
      ValuesAt(row, 0, v);
      uint32_t col = PixelOf(v);
      std::vector<uint8_t> expect = before;
      for (int x = 0; x < width; x++) {
        uint32_t s = src[x];
        if (c.src == Src::Index8) s = clut[s] & 0xFF;
        if (c.src == Src::Alpha8) s = Make(s >> 4, s >> 4);
        uint32_t m = c.mask ? mask[x * maskPitch] : 0;
        if (invert) m = 255 - m;
        uint8_t& e = expect[kGuard + x * dstPitch];
        e = static_cast<uint8_t>(FilterRef(c, s, col, tint, static_cast<uint32_t>(opacity), m, blend != 0, e));
      }
      ASSERT_EQ(dst, expect) << c.name << " round " << round << " width " << width;
    }
  }
}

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

TEST(LumA44EmptyEntries, LeaveTheDestinationUntouched) {
  uint8_t src[16], dst[16], mask[16];
  memset(src, 0xF7, sizeof src);
  memset(mask, 0xFF, sizeof mask);
  memset(dst, 0x33, sizeof dst);
  VnSurfaceMemory dm = Mem(dst, 1, 16), sm = Mem(src, 1, 16), mm = Mem(mask, 1);
  VnGradientRow row = pixref::Row(255, 255, 255, 255);
  VnGradient g{};
  g.Channel[3].Left = 255 << 20;
  g.Width = g.Height = 4;
  for (VnCopyRowProc p : {VnCopyRGB565Row, VnCopyRGB565RowSolid, VnCopyRGB565RowSolidBlend, VnCopyRGB565RowGradient,
                          VnCopyRGB565RowGradientBlend})
    p(&dm, &sm, 16, &row);
  for (VnWarpRowProc p : {VnWarpRGB565Row, VnWarpRGB565RowFilter, VnWarpRGB565RowGradient, VnWarpRGB565RowFilterGradient,
                          VnWarpRGB565RowGradientBlend, VnWarpRGB565RowFilterGradientBlend, VnWarpRGB565RowSolid,
                          VnWarpRGB565RowFilterSolid, VnWarpRGB565RowSolidBlend, VnWarpRGB565RowFilterSolidBlend})
    p(&dm, &sm, 16, 0, 0, 0x100000, 0, 4, 4, &g);
  for (VnFilterProc p : {VnFilterRGB565Mask, VnFilterRGB565TintByOpacity, VnFilterRGB565TintByLuminance,
                         VnFilterRGB565MaskTintByOpacity, VnFilterRGB565MaskTintByLuminance, VnFilterAlpha8Mask,
                         VnFilterAlpha8TintByLuminance, VnFilterAlpha8MaskTintByLuminance})
    p(&dm, &sm, &mm, 16, 0, &row, 255, 255, 0);
  for (VnBlurProc p : {VnFilterNativeBlur, VnFilterIndex8Blur, VnFilterRGB565Blur}) p(&dm, &sm, 4, 0, 4, 0, 4, 1, 255, 0);
  for (uint8_t b : dst) EXPECT_EQ(b, 0x33);
}
