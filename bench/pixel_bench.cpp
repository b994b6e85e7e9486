// Pixel-layer benchmarks: each operation of the RGB565 driver on a 480 x 272
// area beside its closest counterpart (memset/memcpy or pixman) in the same
// run, then a table of ns per pixel, the ratio ours / theirs and the kind of
// data. The data looks like a user interface: icons with soft per-pixel
// alpha, anti-aliased coverage through every value, rows and rectangles the
// size of widgets, flat and varied backgrounds. Each figure is the median of
// several repetitions (see vnbench::TableArguments) of processor time, so
// that the ratios hold on a busy machine.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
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

// A field of 8 x 4 soft icons (60 x 68 tiles): alpha falls from 255 at the
// centre of each icon to 0 over most of its radius, so alpha and coverage go
// through every value; a little opaque core and transparent corners.
uint32_t SoftAlpha(int aX, int aY) {
  double dx = (aX % 60) - 29.5, dy = (aY % 68) - 33.5;
  double d = std::hypot(dx, dy) / 30.0;
  return d < 0.15 ? 255 : d < 1.0 ? static_cast<uint32_t>(255 * (1.0 - d) / 0.85 + 0.5) : 0;
}

// Test pictures, premultiplied.
struct Pictures {
  std::vector<uint16_t> fb, fb2, rgb, flat;
  std::vector<uint32_t> argb;   // premultiplied, mostly 0/255 alpha (a disc with a soft ring)
  std::vector<uint32_t> soft;   // premultiplied, soft icons (alpha through every value)
  std::vector<uint8_t> glyphs;  // coverage of a run of text
  std::vector<uint8_t> cover;   // continuous coverage (the alpha of the soft icons)
  std::vector<uint32_t> small;  // 320 x 182 source of the scaled warp
  Pictures()
      : fb(kW * kH), fb2(kW * kH), rgb(kW * kH), flat(kW * kH, 0x8C51), argb(kW * kH), soft(kW * kH),
        glyphs(kW * kH), cover(kW * kH), small(320 * 182) {
    std::mt19937 g(42);
    for (auto& v : fb) v = static_cast<uint16_t>(g());
    for (auto& v : rgb) v = static_cast<uint16_t>(g());
    fb2 = fb;
    auto pixel = [&](int x, int y) {
      // Opaque inside a disc, a soft ring, transparent outside.
      double d = std::hypot(x - kW / 2.0, y - kH / 2.0) / (kH / 2.0);
      uint32_t a = d < 0.7 ? 255 : d < 1.0 ? static_cast<uint32_t>(255 * (1.0 - d) / 0.3) : 0;
      uint32_t r = (x * 255 / kW) * a / 255, gg = (y * 255 / kH) * a / 255, b = (g() & 0xFF) * a / 255;
      return a << 24 | r << 16 | gg << 8 | b;
    };
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++) {
        argb[y * kW + x] = pixel(x, y);
        uint32_t a = SoftAlpha(x, y);
        uint32_t r = (x * 255 / kW) * a / 255, gg = (y * 255 / kH) * a / 255, b = (g() & 0xFF) * a / 255;
        soft[y * kW + x] = a << 24 | r << 16 | gg << 8 | b;
        cover[y * kW + x] = static_cast<uint8_t>(a);
      }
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

// "a% 0, b% 255, c% between" of an alpha or coverage picture.
template <typename T, typename F>
std::string AlphaKind(const std::vector<T>& aPixels, F aAlpha) {
  double zero = 0, full = 0;
  for (const T& v : aPixels) {
    uint32_t a = aAlpha(v);
    zero += a == 0;
    full += a == 255;
  }
  double n = static_cast<double>(aPixels.size());
  char text[64];
  std::snprintf(text, sizeof text, "%.0f%% 0, %.0f%% 255, %.0f%% between", 100 * zero / n, 100 * full / n,
                100 * (n - zero - full) / n);
  return text;
}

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
    VnEmulateFill(&m, 0, 0, kW, kH, &g, 0, 0, VnScreenFillRowSolid, VnScreenFillAreaSolid);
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

// --- 8: the same blends on data that looks like a user interface ---------------
// Soft icons (alpha through every value) over RGB565.
void OursCopyBlendSoft(benchmark::State& s) {
  VnSurfaceMemory d = Memory(P().fb.data(), 2, kW), src = Memory(P().soft.data(), 4, kW);
  VnGradient g = Colour(0xFF000000u);
  for (auto _ : s) {
    VnEmulateCopy(&d, &src, 0, 0, kW, kH, 0, 0, &g, 0, 0, VnScreenCopyNativeRowBlend);
    benchmark::ClobberMemory();
  }
}
void PixmanCopyBlendSoft(benchmark::State& s) {
  pixman_image_t* src = Bits(PIXMAN_a8r8g8b8, kW, kH, P().soft.data(), 4);
  pixman_image_t* dst = Bits(PIXMAN_r5g6b5, kW, kH, P().fb.data(), 2);
  PixmanComposite(s, PIXMAN_OP_OVER, src, nullptr, dst);
}

// Continuous Alpha8 coverage in a solid colour.
void OursCoverage(benchmark::State& s) {
  VnSurfaceMemory d = Memory(P().fb.data(), 2, kW), src = Memory(P().cover.data(), 1, kW);
  VnGradient g = Colour(VnPackColor(30, 120, 220, 255));
  for (auto _ : s) {
    VnEmulateCopy(&d, &src, 0, 0, kW, kH, 0, 0, &g, 0, 0, VnScreenCopyAlpha8RowSolidBlend);
    benchmark::ClobberMemory();
  }
}
void PixmanCoverage(benchmark::State& s) {
  pixman_color_t c = {static_cast<uint16_t>(30 << 8), static_cast<uint16_t>(120 << 8),
                      static_cast<uint16_t>(220 << 8), 0xFFFF};
  pixman_image_t* src = pixman_image_create_solid_fill(&c);
  pixman_image_t* mask = Bits(PIXMAN_a8, kW, kH, P().cover.data(), 1);
  pixman_image_t* dst = Bits(PIXMAN_r5g6b5, kW, kH, P().fb.data(), 2);
  PixmanComposite(s, PIXMAN_OP_OVER, src, mask, dst);
}

// A solid colour at opacity 128 over a flat background (it stays flat) and
// over a varied one (restored before each pass; the restore alone is timed
// too and taken off both).
void OursBlendOver(benchmark::State& s, std::vector<uint16_t>& aDst, bool aRestore) {
  VnSurfaceMemory m = Memory(aDst.data(), 2, kW);
  VnGradient g = Colour(VnPackColor(200, 100, 50, 128));
  for (auto _ : s) {
    if (aRestore) std::memcpy(aDst.data(), P().fb2.data(), aDst.size() * 2);
    VnEmulateFill(&m, 0, 0, kW, kH, &g, 0, 0, VnScreenFillRowSolidBlend);
    benchmark::ClobberMemory();
  }
}
void PixmanBlendOver(benchmark::State& s, std::vector<uint16_t>& aDst, bool aRestore) {
  pixman_color_t c = {static_cast<uint16_t>(100 << 8), static_cast<uint16_t>(50 << 8),
                      static_cast<uint16_t>(25 << 8), static_cast<uint16_t>(128 << 8)};
  pixman_image_t* src = pixman_image_create_solid_fill(&c);
  pixman_image_t* dst = Bits(PIXMAN_r5g6b5, kW, kH, aDst.data(), 2);
  for (auto _ : s) {
    if (aRestore) std::memcpy(aDst.data(), P().fb2.data(), aDst.size() * 2);
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
void Restore(benchmark::State& s) {
  for (auto _ : s) {
    std::memcpy(P().fb.data(), P().fb2.data(), P().fb.size() * 2);
    benchmark::ClobberMemory();
  }
}

// Opaque solid fill, one call per row of the screen.
void OursFillRows(benchmark::State& s) {
  VnSurfaceMemory m = Memory(P().fb.data(), 2, kW);
  VnGradient g = Colour(0xFF4080C0u);
  for (auto _ : s) {
    for (int y = 0; y < kH; y++)
      VnEmulateFill(&m, 0, y, kW, 1, &g, 0, 0, VnScreenFillRowSolid, VnScreenFillAreaSolid);
    benchmark::ClobberMemory();
  }
}
void PixmanFillRows(benchmark::State& s) {
  for (auto _ : s) {
    for (int y = 0; y < kH; y++)
      pixman_fill(reinterpret_cast<uint32_t*>(P().fb.data()), kW * 2 / 4, 16, 0, y, kW, 1, 0x861Fu);
    benchmark::ClobberMemory();
  }
}

// Opaque solid fill of 100 widgets of 120 x 40, one call each, with the
// row and area workers the engine's fill task passes.
constexpr int kWidgets = 100, kWidgetW = 120, kWidgetH = 40;
int WidgetX(int aI) { return (aI * 37) % (kW - kWidgetW); }
int WidgetY(int aI) { return (aI * 23) % (kH - kWidgetH); }
void OursFillWidgets(benchmark::State& s) {
  VnSurfaceMemory m = Memory(P().fb.data(), 2, kW);
  VnGradient g = Colour(0xFF4080C0u);
  for (auto _ : s) {
    for (int i = 0; i < kWidgets; i++)
      VnEmulateFill(&m, WidgetX(i), WidgetY(i), kWidgetW, kWidgetH, &g, 0, 0, VnScreenFillRowSolid,
                    VnScreenFillAreaSolid);
    benchmark::ClobberMemory();
  }
}
void PixmanFillWidgets(benchmark::State& s) {
  for (auto _ : s) {
    for (int i = 0; i < kWidgets; i++)
      pixman_fill(reinterpret_cast<uint32_t*>(P().fb.data()), kW * 2 / 4, 16, WidgetX(i), WidgetY(i),
                  kWidgetW, kWidgetH, 0x861Fu);
    benchmark::ClobberMemory();
  }
}

// A faint Alpha8 frame interior over one colour, the waveform screen's
// panels: a 10 x 10 tile of coverage 20 in an opaque colour over a 290 x 222
// area of one colour (it stays one colour), tiled as the engine does, whose
// bitmap frames know the tile's rows are each of one value and all the same.
constexpr int kInteriorW = 290, kInteriorH = 222;
// The tile's rows 12 bytes apart (pixman's rows are whole words).
constexpr int kTilePitch = 12;
std::vector<uint8_t>& FaintTile() {
  static std::vector<uint8_t> tile(kTilePitch * 10, 20);
  return tile;
}
std::vector<uint16_t>& PanelBackground() {
  static std::vector<uint16_t> panel(kW * kH, 0x18E3);
  return panel;
}
void OursFaintInterior(benchmark::State& s) {
  VnSurfaceMemory d = Memory(PanelBackground().data(), 2, kW), src = Memory(FaintTile().data(), 1, kTilePitch);
  VnGradient g = Colour(VnPackColor(0xB2, 0xD3, 0x39, 255));
  for (auto _ : s) {
    VnEmulateTile(&d, &src, 10, 25, kInteriorW, kInteriorH, 0, 0, 10, 10, 0, 0, &g, 0, 0,
                  VnScreenCopyAlpha8RowSolidBlend, 1, 1);
    benchmark::ClobberMemory();
  }
}
void PixmanFaintInterior(benchmark::State& s) {
  pixman_color_t c = {0xB2B2, 0xD3D3, 0x3939, 0xFFFF};
  pixman_image_t* src = pixman_image_create_solid_fill(&c);
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, 10, 10, reinterpret_cast<uint32_t*>(FaintTile().data()),
                                                  kTilePitch);
  pixman_image_set_repeat(mask, PIXMAN_REPEAT_NORMAL);
  pixman_image_t* dst = Bits(PIXMAN_r5g6b5, kW, kH, PanelBackground().data(), 2);
  for (auto _ : s) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 10, 25, kInteriorW, kInteriorH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(mask);
  pixman_image_unref(dst);
}

struct Pair {
  const char* title;
  const char* ours;
  const char* theirs;     // null: absolute figure
  std::string kind;       // what the data is
  const char* overhead;   // timed apart and taken off both (null: none)
  double pixels;          // pixels per iteration
};

}  // namespace

int main(int argc, char** argv) {
  Pictures& p = P();
  const std::string soft = AlphaKind(p.soft, [](uint32_t v) { return v >> 24; });
  const std::string shapes = AlphaKind(p.argb, [](uint32_t v) { return v >> 24; });
  const std::string cover = AlphaKind(p.cover, [](uint8_t v) { return uint32_t{v}; });
  const std::string glyphs = AlphaKind(p.glyphs, [](uint8_t v) { return uint32_t{v}; });
  const double widgets = double(kWidgets) * kWidgetW * kWidgetH;
  const Pair table[] = {
      {"ARGB8888 premult. over RGB565, soft icons", "copy_blend_soft/ours", "copy_blend_soft/pixman",
       "alpha " + soft, nullptr, kPixels},
      {"ARGB8888 premult. over RGB565, shapes", "copy_blend/ours", "copy_blend/pixman", "alpha " + shapes,
       nullptr, kPixels},
      {"Alpha8 coverage, solid colour, continuous", "coverage/ours", "coverage/pixman", "coverage " + cover,
       nullptr, kPixels},
      {"Alpha8 coverage, solid colour, glyphs", "glyphs/ours", "glyphs/pixman", "coverage " + glyphs,
       nullptr, kPixels},
      {"solid fill, one call per 480-pixel row", "fill_rows/ours", "fill_rows/pixman", "272 rows", nullptr,
       kPixels},
      {"solid fill, whole screen vs pixman_fill", "fill/ours", "fill/pixman", "one area", nullptr, kPixels},
      {"solid fill, whole screen vs memset", "fill/ours", "fill/memset", "one area", nullptr, kPixels},
      {"solid opacity 128 over flat background", "blend_flat/ours", "blend_flat/pixman", "one colour",
       nullptr, kPixels},
      {"solid opacity 128 over varied background", "blend_varied/ours", "blend_varied/pixman",
       "random 565, restored", "restore/memcpy", kPixels},
      {"faint Alpha8 frame interior over one colour", "faint_interior/ours", "faint_interior/pixman",
       "10 x 10 tile of coverage 20, 290 x 222", nullptr, double(kInteriorW) * kInteriorH},
      {"solid fill of 100 widgets of 120 x 40", "fill_widgets/ours", "fill_widgets/pixman",
       "100 calls", nullptr, widgets},
      {"opaque copy RGB565 vs memcpy", "copy/ours", "copy/memcpy", "random 565", nullptr, kPixels},
      {"opaque copy RGB565 vs pixman SRC", "copy/ours", "copy/pixman", "random 565", nullptr, kPixels},
      {"bilinear warp x1.5 ARGB over RGB565", "warp/ours", "warp/pixman", "alpha " + shapes, nullptr,
       kPixels},
      {"native box blur radius 8 (two passes)", "blur/ours", nullptr, "alpha " + shapes, nullptr, kPixels},
  };
  benchmark::RegisterBenchmark("fill/ours", OursFill);
  benchmark::RegisterBenchmark("fill/memset", MemsetFill);
  benchmark::RegisterBenchmark("fill/pixman", PixmanFill);
  benchmark::RegisterBenchmark("fill_rows/ours", OursFillRows);
  benchmark::RegisterBenchmark("fill_rows/pixman", PixmanFillRows);
  benchmark::RegisterBenchmark("fill_widgets/ours", OursFillWidgets);
  benchmark::RegisterBenchmark("fill_widgets/pixman", PixmanFillWidgets);
  benchmark::RegisterBenchmark("blend_flat/ours", OursBlendOver, std::ref(p.flat), false);
  benchmark::RegisterBenchmark("blend_flat/pixman", PixmanBlendOver, std::ref(p.flat), false);
  benchmark::RegisterBenchmark("blend_varied/ours", OursBlendOver, std::ref(p.fb), true);
  benchmark::RegisterBenchmark("blend_varied/pixman", PixmanBlendOver, std::ref(p.fb), true);
  benchmark::RegisterBenchmark("restore/memcpy", Restore);
  benchmark::RegisterBenchmark("faint_interior/ours", OursFaintInterior);
  benchmark::RegisterBenchmark("faint_interior/pixman", PixmanFaintInterior);
  benchmark::RegisterBenchmark("copy_blend_soft/ours", OursCopyBlendSoft);
  benchmark::RegisterBenchmark("copy_blend_soft/pixman", PixmanCopyBlendSoft);
  benchmark::RegisterBenchmark("copy_blend/ours", OursCopyBlend);
  benchmark::RegisterBenchmark("copy_blend/pixman", PixmanCopyBlend);
  benchmark::RegisterBenchmark("coverage/ours", OursCoverage);
  benchmark::RegisterBenchmark("coverage/pixman", PixmanCoverage);
  benchmark::RegisterBenchmark("copy/ours", OursCopy);
  benchmark::RegisterBenchmark("copy/memcpy", MemcpyCopy);
  benchmark::RegisterBenchmark("copy/pixman", PixmanCopy);
  benchmark::RegisterBenchmark("glyphs/ours", OursGlyphs);
  benchmark::RegisterBenchmark("glyphs/pixman", PixmanGlyphs);
  benchmark::RegisterBenchmark("warp/ours", OursWarp);
  benchmark::RegisterBenchmark("warp/pixman", PixmanWarp);
  benchmark::RegisterBenchmark("blur/ours", OursBlur);
  std::vector<char*> args = vnbench::TableArguments(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  vnbench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nPixel layer, 480 x 272 areas, median of the repetitions (ns of processor time per pixel; "
              "ratio < 1: ours faster)\n");
  std::printf("%-44s %8s %-22s %8s %6s  %s\n", "operation", "ours", "anchor", "anchor", "ratio", "data");
  for (const Pair& row : table) {
    const double overhead = row.overhead ? reporter.FindCpu(row.overhead) : 0;
    const double ours = (reporter.FindCpu(row.ours) - overhead) / row.pixels;
    if (reporter.FindCpu(row.ours) <= 0) continue;
    const double theirs = row.theirs ? (reporter.FindCpu(row.theirs) - overhead) / row.pixels : 0;
    if (!row.theirs || reporter.FindCpu(row.theirs) <= 0) {
      std::printf("%-44s %8.3f %-22s %8s %6s  %s\n", row.title, ours, "-", "-", "-", row.kind.c_str());
      continue;
    }
    std::printf("%-44s %8.3f %-22s %8.3f %6.2f  %s\n", row.title, ours, row.theirs, theirs, ours / theirs,
                row.kind.c_str());
  }
  benchmark::Shutdown();
  return 0;
}
