// The harness of the one-byte drivers' worker tests (LumA44, Index8): every
// fill, copy, warp and filter entry with what it does, and the runs that
// check them against a driver's reference over random rows with guard bytes
// on both sides, every start alignment and every record alpha.
//
// A driver's test gives its reference as a format F:
//   F::kBilinear                  whether the driver has bilinear warps (else
//                                 they are empty entries)
//   F::RandomPixel(rnd)           a random pixel, special cases often
//   F::kPremultiplied             whether the driver's colours are premultiplied
//   F::RecordColour(r, g, b, a)   the colour of four 8-bit channels as the
//                                 reference takes it
//   F::Expect(src, kind, d, s, col, o, k)
//                                 the pixel a fill, copy or warp leaves: d the
//                                 destination before, s the source pixel
//                                 (Index8 sources through the palette), col
//                                 the record's colour, o its alpha, k the raw
//                                 source byte (an Alpha8 coverage)
//   F::Bilinear(px, w)            the bilinear sample of four pixels with
//                                 weights in sixteenths (with kBilinear)
//   F::FilterSource(src, s)       a filter's source as FilterRef takes it
//   F::FilterRef(c, s, col, tint, opacity, mask, blend, d)
//                                 the pixel a filter leaves
#ifndef VNTEST_ONEBYTE_WORKERS_H
#define VNTEST_ONEBYTE_WORKERS_H

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RGB565/pixref.h"
#include "support/vnwarpref.h"
#include "vnpixdrv.h"

namespace onebyte {

using pixref::Mem;
using pixref::Random;
using pixref::ValuesAt;

enum class Src { Colour, Native, Index8, Alpha8 };
enum class Kind { Plain, Blend, Solid, SolidBlend, Gradient, GradientBlend };

inline bool IsGradient(Kind k) { return k == Kind::Gradient || k == Kind::GradientBlend; }
inline bool IsBlend(Kind k) { return k == Kind::Blend || k == Kind::SolidBlend || k == Kind::GradientBlend; }

constexpr int kGuard = 8;
constexpr int kMax = 70;

// A colour record of alpha a with random per-pixel steps for a Gradient
// worker; premultiplied channels (sometimes not) for a premultiplied format.
// A few values have bits above the channel, which must not reach the pixel.
template <class F>
VnGradientRow RandomRecord(Random& rnd, uint32_t a, bool gradient) {
  VnGradientRow row;
  for (int c = 0; c < 3; c++) {
    uint32_t v = rnd.Below(256);
    if (F::kPremultiplied && rnd.Below(3) != 0) v = v * a / 255;
    row.Channel[c].Value = static_cast<int32_t>(v << 20 | rnd.Below(1 << 20));
  }
  row.Channel[3].Value = static_cast<int32_t>(a << 20 | rnd.Below(1 << 20));
  if (rnd.Below(8) == 0) row.Channel[rnd.Below(4)].Value |= 0x70000000;
  for (int c = 0; c < 4; c++)
    row.Channel[c].Step = gradient ? static_cast<int32_t>(rnd.Word()) >> (6 + rnd.Below(12)) : 0;
  return row;
}

// Palette entries of an Index8 source: a pixel in the low byte, noise above.
template <class F>
uint32_t RandomClutEntry(Random& rnd) {
  return F::RandomPixel(rnd) | (rnd.Word() & 0xFFFFFF00u);
}

/*******************************************************************************
 * Fill and copy
 ******************************************************************************/

struct CopyCase {
  const char* name;
  Src src;
  Kind kind;
  VnFillRowProc fill;
  VnCopyRowProc copy;
};

#define VNTEST_FILL(n, k) CopyCase{#n, Src::Colour, Kind::k, n, nullptr}
#define VNTEST_COPY(n, s, k) CopyCase{#n, Src::s, Kind::k, nullptr, n}

inline const CopyCase kCopyCases[] = {
    VNTEST_FILL(VnFillRowSolid, Solid),
    VNTEST_FILL(VnFillRowSolidBlend, SolidBlend),
    VNTEST_FILL(VnFillRowGradient, Gradient),
    VNTEST_FILL(VnFillRowGradientBlend, GradientBlend),
    VNTEST_COPY(VnCopyNativeRow, Native, Plain),
    VNTEST_COPY(VnCopyNativeRowBlend, Native, Blend),
    VNTEST_COPY(VnCopyNativeRowSolid, Native, Solid),
    VNTEST_COPY(VnCopyNativeRowSolidBlend, Native, SolidBlend),
    VNTEST_COPY(VnCopyNativeRowGradient, Native, Gradient),
    VNTEST_COPY(VnCopyNativeRowGradientBlend, Native, GradientBlend),
    VNTEST_COPY(VnCopyIndex8Row, Index8, Plain),
    VNTEST_COPY(VnCopyIndex8RowBlend, Index8, Blend),
    VNTEST_COPY(VnCopyIndex8RowSolid, Index8, Solid),
    VNTEST_COPY(VnCopyIndex8RowSolidBlend, Index8, SolidBlend),
    VNTEST_COPY(VnCopyIndex8RowGradient, Index8, Gradient),
    VNTEST_COPY(VnCopyIndex8RowGradientBlend, Index8, GradientBlend),
    VNTEST_COPY(VnCopyAlpha8RowSolid, Alpha8, Solid),
    VNTEST_COPY(VnCopyAlpha8RowSolidBlend, Alpha8, SolidBlend),
    VNTEST_COPY(VnCopyAlpha8RowGradient, Alpha8, Gradient),
    VNTEST_COPY(VnCopyAlpha8RowGradientBlend, Alpha8, GradientBlend),
};

#undef VNTEST_FILL
#undef VNTEST_COPY

// One round of a fill or copy: record alpha and start alignment from the
// round, width, record, palette, source and destination at random.
template <class F>
void RunCopyCase(const CopyCase& c, Random& rnd, int round) {
  uint32_t alpha = static_cast<uint32_t>(round) & 255;  // every alpha
  int offset = (round >> 8) & 3;                        // every alignment
  int width = static_cast<int>(rnd.Below(kMax)) - 3;    // some widths <= 0
  VnGradientRow row = RandomRecord<F>(rnd, alpha, IsGradient(c.kind));
  uint32_t clut[256];
  for (auto& e : clut) e = RandomClutEntry<F>(rnd);
  std::vector<uint8_t> src(kMax);
  for (auto& v : src) v = static_cast<uint8_t>(c.src == Src::Alpha8 ? rnd.Coverage() : F::RandomPixel(rnd));
  std::vector<uint8_t> dst(kMax + 2 * kGuard + 4);
  for (auto& v : dst) v = static_cast<uint8_t>(F::RandomPixel(rnd));
  std::vector<uint8_t> before = dst;
  VnSurfaceMemory dm = Mem(dst.data() + kGuard + offset, 1);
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
      uint32_t col = F::RecordColour(v[0] >> 20 & 0xFF, v[1] >> 20 & 0xFF, v[2] >> 20 & 0xFF, v[3] >> 20 & 0xFF);
      expect = F::Expect(c.src, c.kind, before[i], s, col, v[3] >> 20 & 0xFF, src[x]);
    }
    ASSERT_EQ(dst[i], expect) << c.name << " round " << round << " pixel " << x << " width " << width
                              << " alpha " << alpha;
  }
}

template <class F>
void RunCopyCases(uint32_t aSeed) {
  Random rnd(aSeed);
  for (const CopyCase& c : kCopyCases)
    for (int round = 0; round < 256 * 4 * 2; round++) {
      RunCopyCase<F>(c, rnd, round);
      if (::testing::Test::HasFatalFailure()) return;
    }
}

// A plain fill of every length and start alignment writes its pixel into
// exactly its bytes.
inline void ExpectFillWritesExactlyItsBytes(VnFillRowProc aFill, const VnGradientRow& aRow, uint32_t aPixel) {
  ASSERT_NE(aPixel, 0x5Au);
  for (int offset = 0; offset < 4; offset++)
    for (int width = -1; width < 24; width++) {
      alignas(4) uint8_t buffer[40];
      memset(buffer, 0x5A, sizeof buffer);
      VnSurfaceMemory m = Mem(buffer + 4 + offset, 1);
      aFill(&m, width, &aRow);
      for (int i = 0; i < 40; i++) {
        int x = i - 4 - offset;
        ASSERT_EQ(buffer[i], x >= 0 && x < width ? aPixel : 0x5Au) << offset << " " << width << " " << i;
      }
    }
}

/*******************************************************************************
 * Warps
 ******************************************************************************/

struct WarpCase {
  const char* name;
  Src src;
  Kind kind;
  bool filter;
  VnWarpRowProc proc;
};

#define VNTEST_WARP(n, s, k, f) WarpCase{#n, Src::s, Kind::k, f, n}

// The Solid warps step the gradient as the Gradient ones do.
inline const WarpCase kWarpCases[] = {
    VNTEST_WARP(VnWarpNativeRow, Native, Plain, false),
    VNTEST_WARP(VnWarpNativeRowFilter, Native, Plain, true),
    VNTEST_WARP(VnWarpNativeRowBlend, Native, Blend, false),
    VNTEST_WARP(VnWarpNativeRowFilterBlend, Native, Blend, true),
    VNTEST_WARP(VnWarpNativeRowGradient, Native, Gradient, false),
    VNTEST_WARP(VnWarpNativeRowFilterGradient, Native, Gradient, true),
    VNTEST_WARP(VnWarpNativeRowGradientBlend, Native, GradientBlend, false),
    VNTEST_WARP(VnWarpNativeRowFilterGradientBlend, Native, GradientBlend, true),
    VNTEST_WARP(VnWarpNativeRowSolid, Native, Gradient, false),
    VNTEST_WARP(VnWarpNativeRowFilterSolid, Native, Gradient, true),
    VNTEST_WARP(VnWarpNativeRowSolidBlend, Native, GradientBlend, false),
    VNTEST_WARP(VnWarpNativeRowFilterSolidBlend, Native, GradientBlend, true),
    VNTEST_WARP(VnWarpIndex8Row, Index8, Plain, false),
    VNTEST_WARP(VnWarpIndex8RowFilter, Index8, Plain, true),
    VNTEST_WARP(VnWarpIndex8RowBlend, Index8, Blend, false),
    VNTEST_WARP(VnWarpIndex8RowFilterBlend, Index8, Blend, true),
    VNTEST_WARP(VnWarpIndex8RowGradient, Index8, Gradient, false),
    VNTEST_WARP(VnWarpIndex8RowFilterGradient, Index8, Gradient, true),
    VNTEST_WARP(VnWarpIndex8RowGradientBlend, Index8, GradientBlend, false),
    VNTEST_WARP(VnWarpIndex8RowFilterGradientBlend, Index8, GradientBlend, true),
    VNTEST_WARP(VnWarpIndex8RowSolid, Index8, Gradient, false),
    VNTEST_WARP(VnWarpIndex8RowFilterSolid, Index8, Gradient, true),
    VNTEST_WARP(VnWarpIndex8RowSolidBlend, Index8, GradientBlend, false),
    VNTEST_WARP(VnWarpIndex8RowFilterSolidBlend, Index8, GradientBlend, true),
    VNTEST_WARP(VnWarpAlpha8RowGradient, Alpha8, Gradient, false),
    VNTEST_WARP(VnWarpAlpha8RowFilterGradient, Alpha8, Gradient, true),
    VNTEST_WARP(VnWarpAlpha8RowGradientBlend, Alpha8, GradientBlend, false),
    VNTEST_WARP(VnWarpAlpha8RowFilterGradientBlend, Alpha8, GradientBlend, true),
    VNTEST_WARP(VnWarpAlpha8RowSolid, Alpha8, Gradient, false),
    VNTEST_WARP(VnWarpAlpha8RowFilterSolid, Alpha8, Gradient, true),
    VNTEST_WARP(VnWarpAlpha8RowSolidBlend, Alpha8, GradientBlend, false),
    VNTEST_WARP(VnWarpAlpha8RowFilterSolidBlend, Alpha8, GradientBlend, true),
};

#undef VNTEST_WARP

// A source of w x h bytes, inside a one-pixel border where bilinear warps
// read one column and row either side, else exactly its bytes.
struct WarpSource {
  int w, h, border, pitch;
  std::vector<uint8_t> bytes;
  template <class F>
  static WarpSource Make(Random& rnd, int aW, int aH, bool aCoverage) {
    WarpSource s{aW, aH, F::kBilinear ? 1 : 0, aW + (F::kBilinear ? 2 : 0), {}};
    s.bytes.resize(static_cast<size_t>(s.pitch * (aH + 2 * s.border)));
    for (auto& b : s.bytes) b = static_cast<uint8_t>(aCoverage ? rnd.Coverage() : F::RandomPixel(rnd));
    return s;
  }
  uint8_t at(int x, int y) const { return bytes[static_cast<size_t>((y + border) * pitch + x + border)]; }
  uint8_t* origin() { return &bytes[static_cast<size_t>(border * pitch + border)]; }
};

// The bilinear sample of the reference: coverages averaged, pixels by the
// format (Index8 sources through the palette).
template <class F>
uint32_t BilinearSample(const WarpSource& src, const uint32_t* clut, bool coverage, const warpref::Pos& p) {
  auto get = [&](int x, int y) -> uint32_t { return clut ? clut[src.at(x, y)] & 0xFF : src.at(x, y); };
  int col = p.x16 >> 4, row = p.y16 >> 4;
  uint32_t fx = (p.x16 >> 2) & 3, fy = (p.y16 >> 2) & 3;
  uint32_t w[4] = {(4 - fx) * (4 - fy), fx * (4 - fy), (4 - fx) * fy, fx * fy};
  uint32_t px[4] = {get(col, row), get(col + 1, row), get(col, row + 1), get(col + 1, row + 1)};
  if (coverage) return (px[0] * w[0] + px[1] * w[1] + px[2] * w[2] + px[3] * w[3]) >> 4;
  return F::Bilinear(px, w);
}

// Every warp the driver has (the bilinear ones with kBilinear), 600 random
// runs each.
template <class F>
void RunWarpCases(uint32_t aSeed) {
  Random rnd(aSeed);
  for (const WarpCase& c : kWarpCases) {
    if (c.filter && !F::kBilinear) continue;
    for (int round = 0; round < 600; round++) {
      int sw = 1 + static_cast<int>(rnd.Below(40)), sh = 1 + static_cast<int>(rnd.Below(30));
      WarpSource src = WarpSource::Make<F>(rnd, sw, sh, c.src == Src::Alpha8);
      uint32_t clut[256];
      for (auto& e : clut) e = RandomClutEntry<F>(rnd);
      const uint32_t* table = c.src == Src::Index8 ? clut : nullptr;
      int width = static_cast<int>(rnd.Below(50)) - 2;
      warpref::Run run = warpref::RandomRun(rnd, width);
      VnGradient g = warpref::RandomGradient(rnd, sw, sh);
      std::vector<uint8_t> dst(50 + 2 * kGuard);
      for (auto& v : dst) v = static_cast<uint8_t>(F::RandomPixel(rnd));
      std::vector<uint8_t> before = dst;
      VnSurfaceMemory dm = Mem(dst.data() + kGuard, 1);
      VnSurfaceMemory sm = Mem(src.origin(), 1, src.pitch, clut);
      c.proc(&dm, &sm, width, run.s, run.t, run.ds, run.dt, sw, sh, &g);
      for (int i = 0; i < static_cast<int>(dst.size()); i++) {
        int x = i - kGuard;
        uint32_t expect = before[i];
        if (x >= 0 && x < width) {
          warpref::Pos p = warpref::PosAt(run.s + x * run.ds, run.t + x * run.dt, sw, sh);
          uint32_t k = c.filter ? BilinearSample<F>(src, table, c.src == Src::Alpha8, p) : src.at(p.col, p.row);
          uint32_t s = c.filter || !table ? k : table[k] & 0xFF;
          uint32_t ch[4];
          for (int n = 0; n < 4; n++) ch[n] = warpref::GradientChannel(g, n, p.col, p.row);
          expect = F::Expect(c.src, c.kind, before[i], s, F::RecordColour(ch[0], ch[1], ch[2], ch[3]), ch[3], k);
        }
        ASSERT_EQ(dst[i], expect) << c.name << " round " << round << " pixel " << x;
      }
    }
  }
}

/*******************************************************************************
 * Filters
 ******************************************************************************/

enum class TintKind { None, Opacity, Luminance };

struct FilterCase {
  const char* name;
  Src src;
  TintKind tint;
  bool mask;
  VnFilterProc proc;
};

#define VNTEST_FILTER(n, s, t, m) FilterCase{#n, Src::s, TintKind::t, m, n}

inline const FilterCase kFilterCases[] = {
    VNTEST_FILTER(VnFilterNative, Native, None, false),
    VNTEST_FILTER(VnFilterNativeMask, Native, None, true),
    VNTEST_FILTER(VnFilterNativeTintByOpacity, Native, Opacity, false),
    VNTEST_FILTER(VnFilterNativeTintByLuminance, Native, Luminance, false),
    VNTEST_FILTER(VnFilterNativeMaskTintByOpacity, Native, Opacity, true),
    VNTEST_FILTER(VnFilterNativeMaskTintByLuminance, Native, Luminance, true),
    VNTEST_FILTER(VnFilterIndex8Mask, Index8, None, true),
    VNTEST_FILTER(VnFilterIndex8TintByOpacity, Index8, Opacity, false),
    VNTEST_FILTER(VnFilterIndex8TintByLuminance, Index8, Luminance, false),
    VNTEST_FILTER(VnFilterIndex8MaskTintByOpacity, Index8, Opacity, true),
    VNTEST_FILTER(VnFilterIndex8MaskTintByLuminance, Index8, Luminance, true),
    VNTEST_FILTER(VnFilterAlpha8TintByOpacity, Alpha8, Opacity, false),
    VNTEST_FILTER(VnFilterAlpha8MaskTintByOpacity, Alpha8, Opacity, true),
};

#undef VNTEST_FILTER

// Every filter, 3000 random rows each: tint amounts near and at 255 and
// below 0, opacity 0 every 50th round, pitches of 1 and 2.
template <class F>
void RunFilterCases(uint32_t aSeed) {
  Random rnd(aSeed);
  for (const FilterCase& c : kFilterCases) {
    for (int round = 0; round < 3000; round++) {
      int width = static_cast<int>(rnd.Below(40)) - 2;
      int dstPitch = 1 + static_cast<int>(rnd.Below(2)), maskPitch = 1 + static_cast<int>(rnd.Below(2));
      int32_t invert = static_cast<int32_t>(rnd.Below(2));
      int32_t tint = rnd.Below(4) == 0 ? 255 - static_cast<int32_t>(rnd.Below(16))
                                        : static_cast<int32_t>(rnd.Below(256)) - (rnd.Below(16) == 0 ? 300 : 0);
      int32_t opacity = round % 50 == 0 ? 0 : static_cast<int32_t>(rnd.Below(256));
      int32_t blend = static_cast<int32_t>(rnd.Below(2));
      VnGradientRow row = RandomRecord<F>(rnd, rnd.Below(256), false);
      uint32_t clut[256];
      for (auto& e : clut) e = RandomClutEntry<F>(rnd);
      std::vector<uint8_t> src(40), mask(80), dst(80 + 2 * kGuard);
      for (auto& v : src) v = static_cast<uint8_t>(c.src == Src::Alpha8 ? rnd.Coverage() : F::RandomPixel(rnd));
      for (auto& v : mask) v = rnd.Coverage();
      for (auto& v : dst) v = static_cast<uint8_t>(F::RandomPixel(rnd));
      std::vector<uint8_t> expect = dst;
      VnSurfaceMemory dm = Mem(dst.data() + kGuard, dstPitch);
      VnSurfaceMemory sm = Mem(src.data(), 1, 0, clut);
      VnSurfaceMemory mm = Mem(mask.data(), maskPitch);
      c.proc(&dm, &sm, &mm, width, invert, &row, tint, opacity, blend);
      uint32_t v[4];
      ValuesAt(row, 0, v);
      uint32_t col = F::RecordColour(v[0] >> 20 & 0xFF, v[1] >> 20 & 0xFF, v[2] >> 20 & 0xFF, v[3] >> 20 & 0xFF);
      for (int x = 0; x < width; x++) {
        uint32_t s = c.src == Src::Index8 ? clut[src[x]] & 0xFF : src[x];
        uint32_t m = c.mask ? mask[x * maskPitch] : 0;
        if (invert) m = 255 - m;
        uint8_t& e = expect[kGuard + x * dstPitch];
        e = static_cast<uint8_t>(
            F::FilterRef(c, F::FilterSource(c.src, s), col, tint, static_cast<uint32_t>(opacity), m, blend != 0, e));
      }
      ASSERT_EQ(dst, expect) << c.name << " round " << round << " width " << width;
    }
  }
}

/*******************************************************************************
 * Empty entries
 ******************************************************************************/

// The entries for sources and forms the driver has no meaning for (RGB565
// sources, the Alpha8 mask and luminance filters, the native, Index8 and
// RGB565 blurs, and without kBilinear every bilinear warp) leave the
// destination untouched.
template <class F>
void ExpectEmptyEntriesLeaveTheDestination() {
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
  for (VnCopyRowProc p : {VnCopyRGB565Row, VnCopyRGB565RowSolid, VnCopyRGB565RowSolidBlend, VnCopyRGB565RowGradient,
                          VnCopyRGB565RowGradientBlend})
    p(&dm, &sm, 16, &row);
  std::vector<VnWarpRowProc> warps = {VnWarpRGB565Row,
                                      VnWarpRGB565RowFilter,
                                      VnWarpRGB565RowGradient,
                                      VnWarpRGB565RowFilterGradient,
                                      VnWarpRGB565RowGradientBlend,
                                      VnWarpRGB565RowFilterGradientBlend,
                                      VnWarpRGB565RowSolid,
                                      VnWarpRGB565RowFilterSolid,
                                      VnWarpRGB565RowSolidBlend,
                                      VnWarpRGB565RowFilterSolidBlend};
  if (!F::kBilinear)
    for (const WarpCase& c : kWarpCases)
      if (c.filter) warps.push_back(c.proc);
  for (VnWarpRowProc p : warps) p(&dm, &sm, 16, 0, 0, 0x1000000, 0x1000000, 2, 2, &g);
  for (VnFilterProc p : {VnFilterRGB565Mask, VnFilterRGB565TintByOpacity, VnFilterRGB565TintByLuminance,
                         VnFilterRGB565MaskTintByOpacity, VnFilterRGB565MaskTintByLuminance, VnFilterAlpha8Mask,
                         VnFilterAlpha8TintByLuminance, VnFilterAlpha8MaskTintByLuminance})
    p(&dm, &sm, &mm, 16, 0, &row, 255, 255, 0);
  for (VnBlurProc p : {VnFilterNativeBlur, VnFilterIndex8Blur, VnFilterRGB565Blur}) p(&dm, &sm, 4, 0, 4, 0, 4, 1, 255, 0);
  for (uint8_t b : dst) EXPECT_EQ(b, 0x33);
}

}  // namespace onebyte

#endif
