// Path benchmarks: the fill of a 200 x 200 circle path (an arc of 128
// segments), anti-aliased and not, recorded and executed into a native
// 240 x 240 bitmap; the polygon fill of the same edge list into an RGB565
// buffer with the frame-buffer worker; beside them, where cairo is
// installed, cairo filling the same circle into ARGB32 and RGB16_565
// surfaces. Then a table of ns per iteration and the ratio ours / cairo.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "support/vntest.h"
#include "vnemul.h"
#include "vngfx.h"
#include "vngfx_internal.h"
#include "vnpolygon.h"

#if defined(VN_HAVE_CAIRO)
#include <cairo.h>
#endif

namespace {

constexpr int kSize = 240;
constexpr float kCentre = 120.0f;
constexpr float kRadius = 100.0f;
constexpr int kSegments = 128;

// The engine core with a heap, a native destination and the circle path.
struct Engine {
  VnBitmap* Dst = nullptr;
  VnPath* Circle = nullptr;
  Engine() {
    vntest::InitHeap(16u << 20);
    VnMaxIssueTasks = 100;
    VnInitGfxCore();
    Dst = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{kSize, kSize}, 0, 1);
    Circle = VnCreatePath(1);
    VnInitSubPath(Circle, 0, kSegments + 1);
    VnAddSubPathArc(Circle, 0, kCentre, kCentre, kRadius, kRadius, 0.0f, 360.0f, kSegments);
    VnCloseSubPath(Circle, 0);
  }
};

Engine& E() {
  static Engine engine;
  return engine;
}

void FillCircleNative(benchmark::State& aState, VnBool aAntialiased) {
  Engine& e = E();
  const VnColor colour = {200, 60, 30, 255};
  const VnRect all = {0, 0, kSize, kSize};
  for (auto _ : aState) {
    VnFillPath(e.Dst, e.Circle, 0, all, all, 0, VnPoint{0, 0}, colour, colour, colour, colour, 1,
               aAntialiased, 1);
    VnFlushBitmap(e.Dst);
  }
}

void BM_FillCirclePath_Native_AA(benchmark::State& aState) { FillCircleNative(aState, 1); }
void BM_FillCirclePath_Native_Aliased(benchmark::State& aState) { FillCircleNative(aState, 0); }
BENCHMARK(BM_FillCirclePath_Native_AA);
BENCHMARK(BM_FillCirclePath_Native_Aliased);

// The polygon fill of the circle's edge list into an RGB565 buffer with the
// frame-buffer twin of the Alpha8 copy worker (solid colour, blend).
void BM_FillCirclePolygon_RGB565_AA(benchmark::State& aState) {
  Engine& e = E();
  std::vector<int32_t> edges(VnFillEdgeListWords(e.Circle->SubPaths[0]) + 1);
  int32_t words = PrepareForFillPath(e.Circle->SubPaths[0], edges.data(), 0, 0, 1);
  edges[words] = 0;
  std::vector<uint16_t> fb(kSize * kSize, 0x1234);
  VnSurfaceMemory memory = {};
  memory.Pixel1 = fb.data();
  memory.Pitch1X = 2;
  memory.Pitch1Y = 2 * kSize;
  VnGradient gradient;
  VnInitSingleColorGradient(VnPackColor(200, 60, 30, 255), &gradient);
  const VnCopyRowProc worker = CopyWorkers[(VN_TASK_BLEND | VN_TASK_SOLID) + 32 + 16];
  for (auto _ : aState) {
    VnEmulateFillPolygon(&memory, edges.data(), 19, 19, 202, 202, 1, 1, &gradient, 0, 0, worker);
    benchmark::DoNotOptimize(fb.data());
  }
}
BENCHMARK(BM_FillCirclePolygon_RGB565_AA);

#if defined(VN_HAVE_CAIRO)
void CairoFillCircle(benchmark::State& aState, cairo_format_t aFormat, cairo_antialias_t aAntialias) {
  cairo_surface_t* surface = cairo_image_surface_create(aFormat, kSize, kSize);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 200 / 255.0, 60 / 255.0, 30 / 255.0, 1.0);
  cairo_set_antialias(cr, aAntialias);
  for (auto _ : aState) {
    cairo_new_path(cr);
    cairo_arc(cr, kCentre, kCentre, kRadius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_surface_flush(surface);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
void BM_Cairo_FillCircle_ARGB32_AA(benchmark::State& aState) {
  CairoFillCircle(aState, CAIRO_FORMAT_ARGB32, CAIRO_ANTIALIAS_DEFAULT);
}
void BM_Cairo_FillCircle_ARGB32_Aliased(benchmark::State& aState) {
  CairoFillCircle(aState, CAIRO_FORMAT_ARGB32, CAIRO_ANTIALIAS_NONE);
}
void BM_Cairo_FillCircle_RGB16_565_AA(benchmark::State& aState) {
  CairoFillCircle(aState, CAIRO_FORMAT_RGB16_565, CAIRO_ANTIALIAS_DEFAULT);
}
BENCHMARK(BM_Cairo_FillCircle_ARGB32_AA);
BENCHMARK(BM_Cairo_FillCircle_ARGB32_Aliased);
BENCHMARK(BM_Cairo_FillCircle_RGB16_565_AA);
#endif

void PrintTable(const vnbench::TableReporter& aReporter) {
  struct Row {
    const char* Ours;
    const char* Theirs;
  } rows[] = {
      {"BM_FillCirclePath_Native_AA", "BM_Cairo_FillCircle_ARGB32_AA"},
      {"BM_FillCirclePath_Native_Aliased", "BM_Cairo_FillCircle_ARGB32_Aliased"},
      {"BM_FillCirclePolygon_RGB565_AA", "BM_Cairo_FillCircle_RGB16_565_AA"},
  };
  std::printf("\n%-36s %12s %12s %8s\n", "fill of a 200 x 200 circle", "ours ns", "cairo ns", "ratio");
  for (const Row& r : rows) {
    const double ours = aReporter.Find(r.Ours), theirs = aReporter.Find(r.Theirs);
    if (theirs > 0)
      std::printf("%-36s %12.0f %12.0f %8.2f\n", r.Ours + 3, ours, theirs, ours / theirs);
    else
      std::printf("%-36s %12.0f %12s %8s\n", r.Ours + 3, ours, "-", "-");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vnbench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter);
  benchmark::Shutdown();
  return 0;
}
