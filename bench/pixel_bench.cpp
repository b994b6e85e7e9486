// Pixel-layer benchmarks: each operation of the RGB565 driver on a 480 x 272
// area beside its closest counterpart (memset/memcpy or pixman) in the same
// run, then a table of ns per pixel and the ratio ours / theirs.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "vnemul.h"
#include "vnpixdrv.h"

namespace {

constexpr int kW = 480;
constexpr int kH = 272;
constexpr double kPixels = double(kW) * kH;

// Test pictures, premultiplied.
struct Pictures {
  std::vector<uint16_t> fb, fb2, rgb;
  std::vector<uint32_t> argb;   // premultiplied, mixed alpha
  std::vector<uint8_t> glyphs;  // coverage of a run of text
  std::vector<uint32_t> small;  // 320 x 182 source of the scaled warp
  Pictures() : fb(kW * kH), fb2(kW * kH), rgb(kW * kH), argb(kW * kH), glyphs(kW * kH), small(320 * 182) {
    std::mt19937 g(42);
    for (auto& v : fb) v = static_cast<uint16_t>(g());
    for (auto& v : rgb) v = static_cast<uint16_t>(g());
    auto pixel = [&](int x, int y) {
      // Opaque inside a disc, a soft ring, transparent outside.
      double d = std::hypot(x - kW / 2.0, y - kH / 2.0) / (kH / 2.0);
      uint32_t a = d < 0.7 ? 255 : d < 1.0 ? static_cast<uint32_t>(255 * (1.0 - d) / 0.3) : 0;
      uint32_t r = (x * 255 / kW) * a / 255, gg = (y * 255 / kH) * a / 255, b = (g() & 0xFF) * a / 255;
      return a << 24 | r << 16 | gg << 8 | b;
    };
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++) argb[y * kW + x] = pixel(x, y);
    for (int y = 0; y < 182; y++)
      for (int x = 0; x < 320; x++) small[y * 320 + x] = pixel(x * 3 / 2, y * 3 / 2);
    // Glyph-like coverage: strokes of full coverage with anti-aliased edges.
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++) {
        int cx = x % 12, cy = y % 20;
        bool stroke = (cx >= 2 && cx <= 4) || (cy >= 8 && cy <= 10 && cx < 9);
        bool edge = cx == 1 || cx == 5 || ((cy == 7 || cy == 11) && cx < 9);
        glyphs[y * kW + x] = stroke ? 255 : edge ? static_cast<uint8_t>(g() % 255) : 0;
      }
  }
};

Pictures& P() {
  static Pictures p;
  return p;
}

VnSurfaceMemory Memory(void* aPixels, int32_t aSize, int32_t aWidth) {
  VnSurfaceMemory m{};
  m.Pixel1 = aPixels;
  m.Pitch1X = aSize;
  m.Pitch1Y = aSize * aWidth;
  return m;
}

VnGradient Colour(uint32_t aPacked) {
  VnGradient g;
  VnInitSingleColorGradient(aPacked, &g);
  return g;
}

pixman_image_t* Bits(pixman_format_code_t aFormat, int aW, int aH, void* aPixels, int aBytesPerPixel) {
  return pixman_image_create_bits(aFormat, aW, aH, static_cast<uint32_t*>(aPixels), aW * aBytesPerPixel);
}

// Composites the whole screen once per iteration, then releases the images
// (the mask may be null).
void PixmanComposite(benchmark::State& s, pixman_op_t aOp, pixman_image_t* aSrc, pixman_image_t* aMask,
                     pixman_image_t* aDst) {
  for (auto _ : s) {
    pixman_image_composite32(aOp, aSrc, aMask, aDst, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(aSrc);
  if (aMask) pixman_image_unref(aMask);
  pixman_image_unref(aDst);
}


// --- 1: opaque solid fill -------------------------------------------------------
void OursFill(benchmark::State& s) {
  VnSurfaceMemory m = Memory(P().fb.data(), 2, kW);
  VnGradient g = Colour(0xFF4080C0u);
  for (auto _ : s) {
    VnEmulateFill(&m, 0, 0, kW, kH, &g, 0, 0, VnScreenFillRowSolid);
    benchmark::ClobberMemory();
  }
}
void MemsetFill(benchmark::State& s) {
  for (auto _ : s) {
    memset(P().fb.data(), 0x5A, P().fb.size() * 2);
    benchmark::ClobberMemory();
  }
}
void PixmanFill(benchmark::State& s) {
  for (auto _ : s) {
    pixman_fill(reinterpret_cast<uint32_t*>(P().fb.data()), kW * 2 / 4, 16, 0, 0, kW, kH, 0x861Fu);
    benchmark::ClobberMemory();
  }
}

// --- 2: solid fill with alpha 128 ----------------------------------------------
void OursFillBlend(benchmark::State& s) {
  VnSurfaceMemory m = Memory(P().fb.data(), 2, kW);
  VnGradient g = Colour(VnPackColor(200, 100, 50, 128));
  for (auto _ : s) {
    VnEmulateFill(&m, 0, 0, kW, kH, &g, 0, 0, VnScreenFillRowSolidBlend);
    benchmark::ClobberMemory();
  }
}
void PixmanFillBlend(benchmark::State& s) {
  pixman_color_t c = {static_cast<uint16_t>(100 << 8), static_cast<uint16_t>(50 << 8),
                      static_cast<uint16_t>(25 << 8), static_cast<uint16_t>(128 << 8)};
  pixman_image_t* src = pixman_image_create_solid_fill(&c);
  pixman_image_t* dst = Bits(PIXMAN_r5g6b5, kW, kH, P().fb.data(), 2);
  PixmanComposite(s, PIXMAN_OP_OVER, src, nullptr, dst);
}

// --- 3: premultiplied ARGB over RGB565 -----------------------------------------
void OursCopyBlend(benchmark::State& s) {
  VnSurfaceMemory d = Memory(P().fb.data(), 2, kW), src = Memory(P().argb.data(), 4, kW);
  VnGradient g = Colour(0xFF000000u);
  for (auto _ : s) {
    VnEmulateCopy(&d, &src, 0, 0, kW, kH, 0, 0, &g, 0, 0, VnScreenCopyNativeRowBlend);
    benchmark::ClobberMemory();
  }
}
void PixmanCopyBlend(benchmark::State& s) {
  pixman_image_t* src = Bits(PIXMAN_a8r8g8b8, kW, kH, P().argb.data(), 4);
  pixman_image_t* dst = Bits(PIXMAN_r5g6b5, kW, kH, P().fb.data(), 2);
  PixmanComposite(s, PIXMAN_OP_OVER, src, nullptr, dst);
}

// --- 4: opaque RGB565 copy ------------------------------------------------------
void OursCopy(benchmark::State& s) {
  VnSurfaceMemory d = Memory(P().fb.data(), 2, kW), src = Memory(P().rgb.data(), 2, kW);
  VnGradient g = Colour(0xFF000000u);
  for (auto _ : s) {
    VnEmulateCopy(&d, &src, 0, 0, kW, kH, 0, 0, &g, 0, 0, VnScreenCopyRGB565Row);
    benchmark::ClobberMemory();
  }
}
void MemcpyCopy(benchmark::State& s) {
  for (auto _ : s) {
    memcpy(P().fb.data(), P().rgb.data(), P().fb.size() * 2);
    benchmark::ClobberMemory();
  }
}
void PixmanCopy(benchmark::State& s) {
  pixman_image_t* src = Bits(PIXMAN_r5g6b5, kW, kH, P().rgb.data(), 2);
  pixman_image_t* dst = Bits(PIXMAN_r5g6b5, kW, kH, P().fb.data(), 2);
  PixmanComposite(s, PIXMAN_OP_SRC, src, nullptr, dst);
}

// --- 5: Alpha8 glyph run in a solid colour ---------------------------------------
void OursGlyphs(benchmark::State& s) {
  VnSurfaceMemory d = Memory(P().fb.data(), 2, kW), src = Memory(P().glyphs.data(), 1, kW);
  VnGradient g = Colour(VnPackColor(255, 255, 255, 255));
  for (auto _ : s) {
    VnEmulateCopy(&d, &src, 0, 0, kW, kH, 0, 0, &g, 0, 0, VnScreenCopyAlpha8RowSolidBlend);
    benchmark::ClobberMemory();
  }
}
void PixmanGlyphs(benchmark::State& s) {
  pixman_color_t c = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  pixman_image_t* src = pixman_image_create_solid_fill(&c);
  pixman_image_t* mask = Bits(PIXMAN_a8, kW, kH, P().glyphs.data(), 1);
  pixman_image_t* dst = Bits(PIXMAN_r5g6b5, kW, kH, P().fb.data(), 2);
  PixmanComposite(s, PIXMAN_OP_OVER, src, mask, dst);
}

// --- 6: bilinear warp at scale 1.5 ------------------------------------------------
void OursWarp(benchmark::State& s) {
  VnSurfaceMemory d = Memory(P().fb.data(), 2, kW), src = Memory(P().small.data(), 4, 320);
  VnGradient g = Colour(0xFF000000u);
  for (auto _ : s) {
    VnEmulateWarp(&d, &src, 0, 0, 0x10000, 480 * 8, 0, 0x10000, 480 * 8, 273 * 8, 0x10000, 0, 273 * 8,
                  0x10000, 0, 0, 320, 182, 0, 0, kW, kH, &g, VnScreenWarpNativeRowFilterBlend);
    benchmark::ClobberMemory();
  }
}
void PixmanWarp(benchmark::State& s) {
  pixman_image_t* src = Bits(PIXMAN_a8r8g8b8, 320, 182, P().small.data(), 4);
  pixman_image_t* dst = Bits(PIXMAN_r5g6b5, kW, kH, P().fb.data(), 2);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(1 / 1.5), pixman_double_to_fixed(1 / 1.5));
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  PixmanComposite(s, PIXMAN_OP_OVER, src, nullptr, dst);
}

// --- 7: native box blur, radius 8 (box radius 7, two passes) ----------------------
void OursBlur(benchmark::State& s) {
  static std::vector<uint32_t> mid(kW * kH), out(kW * kH);
  VnSurfaceMemory src = Memory(P().argb.data(), 4, kW), m = Memory(mid.data(), 4, kH),
                  d = Memory(out.data(), 4, kW);
  int r = (8 * 7) >> 3;
  for (auto _ : s) {
    VnEmulateBlurFilter(&m, &src, 0, 0, 0, 0, kH, kW, 0, kW, 0, 0, r, 255, 0, VnFilterNativeBlur);
    VnEmulateBlurFilter(&d, &m, 0, 0, 0, 0, kW, kH, 0, kH, 0, 0, r, 255, 0, VnFilterNativeBlur);
    benchmark::ClobberMemory();
  }
}

struct Pair {
  const char* title;
  const char* ours;
  const char* theirs;  // null: absolute figure
};

const Pair kTable[] = {
    {"1 opaque fill RGB565 vs memset", "fill/ours", "fill/memset"},
    {"1 opaque fill RGB565 vs pixman_fill 16 bpp", "fill/ours", "fill/pixman"},
    {"2 solid alpha 128 over RGB565 vs pixman OVER n->0565", "fill_blend/ours", "fill_blend/pixman"},
    {"3 ARGB (premultiplied) over RGB565 vs pixman OVER 8888->0565", "copy_blend/ours", "copy_blend/pixman"},
    {"4 opaque copy RGB565 vs memcpy", "copy/ours", "copy/memcpy"},
    {"4 opaque copy RGB565 vs pixman SRC 0565->0565", "copy/ours", "copy/pixman"},
    {"5 Alpha8 glyphs, solid colour vs pixman OVER n x a8->0565", "glyphs/ours", "glyphs/pixman"},
    {"6 bilinear warp x1.5 ARGB over RGB565 vs pixman bilinear OVER", "warp/ours", "warp/pixman"},
    {"7 native box blur radius 8 (two passes)", "blur/ours", nullptr},
};

}  // namespace

int main(int argc, char** argv) {
  P();
  benchmark::RegisterBenchmark("fill/ours", OursFill);
  benchmark::RegisterBenchmark("fill/memset", MemsetFill);
  benchmark::RegisterBenchmark("fill/pixman", PixmanFill);
  benchmark::RegisterBenchmark("fill_blend/ours", OursFillBlend);
  benchmark::RegisterBenchmark("fill_blend/pixman", PixmanFillBlend);
  benchmark::RegisterBenchmark("copy_blend/ours", OursCopyBlend);
  benchmark::RegisterBenchmark("copy_blend/pixman", PixmanCopyBlend);
  benchmark::RegisterBenchmark("copy/ours", OursCopy);
  benchmark::RegisterBenchmark("copy/memcpy", MemcpyCopy);
  benchmark::RegisterBenchmark("copy/pixman", PixmanCopy);
  benchmark::RegisterBenchmark("glyphs/ours", OursGlyphs);
  benchmark::RegisterBenchmark("glyphs/pixman", PixmanGlyphs);
  benchmark::RegisterBenchmark("warp/ours", OursWarp);
  benchmark::RegisterBenchmark("warp/pixman", PixmanWarp);
  benchmark::RegisterBenchmark("blur/ours", OursBlur);
  benchmark::Initialize(&argc, argv);
  vnbench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nPixel layer, 480 x 272 areas (ns per pixel)\n");
  std::printf("%-64s %9s %9s %8s\n", "case", "ours", "theirs", "ratio");
  for (const Pair& p : kTable) {
    auto o = reporter.ns.find(p.ours);
    if (o == reporter.ns.end()) continue;
    double ours = o->second / kPixels;
    if (!p.theirs) {
      std::printf("%-64s %9.3f %9s %8s\n", p.title, ours, "-", "-");
      continue;
    }
    auto t = reporter.ns.find(p.theirs);
    if (t == reporter.ns.end()) continue;
    double theirs = t->second / kPixels;
    std::printf("%-64s %9.3f %9.3f %8.2f\n", p.title, ours, theirs, ours / theirs);
  }
  benchmark::Shutdown();
  return 0;
}
