// Mask, tint and blur workers and the filter emulation loops against the
// per-channel reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pixref.h"
#include "vnemul.h"
#include "vnpixdrv.h"

using namespace pixref;

namespace {

// Source pixel format of a case; it picks both the surface handed to the worker and how the test
// rebuilds the 32-bit reference source pixel.
enum class Src { Native, Index8, Alpha8, RGB565 };
// Tint applied before masking: none, the row colour scaled by source alpha, or the row colour
// scaled by source luminance.
enum class Tint { None, Opacity, Luminance };

// One filter worker and the flags ExpectFilter needs: mask says whether the mask byte weights the
// result, and screen says the destination holds 16-bit RGB565 pixels instead of 32-bit ones.
struct Case {
  const char* name;
  Src src;
  Tint tint;
  bool mask;
  bool screen;
  VnFilterProc proc;
};

// Stringizes the worker name so failures report which case broke.
#define F(n, s, t, m, scr) Case{#n, Src::s, Tint::t, m, scr, n}
// Expands to five cases for prefix P and source S: mask only, each tint alone, and mask with each
// tint. For example, FAMILY(VnFilter, Index8, false) yields VnFilterIndex8Mask through
// VnFilterIndex8MaskTintByLuminance.
#define FAMILY(P, S, scr)                                                                  \
  F(P##S##Mask, S, None, true, scr), F(P##S##TintByOpacity, S, Opacity, false, scr),     \
  F(P##S##TintByLuminance, S, Luminance, false, scr),                                     \
  F(P##S##MaskTintByOpacity, S, Opacity, true, scr),                                      \
  F(P##S##MaskTintByLuminance, S, Luminance, true, scr)

// Every worker expected to produce output; Alpha8 appears only with opacity tints and RGB565 only
// with mask and luminance forms.
const Case kCases[] = {
    F(VnFilterNative, Native, None, false, false), F(VnScreenFilterNative, Native, None, false, true),
    FAMILY(VnFilter, Native, false), FAMILY(VnScreenFilter, Native, true),
    FAMILY(VnFilter, Index8, false), FAMILY(VnScreenFilter, Index8, true),
    F(VnFilterAlpha8TintByOpacity, Alpha8, Opacity, false, false),
    F(VnFilterAlpha8MaskTintByOpacity, Alpha8, Opacity, true, false),
    F(VnScreenFilterAlpha8TintByOpacity, Alpha8, Opacity, false, true),
    F(VnScreenFilterAlpha8MaskTintByOpacity, Alpha8, Opacity, true, true),
    F(VnFilterRGB565Mask, RGB565, None, true, false), F(VnFilterRGB565TintByLuminance, RGB565, Luminance, false, false),
    F(VnFilterRGB565MaskTintByLuminance, RGB565, Luminance, true, false),
    F(VnScreenFilterRGB565Mask, RGB565, None, true, true),
    F(VnScreenFilterRGB565TintByLuminance, RGB565, Luminance, false, true),
    F(VnScreenFilterRGB565MaskTintByLuminance, RGB565, Luminance, true, true),
};

// Workers that EdgeCases expects to leave the destination untouched, whatever the mask and colour.
const VnFilterProc kEmpty[] = {VnFilterAlpha8Mask,        VnFilterAlpha8TintByLuminance,
                               VnFilterAlpha8MaskTintByLuminance, VnFilterRGB565TintByOpacity,
                               VnFilterRGB565MaskTintByOpacity,   VnScreenFilterAlpha8Mask,
                               VnScreenFilterAlpha8TintByLuminance, VnScreenFilterAlpha8MaskTintByLuminance,
                               VnScreenFilterRGB565TintByOpacity, VnScreenFilterRGB565MaskTintByOpacity};

// Reference tint. Opacity scales the colour by source alpha plus one. Luminance keeps the colour's
// alpha scaled by source alpha and its RGB scaled by luminance plus one. The result is then mixed
// with the source by amount t.
uint32_t TintRef(Tint tint, uint32_t s, uint32_t col, int t) {
  if (tint == Tint::None) return s;
  uint32_t t0;
  uint32_t sa = s >> 24;
  if (tint == Tint::Opacity) {
    t0 = Mul(col, sa + 1);
  } else {
    // The weights 77, 150 and 29 add up to 256, so opaque white gives (256 * 255) >> 8 = 255 and
    // takes the exact-colour branch.
    uint32_t l = (77 * Ch(s, 16) + 150 * Ch(s, 8) + 29 * Ch(s, 0)) >> 8;
    if (l == 255)
      t0 = col;
    else
      t0 = Make((Ch(col, 24) * (sa + 1)) >> 8, (Ch(col, 16) * (l + 1)) >> 8, (Ch(col, 8) * (l + 1)) >> 8,
                (Ch(col, 0) * (l + 1)) >> 8);
  }
  // Weights 255 - t and t + 1 always add up to 256; t = 0 keeps almost all of the source, while t
  // = 255 skips the mix and returns the tint exactly.
  if (t < 255)
    return PerChannel([&](int sh) { return ((255 - t) * Ch(s, sh) + (t + 1) * Ch(t0, sh)) >> 8; });
  return t0;
}

// Reference for one destination pixel. Non-screen weights run from 0 to 256; screen weights run
// from 0 to 64. A weight of 0 arises only from a zero mask byte.
uint32_t ExpectFilter(const Case& c, uint32_t s, uint32_t m, uint32_t d, uint32_t col, int t, uint32_t o,
                      int invert, int blend) {
  uint32_t tt = TintRef(c.tint, s, col, t);
  if (invert) m = 255 - m;
  if (!c.screen) {
    // With o = 255 and m = 255 the weight is (255 * 256 >> 8) + 1 = 256. A zero mask byte forces
    // weight 0, whatever the opacity.
    uint32_t w = c.mask ? (m == 0 ? 0 : ((o * (m + 1)) >> 8) + 1) : o + 1;
    // Without blend, the weighted tint replaces the destination, and a tint of exactly 0 stores 0.
    if (!blend) return tt == 0 ? 0 : Mul(tt, w);
    // In blend mode a zero-alpha tint leaves the destination unchanged instead of being lerped.
    if ((tt >> 24) == 0) return d;
    return Lerp(d, Over(tt, d), w);
  }
  // Same rule with a shift of 10 instead of 8, so o = 255 and m = 255 give 63 + 1 = 64, and with
  // no mask (255 >> 2) + 1 = 64.
  uint32_t w6 = c.mask ? (m == 0 ? 0 : ((o * (m + 1)) >> 10) + 1) : (o >> 2) + 1;
  if (!blend) return tt == 0 ? 0 : Mul565(To565(tt), w6);
  // Screen blend skips the pixel when the top six alpha bits are zero, i.e. alpha below 4.
  if ((tt >> 26) == 0) return d;
  return Lerp565(d, Over565(tt, d), w6);
}

}  // namespace

TEST(FilterWorkers, MaskAndTintWorkersMatchTheReference) {
  Random rnd(11);
  for (const Case& c : kCases) {
    for (int round = 0; round < 400; round++) {
      const int n = 24;
      // Width can be negative or zero, and in those cases no pixel may change.
      int width = static_cast<int>(rnd.Below(n + 2)) - 2;
      int xstep = 1 + static_cast<int>(rnd.Below(2));  // every pixel or every other one
      // Destinations and the mask hold 2n entries, so an x step of 2 over n pixels stays in
      // bounds.
      std::vector<uint32_t> s32(n), clut(256), d32(2 * n);
      std::vector<uint16_t> s16(n), d16(2 * n);
      std::vector<uint8_t> s8(n), mask(2 * n);
      for (auto& v : s32) v = rnd.Pixel();
      for (auto& v : clut) v = rnd.Pixel();
      for (auto& v : d32) v = rnd.Pixel();
      for (auto& v : s16) v = rnd.P565();
      for (auto& v : d16) v = rnd.P565();
      for (auto& v : s8) v = rnd.Coverage();
      for (auto& v : mask) v = rnd.Coverage();
      // Snapshots of the destinations feed the blend reference and the check that unwritten slots
      // are unchanged.
      auto b32 = d32;
      auto b16 = d16;
      VnGradientRow row = Row(rnd.Below(256), rnd.Below(256), rnd.Below(256), rnd.Below(256));
      uint32_t v[4];
      // The reference uses the row's value at position 0 as the tint colour for every pixel.
      ValuesAt(row, 0, v);
      uint32_t col = ColNative(v);
      // One time in three t is exactly 255, so the return-the-tint path in TintRef is exercised; o
      // is drawn the same way.
      int t = rnd.Below(3) ? static_cast<int>(rnd.Below(256)) : 255;
      uint32_t o = rnd.Below(3) ? rnd.Below(256) : 255;
      int invert = static_cast<int>(rnd.Below(2)), blend = static_cast<int>(rnd.Below(2));
      // The destination pitch is the pixel size times the x step, so 16-bit screen pixels step 2
      // or 4 bytes.
      VnSurfaceMemory dm = c.screen ? Mem(d16.data(), 2 * xstep) : Mem(d32.data(), 4 * xstep);
      // Only the destination and mask follow the x step; the source is always read contiguously,
      // and Index8 carries the palette.
      VnSurfaceMemory sm = c.src == Src::Native   ? Mem(s32.data(), 4)
                           : c.src == Src::Index8 ? Mem(s8.data(), 1, 0, clut.data())
                           : c.src == Src::Alpha8 ? Mem(s8.data(), 1)
                                                  : Mem(s16.data(), 2);
      VnSurfaceMemory mm = Mem(mask.data(), xstep);
      c.proc(&dm, &sm, &mm, width, invert, &row, t, static_cast<int32_t>(o), blend);
      // Every slot is checked: only slots at multiples of xstep below width * xstep may differ
      // from the snapshot.
      for (int i = 0; i < 2 * n; i++) {
        uint32_t before = c.screen ? b16[i] : b32[i];
        uint32_t expect = before;
        if (i % xstep == 0 && i / xstep < width) {
          int k = i / xstep;
          // Alpha8 coverage is replicated into all four bytes, so 0x40 becomes 0x40404040; RGB565
          // is widened to 32 bits.
          uint32_t s = c.src == Src::Native   ? s32[k]
                       : c.src == Src::Index8 ? clut[s8[k]]
                       : c.src == Src::Alpha8 ? s8[k] * 0x01010101u
                                              : Widen(s16[k]);
          // The mask byte is read at the same pitch as the destination.
          expect = ExpectFilter(c, s, mask[k * xstep], before, col, t, o, invert, blend);
        }
        uint32_t got = c.screen ? d16[i] : d32[i];
        ASSERT_EQ(got, expect) << c.name << " round " << round << " pixel " << i;
      }
    }
  }
}

TEST(FilterWorkers, EdgeCases) {
  uint32_t src[3] = {0xFF112233u, 0x80402010u, 0xFFFFFFFFu}, dst[3] = {7, 7, 7};
  uint8_t zero[3] = {0, 0, 0}, full[3] = {255, 255, 255};
  VnSurfaceMemory s = Mem(src, 4), d = Mem(dst, 4), m0 = Mem(zero, 1), m1 = Mem(full, 1);
  VnGradientRow colour = Row(10, 20, 30, 200);
  // An all-zero mask without blend gives weight 0 and stores 0.
  VnFilterNativeMask(&d, &s, &m0, 3, 0, &colour, 255, 255, 0);
  EXPECT_EQ(dst[0], 0u);
  dst[0] = 7;
  // The same mask in blend mode gives weight 0, and the reference's lerp with weight 0 returns the
  // destination, so 7 survives.
  VnFilterNativeMask(&d, &s, &m0, 3, 0, &colour, 255, 255, 1);
  EXPECT_EQ(dst[0], 7u);
  // A full mask at opacity 255 gives weight 256, which reproduces the source exactly.
  VnFilterNativeMask(&d, &s, &m1, 3, 0, &colour, 255, 255, 0);
  EXPECT_EQ(dst[0], src[0]);
  EXPECT_EQ(dst[1], src[1]);
  // Opaque white tinted by luminance with full amount and opacity: the tint.
  VnSurfaceMemory white = Mem(&src[2], 4);
  VnFilterNativeTintByLuminance(&d, &white, nullptr, 1, 0, &colour, 255, 255, 0);
  // The expected value takes Row's arguments 10, 20, 30 and 200 as the red, green, blue and alpha
  // bytes.
  EXPECT_EQ(dst[0], 0xC80A141Eu);
  // An x pitch of 8 writes every other pixel.
  uint32_t wide[6] = {1, 1, 1, 1, 1, 1};
  // A pitch of 8 bytes is two 32-bit pixels, so even slots are written and odd ones keep 1.
  VnSurfaceMemory w = Mem(wide, 8);
  VnFilterNative(&w, &s, nullptr, 3, 0, nullptr, 0, 255, 0);
  EXPECT_EQ(wide[0], src[0]);
  EXPECT_EQ(wide[1], 1u);
  EXPECT_EQ(wide[2], src[1]);
  EXPECT_EQ(wide[4], src[2]);
  // Empty entries leave the destination unchanged.
  for (VnFilterProc p : kEmpty) {
    uint32_t before[3] = {5, 6, 7};
    VnSurfaceMemory bm = Mem(before, 4);
    // Full mask, full amount and opacity, which would otherwise produce output.
    p(&bm, &s, &m1, 3, 0, &colour, 255, 255, 0);
    EXPECT_EQ(before[0], 5u);
    EXPECT_EQ(before[2], 7u);
  }
}

// --- blur -----------------------------------------------------------------------

namespace {

// Direct window sums per output, the divisor and reciprocal rules.
std::vector<uint32_t> BlurRef(const std::vector<uint32_t>& row, int origin, int count, int b, int c, int d, int e,
                              int r, bool alpha8) {
  // The window [i - r, i + r] is summed only where k lies in [b, c), the readable range relative
  // to origin.
  std::vector<uint32_t> out;
  for (int i = 0; i < count; i++) {
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int k = i - r; k <= i + r; k++)
      if (k >= b && k < c)
        for (int ch = 0; ch < 4; ch++) sum[ch] += (row[origin + k] >> (8 * ch)) & 0xFF;
    // The divisor counts window slots inside the extents, d to the left and e to the right. For i
    // = 0, d = 0, e = 3 and r = 1 it is min(1, 0) + min(2, 3) = 2.
    int n = std::min(r, d + i) + std::min(r + 1, e - i);
    uint32_t o = 0;
    for (int ch = 0; ch < 4; ch++) {
      uint32_t a;
      // A full window multiplies by a rounded-up reciprocal of 2r + 1. A partial window divides
      // exactly for Alpha8 and uses the reciprocal of n otherwise. For n = 3 and a sum of 255: 255
      // * 21846 >> 16 = 85.
      if (n == 2 * r + 1)
        a = (sum[ch] * (0x10000u / (2 * r + 1) + 1)) >> 16;
      else if (alpha8)
        a = sum[ch] / n;
      else
        a = (sum[ch] * (0x10000u / n + 1)) >> 16;
      o |= a << (8 * ch);
    }
    out.push_back(o);
  }
  return out;
}

}  // namespace

TEST(BlurWorkers, RadiusZeroKeepsEveryPixel) {
  Random rnd(12);
  std::vector<uint32_t> src(10), dst(10);
  for (auto& v : src) v = rnd.Pixel();
  VnSurfaceMemory s = Mem(src.data(), 4), d = Mem(dst.data(), 4, 4);
  // Arguments follow BlurRef's count, b, c, d, e and r, then opacity and blend; radius 0 with
  // opacity 255 copies each pixel.
  VnFilterNativeBlur(&d, &s, 10, 0, 10, 0, 10, 0, 255, 0);
  EXPECT_EQ(dst, src);
  std::vector<uint8_t> a(10), ad(10);
  for (auto& v : a) v = rnd.Coverage();
  VnSurfaceMemory as = Mem(a.data(), 1), adm = Mem(ad.data(), 1, 1);
  VnAlpha8FilterAlpha8Blur(&adm, &as, 10, 0, 10, 0, 10, 0, 255, 0);
  EXPECT_EQ(ad, a);
}

TEST(BlurWorkers, RadiusOneAndExtents) {
  std::vector<uint32_t> src = {0, 0xFFFFFFFFu, 0}, dst(3);
  VnSurfaceMemory s = Mem(src.data(), 4), d = Mem(dst.data(), 4, 4);
  // Edge pixels see two slots: 255 * 32769 >> 16 = 127, or 0x7F per channel. The middle sees
  // three: 255 * 21846 >> 16 = 85, or 0x55.
  VnFilterNativeBlur(&d, &s, 3, 0, 3, 0, 3, 1, 255, 0);
  EXPECT_EQ(dst[0], 0x7F7F7F7Fu);
  EXPECT_EQ(dst[1], 0x55555555u);
  EXPECT_EQ(dst[2], 0x7F7F7F7Fu);
  // Extents 1 and 1 with radius 64: divided by 2, not by 129.
  std::vector<uint32_t> one = {0x80808080u};
  VnSurfaceMemory o = Mem(one.data(), 4);
  uint32_t out = 0;
  VnSurfaceMemory om = Mem(&out, 4, 4);
  // With d = 1, e = 1 and i = 0 the divisor is min(64, 1) + min(65, 1) = 2.
  VnFilterNativeBlur(&om, &o, 1, 0, 1, 1, 1, 64, 255, 0);
  EXPECT_EQ(out, ((0x80u * (0x10000u / 2 + 1)) >> 16) * 0x01010101u);
}

TEST(BlurWorkers, RandomRowsMatchTheReference) {
  Random rnd(13);
  for (int round = 0; round < 300; round++) {
    int count = 1 + static_cast<int>(rnd.Below(30)), r = static_cast<int>(rnd.Below(12));
    int origin = 16;
    // b stays in [-9, 0] and c in [count, count + 9], so with origin 16 and 16 spare pixels on
    // each side every read stays inside row.
    int b = -static_cast<int>(rnd.Below(10)), c = count + static_cast<int>(rnd.Below(10));
    // The extents cover at least the pixels that can be read.
    int d = -b + static_cast<int>(rnd.Below(5)), e = c + static_cast<int>(rnd.Below(5));
    std::vector<uint32_t> row(count + 32);
    for (auto& v : row) v = rnd.Pixel();
    // Premultiplied rows for the blending forms.
    std::vector<uint32_t> expect = BlurRef(row, origin, count, b, c, d, e, r, false);
    // A pitch of 8 bytes means only even slots are written; the 0xAAAAAAAA filler in odd slots
    // must survive.
    std::vector<uint32_t> out(count * 2, 0xAAAAAAAAu);
    VnSurfaceMemory s = Mem(&row[origin], 4), dm = Mem(out.data(), 4, 8);
    VnFilterNativeBlur(&dm, &s, count, b, c, d, e, r, 255, 0);
    for (int i = 0; i < count; i++) {
      ASSERT_EQ(out[2 * i], expect[i]) << round << " " << i;
      ASSERT_EQ(out[2 * i + 1], 0xAAAAAAAAu);
    }
    // Opacity and blend of the native blur and its screen twin.
    uint32_t o = rnd.Below(256);
    std::vector<uint32_t> nd(count);
    std::vector<uint16_t> sd(count);
    for (auto& v : nd) v = rnd.Pixel();
    for (auto& v : sd) v = rnd.P565();
    auto nb = nd;
    auto sb = sd;
    int blend = static_cast<int>(rnd.Below(2));
    VnSurfaceMemory ndm = Mem(nd.data(), 4, 4), sdm = Mem(sd.data(), 2, 2);
    VnFilterNativeBlur(&ndm, &s, count, b, c, d, e, r, static_cast<int32_t>(o), blend);
    VnScreenFilterNativeBlur(&sdm, &s, count, b, c, d, e, r, static_cast<int32_t>(o), blend);
    for (int i = 0; i < count; i++) {
      uint32_t f = expect[i];
      // Same rule as the non-mask, non-screen path of ExpectFilter, with weight o + 1.
      uint32_t en = !blend ? (f == 0 ? 0 : Mul(f, o + 1)) : ((f >> 24) == 0 ? nb[i] : Lerp(nb[i], Over(f, nb[i]), o + 1));
      ASSERT_EQ(nd[i], en) << round << " " << i;
      uint32_t es;
      // The screen twin scales with the 8-bit weight o + 1 and packs only at the end, instead of
      // the 6-bit weight used by the filter workers.
      if (!blend) {
        es = f == 0 ? 0 : To565(Mul(f, o + 1));
      } else if ((f >> 24) == 0) {
        es = sb[i];
      } else if (o == 255 && (f >> 24) == 255) {
        es = To565(f);
      } else {
        uint32_t wd = Widen(sb[i]);
        uint32_t x = (f >> 24) == 255 ? f : OverFormula(f, wd);
        es = To565(Lerp(wd, x, o + 1));
      }
      ASSERT_EQ(sd[i], es) << round << " " << i;
    }
    // Alpha8, Index8 and RGB565 sources.
    std::vector<uint8_t> a8(count + 32);
    for (auto& v : a8) v = rnd.Coverage();
    std::vector<uint32_t> a8w(a8.begin(), a8.end());
    std::vector<uint32_t> ea = BlurRef(a8w, origin, count, b, c, d, e, r, true);
    std::vector<uint8_t> ao(count);
    VnSurfaceMemory as = Mem(&a8[origin], 1), aom = Mem(ao.data(), 1, 1);
    // Opacity is 0 here, yet the output must match the unscaled reference, so these blur forms are
    // checked without opacity scaling.
    VnAlpha8FilterAlpha8Blur(&aom, &as, count, b, c, d, e, r, 0, 0);
    for (int i = 0; i < count; i++) ASSERT_EQ(ao[i], ea[i] & 0xFF) << round << " " << i;
    uint32_t clut[256];
    for (auto& v : clut) v = rnd.Pixel();
    std::vector<uint32_t> viaClut(a8.size());
    // The Index8 reference blurs the palette colours the indices select.
    for (size_t i = 0; i < a8.size(); i++) viaClut[i] = clut[a8[i]];
    std::vector<uint32_t> ei = BlurRef(viaClut, origin, count, b, c, d, e, r, false);
    std::vector<uint32_t> io(count);
    VnSurfaceMemory is = Mem(&a8[origin], 1, 0, clut), iom = Mem(io.data(), 4, 4);
    VnFilterIndex8Blur(&iom, &is, count, b, c, d, e, r, 0, 0);
    for (int i = 0; i < count; i++) ASSERT_EQ(io[i], ei[i]) << round << " " << i;
    std::vector<uint16_t> p(count + 32);
    for (auto& v : p) v = rnd.P565();
    // RGB565 fields in the channel bytes, alpha 255.
    std::vector<uint32_t> fields(p.size());
    // The 5-, 6- and 5-bit fields are blurred as small integers, then expanded by bit replication;
    // for example, red 31 becomes 248 | 7 = 255.
    for (size_t i = 0; i < p.size(); i++) fields[i] = 0xFF000000u | R5(p[i]) << 16 | G6(p[i]) << 8 | B5(p[i]);
    std::vector<uint32_t> ep = BlurRef(fields, origin, count, b, c, d, e, r, false);
    std::vector<uint32_t> po(count);
    VnSurfaceMemory ps = Mem(&p[origin], 2), pom = Mem(po.data(), 4, 4);
    VnFilterRGB565Blur(&pom, &ps, count, b, c, d, e, r, 0, 0);
    for (int i = 0; i < count; i++) {
      uint32_t rr = Ch(ep[i], 16), gg = Ch(ep[i], 8), bb = Ch(ep[i], 0);
      ASSERT_EQ(po[i], Make(Ch(ep[i], 24), rr << 3 | rr >> 2, gg << 2 | gg >> 4, bb << 3 | bb >> 2))
          << round << " " << i;
    }
  }
}

TEST(BlurWorkers, TwoTransposedPassesBlurBothDirections) {
  // A 12 x 9 Alpha8 image blurred with radius 2 in two passes through a 9 x 12
  // intermediate equals the separable box blur computed directly.
  Random rnd(14);
  const int w = 12, h = 9, r = 2;
  std::vector<uint8_t> img(w * h), mid(h * w), out(w * h);
  for (auto& v : img) v = static_cast<uint8_t>(rnd.Below(256));
  VnSurfaceMemory src = Mem(img.data(), 1, w), tmp = Mem(mid.data(), 1, h), dst = Mem(out.data(), 1, w);
  // The first pass blurs each source row and writes it transposed into the 9 x 12 intermediate, so
  // the second pass blurs the original columns as rows.
  VnEmulateBlurFilter(&tmp, &src, 0, 0, 0, 0, h, w, 0, w, 0, 0, r, 255, 0, VnAlpha8FilterAlpha8Blur);
  VnEmulateBlurFilter(&dst, &tmp, 0, 0, 0, 0, w, h, 0, h, 0, 0, r, 255, 0, VnAlpha8FilterAlpha8Blur);
  // The emulation loop must leave the caller's source surface pointer unchanged.
  EXPECT_EQ(src.Pixel1, img.data());
  for (int y = 0; y < h; y++) {
    std::vector<uint32_t> rowv(img.begin() + y * w, img.begin() + (y + 1) * w);
    std::vector<uint32_t> hb = BlurRef(rowv, 0, w, 0, w, 0, w, r, true);
    // Column x of the intermediate holds row y's horizontal blur at offset x * h + y.
    for (int x = 0; x < w; x++) ASSERT_EQ(mid[x * h + y], hb[x] & 0xFF);
  }
  for (int x = 0; x < w; x++) {
    std::vector<uint32_t> colv(mid.begin() + x * h, mid.begin() + (x + 1) * h);
    std::vector<uint32_t> vb = BlurRef(colv, 0, h, 0, h, 0, h, r, true);
    for (int y = 0; y < h; y++) ASSERT_EQ(out[y * w + x], vb[y] & 0xFF);
  }
}

TEST(FilterLoops, MaskTintFilterSplitsRowsByTheMasksValidArea) {
  // 6 x 4 destination; the mask's valid area covers columns 2..3 and rows
  // 1..2 of the destination.
  Random rnd(15);
  std::vector<uint32_t> src(6 * 4), dst(6 * 4, 0x11111111u);
  // The sources are forced opaque so the plain native filter reproduces them exactly.
  for (auto& v : src) v = rnd.Pixel() | 0xFF000000u;
  std::vector<uint8_t> mask(10 * 10, 255);
  VnSurfaceMemory dm = Mem(dst.data(), 4, 24), sm = Mem(src.data(), 4, 24), mm = Mem(mask.data(), 1, 10);
  VnGradientRow tint = Row(0, 0, 0, 0);
  // Mask position (3, 4): destination (2, 1) is mask (5, 5).
  for (int outside = 0; outside < 2; outside++) {
    std::fill(dst.begin(), dst.end(), 0x11111111u);
    // With outside set, the mask is inverted inside its valid area, so a 255 mask gives weight 0
    // and stores 0, while pixels outside the area go through the plain native filter and receive
    // the source.
    VnEmulateMaskTintFilter(&dm, &sm, &mm, 0, 0, 6, 4, 0, 0, 3, 4, 5, 5, 7, 7, outside, &tint, 0, 255, 0,
                            VnFilterNativeMask, VnFilterNative);
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 6; x++) {
        // Destination columns 2 and 3 and rows 1 and 2 lie inside the mask's valid area.
        bool inMask = x >= 2 && x < 4 && y >= 1 && y < 3;
        uint32_t expect;
        if (inMask)
          expect = outside ? 0u : src[y * 6 + x];  // inverted: 255 - 255 = 0 -> writes 0
        else
          expect = outside ? src[y * 6 + x] : 0x11111111u;
        EXPECT_EQ(dst[y * 6 + x], expect) << outside << " " << x << "," << y;
      }
  }
}
