// Warp row workers against the per-channel reference of the sampling and
// composition formulas.
#include <gtest/gtest.h>

#include <vector>

#include "pixref.h"
#include "vnemul.h"
#include "vnpixdrv.h"

using namespace pixref;

namespace {

// Source formats. Index8 and Alpha8 both read the byte buffer: Index8 through the palette, Alpha8
// as coverage.
enum class Src { Native, Index8, Alpha8, RGB565 };
// How a worker combines the sample with the gradient colour and the destination: copy, blend over
// the destination, scale by the gradient, or gradient and blend together.
enum class Form { Plain, Blend, Gradient, GradientBlend };

// One worker under test, with the flags that select its reference formula in Expect; screen means
// the destination holds RGB565 words rather than native words.
struct Case {
  const char* name;
  Src src;
  bool filter;
  Form form;
  bool screen;
  VnWarpRowProc proc;
};

// Stringises the worker's name for failure messages and pairs it with the function itself.
#define W(n, s, f, fo, scr) Case{#n, Src::s, f, Form::fo, scr, n}
// Each family lists 42 workers: 12 Native, 12 Index8, 8 Alpha8 and 10 RGB565. The Solid workers
// share the Gradient and GradientBlend forms because the reference reads the colour from the
// gradient at each sample, whether it was set up with one colour or four; Alpha8 has no Plain or
// Blend worker and RGB565 no Blend one.
#define FAMILY(P, scr)                                                                              \
  W(P##NativeRow, Native, false, Plain, scr), W(P##NativeRowFilter, Native, true, Plain, scr),     \
  W(P##NativeRowBlend, Native, false, Blend, scr), W(P##NativeRowFilterBlend, Native, true, Blend, scr), \
  W(P##NativeRowGradient, Native, false, Gradient, scr),                                          \
  W(P##NativeRowFilterGradient, Native, true, Gradient, scr),                                     \
  W(P##NativeRowGradientBlend, Native, false, GradientBlend, scr),                                \
  W(P##NativeRowFilterGradientBlend, Native, true, GradientBlend, scr),                           \
  W(P##NativeRowSolid, Native, false, Gradient, scr),                                             \
  W(P##NativeRowFilterSolid, Native, true, Gradient, scr),                                        \
  W(P##NativeRowSolidBlend, Native, false, GradientBlend, scr),                                   \
  W(P##NativeRowFilterSolidBlend, Native, true, GradientBlend, scr),                              \
  W(P##Index8Row, Index8, false, Plain, scr), W(P##Index8RowFilter, Index8, true, Plain, scr),     \
  W(P##Index8RowBlend, Index8, false, Blend, scr), W(P##Index8RowFilterBlend, Index8, true, Blend, scr), \
  W(P##Index8RowGradient, Index8, false, Gradient, scr),                                          \
  W(P##Index8RowFilterGradient, Index8, true, Gradient, scr),                                     \
  W(P##Index8RowGradientBlend, Index8, false, GradientBlend, scr),                                \
  W(P##Index8RowFilterGradientBlend, Index8, true, GradientBlend, scr),                           \
  W(P##Index8RowSolid, Index8, false, Gradient, scr),                                             \
  W(P##Index8RowFilterSolid, Index8, true, Gradient, scr),                                        \
  W(P##Index8RowSolidBlend, Index8, false, GradientBlend, scr),                                   \
  W(P##Index8RowFilterSolidBlend, Index8, true, GradientBlend, scr),                              \
  W(P##Alpha8RowGradient, Alpha8, false, Gradient, scr),                                          \
  W(P##Alpha8RowFilterGradient, Alpha8, true, Gradient, scr),                                     \
  W(P##Alpha8RowGradientBlend, Alpha8, false, GradientBlend, scr),                                \
  W(P##Alpha8RowFilterGradientBlend, Alpha8, true, GradientBlend, scr),                           \
  W(P##Alpha8RowSolid, Alpha8, false, Gradient, scr),                                             \
  W(P##Alpha8RowFilterSolid, Alpha8, true, Gradient, scr),                                        \
  W(P##Alpha8RowSolidBlend, Alpha8, false, GradientBlend, scr),                                   \
  W(P##Alpha8RowFilterSolidBlend, Alpha8, true, GradientBlend, scr),                              \
  W(P##RGB565Row, RGB565, false, Plain, scr), W(P##RGB565RowFilter, RGB565, true, Plain, scr),     \
  W(P##RGB565RowGradient, RGB565, false, Gradient, scr),                                          \
  W(P##RGB565RowFilterGradient, RGB565, true, Gradient, scr),                                     \
  W(P##RGB565RowGradientBlend, RGB565, false, GradientBlend, scr),                                \
  W(P##RGB565RowFilterGradientBlend, RGB565, true, GradientBlend, scr),                           \
  W(P##RGB565RowSolid, RGB565, false, Gradient, scr),                                             \
  W(P##RGB565RowFilterSolid, RGB565, true, Gradient, scr),                                        \
  W(P##RGB565RowSolidBlend, RGB565, false, GradientBlend, scr),                                   \
  W(P##RGB565RowFilterSolidBlend, RGB565, true, GradientBlend, scr)

// 84 cases: the first family writes native words, the screen family RGB565 words.
const Case kCases[] = {FAMILY(VnWarp, false), FAMILY(VnScreenWarp, true)};

// A source with a one-pixel border on every side (reads at -1 and W valid).
struct Source {
  // stride is the width plus the two border columns; the buffers also hold two border rows.
  int w, h, stride;
  // All three buffers are filled for every source, so one Source serves each Src kind.
  std::vector<uint32_t> n;
  std::vector<uint16_t> p;
  std::vector<uint8_t> b;
  // The palette Index8 reads through; the same bytes serve as coverage for Alpha8.
  uint32_t clut[256];
  Source(Random& rnd, int aW, int aH) : w(aW), h(aH), stride(aW + 2) {
    size_t count = static_cast<size_t>(stride) * (aH + 2);
    n.resize(count);
    p.resize(count);
    b.resize(count);
    for (auto& v : n) v = rnd.Pixel();
    for (auto& v : p) v = rnd.P565();
    for (auto& v : b) v = rnd.Coverage();
    for (auto& v : clut) v = rnd.Pixel();
  }
  // Shifts by one so that x runs from -1 to w and y from -1 to h; for example (-1, -1) is element
  // 0 and (0, 0) is element stride + 1.
  size_t Index(int x, int y) const { return static_cast<size_t>(y + 1) * stride + (x + 1); }
  // The surface starts at pixel (0, 0), so filtered reads at -1 land in the border; pitches are in
  // bytes, 4, 1 or 2 per element times stride.
  VnSurfaceMemory Memory(Src s) {
    switch (s) {
      case Src::Native: return Mem(&n[Index(0, 0)], 4, stride * 4);
      case Src::Index8: return Mem(&b[Index(0, 0)], 1, stride, clut);
      case Src::Alpha8: return Mem(&b[Index(0, 0)], 1, stride);
      default: return Mem(&p[Index(0, 0)], 2, stride * 2);
    }
  }
  // Only for Native and Index8; the other kinds have no native words.
  uint32_t NativeAt(Src s, int x, int y) const {
    return s == Src::Native ? n[Index(x, y)] : clut[b[Index(x, y)]];
  }
};

// The sampled value of pixel (S, T): a native word, an RGB565 word or a
// coverage byte; col and row of the nearest sample.
uint32_t Sample(const Source& src, Src kind, bool filter, int32_t S, int32_t T, int& col, int& row) {
  // S and T are fractions of the source with 28 fraction bits. S >> 12 keeps 16 of them, and
  // multiplying by the size gives a 16.16 pixel position. For S = 0x08000000 and w = 100: 0x8000 ×
  // 100 = 0x320000, which is column 50.
  int64_t px = static_cast<int64_t>(src.w) * (S >> 12), py = static_cast<int64_t>(src.h) * (T >> 12);
  col = static_cast<int>(px >> 16);
  row = static_cast<int>(py >> 16);
  // Nearest sampling takes the pixel that contains the position.
  if (!filter) {
    switch (kind) {
      case Src::Native:
      case Src::Index8: return src.NativeAt(kind, col, row);
      case Src::Alpha8: return src.b[src.Index(col, row)];
      default: return src.p[src.Index(col, row)];
    }
  }
  // The position in sixteenths of a pixel, moved back half a pixel so that it counts from the
  // centre of pixel 0. Near the left or top edge it goes as low as -8, and the arithmetic shift
  // then gives c or r = -1, which is why the source has a border.
  int x16 = static_cast<int>(px >> 12) - 8, y16 = static_cast<int>(py >> 12) - 8;
  int c = x16 >> 4, r = y16 >> 4;
  // RGB565 weights use three fraction bits: four weights summing to 64, so each channel sum
  // shifted by 6 stays within its 5 or 6 bits.
  if (kind == Src::RGB565) {
    int fx = (x16 >> 1) & 7, fy = (y16 >> 1) & 7;
    int w[4] = {(8 - fx) * (8 - fy), fx * (8 - fy), (8 - fx) * fy, fx * fy};
    uint32_t q[4] = {src.p[src.Index(c, r)], src.p[src.Index(c + 1, r)], src.p[src.Index(c, r + 1)],
                     src.p[src.Index(c + 1, r + 1)]};
    uint32_t rr = 0, gg = 0, bb = 0;
    for (int i = 0; i < 4; i++) {
      rr += R5(q[i]) * w[i];
      gg += G6(q[i]) * w[i];
      bb += B5(q[i]) * w[i];
    }
    return Pack565(rr >> 6, gg >> 6, bb >> 6);
  }
  // The other kinds use four fraction bits, with weights summing to 256 and a shift of 8. For x16
  // = y16 = -8, fx = fy = 8 and each weight is 64.
  int fx = x16 & 15, fy = y16 & 15;
  int w[4] = {(16 - fx) * (16 - fy), fx * (16 - fy), (16 - fx) * fy, fx * fy};
  int xs[4] = {c, c + 1, c, c + 1}, ys[4] = {r, r, r + 1, r + 1};
  // Coverage bytes are filtered as a single channel.
  if (kind == Src::Alpha8) {
    uint32_t sum = 0;
    for (int i = 0; i < 4; i++) sum += src.b[src.Index(xs[i], ys[i])] * w[i];
    return sum >> 8;
  }
  // Native and Index8 interpolate each 8-bit channel on its own, Index8 after the palette lookup.
  return PerChannel([&](int sh) {
    uint32_t sum = 0;
    for (int i = 0; i < 4; i++) sum += Ch(src.NativeAt(kind, xs[i], ys[i]), sh) * w[i];
    return sum >> 8;
  });
}

// The gradient's channels at source pixel (col, row), per the formula.
uint32_t GradientAt(const VnGradient& g, int col, int row) {
  // Channel c of the gradient ends up in byte c of out.
  uint32_t out = 0;
  for (int c = 0; c < 4; c++) {
    // Edge values keep the 8-bit channel in bits 20 to 27 with a fraction below it; unsigned
    // arithmetic lets the step products wrap.
    uint32_t left = static_cast<uint32_t>(g.Channel[c].Left), right = static_cast<uint32_t>(g.Channel[c].Right);
    // A vertical gradient moves both edges by row steps.
    if (g.IsVertical) {
      left += static_cast<uint32_t>(row) * static_cast<uint32_t>(g.Channel[c].LeftStep);
      right += static_cast<uint32_t>(row) * static_cast<uint32_t>(g.Channel[c].RightStep);
    }
    uint32_t v = left;
    // A horizontal gradient keeps the left edge's integer part, since the mask drops its fraction.
    // It then adds the signed difference of the edges' integer parts times col times HorzFactor;
    // bits 20 to 27 of the sum are the channel.
    if (g.IsHorizontal)
      v = (left & 0x0FF00000u) + static_cast<uint32_t>((static_cast<int32_t>(right) >> 20) -
                                                        (static_cast<int32_t>(left) >> 20)) *
                                     static_cast<uint32_t>(col) * static_cast<uint32_t>(g.HorzFactor);
    out |= ((v >> 20) & 0xFF) << (8 * c);
  }
  // Channel 3 becomes the top byte, which Expect reads as the gradient's opacity.
  return Make(out >> 24, out, out >> 8, out >> 16);  // as a native word
}

// x is the sampled value, col the gradient colour at the sample, and d the destination before the
// call.
uint32_t Expect(const Case& c, uint32_t x, uint32_t col, uint32_t d) {
  uint32_t o = col >> 24;
  // For Alpha8 the sample is the coverage k, and the gradient colour is what gets drawn.
  if (c.src == Src::Alpha8) {
    uint32_t k = x;
    bool blend = c.form == Form::GradientBlend;
    if (!c.screen) {
      // The weight k + 1 runs from 1 to 256, so full coverage leaves the colour as it is.
      if (!blend) return Mul(col, k + 1);
      uint32_t a = col >> 24;
      // Zero coverage or a transparent colour keeps the destination; full coverage of an opaque
      // colour replaces it exactly.
      if (k == 0 || a == 0) return d;
      if (k == 255 && a == 255) return col;
      // Otherwise the colour over the destination is mixed in by coverage; over a zero destination
      // or with an opaque colour, the colour itself is used.
      return Lerp(d, (d == 0 || a == 255) ? col : OverFormula(col, d), k + 1);
    }
    uint32_t c565 = To565(col);
    if (!blend) return Tint565(c565, k);
    // Alpha reduced to six bits, 0 to 63, to match the 565 formulas.
    uint32_t a6 = col >> 26;
    // Coverage is reduced to six bits too: k below 4 keeps the destination, and (k >> 2) + 1 runs
    // from 1 to 64.
    if (k < 4 || a6 == 0) return d;
    return Lerp565(d, a6 == 63 ? c565 : Over565Formula(c565, a6, d), (k >> 2) + 1);
  }
  // An RGB565 sample is widened for native destinations and scaled or mixed by the gradient
  // opacity o + 1, which runs from 1 to 256.
  if (c.src == Src::RGB565) {
    if (!c.screen) {
      if (c.form == Form::Plain) return Widen(x);
      if (c.form == Form::Gradient) return Mul(Widen(x), o + 1);
      return Lerp(d, Widen(x), o + 1);
    }
    // Onto a screen destination the word is copied unchanged, and the opacity is reduced to 1 to
    // 64.
    if (c.form == Form::Plain) return x;
    if (c.form == Form::Gradient) return Mul565(x, (o >> 2) + 1);
    return Lerp565(d, x, (o >> 2) + 1);
  }
  if (!c.screen) {
    switch (c.form) {
      case Form::Plain: return x;
      case Form::Blend: return Over(x, d);
      // An all-zero sample stays zero however the gradient scales.
      case Form::Gradient: return x == 0 ? 0 : Mul(x, o + 1);
      default:
        // A transparent sample leaves the destination; otherwise the sample over the destination
        // is mixed in by the gradient opacity.
        if ((x >> 24) == 0) return d;
        return Lerp(d, Over(x, d), o + 1);
    }
  }
  switch (c.form) {
    case Form::Plain: return To565(x);
    case Form::Blend: return Over565(x, d);
    case Form::Gradient: return x == 0 ? 0 : Mul565(To565(x), (o >> 2) + 1);
    default: {
      // Six-bit sample alpha: 0 keeps the destination, and 63 uses the sample converted to 565
      // without the over formula.
      uint32_t a6 = x >> 26;
      if (a6 == 0) return d;
      return Lerp565(d, a6 == 63 ? To565(x) : Over565Formula(To565(x), a6, d), (o >> 2) + 1);
    }
  }
}

// Exchanges the bytes at shifts 0 and 16 and keeps the other two; the colours passed to the
// gradient initialisers are built this way.
uint32_t PackedFromNative(uint32_t n) { return Ch(n, 16) | Ch(n, 8) << 8 | Ch(n, 0) << 16 | (n & 0xFF000000u); }

}  // namespace

TEST(WarpWorkers, EveryWorkerMatchesTheReferenceOnRandomRuns) {
  // A fixed seed makes a failing round reproducible from its case name and round number.
  Random rnd(77);
  for (const Case& c : kCases) {
    for (int round = 0; round < 120; round++) {
      // Sources from 1 × 1 up to 40 × 30, each filled with fresh random pixels.
      int sw = 1 + static_cast<int>(rnd.Below(40)), sh = 1 + static_cast<int>(rnd.Below(30));
      Source src(rnd, sw, sh);
      VnSurfaceMemory sm = src.Memory(c.src);
      VnGradient g;
      uint32_t colours[4];
      // Two colours in three are random; the rest are opaque black.
      for (auto& col : colours) col = rnd.Below(3) ? PackedFromNative(rnd.Pixel()) : 0xFF000000u;
      // One round in four uses a single-colour gradient, so both set-ups meet the same reference.
      if (rnd.Below(4) == 0)
        VnInitSingleColorGradient(colours[0], &g);
      else
        VnInitColorGradient(sw, sh, colours[0], colours[1], colours[2], colours[3], &g);
      // Widths from -2 to 47 include zero and negative runs, which must write nothing. The
      // destination has 60 pixels, so the tail past the run is always checked as untouched.
      int width = static_cast<int>(rnd.Below(50)) - 2;
      // Runs that stay inside [0, 1) x [0, 1).
      int32_t S = static_cast<int32_t>(rnd.Below(1u << 28)), T = static_cast<int32_t>(rnd.Below(1u << 28));
      int32_t dS = 0, dT = 0;
      // The step is chosen so that the last pixel lands on a second random point. Division
      // truncates towards zero, so every pixel stays between the two points and inside the source.
      if (width > 1) {
        int64_t endS = rnd.Below(1u << 28), endT = rnd.Below(1u << 28);
        dS = static_cast<int32_t>((endS - S) / (width - 1));
        dT = static_cast<int32_t>((endT - T) / (width - 1));
      }
      std::vector<uint32_t> dn(60);
      std::vector<uint16_t> ds(60);
      for (auto& v : dn) v = rnd.Pixel();
      for (auto& v : ds) v = rnd.P565();
      // Copies of the destinations before the call: the expected value past the run, and d for the
      // formulas.
      auto bn = dn;
      auto bs = ds;
      VnSurfaceMemory dm = c.screen ? Mem(ds.data(), 2) : Mem(dn.data(), 4);
      // Arguments: destination, source, run width, start S and T, their steps per pixel, source
      // size and gradient.
      c.proc(&dm, &sm, width, S, T, dS, dT, sw, sh, &g);
      for (int i = 0; i < 60; i++) {
        uint32_t before = c.screen ? bs[i] : bn[i];
        uint32_t expect = before;
        if (i < width) {
          int col, row;
          uint32_t x = Sample(src, c.src, c.filter, S + i * dS, T + i * dT, col, row);
          // The gradient is evaluated at the nearest sample's column and row, for filtered workers
          // too.
          uint32_t colour = GradientAt(g, col, row);
          expect = Expect(c, x, colour, before);
        }
        uint32_t got = c.screen ? ds[i] : dn[i];
        ASSERT_EQ(got, expect) << c.name << " round " << round << " pixel " << i;
      }
    }
  }
}

TEST(WarpWorkers, EdgeCasesOfSampling) {
  Random rnd(3);
  // A wide, short source, so that a half step lands on a whole column.
  Source src(rnd, 100, 4);
  VnGradient g;
  // Opaque black; the plain workers here do not read the gradient.
  VnInitSingleColorGradient(0xFF000000u, &g);
  std::vector<uint32_t> out(4);
  VnSurfaceMemory dm = Mem(out.data(), 4);
  VnSurfaceMemory sm = src.Memory(Src::Native);
  // S = T = 0, no steps: the top-left pixel; bilinear weights 64 each of
  // (-1,-1), (0,-1), (-1,0), (0,0).
  VnWarpNativeRow(&dm, &sm, 4, 0, 0, 0, 0, 100, 4, &g);
  // With zero steps, every pixel of the run samples the same point.
  for (uint32_t v : out) EXPECT_EQ(v, src.n[src.Index(0, 0)]);
  // A width of 1 rewrites only out[0].
  VnWarpNativeRowFilter(&dm, &sm, 1, 0, 0, 0, 0, 100, 4, &g);
  uint32_t q[4] = {src.n[src.Index(-1, -1)], src.n[src.Index(0, -1)], src.n[src.Index(-1, 0)],
                   src.n[src.Index(0, 0)]};
  EXPECT_EQ(out[0], PerChannel([&](int sh) {
              // Equal weights of 64 make this the floored mean of the four channel values.
              return (64 * (Ch(q[0], sh) + Ch(q[1], sh) + Ch(q[2], sh) + Ch(q[3], sh))) >> 8;
            }));
  // One half over 100 pixels: column 50.
  VnWarpNativeRow(&dm, &sm, 1, 0x08000000, 0, 0, 0, 100, 4, &g);
  EXPECT_EQ(out[0], src.n[src.Index(50, 0)]);
  // Width 0 or less writes nothing.
  out.assign(4, 0x12345678u);
  VnWarpNativeRow(&dm, &sm, 0, 0, 0, 0, 0, 100, 4, &g);
  // A negative width, on the filtered worker with both gradient and blend.
  VnWarpNativeRowFilterGradientBlend(&dm, &sm, -3, 0, 0, 0, 0, 100, 4, &g);
  for (uint32_t v : out) EXPECT_EQ(v, 0x12345678u);

  // RGB565 halfway between 0x0000 and 0xFFFF: 0x7BEF before widening.
  uint16_t p565[2 * 4] = {0, 0, 0xFFFF, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF};
  // Source 2 x 2 (pitch 4 half-words), column 0 black, column 1 white: the
  // position x16 = 8 + 8 of the first pixel gives fx3 = 4, fy3 = 0.
  uint16_t rgb[2 * 4] = {0x0000, 0xFFFF, 0x0000, 0xFFFF, 0x0000, 0xFFFF, 0x0000, 0xFFFF};
  (void)p565;
  // A pitch of 8 bytes is four half-words per row; only the first two columns belong to the 2 × 2
  // source.
  VnSurfaceMemory rm = Mem(rgb, 2, 8);
  uint16_t s565 = 0;
  VnSurfaceMemory sd = Mem(&s565, 2);
  // x16 = ((2 x (S >> 12)) >> 12) - 8 = 8 for S >> 12 = 0x8000; y16 = 8.
  VnScreenWarpRGB565RowFilter(&sd, &rm, 1, 0x08000000, 0x08000000, 0, 0, 2, 2, &g);
  EXPECT_EQ(s565, 0x7BEF);

  // A Solid Alpha8 warp with one colour and coverage 255 writes the colour.
  uint8_t a8[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
  // Pointing at the middle of a 3 × 3 array with pitch 3 gives the 1 × 1 source a full border of
  // 255, so filtering also yields 255.
  VnSurfaceMemory am = Mem(&a8[4], 1, 3);
  VnGradient colour;
  VnInitSingleColorGradient(0x80402010u, &colour);
  VnWarpAlpha8RowSolid(&dm, &am, 1, 0, 0, 0, 0, 1, 1, &colour);
  // Coverage 255 scales by 256 and leaves the colour; the expected word has bytes 0 and 2 of the
  // given colour exchanged, as PackedFromNative does.
  EXPECT_EQ(out[0], 0x80102040u);
  // The screen twin writes 0 where the interpolated coverage is below 4.
  uint8_t low[9] = {3, 3, 3, 3, 3, 3, 3, 3, 3};
  VnSurfaceMemory lm = Mem(&low[4], 1, 3);
  // Preset to a non-zero value so that the write of 0 can be seen.
  s565 = 0x1234;
  // All nine bytes are 3, so the filtered coverage at the centre is 3 as well.
  VnScreenWarpAlpha8RowFilterGradient(&sd, &lm, 1, 0x8000000, 0x8000000, 0, 0, 1, 1, &colour);
  EXPECT_EQ(s565, 0);
}
