// The warp emulation: identity and scaled warps, affine against perspective,
// wide against narrow arithmetic, and reads that never leave the source.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pixref.h"
#include "vnemul.h"
#include "vnemul_internal.h"

using namespace pixref;

namespace {

// An image in a buffer of exactly its size, so that any read outside it is
// caught by AddressSanitizer.
template <class T>
struct Img {
  int w, h;
  std::vector<T> px;
  Img(int aW, int aH) : w(aW), h(aH), px(static_cast<size_t>(aW) * aH) {}
  T& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  VnSurfaceMemory mem(uint32_t* clut = nullptr) {
    return Mem(px.data(), static_cast<int32_t>(sizeof(T)), w * static_cast<int32_t>(sizeof(T)), clut);
  }
};

VnGradient Opaque() {
  VnGradient g;
  VnInitSingleColorGradient(0xFF000000u, &g);
  return g;
}

// Corners in 1/8 pixel of the axis-aligned rectangle (x, y, w, h) in pixels.
void Rect8(int32_t c[12], double x, double y, double w, double h, int32_t z = 0x10000) {
  double xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
  for (int k = 0; k < 4; k++) {
    c[3 * k] = static_cast<int32_t>(std::floor(xs[k] * 8 + 0.5));
    c[3 * k + 1] = static_cast<int32_t>(std::floor(ys[k] * 8 + 0.5));
    c[3 * k + 2] = z;
  }
}

void Warp(VnSurfaceMemory* d, VnSurfaceMemory* s, const int32_t c[12], int sx, int sy, int sw, int sh,
          int cx1, int cy1, int cx2, int cy2, const VnGradient* g, VnWarpRowProc w, int wide = 0,
          int persp = 0) {
  vnemul::EmulateWarp(d, s, c, sx, sy, sw, sh, cx1, cy1, cx2, cy2, g, w, wide, persp);
}

}  // namespace

TEST(EmulateWarp, IdentityWarpEqualsCopy) {
  Random rnd(1);
  Img<uint32_t> src(13, 9);
  for (auto& v : src.px) v = rnd.Pixel();
  VnGradient g = Opaque();
  for (VnWarpRowProc worker : {VnWarpNativeRow, VnWarpNativeRowFilter}) {
    for (int persp = 0; persp < 2; persp++) {
      Img<uint32_t> dst(20, 15), ref(20, 15);
      VnSurfaceMemory dm = dst.mem(), sm = src.mem(), rm = ref.mem();
      int32_t c[12];
      Rect8(c, 4, 3, 9, 7);
      // The source area (2, 1, 9, 7) of the 13 x 9 source, at (4, 3).
      Warp(&dm, &sm, c, 2, 1, 9, 7, 0, 0, 20, 15, &g, worker, 0, persp);
      VnEmulateCopy(&rm, &sm, 4, 3, 9, 7, 2, 1, &g, 0, 0, VnCopyNativeRow);
      EXPECT_EQ(dst.px, ref.px) << persp;
      EXPECT_EQ(dm.Pixel1, dst.px.data());
      EXPECT_EQ(sm.Pixel1, src.px.data());
    }
  }
  // The whole source, from the edge of its memory.
  Img<uint32_t> dst(13, 9), ref(13, 9);
  VnSurfaceMemory dm = dst.mem(), sm = src.mem(), rm = ref.mem();
  int32_t c[12];
  Rect8(c, 0, 0, 13, 9);
  Warp(&dm, &sm, c, 0, 0, 13, 9, 0, 0, 13, 9, &g, VnWarpNativeRowFilter);
  VnEmulateCopy(&rm, &sm, 0, 0, 13, 9, 0, 0, &g, 0, 0, VnCopyNativeRow);
  EXPECT_EQ(dst.px, ref.px);
}

TEST(EmulateWarp, ScaledAndRotatedSourcesAtTheEdgeOfTheirMemoryStayInside) {
  // Every source format and sampler, sources filling their whole buffers.
  Random rnd(2);
  Img<uint32_t> n(7, 5);
  Img<uint16_t> p(7, 5);
  Img<uint8_t> b(7, 5);
  uint32_t clut[256];
  for (auto& v : n.px) v = rnd.Pixel();
  for (auto& v : p.px) v = rnd.P565();
  for (auto& v : b.px) v = rnd.Coverage();
  for (auto& v : clut) v = rnd.Pixel();
  VnGradient g;
  VnInitColorGradient(7, 5, 0x80FF0000u, 0xFF00FF00u, 0x400000FFu, 0xFFFFFFFFu, &g);
  struct {
    VnWarpRowProc w;
    int kind;
  } workers[] = {{VnWarpNativeRowFilterGradientBlend, 0}, {VnScreenWarpNativeRowFilter, 0},
                 {VnWarpIndex8RowFilterBlend, 1},         {VnScreenWarpIndex8Row, 1},
                 {VnWarpAlpha8RowFilterGradient, 2},      {VnScreenWarpAlpha8RowFilterGradientBlend, 2},
                 {VnWarpRGB565RowFilterGradientBlend, 3}, {VnScreenWarpRGB565RowFilter, 3}};
  const bool screens[] = {false, true, false, true, false, true, false, true};
  for (int i = 0; i < 8; i++) {
    VnSurfaceMemory sm = workers[i].kind == 0   ? n.mem()
                         : workers[i].kind == 1 ? b.mem(clut)
                         : workers[i].kind == 2 ? b.mem()
                                                : p.mem();
    for (double angle : {0.0, 0.3, 1.2, 2.9, 4.0}) {
      for (int persp = 0; persp < 2; persp++) {
        Img<uint32_t> dn(40, 40);
        Img<uint16_t> ds(40, 40);
        VnSurfaceMemory dm = screens[i] ? ds.mem() : dn.mem();
        // The source scaled by 3.3 and turned about the centre of the image.
        double cx = 20, cy = 20, sx[4] = {-3.5, 3.5, 3.5, -3.5}, sy[4] = {-2.5, -2.5, 2.5, 2.5};
        int32_t c[12];
        for (int k = 0; k < 4; k++) {
          double x = sx[k] * 3.3, y = sy[k] * 3.3;
          c[3 * k] = static_cast<int32_t>((cx + x * std::cos(angle) - y * std::sin(angle)) * 8 + 0.5);
          c[3 * k + 1] = static_cast<int32_t>((cy + x * std::sin(angle) + y * std::cos(angle)) * 8 + 0.5);
          c[3 * k + 2] = persp ? (k < 2 ? 0x10000 : 0x18000) : 0x10000;
        }
        Warp(&dm, &sm, c, 0, 0, 7, 5, 0, 0, 40, 40, &g, workers[i].w);
      }
    }
  }
}

TEST(EmulateWarp, EqualWeightPerspectiveEqualsAffine) {
  Random rnd(3);
  Img<uint32_t> src(16, 12);
  for (auto& v : src.px) v = rnd.Pixel();
  VnGradient g = Opaque();
  int32_t c[12] = {3 * 8 + 1, 2 * 8 + 5, 0x10000, 40 * 8 + 3, 6 * 8, 0x10000,
                   35 * 8, 30 * 8 + 7, 0x10000, 5 * 8, 26 * 8, 0x10000};
  for (VnWarpRowProc w : {VnWarpNativeRow, VnWarpNativeRowFilter}) {
    Img<uint32_t> a(48, 36), p(48, 36);
    VnSurfaceMemory am = a.mem(), pm = p.mem(), sm = src.mem();
    Warp(&am, &sm, c, 0, 0, 16, 12, 0, 0, 48, 36, &g, w, 0, 0);
    Warp(&pm, &sm, c, 0, 0, 16, 12, 0, 0, 48, 36, &g, w, 0, 1);
    // The perspective loop drops pixels whose source row lies in the last
    // 7/16 of the source's bottom row; all others agree.
    int differ = 0, drawn = 0, dropped = 0;
    for (size_t i = 0; i < a.px.size(); i++) {
      drawn += a.px[i] != 0;
      if (p.px[i] == 0 && a.px[i] != 0)
        dropped++;
      else
        differ += a.px[i] != p.px[i];
    }
    EXPECT_GT(drawn, 500);
    EXPECT_LE(dropped, 40);
    EXPECT_LE(differ, 2) << "pixels that differ by sample rounding";
  }
  // Weights that are all equal but not 1 describe the same mapping.
  int32_t c2[12];
  for (int i = 0; i < 12; i++) c2[i] = (i % 3 == 2) ? 0x30000 : c[i];
  Img<uint32_t> a(48, 36), b(48, 36);
  VnSurfaceMemory am = a.mem(), bm = b.mem(), sm = src.mem();
  VnEmulateWarp(&am, &sm, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], 0, 0,
                16, 12, 0, 0, 48, 36, &g, VnWarpNativeRow);
  VnEmulateWarp(&bm, &sm, c2[0], c2[1], c2[2], c2[3], c2[4], c2[5], c2[6], c2[7], c2[8], c2[9], c2[10],
                c2[11], 0, 0, 16, 12, 0, 0, 48, 36, &g, VnWarpNativeRow);
  EXPECT_EQ(a.px, b.px);
}

TEST(EmulateWarp, WideAndNarrowArithmeticAgree) {
  Random rnd(4);
  Img<uint32_t> src(16, 12);
  for (auto& v : src.px) v = rnd.Pixel();
  VnGradient g = Opaque();
  int32_t c[12] = {3 * 8 + 1, 2 * 8 + 5, 0x10000, 40 * 8 + 3, 6 * 8, 0x10000,
                   35 * 8, 30 * 8 + 7, 0x10000, 5 * 8, 26 * 8, 0x10000};
  for (int persp = 0; persp < 2; persp++) {
    if (persp) c[8] = c[11] = 0x14000;
    Img<uint32_t> a(48, 36), b(48, 36);
    VnSurfaceMemory am = a.mem(), bm = b.mem(), sm = src.mem();
    Warp(&am, &sm, c, 0, 0, 16, 12, 0, 0, 48, 36, &g, VnWarpNativeRowFilter, 0);
    Warp(&bm, &sm, c, 0, 0, 16, 12, 0, 0, 48, 36, &g, VnWarpNativeRowFilter, 1);
    int differ = 0;
    for (size_t i = 0; i < a.px.size(); i++) differ += a.px[i] != b.px[i];
    EXPECT_LE(differ, 10) << persp;
  }
}

TEST(EmulateWarp, FarCornerSwitchesToWideArithmeticWithTheSamePixels) {
  // A row of 1000 source pixels scaled by 5: the far corner lies at 40000/8
  // pixels. The first 60 source columns scaled the same way, with corners
  // inside the narrow range, give the same visible pixels.
  Random rnd(5);
  Img<uint32_t> src(1000, 4);
  for (auto& v : src.px) v = rnd.Pixel() | 0xFF000000u;
  VnGradient g = Opaque();
  int32_t wide[12], narrow[12];
  Rect8(wide, 0, 0, 5000, 4);
  Rect8(narrow, 0, 0, 300, 4);
  Img<uint32_t> a(250, 4), b(250, 4);
  VnSurfaceMemory am = a.mem(), bm = b.mem(), sm = src.mem();
  Warp(&am, &sm, wide, 0, 0, 1000, 4, 0, 0, 250, 4, &g, VnWarpNativeRow);
  Warp(&bm, &sm, narrow, 0, 0, 60, 4, 0, 0, 250, 4, &g, VnWarpNativeRow);
  int differ = 0;
  for (size_t i = 0; i < a.px.size(); i++) differ += a.px[i] != b.px[i];
  EXPECT_LE(differ, 8);
  for (int x = 0; x < 250; x++) EXPECT_NE(a.at(x, 2), 0u);
}

TEST(EmulateWarp, RowsAndColumnsFollowThePixelCentres) {
  // A quad from (1.5, 0.5) to (4.5, 3.5): centres at 2.5 .. 3.5 and
  // 0.5 .. 2.5 are inside (the far edge excluded).
  Img<uint32_t> src(2, 2);
  for (auto& v : src.px) v = 0xFFFFFFFFu;
  VnGradient g = Opaque();
  int32_t c[12];
  Rect8(c, 1.5, 0.5, 3, 3);
  Img<uint32_t> d(6, 5);
  VnSurfaceMemory dm = d.mem(), sm = src.mem();
  Warp(&dm, &sm, c, 0, 0, 2, 2, 0, 0, 6, 5, &g, VnWarpNativeRow);
  for (int y = 0; y < 5; y++)
    for (int x = 0; x < 6; x++) {
      bool inside = x >= 2 && x <= 4 && y >= 1 && y <= 3;
      // Centre x + 0.5 in [1.5, 4.5) and y + 0.5 in [0.5, 3.5).
      inside = (x + 0.5 >= 1.5 && x + 0.5 < 4.5) && (y + 0.5 >= 0.5 && y + 0.5 < 3.5);
      EXPECT_EQ(d.at(x, y), inside ? 0xFFFFFFFFu : 0u) << x << "," << y;
    }
}
