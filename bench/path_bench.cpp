// Path benchmarks: the fill of a 200 x 200 circle path (an arc of 16 to 512
// segments), anti-aliased and not, recorded and executed into a native
// 240 x 240 bitmap; the polygon fill of the same edge list into an RGB565
// buffer with the frame-buffer worker; beside them, where cairo is
// installed, cairo filling the same polygon (as many line segments) into
// ARGB32 and RGB16_565 surfaces. Then a table of us per fill (median of the
// repetitions) and the ratio ours / cairo.
//
// Beside them the SVG path parser on path data of 4 KB and of 64 KB in one
// sub-path (lines, curves and arcs of every command), whose cost per KB
// must not grow with the length: a table of us per KB and the ratio of the
// two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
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
constexpr int kSegmentCounts[] = {16, 32, 64, 128, 256, 512};

// The engine core with a heap, a native destination and the circle paths,
// one per segment count.
struct Engine {
  VnBitmap* Dst = nullptr;
  VnPath* Circles[std::size(kSegmentCounts)] = {};
  Engine() {
    vntest::InitHeap(16u << 20);
    VnMaxIssueTasks = 100;
    VnInitGfxCore();
    Dst = VnCreateBitmap(VnSurfaceFormatNative, VnPoint{kSize, kSize}, 0, 1);
    for (size_t i = 0; i < std::size(kSegmentCounts); i++) {
      Circles[i] = VnCreatePath(1);
      VnInitSubPath(Circles[i], 0, kSegmentCounts[i] + 1);
      VnAddSubPathArc(Circles[i], 0, kCentre, kCentre, kRadius, kRadius, 0.0f, 360.0f, kSegmentCounts[i]);
      VnCloseSubPath(Circles[i], 0);
    }
  }
  VnPath* Circle(int64_t aSegments) const {
    for (size_t i = 0; i < std::size(kSegmentCounts); i++)
      if (kSegmentCounts[i] == aSegments) return Circles[i];
    return Circles[0];
  }
};

Engine& E() {
  static Engine engine;
  return engine;
}

void FillCircleNative(benchmark::State& aState, VnBool aAntialiased) {
  Engine& e = E();
  VnPath* circle = e.Circle(aState.range(0));
  const VnColor colour = {200, 60, 30, 255};
  const VnRect all = {0, 0, kSize, kSize};
  for (auto _ : aState) {
    VnFillPath(e.Dst, circle, 0, all, all, 0, VnPoint{0, 0}, colour, colour, colour, colour, 1,
               aAntialiased, 1);
    VnFlushBitmap(e.Dst);
  }
}

void BM_FillCirclePath_Native_AA(benchmark::State& aState) { FillCircleNative(aState, 1); }
void BM_FillCirclePath_Native_Aliased(benchmark::State& aState) { FillCircleNative(aState, 0); }
void Segments(benchmark::internal::Benchmark* aBenchmark) {
  for (int n : kSegmentCounts) aBenchmark->Arg(n);
}
BENCHMARK(BM_FillCirclePath_Native_AA)->Apply(Segments);
BENCHMARK(BM_FillCirclePath_Native_Aliased)->Apply(Segments);

// The polygon fill of the circle's edge list into an RGB565 buffer with the
// frame-buffer twin of the Alpha8 copy worker (solid colour, blend).
void BM_FillCirclePolygon_RGB565_AA(benchmark::State& aState) {
  Engine& e = E();
  VnPath* circle = e.Circle(aState.range(0));
  std::vector<int32_t> edges(VnFillEdgeListWords(circle->SubPaths[0]) + 1);
  int32_t words = PrepareForFillPath(circle->SubPaths[0], edges.data(), 0, 0, 1);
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
BENCHMARK(BM_FillCirclePolygon_RGB565_AA)->Apply(Segments);

int32_t OneSubPathEdges(int aKb);

// Path data of about aBytes characters in one sub-path: every drawing
// command, relative, so that the figure wanders off slowly.
std::u16string OneSubPath(size_t aBytes) {
  static const char16_t kUnit[] = u"l3 1 q2 2 4 0 c1 1 2 2 3 0 a2 2 0 0 1 4 0 h-5 v2 s1 1 2 0 t3 1 ";
  std::u16string data = u"M0 0 ";
  while (data.size() + std::size(kUnit) - 1 <= aBytes) data += kUnit;
  return data;
}

void BM_ParseSVGSubPath(benchmark::State& aState) {
  E();
  const std::u16string data = OneSubPath(static_cast<size_t>(aState.range(0)) * 1024);
  int32_t edges = 0;
  for (auto _ : aState) {
    VnPath* path = VnCreatePathFromSVGString(data.c_str(), 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    edges = VnGetNoOfSubPathEdges(path, 0);
    VnFreePath(path);
  }
  if (VnGetSVGParserStatus() != 0) aState.SkipWithError("the path data did not parse");
  aState.counters["edges"] = edges;
  aState.SetBytesProcessed(static_cast<int64_t>(aState.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ParseSVGSubPath)->Arg(4)->Arg(64);

// The edges that the data of aKb KB makes.
int32_t OneSubPathEdges(int aKb) {
  const std::u16string data = OneSubPath(static_cast<size_t>(aKb) * 1024);
  VnPath* path = VnCreatePathFromSVGString(data.c_str(), 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
  const int32_t edges = VnGetNoOfSubPathEdges(path, 0);
  VnFreePath(path);
  return edges;
}

#if defined(VN_HAVE_CAIRO)
void CairoFillCircle(benchmark::State& aState, cairo_format_t aFormat, cairo_antialias_t aAntialias) {
  cairo_surface_t* surface = cairo_image_surface_create(aFormat, kSize, kSize);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 200 / 255.0, 60 / 255.0, 30 / 255.0, 1.0);
  cairo_set_antialias(cr, aAntialias);
  const int segments = static_cast<int>(aState.range(0));
  for (auto _ : aState) {
    cairo_new_path(cr);
    cairo_move_to(cr, kCentre + kRadius, kCentre);
    for (int i = 1; i < segments; i++)
      cairo_line_to(cr, kCentre + kRadius * std::cos(2 * M_PI * i / segments),
                    kCentre + kRadius * std::sin(2 * M_PI * i / segments));
    cairo_close_path(cr);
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
BENCHMARK(BM_Cairo_FillCircle_ARGB32_AA)->Apply(Segments);
BENCHMARK(BM_Cairo_FillCircle_ARGB32_Aliased)->Apply(Segments);
BENCHMARK(BM_Cairo_FillCircle_RGB16_565_AA)->Apply(Segments);
#endif

void PrintTable(const vnbench::TableReporter& aReporter) {
  struct Row {
    const char* Title;
    const char* Ours;
    const char* Theirs;
  } rows[] = {
      {"anti-aliased, native", "BM_FillCirclePath_Native_AA", "BM_Cairo_FillCircle_ARGB32_AA"},
      {"anti-aliased, RGB565 (polygon)", "BM_FillCirclePolygon_RGB565_AA",
       "BM_Cairo_FillCircle_RGB16_565_AA"},
      {"aliased, native", "BM_FillCirclePath_Native_Aliased", "BM_Cairo_FillCircle_ARGB32_Aliased"},
  };
  std::printf("\nfill of a 200 x 200 circle, median of the repetitions (us per fill; ratio < 1: ours "
              "faster)\n");
  std::printf("%-32s %9s %9s %9s %7s\n", "case", "segments", "ours", "cairo", "ratio");
  for (const Row& r : rows)
    for (int n : kSegmentCounts) {
      const std::string suffix = "/" + std::to_string(n);
      const double ours = aReporter.Find(r.Ours + suffix) / 1000;
      const double theirs = aReporter.Find(r.Theirs + suffix) / 1000;
      if (theirs > 0)
        std::printf("%-32s %9d %9.1f %9.1f %7.2f\n", r.Title, n, ours, theirs, ours / theirs);
      else
        std::printf("%-32s %9d %9.1f %9s %7s\n", r.Title, n, ours, "-", "-");
    }

  std::printf("\nSVG path data in one sub-path, median of the repetitions (us per KB of data; "
              "ratio: per KB against the 4 KB data)\n");
  std::printf("%-32s %9s %9s %7s\n", "data", "edges", "us/KB", "ratio");
  const double base = aReporter.Find("BM_ParseSVGSubPath/4") / 1000 / 4;
  for (int kb : {4, 64}) {
    const double perKb = aReporter.Find("BM_ParseSVGSubPath/" + std::to_string(kb)) / 1000 / kb;
    std::printf("%-32s %9d %9.2f %7.2f\n", (std::to_string(kb) + " KB").c_str(),
                static_cast<int>(OneSubPathEdges(kb)), perKb, base > 0 ? perKb / base : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = vnbench::TableArguments(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  vnbench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter);
  benchmark::Shutdown();
  return 0;
}
